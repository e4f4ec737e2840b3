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

struct CommandSpec {
    const char* name;
    int (*run)(const CliOptions& options, Console& console);
    bool needsPort;                    // -p is required (a listing subcommand aside)
    bool manyBuses;                    // -p may be given several times
    QList<QCommandLineOption> options; // besides the global ones
};

const std::vector<CommandSpec>& CommandTable();
// The command of that name, or nullptr.
const CommandSpec* FindCommand(const QString& name);

} // namespace zel::cli
