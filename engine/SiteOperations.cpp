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

bool SiteEngine::PortsOf(const QStringList& labels, std::vector<PortSpec>& ports, QString& why) {
    if (labels.isEmpty()) {
        ports = FPorts;
        return true;
    }
    for (const PortSpec& p : FPorts) // in the list's order
        if (labels.contains(p.label))
            ports.push_back(p);
    for (const QString& l : labels)
        if (!PortOf(l)) {
            why = l + " is not on the list of buses";
            FRefusal = SiteRefusal::Usage;
            return false;
        }
    return true;
}

std::optional<PortSpec> SiteEngine::Listed(const QString& label, QString& why) {
    QString error;
    auto port = ParsePort(label, error);
    if (!port) {
        why = "'" + label + "' is no bus: " + error;
        return std::nullopt;
    }
    ResolvePortLive(*port, error); // a name that does not resolve fails when it is opened
    if (const QString listed = ListedAs(*port); !listed.isEmpty())
        return PortOf(listed);
    FPorts.push_back(*port);
    return port;
}

bool SiteEngine::Scan(const ScanRequest& request, QString& why, QStringList buses) {
    std::vector<PortSpec> ports;
    if (request.numbers.empty()) {
        why = "no numbers to scan";
        FRefusal = SiteRefusal::Usage;
        return false;
    }
    if (!PortsOf(buses, ports, why) || !Begin(SiteOp::Scan, ports, why))
        return false;
    for (const PortSpec& p : FRunPorts) {
        FState.StartScan(p.label, request.numbers);
        FState.Probing(p.label, request.numbers.front());
    }
    Launch([request](BusJob& job) { ScanJob(job, request); },
           static_cast<int>(request.numbers.size()));
    return true;
}

bool SiteEngine::Read(const ReadRequest& request, SiteOp op, QString& why, QStringList buses) {
    std::vector<PortSpec> ports;
    if (!PortsOf(buses, ports, why) || !Begin(op, ports, why))
        return false;
    Launch([request, op](BusJob& job) { ReadJob(job, request, op); },
           static_cast<int>(request.numbers.size()));
    return true;
}

bool SiteEngine::Apply(const ApplyRequest& request, QString& why) {
    QStringList labels;
    for (const auto& [bus, numbers] : request.perBus)
        labels << bus;
    std::vector<PortSpec> ports;
    if (!PortsOf(labels, ports, why) || !Begin(SiteOp::Apply, ports, why))
        return false;
    if (!request.dryRun)
        OpenJournal();
    JournalEntry gate;
    gate.kind = JournalKind::Apply;
    gate.profilePath = request.profilePath;
    gate.profileSha256 = request.profile.sha256;
    gate.advanced = request.settings.advanced;
    OpenGate(gate, request.exportTo);
    for (const auto& [bus, numbers] : request.perBus)
        for (int n : numbers)
            FState.SetStatus(bus, n, ReaderStatus::Queued);
    Launch([request](BusJob& job) { ApplyJob(job, request); },
           CountsPerBus(request.perBus, request.numbers.size()));
    return true;
}

bool SiteEngine::StartRestore(std::shared_ptr<const Backup> backup,
                              const RestoreSelection& selection, const RestoreChoice& choice,
                              bool dryRun, JournalEntry gate, bool listedBuses, QString& why) {
    auto chosen = ChooseRestore(*backup, selection, why);
    if (!chosen) {
        FRefusal = SiteRefusal::Usage;
        return false;
    }
    std::vector<PortSpec> ports;
    std::vector<int> counts;
    for (RestoreBus& b : *chosen) {
        if (QString ignored; b.port.identity.isEmpty())
            ResolvePortLive(b.port, ignored);
        // The bus as the list names it, so that its readers are the rows the face shows.
        if (listedBuses)
            if (const QString listed = ListedAs(b.port); !listed.isEmpty())
                b.port = *PortOf(listed);
        ports.push_back(b.port);
        counts.push_back(static_cast<int>(b.targets.size()));
    }
    if (!Begin(gate.kind == JournalKind::Undo ? SiteOp::Undo : SiteOp::Restore, ports, why))
        return false;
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
    return true;
}

