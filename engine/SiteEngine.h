#pragma once
// The site engine: the one place that runs a site operation over several buses, for zelctl and
// the window alike. It holds the buses and what is known of their readers (SiteState), and runs
// scan, read, apply, backup, report, restore, undo, renumber and assign on a worker per bus, all
// at once, by one set of rules: every bus locked for the run and its link opened first; every
// probing command re-probing late replies with the protocol's limit; plan, then one journal entry
// of every bus (agreed by the face first), then the writes; each reader's outcome an enum from
// the reader core to the face. A face only chooses, confirms and shows, through SiteListener.
//
// The engine lives on the thread that made it (the face's); its listener is called there.

#include "engine/SiteOperation.h"
#include "engine/SiteState.h"
#include "journal/BusLock.h"
#include "journal/Journal.h"
#include "ports/PortSpec.h"
#include "reader/RunControl.h"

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

class SiteEngine : public QObject {
    Q_OBJECT
public:
    explicit SiteEngine(SiteWho who, QObject* parent = nullptr);
    ~SiteEngine() override;

    void SetWho(const SiteWho& who) { FWho = who; }
    const SiteWho& Who() const { return FWho; }
    void SetListener(SiteListener* listener) { FListener = listener; }

    // The buses, in the order added. Refused (false, with why) while working, or when `port`
    // is a bus on the list already, however spelled.
    bool AddBus(const PortSpec& port, QString& why);
    bool RemoveBus(const QString& label);
    const std::vector<PortSpec>& Buses() const { return FPorts; }
    QStringList BusLabels() const;
    std::optional<PortSpec> PortOf(const QString& label) const;
    // The label of the listed bus that `port` reaches, or empty.
    QString ListedAs(const PortSpec& port) const;

    SiteState& State() { return FState; }
    const SiteState& State() const { return FState; }

    // Each starts the operation on `buses` (labels of the list; empty: every bus) and returns
    // at once; false, with why, when it cannot start (working already, no bus).
    bool Scan(const ScanRequest& request, QString& why, QStringList buses = {});
    bool Read(const ReadRequest& request, SiteOp op, QString& why, QStringList buses = {});
    bool Apply(const ApplyRequest& request, QString& why);
    bool Restore(const RestoreRequest& request, QString& why);
    // The journal's last operation (or back to request.to), on every bus it touched; a bus not
    // on the list is added.
    bool Undo(const UndoRequest& request, QString& why);
    bool Renumber(const RenumberRequest& request, const QString& bus, QString& why);
    bool Assign(const AssignRequest& request, const QString& bus, QString& why);
    bool Write(const WriteRequest& request, const QString& bus, QString& why);
    bool Exposure(const ExposureRequest& request, const QString& bus, QString& why);
    // A health check (HealthCheck.h) of `buses` (empty: every bus), all at once; each bus's
    // judgement comes through the listener as that bus ends, and all of them in the outcome.
    bool Health(const HealthRequest& request, QString& why, QStringList buses = {});
    // A live link check (LinkWatch.h) of `buses` (empty: every bus), all at once, until stopped
    // or request.count rounds are done; each round's counters come through the listener.
    bool Watch(const WatchRequest& request, QString& why, QStringList buses = {});
    // Sends nothing: every bus's traffic goes to the traffic sink until stopped. It takes no
    // lock: a monitor may watch a bus another run works on.
    bool Listen(QString& why);

    bool Working() const { return !FWorkers.empty() || FRunning; }
    // Every bus stops after the exchange in progress; a waiting gate opens as no.
    void Stop();
    // Blocks, pumping events, until the operation has ended (zelctl's way).
    void Wait();
    RunControl* Control() const { return FControl.get(); }
    // How far the running operation is: planning, waiting at the gate (asking, recording),
    // writing. The gate is a phase of its own.
    enum class Phase { Idle, Working, AtGate, Writing };
    Phase CurrentPhase() const { return FPhase; }
    const SiteOutcome& Last() const { return FOutcome; }
    // Why the last operation did not start.
    SiteRefusal Refusal() const { return FRefusal; }
    // Each bus as the operations found it: reached, or why not.
    const std::vector<BusState>& BusStates() const { return FBusStates; }

