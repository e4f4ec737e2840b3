/*
 * Shows a door plan checked against the readers found, as a tree grouped by state, with the
 * buttons that work on it. The pane changes no plan itself: clicks go out as signals, and the
 * owner answers by calling Show with a fresh plan and check, which rebuilds the tree. Each row
 * carries its door name, or its bus and number for an unplanned reader, in item data, and the
 * selection is read and restored through these. UpdateButtons derives all enabled states from the
 * idle flag, the plan, the recent list and the selected row.
 */
#include "ui/site/PlanPane.h"

#include "helpers/SafeText.h"
#include "ui/site/BusMapWidget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zel {

using namespace commission;

namespace {

constexpr int kDoorRole = Qt::UserRole;       // a door's row: its name
constexpr int kBusRole = Qt::UserRole + 1;    // an unplanned reader's row: its plan bus
constexpr int kNumberRole = Qt::UserRole + 2; // and its number
// Marked here and translated by tr() where the heading is made, so the context must stay that of
// PlanPane.
constexpr const char* kUnplannedHeading = QT_TRANSLATE_NOOP("zel::PlanPane", "unplanned readers");

// The states in the order an installer works through them: what needs doing first, done last.
constexpr DoorState kShownOrder[] = {
    DoorState::NotReached, DoorState::Missing,    DoorState::WrongModel, DoorState::Several,
    DoorState::Differs,    DoorState::Unverified, DoorState::Done};

// The button's key, and its hint naming it, as the site view's other buttons have.
template <class B> B* Keyed(B* button, const char* name, QKeyCombination key, const QString& hint) {
    button->setObjectName(QString::fromLatin1(name));
    button->setShortcut(QKeySequence(key));
    // Read back from the button, so the shortcut has to be set before this line; the hint then
    // shows the key as the platform writes it.
    button->setToolTip(hint + " (" + button->shortcut().toString(QKeySequence::NativeText) + ")");
    return button;
}

} // namespace

PlanPane::PlanPane(QWidget* parent) : QWidget(parent) {
    setObjectName("sitePlan");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* files = new QHBoxLayout;
    FOpen = Keyed(new QPushButton(tr("Open plan\u2026"), this), "planOpen",
                  Qt::CTRL | Qt::SHIFT | Qt::Key_P,
                  tr("Open a site's door plan (.zelsite): its buses join the list"));
    auto* recent = new QToolButton(this);
    recent->setText(tr("Recent sites")); // before the key: a button's text sets its own
    FRecent = Keyed(recent, "planRecent", Qt::CTRL | Qt::SHIFT | Qt::Key_R,
                    tr("Open one of the site plans opened or saved before"));
    FRecent->setPopupMode(QToolButton::InstantPopup);
    // Empty at first; SetRecent fills it, and until then the button stays disabled.
    FRecent->setMenu(new QMenu(FRecent));
    FSave =
        Keyed(new QPushButton(tr("Save plan"), this), "planSave", Qt::CTRL | Qt::SHIFT | Qt::Key_S,
              tr("Write the plan with the changes made here; nothing is written before"));
    FImport = Keyed(new QPushButton(tr("Import door schedule\u2026"), this), "planImport",
                    Qt::CTRL | Qt::SHIFT | Qt::Key_I,
                    tr("Make the plan's doors from a door schedule saved as CSV"));
    FTitle = new QLabel(tr("No plan"), this);
    FTitle->setObjectName("planTitle");
    files->addWidget(FOpen);
    files->addWidget(FRecent);
    files->addWidget(FSave);
    files->addWidget(FImport);
    // The stretch gives the title the room that the buttons leave.
    files->addWidget(FTitle, 1);
    layout->addLayout(files);
    FSummary = new QLabel(this);
    FSummary->setObjectName("planSummary");
    FSummary->setWordWrap(true);
    FSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FAdopt = Keyed(new QPushButton(tr("Adopt as door\u2026"), this), "planAdopt",
                   Qt::CTRL | Qt::SHIFT | Qt::Key_A,
                   tr("Plan a door at the selected unplanned reader's number"));
    FMove = Keyed(new QPushButton(tr("Move door\u2026"), this), "planMove",
                  Qt::CTRL | Qt::SHIFT | Qt::Key_M,
                  tr("Plan the selected door at the number its reader really has"));
    auto* changes = new QHBoxLayout;
    changes->addWidget(FSummary, 1);
    changes->addWidget(FAdopt);
    changes->addWidget(FMove);
    layout->addLayout(changes);
    FDoors = new QTreeWidget(this);
    FDoors->setObjectName("planDoors");
    FDoors->setColumnCount(3);
    FDoors->setHeaderLabels({tr("Door"), tr("Bus and number"), tr("Location")});
    // Lets the tree measure one row instead of each, which holds as long as all rows are one line
    // of the same font.
    FDoors->setUniformRowHeights(true);
    FDoors->header()->setStretchLastSection(true);
    // Widths from the font, once: each column fits its heading and a typical value.
    constexpr int kCellPaddingPx = 24;
    const QString typical[] = {tr("Main entrance 2.01"), tr("Riser A, 255")};
    // Only the first two columns get a width, as the last one stretches. The first also needs room
    // for the indentation of the rows under a heading.
    for (int c = 0; c < 2; ++c)
        FDoors->setColumnWidth(c,
                               std::max(FDoors->header()->sectionSizeHint(c),
                                        FDoors->fontMetrics().horizontalAdvance(typical[c]) +
                                            kCellPaddingPx + (c == 0 ? FDoors->indentation() : 0)));
    layout->addWidget(FDoors, 1);
    // What the map adds for a plan, in the colours it draws them in; the lines stay for doors.
    const QString legend =
        tr("On the map: <span style=\"background-color:%1\">&nbsp;&nbsp;&nbsp;&nbsp;"
           "</span> a door whose reader does not answer, "
           "<span style=\"color:%2\">&#9698;</span> a reader no door is planned for")
            .arg(ColourName(BusMapWidget::kMissingDoorFill),
                 ColourName(BusMapWidget::kUnplannedMark));
    FSummary->setToolTip(legend);
    FDoors->setToolTip(legend);
    connect(FOpen, &QPushButton::clicked, this, &PlanPane::openClicked);
    connect(FSave, &QPushButton::clicked, this, &PlanPane::saveClicked);
    connect(FImport, &QPushButton::clicked, this, &PlanPane::importClicked);
    connect(FAdopt, &QPushButton::clicked, this, &PlanPane::adoptClicked);
    connect(FMove, &QPushButton::clicked, this, &PlanPane::moveClicked);
    // Which of Adopt and Move is possible depends on the kind of row selected, so each change of
    // the current row is followed.
    connect(FDoors, &QTreeWidget::currentItemChanged, this, &PlanPane::UpdateButtons);
    // Sets the starting state: no plan and no selection, so Save, Adopt and Move are off.
    UpdateButtons();
}