bool SiteEngine::Restore(const RestoreRequest& request, QString& why) {
    if (const QString range = OutOfRange(request.backup); !range.isEmpty()) {
        why = request.source + ": " + range + "; nothing written";
        FRefusal = SiteRefusal::InvalidFile;
        return false;
    }
    JournalEntry gate;
    gate.kind = JournalKind::Restore;
    gate.source = request.source;
    gate.advanced = request.choice.advanced;
    return StartRestore(std::make_shared<const Backup>(request.backup), request.selection,
                        request.choice, request.dryRun, gate, true, why);
}

bool SiteEngine::Undo(const UndoRequest& request, QString& why) {
    FRefusal = SiteRefusal::None;
    if (Working()) {
        why = "the site is working already";
        FRefusal = SiteRefusal::Busy;
        return false;
    }
    Journal* journal = OpenJournal();
    if (!journal) {
        why = "undo: " + FJournalError;
        FRefusal = SiteRefusal::Journal;
        return false;
    }
    QString error;
    if (request.to > 0) {
        const auto target = journal->Entry(request.to, error);
        if (!target) {
            why = error.isEmpty()
                      ? QStringLiteral("undo --to %1: no such entry (zelctl history lists them)")
                            .arg(request.to)
                      : "undo: " + error;
            FRefusal = error.isEmpty() ? SiteRefusal::Usage : SiteRefusal::Journal;
            return false;
        }
        if (target->undoneBy != 0 || target->kind == JournalKind::Undo) {
            why = QStringLiteral("undo --to %1: that entry is %2; nothing to go back to")
                      .arg(request.to)
                      .arg(target->kind == JournalKind::Undo ? "an undo" : "undone already");
            FRefusal = SiteRefusal::Usage;
            return false;
        }
    }
    QString nothing;
    const auto entry = journal->LastUndoable(nothing, error);
    if (!error.isEmpty()) {
        why = "undo: " + error;
        FRefusal = SiteRefusal::Journal;
        return false;
    }
    if (!entry) {
        why = "nothing to undo: " + nothing;
        FRefusal = SiteRefusal::Nothing;
        return false;
    }
    FUndo = request;
    return StartUndoEntry(*entry, why);
}

