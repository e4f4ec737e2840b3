#pragma once
// zelctl's commands, once: the name, whether it needs a port, whether it takes several buses,
// and the function that runs it. Parsing, dispatch and the help test all read this table.

#include "cli/CliOptions.h"

#include <QString>

#include <vector>

namespace zel::cli {

class Console;

struct CommandSpec {
    const char* name;
    int (*run)(const CliOptions& options, Console& console);
    bool needsPort; // -p is required (a listing subcommand aside)
    bool manyBuses; // -p may be given several times
};

const std::vector<CommandSpec>& CommandTable();
// The command of that name, or nullptr.
const CommandSpec* FindCommand(const QString& name);

} // namespace zel::cli
