#pragma once
// The site engine's jobs: what one bus does for each operation, on that bus's own thread. A job
// speaks to the engine only through its BusJob: outcomes, notes, progress, and the gate.

#include "engine/SiteOperation.h"
#include "engine/UndoPlan.h"
#include "journal/Journal.h"
#include "reader/RunControl.h"

#include <set>

namespace zel::commission {

class SiteEngine;

class BusJob {
public:
    BusJob(SiteEngine& engine, size_t index, ReaderBus& bus, RunControl& control)
        : FEngine(engine), FIndex(index), FBus(bus), FControl(control) {}

    ReaderBus& Bus() { return FBus; }
    const QString& Label() const;
    // A stop request, or this bus's link went down.
    bool Stopped() const {
        return FControl.StopRequested() || FBus.Session().LinkLost().has_value();
    }
    bool StopRequested() const { return FControl.StopRequested(); }
    bool LinkLost() const { return FBus.Session().LinkLost().has_value(); }
    RunControl& Control() { return FControl; }
    const SiteWho& Who() const;

    // A reader's outcome, final for this operation (the bus is filled in).
    void Emit(SiteEvent event);
    void Emit(const ReaderApply& r) { Emit(SiteEvent{.r = r}); }
    void Probing(int number);
    // A health check of this bus has ended.
    void Judged(BusHealth health);
    // Bytes that were no reply came in the turns of absent numbers: said, and kept with the bus.
    void NoReplies(NoReply noReply);
    // A watch of this bus has done a round.
    void Watched(WatchTick tick);
    // The line check of this bus has ended.
    void LineSearched(LineSearchOutcome outcome);
    // These readers are being written now.
    void Writing(const std::vector<int>& numbers);
    void Note(NoteLevel level, const QString& text);
    // "BUS: text" at the note's level.
    void Say(NoteLevel level, const QString& text);

    // Waits until every bus has planned, the face has agreed and the plan is recorded; true to
    // write. `lines` says what this bus would write, `readers` each reader as it is and what it
    // will be sent.
    bool Gate(const QStringList& lines, std::vector<JournalReader> readers);

    // A change of one reader recorded before it is made (renumber, assign, write): the entry's
    // id, or nothing with `why` when it cannot be and must not be made.
    std::optional<int64_t> Record(JournalKind kind, std::vector<JournalReader> readers,
                                  QString& why);
    void Finish(int64_t id, const std::vector<JournalReader>& outcomes, bool done);

private:
    SiteEngine& FEngine;
    size_t FIndex;
    ReaderBus& FBus;
    RunControl& FControl;
};

void ScanJob(BusJob& job, const ScanRequest& request);
// Probes and reads each number: read, backup, report. Readers read whole go into `backup`.
void ReadJob(BusJob& job, const ReadRequest& request, SiteOp op);
void ApplyJob(BusJob& job, const ApplyRequest& request);
void RestoreJob(BusJob& job, const RestoreBus& mine, const RestoreChoice& choice, bool dryRun);
// A renumbering undone: each reader back to its number, once its block shows it is the one; one
// found at its old number already is unchanged.
void RenumberBackJob(BusJob& job, const JournalEntry& entry, const UndoRequest& request);
void RenumberJob(BusJob& job, const RenumberRequest& request);
void AssignJob(BusJob& job, const AssignRequest& request);
void WriteJob(BusJob& job, const WriteRequest& request, JournalKind kind);
void ExposureJob(BusJob& job, const ExposureRequest& request);
void HealthJob(BusJob& job, const HealthRequest& request);
void WatchJob(BusJob& job, const WatchRequest& request);
void LineJob(BusJob& job, const LineSearchRequest& request);

// A turn whose bytes count as a garbled reply: fewer is a glitch on the line, not a reader.
inline constexpr uint32_t kNoReplyTurnBytes = 2;
// The bytes that became no frame in the turns of numbers probed and not found, between two
// snapshots of the bus's statistics: turns with fewer than kNoReplyTurnBytes are left out.
NoReply NoRepliesAmong(const LinkSnapshot& before, const LinkSnapshot& after,
                       const std::set<int>& probed, const std::set<int>& found);

// "SECURITY_LEVEL 5 -> 7, bytes 46-47 (no setting)"
QString RestoreChangesText(const RestoreStep& step);

} // namespace zel::commission