    // The journal, opened on first use; nullptr (said through the listener) when it cannot be.
    Journal* OpenJournal();
    // Why it could not be opened, the last time it was tried.
    const QString& JournalError() const { return FJournalError; }
    // The entries this engine recorded, oldest first.
    const std::vector<int64_t>& Recorded() const { return FRecorded; }

    // Every frame of every bus, on that bus's thread: capture, monitor, -vv. Set before a run.
    using TrafficSink = std::function<void(size_t bus, const TrafficEvent&)>;
    void SetTraffic(TrafficSink sink) { FTraffic = std::move(sink); }
    // Frames in hex on that bus's thread (-vv).
    void SetFrameLog(std::function<void(size_t bus, const QString&)> log) {
        FFrameLog = std::move(log);
    }

signals:
    void finished();

private:
    friend class BusJob;
    struct Gate;
    using Job = std::function<void(class BusJob&)>;

    bool Begin(SiteOp op, std::vector<PortSpec> ports, QString& why, bool lock = true);
    // The run's writes wait at a gate for one record of every bus.
    void OpenGate(JournalEntry entry, QString exportTo = {});
    void Launch(const Job& job, int perBus);
    // `counts` holds the steps of each bus, in the order of the run's buses: the bar's total.
    void Launch(const Job& job, const std::vector<int>& counts);
    // The steps of each bus of the run: its own list where it has one, else `common`.
    std::vector<int> CountsPerBus(const std::map<QString, std::vector<int>>& own, size_t common,
                                  int factor = 1) const;
    void Post(std::function<void()> fn);
    void Emit(size_t bus, SiteEvent event);
    void NoteBus(const BusState& state);
    void NoteNoReply(size_t bus, const NoReply& seen);
    void BusEnded(size_t bus, BusWorker* worker);
    void AtGate(size_t bus, const QStringList& lines, std::vector<JournalReader> readers);
    void GateCheck();
    bool RecordGate();
    bool FinishGate();
    // An undo's end: true, with the entry marked undone, when every reader it recorded is as
    // it was before (written back, or found so already).
    bool FinishUndo();
    void End();
    size_t BusIndex(const QString& label) const;
    bool LockBuses(QString& why);
    void Say(NoteLevel level, const QString& text);
    JournalEntry NewEntry(JournalKind kind) const;
    // The ports of `labels` (every bus when empty); false with why for a label not listed.
    bool PortsOf(const QStringList& labels, std::vector<PortSpec>& ports, QString& why);
    // The listed bus that `label` names, however spelled; added when missing. Nothing, with
    // why, when it is no bus.
    std::optional<PortSpec> Listed(const QString& label, QString& why);
    bool StartUndoEntry(const JournalEntry& entry, QString& why);
    bool UndoNext(bool complete);
    bool StartRestore(std::shared_ptr<const Backup> backup, const RestoreSelection& selection,
                      const RestoreChoice& choice, bool dryRun, JournalEntry gate, bool listedBuses,
                      QString& why);

    SiteWho FWho;
    SiteListener* FListener = nullptr;
    SiteListener FNone;
    SiteListener& Face() { return FListener ? *FListener : FNone; }
    std::vector<PortSpec> FPorts;
    SiteState FState;

    // The running operation.
    SiteOp FOp = SiteOp::Scan;
    std::vector<PortSpec> FRunPorts;
    std::vector<BusWorker*> FWorkers;
    std::vector<BusLock> FLocks;
    std::shared_ptr<RunControl> FControl;
    std::unique_ptr<Gate> FGate;
    SiteOutcome FOutcome;
    Phase FPhase = Phase::Idle;
    bool FRunning = false;
    int FEnded = 0;
    // After every bus has ended, before Finished: true when it started another run instead.
    std::function<bool(bool complete)> FThen;
    UndoRequest FUndo;
    // The readers of the entry being undone: (bus, number recorded); a renumbering's by the
    // number it gets back.
    struct UndoTarget {
        QString bus;
        int reader = 0;
        bool renumbered = false;
    };
    std::vector<UndoTarget> FUndoTargets;
    SiteRefusal FRefusal = SiteRefusal::None;
    std::vector<BusState> FBusStates;

    std::unique_ptr<Journal> FJournal;
    QString FJournalError; // why it could not be opened
    std::vector<int64_t> FRecorded;
    TrafficSink FTraffic;
    std::function<void(size_t, const QString&)> FFrameLog;
};

} // namespace zel::commission
