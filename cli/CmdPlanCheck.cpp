// plan check: every door of a plan, found or not, and the state it is in.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/PlanInput.h"
#include "cli/PlanScan.h"
#include "helpers/SafeText.h"
#include "plan/AsBuilt.h"
#include "plan/PlanFile.h"
#include "reader/AddressList.h"

#include <QCoreApplication>
#include <QHash>

namespace zel::cli {

using namespace commission;

namespace {

// The plan's name of each bus, by the address the run names it with.
QHash<QString, QString> BusNames(const DoorPlan& plan) {
    // An address listed twice keeps the name inserted last. Looking up an address that is not in
    // the table gives an empty name, not an error.
    QHash<QString, QString> nameOf;
    for (const PlanBus& b : plan.buses)
        nameOf.insert(b.address, b.name);
    return nameOf;
}

// Called after the scan and again after each read, adding to the same findings. A bus that fails
// again gets the newer reason, and a loss noted earlier stays if a later run does not mention that
// bus. A failure to open is preferred to a lost link.
void NoteLost(const QHash<QString, QString>& nameOf, const SiteOutcome& outcome,
              PlanFindings& found) {
    for (const BusEnd& b : outcome.buses) {
        if (b.openFailure)
            found.lost[nameOf.value(b.bus)] = b.openFailure->Message();
        else if (!b.linkLost.isEmpty())
            found.lost[nameOf.value(b.bus)] = b.linkLost;
    }
}

// The readers a read found (or that answered and could not be read).
void NoteRead(const QHash<QString, QString>& nameOf, const SiteOutcome& outcome,
              PlanFindings& found) {
    for (const SiteEvent& e : outcome.readers) {
        // The model is tested first because it is dereferenced below; events with any other status
        // carry nothing to judge a door by.
        if (!e.r.model || (e.r.status != ReaderStatus::Read && e.r.status != ReaderStatus::Failed))
            continue;
        // A reader that answered but failed to read is kept without a block and with its error, so
        // that it is not mistaken for one that is missing.
        FoundReader r{nameOf.value(e.bus), e.r.reader, *e.r.model, std::nullopt, false, e.r.error};
        if (e.r.status == ReaderStatus::Read)
            r.block = e.r.after;
        found.readers.push_back(r);
    }
}

// Model and identity appear only when a reader was found, and the identity only when its block was
// read too.
QJsonObject DoorRow(const DoorVerdict& v) {
    const Door& d = v.door;
    QJsonObject row{{"door", d.name},
                    {"building", d.location.building},
                    {"floor", d.location.floor},
                    {"area", d.location.area},
                    {"bus", d.bus},
                    {"reader", d.number},
                    {"group", d.group},
                    {"state", DoorStateName(v.state)},
                    {"reason", v.reason}};
    if (v.reader) {
        row.insert("model", ModelName(v.reader->model));
        if (v.reader->block)
            row.insert("identity", IdentityText(*v.reader->block));
    }
    // An entry number of 0 means that no journal entry belongs to the door, so the three
    // verification keys are present or absent together.
    if (v.entry != 0) {
        row.insert("entry", qint64{v.entry});
        row.insert("verifiedAt", v.verifiedAt);
        row.insert("verifiedBy", v.verifiedBy);
    }
    return row;
}

} // namespace

// Works in two passes: one scan of all buses to find who answers, then one read per bus of just
// those readers. Only a refused run returns nullopt, with its reason in code; a lost bus or an
// interruption is reported within the result.
std::optional<PlanScan> ScanPlan(const CliOptions& o, Console& console, const DoorPlan& plan,
                                 ExitCode& code) {
    CliOptions scan = o;
    // The options are copied so that the ports can be replaced by those of the plan while
    // everything else stays as given.
    scan.ports.clear();
    for (const PlanBus& b : plan.buses) {
        QString why;
        scan.ports.push_back(*ParsePort(b.address, why)); // the plan was checked when loaded
    }
    // The scan finds the readers as fast as the bus allows; only those are read, bus by bus.
    SiteRun run(scan, console);
    ScanRequest request;
    // The whole range is scanned and not just the planned numbers, since a reader at an unplanned
    // number would otherwise go unnoticed.
    for (int n = kFirstReader; n <= kLastReader; ++n)
        request.numbers.push_back(n);
    request.model = o.model;
    // Without an explicit timeout no limit is passed, instead of presenting the default value as
    // the user's choice.
    request.limitMs = o.timeoutSet ? std::optional(o.timeoutMs) : std::nullopt;
    if (!run.Run([&](SiteEngine& e) { return e.Scan(request); })) {
        code = run.Refused();
        return std::nullopt;
    }
    const QHash<QString, QString> nameOf = BusNames(plan);
    PlanFindings found;
    // The scan's outcome is taken out here, before the same run object is used for the reads.
    NoteLost(nameOf, run.Outcome(), found);
    std::map<QString, std::vector<int>> answered; // by the run's bus label
    for (const SiteEvent& e : run.Outcome().readers)
        if (e.r.status == ReaderStatus::Found)
            answered[e.bus].push_back(e.r.reader);
    ExitCode exit = run.Exit(false);
    for (const auto& [bus, numbers] : answered) {
        // An interruption leaves the loop but keeps the findings, which are still judged and
        // marked as interrupted.
        if (run.Interrupted())
            break;
        ReadRequest read;
        // Each bus needs its own request: if 3 and 7 answered on one bus and 1 on another, a
        // shared list would ask both buses for all three.
        read.numbers = numbers;
        read.model = o.model;
        const QStringList only{bus};
        if (!run.Run([&](SiteEngine& e) { return e.Read(read, SiteOp::Read, only); })) {
            code = run.Refused();
            return std::nullopt;
        }
        NoteLost(nameOf, run.Outcome(), found);
        NoteRead(nameOf, run.Outcome(), found);
        if (exit == ExitCode::Ok)
            exit = run.Exit(false);
    }
    PlanScan result;
    result.check = JudgeDoors(plan, found, PlanHistory("plan", console));
    result.interrupted = run.Interrupted();
    // These two codes concern single readers, whose trouble shows in the door states. Other codes
    // are passed on, so that the caller can tell a bus problem from doors that are not done.
    if (exit != ExitCode::SomeFailed && exit != ExitCode::Mismatch)
        result.linkCode = exit;
    return result;
}

int RunPlanCheck(const CliOptions& o, Console& console, const DoorPlan& plan) {
    ExitCode refused = ExitCode::Ok;
    const auto scan = ScanPlan(o, console, plan, refused);
    if (!scan)
        return ToInt(refused);
    QJsonArray rows, unplanned;
    for (const DoorVerdict& v : scan->check.doors)
        rows.append(DoorRow(v));
    for (const UnplannedReader& u : scan->check.unplanned)
        unplanned.append(
            QJsonObject{{"bus", u.bus}, {"reader", u.number}, {"model", ModelName(u.model)}});
    QJsonObject counts;
    // Every state gets a count, even 0, so the JSON keys stay the same from run to run. The cast
    // relies on the states being numbered from 0 without gaps.
    for (size_t i = 0; i < kDoorStateCount; ++i) {
        const auto state = static_cast<DoorState>(i);
        counts.insert(DoorStateName(state), scan->check.Count(state));
    }
    const QString summary = DoorSummary(scan->check);
    PrintRows(o, console,
              {{"door", "DOOR"},
               {"bus", "BUS"},
               {"reader", "READER"},
               {"group", "GROUP"},
               {"state", "STATE"},
               {"reason", "REASON"}},
              rows, "doors",
              {{"unplanned", unplanned},
               {"counts", counts},
               {"summary", summary},
               {"interrupted", scan->interrupted}},
              false);
    console.Note(TerminalText(summary));
    // The bus problem goes first, because doors behind an unusable bus are not done either and
    // DoorsNotDone would hide the cause.
    if (scan->linkCode != ExitCode::Ok)
        return ToInt(scan->linkCode);
    return ToInt(scan->check.AllDone() ? ExitCode::Ok : ExitCode::DoorsNotDone);
}

// Unlike the check, doors that are not done do not change the exit code: the list is meant to show
// them.
int RunPlanExport(const CliOptions& o, Console& console, const DoorPlan& plan) {
    ExitCode refused = ExitCode::Ok;
    const auto scan = ScanPlan(o, console, plan, refused);
    if (!scan)
        return ToInt(refused);
    // The list is written even after an interruption or with a bus lost; the exit code at the end
    // then carries any link problem.
    if (const QString why = SaveAsBuilt(o.output, scan->check); !why.isEmpty()) {
        console.Error("plan export: " + why);
        return ToInt(ExitCode::SomeFailed);
    }
    console.Note(TerminalText(DoorSummary(scan->check)) +
                 QCoreApplication::translate("zelctl", "; the as-built list is in ") +
                 TerminalText(o.output));
    return ToInt(scan->linkCode);
}

} // namespace zel::cli
