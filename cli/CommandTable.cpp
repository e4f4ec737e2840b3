/*
 * Keeps one row per command with its run function, its options and the rules for its ports and
 * readers, and finds a row by name. The table is built on the first call and copies the option
 * objects at that moment, so it must not be asked for while globals are still being constructed.
 * It is never changed afterwards, so pointers and references into it stay valid until the program
 * ends.
 */
#include "cli/CommandTable.h"

#include "cli/CommandOptions.h"
#include "cli/Commands.h"

namespace zel::cli {

const std::vector<CommandSpec>& CommandTable() {
    // Fields must be named in the order the struct declares them, and a field left out takes its
    // default. Each row with an -a option also sets readers, which says how many numbers fit:
    // write takes One, scan ListOrAll, doctor OneIfAny. needsPort does not follow from
    // writesReaders: restore and undo write to readers, yet do not require a port.
    static const std::vector<CommandSpec> table = {
        {.name = "scan",
         .run = RunScan,
         .needsPort = true,
         .manyBuses = true,
         .options = {kAddress, kModel, kExpect},
         .readers = ReaderArg::ListOrAll},
        {.name = "read",
         .run = RunRead,
         .needsPort = true,
         .manyBuses = true,
         .options = {kAddress, kModel, kRaw},
         .readers = ReaderArg::List},
        {.name = "write",
         .run = RunWrite,
         .needsPort = true,
         .manyBuses = false,
         .options = {kAddress, kModel, kSet, kAdvanced},
         .readers = ReaderArg::One},
        {.name = "renumber",
         .run = RunRenumber,
         .needsPort = true,
         .manyBuses = false,
         .options = {kAddress, kModel, kTo},
         .readers = ReaderArg::One},
        {.name = "assign",
         .run = RunAssign,
         .needsPort = true,
         .manyBuses = false,
         .options = {kFrom, kNumbers, kModel}},
        {.name = "exposure",
         .run = RunExposure,
         .needsPort = true,
         .manyBuses = false,
         .options = {kAddress, kModel, kSave},
         .readers = ReaderArg::One},
        {.name = "profile",
         .run = RunProfile,
         .needsPort = true,
         .manyBuses = false,
         .options = {kAddress, kModel, kOutput, kIncludeExposure},
         .readers = ReaderArg::One,
         .file = "profile"},
        {.name = "apply",
         .run = RunApply,
         .needsPort = true,
         .manyBuses = true,
         .options = {kAddress, kModel, kDryRun, kYes, kAdvanced, kIncludeExposure, kReport,
                     kOperator, kSite, kBackup, kNoBackup},
         .readers = ReaderArg::List,
         .file = "profile",
         .writesReaders = true},
        {.name = "report",
         .run = RunReport,
         .needsPort = true,
         .manyBuses = true,
         .options = {kAddress, kModel, kOutput, kOperator, kSite},
         .readers = ReaderArg::List,
         .needsOutput = true},
        {.name = "backup",
         .run = RunBackup,
         .needsPort = true,
         .manyBuses = true,
         .options = {kAddress, kModel, kBackupOutput, kOperator, kSite},
         .readers = ReaderArg::List,
         .needsOutput = true},
        {.name = "restore",
         .run = RunRestore,
         .needsPort = false,
         .manyBuses = true,
         .options = {kRestoreAddress, kModel, kDryRun, kYes, kRestoreAdvanced, kSettingsOnly,
                     kRestoreFrom, kRestoreTo},
         .readers = ReaderArg::ListIfAny,
         .file = "backup",
         .writesReaders = true},
        {.name = "undo",
         .run = RunUndo,
         .needsPort = false,
         .manyBuses = false,
         .options = {kDryRun, kYes},
         .writesReaders = true},
        {.name = "ports", .run = RunPorts, .needsPort = false, .manyBuses = false, .options = {}},
        {.name = "doctor",
         .run = RunDoctor,
         .needsPort = false,
         .manyBuses = true,
         .options = {kAddress, kModel},
         .readers = ReaderArg::OneIfAny},
        {.name = "monitor", .run = RunMonitor, .needsPort = true, .manyBuses = true, .options = {}},
    };
    return table;
}

const CommandSpec* FindCommand(const QString& name) {
    // The match is exact and case-sensitive: neither "Scan" nor the prefix "sc" finds scan.
    for (const CommandSpec& c : CommandTable())
        if (name == QLatin1String(c.name))
            return &c;
    // Callers must test for this. HelpText takes nullptr as a request for zelctl's own page, so an
    // unknown name has to be caught before it gets there.
    return nullptr;
}

} // namespace zel::cli
