// The site view's profile editor: the profile edited where it is used, the readers it would
// change counted as it is typed, and its file saved through the profile writer.
#include "engine/PlanFindings.h"
#include "engine/ProfileReach.h"
#include "files/ProfileFile.h"
#include "files/SaveFile.h"
#include "ui/site/BusMapWidget.h"
#include "ui/site/ProfileEditor.h"
#include "ui/site/SiteModel.h"
#include "ui/site/SiteView.h"

#include <QAction>
#include <QCheckBox>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QStringListModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

namespace zel {

using namespace commission;

// Ties the profile editor to the rest of the site view. An edit takes one of two ways: with a door
// group chosen it changes that group's profile inside the open plan, otherwise it replaces
// FProfile, the view's own profile. Both the edits and changes of selection, the refresh timer and
// the end of work lead to ShowEditorFacts, which picks the reader shown beside the values and
// counts the readers an apply would change. The panes, map, table with its model, and timer must
// exist before BuildEditor, which connects to them; the advanced switch may come later. The bus
// field's list of recent buses is kept here too.
void SiteView::BuildEditor() {
    FEditor = new ProfileEditor(this);
    FEditor->setObjectName("siteProfileEditor");
    FEditor->SetAdvanced(false);
    FPanes->addTab(FEditor, tr("Profile"));
    connect(FEditor, &ProfileEditor::edited, this, &SiteView::ProfileEdited);
    connect(FEditor, &ProfileEditor::saveRequested, this, &SiteView::SaveProfileClick);
    connect(FEditor, &ProfileEditor::groupChosen, this, &SiteView::EditorGroupChosen);
    connect(FMap, &BusMapWidget::selectionChanged, this, &SiteView::ShowEditorFacts);
    connect(FTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SiteView::ShowEditorFacts);
    connect(FRefresh, &QTimer::timeout, this, &SiteView::ShowEditorFacts);
    connect(this, &SiteView::workFinished, this, &SiteView::ShowEditorFacts);
    ShowEditorFacts();
}

// The pointer leads into FPlan->groups, so a change through it changes the plan, and it must not
// be kept once the plan is replaced or its groups are changed. Null means no plan, no group
// chosen, or a name the plan does not have.
DoorGroup* SiteView::EditedGroup() {
    if (!FPlan || FEditor->Group().isEmpty())
        return nullptr;
    for (DoorGroup& g : FPlan->groups)
        if (g.name == FEditor->Group())
            return &g;
    return nullptr;
}

void SiteView::EditorGroupChosen() {
    if (DoorGroup* group = EditedGroup()) {
        FEditor->SetProfile(group->profile);
        // The switch is set from the flag, so if this reaches AdvancedToggled the two are already
        // equal and the plan is not marked as changed.
        FAdvanced->setChecked(group->advanced);
    } else {
        FEditor->SetProfile(FProfile);
    }
    ShowEditorFacts();
}

void SiteView::GroupEdited(DoorGroup& group) {
    const std::optional<Profile> edited = FEditor->Edited();
    // Only the settings are replaced; the profile's other fields stay. When the editor has no
    // usable profile the group's list becomes empty, and StartApplyPlan refuses for as long as the
    // editor reports a problem.
    group.profile.settings = edited ? edited->settings : std::vector<SettingChange>{};
    FPlanChanged = true;
    // The hash belonged to the plan as it was before this edit, so it must not go along with the
    // changed one into an apply request.
    FPlanSha256.clear();
    UpdateDoors();
    ShowEditorFacts();
}

// The switch is the group's "advanced" flag while a group is edited. Off is refused while the
// group holds an advanced setting: the plan would no longer be one the tool reads.
void SiteView::AdvancedToggled(bool on) {
    // Also ends the call that setChecked(true) below can cause: it arrives with on true while the
    // flag is still true, and nothing is done.
    DoorGroup* group = EditedGroup();
    if (!group || group->advanced == on)
        return;
    if (!on)
        for (const SettingChange& s : group->profile.settings)
            if (s.param->advanced) {
                Log(tr("Group '%1' holds %2, an advanced setting: clear it first")
                        .arg(group->name, QLatin1String(s.param->name)));
                // The flag was not touched, so the switch goes back on to agree with it.
                FAdvanced->setChecked(true);
                return;
            }
    group->advanced = on;
    FPlanChanged = true;
    FPlanSha256.clear();
    UpdateDoors();
}

// Needs an open plan, as FPlan is not checked. Doors name their bus as the plan does, so it is
// translated to the view's label before the model is asked. Doors without a known reader are left
// out: a group of three doors with readers found at two gives 2.
std::set<SiteKey> SiteView::GroupReaders(const QString& group) const {
    std::set<SiteKey> readers;
    const QStringList buses = Buses();
    for (const Door& d : FPlan->doors)
        if (d.group == group) {
            const QString bus = SiteBusOf(*FPlan, d.bus, buses);
            if (FModel->Reader(bus, d.number))
                readers.insert({bus, d.number});
        }
    return readers;
}

void SiteView::ProfileEdited() {
    if (DoorGroup* group = EditedGroup()) {
        GroupEdited(*group);
        return;
    }
    std::optional<Profile> edited = FEditor->Edited();
    if (edited) {
        // Named as a file of it would be, so that the journal and the report can tell it.
        QString error;
        // Filled in before the JSON is made, because the time is part of the text that the hash is
        // taken from.
        if (edited->createdAt.isEmpty())
            edited->createdAt = UtcNow();
        // Written out and parsed back just to get the hash that ParseProfile gives such a file. If
        // parsing fails, the hash stays as the editor gave it.
        const QByteArray json = ProfileJson(edited->settings, edited->sourceReader,
                                            edited->sourceModel, edited->createdAt);
        if (auto parsed = ParseProfile(json, error)) {
            edited->sha256 = parsed->sha256;
            edited->createdAt = parsed->createdAt;
        }
    }
    // Without a usable value this empties FProfile, and ShowEditorFacts then tells which of the
    // two reasons applies.
    FProfile = std::move(edited);
    const QString base = FProfilePath.endsWith(", edited") ? FProfilePath.chopped(8) : FProfilePath;
    FProfilePath = base.isEmpty() ? QString("edited") : base + tr(", edited");
    FProfileLabel->setText(FProfile ? tr("Profile: %1 (%2 settings)")
                                          .arg(base.isEmpty() ? tr("edited here")
                                               : QFileInfo::exists(base)
                                                   ? QFileInfo(base).fileName() + tr(", edited")
                                                   : base + tr(", edited"))
                                          .arg(FProfile->settings.size())
                                    : tr("No profile"));
    ApplyProfileOptions();
}

void SiteView::ShowEditorFacts() {
    if (!FEditor || !FAdvanced)
        return; // still being built
    FEditor->SetAdvanced(FAdvanced->isChecked());
    const std::set<SiteKey> selected = SelectedReaders();
    // A single selected reader is the one shown. With none or several selected, or when that one
    // has no parameter block, the loop below looks for a reader that has one.
    const SiteReader* shown = selected.size() == 1
                                  ? FModel->Reader(selected.begin()->bus, selected.begin()->number)
                                  : nullptr;
    const DoorGroup* group = EditedGroup();
    const std::set<SiteKey> ofGroup = group ? GroupReaders(group->name) : std::set<SiteKey>{};
    if (!shown || !shown->block)
        for (const SiteReader& r : FModel->Readers())
            if (r.block && (!group || ofGroup.count(r.Key()))) {
                shown = &r; // the first that answered, of the group edited
                break;
            }
    // The number is padded to three digits, so 7 reads "Reader 007". If the loop found no block
    // either, a single selected reader is still named, but without values.
    FEditor->SetReader(shown ? tr("Reader %1").arg(shown->number, 3, 10, QChar(u'0')) : QString(),
                       shown ? shown->block : std::nullopt);

    // The selection plays no part in a group's count, because an apply by plan goes by the doors
    // of the plan.
    if (group) {
        ShowGroupReach(*group);
        return;
    }
    // No selection stands for all known readers, and the text further down is worded to match.
    std::set<SiteKey> among = selected;
    if (among.empty())
        for (const SiteReader& r : FModel->Readers())
            among.insert(r.Key());
    if (!FProfile) {
        FEditor->SetReach(FEditor->Problem().isEmpty()
                              ? tr("No setting given: an apply would change nothing")
                              : tr("Nothing would be sent until every value is in range"));
        return;
    }
    if (among.empty()) {
        FEditor->SetReach(tr("No readers yet: scan to see which would change"));
        return;
    }
    // A copy, because TakeExposure changes the profile it is given and FProfile must keep what was
    // typed.
    Profile applied = *FProfile;
    if (!FExposure->isChecked())
        TakeExposure(applied); // as apply will write it
    const ProfileReach reach =
        ReachOf(FEngine->State(), among, applied,
                {ModelChoice::Both, kProtocolProbeMs, FAdvanced->isChecked()});
    QString text =
        selected.empty()
            ? tr("%1 of %2 readers would change").arg(reach.change).arg(reach.Total())
            : tr("%1 of the %2 selected readers would change").arg(reach.change).arg(reach.Total());
    // Unknown readers are told apart from those that would change, for example "5 of 12 readers
    // would change; 2 to be read again first".
    if (reach.unknown > 0)
        text += tr("; %1 to be read again first").arg(reach.unknown);
    FEditor->SetReach(text);
}

// As apply by plan writes the group: its profile whole, to its own doors' readers.
void SiteView::ShowGroupReach(const DoorGroup& group) {
    // Looks at the group's own settings, not at FProfile, which may hold something quite different
    // while a group is edited.
    if (group.profile.settings.empty()) {
        FEditor->SetReach(FEditor->Problem().isEmpty()
                              ? tr("No setting given: an apply would change nothing")
                              : tr("Nothing would be sent until every value is in range"));
        return;
    }
    const std::set<SiteKey> readers = GroupReaders(group.name);
    if (readers.empty()) {
        FEditor->SetReach(tr("No reader at a door of group '%1' yet").arg(group.name));
        return;
    }
    // Takes the advanced flag from the group and leaves the exposure switch out, unlike the count
    // for FProfile.
    const ProfileReach reach = ReachOf(FEngine->State(), readers, group.profile,
                                       {ModelChoice::Both, kProtocolProbeMs, group.advanced});
    QString text = tr("%1 of the %2 readers of group '%3' would change")
                       .arg(reach.change)
                       .arg(reach.Total())
                       .arg(group.name);
    if (reach.unknown > 0)
        text += tr("; %1 to be read again first").arg(reach.unknown);
    FEditor->SetReach(text);
}

void SiteView::SaveProfileClick() {
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save profile"), FRecent.StartPath(FileKind::Profile, "zel-profile.json"),
        tr("Profiles (*.json);;All files (*)"));
    // An empty path means that the file dialog was cancelled, which is no error and is not logged.
    if (path.isEmpty())
        return;
    if (const QString error = SaveProfileTo(path); !error.isEmpty())
        Log(tr("Profile not saved: ") + error);
}