bool SiteEngine::StartUndoEntry(const JournalEntry& entry, QString& why) {
    const QString doors = DoorsText(entry);
    Say(NoteLevel::Note, QStringLiteral("undo: entry %1, the %2 of %3 on %4")
                                 .arg(entry.id)
                                 .arg(JournalKindName(entry.kind))
                                 .arg(entry.startedAt)
                                 .arg(entry.buses.join(", ")) +
                             (doors.isEmpty() ? QString() : "; doors " + doors));
    // Every bus the operation touched, each as the list names it (added when missing).
    std::map<QString, QString> named;
    for (const QString& b : entry.buses) {
        const auto port = Listed(b, why);
        if (!port) {
            why = "undo: " + why;
            FRefusal = SiteRefusal::InvalidFile;
            return false;
        }
        named[b] = port->label;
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
    const auto then = [this](bool complete) { return UndoNext(complete); };
    const bool renumbering =
        entry.kind == JournalKind::Renumber || entry.kind == JournalKind::Assign;
    std::vector<UndoTarget> targets;
    for (const JournalReader& r : entry.readers)
        if (!renumbering || RenumberToUndo(r))
            targets.push_back({named[r.bus], r.reader, renumbering});
    if (renumbering) {
        std::vector<PortSpec> ports;
        for (const QString& b : entry.buses)
            ports.push_back(*PortOf(named[b]));
        if (!Begin(SiteOp::Undo, ports, why))
            return false;
        OpenJournal();
        OpenGate(gate);
        JournalEntry moved = entry;
        for (JournalReader& r : moved.readers)
            r.bus = named[r.bus];
        FThen = then;
        FUndoTargets = targets;
        Launch([moved, request = FUndo](BusJob& job) { RenumberBackJob(job, moved, request); },
               static_cast<int>(entry.readers.size()));
        return true;
    }
    auto backup = std::make_shared<Backup>(UndoBackup(entry));
    for (BackupReader& r : backup->readers)
        r.bus = named[r.bus];
    backup->buses.clear();
    for (const BackupReader& r : backup->readers)
        if (!backup->buses.contains(r.bus))
            backup->buses << r.bus;
    const RestoreChoice choice{entry.advanced, FUndo.settingsOnly, FUndo.model, FUndo.probeMs};
    if (!StartRestore(backup, {}, choice, FUndo.dryRun, gate, true, why))
        return false;
    FThen = then;
    FUndoTargets = targets;
    return true;
}

// After one undo: the next entry when going back to one (--to), once this one is wholly back.
bool SiteEngine::UndoNext(bool complete) {
    if (FUndo.to == 0 || FUndo.dryRun || !complete || FControl->StopRequested())
        return false;
    Journal* journal = OpenJournal();
    QString nothing, error;
    const auto next = journal ? journal->LastUndoable(nothing, error) : std::nullopt;
    if (!next || next->id < FUndo.to)
        return false;
    // The run so far is kept: its readers, its entries.
    SiteOutcome sofar = FOutcome;
    FRunning = false;
    QString why;
    if (!StartUndoEntry(*next, why)) {
        FOutcome = sofar;
        Say(NoteLevel::Error, why);
        return false;
    }
    FOutcome.readers.insert(FOutcome.readers.begin(), sofar.readers.begin(), sofar.readers.end());
    for (const BusEnd& b : sofar.buses)
        if (std::none_of(FOutcome.buses.begin(), FOutcome.buses.end(),
                         [&](const BusEnd& mine) { return mine.bus == b.bus; }))
            FOutcome.buses.push_back(b);
    FOutcome.entries.insert(FOutcome.entries.begin(), sofar.entries.begin(), sofar.entries.end());
    return true;
}

bool SiteEngine::Renumber(const RenumberRequest& request, const QString& bus, QString& why) {
    std::vector<PortSpec> ports;
    if (!PortsOf({bus}, ports, why) || !Begin(SiteOp::Renumber, ports, why))
        return false;
    OpenJournal();
    Launch([request](BusJob& job) { RenumberJob(job, request); }, 0);
    return true;
}

bool SiteEngine::Assign(const AssignRequest& request, const QString& bus, QString& why) {
    std::vector<PortSpec> ports;
    if (!PortsOf({bus}, ports, why) || !Begin(SiteOp::Assign, ports, why))
        return false;
    OpenJournal();
    Launch([request](BusJob& job) { AssignJob(job, request); },
           static_cast<int>(request.numbers.size()));
    return true;
}

bool SiteEngine::Write(const WriteRequest& request, const QString& bus, QString& why) {
    std::vector<PortSpec> ports;
    if (!PortsOf({bus}, ports, why) || !Begin(SiteOp::Write, ports, why))
        return false;
    OpenJournal();
    Launch([request](BusJob& job) { WriteJob(job, request, JournalKind::Write); }, 0);
    return true;
}

bool SiteEngine::Listen(QString& why) {
    if (!Begin(SiteOp::Listen, FPorts, why, false))
        return false;
    Launch([](BusJob& job) { job.Bus().Listen([&job] { return job.Stopped(); }); }, 0);
    return true;
}

bool SiteEngine::Health(const HealthRequest& request, QString& why, QStringList buses) {
    std::vector<PortSpec> ports;
    size_t perBus = request.numbers.size();
    for (const auto& [bus, numbers] : request.perBus) {
        perBus = std::max(perBus, numbers.size());
        if (!buses.contains(bus))
            buses << bus;
    }
    if (perBus == 0) {
        why = "no readers to check";
        FRefusal = SiteRefusal::Usage;
        return false;
    }
    if (!PortsOf(buses, ports, why) || !Begin(SiteOp::Health, ports, why))
        return false;
    Launch([request](BusJob& job) { HealthJob(job, request); },
           CountsPerBus(request.perBus, request.numbers.size(), request.rounds));
    return true;
}

bool SiteEngine::Exposure(const ExposureRequest& request, const QString& bus, QString& why) {
    std::vector<PortSpec> ports;
    if (!PortsOf({bus}, ports, why) || !Begin(SiteOp::Exposure, ports, why))
        return false;
    if (request.save)
        OpenJournal();
    Launch([request](BusJob& job) { ExposureJob(job, request); }, 0);
    return true;
}

} // namespace zel::commission
