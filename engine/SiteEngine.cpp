// The site engine's run: a worker per bus, the locks, the gate and the record, the end.
#include "engine/SiteEngine.h"

#include "engine/SiteJobs.h"
#include "files/BackupFile.h"
#include "files/ProfileFile.h"
#include "reader/BusWorker.h"
#include "reports/ReportOperations.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <csignal>
#include <pthread.h>

namespace zel::commission {

namespace {

// Indexed by the value of SiteOp, so the names must stand in the order of the enum, and a new
// operation needs its name at the same place; the lookup below does no range check.
constexpr std::array kOpNames{"scan",     "read",    "apply",    "backup", "report",
                              "restore",  "undo",    "renumber", "assign", "write",
                              "exposure", "monitor", "health",   "watch",  "line"};

} // namespace

const char* SiteOpName(SiteOp op) {
    return kOpNames[static_cast<size_t>(op)];
}

int SiteOutcome::Count(ReaderStatus s) const {
    return static_cast<int>(std::count_if(readers.begin(), readers.end(),
                                          [s](const SiteEvent& e) { return e.r.status == s; }));
}

// True for a bus that did not open as well as for one that opened and lost its link later; both
// leave readers without an answer for a reason that is not their own.
bool SiteOutcome::LinkTrouble() const {
    return std::any_of(buses.begin(), buses.end(), [](const BusEnd& b) {
        return b.openFailure.has_value() || !b.linkLost.isEmpty();
    });
}

// Lists the counts in the order of the table, whatever order the results came in: two readers
// written and one absent give "2 written and verified, 1 absent". A status missing from the table,
// such as Writing, is not counted, so a new final status needs a row here.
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
    if (FRun)
        FRun->FControl->RequestStop();
    // The stop was asked of all buses before the first wait, so they wind down together and not
    // one after the other.
    for (BusWorker* w : FWorkers)
        delete w; // waits
}

QString SiteEngine::AddBus(const PortSpec& port) {
    if (Working())
        return QStringLiteral("the site is working");
    return FBuses.Add(port);
}

bool SiteEngine::RemoveBus(const QString& label) {
    if (Working() || !FBuses.Remove(label))
        return false;
    // Only once the list has let the bus go, so that a refused removal keeps what was read on it.
    FState.RemoveBus(label);
    return true;
}

// Opens the journal at the first need and keeps it; the engine owns what is returned. A failure is
// not remembered as final: the next call tries again, and FJournalError holds the last reason for
// PlanUndo. The bus threads take FJournal as it is, so a job that records by itself needs this
// called before its launch.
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

std::vector<ReportOperation> SiteEngine::RecordedOperations(QString& missing) {
    // With nothing recorded there is nothing to look up, and the journal is not opened just to
    // find that out.
    if (FRecorded.empty())
        return {};
    Journal* journal = OpenJournal();
    return journal ? OperationsOf(*journal, FRecorded, missing) : std::vector<ReportOperation>{};
}

UndoPlan SiteEngine::PlanUndo(int64_t to) {
    Journal* journal = OpenJournal();
    return journal ? UndoPlan(*journal, to) : UndoPlan(FJournalError);
}

// During a run the text goes out as the run's signal and reaches the listener through Follow.
// Before the first run and after the end it goes to the listener directly. One path or the other
// is taken, so the listener does not hear a note twice.
void SiteEngine::Say(NoteLevel level, const QString& text) {
    if (FRun && !FRun->Ended())
        emit FRun->note(level, text);
    else if (FListener)
        FListener->Note(level, text);
}

// Fills in who is working; readers, buses and the rest are the caller's to add. BusJob::Record
// calls this on a bus's thread, so it must go on only reading FWho.
JournalEntry SiteEngine::NewEntry(JournalKind kind) const {
    JournalEntry e;
    e.kind = kind;
    e.tool = FWho.tool;
    e.operatorName = FWho.operatorName;
    e.site = FWho.site;
    e.face = FWho.face;
    return e;
}