// Returns an empty string on success and the reason otherwise; the caller logs it. Nothing is
// written unless the editor has a profile and reports no problem.
QString SiteView::SaveProfileTo(const QString& path) {
    const std::optional<Profile> edited = FEditor->Edited();
    if (!edited)
        return tr("the profile gives no setting a value");
    if (const QString problem = FEditor->Problem(); !problem.isEmpty())
        return problem;
    // The file gets the time of saving, so its hash differs from the one ProfileEdited worked out
    // for the same settings. That is why the file is loaded back below.
    const QString error = SaveFile(
        path, ProfileJson(edited->settings, edited->sourceReader, edited->sourceModel, UtcNow()));
    if (!error.isEmpty())
        return error;
    // Reached only once the file is written, so a failed save does not enter the recent files.
    FRecent.UsedFile(FileKind::Profile, path);
    Log(tr("Profile saved: ") + path);
    // The file is now the profile: loaded back, so that its name and SHA-256 are the file's.
    LoadProfileFrom(path);
    return {};
}

void SiteView::UsedBus(const PortSpec& port) {
    FRecent.UsedBus(port);
    ShowRecentBuses();
}

// The completer and its arrow are built on the first call; later calls only refresh the list, so
// calling this after each used bus adds no second arrow.
void SiteView::ShowRecentBuses() {
    auto* completer = FBus->completer();
    if (!completer) {
        completer = new QCompleter(new QStringListModel(FBus), FBus);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setFilterMode(Qt::MatchContains);
        FBus->setCompleter(completer);
        // The whole list at one click, before anything is typed.
        auto* all = FBus->addAction(style()->standardIcon(QStyle::SP_ArrowDown),
                                    QLineEdit::TrailingPosition);
        all->setObjectName("siteRecentBuses");
        all->setToolTip(tr("Buses used last, most recent first"));
        connect(all, &QAction::triggered, this, [completer] {
            // An empty prefix matches every entry. Without it the popup would still be narrowed by
            // what was typed last.
            completer->setCompletionPrefix({});
            completer->complete();
        });
    }
    const QStringList recent = FRecent.Buses();
    // The cast holds because the completer is made above with this kind of model; giving FBus
    // another completer elsewhere would break it.
    static_cast<QStringListModel*>(completer->model())->setStringList(recent);
    // Found by name because the pointer from the first call is not kept. The arrow is hidden while
    // there is no recent bus to offer.
    if (auto* all = FBus->findChild<QAction*>("siteRecentBuses"))
        all->setVisible(!recent.isEmpty());
}

} // namespace zel
