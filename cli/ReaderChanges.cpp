/*
 * Changes the settings or the number of one reader, with the journal asked first in both cases.
 * ChangeSettings reads the block, compares, records, writes and then completes the journal entry
 * with what was read back. Its result goes two ways: into the caller's row and into the counters
 * of the bus's outcome. ReportRowError later turns such a row into an error line.
 */
#include "cli/ReaderChanges.h"

#include "cli/CommandSupport.h"
#include "reader/Apply.h"
#include "reader/ParamBlock.h"
#include "records/Journal.h"
#include "records/JournalWrites.h"

namespace zel::cli {

using namespace commission;

namespace {

const char* StatusName(WriteOutcome::Status s) {
    switch (s) {
    case WriteOutcome::Status::Written:
        return "written";
    case WriteOutcome::Status::Mismatch:
        return "mismatch";
    case WriteOutcome::Status::Failed:
        return "failed";
    }
    return "failed";
}

} // namespace

void ChangeSettings(ReaderBus& bus, BusContext& c, int n, const std::vector<SettingChange>& sets,
                    QJsonObject& row, JournalKind kind) {
    const ReadOutcome read = bus.Read(n);
    if (!read.ok) {
        ++c.Outcome().failed;
        row.insert("status", "failed");
        row.insert("error", read.error);
        return;
    }
    const auto differences = Differences(read.block, sets);
    row.insert("changes", ChangesText(differences));
    // A reader that already has the wanted values gets neither a journal entry nor a write.
    if (differences.empty()) {
        row.insert("status", "unchanged");
        return;
    }
    // The write takes a whole block, so the changes go onto a copy of the one just read and the
    // other settings return as they were.
    Block block = read.block;
    for (const SettingChange& s : sets)
        SetSetting(block, *s.param, s.value);
    // Holds the block before and after, and must succeed before anything is sent. The model comes
    // from the row, so the caller has to fill that in beforehand.
    const auto entry = c.RecordWrite(kind, n, row.value("model").toString(), read.block, block);
    if (!entry) {
        row.insert("status", "failed");
        row.insert("error", "not written: the journal cannot record it");
        return;
    }
    const WriteOutcome w = bus.WriteVerified(n, block);
    row.insert("status", StatusName(w.status));
    // A failed write has no block to record. A mismatch does: the entry then keeps what the reader
    // really holds, though it is not marked as a success.
    c.FinishWrite(*entry, n,
                  w.status == WriteOutcome::Status::Failed ? std::nullopt
                                                           : std::optional<Block>(w.readBack),
                  StatusName(w.status), w.status == WriteOutcome::Status::Written);
    if (w.status == WriteOutcome::Status::Mismatch)
        ++c.Outcome().mismatched;
    if (w.status == WriteOutcome::Status::Failed)
        ++c.Outcome().failed;
    if (!w.error.isEmpty())
        row.insert("error", w.error);
}

RenumberOutcome Renumber(ReaderBus& bus, BusContext& c, JournalKind kind, int from, int to,
                         bool& recorded) {
    // Cleared first, so the early return below already tells the caller that nothing was recorded.
    recorded = false;
    commission::Journal* journal = c.Journal();
    if (!journal)
        return {RenumberOutcome::Status::Failed, "not renumbered: the journal cannot be opened"};
    return RecordedRenumber(bus, *journal, c.NewEntry(kind), c.Bus(), from, to, c.Options().model,
                            recorded);
}

// Does nothing for a row without an error, so it can be called after each change.
void ReportRowError(BusContext& c, int n, const QJsonObject& row) {
    if (row.contains("error"))
        c.Out().Error(c.Bus() + ": " + ReaderName(n) + ": " + row.value("status").toString() +
                      ": " + row.value("error").toString());
}

} // namespace zel::cli
