/*
 * Defines the option objects that commands list and that the reading code looks up by constant.
 * They hold source texts only marked for translation, because they are built during static
 * initialisation; ParseCommandLine translates the description on a copy. An option with a value
 * name takes a value, the others are flags. Where two commands word the same option differently
 * there are two constants with equal names, and since CommandArgs compares names, either one finds
 * the option.
 */
#include "cli/CommandOptions.h"

namespace zel::cli {

// The long name stands last because Required and RefuseConflicts quote the last name: a missing -a
// reads "--address is required".
const QCommandLineOption
    kAddress({"a", "address"}, QT_TRANSLATE_NOOP("HelpText", "Reader numbers: N, a LIST or all."),
             "LIST");
// The text is checked in ReadShared, which accepts t, std and both.
const QCommandLineOption
    kModel("model",
           QT_TRANSLATE_NOOP("HelpText", "Probe with 88 (t), 49 (std) or 88 then 49 (both)."),
           "MODEL");
// ReadShared limits N to 1-255.
const QCommandLineOption
    kExpect("expect", QT_TRANSLATE_NOOP("HelpText", "Stop after N readers are found."), "N");
// The last argument is the value's name in the help, not a default: the user has to type "auto",
// and ReadShared refuses anything else. It also refuses --timeout beside this option.
const QCommandLineOption kLine(
    "line",
    QT_TRANSLATE_NOOP("HelpText", "auto: find the speed and format the readers answer at (tries "
                                  "1200-115200 baud, 8N1, 8N2, 8E1, 8O1; never on plain TCP)."),
    "auto");
const QCommandLineOption kRaw("raw", QT_TRANSLATE_NOOP("HelpText",
                                                       "Also the 64 bytes of the block in hex."));
// May be given several times with different values, because RefuseConflicts skips it by its name;
// renaming it here means changing that test too.
const QCommandLineOption
    kSet("set", QT_TRANSLATE_NOOP("HelpText", "A setting to change; repeatable."), "NAME=VALUE");
// ParseWrite passes this flag on when it parses an assignment, so it applies to the whole line.
const QCommandLineOption
    kAdvanced("advanced", QT_TRANSLATE_NOOP("HelpText", "Allow the five advanced settings."));
// Shares its name with kRestoreTo and kUndoTo; one command can list only one of the three, since a
// parser takes a name once.
const QCommandLineOption kTo("to", QT_TRANSLATE_NOOP("HelpText", "The new reader number."), "M");
const QCommandLineOption
    kFrom("from", QT_TRANSLATE_NOOP("HelpText", "The number new readers answer at."), "N");
const QCommandLineOption
    kNumbers("numbers", QT_TRANSLATE_NOOP("HelpText", "The numbers to hand out, in order."),
             "LIST");
const QCommandLineOption
    kSave("save",
          QT_TRANSLATE_NOOP("HelpText", "Write brightness and gain into the reader (verified)."));
const QCommandLineOption kIncludeExposure(
    "include-exposure",
    QT_TRANSLATE_NOOP("HelpText",
                      "Also EXP_BRIGHTNESS and EXP_GAIN, each reader's own auto-exposure result."));
// ReadShared looks up this constant for all commands and finds kBackupOutput as well, because the
// names are equal.
const QCommandLineOption kOutput({"o", "output"},
                                 QT_TRANSLATE_NOOP("HelpText", "The file to write."), "FILE");
// Also lifts the demand for --yes when stdin is not a terminal, as there is no write to confirm.
const QCommandLineOption kDryRun("dry-run",
                                 QT_TRANSLATE_NOOP("HelpText", "Compare only; send no write."));
// Needed by a command that writes readers when stdin is not a terminal and --dry-run is not given.
const QCommandLineOption kYes({"y", "yes"}, QT_TRANSLATE_NOOP("HelpText", "Write without asking."));
// ReadFiles takes the format from the extension and refuses a name whose extension it does not
// know.
const QCommandLineOption
    kReport("report", QT_TRANSLATE_NOOP("HelpText", "Also write a report to FILE."), "FILE");
// Wins over the operator named in a plan, which ReadCommand uses only when this is empty.
const QCommandLineOption
    kOperator("operator", QT_TRANSLATE_NOOP("HelpText", "The operator's name for the report."),
              "NAME");
const QCommandLineOption kReportLang(
    "report-lang",
    QT_TRANSLATE_NOOP("HelpText", "The report's language: en, de, fr or es (default: zelctl's)."),
    "LANG");
const QCommandLineOption
    kSite("site", QT_TRANSLATE_NOOP("HelpText", "The site's name for the report."), "NAME");
const QCommandLineOption
    kBackup("backup",
            QT_TRANSLATE_NOOP("HelpText", "Write the backup of the readers about to change to FILE "
                                          "instead of a new file in the kept backups."),
            "FILE");
const QCommandLineOption kNoBackup(
    "no-backup",
    QT_TRANSLATE_NOOP("HelpText", "Write without a backup first (undo then has nothing to "
                                  "restore)."));
// restore's own wording of options other commands share.
const QCommandLineOption kRestoreAddress(
    {"a", "address"},
    QT_TRANSLATE_NOOP("HelpText", "The readers of the backup to restore (default: all)."), "LIST");
// Has the same name as kAdvanced, so ReadShared sets o.advanced for it too; only the help wording
// differs.
const QCommandLineOption
    kRestoreAdvanced("advanced",
                     QT_TRANSLATE_NOOP("HelpText", "Also restore the five advanced settings."));
const QCommandLineOption kSettingsOnly(
    "settings-only",
    QT_TRANSLATE_NOOP("HelpText", "Write only the nineteen settings; the reader keeps its "
                                  "other words."));
const QCommandLineOption
    kRestoreFrom("from",
                 QT_TRANSLATE_NOOP("HelpText", "The backed-up reader whose settings go onto --to."),
                 "N");
const QCommandLineOption
    kRestoreTo("to", QT_TRANSLATE_NOOP("HelpText", "The reader that gets them."), "M");
const QCommandLineOption kBackupOutput({"o", "output"},
                                       QT_TRANSLATE_NOOP("HelpText", "The backup file to write."),
                                       "FILE");
// Takes a journal entry's ID, not a reader number as the other two options named "to" do.
const QCommandLineOption
    kUndoTo("to",
            QT_TRANSLATE_NOOP("HelpText", "Go back to journal entry ID: undo it and every later "
                                          "operation, newest first."),
            "ID");
// Has the same name as kSettingsOnly, with a help text that adds what undo allows.
const QCommandLineOption
    kUndoSettingsOnly("settings-only",
                      QT_TRANSLATE_NOOP("HelpText", "Write only the nineteen settings, also into a "
                                                    "reader that is not the one recorded."));
const QCommandLineOption
    kRounds("rounds", QT_TRANSLATE_NOOP("HelpText", "Probe each reader N times, round by round."),
            "N");
const QCommandLineOption kReadBlocks(
    "read", QT_TRANSLATE_NOOP("HelpText", "Also read each reader's parameter block each round."));
const QCommandLineOption
    kWatch("watch", QT_TRANSLATE_NOOP("HelpText",
                                      "Probe each reader once a round, a round every interval, and "
                                      "show the counters live until Ctrl-C."));
const QCommandLineOption
    kInterval("interval",
              QT_TRANSLATE_NOOP("HelpText", "With --watch: a round every MS milliseconds."), "MS");
const QCommandLineOption
    kCount("count", QT_TRANSLATE_NOOP("HelpText", "With --watch: stop after N rounds."), "N");
const QCommandLineOption
    kColumns("columns",
             QT_TRANSLATE_NOOP("HelpText", "plan import: the schedule's column of each field, "
                                           "FIELD=COLUMN,..."),
             "MAP");
// ReadPlan refuses it beside -p. For a command that takes a LIST, an explicit -a still replaces
// the readers named by the doors.
const QCommandLineOption kPlanFile(
    "plan",
    QT_TRANSLATE_NOOP("HelpText", "The door plan: its buses stand in for -p, its doors name "
                                  "the readers."),
    "PLAN");
const QCommandLineOption
    kBasePlan("base",
              QT_TRANSLATE_NOOP("HelpText", "plan import: the plan whose site, buses and groups "
                                            "the doors go on."),
              "PLAN");

} // namespace zel::cli
