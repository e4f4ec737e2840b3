/*
 * Matches what is known of the site's readers to a door plan, and makes changed copies of that
 * plan. Plan and site may spell one bus differently, so PlanBusOf and SiteBusOf translate between
 * them by SameBusText. FindingsOf first settles which buses are lost and then collects readers
 * from the rest. AdoptReader and MoveDoor edit a copy and hand it out only when CheckPlan finds no
 * fault, leaving the caller's plan as it was.
 */
#include "engine/PlanFindings.h"

#include "ports/PortSpec.h"

namespace zel::commission {

namespace {

QString Refused(const DoorPlan& plan) {
    const auto fault = CheckPlan(plan);
    return fault ? fault->text : QString();
}

} // namespace

QString PlanBusOf(const DoorPlan& plan, const QString& siteBus) {
    for (const PlanBus& b : plan.buses)
        if (SameBusText(b.address, siteBus))
            return b.name;
    return {};
}

QString SiteBusOf(const DoorPlan& plan, const QString& planBus, const QStringList& siteBuses) {
    const PlanBus* b = plan.Bus(planBus);
    if (!b)
        return {};
    for (const QString& s : siteBuses)
        if (SameBusText(b->address, s))
            return s;
    return {};
}

PlanFindings FindingsOf(const DoorPlan& plan, const SiteState& state, const QStringList& siteBuses,
                        const std::vector<BusState>& busStates) {
    PlanFindings found;
    for (const PlanBus& b : plan.buses) {
        const QString site = SiteBusOf(plan, b.name, siteBuses);
        if (site.isEmpty()) {
            found.lost[b.name] = QStringLiteral("%1 is not on the site's list").arg(b.address);
            continue;
        }
        // A listed bus with no state entry is not lost; it takes an entry saying it was not
        // reached.
        for (const BusState& s : busStates)
            if (s.bus == site && s.reach != BusReach::Reached)
                found.lost[b.name] = s.cause;
    }
    // Runs after the bus loop because `lost` must be complete here: readers on a lost bus are left
    // out, as are absent ones and those on buses outside the plan.
    for (const SiteReader& r : state.Readers()) {
        const QString bus = PlanBusOf(plan, r.bus);
        if (bus.isEmpty() || found.lost.count(bus) || r.status == ReaderStatus::Absent)
            continue;
        FoundReader f;
        f.bus = bus;
        f.number = r.number;
        f.model = r.model;
        // A block is passed on only while fresh. A stale one is withheld and the error asks for a
        // new scan; with no block at all, the reader's own error is used, or "not read yet" when
        // that is empty.
        if (r.Fresh())
            f.block = r.block;
        else
            f.error = r.block ? QStringLiteral("written since it was read: scan again")
                              : (r.error.isEmpty() ? QStringLiteral("not read yet") : r.error);
        found.readers.push_back(std::move(f));
    }
    return found;
}

std::optional<DoorPlan> AdoptReader(const DoorPlan& plan, const QString& bus, int number,
                                    const QString& name, const QString& group, QString& error) {
    // Checked ahead of CheckPlan so that the message can name the door already there.
    if (const Door* d = plan.DoorAt(bus, number)) {
        error = QStringLiteral("door '%1' is planned at %2 on %3 already")
                    .arg(d->name)
                    .arg(number)
                    .arg(bus);
        return std::nullopt;
    }
    DoorPlan adopted = plan;
    Door door;
    door.name = name.trimmed();
    door.bus = bus;
    door.number = number;
    door.group = group;
    adopted.doors.push_back(std::move(door));
    // The assignment also clears `error` on success, so no older text is left in it.
    if (error = Refused(adopted); !error.isEmpty())
        return std::nullopt;
    return adopted;
}

std::optional<DoorPlan> MoveDoor(const DoorPlan& plan, const QString& name, int number,
                                 QString& error) {
    const Door* d = plan.DoorNamed(name);
    if (!d) {
        error = QStringLiteral("the plan has no door '%1'").arg(name);
        return std::nullopt;
    }
    // Comparing with `d` lets a door be moved to the number it already has.
    if (const Door* other = plan.DoorAt(d->bus, number); other && other != d) {
        error = QStringLiteral("door '%1' is planned at %2 on %3 already")
                    .arg(other->name)
                    .arg(number)
                    .arg(d->bus);
        return std::nullopt;
    }
    DoorPlan moved = plan;
    for (Door& x : moved.doors)
        if (x.name == name)
            x.number = number;
    if (error = Refused(moved); !error.isEmpty())
        return std::nullopt;
    return moved;
}

// For bus North and number 12 this tries "North 12", then "North 12 (2)", "North 12 (3)" and so on
// until no door has the name; the bound on `i` keeps the search finite.
QString AdoptedDoorName(const DoorPlan& plan, const QString& bus, int number) {
    const QString base = QStringLiteral("%1 %2").arg(bus).arg(number);
    QString name = base;
    for (int i = 2; plan.DoorNamed(name) && i <= kLastDoorNumber + 1; ++i)
        name = QStringLiteral("%1 (%2)").arg(base).arg(i);
    return name;
}

} // namespace zel::commission