// Why a bus cannot be locked, or nothing when every bus of the run is.
std::optional<QString> SiteEngine::LockBuses() {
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
        // All or nothing: with the second of three buses in use, the lock already taken on the
        // first is given up again and the run is refused.
        if (!held.isEmpty()) {
            FLocks.clear();
            return p.label + ": not opened: " + held;
        }
        FLocks.push_back(std::move(lock));
    }
    return std::nullopt;
}

// Prepares a run without starting a thread: the caller may then add a gate, and Launch sets the
// buses going. Returns a refusal, or nothing when the run is ready. With `going` the same
// OperationRun carries on with a further step, so its listeners stay connected.
SiteEngine::Refused SiteEngine::Begin(SiteOp op, std::vector<PortSpec> ports, bool lock,
                                      OperationRun* going) {
    if (Working())
        return SiteRefusal{RefusalKind::Busy, "the site is working already"};
    if (ports.empty())
        return SiteRefusal{RefusalKind::NoBus, "add a bus first"};
    FRunPorts = std::move(ports);
    FLocks.clear();
    if (lock)
        if (auto held = LockBuses())
            return SiteRefusal{RefusalKind::InUse, *held};
    // The old run is replaced only past all the refusals, so a start that is refused leaves the
    // face the last run and its outcome.
    if (!going) {
        // Deleted later, not now: a handler of the old run's finished signal may be what starts
        // this one, and a sender must not be destroyed while it is still emitting.
        if (FRun)
            FRun->deleteLater(); // the face had it until now
        FRun = new OperationRun([this](OperationRun& run, bool go) { Answer(run, go); }, op, this);
        Follow(*FRun);
    }
    // A further step of the same run starts from an empty outcome too, with one entry for each bus
    // in the order of FRunPorts; the posted results find their bus by that index.
    FRun->FOutcome = {.op = op};
    for (const PortSpec& p : FRunPorts)
        FRun->FOutcome.buses.push_back({.bus = p.label});
    // New for each start, so that a stop or an answer given to an earlier run does not reach this
    // one. Each worker's function holds its own share of it.
    FRun->FControl = std::make_shared<RunControl>();
    FRun->FGate.reset();
    FRun->FEnded = 0;
    FRun->FNext = nullptr;
    FRun->FPhase = OperationRun::Phase::Working;
    FRunning = true;
    return std::nullopt;
}

// The listener hears every signal of the run: whichever listener is set when it comes (a face
// going away sets none).
void SiteEngine::Follow(OperationRun& run) {
    // Looks the listener up when a signal comes, not when the connection is made.
    const auto face = [this] { return FListener; };
    connect(&run, &OperationRun::note, this, [face](NoteLevel level, const QString& text) {
        if (SiteListener* f = face())
            f->Note(level, text);
    });
    connect(&run, &OperationRun::probing, this, [face](const QString& bus, int number) {
        if (SiteListener* f = face())
            f->Probing(bus, number);
    });
    connect(&run, &OperationRun::reader, this, [face](const SiteEvent& e) {
        if (SiteListener* f = face())
            f->Reader(e);
    });
    connect(&run, &OperationRun::busState, this, [face](const BusState& b) {
        if (SiteListener* f = face())
            f->Bus(b);
    });
    // The run goes along with the plan, since the answer is given to the run.
    connect(&run, &OperationRun::atGate, this, [face, r = &run](const WritePlan& plan) {
        if (SiteListener* f = face())
            f->AtGate(*r, plan);
    });
    connect(&run, &OperationRun::health, this, [face](const BusHealth& h) {
        if (SiteListener* f = face())
            f->Health(h);
    });
    connect(&run, &OperationRun::watched, this, [face](const WatchTick& t) {
        if (SiteListener* f = face())
            f->Watched(t);
    });
    connect(&run, &OperationRun::finished, this, [face](const SiteOutcome& outcome) {
        if (SiteListener* f = face())
            f->Finished(outcome);
    });
}

