/*
 * Gives the command table the functions and pages it points to. For a command, the parse hook
 * first puts its own values into CliOptions, then the run function works from those options and
 * prints through the Console. The signatures have to match CommandEntry::run and ParseHook
 * exactly, because the table stores plain function pointers.
 */
#pragma once
// The commands of zelctl, each in its own file: the function that runs it (returning the exit
// code), the parse hook of its own values and its help page. The command table lists them.

#include "cli/CliOptions.h"
#include "cli/CommandArgs.h"
#include "cli/Console.h"
#include "cli/HelpPage.h"

namespace zel::cli {

// The options are const here: whatever a command needs must be settled during parsing. The result
// is a plain int, which ToInt makes from an ExitCode.
int RunScan(const CliOptions& o, Console& console);
// scan --line auto
int RunLineSearch(const CliOptions& o, Console& console);
int RunRead(const CliOptions& o, Console& console);
int RunWrite(const CliOptions& o, Console& console);
int RunRenumber(const CliOptions& o, Console& console);
int RunExposure(const CliOptions& o, Console& console);
int RunAssign(const CliOptions& o, Console& console);
int RunProfile(const CliOptions& o, Console& console);
int RunApply(const CliOptions& o, Console& console);
int RunReport(const CliOptions& o, Console& console);
int RunPorts(const CliOptions& o, Console& console);
int RunDoctor(const CliOptions& o, Console& console);
int RunMonitor(const CliOptions& o, Console& console);
int RunBackup(const CliOptions& o, Console& console);
int RunRestore(const CliOptions& o, Console& console);
int RunUndo(const CliOptions& o, Console& console);
int RunHistory(const CliOptions& o, Console& console);
int RunHealth(const CliOptions& o, Console& console);
// health --watch
int RunWatch(const CliOptions& o, Console& console);
int RunPlan(const CliOptions& o, Console& console);

// A hook reports a bad value by throwing UsageError, as it has no return value. A command without
// values of its own needs none, since CommandEntry::parse may stay null.
void ParseWrite(const CommandArgs& p, CliOptions& o);
void ParseRenumber(const CommandArgs& p, CliOptions& o);
void ParseAssign(const CommandArgs& p, CliOptions& o);
void ParseApply(const CommandArgs& p, CliOptions& o);
void ParseRestore(const CommandArgs& p, CliOptions& o);
void ParseUndo(const CommandArgs& p, CliOptions& o);
void ParseHealth(const CommandArgs& p, CliOptions& o);
void ParseWatch(const CommandArgs& p, CliOptions& o);
void ParsePlanOptions(const CommandArgs& p, CliOptions& o);

// A const object at namespace scope is private to its source file unless declared extern first, so
// the file defining a page must include this header or the link fails.
extern const HelpPage kScanHelp;
extern const HelpPage kReadHelp;
extern const HelpPage kWriteHelp;
extern const HelpPage kRenumberHelp;
extern const HelpPage kAssignHelp;
extern const HelpPage kExposureHelp;
extern const HelpPage kProfileHelp;
extern const HelpPage kApplyHelp;
extern const HelpPage kReportHelp;
extern const HelpPage kBackupHelp;
extern const HelpPage kRestoreHelp;
extern const HelpPage kUndoHelp;
extern const HelpPage kHistoryHelp;
extern const HelpPage kPortsHelp;
extern const HelpPage kDoctorHelp;
extern const HelpPage kMonitorHelp;
extern const HelpPage kHealthHelp;
extern const HelpPage kPlanHelp;

} // namespace zel::cli
