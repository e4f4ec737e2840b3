#pragma once
// The doors of a report run with a plan: the door schedule (each door with its state and who
// verified it when), the punch list of doors not done with the reason, and the count of doors
// done of doors planned that the site manager signs.

#include "plan/DoorStates.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace zel::commission {

// The doors of a plan by the bus a run or the journal names (the plan's address however it is
// spelled, or the plan's name for it) and the number.
class DoorNames {
public:
    explicit DoorNames(const DoorPlan& plan);
    const Door* At(const QString& bus, int number) const;
    // "Server room (Riser B, 27)"; "reader 027 on COM1" where no door is planned.
    QString Text(const QString& bus, int number) const;

private:
    const DoorPlan& FPlan;
    std::vector<std::pair<QString, PortSpec>> FBuses; // the plan's name, its address
};

struct ReportDoor {
    QString door, location, bus;
    int number = 0;
    QString group;
    DoorState state = DoorState::Missing;
    QString verifiedAt, verifiedBy; // done: the journal entry's start and operator
    int64_t entry = 0;
    QString reason; // not done: why
};

struct ReportPlan {
    QString path, sha256; // the plan's file
    std::vector<PlanBus> buses;
    std::vector<ReportDoor> doors; // in the plan's order
    std::vector<UnplannedReader> unplanned;
    int done = 0;
    QString summary; // "31 of 40 doors done; 2 missing; 1 unplanned reader at 19 on Riser A"

    std::vector<const ReportDoor*> PunchList() const; // the doors not done, in order
    // The door planned at `number` of a bus named by the plan's name or its address.
    const ReportDoor* DoorAt(const QString& bus, int number) const;
};

// The report's doors from the verdict on a plan's doors; copies what it keeps, so the plan
// need not outlive it.
ReportPlan MakeReportPlan(const QString& path, const QString& sha256, const DoorPlan& plan,
                          const DoorCheck& check);

// "31 of 40 doors done"
QString DoorsDoneText(const ReportPlan& plan);
// Above the signatures: "31 of 40 doors done: the punch list names the 9 doors still open."
QString AcceptanceText(const ReportPlan& plan);

QJsonObject ReportPlanJson(const ReportPlan& plan);

// The door schedule's and the punch list's columns and cells, shared by HTML and PDF.
QStringList DoorScheduleColumns();
QStringList DoorScheduleCells(const ReportDoor& door);
QStringList PunchListColumns();
QStringList PunchListCells(const ReportDoor& door);
// "2026-03-01 07:30 UTC", "by A. Fitter (#12)" on two lines, empty when not verified.
QString VerifiedText(const ReportDoor& door);

} // namespace zel::commission
