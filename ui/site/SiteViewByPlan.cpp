// Commissioning by plan from the site view: every door its group's profile in one apply, and the
// doors walked one by one for their readers. The engine runs both; the view only starts, asks
// and shows.
#include "ui/site/SiteView.h"

#include <QLabel>

namespace zel {

using namespace commission;

void SiteView::SetPlan(std::optional<DoorPlan> plan, const QString& path, const QString& sha256) {
    FPlan = std::move(plan);
    FPlanPath = FPlan ? path : QString();
    FPlanSha256 = FPlan ? sha256 : QString();
}

QStringList SiteView::PlanBuses(const QString& what) {
    QStringList labels;
    if (!FPlan) {
        Log(what + " refused: open a plan first");
        return labels;
    }
    for (const PlanBus& b : FPlan->buses) {
        QString why;
        const auto port = ParsePort(b.address, why);
        if (!port) {
            Log(what + " refused: bus '" + b.name + "': " + why);
            return {};
        }
        QString listed = FEngine->Buses().ListedAs(*port);
        if (listed.isEmpty() && AddBus(b.address))
            listed = FEngine->Buses().ListedAs(*port);
        if (listed.isEmpty()) {
            Log(what + " refused: bus '" + b.name + "' (" + b.address + ") cannot be added");
            return {};
        }
        labels << listed;
    }
    return labels;
}

bool SiteView::StartApplyPlan(bool confirmed) {
    const QString what = QStringLiteral("Apply by plan");
    if (Working()) {
        Log(what + " refused: the site view is already working");
        return false;
    }
    const QStringList buses = PlanBuses(what);
    if (buses.isEmpty())
        return false;
    GroupApplyRequest request;
    request.plan = *FPlan;
    request.planPath = FPlanPath;
    request.planSha256 = FPlanSha256;
    const QString recordBefore = FRecordName;
    FRecordName.clear();
    const bool started = Run(
        what, buses, [this, request]() { return FEngine->ApplyGroups(request); },
        [this, what](const SiteOutcome& outcome) {
            FSummary->setText(SummaryOf(what, outcome));
            Log(FSummary->text());
        });
    if (!started) {
        FRecordName = recordBefore;
        return false;
    }
    FConfirmed = confirmed;
    FApplied = true;
    return true;
}

std::optional<size_t> SiteView::NextDoor() const {
    if (!FPlan)
        return std::nullopt;
    std::vector<JournalEntry> history;
    QString error, warning;
    if (const auto journal = Journal::OpenSite(error, warning))
        history = journal->History(0, error);
    const std::vector<bool> done = DoorsAssigned(*FPlan, history);
    for (size_t i = 0; i < done.size(); ++i)
        if (!done[i])
            return i;
    return std::nullopt;
}

bool SiteView::StartAssignDoor(size_t door, int shipped) {
    const QString what = QStringLiteral("Assign by plan");
    if (Working()) {
        Log(what + " refused: the site view is already working");
        return false;
    }
    const QStringList buses = PlanBuses(what);
    if (buses.isEmpty())
        return false;
    if (door >= FPlan->doors.size()) {
        Log(what + " refused: no such door in the plan");
        return false;
    }
    DoorAssignRequest request;
    request.plan = *FPlan;
    request.door = door;
    request.shipped = shipped;
    request.wait = false; // the installer connects the reader first
    Log(ConnectPrompt(*FPlan, door));
    return Run(
        what, buses, [this, request]() { return FEngine->AssignDoor(request); },
        [this, what, door, shipped](const SiteOutcome& outcome) {
            const Door& d = FPlan->doors[door];
            const SiteEvent* assigned = nullptr;
            const SiteEvent* written = nullptr;
            for (const SiteEvent& e : outcome.readers)
                (e.to == d.number ? assigned : written) = &e;
            QString text;
            if (!assigned)
                text = QStringLiteral("%1: nothing answers at %2; connect the reader at %3")
                           .arg(what)
                           .arg(shipped)
                           .arg(d.name);
            else if (assigned->r.status != ReaderStatus::Assigned)
                text = what + " refused: " + assigned->r.error;
            else if (!written || (written->r.status != ReaderStatus::Written &&
                                  written->r.status != ReaderStatus::Unchanged))
                text = QStringLiteral("%1: %2 has its number %3, but not its group's settings: %4")
                           .arg(what, d.name)
                           .arg(d.number)
                           .arg(written ? written->r.error : QStringLiteral("it does not answer"));
            else if (const auto next = NextDoor())
                text = QStringLiteral("%1: %2 is done; %3")
                           .arg(what, d.name, ConnectPrompt(*FPlan, *next));
            else
                text = what + ": " + d.name + " is done; every door of the plan has its reader";
            FSummary->setText(text);
            Log(text);
        });
}

} // namespace zel
