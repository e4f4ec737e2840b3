// The site engine's run: a worker per bus, the locks, the gate and the record, the end.
#include "engine/SiteEngine.h"

#include "engine/SiteJobs.h"
#include "files/BackupFile.h"
#include "files/ProfileFile.h"
#include "reader/BusWorker.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <array>
#include <csignal>
#include <pthread.h>

namespace zel::commission {

struct SiteEngine::Gate {
    JournalEntry entry; // kind, profile, source, undoes, advanced; then the entry recorded
    std::vector<QStringList> lines;                  // per bus
    std::vector<std::vector<JournalReader>> readers; // per bus
    int atGate = 0;
    bool pending = true;
    QString exportTo;
    bool busy = false;       // asking or recording: the run may not end meanwhile
    bool endPending = false; // every bus ended while it was busy
};

namespace {

constexpr std::array kOpNames{"scan",     "read",    "apply",    "backup", "report",
                              "restore",  "undo",    "renumber", "assign", "write",
                              "exposure", "monitor", "health",   "watch"};

} // namespace

const char* SiteOpName(SiteOp op) {
    return kOpNames[static_cast<size_t>(op)];
}

int SiteOutcome::Count(ReaderStatus s) const {
    return static_cast<int>(std::count_if(readers.begin(), readers.end(),
                                          [s](const SiteEvent& e) { return e.r.status == s; }));
}

bool SiteOutcome::LinkTrouble() const {
    return std::any_of(buses.begin(), buses.end(), [](const BusEnd& b) {
        return b.openFailure.has_value() || !b.linkLost.isEmpty();
    });
}

QString OutcomeSentence(const SiteOutcome& outcome) {
    using S = ReaderStatus;
    static const std::pair<S, const char*> kWords[] = {
        {S::Written, "written and verified"},
        {S::Unchanged, "unchanged"},
        {S::Mismatch, "mismatch"},
        {S::Failed, "failed"},
        {S::Differs, "differs"},
        {S::Absent, "absent"},
        {S::NotDone, "not done"},
        {S::Renumbered, "renumbered"},
        {S::Assigned, "assigned"},
        {S::Refused, "refused"},
        {S::Read, "read"},
        {S::Measured, "measured"},
    };
    QStringList words;
    for (const auto& [status, word] : kWords)
        if (const int n = outcome.Count(status); n > 0)
            words << QStringLiteral("%1 %2").arg(n).arg(word);
    return words.isEmpty() ? QStringLiteral("nothing to do") : words.join(", ");
}

SiteEngine::SiteEngine(SiteWho who, QObject* parent) : QObject(parent), FWho(std::move(who)) {}

SiteEngine::~SiteEngine() {
    // Only when the engine goes mid-run (its face closed): each bus ends after its exchange.
    if (FControl)
        FControl->RequestStop();
    for (BusWorker* w : FWorkers)
        delete w; // waits
}

QStringList SiteEngine::BusLabels() const {
    QStringList out;
    for (const PortSpec& p : FPorts)
        out << p.label;
    return out;
}

bool SiteEngine::AddBus(const PortSpec& port, QString& why) {
    if (Working()) {
        why = "the site is working";
        return false;
    }
    for (const PortSpec& p : FPorts)
        if (SameBus(p, port)) {
            why = QStringLiteral("%1 and %2 are the same bus; give each bus once")
                      .arg(p.label, port.label);
            return false;
        }
    FPorts.push_back(port);
    return true;
}

bool SiteEngine::RemoveBus(const QString& label) {
    const auto at = std::find_if(FPorts.begin(), FPorts.end(),
                                 [&](const PortSpec& p) { return p.label == label; });
    if (Working() || at == FPorts.end())
        return false;
    FPorts.erase(at);
    FState.RemoveBus(label);
    return true;
}

std::optional<PortSpec> SiteEngine::PortOf(const QString& label) const {
    for (const PortSpec& p : FPorts)
        if (p.label == label)
            return p;
    return std::nullopt;
}

QString SiteEngine::ListedAs(const PortSpec& port) const {
    for (const PortSpec& p : FPorts)
        if (p.label == port.label || SameBus(p, port))
            return p.label;
    return {};
}

Journal* SiteEngine::OpenJournal() {
    if (FJournal)
        return FJournal.get();
    QString error, warning;
    auto journal = Journal::OpenSite(error, warning);
    if (!journal) {
        FJournalError = error;
        Say(NoteLevel::Error, "journal: " + error + "; nothing is written without it");
        return nullptr;
    }
    if (!warning.isEmpty())
        Say(NoteLevel::Error, "journal: " + warning);
    FJournal = std::move(journal);
    return FJournal.get();
}

void SiteEngine::Say(NoteLevel level, const QString& text) {
    Face().Note(level, text);
}

JournalEntry SiteEngine::NewEntry(JournalKind kind) const {
    JournalEntry e;
    e.kind = kind;
    e.tool = FWho.tool;
    e.operatorName = FWho.operatorName;
    e.site = FWho.site;
    e.face = FWho.face;
    return e;
}

bool SiteEngine::LockBuses(QString& why) {
    FLocks.clear();
    for (const PortSpec& p : FRunPorts) {
        BusLock lock;
        const QString held =
            lock.Take(LockName(p), FWho.holder.isEmpty() ? FWho.face : FWho.holder);
        if (held.isEmpty() && !lock.Note().isEmpty())
            Say(NoteLevel::Note, p.label + ": " + lock.Note()); // held less widely than it should
        if (!held.isEmpty() && !lock.InUse()) {
            // Without its lock file a run still reads; a write stops at the journal anyway.
            Say(NoteLevel::Detail, p.label + ": no lock: " + held);
            continue;
        }
        if (!held.isEmpty()) {
            why = p.label + ": not opened: " + held;
            FLocks.clear();
            return false;
        }
        FLocks.push_back(std::move(lock));
    }
    return true;
}

bool SiteEngine::Begin(SiteOp op, std::vector<PortSpec> ports, QString& why, bool lock) {
    FRefusal = SiteRefusal::None;
    if (Working()) {
        why = "the site is working already";
        FRefusal = SiteRefusal::Busy;
        return false;
    }
    if (ports.empty()) {
        why = "add a bus first";
        FRefusal = SiteRefusal::NoBus;
        return false;
    }
    FOp = op;
    FRunPorts = std::move(ports);
    FLocks.clear();
    if (lock && !LockBuses(why)) {
        FRefusal = SiteRefusal::InUse;
        return false;
    }
    FOutcome = {};
    FOutcome.op = op;
    for (const PortSpec& p : FRunPorts)
        FOutcome.buses.push_back({p.label, {}, {}, false, {}});
    FControl = std::make_shared<RunControl>();
    FGate.reset();
    FEnded = 0;
    FThen = nullptr;
    FRunning = true;
    FPhase = Phase::Working;
    return true;
}

void SiteEngine::OpenGate(JournalEntry entry, QString exportTo) {
    FGate = std::make_unique<Gate>();
    FGate->entry = std::move(entry);
    FGate->lines.resize(FRunPorts.size());
    FGate->readers.resize(FRunPorts.size());
    FGate->exportTo = std::move(exportTo);
}

void SiteEngine::Post(std::function<void()> fn) {
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

void SiteEngine::Launch(const Job& job, int perBus) {
    Launch(job, std::vector<int>(FRunPorts.size(), perBus));
}

std::vector<int> SiteEngine::CountsPerBus(const std::map<QString, std::vector<int>>& own,
                                          size_t common, int factor) const {
    std::vector<int> counts;
    for (const PortSpec& p : FRunPorts) {
        const auto mine = own.find(p.label);
        counts.push_back(factor *
                         static_cast<int>(mine != own.end() ? mine->second.size() : common));
    }
    return counts;
}

void SiteEngine::Launch(const Job& job, const std::vector<int>& counts) {
    for (int n : counts)
        FControl->AddTotal(n);
    for (size_t i = 0; i < FRunPorts.size(); ++i) {
        const QString label = FRunPorts[i].label;
        auto work = [this, i, job, label, control = FControl](ReaderBus& bus) {
            if (FTraffic)
                bus.SetTraffic([this, i](const TrafficEvent& e) { FTraffic(i, e); });
            if (FFrameLog)
                bus.SetFrameLog([this, i](const QString& line) { FFrameLog(i, line); });
            if (auto failure = bus.Open()) {
                Post([this, i, failure = *failure] {
                    FOutcome.buses[i].openFailure = failure;
                    Say(NoteLevel::Error, failure.message);
                    QString cause = failure.message;
                    if (cause.startsWith(FRunPorts[i].label + ": "))
                        cause.remove(0, FRunPorts[i].label.size() + 2);
                    NoteBus({FRunPorts[i].label, BusReach::Unreachable, cause, {}});
                    FState.BusLost(FRunPorts[i].label); // its queued readers were never reached
                });
                return;
            }
            Post([this, i, report = bus.ConverterReport(), note = bus.ConverterNote()] {
                Say(NoteLevel::Detail, FRunPorts[i].label + ": connected");
                for (const QString& line : report)
                    Say(NoteLevel::Detail, FRunPorts[i].label + ": " + line);
                if (!note.isEmpty()) // the access-control system will meet the old line
                    Say(NoteLevel::Note, FRunPorts[i].label + ": " + note);
                NoteBus({FRunPorts[i].label, BusReach::Reached, {}, {}});
            });
            BusJob context(*this, i, bus, *control);
            job(context);
            if (bus.TelnetHeard()) // a converter's RFC 2217 port given as plain host:port
                Post([this, i] { NoteNoReply(i, NoReply{0, {}, true}); });
            if (const auto lost = bus.LinkLost())
                Post([this, i, cause = *lost] {
                    FOutcome.buses[i].linkLost = cause;
                    Say(NoteLevel::Error, FRunPorts[i].label + ": " + cause);
                    NoteBus({FRunPorts[i].label, BusReach::Unreachable, cause, {}});
                    FState.BusLost(FRunPorts[i].label);
                });
        };
        auto* worker = new BusWorker(FRunPorts[i], work);
        connect(worker, &QThread::finished, this, [this, i, worker] { BusEnded(i, worker); });
        FWorkers.push_back(worker);
    }
    // The buses' threads start with the stop signals blocked: they are the face's to take.
    sigset_t stop, previous;
    sigemptyset(&stop);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stop, signal);
    pthread_sigmask(SIG_BLOCK, &stop, &previous);
    for (BusWorker* w : FWorkers)
        w->start();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void SiteEngine::NoteBus(const BusState& state) {
    const auto at = std::find_if(FBusStates.begin(), FBusStates.end(),
                                 [&](const BusState& b) { return b.bus == state.bus; });
    if (at != FBusStates.end())
        *at = state;
    else
        FBusStates.push_back(state);
    Face().Bus(state);
}

void SiteEngine::Emit(size_t bus, SiteEvent event) {
    event.bus = FRunPorts[bus].label;
    if (event.r.model)
        ++FOutcome.answered;
    FState.Take(event);
    // A reader's final word replaces an earlier one (absent, then found when probed again).
    const auto same =
        std::find_if(FOutcome.readers.begin(), FOutcome.readers.end(), [&](const SiteEvent& e) {
            return e.bus == event.bus && e.r.reader == event.r.reader && e.to == event.to;
        });
    if (same != FOutcome.readers.end())
        *same = event;
    else
        FOutcome.readers.push_back(event);
    Face().Reader(event);
}

void SiteEngine::Stop() {
    if (FControl)
        FControl->RequestStop();
}

void SiteEngine::Wait() {
    if (!Working())
        return;
    QEventLoop loop;
    connect(this, &SiteEngine::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

void SiteEngine::BusEnded(size_t bus, BusWorker* worker) {
    (void)bus;
    FWorkers.erase(std::find(FWorkers.begin(), FWorkers.end(), worker));
    delete worker; // its thread has ended: no wait
    ++FEnded;
    GateCheck();
    if (FEnded < static_cast<int>(FRunPorts.size()))
        return;
    if (FGate && FGate->busy) {
        FGate->endPending = true;
        return;
    }
    End();
}

void SiteEngine::AtGate(size_t bus, const QStringList& lines, std::vector<JournalReader> readers) {
    if (!FGate)
        return;
    FGate->lines[bus] = lines;
    FGate->readers[bus] = std::move(readers);
    ++FGate->atGate;
    GateCheck();
}

void SiteEngine::GateCheck() {
    if (!FGate || !FGate->pending || FGate->atGate + FEnded < static_cast<int>(FRunPorts.size()))
        return;
    FGate->pending = false;
    if (FControl->StopRequested()) {
        FControl->Decide(false); // stopped while planning: no record, nothing written
        return;
    }
    SitePlan plan;
    plan.op = FOp;
    for (size_t i = 0; i < FGate->lines.size(); ++i) {
        plan.lines += FGate->lines[i];
        plan.readers += static_cast<int>(FGate->readers[i].size());
        plan.buses += FGate->readers[i].empty() ? 0 : 1;
    }
    if (plan.readers == 0) {
        FControl->Decide(false);
        return;
    }
    FGate->busy = true;
    FPhase = Phase::AtGate;
    bool go = Face().Confirm(plan) && !FControl->StopRequested();
    if (!go && !FControl->StopRequested())
        FOutcome.declined = true;
    go = go && RecordGate();
    FGate->busy = false;
    FPhase = go ? Phase::Writing : Phase::Working;
    FControl->Decide(go);
    if (FGate->endPending)
        End();
}

bool SiteEngine::RecordGate() {
    const QString what = JournalKindName(FGate->entry.kind);
    Journal* journal = OpenJournal();
    if (!journal) {
        Say(NoteLevel::Error, what + ": nothing written: the journal cannot be opened");
        FOutcome.unrecorded = true;
        return false;
    }
    JournalEntry entry = NewEntry(FGate->entry.kind);
    entry.profilePath = FGate->entry.profilePath;
    entry.profileSha256 = FGate->entry.profileSha256;
    entry.source = FGate->entry.source;
    entry.undoes = FGate->entry.undoes;
    entry.advanced = FGate->entry.advanced;
    entry.planPath = FGate->entry.planPath;
    entry.planSha256 = FGate->entry.planSha256;
    entry.doors = FGate->entry.doors;
    entry.startedAt = UtcNow();
    Backup exported{entry.startedAt, FWho.tool, FWho.operatorName, FWho.site, {}, {}};
    for (size_t i = 0; i < FRunPorts.size(); ++i) {
        if (FGate->readers[i].empty())
            continue;
        entry.buses << FRunPorts[i].label;
        exported.buses << FRunPorts[i].label;
        for (const JournalReader& r : FGate->readers[i]) {
            entry.readers.push_back(r);
            exported.readers.push_back({r.bus, r.reader, r.model, r.before});
        }
    }
    // The exported copy first: a record with no file behind it would promise one.
    if (!FGate->exportTo.isEmpty()) {
        if (const QString why = WriteBackup(FGate->exportTo, exported); !why.isEmpty()) {
            Say(NoteLevel::Error, what + ": no backup file: " + why + "; nothing written");
            FOutcome.unrecorded = true;
            return false;
        }
        FOutcome.exported = FGate->exportTo;
        Say(NoteLevel::Note, QStringLiteral("backup of %1 reader(s) written to %2")
                                 .arg(exported.readers.size())
                                 .arg(FGate->exportTo));
    }
    if (const QString why = journal->Record(entry); !why.isEmpty()) {
        Say(NoteLevel::Error, what + ": nothing written: the journal cannot record it: " + why);
        FOutcome.unrecorded = true;
        return false;
    }
    FGate->entry = entry;
    FOutcome.entry = entry.id;
    FOutcome.entries.push_back(entry.id);
    FRecorded.push_back(entry.id);
    FState.SetJournalMark(entry.id); // its own writes come before the blocks it reads back
    Say(NoteLevel::Note,
        QStringLiteral("%1 of %2 reader(s) recorded as journal entry %3%4")
            .arg(what)
            .arg(entry.readers.size())
            .arg(entry.id)
            .arg(entry.kind == JournalKind::Undo ? QString()
                                                 : QStringLiteral(" (an undo brings them back)")));
    return true;
}

// What became of the writes, into the entry recorded at the gate: true when every reader of it
// is done.
bool SiteEngine::FinishGate() {
    if (!FGate || FGate->entry.id == 0)
        return false;
    Journal* journal = OpenJournal();
    if (!journal)
        return false;
    std::vector<JournalReader> outcomes;
    bool done = true;
    for (const JournalReader& r : FGate->entry.readers) {
        JournalReader o = r;
        ReaderStatus status = ReaderStatus::NotDone;
        for (const SiteEvent& e : FOutcome.readers)
            if (e.bus == r.bus && e.r.reader == r.reader) {
                status = e.r.status;
                o.after = e.r.after;
            }
        o.status = status;
        done = done && StatusDone(status);
        outcomes.push_back(std::move(o));
    }
    if (const QString why = journal->Finish(FGate->entry.id, outcomes,
                                            done ? JournalState::Done : JournalState::Partial);
        !why.isEmpty())
        Say(NoteLevel::Error, QStringLiteral("journal: the outcome of entry %1 is not recorded: ")
                                      .arg(FGate->entry.id) +
                                  why);
    return done;
}

bool SiteEngine::FinishUndo() {
    FinishGate();
    if (!FGate || FUndo.dryRun || FOutcome.declined || FOutcome.unrecorded ||
        FControl->StopRequested() || FGate->entry.undoes == 0)
        return false;
    // Every reader of the entry must be back: one not reached leaves the entry to undo again.
    for (const UndoTarget& t : FUndoTargets) {
        const auto at =
            std::find_if(FOutcome.readers.begin(), FOutcome.readers.end(), [&](const SiteEvent& e) {
                return e.bus == t.bus &&
                       (t.renumbered ? e.to == t.reader : e.to == 0 && e.r.reader == t.reader);
            });
        if (at == FOutcome.readers.end() || !StatusDone(at->r.status))
            return false;
    }
    Journal* journal = OpenJournal();
    if (!journal)
        return false;
    const int64_t undone = FGate->entry.undoes;
    int64_t by = FGate->entry.id;
    if (by == 0) {
        // Nothing needed writing (a mismatch that stored nothing, an undo cut off before its
        // outcome): still an undo, recorded as one, so that the next undo goes back further.
        JournalEntry entry = NewEntry(JournalKind::Undo);
        entry.undoes = undone;
        entry.source = FGate->entry.source;
        entry.advanced = FGate->entry.advanced;
        entry.startedAt = UtcNow();
        for (const UndoTarget& t : FUndoTargets)
            if (!entry.buses.contains(t.bus))
                entry.buses << t.bus;
        if (const QString why = journal->Record(entry); !why.isEmpty()) {
            Say(NoteLevel::Error,
                "undo: entry " + QString::number(undone) + " is not marked undone: " + why);
            return false;
        }
        if (const QString why = journal->Finish(entry.id, {}, JournalState::Done); !why.isEmpty())
            Say(NoteLevel::Error, "undo: " + why);
        by = entry.id;
        FOutcome.entry = by;
        FOutcome.entries.push_back(by);
        FRecorded.push_back(by);
        Say(NoteLevel::Note, QStringLiteral("undo: every reader of entry %1 is as it was before; "
                                            "recorded as journal entry %2")
                                 .arg(undone)
                                 .arg(by));
    }
    if (const QString why = journal->MarkUndone(undone, by); !why.isEmpty()) {
        Say(NoteLevel::Error, "undo: " + why);
        return false;
    }
    return true;
}

void SiteEngine::End() {
    FLocks.clear();
    FState.ClearProbing();
    FState.ClearQueued();
    FOutcome.stopped = FOutcome.stopped || FControl->StopRequested();
    for (BusEnd& b : FOutcome.buses)
        b.interrupted = FControl->StopRequested();
    const bool complete = FOp == SiteOp::Undo ? FinishUndo() : FinishGate();
    std::sort(FOutcome.readers.begin(), FOutcome.readers.end(),
              [this](const SiteEvent& a, const SiteEvent& b) {
                  const auto ia = BusIndex(a.bus), ib = BusIndex(b.bus);
                  return ia != ib ? ia < ib : a.r.reader < b.r.reader;
              });
    if (auto then = std::move(FThen)) {
        FThen = nullptr;
        if (then(complete))
            return; // it went on with another run
    }
    FRunning = false;
    FPhase = Phase::Idle;
    FGate.reset();
    Face().Finished(FOutcome);
    emit finished();
}

size_t SiteEngine::BusIndex(const QString& label) const {
    for (size_t i = 0; i < FRunPorts.size(); ++i)
        if (FRunPorts[i].label == label)
            return i;
    return FRunPorts.size();
}

// BusJob: the bus's side.

const QString& BusJob::Label() const {
    return FEngine.FRunPorts[FIndex].label;
}

const SiteWho& BusJob::Who() const {
    return FEngine.Who();
}

void BusJob::Emit(SiteEvent event) {
    FEngine.Post([engine = &FEngine, i = FIndex, event = std::move(event)]() mutable {
        engine->Emit(i, std::move(event));
    });
}

void BusJob::Judged(BusHealth health) {
    FEngine.Post([engine = &FEngine, health = std::move(health)]() mutable {
        for (const ReaderHealth& r : health.readers)
            engine->FOutcome.answered += r.Answered() > 0;
        engine->FOutcome.health.push_back(health);
        engine->FState.TakeHealth(health);
        engine->Face().Health(engine->FOutcome.health.back());
    });
}

void BusJob::NoReplies(NoReply noReply) {
    FEngine.Post([engine = &FEngine, i = FIndex, noReply = std::move(noReply)] {
        engine->NoteNoReply(i, noReply);
    });
}

// What came that was no reply, said once and kept with the bus for the report and the list.
void SiteEngine::NoteNoReply(size_t i, const NoReply& seen) {
    NoReply& kept = FOutcome.buses[i].noReply;
    const QString& label = FRunPorts[i].label;
    if (seen.bytes > 0) {
        kept.bytes = seen.bytes;
        kept.turns = seen.turns;
        Say(NoteLevel::Note, label + ": " + NoReplyText(seen, FWho.lineCheck));
    }
    if (seen.telnet && !kept.telnet) {
        kept.telnet = true;
        Say(NoteLevel::Note, label + ": " + TelnetText(label));
    }
    for (BusState& state : FBusStates)
        if (state.bus == label && state.reach == BusReach::Reached) {
            state.noReply = kept;
            Face().Bus(state);
        }
}

void BusJob::Probing(int number) {
    FEngine.Post([engine = &FEngine, label = Label(), number] {
        engine->FState.Probing(label, number);
        engine->Face().Probing(label, number);
    });
}

void BusJob::Writing(const std::vector<int>& numbers) {
    FEngine.Post([engine = &FEngine, label = Label(), numbers] {
        for (int n : numbers)
            engine->FState.SetStatus(label, n, ReaderStatus::Writing);
    });
}

void BusJob::Note(NoteLevel level, const QString& text) {
    FEngine.Post([engine = &FEngine, level, text] { engine->Say(level, text); });
}

void BusJob::Say(NoteLevel level, const QString& text) {
    Note(level, Label() + ": " + text);
}

bool BusJob::Gate(const QStringList& lines, std::vector<JournalReader> readers) {
    FEngine.Post([engine = &FEngine, i = FIndex, lines, readers = std::move(readers)]() mutable {
        engine->AtGate(i, lines, std::move(readers));
    });
    return FControl.AwaitGo();
}

std::optional<int64_t> BusJob::Record(JournalKind kind, std::vector<JournalReader> readers,
                                      QString& why) {
    Journal* journal = FEngine.FJournal.get(); // opened before the run, on the engine's thread
    if (!journal) {
        why = "the journal cannot be opened";
        return std::nullopt;
    }
    JournalEntry entry = FEngine.NewEntry(kind);
    entry.buses = {Label()};
    entry.readers = std::move(readers);
    if (const QString error = journal->Record(entry); !error.isEmpty()) {
        why = "the journal cannot record it: " + error;
        return std::nullopt;
    }
    FEngine.Post([engine = &FEngine, id = entry.id] {
        engine->FOutcome.entries.push_back(id);
        engine->FOutcome.entry = id;
        engine->FRecorded.push_back(id);
        engine->FState.SetJournalMark(id); // posted before the read-backs that follow it
    });
    return entry.id;
}

void BusJob::Finish(int64_t id, const std::vector<JournalReader>& outcomes, bool done) {
    Journal* journal = FEngine.FJournal.get();
    if (!journal)
        return;
    if (const QString why =
            journal->Finish(id, outcomes, done ? JournalState::Done : JournalState::Partial);
        !why.isEmpty())
        Note(NoteLevel::Error, "journal: the outcome is not recorded: " + why);
}

QString ReaderName(int reader) {
    return QStringLiteral("reader %1").arg(reader, 3, 10, QChar('0'));
}

} // namespace zel::commission
