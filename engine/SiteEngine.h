#pragma once
// The site engine: the one place that runs a site operation over several buses, for zelctl and
// the window alike. It holds the buses and what is known of their readers (SiteState), and runs
// scan, read, apply, backup, report, restore, undo, renumber and assign on a worker per bus, all
// at once, by one set of rules: every bus locked for the run and its link opened first; every
// probing command re-probing late replies with the protocol's limit; plan, then one journal entry
// of every bus (agreed by the face first), then the writes; each reader's outcome an enum from
// the reader core to the face. Each start hands back an OperationRun, or a refusal; a face only
// chooses, answers the run's gate and shows what the run signals.
//
// The engine and its runs live on the thread that made it (the face's); they signal there.

#include "engine/BusList.h"
#include "engine/OperationRun.h"
#include "engine/SiteOperation.h"
#include "engine/SiteState.h"
#include "engine/UndoPlan.h"
#include "journal/BusLock.h"
#include "journal/Journal.h"
#include "ports/PortSpec.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace zel::commission {

class BusWorker;

// What a start hands back: the run, or why it did not start (a kind and the words). It is the
// one answer: nothing about the start is read back from the engine afterwards.
class [[nodiscard]] Started {
public:
    // Implicit: a start returns its refusal as it is.
    Started(SiteRefusal refusal) : FRefusal(std::move(refusal)) {}
    explicit Started(OperationRun* run) : FRun(run) {}
    // Nullptr when refused.
    OperationRun* run() const { return FRun; }
    // Kind None when it started.
    const SiteRefusal& refusal() const { return FRefusal; }
    explicit operator bool() const { return FRun != nullptr; }

private:
    OperationRun* FRun = nullptr;
    SiteRefusal FRefusal;
};

class SiteEngine : public QObject {
    Q_OBJECT
public:
    explicit SiteEngine(SiteWho who, QObject* parent = nullptr);
    ~SiteEngine() override;

    void SetWho(const SiteWho& who) { FWho = who; }
    const SiteWho& Who() const { return FWho; }
    // Hears the engine's own notes and every run's signals (connected as each run starts).
    void SetListener(SiteListener* listener) { FListener = listener; }

    // The buses. Refused (why) while working, or when `port` is a bus on the list already.
    QString AddBus(const PortSpec& port);
    bool RemoveBus(const QString& label);
    const BusList& Buses() const { return FBuses; }

    SiteState& State() { return FState; }
    const SiteState& State() const { return FState; }

    // Each starts the operation on `buses` (labels of the list; empty: every bus) and returns
    // at once: its run, or the refusal.
    Started Scan(const ScanRequest& request, QStringList buses = {});
    Started Read(const ReadRequest& request, SiteOp op, QStringList buses = {});
    Started Apply(const ApplyRequest& request);
    // Apply by group: the same apply, each door's reader given its group's profile. Refused
    // (Usage) when the plan does not hold or a bus of it is not on the list.
    Started ApplyGroups(const GroupApplyRequest& request);
    Started Restore(const RestoreRequest& request);
    // The journal's last operation (or back to request.to), on every bus the undo plan names;
    // such a bus not on the list is added first.
    Started Undo(const UndoRequest& request);
    Started Renumber(const RenumberRequest& request, const QString& bus);
    Started Assign(const AssignRequest& request, const QString& bus);
    // Assign by plan, one door: the same assign on the door's bus, to its number, with its
    // group's settings. Refused (Usage) as ApplyGroups is.
    Started AssignDoor(const DoorAssignRequest& request);
    Started Write(const WriteRequest& request, const QString& bus);
    Started Exposure(const ExposureRequest& request, const QString& bus);
    // A health check (HealthCheck.h) of `buses` (empty: every bus), all at once; each bus's
    // judgement comes as that bus ends, and all of them in the outcome.
    Started Health(const HealthRequest& request, QStringList buses = {});
    // A live link check (LinkWatch.h) of `buses` (empty: every bus), all at once, until stopped
    // or request.count rounds are done; each round's counters come as they are counted.
    Started Watch(const WatchRequest& request, QStringList buses = {});
    // A line check (LineCheck.h) of one bus: the settings tried one by one, then the line put
    // back; refused at once, before the lock, for a link that cannot set its line.
    Started LineCheck(const LineSearchRequest& request, const QString& bus);
    // Sends nothing: every bus's traffic goes to the traffic sink until stopped. It takes no
    // lock: a monitor may watch a bus another run works on.
    Started Listen();

    bool Working() const { return !FWorkers.empty() || FRunning; }
    // The running operation, if any, stops.
    void Stop();
    // Each bus as the operations found it: reached, or why not.
    const std::vector<BusState>& BusStates() const { return FBusStates; }

