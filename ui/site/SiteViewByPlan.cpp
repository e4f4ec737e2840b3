// Commissioning by plan from the site view: every door its group's profile in one apply, and the
// doors walked one by one for their readers. The engine runs both; the view only starts, asks
// and shows.
#include "ui/site/BusMapWidget.h"
#include "ui/site/ProfileEditor.h"
#include "ui/site/SiteView.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <memory>

namespace zel {

using namespace commission;

// Turns the open plan into runs of the engine. Both starters first refuse while work is going on,
// then resolve the plan's buses to the labels the engine lists them under, adding those it lacks;
// one bus that fails refuses the whole run. What Run gets is a request holding its own copy of the
// plan and a handler that words the outcome for the summary and the log. The walk's position is
// not stored anywhere: NextDoor works it out from the journal, and the dialog asks it again
// whenever work finishes.
QStringList SiteView::PlanBuses(const QString& what) {
    QStringList labels;
    if (!FPlan) {
        Log(tr("%1 refused: open a plan first").arg(what));
        return labels;
    }
    for (const PlanBus& b : FPlan->buses) {
        QString why;
        const auto port = ParsePort(b.address, why);
        if (!port) {
            Log(tr("%1 refused: bus '%2': %3").arg(what, b.name, why));
            return {};
        }
        // The runs need the engine's own label, which may differ from the address in the plan, so
        // it is looked up again after AddBus instead of using b.address.
        QString listed = FEngine->Buses().ListedAs(*port);
        if (listed.isEmpty() && AddBus(b.address))
            listed = FEngine->Buses().ListedAs(*port);
        if (listed.isEmpty()) {
            Log(tr("%1 refused: bus '%2' (%3) cannot be added").arg(what, b.name, b.address));
            return {};
        }
        labels << listed;
    }
    return labels;
}

bool SiteView::StartApplyPlan(bool confirmed) {
    const QString what = tr("Apply by plan");
    // Comes before PlanBuses because that call can add buses to the engine, which must not happen
    // under a run already going.
    if (Working()) {
        Log(tr("%1 refused: the site view is already working").arg(what));
        return false;
    }
    // Matters only while a group is edited, as those edits go into the plan itself. Values out of
    // range can leave the group with no settings there, and the apply would go out without them.
    if (const QString problem = FEditor->Problem();
        !FEditor->Group().isEmpty() && !problem.isEmpty()) {
        Log(tr("%1 refused: %2").arg(what, problem));
        return false;
    }
    const QStringList buses = PlanBuses(what);
    if (buses.isEmpty())
        return false;
    // PlanBuses gave labels, so a plan is open and FPlan can be dereferenced. After an edit in the
    // view FPlanSha256 is empty, so the request then carries no hash.
    GroupApplyRequest request;
    request.plan = *FPlan;
    request.planPath = FPlanPath;
    request.planSha256 = FPlanSha256;
    // Cleared before Run, not after, so that a name set by the new run is not wiped. If Run
    // refuses, the earlier record's name is put back.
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

// Gives the index of the first door at or after from that is not done, or nothing. With done =
// {yes, yes, no, yes}, from 0 gives 2 and from 3 gives nothing. The journal is opened afresh on
// each call, so a door just finished counts; if it cannot be opened, the doors are judged on an
// empty history.
std::optional<size_t> SiteView::NextDoor(size_t from) const {
    if (!FPlan)
        return std::nullopt;
    std::vector<JournalEntry> history;
    QString error, warning;
    if (const auto journal = Journal::OpenSite(error, warning))
        history = journal->History(0, error);
    const std::vector<bool> done = DoorsAssigned(*FPlan, history);
    for (size_t i = from; i < done.size(); ++i)
        if (!done[i])
            return i;
    return std::nullopt;
}

bool SiteView::StartAssignDoor(size_t door, int shipped) {
    const QString what = tr("Assign by plan");
    if (Working()) {
        Log(tr("%1 refused: the site view is already working").arg(what));
        return false;
    }
    const QStringList buses = PlanBuses(what);
    if (buses.isEmpty())
        return false;
    // Door is an index into the plan's doors, counted from 0, not a reader number. The check has
    // to follow PlanBuses, which is what refuses when no plan is open.
    if (door >= FPlan->doors.size()) {
        Log(tr("%1 refused: no such door in the plan").arg(what));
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
            // Sorts the events by the number they lead to: for door number 12, an event with to =
            // 12 is the assignment and any other is the settings write. A later event of the same
            // kind replaces the earlier one.
            for (const SiteEvent& e : outcome.readers)
                (e.to == d.number ? assigned : written) = &e;
            // The cases run in the order of the work, so the first one that fails is the one
            // reported. Unchanged counts as success, since the reader already holds its group's
            // settings.
            QString text;
            if (!assigned)
                text = tr("%1: nothing answers at %2; connect the reader at %3")
                           .arg(what)
                           .arg(shipped)
                           .arg(d.name);
            else if (assigned->r.status != ReaderStatus::Assigned)
                text = tr("%1 refused: %2").arg(what, assigned->r.error);
            else if (!written || (written->r.status != ReaderStatus::Written &&
                                  written->r.status != ReaderStatus::Unchanged))
                text = tr("%1: %2 has its number %3, but not its group's settings: %4")
                           .arg(what, d.name)
                           .arg(d.number)
                           .arg(written ? written->r.error : tr("it does not answer"));
            else if (const auto next = NextDoor(door + 1))
                text = tr("%1: %2 is done; %3").arg(what, d.name, ConnectPrompt(*FPlan, *next));
            else
                text =
                    tr("%1: %2 is done; every door of the plan has its reader").arg(what, d.name);
            FSummary->setText(text);
            Log(text);
        });
}

void SiteView::AssignPlanClick() {
    constexpr int kAssignTextChars = 60; // the status line's width, in characters
    auto* dialog = new QDialog(this);
    dialog->setObjectName("siteAssignPlanDialog");
    dialog->setWindowTitle(tr("Assign by plan"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* shipped = new QSpinBox(dialog);
    shipped->setObjectName("assignShipped");
    shipped->setRange(BusMap::kFirst, BusMap::kLast);
    shipped->setValue(1);
    auto* door = new QLabel(dialog);
    door->setObjectName("assignDoor");
    door->setWordWrap(true);
    auto* status = new QLabel(dialog);
    status->setObjectName("assignStatus");
    status->setWordWrap(true);
    // A minimum for wrapped text, so that long messages do not fold into a narrow column: at 7
    // pixels a character it is 420 pixels.
    status->setMinimumWidth(status->fontMetrics().averageCharWidth() * kAssignTextChars);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    QPushButton* assign = buttons->addButton(tr("Assign door"), QDialogButtonBox::ActionRole);
    assign->setObjectName("assignDoorButton");
    QPushButton* back = buttons->addButton(tr("Back"), QDialogButtonBox::ActionRole);
    back->setObjectName("assignBack");
    QPushButton* skip = buttons->addButton(tr("Skip"), QDialogButtonBox::ActionRole);
    skip->setObjectName("assignSkip");
    auto* form = new QFormLayout(dialog);
    form->addRow(tr("Shipped at:"), shipped);
    form->addRow(door);
    form->addRow(status);
    form->addRow(buttons);
    // Where the walk is: the first door the journal has not done, so that it resumes.
    auto at = std::make_shared<std::optional<size_t>>(NextDoor());
    // The handlers below outlive this function, so they share the position through a shared_ptr: a
    // move made by one is seen by the others.
    const auto show = [this, at, door, assign, skip, back] {
        door->setText(*at ? ConnectPrompt(*FPlan, **at)
                          : tr("Every door of the plan has its reader."));
        assign->setEnabled(at->has_value());
        skip->setEnabled(at->has_value());
        // Off at door 0, where **at - 1 would wrap round, the index being unsigned. It is on again
        // once the walk has ended, to return to the last door.
        back->setEnabled(!at->has_value() || **at > 0);
    };
    show();
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    connect(assign, &QPushButton::clicked, dialog, [this, at, shipped, status] {
        // The position stays put here; it moves on only when the work has finished. On a refusal
        // the status keeps its text and the reason is in the log.
        if (*at && StartAssignDoor(**at, shipped->value()))
            status->setText(tr("Working\u2026"));
    });
    // Nothing is recorded for a skipped door, so the walk meets it again when the dialog is next
    // opened.
    connect(skip, &QPushButton::clicked, dialog, [this, at, show] {
        *at = NextDoor(**at + 1);
        show();
    });
    connect(back, &QPushButton::clicked, dialog, [this, at, show] {
        // Back means that door again, done or not.
        *at = *at ? **at - 1 : FPlan->doors.size() - 1;
        show();
    });
    connect(this, &SiteView::workFinished, dialog, [this, at, status, show] {
        status->setText(Summary());
        // The signal tells that work ended, not that it succeeded, so the journal decides. At door
        // 3, NextDoor(3) returning 3 means not done, and the walk stays; returning 5 means done,
        // and the walk goes to 5.
        if (*at && NextDoor(**at) != *at) // that door is done now: the next one
            *at = NextDoor(**at + 1);
        show();
    });
    // Queued, so that it runs after the handler above has set the new texts and the dialog is
    // sized to them.
    connect(this, &SiteView::workFinished, dialog, &QWidget::adjustSize, Qt::QueuedConnection);
    dialog->show();
}

} // namespace zel
