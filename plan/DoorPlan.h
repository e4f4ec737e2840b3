#pragma once
// The door plan: the site, its buses by name, its groups of settings and its doors, each door a
// planned number on one bus with the settings of its group. The installer's own file
// (plan/PlanFile.h); the tool reads it and writes it only when the user saves it.

#include "ports/PortSpec.h"
#include "reader/AddressList.h"
#include "reader/Profile.h"
#include "reader/ReaderSession.h"

#include <QString>

#include <optional>
#include <vector>

namespace zel::commission {

inline constexpr int kFirstDoorNumber = kFirstReader;
inline constexpr int kLastDoorNumber = kLastReader;

struct PlanSite {
    QString name, customer, address, notes;
    QString operatorName; // who commissions it: the report's and the journal's operator
};

struct PlanBus {
    QString name;    // "Riser A"
    QString address; // as the user gave it: COM1, a device path, host:port, rfc2217://...
};

struct DoorGroup {
    QString name; // "Entrance"
    Profile profile;
    bool advanced = false; // the profile may hold advanced settings
};

struct DoorLocation {
    QString building, floor, area;
};

// "A, 2, East wing": the location's parts that are given, as a person reads them.
QString LocationText(const DoorLocation& location);

struct Door {
    QString name; // unique in the plan
    DoorLocation location;
    QString bus;    // a PlanBus's name
    int number = 0; // unique on its bus
    QString group;  // a DoorGroup's name
    std::optional<Model> model;
    QString notes;
};

struct DoorPlan {
    PlanSite site;
    std::vector<PlanBus> buses;
    std::vector<DoorGroup> groups;
    std::vector<Door> doors;

    const PlanBus* Bus(const QString& name) const;
    const DoorGroup* Group(const QString& name) const;
    const Door* DoorNamed(const QString& name) const;
    // The door planned at `number` on `bus`, if any.
    const Door* DoorAt(const QString& bus, int number) const;
};

// Where a fault in a plan lies: the door's index (or -1 for the plan's buses and groups) and the
// field, so that a file names its JSON path and a schedule its row and column.
struct PlanFault {
    enum class Field { None, Name, Bus, Number, Group, Model, Address, Setting };
    int door = -1;
    int bus = -1;
    int group = -1;
    Field field = Field::None;
    QString text; // "door 'Main entrance' is planned twice"
};

// The first fault of the plan: a bus without a name or with an address the tool does not take,
// a group whose profile holds an advanced setting it does not allow, a door named twice, two
// doors at one number of a bus, a number outside 1-255, a door on an unknown bus or group.
std::optional<PlanFault> CheckPlan(const DoorPlan& plan);

// Why a text from a file may not be taken: a control character (a terminal escape; a line break
// or tab only where `lineBreaks`), or a formula a spreadsheet would run. A signed number is no
// formula (a floor -1). Empty when it may.
QString HostileText(const QString& text, bool lineBreaks);

// "KR300T" or "KR300/KR500", in any case.
std::optional<Model> PlannedModel(const QString& name);

} // namespace zel::commission