// Has to come after Begin, which drops the gate and sets the ports, and before Launch. Each bus
// gets its own slot for lines and readers, which AtGate fills by the bus's index.
void SiteEngine::OpenGate(JournalEntry entry, QString exportTo) {
    auto gate = std::make_unique<OperationRun::Gate>();
    gate->entry = std::move(entry);
    gate->lines.resize(FRunPorts.size());
    gate->readers.resize(FRunPorts.size());
    gate->exportTo = std::move(exportTo);
    FRun->FGate = std::move(gate);
}

// Hands work from a bus's thread to the engine's. What one bus posts runs in the order it was
// posted, and the run, its outcome and FState are changed on this one thread, which is why they
// need no lock.
void SiteEngine::Post(std::function<void()> fn) {
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

void SiteEngine::Launch(const Job& job, int perBus) {
    Launch(job, std::vector<int>(FRunPorts.size(), perBus));
}

// How many steps each bus adds to the total. With a factor of 2 and 3 common readers, a bus with 5
// numbers of its own counts 10 and a bus without a list 6. A list that is there but empty counts
// 0, not the common number.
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
    // The whole total is in place before any thread starts, so progress is not measured against a
    // total that still grows.
    for (int n : counts)
        FRun->FControl->AddTotal(n);
    for (size_t i = 0; i < FRunPorts.size(); ++i) {
        const QString label = FRunPorts[i].label;
        // Runs on the bus's thread. It may use the engine's pointer because the destructor waits
        // for the workers, but whatever changes the run has to go through Post.
        auto work = [this, i, job, label, control = FRun->FControl](ReaderBus& bus) {
            // The traffic and frame log functions are handed to the bus as they are, not posted,
            // and get the bus's index so that the lines of several buses can be told apart.
            if (FTraffic)
                bus.SetTraffic([this, i](const TrafficEvent& e) { FTraffic(i, e); });
            if (FFrameLog)
                bus.SetFrameLog([this, i](const QString& line) { FFrameLog(i, line); });
            if (auto failure = bus.Open()) {
                Post([this, i, failure = *failure] {
                    FRun->FOutcome.buses[i].openFailure = failure;
                    Say(NoteLevel::Error, failure.Message());
                    NoteBus({.bus = FRunPorts[i].label,
                             .reach = BusReach::Unreachable,
                             .cause = failure.Beside(FRunPorts[i].label)});
                    FState.BusLost(FRunPorts[i].label); // its queued readers were never reached
                });
                // The job does not run, so this bus does not come to the gate; its end is counted
                // in BusEnded instead, and the other buses are not kept waiting for it.
                return;
            }
            // The report and the note are taken here, on the bus's thread, and carried along by
            // value: by the time the posted function runs, the bus may be busy or gone.
            Post([this, i, report = bus.ConverterReport(), note = bus.ConverterNote()] {
                Say(NoteLevel::Detail, FRunPorts[i].label + ": connected");
                for (const QString& line : report)
                    Say(NoteLevel::Detail, FRunPorts[i].label + ": " + line);
                if (!note.isEmpty()) // the access-control system will meet the old line
                    Say(NoteLevel::Note, FRunPorts[i].label + ": " + note);
                NoteBus({.bus = FRunPorts[i].label});
            });
            BusJob context(*this, i, bus, *control);
            job(context);
            if (bus.TelnetHeard()) // a converter's RFC 2217 port given as plain host:port
                Post([this, i] { NoteNoReply(i, NoReply{.telnet = true}); });
            // Looked at after the job, so a link that broke on the way is told once, and the bus
            // turns from reached to unreachable with the cause.
            if (const auto lost = bus.Session().LinkLost())
                Post([this, i, cause = *lost] {
                    FRun->FOutcome.buses[i].linkLost = cause;
                    Say(NoteLevel::Error, FRunPorts[i].label + ": " + cause);
                    NoteBus({.bus = FRunPorts[i].label,
                             .reach = BusReach::Unreachable,
                             .cause = cause});
                    FState.BusLost(FRunPorts[i].label);
                });
        };
        auto* worker = new BusWorker(FRunPorts[i], work);
        // The signal is queued to the engine's thread behind everything the job posted, so
        // BusEnded finds the bus's last results already taken in.
        connect(worker, &QThread::finished, this, [this, worker] { BusEnded(worker); });
        FWorkers.push_back(worker);
    }
    // The buses' threads start with the stop signals blocked: they are the face's to take.
    sigset_t stop, previous;
    sigemptyset(&stop);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stop, signal);
    // A new thread inherits the signal mask of the thread that starts it. So the signals are
    // blocked just around the starts, and the mask is put back afterwards; without that the face's
    // thread would stop hearing them.
    pthread_sigmask(SIG_BLOCK, &stop, &previous);
    for (BusWorker* w : FWorkers)
        w->start();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

