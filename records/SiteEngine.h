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

#include "ports/PortSpec.h"
#include "reader/Apply.h"
#include "reader/Backup.h"
#include "reader/Profile.h"
#include "reader/ReaderBus.h"
#include "reader/Restore.h"
#include "reader/RunControl.h"
#include "records/BusLock.h"
#include "records/HealthCheck.h"
#include "records/Journal.h"
#include "records/LinkWatch.h"
#include "records/SiteState.h"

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

enum class SiteOp {
    Scan,
    Read,
    Apply,
    Backup,
    Report,
    Restore,
    Undo,
    Renumber,
    Assign,
    Write,
    Exposure,
    Listen,
    Health,
    Watch,
};
// "scan", "read", "apply", "backup", "report", "restore", "undo", "renumber", "assign", "write",
// "exposure", "monitor", "health", "watch".
const char* SiteOpName(SiteOp op);

enum class NoteLevel { Error, Note, Detail, Frames };

// One reader's outcome in an operation, as both faces show it.
struct SiteEvent {
    QString bus;
    ReaderApply r;               // the number acted on, its status, blocks and changes
    int from = 0;                // restore --from, assign's shipped number, a renumbering's old one
    int to = 0;                  // a renumbering's new number
    std::vector<int> otherBytes; // restore: bytes outside the settings it changes
    QString changesText;         // what the write changes, in words
    uint16_t brightness = 0, gain = 0; // exposure: what the reader measured
};

// What every bus would write, asked once at the gate.
struct SitePlan {
    SiteOp op = SiteOp::Apply;
    QStringList lines; // a line per reader that changes: "BUS: reader 003: SECURITY_LEVEL 5 -> 7"
    int readers = 0;   // how many change
    int buses = 0;     // on how many buses
};

// How one bus ended.
struct BusEnd {
    QString bus;
    std::optional<OpenFailure> openFailure;
    QString linkLost; // why the link went down mid-run
    bool interrupted = false;
    NoReply noReply; // a scan: bytes that came in the turns of absent numbers
};

// What an operation came to, once every bus has ended.
struct SiteOutcome {
    SiteOp op = SiteOp::Scan;
    std::vector<BusEnd> buses;
    std::vector<SiteEvent> readers; // each reader's final outcome, bus by bus, by number
    int64_t entry = 0;              // the journal entry it recorded, or 0
    std::vector<int64_t> entries;   // every entry it recorded (an undo --to, an assign), in order
    QString exported;               // the backup file written besides, if any
    bool stopped = false;           // a stop request ended it
    bool declined = false;          // the face said no at the gate
    bool unrecorded = false;        // the journal could not take it: nothing was written
    bool refused = false;           // refused before anything was sent (a number taken, several)
    QString nothing;                // nothing to do, and why ("nothing to undo: ...")
    Backup backup;                  // backup: what was read
    std::vector<BusHealth> health;  // health: each bus's readers judged, in the order they ended
    std::vector<WatchTick> watched; // watch: each bus's last counters, as they first came
    int answered = 0;               // readers that answered
    int Count(ReaderStatus s) const;
    bool LinkTrouble() const; // a bus that did not open or went down
};

// Why an operation did not start.
enum class SiteRefusal {
    None,
    Busy,        // the site is working already
    NoBus,       // no bus to work on
    InUse,       // another run holds a bus
    Usage,       // the request does not fit (a selection the backup does not hold)
    InvalidFile, // a backup with a setting out of its range
    Nothing,     // nothing to do (nothing to undo)
    Done,        // nothing left to do, and that is as it should be
    Journal,     // the journal cannot be opened or read
};

// "reader 003"
QString ReaderName(int reader);

// The one summary both faces give: "3 written and verified, 1 unchanged, 1 mismatch", in a fixed
// order of the statuses; "nothing to do" when no reader has an outcome.
QString OutcomeSentence(const SiteOutcome& outcome);

