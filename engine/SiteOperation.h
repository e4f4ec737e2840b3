#pragma once
// What a site operation is asked (the requests), what it says as it goes (SiteListener) and what
// it comes to (SiteOutcome): the words the engine, its jobs and both faces share.

#include "journal/Journal.h"
#include "plan/DoorPlan.h"
#include "reader/Apply.h"
#include "reader/Backup.h"
#include "reader/LineSearch.h"
#include "reader/Profile.h"
#include "reader/ReaderBus.h"
#include "reader/Restore.h"
#include "reader/health/HealthCheck.h"
#include "reader/health/LinkWatch.h"
#include "reports/Report.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace zel::commission {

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
    Line,
};
// "scan", "read", "apply", "backup", "report", "restore", "undo", "renumber", "assign", "write",
// "exposure", "monitor", "health", "watch", "line".
const char* SiteOpName(SiteOp op);

enum class NoteLevel { Error, Note, Detail, Frames };

// One reader's outcome in an operation, as both faces show it.
struct SiteEvent {
    QString bus{};
    ReaderApply r{}; // the number acted on, its status, blocks and changes
    int from = 0;    // restore --from, assign's shipped number, a renumbering's old one
    int to = 0;      // a renumbering's new number
    std::vector<int> otherBytes{};     // restore: bytes outside the settings it changes
    QString changesText{};             // what the write changes, in words
    uint16_t brightness = 0, gain = 0; // exposure: what the reader measured
};

// What every bus would write, asked once at the gate.
struct WritePlan {
    SiteOp op = SiteOp::Apply;
    QStringList lines{}; // a line per reader that changes: "BUS: reader 003: SECURITY_LEVEL 5 -> 7"
    int readers = 0;     // how many change
    int buses = 0;       // on how many buses
};

// How one bus ended.
struct BusEnd {
    QString bus{};
    std::optional<OpenFailure> openFailure{};
    QString linkLost{}; // why the link went down mid-run
    bool interrupted = false;
    NoReply noReply{}; // a scan: bytes that came in the turns of absent numbers
};

// What an operation came to, once every bus has ended.
struct SiteOutcome {
    SiteOp op = SiteOp::Scan;
    std::vector<BusEnd> buses{};
    std::vector<SiteEvent> readers{}; // each reader's final outcome, bus by bus, by number
    int64_t entry = 0;                // the journal entry it recorded, or 0
    std::vector<int64_t> entries{};   // every entry it recorded (an undo --to, an assign), in order
    QString exported{};               // the backup file written besides, if any
    bool stopped = false;             // a stop request ended it
    bool declined = false;            // the face said no at the gate
    bool unrecorded = false;          // the journal could not take it: nothing was written
    std::vector<BusHealth> health{};  // health: each bus's readers judged, in the order they ended
    std::vector<WatchTick> watched{}; // watch: each bus's last counters, as they first came
    std::vector<LineSearchOutcome> lines{}; // line check: the bus's search, once it has ended
    int answered = 0;                       // readers that answered
    int Count(ReaderStatus s) const;
    bool LinkTrouble() const; // a bus that did not open or went down
};

// Why an operation did not start.
enum class RefusalKind {
    None,
    Busy,        // the site is working already
    NoBus,       // no bus to work on
    InUse,       // another run holds a bus
    Usage,       // the request does not fit (a selection the backup does not hold)
    InvalidFile, // a backup with a setting out of its range
    Nothing,     // nothing to do (nothing to undo)
    Journal,     // the journal cannot be opened or read
};

// A start refused: its kind and the words a person reads.
struct SiteRefusal {
    RefusalKind kind = RefusalKind::None;
    QString why;
};

// "reader 003"
QString ReaderName(int reader);

// The one summary both faces give: "3 written and verified, 1 unchanged, 1 mismatch", in a fixed
// order of the statuses; "nothing to do" when no reader has an outcome.
QString OutcomeSentence(const SiteOutcome& outcome);

class OperationRun;

// A face's ear: the engine's own notes, and each run's signals as the engine connects them.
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
    // Every bus has planned: answer `run` (now or later) with Proceed() or Decline().
    virtual void AtGate(OperationRun& run, const WritePlan& plan);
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

// One group of an apply by group: its profile onto its own readers, bus by bus.
struct ApplyGroup {
    QString name;
    Profile profile;
    bool advanced = false; // its profile's advanced settings too
    std::map<QString, std::vector<int>> perBus;
};

struct ApplyRequest {
    Profile profile;
    QString profilePath;
    // By group: each group's profile onto its readers, in one run (`profile` unused); perBus
    // then holds every group's readers.
    std::vector<ApplyGroup> groups;
    // The door of a bus's number, named in the question's lines and kept in the journal with
    // the plan they come from.
    std::map<QString, std::map<int, QString>> doors;
    QString planPath, planSha256;
    // Each bus's numbers; a bus missing here takes `numbers`.
    std::map<QString, std::vector<int>> perBus;
    std::vector<int> numbers;
    ApplySettings settings;
    bool dryRun = false;
    QString exportTo; // also write the readers about to change to this backup file
};

// Each door of a plan its own group's profile, on the buses of the list the plan's buses are.
struct GroupApplyRequest {
    DoorPlan plan;
    QString planPath, planSha256; // recorded where an apply records its profile's
    ModelChoice model = ModelChoice::Both;
    uint32_t probeMs = kProtocolProbeMs;
    bool dryRun = false;
    QString exportTo;
};

// Assign by plan: the reader connected at `shipped` on the door's bus gets the door's planned
// number and its group's settings.
struct DoorAssignRequest {
    DoorPlan plan;
    size_t door = 0; // its index in the plan
    int shipped = 1;
    ModelChoice model = ModelChoice::Both;
    uint32_t probeMs = kProtocolProbeMs;
    bool wait = true; // poll until a reader arrives
};

// "Connect the reader at Door 12 — Server room (Floor 2), planned 27": the door's place in the
// plan's order, its name, where it is, its number.
QString ConnectPrompt(const DoorPlan& plan, size_t door);

// The doors of `plan` an assign of the journal (newest first, not undone) has given their
// number, by index.
std::vector<bool> DoorsAssigned(const DoorPlan& plan, const std::vector<JournalEntry>& history);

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
    // Once it has its number, each reader is given these settings too: recorded, written and
    // read back (assign by plan: its door's group).
    std::vector<SettingChange> settings;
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

} // namespace zel::commission
