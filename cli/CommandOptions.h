/*
 * Holds the option objects that tie a command's entry to the parsing of its values.
 * QCommandLineParser finds a value by an option's names, so the object that was added to it can
 * also be passed back to ask for the value, and the spelling stays in one place.
 */
#pragma once
// The options commands take, once: the command table lists them per command and the parser
// reads their values.

#include <QCommandLineOption>

namespace zel::cli {

// The constructors of these objects run at program start, in no fixed order between source files.
// A global in another file must therefore not read them in its own initializer; code that runs
// from main on may.
extern const QCommandLineOption kAddress;
extern const QCommandLineOption kModel;
extern const QCommandLineOption kExpect;
extern const QCommandLineOption kLine;
extern const QCommandLineOption kRaw;
extern const QCommandLineOption kSet;
extern const QCommandLineOption kAdvanced;
extern const QCommandLineOption kTo;
extern const QCommandLineOption kFrom;
extern const QCommandLineOption kPlan;
extern const QCommandLineOption kNumbers;
extern const QCommandLineOption kSave;
extern const QCommandLineOption kIncludeExposure;
extern const QCommandLineOption kOutput;
extern const QCommandLineOption kDryRun;
extern const QCommandLineOption kYes;
extern const QCommandLineOption kReport;
extern const QCommandLineOption kOperator;
extern const QCommandLineOption kSite;
extern const QCommandLineOption kBackup;
extern const QCommandLineOption kNoBackup;
// QCommandLineParser refuses an option when one of its names is already taken, so two options that
// share a name cannot both be added for one command.
extern const QCommandLineOption kRestoreAddress;
extern const QCommandLineOption kRestoreAdvanced;
extern const QCommandLineOption kSettingsOnly;
extern const QCommandLineOption kRestoreFrom;
extern const QCommandLineOption kRestoreTo;
extern const QCommandLineOption kBackupOutput;
extern const QCommandLineOption kUndoTo;
extern const QCommandLineOption kUndoSettingsOnly;
extern const QCommandLineOption kRounds;
extern const QCommandLineOption kReadBlocks;
extern const QCommandLineOption kWatch;
extern const QCommandLineOption kInterval;
extern const QCommandLineOption kCount;
extern const QCommandLineOption kColumns;
extern const QCommandLineOption kBasePlan;

} // namespace zel::cli
