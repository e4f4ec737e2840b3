#pragma once
// The site view's door plan pane: the plan's file buttons, the one sentence that sums up the
// doors, the doors listed by state with counts and the readers no door is planned for, and the
// two changes made from here (adopt a reader as a door, move a door). It only shows; the site
// view owns the plan and asks.

#include "plan/DoorStates.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace zel {

class PlanPane : public QWidget {
    Q_OBJECT
public:
    explicit PlanPane(QWidget* parent = nullptr);

    // The plan's doors as judged; no plan: the pane says how to open one.
    void Show(const commission::DoorPlan* plan, const commission::DoorCheck& check,
              const QString& title);
    // The door of the selected row, or empty.
    QString SelectedDoor() const;
    // The unplanned reader of the selected row: its plan bus and number.
    std::optional<std::pair<QString, int>> SelectedUnplanned() const;
    // Selects the row of door `name`, or of the unplanned reader at `number` on `bus`.
    void SelectDoor(const QString& name);
    void SelectUnplanned(const QString& bus, int number);
    QString SummaryText() const;
    // The state headings as shown: "missing (2)", "done (31)", "unplanned readers (1)".
    QStringList Headings() const;
    void SetIdle(bool idle);
    // The plans Recent sites offers, newest first.
    void SetRecent(const QStringList& plans);
    QStringList Recent() const { return FRecentPlans; }

signals:
    void openClicked();
    void recentChosen(const QString& path);
    void saveClicked();
    void importClicked();
    void adoptClicked();
    void moveClicked();

private:
    void UpdateButtons();

    QPushButton* FOpen = nullptr;
    QToolButton* FRecent = nullptr;
    QStringList FRecentPlans;
    QPushButton* FSave = nullptr;
    QPushButton* FImport = nullptr;
    QPushButton* FAdopt = nullptr;
    QPushButton* FMove = nullptr;
    QLabel* FTitle = nullptr;
    QLabel* FSummary = nullptr;
    QTreeWidget* FDoors = nullptr;
    bool FHasPlan = false;
    bool FIdle = true;
};

} // namespace zel