// Called on the engine's thread.
class SiteListener {
public:
    virtual ~SiteListener() = default;
    virtual void Note(NoteLevel, const QString& /*text*/) {}
    // A number is being probed (a scan's map lights it).
    virtual void Probing(const QString& /*bus*/, int /*number*/) {}
    // A reader's outcome, final for this operation.
    virtual void Reader(const SiteEvent&) {}
    // A bus opened, or could not, or went down.
    virtual void Bus(const BusState&) {}
    // Every bus has planned: true to record the plan and write it.
    virtual bool Confirm(const SitePlan&) { return true; }
    // A health check of one bus has ended: its readers and itself judged.
    virtual void Health(const BusHealth&) {}
    // A watch of one bus has done a round: its counters so far.
    virtual void Watched(const WatchTick&) {}
    virtual void Finished(const SiteOutcome&) {}
};

// Who is at work, for the journal and the locks.
struct SiteWho {
    QString face = QStringLiteral("zelctl"); // "zelctl" or "window"
    QString holder;                          // the lock holder's name: "zelctl apply"
    QString tool;                            // the program's version
    QString operatorName, site;
    QString advancedChoice = QStringLiteral("--advanced"); // how the face names that choice
    QString lineCheck = QStringLiteral("`zelctl doctor`"); // where it checks a bus's line
};

struct ScanRequest {
    std::vector<int> numbers;
    ModelChoice model = ModelChoice::Both;
    std::optional<uint32_t> limitMs; // none: the fast default that follows the bus
    bool readBlocks = false;         // read every reader found
    int expect = 0;                  // stop once this many are found (0: never)
};

// Probe each number (with probeMs, late replies again with the protocol's) and read it.
struct ReadRequest {
    std::vector<int> numbers;
    ModelChoice model = ModelChoice::Both;
    uint32_t probeMs = kProtocolProbeMs;
};

struct ApplyRequest {
    Profile profile;
    QString profilePath;
    // Each bus's numbers; a bus missing here takes `numbers`.
    std::map<QString, std::vector<int>> perBus;
    std::vector<int> numbers;
    ApplySettings settings;
    bool dryRun = false;
    QString exportTo; // also write the readers about to change to this backup file
};

struct RestoreRequest {
    Backup backup;
    QString source; // the file, for the journal and the question
    RestoreSelection selection;
    RestoreChoice choice;
    bool dryRun = false;
};

struct UndoRequest {
    int64_t to = 0; // go back to this entry, every later one first; 0: the last operation
    bool dryRun = false;
    bool settingsOnly = false;
    ModelChoice model = ModelChoice::Both;
    uint32_t probeMs = kProtocolProbeMs;
};

struct RenumberRequest {
    int from = 0, to = 0;
    ModelChoice model = ModelChoice::Both;
};

// Readers arriving one at a time at `shipped` each get the next number of `numbers` that no
// reader answers at; ends when the list is used up, `readers` have been given theirs (0: no
// limit), kFailuresInARow renumberings failed in a row, or on stop. With `wait` it polls
// `shipped` until a reader arrives; else nothing there ends it.
struct AssignRequest {
    int shipped = 1;
    std::vector<int> numbers;
    ModelChoice model = ModelChoice::Both;
    uint32_t probeMs = kProtocolProbeMs;
    int readers = 0;
    bool wait = true;
    static constexpr int kFailuresInARow = 3;
    static constexpr int kPollGapMs = 200;
};

// Settings changed on one reader: read, changed, recorded, written, read back.
struct WriteRequest {
    int reader = 0;
    std::vector<SettingChange> sets;
    ModelChoice model = ModelChoice::Both;
};

// Each number probed `rounds` times, round by round, its block read too with `read`; judged.
struct HealthRequest {
    std::vector<int> numbers;
    // Each bus's numbers (the site view's selection); a bus missing here takes `numbers`.
    std::map<QString, std::vector<int>> perBus;
    int rounds = kDefaultHealthRounds;
    bool read = false;
    ModelChoice model = ModelChoice::Both;
    uint32_t probeMs = kProtocolProbeMs; // a reply after it is late
};

struct ExposureRequest {
    int reader = 0;
    bool save = false; // write what it measured, verified
    ModelChoice model = ModelChoice::Both;
};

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