// Rebuilds the whole tree from the given check and keeps the selection if its door or reader is
// still listed. A null plan empties the pane and shows a hint instead; check is then not used.
void PlanPane::Show(const DoorPlan* plan, const DoorCheck& check, const QString& title) {
    // Both are read before clear() below, which deletes the rows that hold them.
    const QString selectedDoor = SelectedDoor();
    const auto selectedReader = SelectedUnplanned();
    FHasPlan = plan != nullptr;
    FTitle->setText(VisibleText(title));
    FDoors->clear();
    if (!plan) {
        FSummary->setText(tr("Open a plan or import a door schedule to see the site's doors"));
        UpdateButtons();
        return;
    }
    FSummary->setText(VisibleText(DoorSummary(check)));
    // Only states listed in kShownOrder get a group, so a state missing from that table would have
    // its doors left out of the tree.
    for (DoorState state : kShownOrder) {
        if (check.Count(state) == 0)
            continue;
        // The heading carries the count, for example a state's name followed by "(4)". It has no
        // item data, so selecting it counts as neither a door nor a reader.
        auto* heading = new QTreeWidgetItem(
            FDoors, {QStringLiteral("%1 (%2)").arg(DoorStateName(state)).arg(check.Count(state))});
        heading->setFirstColumnSpanned(true);
        for (const DoorVerdict& v : check.doors) {
            if (v.state != state)
                continue;
            auto* row = new QTreeWidgetItem(
                heading, {VisibleText(v.door.name),
                          VisibleText(QStringLiteral("%1, %2").arg(v.door.bus).arg(v.door.number)),
                          VisibleText(LocationText(v.door.location))});
            // The name is stored as the plan has it, apart from the text shown, because
            // SelectedDoor hands it on as the door's key.
            row->setData(0, kDoorRole, v.door.name);
            // The reason for the verdict is given on all three columns; without one, the tooltip
            // repeats the cell's own text, which helps when a column is too narrow.
            for (int c = 0; c < 3; ++c)
                row->setToolTip(c, VisibleText(v.reason.isEmpty() ? row->text(c) : v.reason));
        }
        // Finished doors start folded, so the ones that need work are in view.
        heading->setExpanded(state != DoorState::Done);
    }
    // Readers without a planned door come after all door groups, in one group of their own.
    if (!check.unplanned.empty()) {
        auto* heading = new QTreeWidgetItem(
            FDoors,
            {QStringLiteral("%1 (%2)").arg(tr(kUnplannedHeading)).arg(check.unplanned.size())});
        heading->setFirstColumnSpanned(true);
        for (const UnplannedReader& r : check.unplanned) {
            auto* row = new QTreeWidgetItem(
                heading, {tr("reader %1").arg(r.number, 3, 10, QChar(u'0')),
                          VisibleText(QStringLiteral("%1, %2").arg(r.bus).arg(r.number)),
                          QString(ModelName(r.model))});
            // Bus and number are stored together, since only the pair identifies a reader. The
            // door role stays unset, which keeps Move disabled for these rows.
            row->setData(0, kBusRole, r.bus);
            row->setData(0, kNumberRole, r.number);
        }
        heading->setExpanded(true);
    }
    // Searched by name over all groups, so a door that went from missing to done is found again
    // under its new heading. If it is gone from the plan, nothing is selected.
    if (!selectedDoor.isEmpty())
        SelectDoor(selectedDoor);
    else if (selectedReader)
        SelectUnplanned(selectedReader->first, selectedReader->second);
    // Needed even when the selection did not change, because FHasPlan may have.
    UpdateButtons();
}