// Keeps one state for each bus label, the newest replacing the whole of the earlier one. Begin
// does not clear the list, so a bus left out of a run keeps the state it had.
void SiteEngine::NoteBus(const BusState& state) {
    const auto at = std::find_if(FBusStates.begin(), FBusStates.end(),
                                 [&](const BusState& b) { return b.bus == state.bus; });
    if (at != FBusStates.end())
        *at = state;
    else
        FBusStates.push_back(state);
    emit FRun->busState(state);
}

void SiteEngine::Emit(size_t bus, SiteEvent event) {
    SiteOutcome& outcome = FRun->FOutcome;
    event.bus = FRunPorts[bus].label;
    if (event.r.model)
        ++outcome.answered;
    FState.Take(event);
    // A reader's final word replaces an earlier one (absent, then found when probed again).
    const auto same =
        std::find_if(outcome.readers.begin(), outcome.readers.end(), [&](const SiteEvent& e) {
            // `to` is part of the match: the result of moving reader 5 to 9 stands beside a plain
            // result for reader 5 and does not replace it.
            return e.bus == event.bus && e.r.reader == event.r.reader && e.to == event.to;
        });
    if (same != outcome.readers.end())
        *same = event;
    else
        outcome.readers.push_back(event);
    emit FRun->reader(event);
}

void SiteEngine::Stop() {
    if (FRun)
        FRun->Stop();
}

void SiteEngine::BusEnded(BusWorker* worker) {
    FWorkers.erase(std::find(FWorkers.begin(), FWorkers.end(), worker));
    delete worker; // its thread has ended: no wait
    // Counted before GateCheck, because an ended bus stands in for one that has planned. End comes
    // last, when the count has reached the number of ports.
    ++FRun->FEnded;
    GateCheck();
    if (FRun->FEnded == static_cast<int>(FRunPorts.size()))
        End();
}

void SiteEngine::AtGate(size_t bus, const QStringList& lines, std::vector<JournalReader> readers) {
    // A run without a gate has nowhere to keep a plan.
    OperationRun::Gate* gate = FRun->FGate.get();
    if (!gate)
        return;
    gate->lines[bus] = lines;
    gate->readers[bus] = std::move(readers);
    ++gate->atGate;
    GateCheck();
}

