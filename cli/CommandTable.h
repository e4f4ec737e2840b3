#pragma once
// zelctl's commands, once: the name, whether it needs a port, whether it takes several buses,
// the function that runs it, the options it takes, its own parse hook and its help page.
// Parsing, help and dispatch read this table.

#include "cli/CliOptions.h"
#include "cli/CommandArgs.h"
#include "cli/HelpPage.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>

#include <vector>

namespace zel::cli {

class Console;

// Which reader numbers a command takes with -a.
enum class ReaderArg {
    None,      // no -a
    One,       // exactly one number
    OneIfAny,  // at most one number (doctor's probe)
    List,      // a required list
    ListOrAll, // a list, all when none is given (scan)
    ListIfAny, // a list when given, else the command's own (restore: the backup's)
};

// A command's values beyond the shared ones, checked once the readers are read. Throws
// UsageError.
using ParseHook = void (*)(const CommandArgs& args, CliOptions& o);

// A word after the command (profile save, backup list) with what it takes instead of the
// command's own FILE and -o.
struct Subcommand {
    const char* name;
    bool listing = false;       // lists a file or the kept files: no bus, no readers, no capture
    const char* file = nullptr; // the FILE argument it reads, if any
    bool needsOutput = false;   // -o is required
    const char* refusesBus = nullptr; // given -p, -a or -o: this usage error
};

struct CommandEntry {
    const char* name;
    const char* brief; // its line on zelctl's own page
    int (*run)(const CliOptions& options, Console& console);
    bool needsPort;                    // -p is required (a listing subcommand aside)
    bool manyBuses;                    // -p may be given several times
    QList<QCommandLineOption> options; // besides the global ones
    ReaderArg readers = ReaderArg::None;
    const char* file = nullptr;        // the FILE argument it reads ("profile", "backup"), if any
    bool needsOutput = false;          // -o is required
    bool outputIsReport = false;       // -o's extension names a report format
    bool writesReaders = false;        // asks before writing, or --yes
    const char* refusesPort = nullptr; // given -p: this usage error
    bool keepsCapture = true;          // takes --pcap
    bool portArguments = false;        // takes its ports as arguments too (doctor)
    bool streams = false; // prints lines as they pass: table, hex or jsonl, never one document
    std::vector<Subcommand> subcommands = {};
    bool needsSubcommand = false; // one of `subcommands` must follow the command
    ParseHook parse = nullptr;
    const HelpPage* help = nullptr;
    // --plan without -a: every number, so that readers where no door is planned show too;
    // else the numbers of the plan's doors.
    bool planAsksAll = false;
};

const std::vector<CommandEntry>& CommandTable();
// The command of that name, or nullptr.
const CommandEntry* FindCommand(const QString& name);
// The subcommand of that name, or nullptr.
const Subcommand* FindSubcommand(const CommandEntry& command, const QString& name);

} // namespace zel::cli
