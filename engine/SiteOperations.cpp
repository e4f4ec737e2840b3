// The site engine's operations: each chooses its buses, the gate it writes behind, and the job
// every bus runs.
#include "engine/SiteEngine.h"
#include "engine/SiteJobs.h"
#include "files/BackupFile.h"
#include "ports/HostLookup.h"

#include <algorithm>

namespace zel::commission {

namespace {

// A setting outside its range is never written: a hand-edited backup is refused whole.
QString OutOfRange(const Backup& backup) {
    for (const BackupReader& r : backup.readers)
        for (const ParamSpec& p : kParamSpecs)
            if (const QString why = CheckValue(p, SettingValue(r.block, p)); !why.isEmpty())
                return QStringLiteral("reader %1 of %2: %3").arg(r.reader).arg(r.bus, why);
    return {};
}

} // namespace

SiteEngine::Refused SiteEngine::PortsOf(const QStringList& labels,
                                        std::vector<PortSpec>& ports) const {
    if (labels.isEmpty()) {
        ports = FBuses.Ports();
        return std::nullopt;
    }
    for (const PortSpec& p : FBuses.Ports()) // in the list's order
        if (labels.contains(p.label))
            ports.push_back(p);
    for (const QString& l : labels)
        if (!FBuses.PortOf(l))
            return SiteRefusal{RefusalKind::Usage, l + " is not on the list of buses"};
    return std::nullopt;
}

SiteEngine::Refused SiteEngine::BeginOn(SiteOp op, const QStringList& labels) {
    std::vector<PortSpec> ports;
    if (auto refused = PortsOf(labels, ports))
        return refused;
    return Begin(op, std::move(ports));
}

Started SiteEngine::Scan(const ScanRequest& request, QStringList buses) {
    if (request.numbers.empty())
        return SiteRefusal{RefusalKind::Usage, "no numbers to scan"};
    if (auto refused = BeginOn(SiteOp::Scan, buses))
        return *refused;
    for (const PortSpec& p : FRunPorts) {
        FState.StartScan(p.label, request.numbers);
        FState.Probing(p.label, request.numbers.front());
    }
    Launch([request](BusJob& job) { ScanJob(job, request); },
           static_cast<int>(request.numbers.size()));
    return Begun();
}

Started SiteEngine::Read(const ReadRequest& request, SiteOp op, QStringList buses) {
    if (auto refused = BeginOn(op, buses))
        return *refused;
    Launch([request, op](BusJob& job) { ReadJob(job, request, op); },
           static_cast<int>(request.numbers.size()));
    return Begun();
}

Started SiteEngine::Apply(const ApplyRequest& request) {
    QStringList labels;
    for (const auto& [bus, numbers] : request.perBus)
        labels << bus;
    if (auto refused = BeginOn(SiteOp::Apply, labels))
        return *refused;
    if (!request.dryRun)
        OpenJournal();
    JournalEntry gate;
    gate.kind = JournalKind::Apply;
    gate.profilePath = request.profilePath;
    gate.profileSha256 = request.profile.sha256;
    gate.advanced = request.settings.advanced;
    gate.planPath = request.planPath;
    gate.planSha256 = request.planSha256;
    for (const auto& [bus, doors] : request.doors)
        for (const auto& [number, door] : doors)
            gate.doors[{bus, number}] = door;
    OpenGate(gate, request.exportTo);
    for (const auto& [bus, numbers] : request.perBus)
        for (int n : numbers)
            FState.SetStatus(bus, n, ReaderStatus::Queued);
    Launch([request](BusJob& job) { ApplyJob(job, request); },
           CountsPerBus(request.perBus, request.numbers.size()));
    return Begun();
}

Started SiteEngine::ApplyGroups(const GroupApplyRequest& request) {
    const DoorPlan& plan = request.plan;
    std::map<QString, QString> labelOf;
    if (auto refused = PlanBusLabels(plan, request.planPath, labelOf))
        return *refused;
    ApplyRequest apply;
    apply.profilePath = request.planPath;
    apply.profile.sha256 = request.planSha256;
    apply.planPath = request.planPath;
    apply.planSha256 = request.planSha256;
    apply.settings = {request.model, request.probeMs, false};
    apply.dryRun = request.dryRun;
    apply.exportTo = request.exportTo;
    for (const DoorGroup& g : plan.groups) {
        ApplyGroup group{g.name, g.profile, g.advanced, {}};
        for (const Door& d : plan.doors)
            if (d.group == g.name)
                group.perBus[labelOf.at(d.bus)].push_back(d.number);
        if (group.perBus.empty())
            continue;
        apply.settings.advanced = apply.settings.advanced || g.advanced;
        apply.groups.push_back(std::move(group));
    }
    for (const Door& d : plan.doors) {
        apply.perBus[labelOf.at(d.bus)].push_back(d.number);
        apply.doors[labelOf.at(d.bus)][d.number] = d.name;
    }
    if (apply.perBus.empty())
        return SiteRefusal{RefusalKind::Nothing, request.planPath + ": the plan has no doors"};
    for (auto& [bus, numbers] : apply.perBus)
        std::sort(numbers.begin(), numbers.end());
    return Apply(apply);
}

SiteEngine::Refused SiteEngine::StartRestore(std::shared_ptr<const Backup> backup,
                                             const RestoreSelection& selection,
                                             const RestoreChoice& choice, bool dryRun,
                                             JournalEntry gate, OperationRun* going) {
    QString why;
    auto chosen = ChooseRestore(*backup, selection, why);
    if (!chosen)
        return SiteRefusal{RefusalKind::Usage, why};
    std::vector<PortSpec> ports;
    std::vector<int> counts;
    for (RestoreBus& b : *chosen) {
        if (QString ignored; b.port.identity.isEmpty())
            ResolvePortLive(b.port, ignored);
        // The bus as the list names it, so that its readers are the rows the face shows.
        if (const QString listed = FBuses.ListedAs(b.port); !listed.isEmpty())
            b.port = *FBuses.PortOf(listed);
        ports.push_back(b.port);
        counts.push_back(static_cast<int>(b.targets.size()));
    }
    const SiteOp op = gate.kind == JournalKind::Undo ? SiteOp::Undo : SiteOp::Restore;
    if (auto refused = Begin(op, ports, true, going))
        return refused;
    if (!dryRun)
        OpenJournal();
    OpenGate(gate);
    for (const RestoreBus& b : *chosen)
        for (const RestoreTarget& t : b.targets)
            FState.SetStatus(b.port.label, t.reader, ReaderStatus::Queued);
    auto plans = std::make_shared<std::vector<RestoreBus>>(std::move(*chosen));
    Launch(
        [backup, plans, choice, dryRun](BusJob& job) {
            for (const RestoreBus& b : *plans)
                if (b.port.label == job.Label())
                    RestoreJob(job, b, choice, dryRun);
        },
        counts);
    return std::nullopt;
}

Started SiteEngine::Restore(const RestoreRequest& request) {
    if (const QString range = OutOfRange(request.backup); !range.isEmpty())
        return SiteRefusal{RefusalKind::InvalidFile,
                           request.source + ": " + range + "; nothing written"};
    JournalEntry gate;
    gate.kind = JournalKind::Restore;
    gate.source = request.source;
    gate.advanced = request.choice.advanced;
    if (auto refused = StartRestore(std::make_shared<const Backup>(request.backup),
                                    request.selection, request.choice, request.dryRun, gate))
        return *refused;
    return Begun();
}

Started SiteEngine::Undo(const UndoRequest& request) {
    if (Working())
        return SiteRefusal{RefusalKind::Busy, "the site is working already"};
    Journal* journal = OpenJournal();
    if (!journal)
        return SiteRefusal{RefusalKind::Journal, "undo: " + FJournalError};
    QString error;
    if (request.to > 0) {
        const auto target = journal->Entry(request.to, error);
        if (!target && !error.isEmpty())
            return SiteRefusal{RefusalKind::Journal, "undo: " + error};
        if (!target)
            return SiteRefusal{
                RefusalKind::Usage,
                QStringLiteral("undo --to %1: no such entry (zelctl history lists them)")
                    .arg(request.to)};
        if (target->undoneBy != 0 || target->kind == JournalKind::Undo)
            return SiteRefusal{
                RefusalKind::Usage,
                QStringLiteral("undo --to %1: that entry is %2; nothing to go "
                               "back to")
                    .arg(request.to)
                    .arg(target->kind == JournalKind::Undo ? "an undo" : "undone already")};
    }
    const UndoPlan plan(*journal);
    if (!plan.Error().isEmpty())
        return SiteRefusal{RefusalKind::Journal, "undo: " + plan.Error()};
    if (plan.Entries().empty())
        return SiteRefusal{RefusalKind::Nothing, "nothing to undo: " + plan.Nothing()};
    FUndo = request;
    if (auto refused = StartUndoEntry(plan.Entries().front(), nullptr))
        return *refused;
    return Begun();
}

SiteEngine::Refused SiteEngine::StartUndoEntry(const JournalEntry& entry, OperationRun* going) {
    const QString doors = DoorsText(entry);
    Say(NoteLevel::Note, QStringLiteral("undo: entry %1, the %2 of %3 on %4")
                                 .arg(entry.id)
                                 .arg(JournalKindName(entry.kind))
                                 .arg(entry.startedAt)
                                 .arg(entry.buses.join(", ")) +
                             (doors.isEmpty() ? QString() : "; doors " + doors));
    // Every bus the operation touched, each as the list names it; one not on it is added.
    std::map<QString, QString> named;
    for (const QString& b : entry.buses) {
        QString why;
        const auto port = BusNamed(b, why);
        if (!port)
            return SiteRefusal{RefusalKind::InvalidFile, "undo: " + why};
        QString listed = FBuses.ListedAs(*port);
        if (listed.isEmpty() && FBuses.Add(*port).isEmpty())
            listed = port->label;
        named[b] = listed;
    }
    JournalEntry gate;
    gate.kind = JournalKind::Undo;
    gate.undoes = entry.id;
    gate.source = QStringLiteral("journal entry %1").arg(entry.id);
    gate.advanced = entry.advanced;
    gate.planPath = entry.planPath; // the undo names the same doors
    gate.planSha256 = entry.planSha256;
    for (const auto& [at, door] : entry.doors)
        gate.doors[{named[at.first], at.second}] = door;
    if (UndoPlan::WayOf(entry.kind) == UndoWay::NumberBack) {
        std::vector<PortSpec> ports;
        for (const QString& b : entry.buses)
            ports.push_back(*FBuses.PortOf(named[b]));
        if (auto refused = Begin(SiteOp::Undo, ports, true, going))
            return refused;
        OpenJournal();
        OpenGate(gate);
        JournalEntry moved = entry;
        for (JournalReader& r : moved.readers)
            r.bus = named[r.bus];
        Launch([moved, request = FUndo](BusJob& job) { RenumberBackJob(job, moved, request); },
               static_cast<int>(entry.readers.size()));
    } else {
        auto backup = std::make_shared<Backup>(UndoBackup(entry));
        for (BackupReader& r : backup->readers)
            r.bus = named[r.bus];
        backup->buses.clear();
        for (const BackupReader& r : backup->readers)
            if (!backup->buses.contains(r.bus))
                backup->buses << r.bus;
        const RestoreChoice choice{entry.advanced, FUndo.settingsOnly, FUndo.model, FUndo.probeMs};
        if (auto refused = StartRestore(backup, {}, choice, FUndo.dryRun, gate, going))
            return refused;
    }
    FRun->FNext = [this](bool complete) { return UndoNext(complete); };
    FUndoTargets = UndoPlan::Targets(entry, named);
    return std::nullopt;
}

// After one undo: the next entry when going back to one (--to), once this one is wholly back.
bool SiteEngine::UndoNext(bool complete) {
    if (FUndo.to == 0 || FUndo.dryRun || !complete || FRun->FControl->StopRequested())
        return false;
    const UndoPlan plan = PlanUndo();
    if (plan.Entries().empty() || plan.Entries().front().id < FUndo.to)
        return false;
    const JournalEntry* next = &plan.Entries().front();
    // The run so far is kept: its readers, its entries.
    SiteOutcome sofar = FRun->FOutcome;
    FRunning = false;
    if (auto refused = StartUndoEntry(*next, FRun)) {
        FRun->FOutcome = sofar;
        Say(NoteLevel::Error, refused->why);
        return false;
    }
    SiteOutcome& now = FRun->FOutcome;
    now.readers.insert(now.readers.begin(), sofar.readers.begin(), sofar.readers.end());
    for (const BusEnd& b : sofar.buses)
        if (std::none_of(now.buses.begin(), now.buses.end(),
                         [&](const BusEnd& mine) { return mine.bus == b.bus; }))
            now.buses.push_back(b);
    now.entries.insert(now.entries.begin(), sofar.entries.begin(), sofar.entries.end());
    return true;
}

// A job on the one bus `bus`, which records with `journal` (its gate is its own).
Started SiteEngine::OnOneBus(SiteOp op, const QString& bus, bool journal, const Job& job,
                             int steps) {
    if (auto refused = BeginOn(op, {bus}))
        return *refused;
    if (journal)
        OpenJournal();
    Launch(job, steps);
    return Begun();
}

Started SiteEngine::Renumber(const RenumberRequest& request, const QString& bus) {
    return OnOneBus(
        SiteOp::Renumber, bus, true, [request](BusJob& job) { RenumberJob(job, request); }, 0);
}

Started SiteEngine::Assign(const AssignRequest& request, const QString& bus) {
    return OnOneBus(
        SiteOp::Assign, bus, true, [request](BusJob& job) { AssignJob(job, request); },
        static_cast<int>(request.numbers.size()));
}

Started SiteEngine::Write(const WriteRequest& request, const QString& bus) {
    return OnOneBus(
        SiteOp::Write, bus, true,
        [request](BusJob& job) { WriteJob(job, request, JournalKind::Write); }, 0);
}

Started SiteEngine::Exposure(const ExposureRequest& request, const QString& bus) {
    return OnOneBus(
        SiteOp::Exposure, bus, request.save, [request](BusJob& job) { ExposureJob(job, request); },
        0);
}

Started SiteEngine::Listen() {
    if (auto refused = Begin(SiteOp::Listen, FBuses.Ports(), false))
        return *refused;
    Launch([](BusJob& job) { job.Bus().Listen([&job] { return job.Stopped(); }); }, 0);
    return Begun();
}

Started SiteEngine::Health(const HealthRequest& request, QStringList buses) {
    size_t perBus = request.numbers.size();
    for (const auto& [bus, numbers] : request.perBus) {
        perBus = std::max(perBus, numbers.size());
        if (!buses.contains(bus))
            buses << bus;
    }
    if (perBus == 0)
        return SiteRefusal{RefusalKind::Usage, "no readers to check"};
    if (auto refused = BeginOn(SiteOp::Health, buses))
        return *refused;
    Launch([request](BusJob& job) { HealthJob(job, request); },
           CountsPerBus(request.perBus, request.numbers.size(), request.rounds));
    return Begun();
}

} // namespace zel::commission