// Once every bus has planned (or ended), the run is at its gate with the plan; the face answers
// later. Stopped while planning, or nothing to write: the gate opens as no at once.
void SiteEngine::GateCheck() {
    OperationRun::Gate* gate = FRun->FGate.get();
    // With three buses, two at the gate and one that failed to open make 2 + 1 = 3, and the plan
    // is shown. `pending` lets this happen once: later, buses ending after their writes come
    // through here again and must not reopen the gate.
    if (!gate || !gate->pending || gate->atGate + FRun->FEnded < static_cast<int>(FRunPorts.size()))
        return;
    gate->pending = false;
    WritePlan plan{.op = FRun->Op()};
    for (size_t i = 0; i < gate->lines.size(); ++i) {
        plan.lines += gate->lines[i];
        plan.readers += static_cast<int>(gate->readers[i].size());
        // A bus with nothing to write still gives its lines to the plan but is not counted among
        // the buses written to.
        plan.buses += gate->readers[i].empty() ? 0 : 1;
    }
    if (FRun->FControl->StopRequested() || plan.readers == 0) {
        // Nobody was asked, so the phase does not become AtGate and the outcome is not marked
        // declined.
        FRun->FControl->Decide(false);
        return;
    }
    // Plan and phase are set before the signal, since a listener may answer from within its
    // handler, and Answer takes no answer in another phase.
    FRun->FPlan = plan;
    FRun->FPhase = OperationRun::Phase::AtGate;
    emit FRun->atGate(FRun->FPlan);
}

// Takes one answer for each gate: a second one, or one for a run already replaced, finds another
// phase or another run and is dropped.
void SiteEngine::Answer(OperationRun& run, bool go) {
    if (&run != FRun || run.FPhase != OperationRun::Phase::AtGate)
        return;
    const bool stopped = run.FControl->StopRequested();
    // A no counts as declined only if it was not a stop that brought it; the two are reported
    // differently.
    if (!go && !stopped)
        run.FOutcome.declined = true;
    // The record comes before the buses are let go: a yes that cannot be recorded becomes a no.
    go = go && !stopped && RecordGate();
    run.FPhase = go ? OperationRun::Phase::Writing : OperationRun::Phase::Working;
    run.FControl->Decide(go);
}

