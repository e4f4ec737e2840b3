// Assign by plan: one door at a time, the assign of its bus to its number with its group's
// settings; the sentence both faces ask with, and which doors the journal has done.
#include "engine/SiteEngine.h"
#include "plan/PlanFile.h"

#include <QSet>

namespace zel::commission {

namespace {

// The plan's bus a journal's bus label is, or -1.
int PlanBusOf(const DoorPlan& plan, const QString& label) {
    QString why;
    const auto port = ParsePort(label, why);
    for (size_t i = 0; i < plan.buses.size(); ++i) {
        const auto planned = ParsePort(plan.buses[i].address, why);
        // Equal text matches even when the address does not parse. Otherwise both must parse and
        // SameBus decides, so a journal label in another spelling still finds its bus.
        if (plan.buses[i].address == label || (port && planned && SameBus(*port, *planned)))
            return static_cast<int>(i);
    }
    return -1;
}

QString Key(int bus, int number) {
    return QStringLiteral("%1/%2").arg(bus).arg(number);
}

} // namespace

// The index counts from 0 and the prompt from 1, so index 0 reads "Door 1"; an index past the end
// makes at() throw. Empty location parts drop out: building A, no floor and area Lobby give " (A,
// Lobby)", and with no parts the brackets go too.
QString ConnectPrompt(const DoorPlan& plan, size_t door) {
    const Door& d = plan.doors.at(door);
    QStringList where;
    for (const QString& part : {d.location.building, d.location.floor, d.location.area})
        if (!part.isEmpty())
            where << part;
    return QStringLiteral("Connect the reader at Door %1 — %2%3, planned %4")
        .arg(door + 1)
        .arg(d.name, where.isEmpty() ? QString() : " (" + where.join(", ") + ")")
        .arg(d.number);
}

// Relies on history running newest first. A door is done when an assign renumbered a reader to its
// number and a record met earlier in the walk shows that number written or unchanged. With bus
// index 0, Written at 12 puts "0/12" in `written`, and an older assign's Renumbered to 12 then
// adds it to `assigned`. A renumbering alone is not enough.
std::vector<bool> DoorsAssigned(const DoorPlan& plan, const std::vector<JournalEntry>& history) {
    QSet<QString> written; // bus/number a newer entry wrote (or found) as it wanted
    QSet<QString> assigned;
    for (const JournalEntry& e : history) {
        // An entry that was undone counts for nothing, and neither does the undo itself.
        if (e.undoneBy != 0 || e.kind == JournalKind::Undo)
            continue;
        for (const JournalReader& r : e.readers) {
            const int bus = PlanBusOf(plan, r.bus);
            if (bus < 0)
                continue;
            if (e.kind == JournalKind::Assign && r.status == ReaderStatus::Renumbered &&
                written.contains(Key(bus, r.renumberedTo)))
                assigned.insert(Key(bus, r.renumberedTo));
            else if (r.status == ReaderStatus::Written || r.status == ReaderStatus::Unchanged)
                written.insert(Key(bus, r.reader));
        }
    }
    std::vector<bool> done;
    for (const Door& d : plan.doors) {
        // A door whose bus name matches no plan bus keeps -1. Journal records with a negative bus
        // were skipped above, so its key is never in `assigned`.
        int bus = -1;
        for (size_t i = 0; i < plan.buses.size(); ++i)
            if (plan.buses[i].name == d.bus)
                bus = static_cast<int>(i);
        done.push_back(assigned.contains(Key(bus, d.number)));
    }
    return done;
}

// Fills labelOf from the plan's bus name to the site's label for it. One unlisted bus refuses the
// whole plan, even if the door at hand is on another; labelOf may then hold the buses before it.
SiteEngine::Refused SiteEngine::PlanBusLabels(const DoorPlan& plan, const QString& path,
                                              std::map<QString, QString>& labelOf) const {
    if (const auto fault = CheckPlan(plan))
        return SiteRefusal{RefusalKind::Usage,
                           path + ": " + FaultPath(*fault) + ": " + fault->text};
    for (const PlanBus& b : plan.buses) {
        QString why;
        const auto port = ParsePort(b.address, why);
        const QString listed = port ? FBuses.ListedAs(*port) : QString();
        if (listed.isEmpty())
            return SiteRefusal{RefusalKind::Usage,
                               QStringLiteral("bus '%1' of the plan (%2) is not on the list of "
                                              "buses; nothing written")
                                   .arg(b.name, b.address)};
        labelOf[b.name] = listed;
    }
    return std::nullopt;
}

Started SiteEngine::AssignDoor(const DoorAssignRequest& request) {
    const DoorPlan& plan = request.plan;
    if (request.door >= plan.doors.size())
        return SiteRefusal{RefusalKind::Usage, "no such door in the plan"};
    std::map<QString, QString> labelOf;
    if (auto refused = PlanBusLabels(plan, {}, labelOf))
        return *refused;
    const Door& door = plan.doors[request.door];
    // With shipped 1 and a door planned at 1, the new reader already answers at its planned
    // number.
    if (door.number == request.shipped)
        return SiteRefusal{RefusalKind::Usage,
                           QStringLiteral("door '%1' is planned at %2, the number new readers "
                                          "answer at: nothing to assign")
                               .arg(door.name)
                               .arg(door.number)};
    AssignRequest assign;
    assign.shipped = request.shipped;
    // One number and one reader keep the run to this door.
    assign.numbers = {door.number};
    assign.model = request.model;
    assign.probeMs = request.probeMs;
    assign.readers = 1;
    assign.wait = request.wait;
    assign.settings = plan.Group(door.group)->profile.settings; // CheckPlan found the group
    return Assign(assign, labelOf.at(door.bus));
}

} // namespace zel::commission
