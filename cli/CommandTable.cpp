#include "cli/CommandTable.h"

#include "cli/CommandOptions.h"
#include "cli/Commands.h"

namespace zel::cli {

const std::vector<CommandSpec>& CommandTable() {
    static const std::vector<CommandSpec> table = {
        {"scan", RunScan, true, true, {kAddress, kModel, kExpect}},
        {"read", RunRead, true, true, {kAddress, kModel, kRaw}},
        {"write", RunWrite, true, false, {kAddress, kModel, kSet, kAdvanced}},
        {"renumber", RunRenumber, true, false, {kAddress, kModel, kTo}},
        {"assign", RunAssign, true, false, {kFrom, kNumbers, kModel}},
        {"exposure", RunExposure, true, false, {kAddress, kModel, kSave}},
        {"profile", RunProfile, true, false, {kAddress, kModel, kOutput, kIncludeExposure}},
        {"apply",
         RunApply,
         true,
         true,
         {kAddress, kModel, kDryRun, kYes, kAdvanced, kIncludeExposure, kReport, kOperator, kSite,
          kBackup, kNoBackup}},
        {"report", RunReport, true, true, {kAddress, kModel, kOutput, kOperator, kSite}},
        {"backup", RunBackup, true, true, {kAddress, kModel, kBackupOutput, kOperator, kSite}},
        {"restore",
         RunRestore,
         false,
         true,
         {kRestoreAddress, kModel, kDryRun, kYes, kRestoreAdvanced, kSettingsOnly, kRestoreFrom,
          kRestoreTo}},
        {"undo", RunUndo, false, false, {kDryRun, kYes}},
        {"ports", RunPorts, false, false, {}},
        {"doctor", RunDoctor, false, true, {kAddress, kModel}},
        {"monitor", RunMonitor, true, true, {}},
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
