#pragma once
// What became of one reader in an operation, and whether what it holds was read back and
// compared: one pair of enums from the reader core to the last table, file and map. Text is made
// only at the edge, by the name tables here.

#include <QString>

#include <optional>

namespace zel::commission {

enum class ReaderStatus {
    Absent,     // nothing answered at the number
    Found,      // answered a probe
    Read,       // its block was read
    Failed,     // no reply, a refused reply or a refused write
    Unchanged,  // already as wanted: nothing written
    Differs,    // planned, not written (dry run, declined, stopped)
    Written,    // written and read back as sent
    Mismatch,   // written, but read back otherwise
    NotDone,    // the number was never reached (stopped, or the link went down first)
    NotReached, // found earlier, but its bus was lost before this operation reached it
    Queued,     // waiting for the running operation
    Writing,    // being written now
    Renumbered, // given a new number
    Assigned,   // a new reader given its number
    Refused,    // refused before anything was sent (a number already taken, several readers)
    Measured,   // an auto exposure answered
};

// "absent", "found", "read", "failed", "unchanged", "differs", "written", "mismatch",
// "not done", "not reached", "queued", "writing", "renumbered", "assigned", "refused",
// "measured".
const char* ReaderStatusName(ReaderStatus status);
std::optional<ReaderStatus> ReaderStatusFromName(const QString& name);

// The operation's final word on a reader, as an undo or an entry's state counts it: nothing
// left to do.
bool StatusDone(ReaderStatus status);

enum class Verification { None, NotNeeded, Verified, Mismatch, NotDone };
// "", "not needed", "verified", "mismatch", "not done".
const char* VerificationName(Verification verification);
std::optional<Verification> VerificationFromName(const QString& name);

} // namespace zel::commission
