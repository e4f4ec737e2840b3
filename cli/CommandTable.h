#pragma once
// zelctl's commands, once: the name, whether it needs a port, whether it takes several buses,
// the function that runs it and the options it takes. Parsing and dispatch read this table.

#include "cli/CliOptions.h"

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

struct CommandSpec {
    const char* name;
    int (*run)(const CliOptions& options, Console& console);
    bool needsPort;                    // -p is required (a listing subcommand aside)
    bool manyBuses;                    // -p may be given several times
    QList<QCommandLineOption> options; // besides the global ones
    ReaderArg readers = ReaderArg::None;
    const char* file = nullptr; // the FILE argument it reads ("profile", "backup"), if any
    bool needsOutput = false;   // -o is required
    bool writesReaders = false; // asks before writing, or --yes
};

const std::vector<CommandSpec>& CommandTable();
// The command of that name, or nullptr.
const CommandSpec* FindCommand(const QString& name);

} // namespace zel::cli