// Writes down what is about to be changed, with the blocks as they are now, while all buses wait.
// Any failure marks the outcome unrecorded and returns false, and Answer then sends the buses a
// no.
bool SiteEngine::RecordGate() {
    const QString what = JournalKindName(FRun->FGate->entry.kind);
    Journal* journal = OpenJournal();
    if (!journal) {
        Say(NoteLevel::Error, what + ": nothing written: the journal cannot be opened");
        FRun->FOutcome.unrecorded = true;
        return false;
    }
    // Built anew and filled field by field, because the gate's own entry holds the doors of the
    // whole plan and this one takes only those of its readers.
    JournalEntry entry = NewEntry(FRun->FGate->entry.kind);
    entry.profilePath = FRun->FGate->entry.profilePath;
    entry.profileSha256 = FRun->FGate->entry.profileSha256;
    entry.source = FRun->FGate->entry.source;
    entry.undoes = FRun->FGate->entry.undoes;
    entry.advanced = FRun->FGate->entry.advanced;
    entry.planPath = FRun->FGate->entry.planPath;
    entry.planSha256 = FRun->FGate->entry.planSha256;
    entry.startedAt = UtcNow();
    Backup exported{entry.startedAt, FWho.tool, FWho.operatorName, FWho.site, {}, {}};
    for (size_t i = 0; i < FRunPorts.size(); ++i) {
        // A bus without a planned write is left out of both the entry and the exported copy.
        if (FRun->FGate->readers[i].empty())
            continue;
        entry.buses << FRunPorts[i].label;
        exported.buses << FRunPorts[i].label;
        for (const JournalReader& r : FRun->FGate->readers[i]) {
            entry.readers.push_back(r);
            // The doors of the readers it writes, not of every door planned.
            if (const auto door = FRun->FGate->entry.doors.find({r.bus, r.reader});
                door != FRun->FGate->entry.doors.end())
                entry.doors.insert(*door);
            exported.readers.push_back(
                {.bus = r.bus, .reader = r.reader, .model = r.model, .block = r.before});
        }
    }
    // Goes into the entry only: the exported copy holds just the readers about to be written.
    KeepVerified(entry);
    // The exported copy first: a record with no file behind it would promise one.
    if (!FRun->FGate->exportTo.isEmpty()) {
        if (const QString why = WriteBackup(FRun->FGate->exportTo, exported); !why.isEmpty()) {
            Say(NoteLevel::Error, what + ": no backup file: " + why + "; nothing written");
            FRun->FOutcome.unrecorded = true;
            return false;
        }
        FRun->FOutcome.exported = FRun->FGate->exportTo;
        Say(NoteLevel::Note, QStringLiteral("backup of %1 reader(s) written to %2")
                                 .arg(exported.readers.size())
                                 .arg(FRun->FGate->exportTo));
    }
    if (const QString why = journal->Record(entry); !why.isEmpty()) {
        Say(NoteLevel::Error, what + ": nothing written: the journal cannot record it: " + why);
        FRun->FOutcome.unrecorded = true;
        return false;
    }
    // The entry now has its number. FinishGate and FinishUndo read a number of 0 as a gate that
    // recorded nothing.
    FRun->FGate->entry = entry;
    FRun->FOutcome.entry = entry.id;
    FRun->FOutcome.entries.push_back(entry.id);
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
// An apply by plan records the readers it found holding their group's settings too, unwritten:
// its entry is what says each of those doors was verified, as it says it of the doors it wrote.
void SiteEngine::KeepVerified(JournalEntry& entry) const {
    if (entry.kind != JournalKind::Apply || entry.planPath.isEmpty())
        return;
    for (const SiteEvent& e : FRun->FOutcome.readers) {
        // The block after the apply if there is one, else the one before; for an unchanged reader
        // either is what it holds. A reader with neither has nothing to record.
        const std::optional<Block> held = e.r.after ? e.r.after : e.r.before;
        if (e.r.status != ReaderStatus::Unchanged || !held)
            continue;
        entry.readers.push_back({.bus = e.bus,
                                 .reader = e.r.reader,
                                 .model = e.r.model,
                                 .before = *held,
                                 .after = held,
                                 .status = ReaderStatus::Unchanged});
        // RecordGate skipped the buses with nothing to write, so a bus whose readers were all
        // found unchanged is added here.
        if (!entry.buses.contains(e.bus))
            entry.buses << e.bus;
        if (const auto door = FRun->FGate->entry.doors.find({e.bus, e.r.reader});
            door != FRun->FGate->entry.doors.end())
            entry.doors.insert(*door);
    }
}

// Sets each recorded reader against the run's results and closes the entry. False when no entry
// was recorded, or when some reader of it is not done.
bool SiteEngine::FinishGate() {
    if (!FRun->FGate || FRun->FGate->entry.id == 0)
        return false;
    Journal* journal = OpenJournal();
    if (!journal)
        return false;
    std::vector<JournalReader> outcomes;
    bool done = true;
    for (const JournalReader& r : FRun->FGate->entry.readers) {
        JournalReader o = r;
        // Stands for a reader without a result, for instance after a stop or a lost link. It makes
        // the entry Partial, not Done.
        ReaderStatus status = ReaderStatus::NotDone;
        for (const SiteEvent& e : FRun->FOutcome.readers)
            if (e.bus == r.bus && e.r.reader == r.reader) {
                status = e.r.status;
                o.after = e.r.after;
            }
        o.status = status;
        done = done && StatusDone(status);
        outcomes.push_back(std::move(o));
    }
    // A failure here is told but does not change the return value: the readers are as they are,
    // whether or not the journal took their outcome.
    if (const QString why = journal->Finish(FRun->FGate->entry.id, outcomes,
                                            done ? JournalState::Done : JournalState::Partial);
        !why.isEmpty())
        Say(NoteLevel::Error, QStringLiteral("journal: the outcome of entry %1 is not recorded: ")
                                      .arg(FRun->FGate->entry.id) +
                                  why);
    return done;
}

bool SiteEngine::FinishUndo() {
    // Its answer is left aside, since it speaks only of the readers recorded at the gate; the undo
    // has to account for all its targets, also those that needed no write.
    FinishGate();
    if (!FRun->FGate || FUndo.dryRun || FRun->FOutcome.declined || FRun->FOutcome.unrecorded ||
        FRun->FControl->StopRequested() || FRun->FGate->entry.undoes == 0)
        return false;
    // Every reader of the entry must be back: one not reached leaves the entry to undo again.
    for (const UndoTarget& t : FUndoTargets) {
        const auto at = std::find_if(
            FRun->FOutcome.readers.begin(), FRun->FOutcome.readers.end(), [&](const SiteEvent& e) {
                // A reader getting its number back is found by the number it moves to: the result
                // "9 to 5" answers for target 5. Any other target needs a result without a move,
                // so that a renumbering from the same number is not taken for it.
                return e.bus == t.bus &&
                       (t.renumbered ? e.to == t.reader : e.to == 0 && e.r.reader == t.reader);
            });
        if (at == FRun->FOutcome.readers.end() || !StatusDone(at->r.status))
            return false;
    }
    Journal* journal = OpenJournal();
    if (!journal)
        return false;
    const int64_t undone = FRun->FGate->entry.undoes;
    int64_t by = FRun->FGate->entry.id;
    if (by == 0) {
        // Nothing needed writing (a mismatch that stored nothing, an undo cut off before its
        // outcome): still an undo, recorded as one, so that the next undo goes back further.
        JournalEntry entry = NewEntry(JournalKind::Undo);
        entry.undoes = undone;
        entry.source = FRun->FGate->entry.source;
        entry.advanced = FRun->FGate->entry.advanced;
        entry.startedAt = UtcNow();
        for (const UndoTarget& t : FUndoTargets)
            if (!entry.buses.contains(t.bus))
                entry.buses << t.bus;
        if (const QString why = journal->Record(entry); !why.isEmpty()) {
            Say(NoteLevel::Error,
                "undo: entry " + QString::number(undone) + " is not marked undone: " + why);
            return false;
        }
        // Told but not fatal: the entry itself is recorded, and its number is all that marking the
        // old entry needs.
        if (const QString why = journal->Finish(entry.id, {}, JournalState::Done); !why.isEmpty())
            Say(NoteLevel::Error, "undo: " + why);
        by = entry.id;
        FRun->FOutcome.entry = by;
        FRun->FOutcome.entries.push_back(by);
        FRecorded.push_back(by);
        Say(NoteLevel::Note, QStringLiteral("undo: every reader of entry %1 is as it was before; "
                                            "recorded as journal entry %2")
                                 .arg(undone)
                                 .arg(by));
    }
    // Last of all, because it needs the number of the undoing entry. If a step before it fails,
    // the old entry stays open to another undo.
    if (const QString why = journal->MarkUndone(undone, by); !why.isEmpty()) {
        Say(NoteLevel::Error, "undo: " + why);
        return false;
    }
    return true;
}

// Runs once all workers have ended. It closes the journal entry while the gate is still there,
// then either hands over to the next step or ends the run; finished is emitted only in the second
// case.
void SiteEngine::End() {
    OperationRun& run = *FRun;
    FLocks.clear();
    FState.ClearProbing();
    FState.ClearQueued();
    const bool stopped = run.FControl->StopRequested();
    run.FOutcome.stopped = run.FOutcome.stopped || stopped;
    for (BusEnd& b : run.FOutcome.buses)
        b.interrupted = stopped;
    const bool complete = run.Op() == SiteOp::Undo ? FinishUndo() : FinishGate();
    // Results of several buses arrive mixed; they are put in the order of the run's buses, then by
    // reader number.
    std::sort(run.FOutcome.readers.begin(), run.FOutcome.readers.end(),
              [this](const SiteEvent& a, const SiteEvent& b) {
                  const auto ia = BusIndex(a.bus), ib = BusIndex(b.bus);
                  return ia != ib ? ia < ib : a.r.reader < b.r.reader;
              });
    // Moved out and cleared before the call, because the next step goes through Begin on this same
    // run and may set an FNext of its own, which clearing afterwards would wipe out.
    if (auto next = std::move(run.FNext)) {
        run.FNext = nullptr;
        if (next(complete))
            return; // the run goes on with its next step
    }
    // The run is fully ended before the signal goes out, so a handler of it can start the next run
    // at once.
    FRunning = false;
    run.FPhase = OperationRun::Phase::Ended;
    run.FGate.reset();
    emit run.finished(run.FOutcome);
}

// An unknown label gives the number of ports, one past the last index, and so sorts behind the
// known buses.
size_t SiteEngine::BusIndex(const QString& label) const {
    for (size_t i = 0; i < FRunPorts.size(); ++i)
        if (FRunPorts[i].label == label)
            return i;
    return FRunPorts.size();
}

// BusJob: the bus's side.

const QString& BusJob::Label() const {
    // Read on the bus's thread and returned by reference, which relies on the run's ports staying
    // unchanged while its buses work.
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
        // Adds 1 for each reader with at least one answer and 0 for the others.
        for (const ReaderHealth& r : health.readers)
            engine->FRun->FOutcome.answered += r.Answered() > 0;
        engine->FRun->FOutcome.health.push_back(health);
        engine->FState.TakeHealth(health);
        emit engine->FRun->health(engine->FRun->FOutcome.health.back());
    });
}

