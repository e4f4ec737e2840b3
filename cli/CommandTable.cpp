#include "cli/CommandTable.h"

#include "cli/Commands.h"

namespace zel::cli {

const std::vector<CommandSpec>& CommandTable() {
    static const std::vector<CommandSpec> table = {
        {"scan", RunScan, true, true},        {"read", RunRead, true, true},
        {"write", RunWrite, true, false},     {"renumber", RunRenumber, true, false},
        {"assign", RunAssign, true, false},   {"exposure", RunExposure, true, false},
        {"profile", RunProfile, true, false}, {"apply", RunApply, true, true},
        {"report", RunReport, true, true},    {"backup", RunBackup, true, true},
        {"restore", RunRestore, false, true}, {"undo", RunUndo, false, false},
        {"ports", RunPorts, false, false},    {"doctor", RunDoctor, false, true},
        {"monitor", RunMonitor, true, true},
    };
    return table;
}

const CommandSpec* FindCommand(const QString& name) {
    for (const CommandSpec& c : CommandTable())
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

} // namespace zel::cli
