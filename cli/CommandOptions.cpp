#include "cli/CommandOptions.h"

namespace zel::cli {

const QCommandLineOption kAddress({"a", "address"}, "Reader numbers: N, a LIST or all.", "LIST");
const QCommandLineOption kModel("model", "Probe with 88 (t), 49 (std) or 88 then 49 (both).",
                                "MODEL");
const QCommandLineOption kExpect("expect", "Stop after N readers are found.", "N");
const QCommandLineOption kLine("line",
                               "auto: find the speed and format the readers answer at (tries "
                               "1200-115200 baud, 8N1, 8N2, 8E1, 8O1; never on plain TCP).",
                               "auto");
const QCommandLineOption kRaw("raw", "Also the 64 bytes of the block in hex.");
const QCommandLineOption kSet("set", "A setting to change; repeatable.", "NAME=VALUE");
const QCommandLineOption kAdvanced("advanced", "Allow the five advanced settings.");
const QCommandLineOption kTo("to", "The new reader number.", "M");
const QCommandLineOption kFrom("from", "The number new readers answer at.", "N");
const QCommandLineOption kNumbers("numbers", "The numbers to hand out, in order.", "LIST");
const QCommandLineOption
    kPlan("plan", "The site plan: its buses stand in for -p, its doors for -a.", "PLAN");
const QCommandLineOption kSave("save", "Write brightness and gain into the reader (verified).");
const QCommandLineOption
    kIncludeExposure("include-exposure",
                     "Also EXP_BRIGHTNESS and EXP_GAIN, each reader's own auto-exposure result.");
const QCommandLineOption kOutput({"o", "output"}, "The file to write.", "FILE");
const QCommandLineOption kDryRun("dry-run", "Compare only; send no write.");
const QCommandLineOption kYes({"y", "yes"}, "Write without asking.");
const QCommandLineOption kReport("report", "Also write a report to FILE.", "FILE");
const QCommandLineOption kOperator("operator", "The operator's name for the report.", "NAME");
const QCommandLineOption kSite("site", "The site's name for the report.", "NAME");
const QCommandLineOption kBackup("backup",
                                 "Write the backup of the readers about to change to FILE "
                                 "instead of a new file in the kept backups.",
                                 "FILE");
const QCommandLineOption kNoBackup("no-backup",
                                   "Write without a backup first (undo then has nothing to "
                                   "restore).");
// restore's own wording of options other commands share.
const QCommandLineOption kRestoreAddress({"a", "address"},
                                         "The readers of the backup to restore (default: all).",
                                         "LIST");
const QCommandLineOption kRestoreAdvanced("advanced", "Also restore the five advanced settings.");
const QCommandLineOption kSettingsOnly("settings-only",
                                       "Write only the nineteen settings; the reader keeps its "
                                       "other words.");
const QCommandLineOption kRestoreFrom("from", "The backed-up reader whose settings go onto --to.",
                                      "N");
const QCommandLineOption kRestoreTo("to", "The reader that gets them.", "M");
const QCommandLineOption kBackupOutput({"o", "output"}, "The backup file to write.", "FILE");
const QCommandLineOption kUndoTo("to",
                                 "Go back to journal entry ID: undo it and every later "
                                 "operation, newest first.",
                                 "ID");
const QCommandLineOption kUndoSettingsOnly("settings-only",
                                           "Write only the nineteen settings, also into a "
                                           "reader that is not the one recorded.");
const QCommandLineOption kRounds("rounds", "Probe each reader N times, round by round.", "N");
const QCommandLineOption kReadBlocks("read", "Also read each reader's parameter block each round.");
const QCommandLineOption kWatch("watch",
                                "Probe each reader once a round, a round every interval, and "
                                "show the counters live until Ctrl-C.");
const QCommandLineOption kInterval("interval", "With --watch: a round every MS milliseconds.",
                                   "MS");
const QCommandLineOption kCount("count", "With --watch: stop after N rounds.", "N");
const QCommandLineOption kColumns("columns",
                                  "plan import: the schedule's column of each field, "
                                  "FIELD=COLUMN,...",
                                  "MAP");
const QCommandLineOption kBasePlan("base",
                                   "plan import: the plan whose site, buses and groups "
                                   "the doors go on.",
                                   "PLAN");

} // namespace zel::cli