void BusJob::NoReplies(NoReply noReply) {
    FEngine.Post([engine = &FEngine, i = FIndex, noReply = std::move(noReply)] {
        engine->NoteNoReply(i, noReply);
    });
}

// What came that was no reply, said once and kept with the bus for the report and the list.
void SiteEngine::NoteNoReply(size_t i, const NoReply& seen) {
    NoReply& kept = FRun->FOutcome.buses[i].noReply;
    const QString& label = FRunPorts[i].label;
    // The telnet note from Launch comes with no bytes and so leaves the counts kept before it
    // alone.
    if (seen.bytes > 0) {
        kept.bytes = seen.bytes;
        kept.turns = seen.turns;
        Say(NoteLevel::Note, label + ": " + NoReplyText(seen, FWho.lineCheck));
    }
    if (seen.telnet && !kept.telnet) {
        kept.telnet = true;
        Say(NoteLevel::Note, label + ": " + TelnetText(label));
    }
    // Only a bus that was reached shows this; for an unreachable one the cause stays what the list
    // tells.
    for (BusState& state : FBusStates)
        if (state.bus == label && state.reach == BusReach::Reached) {
            state.noReply = kept;
            emit FRun->busState(state);
        }
}

void BusJob::Probing(int number) {
    FEngine.Post([engine = &FEngine, label = Label(), number] {
        engine->FState.Probing(label, number);
        emit engine->FRun->probing(label, number);
    });
}

// Marks the live state only. The outcome hears of these readers when their results are emitted.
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

// Called on the bus's thread, which stands still here until the engine decides. The plan has to be
// posted before the wait, or GateCheck would go on waiting for this bus. False means that nothing
// may be written.
bool BusJob::Gate(const QStringList& lines, std::vector<JournalReader> readers) {
    FEngine.Post([engine = &FEngine, i = FIndex, lines, readers = std::move(readers)]() mutable {
        engine->AtGate(i, lines, std::move(readers));
    });
    return FControl.AwaitGo();
}

// For a job that records its own writes without the gate. The entry goes into the journal at once,
// on the bus's thread, so that it is there before the job writes; only the bookkeeping of the run
// is posted. Returns the number to give to Finish, or nothing with the reason in `why`.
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
        engine->FRun->FOutcome.entries.push_back(id);
        engine->FRun->FOutcome.entry = id;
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

// Padded with zeros to three digits: 7 becomes "reader 007", while a longer number keeps all its
// digits.
QString ReaderName(int reader) {
    return QStringLiteral("reader %1").arg(reader, 3, 10, QChar('0'));
}

} // namespace zel::commission
