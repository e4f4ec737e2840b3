/*
 * Finds the planned door behind a bus and number, and turns a checked plan into the report's own
 * copy of its doors. MakeReportPlan fills a ReportPlan from the verdicts; the punch list, the
 * texts, the JSON and the table cells are then all read from that copy. DoorNames instead keeps a
 * reference to the DoorPlan, which must outlive it. PunchList and DoorAt hand out pointers into
 * `doors`, good only while that vector stays alive and unchanged.
 */
#include "reports/ReportDoors.h"

#include <QDateTime>
#include <QJsonArray>

namespace zel::commission {

// Parses each address once, so that At only has to compare. A bus whose address does not parse is
// left out here and can be found only by the plan's own lookup.
DoorNames::DoorNames(const DoorPlan& plan) : FPlan(plan) {
    for (const PlanBus& b : plan.buses) {
        QString why;
        if (auto port = ParsePort(b.address, why))
            FBuses.push_back({b.name, *port});
    }
}

const Door* DoorNames::At(const QString& bus, int number) const {
    if (const Door* d = FPlan.DoorAt(bus, number))
        return d;
    // The text as given found no door, so the bus is now compared as a parsed port, which finds an
    // address the plan spells differently. The first bus that matches decides, even if it has no
    // door at this number.
    QString why;
    const auto port = ParsePort(bus, why);
    if (!port)
        return nullptr;
    for (const auto& [name, planned] : FBuses)
        if (SameBus(planned, *port))
            return FPlan.DoorAt(name, number);
    return nullptr;
}

QString DoorNames::Text(const QString& bus, int number) const {
    if (const Door* d = At(bus, number))
        return QStringLiteral("%1 (%2, %3)").arg(d->name, d->bus).arg(number);
    return QStringLiteral("reader %1 on %2").arg(number, 3, 10, QChar('0')).arg(bus);
}

std::vector<const ReportDoor*> ReportPlan::PunchList() const {
    std::vector<const ReportDoor*> out;
    for (const ReportDoor& d : doors)
        if (d.state != DoorState::Done)
            out.push_back(&d);
    return out;
}

const ReportDoor* ReportPlan::DoorAt(const QString& bus, int number) const {
    // An address is turned into the plan's name for the bus, because doors are stored under that
    // name. The comparison is by text, so the caller must spell the address as the plan does;
    // anything else is taken for a name.
    QString name = bus;
    for (const PlanBus& b : buses)
        if (b.address == bus)
            name = b.name;
    for (const ReportDoor& d : doors)
        if (d.bus == name && d.number == number)
            return &d;
    return nullptr;
}

ReportPlan MakeReportPlan(const QString& path, const QString& sha256, const DoorPlan& plan,
                          const DoorCheck& check) {
    ReportPlan out;
    out.path = path;
    out.sha256 = sha256;
    out.buses = plan.buses;
    for (const DoorVerdict& v : check.doors) {
        ReportDoor d;
        d.door = v.door.name;
        d.location = LocationText(v.door.location);
        d.bus = v.door.bus;
        d.number = v.door.number;
        d.group = v.door.group;
        d.state = v.state;
        // The state decides which fields are filled: a done door has its verification, any other
        // its reason. The JSON makes the same split.
        if (v.state == DoorState::Done) {
            d.verifiedAt = v.verifiedAt;
            d.verifiedBy = v.verifiedBy;
            d.entry = v.entry;
        } else {
            d.reason = v.reason;
        }
        out.doors.push_back(std::move(d));
    }
    out.unplanned = check.unplanned;
    out.done = check.Count(DoorState::Done);
    out.summary = DoorSummary(check);
    return out;
}

QString AcceptanceText(const ReportPlan& plan) {
    // The subtraction is unsigned, so `done` must not exceed the number of doors. With 40 doors
    // and 31 done it leaves 9 and "doors"; with 39 done it leaves 1 and "door".
    const size_t open = plan.doors.size() - size_t(plan.done);
    if (open == 0)
        return DoorsDoneText(plan) + ": every planned door is done.";
    return QStringLiteral("%1: the punch list names the %2 door%3 still open.")
        .arg(DoorsDoneText(plan))
        .arg(open)
        .arg(open == 1 ? "" : "s");
}

QString DoorsDoneText(const ReportPlan& plan) {
    return QStringLiteral("%1 of %2 doors done").arg(plan.done).arg(plan.doors.size());
}

QJsonObject ReportPlanJson(const ReportPlan& plan) {
    QJsonArray doors, punch, unplanned;
    for (const ReportDoor& d : plan.doors) {
        QJsonObject o{{"door", d.door},   {"location", d.location},
                      {"bus", d.bus},     {"number", d.number},
                      {"group", d.group}, {"state", DoorStateName(d.state)}};
        // Each door carries either "verified" or "reason", never both. The entry is made a qint64
        // because QJsonValue takes that type, and int64_t is a different one on some platforms.
        if (d.state == DoorState::Done)
            o.insert("verified", QJsonObject{{"at", d.verifiedAt},
                                             {"by", d.verifiedBy},
                                             {"entry", qint64{d.entry}}});
        else
            o.insert("reason", d.reason);
        doors.append(o);
    }
    for (const ReportDoor* d : plan.PunchList())
        punch.append(QJsonObject{{"door", d->door},
                                 {"bus", d->bus},
                                 {"number", d->number},
                                 {"state", DoorStateName(d->state)},
                                 {"reason", d->reason}});
    for (const UnplannedReader& u : plan.unplanned)
        unplanned.append(
            QJsonObject{{"bus", u.bus}, {"number", u.number}, {"model", ModelName(u.model)}});
    return {{"path", plan.path},
            {"sha256", plan.sha256},
            {"doors", doors},
            {"punchList", punch},
            {"unplanned", unplanned},
            {"summary", QJsonObject{{"planned", int(plan.doors.size())},
                                    {"done", plan.done},
                                    {"text", plan.summary}}}};
}

QStringList DoorScheduleColumns() {
    return {"Door", "Location", "Bus", "Number", "Group", "State", "Verified"};
}

QString VerifiedText(const ReportDoor& d) {
    if (d.state != DoorState::Done)
        return {};
    // The journal's time is shown in UTC, so 2026-03-01T08:30:00+01:00 becomes 2026-03-01 07:30
    // UTC. A text that is no ISO date is shown as it stands rather than lost.
    const QDateTime at = QDateTime::fromString(d.verifiedAt, Qt::ISODate);
    QString text = at.isValid() ? at.toUTC().toString("yyyy-MM-dd HH:mm 'UTC'") : d.verifiedAt;
    // On a line of its own, so that a table's narrow column breaks it there.
    if (!d.verifiedBy.isEmpty())
        text += "\nby " + d.verifiedBy;
    return text + QStringLiteral(" (#%1)").arg(d.entry);
}

QStringList DoorScheduleCells(const ReportDoor& d) {
    // Same order as DoorScheduleColumns; a change to one needs the same change in the other.
    return {d.door,         d.location,
            d.bus,          QString::number(d.number),
            d.group,        DoorStateName(d.state),
            VerifiedText(d)};
}

QStringList PunchListColumns() {
    return {"Door", "Bus", "Number", "State", "Reason"};
}

QStringList PunchListCells(const ReportDoor& d) {
    // Same order as PunchListColumns.
    return {d.door, d.bus, QString::number(d.number), DoorStateName(d.state), d.reason};
}

} // namespace zel::commission
