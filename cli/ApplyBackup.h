#pragma once
// The record an apply (or a restore, or an undo) keeps of the readers it is about to change:
// committed to the journal on the main thread once every bus has planned and the operator has
// agreed, before any bus writes. No record, no write. --backup also exports it as a file.

#include "cli/BusRun.h"
#include "cli/CliOptions.h"
#include "cli/Console.h"
#include "records/Journal.h"

#include <QString>

#include <vector>

namespace zel::cli {

class ApplyBackup {
public:
    ApplyBackup(const CliOptions& o, Console& console, commission::JournalKind kind)
        : FOptions(o), FConsole(console), FKind(kind) {}
    // What the entry says beyond the run's own facts (profile, source, undone entry).
    commission::JournalEntry& Entry() { return FEntry; }
    // False when writing must not go on: there is no record.
    bool Keep(BusRun& run, const std::vector<BusOutcome>& buses);
    // After the writes: each reader's outcome into the entry.
    void Finish(BusRun& run, const std::vector<commission::ReaderRecord>& records);
    // The exported file (--backup), if any.
    const QString& Path() const { return FPath; }
    int64_t Id() const { return FEntry.id; }
    bool Failed() const { return FFailed; }

private:
    const CliOptions& FOptions;
    Console& FConsole;
    commission::JournalKind FKind;
    commission::JournalEntry FEntry;
    QString FPath;
    bool FFailed = false;
};

} // namespace zel::cli
