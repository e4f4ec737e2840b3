/*
 * Renumbers a reader between two journal steps: its block is read at the old number and recorded,
 * the bus then renumbers it, and the outcome goes into the same entry. A failed read or record
 * returns before the bus is told to change anything.
 */
#include "records/JournalWrites.h"

namespace zel::commission {

namespace {

const char* RenumberStatusName(RenumberOutcome::Status s) {
    switch (s) {
    case RenumberOutcome::Status::Renumbered:
        return "renumbered";
    case RenumberOutcome::Status::Occupied:
    case RenumberOutcome::Status::Several:
        return "refused";
    case RenumberOutcome::Status::Failed:
        return "failed";
    }
    return "failed";
}

} // namespace

RenumberOutcome RecordedRenumber(ReaderBus& bus, Journal& journal, JournalEntry entry,
                                 const QString& label, int from, int to, ModelChoice choice,
                                 bool& recorded) {
    using Status = RenumberOutcome::Status;
    recorded = false;
    const ReadOutcome read = bus.Read(from);
    if (!read.ok)
        return {Status::Failed,
                "not renumbered: its block could not be read for the journal: " + read.error};
    entry.buses = {label};
    // The fields go by position: the block just read lands in `before`, and `to` in
    // `renumberedTo`.
    entry.readers = {{label, from, {}, read.block, {}, {}, to, {}}};
    // Record also sets entry.id, which Finish needs below.
    if (const QString why = journal.Record(entry); !why.isEmpty())
        return {Status::Failed, "not renumbered: the journal cannot record it: " + why};
    recorded = true;
    const RenumberOutcome r = bus.Renumber(from, to, choice);
    // The copy keeps the label and the old number, by which Finish finds the reader.
    JournalReader outcome = entry.readers.front();
    outcome.status = RenumberStatusName(r.status);
    journal.Finish(entry.id, {outcome},
                   r.status == Status::Renumbered ? JournalState::Done : JournalState::Partial);
    return r;
}

} // namespace zel::commission
