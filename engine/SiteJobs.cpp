// What one bus does for each site operation, on its own thread.
#include "engine/SiteJobs.h"

#include "comm/EventPump.h"
#include "reader/AddressList.h"
#include "reader/Scan.h"
#include "reader/ScanPacer.h"

#include <algorithm>
#include <set>

namespace zel::commission {

namespace {

// Carries out one bus's share of a scan, read, apply, restore, renumbering, assignment, write,
// exposure measurement or health check. A job talks to readers through the bus's session and
// reports through BusJob, which also carries the stop, the progress count and the way to the
// journal. Apply, restore and the undo of a renumbering plan the whole bus first, hand the lines
// and journal readers to Gate, and change readers only when it returns true. The jobs that change
// one reader at a time call Record, then make the change, then call Finish with the outcome. What
// a job learns lives in its own locals, so nothing carries over from one job to the next.
const char* const kExposureSettings[] = {"EXP_BRIGHTNESS", "EXP_GAIN"};

ReaderApply Outcome(int reader, ReaderStatus status, QString error = {}) {
    ReaderApply r;
    r.reader = reader;
    r.status = status;
    r.error = std::move(error);
    return r;
}

ReaderApply Answered(int reader, const ProbeHit& hit, ReaderStatus status) {
    ReaderApply r = Outcome(reader, status);
    r.model = hit.model;
    r.rttMs = hit.rttMs;
    return r;
}

// Absent gives None, as there was no reader to verify. Statuses not listed, such as Failed or the
// Differs of a dry run, fall to NotDone, so a new status counts as unverified until it gets a case
// here.
Verification VerificationOf(ReaderStatus status) {
    switch (status) {
    case ReaderStatus::Written:
        return Verification::Verified;
    case ReaderStatus::Mismatch:
        return Verification::Mismatch;
    case ReaderStatus::Unchanged:
        return Verification::NotNeeded;
    case ReaderStatus::Absent:
        return Verification::None;
    default:
        return Verification::NotDone;
    }
}

// The numbers of `numbers` from `from` on: never reached.
void NotDone(BusJob& job, const std::vector<int>& numbers, size_t from) {
    // The number at `from` is included: ReadJob passes the index of the number whose probe lost
    // the link, since that probe settled nothing.
    for (size_t i = from; i < numbers.size(); ++i) {
        ReaderApply r = Outcome(numbers[i], ReaderStatus::NotDone);
        r.verification = Verification::NotDone;
        job.Emit(r);
    }
}

} // namespace

// Finds numbers that were probed and not found, yet had bytes come in during their turns, by
// comparing each number's stray byte counter in two snapshots. Both must come from the same
// session, one from before the probing and one from after it. Only numbers that reach
// kNoReplyTurnBytes count, and only their bytes enter the total.
NoReply NoRepliesAmong(const LinkSnapshot& before, const LinkSnapshot& after,
                       const std::set<int>& probed, const std::set<int>& found) {
    NoReply out;
    for (int n : probed) {
        // The number indexes the snapshot's reader table, so one outside 0 to kReaderNumbers - 1
        // must be dropped before the lookup.
        if (found.count(n) || n < 0 || n >= kReaderNumbers)
            continue;
        const uint32_t was = before.readers[n].strayBytes, now = after.readers[n].strayBytes;
        // The counters are unsigned, so a plain subtraction would wrap after a reset. From 40 to
        // 52 gives 12 bytes; from 40 to 5 means the count restarted, and the 5 are taken as they
        // are.
        const uint32_t bytes = now >= was ? now - was : now; // counted afresh after a reset
        if (bytes < kNoReplyTurnBytes)
            continue;
        out.bytes += bytes;
        out.turns.push_back(n);
    }
    return out;
}

// Joins the named settings and the byte ranges that belong to no setting; with neither, the text
// is empty. RestoreJob uses it both for the gate's lines and for the final events, so the two read
// alike.
QString RestoreChangesText(const RestoreStep& s) {
    QStringList parts;
    if (!s.changes.empty())
        parts << ChangesText(s.changes);
    if (!s.otherBytes.empty())
        parts << "bytes " + RangesText(s.otherBytes, u'-') + " (no setting)";
    return parts.join(", ");
}

// ScanBus drives the probing and calls back through the hooks, which fill `probed` and `found`.
// The steps after it depend on those two sets: which numbers were not done, whose turns held stray
// bytes, and whose blocks to read.
void ScanJob(BusJob& job, const ScanRequest& request) {
    const std::vector<int>& numbers = request.numbers;
    ScanPacer pacer(job.Bus().LineByteUs(), request.limitMs);
    std::set<int> probed, found;
    ScanHooks hooks;
    // An `expect` of 0 means no early end. Otherwise the scan stops once the run's found count,
    // which the found hook raises, reaches it.
    hooks.stop = [&] {
        return job.StopRequested() ||
               (request.expect > 0 && job.Control().FoundCount() >= request.expect);
    };
    hooks.found = [&](int n, const ProbeHit& hit) {
        found.insert(n);
        job.Control().Found();
        job.Emit(Answered(n, hit, ReaderStatus::Found));
    };
    // Absent is decided by looking in `found`, so for a reader that answered, the found hook has
    // to run before this one.
    hooks.probed = [&](int n) {
        probed.insert(n);
        job.Control().Step();
        if (!found.count(n))
            job.Emit(Outcome(n, ReaderStatus::Absent));
        // Announces the first number in list order that has not been probed, whatever order the
        // probes take. With 1, 2, 3, 4 listed and 1 and 3 probed, it names 2.
        const auto next =
            std::find_if(numbers.begin(), numbers.end(), [&](int m) { return !probed.count(m); });
        if (next != numbers.end() && !job.Stopped())
            job.Probing(*next);
    };
    // Must be taken before the first probe: the stray bytes of this scan are the difference from
    // this snapshot, and the counters may hold bytes from earlier work.
    const LinkSnapshot before = job.Bus().Session().Stats().Snapshot();
    ScanBus(job.Bus(), numbers, request.model, pacer, hooks);
    if (NoReply garbled =
            NoRepliesAmong(before, job.Bus().Session().Stats().Snapshot(), probed, found);
        garbled.Seen())
        job.NoReplies(std::move(garbled));
    // A number never probed is not done, never absent.
    for (int n : numbers)
        if (!probed.count(n) && !found.count(n)) {
            // Reached when the scan ended early, by a stop or by `expect`. With 1 to 4 listed and
            // the end after 2, numbers 3 and 4 are reported here.
            ReaderApply r = Outcome(n, ReaderStatus::NotDone);
            job.Emit(r);
        }
    if (!request.readBlocks)
        return;
    // Each reader here has had its Found event already, so this sends a second one, Read or
    // Failed, for the same number. The set is sorted, so the reads go in ascending order. After a
    // stop, the remaining readers keep just their Found event.
    for (int n : found) { // the settings, for the differences from a profile
        if (job.Stopped())
            break;
        const ReadOutcome read = job.Bus().Session().Read(n);
        ReaderApply r = Outcome(n, read.ok ? ReaderStatus::Read : ReaderStatus::Failed, read.error);
        if (read.ok)
            r.after = read.block;
        job.Emit(SiteEvent{.r = r});
    }
}

// Works in two passes. The first probes with the request's own limit and reads each reader that
// answers at once; silent numbers are put aside. The second probes again those LateAmong names,
// with the protocol's limit, and only then calls a number absent. With 1, 2, 3 listed and 2
// silent, the events come as 1, 3, 2.
void ReadJob(BusJob& job, const ReadRequest& request, SiteOp op) {
    (void)op;
    ReaderBus& bus = job.Bus();
    const std::vector<int>& numbers = request.numbers;
    // Shared by both passes. The model and reply time come from the probe, so a reader that
    // answered but could not be read is still reported with them, as Failed.
    const auto readOne = [&](int n, const ProbeHit& hit) {
        job.Control().Found();
        const ReadOutcome read = bus.Session().Read(n);
        ReaderApply r = Answered(n, hit, read.ok ? ReaderStatus::Read : ReaderStatus::Failed);
        r.error = read.error;
        if (read.ok)
            r.after = read.block;
        job.Emit(r);
    };
    std::vector<int> missed;
    const LinkSnapshot before = bus.Session().Stats().Snapshot();
    std::set<int> probed, found;
    // What came in the turns of numbers left absent, said once the list is done.
    const auto sayNoReplies = [&] {
        if (NoReply garbled =
                NoRepliesAmong(before, bus.Session().Stats().Snapshot(), probed, found);
            garbled.Seen())
            job.NoReplies(std::move(garbled));
    };
    for (size_t i = 0; i < numbers.size(); ++i) {
        const int n = numbers[i];
        if (job.Stopped()) {
            sayNoReplies();
            NotDone(job, numbers, i);
            return;
        }
        probed.insert(n);
        const auto hit = bus.Session().Probe(n, request.model, request.probeMs);
        job.Control().Step();
        if (hit) {
            found.insert(n);
            readOne(n, *hit);
            continue;
        }
        // With the link gone, silence says nothing about the reader, so this number and the ones
        // after it are reported as not done and not as absent.
        if (job.LinkLost()) {
            NotDone(job, numbers, i);
            return;
        }
        missed.push_back(n);
    }
    // A reader that answered only after a short limit is not absent.
    const std::vector<int> late =
        job.Stopped() ? std::vector<int>{} : bus.LateAmong(missed, request.probeMs);
    for (const int n : missed) {
        const bool again = std::find(late.begin(), late.end(), n) != late.end();
        const auto hit = again && !job.Stopped()
                             ? bus.Session().Probe(n, request.model, kProtocolProbeMs)
                             : std::nullopt;
        if (hit) {
            found.insert(n);
            readOne(n, *hit);
        } else {
            // The link is asked about for each number, because it can drop in the middle of this
            // pass; from then on the rest are not done.
            job.Emit(Outcome(n, job.LinkLost() ? ReaderStatus::NotDone : ReaderStatus::Absent));
        }
    }
    sayNoReplies();
}

// Plans every reader of the bus, passes the gate once, then writes. The events come from the
// outcome hook, which PlanApply and ExecuteApply both receive, so this function emits none itself.
void ApplyJob(BusJob& job, const ApplyRequest& request) {
    const auto mine = request.perBus.find(job.Label());
    // A bus with its own entry in `perBus` uses that list in place of the common one, even if its
    // own list is empty.
    const std::vector<int>& numbers = mine != request.perBus.end() ? mine->second : request.numbers;
    ApplyHooks hooks;
    hooks.stop = [&job] { return job.StopRequested(); };
    hooks.probed = [&job](int) { job.Control().Step(); };
    hooks.outcome = [&job](const ReaderApply& a) {
        if (a.model)
            job.Control().Found();
        SiteEvent e{.r = a, .changesText = ChangesText(a.changes)};
        job.Emit(std::move(e));
    };
    hooks.note = [&job](const QString& text) { job.Say(NoteLevel::Note, text); };
    std::vector<ReaderApply> plan;
    if (request.groups.empty())
        plan = PlanApply(job.Bus(), numbers, request.profile, request.settings, hooks);
    // With groups, the request's own numbers and profile are not used. Each group is planned with
    // its own profile, and the parts join into one plan, so the bus still makes one visit to the
    // gate. A group without an entry for this bus is passed over.
    for (const ApplyGroup& g : request.groups) {
        const auto its = g.perBus.find(job.Label());
        if (its == g.perBus.end())
            continue;
        // Copied for each group, so that one group's choice on advanced settings does not carry
        // over to the next.
        ApplySettings settings = request.settings;
        settings.advanced = g.advanced;
        std::vector<ReaderApply> part =
            PlanApply(job.Bus(), its->second, g.profile, settings, hooks);
        plan.insert(plan.end(), part.begin(), part.end());
    }
    // A dry run never goes to the gate, so it asks for no agreement and makes no journal record;
    // ExecuteApply is told not to write.
    if (request.dryRun) {
        ExecuteApply(job.Bus(), plan, false, hooks);
        return;
    }
    const auto doors = request.doors.find(job.Label());
    const auto doorOf = [&](int reader) {
        if (doors == request.doors.end() || !doors->second.count(reader))
            return QString();
        return " (" + doors->second.at(reader) + ")";
    };
    QStringList lines;
    std::vector<JournalReader> readers;
    // Each entry of the plan must hold a `before` block, as it is dereferenced here. The block to
    // send is that one with the changes laid over it, so bytes outside the changes stay as the
    // reader had them.
    for (const ReaderApply& p : plan) {
        lines << job.Label() + ": " + ReaderName(p.reader) + doorOf(p.reader) + ": " +
                     ChangesText(p.changes);
        readers.push_back({.bus = job.Label(),
                           .reader = p.reader,
                           .model = p.model,
                           .before = *p.before,
                           .sent = WithDifferences(*p.before, p.changes)});
    }
    // Called even when the plan is empty. The run waits for every bus to make its one record, so a
    // bus with nothing to write must still arrive.
    const bool go = job.Gate(lines, std::move(readers));
    if (go)
        job.Writing([&] {
            std::vector<int> out;
            for (const ReaderApply& p : plan)
                out.push_back(p.reader);
            return out;
        }());
    ExecuteApply(job.Bus(), plan, go, hooks);
}

// Unlike ApplyJob, it emits its own events, once at the end, from the steps. A dry run skips the
// gate and the writing and reports the steps just as the plan left them.
void RestoreJob(BusJob& job, const RestoreBus& mine, const RestoreChoice& choice, bool dryRun) {
    const auto stopped = [&job] { return job.Stopped(); };
    RestoreHooks hooks{stopped, [&job](bool answered) {
                           job.Control().Step();
                           if (answered)
                               job.Control().Found();
                       }};
    std::vector<RestoreStep> steps = PlanRestore(job.Bus(), mine.targets, choice, hooks);
    for (const RestoreStep& s : steps) {
        if (s.advancedKept.empty())
            continue;
        QStringList kept;
        for (const Difference& d : s.advancedKept)
            kept << QStringLiteral("%1 %2 (backup %3)").arg(d.param->name).arg(d.have).arg(d.want);
        job.Say(NoteLevel::Note, ReaderName(s.reader) +
                                     ": advanced settings kept as the reader holds them without " +
                                     job.Who().advancedChoice + ": " + kept.join(", "));
    }
    if (!dryRun) {
        QStringList lines;
        std::vector<JournalReader> readers;
        std::vector<int> writing;
        // Only a step that differs is shown, recorded and announced for writing. The others have
        // nothing to send, and a record of them would make the journal claim a write.
        for (const RestoreStep& s : steps)
            if (s.status == ReaderStatus::Differs) {
                lines << job.Label() + ": " + ReaderName(s.reader) + ": " + RestoreChangesText(s);
                readers.push_back({.bus = job.Label(),
                                   .reader = s.reader,
                                   .model = s.model,
                                   .before = s.before,
                                   .sent = s.want});
                writing.push_back(s.reader);
            }
        const bool go = job.Gate(lines, std::move(readers));
        if (go)
            job.Writing(writing);
        ExecuteRestore(job.Bus(), steps, go, stopped);
    }
    // Must come after ExecuteRestore, so that the events carry the status, read-back and error the
    // steps hold once the writing is over.
    for (const RestoreStep& s : steps) {
        SiteEvent e;
        e.r.reader = s.reader;
        e.r.model = s.model;
        e.r.rttMs = s.rttMs;
        e.r.status = s.status;
        e.r.verification = VerificationOf(s.status);
        if (e.r.model && s.status != ReaderStatus::Failed)
            e.r.before = s.before;
        e.r.after = s.after;
        e.r.changes = s.changes;
        e.r.error = s.error;
        e.r.readBack = s.readBack;
        // Set only when the block came from another number in the backup: a block saved from
        // reader 4 and restored to reader 7 gives 4, while one restored to its own number leaves
        // it unset.
        if (s.source && s.source->reader != s.reader)
            e.from = s.source->reader;
        e.otherBytes = s.otherBytes;
        e.changesText = RestoreChangesText(s);
        job.Emit(std::move(e));
    }
}

namespace {

// The window's renumbering reads no block: whoever answers at the new number is taken back, and
// a reader at the old number is not known to be the one renumbered.
bool BlockKnown(const JournalReader& r) {
    // A default Block in the record stands for no block read. Callers must ask this before
    // SameReader, or the reader would be compared with a block that was never taken.
    return r.before != Block{};
}

// The reader of a renumbering found back at its old number already (an undo cut off before its
// outcome, or a renumbering that never happened): nothing to do.
std::optional<SiteEvent> AlreadyBack(BusJob& job, const JournalReader& r,
                                     const UndoRequest& request) {
    // All three must hold: someone answers at the old number, its block can be read, and it is the
    // recorded reader's block. Anything less returns nothing, and the caller goes on to report the
    // failure.
    const auto hit = job.Bus().Session().Probe(r.reader, request.model);
    if (!hit)
        return std::nullopt;
    const ReadOutcome read = job.Bus().Session().Read(r.reader);
    if (!read.ok || !BlockKnown(r) || !SameReader(read.block, r.before))
        return std::nullopt;
    SiteEvent e;
    e.r = Answered(r.reader, *hit, ReaderStatus::Unchanged);
    e.r.before = read.block;
    e.r.after = read.block;
    e.to = r.reader;
    return e;
}

} // namespace

// Takes renumberings back in two stages: first it finds out who is at each new number, then, past
// the gate, it moves them. A record of 5 renumbered to 12 is looked for at 12, and becomes a move
// with `now` 12 and `back` 5.
void RenumberBackJob(BusJob& job, const JournalEntry& entry, const UndoRequest& request) {
    ReaderBus& bus = job.Bus();
    struct Move {
        int now, back;
        std::optional<Model> model;
        Block block;
    };
    std::vector<Move> moves;
    for (const JournalReader& r : entry.readers) {
        if (r.bus != job.Label() || !UndoPlan::TakesBack(r))
            continue;
        if (job.Stopped())
            break;
        SiteEvent e;
        e.r.reader = r.renumberedTo;
        e.to = r.reader;
        const auto hit = bus.Session().Probe(r.renumberedTo, request.model);
        job.Control().Step();
        const ReadOutcome read = hit ? bus.Session().Read(r.renumberedTo) : ReadOutcome{};
        if (hit) {
            e.r.model = hit->model;
            e.r.rttMs = hit->rttMs;
            job.Control().Found();
        } else if (auto back = AlreadyBack(job, r, request)) {
            job.Control().Found();
            job.Emit(std::move(*back));
            continue;
        }
        QString error = !hit ? ReaderName(r.renumberedTo) + " does not answer" : read.error;
        // Someone else may hold the new number while the right reader is back at the old one, so
        // that is checked before failing. The reader that answered here has been counted as found
        // already, which is why this branch, unlike the one above, does not count again.
        if (read.ok && BlockKnown(r) && !SameReader(read.block, r.before)) {
            if (auto back = AlreadyBack(job, r, request)) {
                job.Emit(std::move(*back));
                continue;
            }
            error = QStringLiteral("reader %1 is not the reader renumbered from %2: not "
                                   "renumbered back")
                        .arg(r.renumberedTo)
                        .arg(r.reader);
        }
        if (!error.isEmpty()) {
            e.r.status = ReaderStatus::Failed;
            e.r.error = error;
            job.Emit(std::move(e));
            continue;
        }
        moves.push_back(
            {r.renumberedTo, r.reader, hit ? std::optional(hit->model) : std::nullopt, read.block});
    }
    QStringList lines;
    std::vector<JournalReader> readers;
    for (const Move& m : moves) {
        lines << job.Label() + ": " + ReaderName(m.now) + ": back to " + ReaderName(m.back);
        // Recorded in the same form as any renumbering, from the number held now to the old one,
        // with the block just read at the number held now.
        readers.push_back({.bus = job.Label(),
                           .reader = m.now,
                           .model = m.model,
                           .before = m.block,
                           .renumberedTo = m.back});
    }
    const bool go = !request.dryRun && job.Gate(lines, std::move(readers));
    for (const Move& m : moves) {
        SiteEvent e;
        e.r.reader = m.now;
        e.r.model = m.model;
        e.to = m.back;
        // Without a go, which includes a dry run, or after a stop, the reader stays where it is
        // and is shown as still differing. If the link was lost, it is not done.
        if (!go || job.Stopped()) {
            e.r.status = job.LinkLost() ? ReaderStatus::NotDone : ReaderStatus::Differs;
            job.Emit(std::move(e));
            continue;
        }
        ReaderSession& session = bus.Session();
        // Checked just before each move and not while planning, because the wait at the gate or an
        // earlier move in this loop can change who answers at the old number.
        RenumberOutcome out = session.CheckRenumber(m.now, m.back, request.model);
        if (out.status == RenumberOutcome::Status::Renumbered)
            out = session.RenumberChecked(m.now, m.back, request.model);
        // Whatever is neither Renumbered nor Failed, such as Occupied, is a refusal.
        e.r.status = out.status == RenumberOutcome::Status::Renumbered ? ReaderStatus::Renumbered
                     : out.status == RenumberOutcome::Status::Failed   ? ReaderStatus::Failed
                                                                       : ReaderStatus::Refused;
        e.r.error = out.error;
        job.Emit(std::move(e));
    }
}

namespace {

// A renumbering recorded first with the reader's block, which says which reader got the number;
// the checks that send nothing but probes come before the record, so a refusal records nothing.
// Why a renumbering was not even tried: another reader holds the number, or no record.
enum class RenumberHalt { None, Occupied, Unrecorded };

// The order is check, read, record, send, finish, and each step returns early if it fails. The
// event starts as Failed, so most early returns only add the error. `halt` tells AssignJob which
// of them should skip the number or end the run.
SiteEvent RecordedRenumber(BusJob& job, JournalKind kind, int from, int to, ModelChoice model,
                           const ProbeHit& hit, RenumberHalt& halt) {
    ReaderBus& bus = job.Bus();
    SiteEvent e;
    e.r = Answered(from, hit, ReaderStatus::Failed);
    e.to = to;
    halt = RenumberHalt::None;
    // Here the status Renumbered means only that the move may go ahead; the number itself is
    // changed by RenumberChecked further down.
    const RenumberOutcome checked = bus.Session().CheckRenumber(from, to, model);
    if (checked.status != RenumberOutcome::Status::Renumbered) {
        e.r.status = checked.status == RenumberOutcome::Status::Failed ? ReaderStatus::Failed
                                                                       : ReaderStatus::Refused;
        e.r.error = checked.error;
        if (checked.status == RenumberOutcome::Status::Occupied)
            halt = RenumberHalt::Occupied;
        return e;
    }
    const ReadOutcome read = bus.Session().Read(from);
    if (!read.ok) {
        e.r.error = "not renumbered: its block could not be read for the journal: " + read.error;
        return e;
    }
    e.r.before = read.block;
    QString why;
    const JournalReader recorded{.bus = job.Label(),
                                 .reader = from,
                                 .model = hit.model,
                                 .before = read.block,
                                 .renumberedTo = to};
    // The record must exist before the reader is changed, or a run cut off in between would leave
    // a renumbered reader the journal knows nothing of.
    const auto id = job.Record(kind, {recorded}, why);
    if (!id) {
        halt = RenumberHalt::Unrecorded;
        e.r.error = "not renumbered: " + why;
        return e;
    }
    const RenumberOutcome out = bus.Session().RenumberChecked(from, to, model);
    const bool ok = out.status == RenumberOutcome::Status::Renumbered;
    e.r.status =
        ok ? (kind == JournalKind::Assign ? ReaderStatus::Assigned : ReaderStatus::Renumbered)
           : ReaderStatus::Failed;
    e.r.error = out.error;
    // The journal gets Renumbered for an assignment too; only the event tells Assigned apart.
    JournalReader outcome = recorded;
    outcome.status = ok ? ReaderStatus::Renumbered : ReaderStatus::Failed;
    job.Finish(*id, {outcome}, ok);
    return e;
}

} // namespace

void RenumberJob(BusJob& job, const RenumberRequest& request) {
    const auto hit = job.Bus().Session().Probe(request.from, request.model);
    if (!hit) {
        SiteEvent e{.r = Outcome(request.from, ReaderStatus::Absent), .to = request.to};
        job.Emit(std::move(e));
        return;
    }
    RenumberHalt halt = RenumberHalt::None;
    job.Emit(RecordedRenumber(job, JournalKind::Renumber, request.from, request.to, request.model,
                              *hit, halt));
}

namespace {
SiteEvent ChangeSettings(BusJob& job, int n, const ProbeHit& hit,
                         const std::vector<SettingChange>& sets, JournalKind kind);
} // namespace

// `next` walks the list and `given` counts readers that got a number. With 10, 11, 12 listed, two
// readers wanted and 11 taken, 10 is assigned, 11 moves only `next`, and 12 brings `given` to 2. A
// `readers` of 0 sets no limit.
void AssignJob(BusJob& job, const AssignRequest& request) {
    size_t next = 0;
    int failuresInARow = 0, given = 0;
    while (next < request.numbers.size() && !job.Stopped() &&
           (request.readers == 0 || given < request.readers)) {
        const auto hit = job.Bus().Session().Probe(request.shipped, request.model, request.probeMs);
        if (!hit) {
            if (!request.wait)
                break;
            // Until a reader is plugged in; a stop ends the gap at once.
            WaitUntil([&job] { return job.Stopped(); }, AssignRequest::kPollGapMs);
            continue;
        }
        const int to = request.numbers[next];
        RenumberHalt halt = RenumberHalt::None;
        SiteEvent e = RecordedRenumber(job, JournalKind::Assign, request.shipped, to, request.model,
                                       *hit, halt);
        // The reader at the shipped number is still there, so the next round offers it the
        // following number. This does not count as a failure.
        if (halt == RenumberHalt::Occupied) {
            // A number somebody answers at already, by either probe, is passed over.
            job.Say(NoteLevel::Note, ReaderName(to) + " already answers; skipped");
            job.Control().Step();
            ++next;
            continue;
        }
        e.from = request.shipped;
        const ReaderStatus status = e.r.status;
        job.Emit(e);
        if (status == ReaderStatus::Refused || halt == RenumberHalt::Unrecorded)
            break; // several readers at the shipped number, or no record: nothing more is sent
        // The settings follow at the new number, as a journal entry of their own. The number is
        // already used, so a failure here neither gives it back nor ends the run.
        if (status == ReaderStatus::Assigned && !request.settings.empty()) {
            if (const auto there = job.Bus().Session().Probe(to, request.model, request.probeMs))
                job.Emit(ChangeSettings(job, to, *there, request.settings, JournalKind::Write));
            else
                job.Emit(Outcome(to, ReaderStatus::Absent));
        }
        if (status == ReaderStatus::Assigned) {
            job.Control().Found();
            job.Control().Step();
            ++next;
            ++given;
            failuresInARow = 0;
        } else if (++failuresInARow >= AssignRequest::kFailuresInARow) {
            // A failure leaves `next` alone, so the same number is tried again. This limit keeps a
            // reader that fails each time from holding the loop forever; one success sets the
            // count back to 0.
            break;
        }
    }
    if (next == request.numbers.size())
        job.Note(NoteLevel::Note, "every number of the list is used");
}

namespace {

// Reads, changes the given settings, records, writes, reads back.
SiteEvent ChangeSettings(BusJob& job, int n, const ProbeHit& hit,
                         const std::vector<SettingChange>& sets, JournalKind kind) {
    ReaderBus& bus = job.Bus();
    SiteEvent e;
    e.r = Answered(n, hit, ReaderStatus::Failed);
    const ReadOutcome read = bus.Session().Read(n);
    if (!read.ok) {
        e.r.error = read.error;
        return e;
    }
    e.r.before = read.block;
    // Keeps only the settings whose value differs from what the reader holds. If none do, the
    // reader is reported unchanged, with no journal entry and no write.
    e.r.changes = Differences(read.block, sets);
    e.changesText = ChangesText(e.r.changes);
    if (e.r.changes.empty()) {
        e.r.status = ReaderStatus::Unchanged;
        e.r.after = read.block;
        e.r.verification = Verification::NotNeeded;
        return e;
    }
    // Starts from the block just read, so whatever the given settings do not touch is sent back as
    // it was.
    Block block = read.block;
    for (const SettingChange& s : sets)
        SetSetting(block, *s.param, s.value);
    QString why;
    const JournalReader recorded{
        .bus = job.Label(), .reader = n, .model = hit.model, .before = read.block, .sent = block};
    const auto id = job.Record(kind, {recorded}, why);
    if (!id) {
        e.r.error = "not written: " + why;
        return e;
    }
    const WriteOutcome w = bus.Session().WriteVerified(n, block);
    e.r.status = w.Result();
    e.r.verification = VerificationOf(e.r.status);
    e.r.error = w.error;
    e.r.readBack = w.words;
    const std::optional<Block> held = w.Held();
    if (held)
        e.r.after = held;
    // Finish gets the record with its result added, and the entry counts as complete only when the
    // status is Written.
    JournalReader outcome = recorded;
    outcome.after = held;
    outcome.status = e.r.status;
    job.Finish(*id, {outcome}, e.r.status == ReaderStatus::Written);
    return e;
}

} // namespace

void WriteJob(BusJob& job, const WriteRequest& request, JournalKind kind) {
    const auto hit = job.Bus().Session().Probe(request.reader, request.model);
    if (!hit) {
        job.Emit(Outcome(request.reader, ReaderStatus::Absent));
        return;
    }
    job.Emit(ChangeSettings(job, request.reader, *hit, request.sets, kind));
}

// Measures, and with `save` also stores the two values through ChangeSettings, so that a saved
// measurement gets the same record and verified write as any other setting.
void ExposureJob(BusJob& job, const ExposureRequest& request) {
    const int n = request.reader;
    const auto hit = job.Bus().Session().Probe(n, request.model);
    if (!hit) {
        job.Emit(Outcome(n, ReaderStatus::Absent));
        return;
    }
    job.Say(NoteLevel::Detail, ReaderName(n) + ": auto exposure (up to 20 s)");
    const ExposureOutcome measured = job.Bus().Session().AutoExposure(n);
    SiteEvent e;
    e.r = Answered(n, *hit, measured.ok ? ReaderStatus::Measured : ReaderStatus::Failed);
    e.r.error = measured.error;
    e.brightness = measured.brightness;
    e.gain = measured.gain;
    if (measured.ok && request.save) {
        // A reader that reports a value outside its setting's range is not believed.
        const std::vector<SettingChange> found{
            {FindParam(kExposureSettings[0]), measured.brightness},
            {FindParam(kExposureSettings[1]), measured.gain}};
        // Keeps the first complaint only. Both values are checked before anything is written, so
        // one bad value leaves both settings as they were.
        QString range;
        for (const SettingChange& s : found)
            if (const QString why = CheckValue(*s.param, s.value);
                range.isEmpty() && !why.isEmpty())
                range = why;
        if (!range.isEmpty()) {
            e.r.status = ReaderStatus::Failed;
            e.r.error = range + "; nothing written";
        } else {
            // The write's event replaces the measurement's, so the status becomes that of the
            // write, or Unchanged if the reader held these values already. Brightness and gain
            // must be copied over, since ChangeSettings does not fill them.
            SiteEvent saved = ChangeSettings(job, n, *hit, found, JournalKind::Exposure);
            saved.brightness = e.brightness;
            saved.gain = e.gain;
            e = saved;
        }
    }
    job.Emit(std::move(e));
}

// Sends no event for single readers: progress moves through the callback, and the whole bus is
// handed over once, through Judged. A bus with its own entry in `perBus` is checked on that list.
void HealthJob(BusJob& job, const HealthRequest& request) {
    HealthOptions options;
    options.rounds = request.rounds;
    options.read = request.read;
    options.model = request.model;
    options.limitMs = request.probeMs;
    options.stop = [&job] { return job.Stopped(); };
    options.progress = [&job](int, int) { job.Control().Step(); };
    const auto mine = request.perBus.find(job.Label());
    BusHealth health = CheckBusHealth(
        job.Bus(), mine != request.perBus.end() ? mine->second : request.numbers, options);
    health.bus = job.Label();
    for (const ReaderHealth& r : health.readers)
        if (r.Answered() > 0)
            job.Control().Found(); // the bar's "readers found" counts those that answered
    job.Judged(std::move(health));
}

} // namespace zel::commission
