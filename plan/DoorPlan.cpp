/*
 * Finds buses, groups and doors in a plan, checks the plan as a whole, and judges single texts and
 * model names that come from files. The check goes through buses, then groups, then doors, and
 * stops at the first fault, which carries the index of the bus, group or door so that a caller can
 * point to its place. Doors refer to buses and groups by name, which is why those names are proved
 * unique first.
 */
#include "plan/DoorPlan.h"

#include "helpers/SafeText.h"

#include <QHash>
#include <QSet>

namespace zel::commission {

// A linear search with an exact, case-sensitive match. The pointer leads into the plan's own
// vector, so it must not be kept across a change to that vector. The other lookups work alike.
const PlanBus* DoorPlan::Bus(const QString& name) const {
    for (const PlanBus& b : buses)
        if (b.name == name)
            return &b;
    return nullptr;
}

const DoorGroup* DoorPlan::Group(const QString& name) const {
    for (const DoorGroup& g : groups)
        if (g.name == name)
            return &g;
    return nullptr;
}

const Door* DoorPlan::DoorNamed(const QString& name) const {
    for (const Door& d : doors)
        if (d.name == name)
            return &d;
    return nullptr;
}

// CheckPlan allows one door at a number of a bus. On a plan not yet checked, this gives the first
// match.
const Door* DoorPlan::DoorAt(const QString& bus, int number) const {
    for (const Door& d : doors)
        if (d.bus == bus && d.number == number)
            return &d;
    return nullptr;
}

QString HostileText(const QString& text, bool lineBreaks) {
    for (QChar c : text) {
        const ushort u = c.unicode();
        // With lineBreaks only newline and tab pass; a carriage return is still refused. DEL and
        // 0x80 to 0x9f count as control characters too. The code is shown as two hex digits, an
        // escape as \x1b.
        if ((u < 0x20 && !(lineBreaks && (u == '\n' || u == '\t'))) || (u >= 0x7f && u < 0xa0))
            return QStringLiteral("a control character (\\x%1)").arg(u, 2, 16, QChar(u'0'));
    }
    if (text.isEmpty())
        return {};
    const QChar first = text[0];
    bool number = false;
    text.toDouble(&number);
    // "-1" parses as a number and passes, while "-1+A1" does not parse and counts as a formula. A
    // leading = or @ is refused whatever follows.
    if (first == u'=' || first == u'@' || ((first == u'+' || first == u'-') && !number))
        return "a formula";
    return {};
}

// Gives nothing for an unknown name, so the caller can tell a wrong model from one left out.
std::optional<Model> ModelFromName(const QString& name) {
    for (Model m : {Model::T, Model::Std})
        if (name.compare(QLatin1String(ModelName(m)), Qt::CaseInsensitive) == 0)
            return m;
    return std::nullopt;
}

namespace {

using Field = PlanFault::Field;

// Names come from the plan's file, so they are cleaned before they reach a message.
QString Quoted(const QString& text) {
    return "'" + TerminalText(text) + "'";
}

std::optional<PlanFault> CheckBuses(const DoorPlan& plan) {
    QSet<QString> names;
    for (int i = 0; i < int(plan.buses.size()); ++i) {
        const PlanBus& b = plan.buses[size_t(i)];
        if (b.name.trimmed().isEmpty())
            return PlanFault{-1, i, -1, Field::Name, "a bus needs a name"};
        if (names.contains(b.name))
            return PlanFault{-1, i, -1, Field::Name, "bus " + Quoted(b.name) + " is named twice"};
        names.insert(b.name);
        QString why;
        const auto port = ParsePort(b.address, why);
        if (!port)
            return PlanFault{-1, i, -1, Field::Address, why};
        // One bus, one name: two names for one line would scan it twice.
        for (int j = 0; j < i; ++j) {
            // Each earlier address already passed ParsePort in its own turn. The parsed ports are
            // compared, not the texts, so that two spellings of one line can be matched.
            const auto other = ParsePort(plan.buses[size_t(j)].address, why);
            if (other && SameBus(*other, *port))
                return PlanFault{-1, i, -1, Field::Address,
                                 "the bus of " + Quoted(plan.buses[size_t(j)].name) + " again"};
        }
    }
    return std::nullopt;
}

std::optional<PlanFault> CheckGroups(const DoorPlan& plan) {
    QSet<QString> names;
    for (int i = 0; i < int(plan.groups.size()); ++i) {
        const DoorGroup& g = plan.groups[size_t(i)];
        if (g.name.trimmed().isEmpty())
            return PlanFault{-1, -1, i, Field::Name, "a group needs a name"};
        if (names.contains(g.name))
            return PlanFault{-1, -1, i, Field::Name, "group " + Quoted(g.name) + " is named twice"};
        names.insert(g.name);
        // Each s.param must point to a parameter. The value is checked before the advanced flag,
        // so a bad value in an advanced setting is reported as a bad value.
        for (const SettingChange& s : g.profile.settings) {
            if (const QString why = CheckValue(*s.param, s.value); !why.isEmpty())
                return PlanFault{-1, -1, i, Field::Setting, why};
            if (s.param->advanced && !g.advanced)
                return PlanFault{-1, -1, i, Field::Setting,
                                 QString(s.param->name) +
                                     ": an advanced setting, and the group does not allow them"};
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<PlanFault> CheckPlan(const DoorPlan& plan) {
    if (auto fault = CheckBuses(plan))
        return fault;
    if (auto fault = CheckGroups(plan))
        return fault;
    QHash<QString, int> names;
    QHash<QString, int> numbers; // "bus\nnumber" -> door
    for (int i = 0; i < int(plan.doors.size()); ++i) {
        const Door& d = plan.doors[size_t(i)];
        if (d.name.trimmed().isEmpty())
            return PlanFault{i, -1, -1, Field::Name, "a door needs a name"};
        if (auto it = names.constFind(d.name); it != names.cend())
            return PlanFault{i, -1, -1, Field::Name,
                             "door " + Quoted(d.name) + " is planned twice"};
        names.insert(d.name, i);
        if (!plan.Bus(d.bus))
            return PlanFault{i, -1, -1, Field::Bus, "unknown bus " + Quoted(d.bus)};
        if (d.number < kFirstDoorNumber || d.number > kLastDoorNumber)
            return PlanFault{i, -1, -1, Field::Number,
                             QStringLiteral("number %1 is outside %2-%3")
                                 .arg(d.number)
                                 .arg(kFirstDoorNumber)
                                 .arg(kLastDoorNumber)};
        // The line break keeps bus and number apart. Without it, bus "A1" with number 2 and bus
        // "A" with number 12 would share the key "A12".
        const QString at = d.bus + '\n' + QString::number(d.number);
        // The stored index leads to the door that took the number first. Both names go in with one
        // arg call, so a "%3" inside a bus name is left as it is.
        if (auto it = numbers.constFind(at); it != numbers.cend())
            return PlanFault{i, -1, -1, Field::Number,
                             QStringLiteral("number %1 on %2 is planned for %3 already")
                                 .arg(d.number)
                                 .arg(Quoted(d.bus), Quoted(plan.doors[size_t(it.value())].name))};
        numbers.insert(at, i);
        if (!plan.Group(d.group))
            return PlanFault{i, -1, -1, Field::Group, "unknown group " + Quoted(d.group)};
    }
    return std::nullopt;
}

} // namespace zel::commission
