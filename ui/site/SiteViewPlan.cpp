// The site view's door plan: open, import and save it, the doors' states in the plan pane, the
// table and the map, and the two changes made to the plan in the window.
#include "engine/PlanFindings.h"
#include "plan/PlanFile.h"
#include "reports/DoorFindings.h"
#include "ui/WindowSettings.h"
#include "ui/site/BusMapWidget.h"
#include "ui/site/PlanPane.h"
#include "ui/site/ProfileEditor.h"
#include "ui/site/ScheduleImportDialog.h"
#include "ui/site/SiteView.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>

namespace zel {

using namespace commission;

namespace {

// Marked here for extraction and translated where it is used, by tr(kPlanFilter): a namespace
// constant is set up before a translator can be installed. The context must stay zel::SiteView, or
// tr() finds no translation.
constexpr const char* kPlanFilter =
    QT_TRANSLATE_NOOP("zel::SiteView", "Site plans (*.zelsite);;All files (*)");

} // namespace

void SiteView::BuildPlanPane() {
    FPlanPane = new PlanPane(this);
    FPanes->addTab(FPlanPane, tr("Doors"));
    connect(FPlanPane, &PlanPane::openClicked, this, &SiteView::OpenPlanClick);
    connect(FPlanPane, &PlanPane::recentChosen, this,
            [this](const QString& path) { OpenPlan(path); });
    connect(FPlanPane, &PlanPane::saveClicked, this, &SiteView::SavePlanClick);
    connect(FPlanPane, &PlanPane::importClicked, this, &SiteView::ImportClick);
    connect(FPlanPane, &PlanPane::adoptClicked, this, &SiteView::AdoptClick);
    connect(FPlanPane, &PlanPane::moveClicked, this, &SiteView::MoveClick);
    // The end of a run can change both the readers' states and the journal, and the doors are
    // judged from the two, so they are judged again then.
    connect(this, &SiteView::workFinished, this, &SiteView::UpdateDoors);
}

// True means the caller may replace the plan: there was nothing to lose, the changes were saved,
// or the user gave them up. On No the changed flag stays set, so the plan still counts as changed
// if the caller stops later.
bool SiteView::KeepPlanChanges(const QString& what) {
    if (!FPlan || !FPlanChanged)
        return true;
    const auto answer = QMessageBox::question(
        this, what,
        tr("The plan %1 has changes that are not saved. Save them first?")
            .arg(FPlanPath.isEmpty() ? tr("(not saved yet)") : QFileInfo(FPlanPath).fileName()),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::No) {
        Log(tr("The plan's changes were not saved"));
        return true;
    }
    // SavePlanClick returns nothing, so the flag tells how it went: a cancelled file dialog or a
    // failed write leaves it set, and the caller then keeps the plan it has.
    SavePlanClick();
    return !FPlanChanged;
}

// Opening, importing, adopting and moving all replace the plan here, so that the bus list, the
// editor, the door states and the buttons follow together. Edits pass changed as true along with
// the current path, so a later save goes to the same file.
void SiteView::SetPlan(DoorPlan plan, const QString& path, bool changed) {
    FPlan = std::move(plan);
    FPlanPath = path;
    FPlanChanged = changed;
    // The digest belongs to a file's content, which an edited plan no longer matches. With changed
    // false the old digest stays, and the caller sets the new one afterwards.
    if (changed)
        FPlanSha256.clear();
    FDoorCheck = {}; // its verdicts point into the plan it replaces
    // The plan is the site: its buses join the list, its name heads the report.
    const QStringList listed = Buses();
    // A listed bus is matched through the name PlanBusOf gives it, not by comparing address texts;
    // a plan bus that no entry maps to is added by its address.
    for (const PlanBus& b : FPlan->buses) {
        bool there = false;
        for (const QString& l : listed)
            there = there || PlanBusOf(*FPlan, l) == b.name;
        if (!there)
            AddBus(b.address);
    }
    if (!FPlan->site.name.isEmpty())
        FSite->setText(FPlan->site.name);
    if (!FPlan->site.operatorName.isEmpty())
        FOperator->setText(FPlan->site.operatorName);
    QStringList groups;
    for (const DoorGroup& g : FPlan->groups)
        groups << g.name;
    // Noted before the list is replaced, to tell afterwards whether the same group is still chosen
    // and its values must be loaded again.
    const QString edited = FEditor->Group();
    FEditor->SetGroups(groups);
    if (!edited.isEmpty() && FEditor->Group() == edited)
        EditorGroupChosen(); // the new plan's values of the group edited
    // Comes after the buses were added, because it reads the bus list again to match doors to
    // buses.
    UpdateDoors();
    UpdateButtons(); // Apply becomes Apply by plan…
}

// The open plan stays as it is until the file has loaded, so a cancelled question or a refused
// file changes nothing in the window.
bool SiteView::OpenPlan(const QString& path) {
    if (Working()) {
        Log(tr("A plan opens once the job has ended"));
        return false;
    }
    if (!KeepPlanChanges(tr("Open plan")))
        return false;
    QString error, sha256;
    auto plan = LoadPlan(path, error, &sha256);
    if (!plan) {
        Log(tr("The plan was refused: ") + error);
        QMessageBox::warning(this, tr("Open plan"), tr("The plan was refused: ") + error);
        return false;
    }
    // Logged before SetPlan, since the counts are read from a plan that is moved away there.
    Log((plan->buses.size() == 1 ? tr("Plan opened: %1 (%2 doors on %3 bus)")
                                 : tr("Plan opened: %1 (%2 doors on %3 buses)"))
            .arg(path)
            .arg(plan->doors.size())
            .arg(plan->buses.size()));
    SetPlan(std::move(*plan), path, false);
    FPlanSha256 = sha256;
    RememberPlan(path);
    return true;
}

// A mapping given by the caller skips the preview and its dialog; without one the user matches the
// columns by hand. Either way the file is read by ImportScheduleFile afterwards.
bool SiteView::ImportScheduleFrom(const QString& path,
                                  const std::optional<ColumnMapping>& mapping) {
    if (Working()) {
        Log(tr("A door schedule is imported once the job has ended"));
        return false;
    }
    ColumnMapping columns;
    QString error;
    if (mapping) {
        columns = *mapping;
    } else {
        QFile file(path);
        std::optional<SchedulePreview> preview;
        // The size is checked before readAll, so an oversized file is not pulled into memory;
        // exactly kMaxScheduleBytes still passes. A file that does not exist has size 0 and gets
        // its error from open().
        if (file.size() > kMaxScheduleBytes)
            error = tr("%1 is larger than %2 bytes").arg(path).arg(kMaxScheduleBytes);
        else if (!file.open(QIODevice::ReadOnly))
            error = path + ": " + file.errorString();
        else
            preview = PreviewSchedule(file.readAll(), error);
        if (!preview) {
            Log(tr("The door schedule was refused: ") + error);
            QMessageBox::warning(this, tr("Import door schedule"),
                                 tr("The door schedule was refused: ") + error);
            return false;
        }
        ScheduleImportDialog dialog(*preview, path, this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        columns = dialog.Mapping();
    }
    // Into the open plan's buses and groups; the schedule itself is only read.
    auto plan = ImportScheduleFile(path, columns, FPlan ? *FPlan : DoorPlan{}, error);
    if (!plan) {
        Log(tr("The door schedule was refused: ") + error);
        QMessageBox::warning(this, tr("Import door schedule"),
                             tr("The door schedule was refused: ") + error);
        return false;
    }
    // Asked after the schedule has been read, so that a refused one costs the user no question
    // about saving.
    if (!KeepPlanChanges(tr("Import door schedule")))
        return false;
    Log(tr("Door schedule imported: %1 (%2 doors); Save plan keeps it")
            .arg(path)
            .arg(plan->doors.size()));
    SetPlan(std::move(*plan), FPlanPath, true);
    return true;
}

// Returns an empty string on success, else the reason. A failed write leaves the path, the changed
// flag and the digest as they were.
QString SiteView::SavePlanTo(const QString& path) {
    if (!FPlan)
        return tr("no plan is open");
    if (const QString error = SavePlan(path, *FPlan); !error.isEmpty()) {
        Log(tr("The plan was not saved: ") + error);
        return error;
    }
    FPlanPath = path;
    FPlanChanged = false;
    // Taken from the plan in memory rather than the written file, so it matches the file as long
    // as SavePlan writes the bytes PlanJson gives.
    FPlanSha256 = QString::fromLatin1(
        QCryptographicHash::hash(PlanJson(*FPlan), QCryptographicHash::Sha256).toHex());
    Log(tr("Plan saved: ") + path);
    RememberPlan(path);
    // Takes the "changed, not saved" note off the pane's title and shows the new file name.
    UpdateDoors();
    return {};
}

// Plans a door for a reader that answers but has none, in the plan's first group. With confirmed
// set no dialog opens and the given or proposed name is used as it is.
bool SiteView::AdoptAsDoor(const SiteKey& reader, const QString& name, bool confirmed) {
    if (!FPlan || Working())
        return false;
    const QString bus = PlanBusOf(*FPlan, reader.bus);
    // The group check also guards groups.front() below, which needs a group to be there.
    if (bus.isEmpty() || FPlan->groups.empty()) {
        Log(bus.isEmpty() ? reader.bus + tr(" is none of the plan's buses")
                          : tr("The plan has no group for a new door"));
        return false;
    }
    QString doorName = name.isEmpty() ? AdoptedDoorName(*FPlan, bus, reader.number) : name;
    if (!confirmed) {
        bool ok = false;
        doorName = QInputDialog::getText(this, tr("Adopt as door"),
                                         tr("The reader at %1 on %2 becomes the door (group %3):")
                                             .arg(reader.number)
                                             .arg(bus, FPlan->groups.front().name),
                                         QLineEdit::Normal, doorName, &ok);
        if (!ok)
            return false;
    }
    QString error;
    // The result is a plan of its own; the open one is replaced by SetPlan once this has
    // succeeded.
    auto adopted =
        AdoptReader(*FPlan, bus, reader.number, doorName, FPlan->groups.front().name, error);
    if (!adopted) {
        Log(tr("The reader was not adopted: ") + error);
        return false;
    }
    Log(tr("Door '%1' planned at %2 on %3; Save plan keeps it")
            .arg(doorName.trimmed())
            .arg(reader.number)
            .arg(bus));
    SetPlan(std::move(*adopted), FPlanPath, true);
    return true;
}

// Changes the plan, not the reader: no job is run on the bus. It is for a door whose reader holds
// another number than the one planned.
bool SiteView::MoveDoorTo(const QString& door, int number, bool confirmed) {
    if (!FPlan || Working())
        return false;
    const Door* d = FPlan->DoorNamed(door);
    if (!d) {
        Log(tr("The plan has no door '%1'").arg(door));
        return false;
    }
    if (!confirmed && QMessageBox::question(this, tr("Move door"),
                                            tr("Plan door '%1' at %2 on %3 instead of %4?")
                                                .arg(door)
                                                .arg(number)
                                                .arg(d->bus)
                                                .arg(d->number)) != QMessageBox::Yes)
        return false;
    // Copied because d points into the plan that SetPlan replaces.
    const int from = d->number;
    QString error;
    auto moved = MoveDoor(*FPlan, door, number, error);
    if (!moved) {
        Log(tr("The door was not moved: ") + error);
        return false;
    }
    Log(tr("Door '%1' moved from %2 to %3; Save plan keeps it").arg(door).arg(from).arg(number));
    SetPlan(std::move(*moved), FPlanPath, true);
    return true;
}

// The absolute path makes one file one entry however it was named. With A, B, C in the list,
// opening B gives B, A, C; entries past kMaxRecentPlans drop off the end.
void SiteView::RememberPlan(const QString& path) {
    const QString full = QFileInfo(path).absoluteFilePath();
    QStringList recent = FPlanPane->Recent();
    recent.removeAll(full);
    recent.prepend(full);
    FPlanPane->SetRecent(recent.mid(0, kMaxRecentPlans));
}

// Needs an open plan, as it dereferences FPlan unchecked.
void SiteView::AddPlanDoors(ReportMeta& meta, const std::vector<ReaderRecord>& records) {
    // The digest names the file the doors were judged against; a plan changed here since it
    // was read, or never saved, is no file yet.
    QString sha256;
    // The file is hashed as it is on disk now; if it cannot be opened, the digest stays empty.
    QFile file(FPlanPath);
    if (!FPlanChanged && !FPlanPath.isEmpty() && file.open(QIODevice::ReadOnly))
        sha256 = QString::fromLatin1(
            QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
    std::vector<JournalEntry> history;
    QString error;
    if (Journal* journal = FEngine->OpenJournal())
        history = journal->History(0, error);
    if (!error.isEmpty())
        Log(tr("The journal cannot be read (%1): no door counts as verified").arg(error));
    AddDoors(meta, FPlanPath, sha256, *FPlan, records, history);
}

void SiteView::OpenPlanClick() {
    const QString path = QFileDialog::getOpenFileName(this, tr("Open plan"), {}, tr(kPlanFilter));
    if (!path.isEmpty())
        OpenPlan(path);
}

void SiteView::SavePlanClick() {
    QString path = FPlanPath;
    // A plan without a file asks for a name first. Cancelling there returns with the changes still
    // marked.
    if (path.isEmpty())
        path = QFileDialog::getSaveFileName(this, tr("Save plan"), "site.zelsite", tr(kPlanFilter));
    if (path.isEmpty())
        return;
    if (const QString error = SavePlanTo(path); !error.isEmpty())
        QMessageBox::warning(this, tr("Save plan"), tr("The plan was not saved: ") + error);
}

void SiteView::ImportClick() {
    const QString path = QFileDialog::getOpenFileName(this, tr("Import door schedule"), {},
                                                      tr("Door schedules (*.csv);;All files (*)"));
    if (!path.isEmpty())
        ImportScheduleFrom(path);
}

void SiteView::AdoptClick() {
    // The pane names the bus as the plan does; it is turned into the list's name here, and
    // AdoptAsDoor maps it back.
    if (const auto reader = FPlanPane->SelectedUnplanned())
        AdoptAsDoor({SiteBusOf(*FPlan, reader->first, Buses()), reader->second});
}

// The number the door's reader really has: the one reader selected on the door's bus, else the
// one unplanned reader there; else the user types it.
void SiteView::MoveClick() {
    const Door* d = FPlan ? FPlan->DoorNamed(FPlanPane->SelectedDoor()) : nullptr;
    if (!d)
        return;
    const QString door = d->name;
    // 0 stands for not found yet. For a door planned at 5, one unplanned reader at 1 on its bus
    // gives 1; with two unplanned readers and no fitting selection the choice is open, so the user
    // is asked.
    int number = 0;
    const std::set<SiteKey> selected = SelectedReaders();
    if (selected.size() == 1 && PlanBusOf(*FPlan, selected.begin()->bus) == d->bus)
        number = selected.begin()->number;
    std::vector<int> unplanned;
    for (const UnplannedReader& r : FDoorCheck.unplanned)
        if (r.bus == d->bus)
            unplanned.push_back(r.number);
    if (number == 0 && unplanned.size() == 1)
        number = unplanned.front();
    if (number == 0) {
        bool ok = false;
        number = QInputDialog::getInt(this, tr("Move door"),
                                      tr("The number door '%1' has on %2:").arg(door, d->bus),
                                      d->number, kFirstDoorNumber, kLastDoorNumber, 1, &ok);
        if (!ok)
            return;
        MoveDoorTo(door, number, true); // the number typed is the one question
        return;
    }
    // This number was inferred, so MoveDoorTo still asks for a yes.
    MoveDoorTo(door, number);
}

// Judges the doors once and hands that one result to the pane, the table and the map, so the three
// agree. Whatever changes the plan, its path or its changed flag has to call this afterwards.
void SiteView::UpdateDoors() {
    if (!FPlanPane)
        return; // still being built
    if (!FPlan) {
        FDoorCheck = {};
        FPlanPane->Show(nullptr, FDoorCheck, tr("No plan"));
        FModel->SetDoors({});
        FMap->SetDoors({});
        return;
    }
    std::vector<JournalEntry> history;
    if (Journal* journal = FEngine->OpenJournal()) {
        QString error;
        history = journal->History(0, error);
        if (!error.isEmpty())
            Log(tr("The doors' states cannot see the journal: ") + error);
    }
    const QStringList buses = Buses();
    // Kept as a member because MoveClick later looks for unplanned readers in it.
    FDoorCheck = JudgeDoors(
        *FPlan, FindingsOf(*FPlan, FEngine->State(), buses, FEngine->BusStates()), history);

    std::map<SiteKey, SiteModel::DoorCell> cells;
    DoorMarks marks;
    const QString mapBus = PlanBusOf(*FPlan, MapBus());
    for (const DoorVerdict& v : FDoorCheck.doors) {
        const QString site = SiteBusOf(*FPlan, v.door.bus, buses);
        // A door without a reader gets no table cell; on the map's bus it still gets its name and,
        // if its state is Missing, a mark.
        if (v.reader)
            cells[{site, v.door.number}] = {v.door.name, LocationText(v.door.location),
                                            DoorStateName(v.state)};
        // The map's bus may be none of the plan's; its name is then empty and must not match a
        // door whose bus is empty too.
        if (v.door.bus == mapBus && !mapBus.isEmpty()) {
            marks.names[v.door.number] = v.door.name;
            if (v.state == DoorState::Missing)
                marks.missing.insert(v.door.number);
        }
    }
    for (const UnplannedReader& r : FDoorCheck.unplanned) {
        cells[{SiteBusOf(*FPlan, r.bus, buses), r.number}] = {{}, {}, "unplanned"};
        if (r.bus == mapBus)
            marks.unplanned.insert(r.number);
    }
    FModel->SetDoors(std::move(cells));
    FMap->SetDoors(std::move(marks));
    QString title = FPlanPath.isEmpty() ? tr("Plan not saved yet")
                                        : tr("Plan: ") + QFileInfo(FPlanPath).fileName();
    if (FPlanChanged)
        title += tr(" (changed, not saved)");
    FPlanPane->Show(&*FPlan, FDoorCheck, title);
}

} // namespace zel