// Empty for no selection, a heading or an unplanned reader, as none of these has the door role.
QString PlanPane::SelectedDoor() const {
    const QTreeWidgetItem* item = FDoors->currentItem();
    return item ? item->data(0, kDoorRole).toString() : QString();
}

// The number role tells the rows apart: doors and headings lack it, so they give no value. A row
// therefore never counts as both a door and an unplanned reader.
std::optional<std::pair<QString, int>> PlanPane::SelectedUnplanned() const {
    const QTreeWidgetItem* item = FDoors->currentItem();
    if (!item || !item->data(0, kNumberRole).isValid())
        return std::nullopt;
    return std::pair{item->data(0, kBusRole).toString(), item->data(0, kNumberRole).toInt()};
}

// Walks the rows under every heading, two levels being all the tree has. An unknown name leaves
// the current row as it is. The name should not be empty, since rows without a door read back as
// an empty one; Show checks this first.
void PlanPane::SelectDoor(const QString& name) {
    for (int h = 0; h < FDoors->topLevelItemCount(); ++h)
        for (int i = 0; i < FDoors->topLevelItem(h)->childCount(); ++i)
            if (QTreeWidgetItem* row = FDoors->topLevelItem(h)->child(i);
                row->data(0, kDoorRole).toString() == name)
                FDoors->setCurrentItem(row);
}

// Number and bus must both match, because number 12 on two buses means two readers. isValid comes
// first, as a door's row has no number and would read as 0.
void PlanPane::SelectUnplanned(const QString& bus, int number) {
    for (int h = 0; h < FDoors->topLevelItemCount(); ++h)
        for (int i = 0; i < FDoors->topLevelItem(h)->childCount(); ++i)
            if (QTreeWidgetItem* row = FDoors->topLevelItem(h)->child(i);
                row->data(0, kNumberRole).isValid() &&
                row->data(0, kNumberRole).toInt() == number &&
                row->data(0, kBusRole).toString() == bus)
                FDoors->setCurrentItem(row);
}

QString PlanPane::SummaryText() const {
    return FSummary->text();
}

// The group headings in the order shown, counts included.
QStringList PlanPane::Headings() const {
    QStringList out;
    for (int h = 0; h < FDoors->topLevelItemCount(); ++h)
        out << FDoors->topLevelItem(h)->text(0);
    return out;
}

// Replaces the menu's entries as a whole. The list is kept as well, because UpdateButtons needs to
// know whether it is empty.
void PlanPane::SetRecent(const QStringList& plans) {
    FRecentPlans = plans;
    QMenu* menu = FRecent->menu();
    menu->clear();
    // Each entry holds its own copy of the path and emits that, not the text displayed, so the
    // owner receives the path exactly as it was given.
    for (const QString& path : plans)
        menu->addAction(VisibleText(path), this, [this, path] { emit recentChosen(path); });
    UpdateButtons();
}

// While not idle every button is off, whatever the plan or selection; the tree itself can still be
// browsed.
void PlanPane::SetIdle(bool idle) {
    FIdle = idle;
    UpdateButtons();
}

// The one place that enables buttons. It has to run after any change to the idle flag, the plan,
// the recent list or the current row.
void PlanPane::UpdateButtons() {
    FOpen->setEnabled(FIdle);
    FRecent->setEnabled(FIdle && !FRecentPlans.isEmpty());
    FImport->setEnabled(FIdle);
    FSave->setEnabled(FIdle && FHasPlan);
    // Adopt needs an unplanned reader and Move a door, so the two are not enabled at the same
    // time.
    FAdopt->setEnabled(FIdle && SelectedUnplanned().has_value());
    FMove->setEnabled(FIdle && !SelectedDoor().isEmpty());
}

} // namespace zel
