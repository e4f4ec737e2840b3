#pragma once
// A backup brought back onto its buses, verified: restore's and undo's run, shared.

#include "cli/ApplyBackup.h"
#include "cli/CliOptions.h"
#include "cli/Console.h"
#include "reader/Backup.h"

#include <QString>

namespace zel::cli {

struct RestoreRun {
    int code = 0;
    bool complete = false; // every reader written or already as backed up
};

// Plans every bus the backup (or the options) choose, asks, records in `record`, writes and
// verifies; prints the rows and the summary.
RestoreRun RestoreFrom(const CliOptions& o, Console& console, const commission::Backup& backup,
                       const QString& file, bool advanced, ApplyBackup& record);

} // namespace zel::cli