    // The journal, opened on first use; nullptr (said through the listener) when it cannot be.
    Journal* OpenJournal();
    // Why it could not be opened, the last time it was tried.
    const QString& JournalError() const { return FJournalError; }
    // Every block a journal entry wrote after it was read is marked stale; `journal` is asked
    // only when some reader has a block.
    void MarkWrittenSince(const std::function<Journal*()>& journal);
    // The blocks the next run reads are read after every entry `journal` holds now.
    void MarkJournal(Journal& journal);
    // What an undo would take back now (to 0: the last operation), the journal opened first.
    UndoPlan PlanUndo(int64_t to = 0);
    // The entries this engine recorded, oldest first.
    const std::vector<int64_t>& Recorded() const { return FRecorded; }
    // Those entries as a report's operations; `missing` names any the journal no longer holds.
    std::vector<ReportOperation> RecordedOperations(QString& missing);

    // Every frame of every bus, on that bus's thread: capture, monitor, -vv. Set before a run.
    using TrafficSink = std::function<void(size_t bus, const TrafficEvent&)>;
    void SetTraffic(TrafficSink sink) { FTraffic = std::move(sink); }
    // Frames in hex on that bus's thread (-vv).
    void SetFrameLog(std::function<void(size_t bus, const QString&)> log) {
        FFrameLog = std::move(log);
    }

private:
    friend class BusJob;
    using Job = std::function<void(class BusJob&)>;
    using Refused = std::optional<SiteRefusal>;

    // A new run of `op` on `ports`, locked; `going` carries on the run given instead (an undo's
    // next entry).
    Refused Begin(SiteOp op, std::vector<PortSpec> ports, bool lock = true,
                  OperationRun* going = nullptr);
    // A new run of `op` on the listed buses `labels` (every bus when empty).
    Refused BeginOn(SiteOp op, const QStringList& labels);
    // The label on the list of each bus of the plan, by the plan's name; refused when the plan
    // does not hold (`path` names it) or a bus of it is not listed.
    Refused PlanBusLabels(const DoorPlan& plan, const QString& path,
                          std::map<QString, QString>& labelOf) const;
    Started Begun() const { return Started(FRun); }
    // The run's writes wait at a gate for one record of every bus.
    void OpenGate(JournalEntry entry, QString exportTo = {});
    void Launch(const Job& job, int perBus);
    // `counts` holds the steps of each bus, in the order of the run's buses: the bar's total.
    void Launch(const Job& job, const std::vector<int>& counts);
    // The steps of each bus of the run: its own list where it has one, else `common`.
    std::vector<int> CountsPerBus(const std::map<QString, std::vector<int>>& own, size_t common,
                                  int factor = 1) const;
    void Follow(OperationRun& run);
    void Post(std::function<void()> fn);
    void Emit(size_t bus, SiteEvent event);
    void NoteBus(const BusState& state);
    void NoteNoReply(size_t bus, const NoReply& seen);
    void BusEnded(BusWorker* worker);
    void AtGate(size_t bus, const QStringList& lines, std::vector<JournalReader> readers);
    void GateCheck();
    // The face's answer at the gate of the running run.
    void Answer(OperationRun& run, bool go);
    bool RecordGate();
    void KeepVerified(JournalEntry& entry) const;
    bool FinishGate();
    // An undo's end: true, with the entry marked undone, when every reader it recorded is as
    // it was before (written back, or found so already).
    bool FinishUndo();
    void End();
    size_t BusIndex(const QString& label) const;
    std::optional<QString> LockBuses();
    void Say(NoteLevel level, const QString& text);
    JournalEntry NewEntry(JournalKind kind) const;
    // The ports of `labels` (every bus when empty), or the refusal of a label not listed.
    Refused PortsOf(const QStringList& labels, std::vector<PortSpec>& ports) const;
    Started OnOneBus(SiteOp op, const QString& bus, bool journal, const Job& job, int steps);
    Refused StartUndoEntry(const JournalEntry& entry, OperationRun* going);
    bool UndoNext(bool complete);
    Refused StartRestore(std::shared_ptr<const Backup> backup, const RestoreSelection& selection,
                         const RestoreChoice& choice, bool dryRun, JournalEntry gate,
                         OperationRun* going = nullptr);

    SiteWho FWho;
    SiteListener* FListener = nullptr;
    BusList FBuses;
    SiteState FState;

    // The running operation, kept until the next starts.
    OperationRun* FRun = nullptr;
    std::vector<PortSpec> FRunPorts;
    std::vector<BusWorker*> FWorkers;
    std::vector<BusLock> FLocks;
    bool FRunning = false;
    UndoRequest FUndo;
    std::vector<UndoTarget> FUndoTargets; // the readers of the entry being undone
    std::vector<BusState> FBusStates;

    std::unique_ptr<Journal> FJournal;
    QString FJournalError; // why it could not be opened
    std::vector<int64_t> FRecorded;
    TrafficSink FTraffic;
    std::function<void(size_t, const QString&)> FFrameLog;
};

} // namespace zel::commission
