#pragma once
// The door plan beside what the site view knows: the site's buses matched to the plan's by
// address however they were typed, the readers a scan found as the door states' input, and the
// few changes the installer makes to a plan in the window (a reader adopted as a door, a door
// moved to the number its reader has). The faces only show and ask.

#include "engine/SiteState.h"
#include "plan/DoorStates.h"
#include "reports/Report.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zel::commission {

// The plan's name of the site bus `siteBus` (an address as the site lists it), or empty.
QString PlanBusOf(const DoorPlan& plan, const QString& siteBus);
// The site bus of the plan's bus `planBus` among `siteBuses`, or empty.
QString SiteBusOf(const DoorPlan& plan, const QString& planBus, const QStringList& siteBuses);

// What the scans of the site's buses found on the plan's buses: each reader that answered, by
// the plan's bus name; a plan bus not on the site's list, or one the last job could not reach,
// is lost with its cause.
PlanFindings FindingsOf(const DoorPlan& plan, const SiteState& state, const QStringList& siteBuses,
                        const std::vector<BusState>& busStates);

// The plan with a new door `name` at `number` on the plan's bus `bus`, of group `group`: nothing,
// with `error`, when the number has a door already or the plan would be refused.
std::optional<DoorPlan> AdoptReader(const DoorPlan& plan, const QString& bus, int number,
                                    const QString& name, const QString& group, QString& error);
// The plan with door `name` planned at `number` instead: nothing, with `error`, when there is
// no such door or another door has that number on its bus.
std::optional<DoorPlan> MoveDoor(const DoorPlan& plan, const QString& name, int number,
                                 QString& error);

// A free name for a door adopted at `number` on `bus`: "Riser A 19", "Riser A 19 (2)".
QString AdoptedDoorName(const DoorPlan& plan, const QString& bus, int number);

} // namespace zel::commission
