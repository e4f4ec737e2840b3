// The traffic monitor and profiles of the parameter page.
#include "files/ProfileFile.h"
#include "files/SaveFile.h"
#include "protocol/TZEL.h"
#include "reader/ReaderSession.h"
#include "ui/RecentPlaces.h"
#include "ui/main/ParamPage.h"
#include "ui/main/ReaderPanel.h"
#include "ui/main/TfrmMain.h"
#include "ui/traffic/TrafficMonitor.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <string_view>

namespace zel {

namespace {

// Only marked for translation here; tr(kProfileFilter) looks it up in each dialog, so the context
// named in the macro has to stay that of TfrmMain.
const char* const kProfileFilter =
    QT_TRANSLATE_NOOP("zel::TfrmMain", "Profiles (*.json);;All files (*)");

// Comparing with a string_view compares the characters of the name, not two pointers.
// SaveProfileTo uses this to leave both settings out unless the page says to include them.
bool IsExposure(const ParamSpec& param) {
    return param.name == std::string_view("EXP_BRIGHTNESS") ||
           param.name == std::string_view("EXP_GAIN");
}

} // namespace

// The monitor is made on the first click and kept, so later clicks only bring the same window to
// the front.
void TfrmMain::TrafficMonitorClick() {
    if (!FMonitor) {
        FMonitor = new TrafficMonitor(
            [this](bool listen) {
                // Without a reader there is nothing to hook, so the monitor's request to listen or
                // to stop passes without effect.
                if (!FReader)
                    return;
                if (listen)
                    FReader->SetTrafficHook([this](const TrafficEvent& e) { FMonitor->Add(e); });
                else
                    FReader->SetTrafficHook(nullptr);
            },
            this);
        // Log, settings file and statistics are handed over once, before the window is first
        // shown.
        FMonitor->SetLog([this](const QString& line) { AddMessage(line); });
        FMonitor->SetSettingsFile(FSettingsFile);
        FMonitor->SetStats(FSession->SharedStats());
    }
    FMonitor->show();
    FMonitor->raise();
    FMonitor->activateWindow();
}

void TfrmMain::SaveProfileClick() {
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save profile"),
        RecentPlaces(FSettingsFile).StartPath(FileKind::Profile, "zel-profile.json"),
        tr(kProfileFilter));
    if (path.isEmpty())
        AddMessage(tr("Save profile: cancelled, nothing saved"));
    else
        SaveProfileTo(path);
}

void TfrmMain::LoadProfileClick() {
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Load profile"), RecentPlaces(FSettingsFile).Folder(FileKind::Profile),
        tr(kProfileFilter));
    if (path.isEmpty())
        AddMessage(tr("Load profile: cancelled, the page is unchanged"));
    else
        LoadProfileFrom(path);
}

// Gathers the fields of the page that may go into a profile, writes them as JSON and reports the
// result. A false return means that the file was not saved; a field left out is only reported and
// does not fail the save.
bool TfrmMain::SaveProfileTo(const QString& path) {
    std::vector<commission::SettingChange> settings;
    const bool exposure = tabZEL02->IncludeExposure();
    for (int i = 0; i < ParamPage::kFields; ++i) {
        const ParamSpec& param = kParamSpecs[i];
        if (param.advanced && !FAdvanced) // left out: "leave as the reader has it"
            continue;
        if (!exposure && IsExposure(param)) // each reader's own auto-exposure result
            continue;
        const QString text = tabZEL02->Field(i + 1)->text();
        // Checked before the conversion below: toUInt gives 0 for text that is no number, so an
        // unchecked field would be stored as a real value of 0.
        if (const QString why = ParamPage::Problem(i + 1, text, true); !why.isEmpty()) {
            AddMessage(
                tr("Left out of the profile: %1").arg(why)); // so that every profile saved loads
            continue;
        }
        settings.push_back({&param, static_cast<uint16_t>(text.toUInt())});
    }
    // The source is the reader the page was read from, not the number the panel shows now:
    // values typed into a page that read no reader have none.
    const int source = tabZEL02->Source();
    // The model is recorded only while the panel still shows the reader the page came from. With a
    // page read from reader 3 and the panel since moved to 7, the profile names source 3 and an
    // empty model.
    const int model = Panel2->Reader() == source ? Panel2->SelectedModel() : ReaderPanel::kNoModel;
    const QByteArray json = commission::ProfileJson(
        settings, source, model != ReaderPanel::kNoModel ? Panel2->ModelText(model) : QString(),
        commission::UtcNow());
    // An empty string from SaveFile means success, and any other text is the reason shown to the
    // user.
    if (const QString error = commission::SaveFile(path, json); !error.isEmpty()) {
        AddMessage(tr("Profile not saved: %1").arg(error));
        QMessageBox::warning(this, tr("Save profile"),
                             tr("The profile was not saved: %1").arg(error));
        return false;
    }
    // Noted only after a successful save, so a failed path does not become the next suggestion.
    RecentPlaces(FSettingsFile).UsedFile(FileKind::Profile, path);
    AddMessage(tr("Profile saved: %1, %2 settings%3")
                   .arg(path)
                   .arg(settings.size())
                   .arg(exposure ? QString() : tr(" (EXP_BRIGHTNESS and EXP_GAIN left out)")));
    return true;
}

// Puts a profile's values into the page's fields and sends nothing to a reader. Fields that the
// profile does not mention keep their text.
bool TfrmMain::LoadProfileFrom(const QString& path) {
    QString error;
    // The whole file is judged before any field is touched, so a refused profile leaves the page
    // as it was.
    const auto profile = commission::LoadProfile(path, error);
    if (!profile) {
        AddMessage(tr("Profile refused: %1").arg(error));
        QMessageBox::warning(this, tr("Load profile"),
                             tr("The profile was refused: %1").arg(error));
        return false;
    }
    RecentPlaces(FSettingsFile).UsedFile(FileKind::Profile, path);
    QStringList skipped;
    for (const commission::SettingChange& c : profile->settings) {
        // The same rule as in saving: with advanced mode off, such a setting is not changed, but
        // here it is named to the user.
        if (c.param->advanced && !FAdvanced) {
            skipped << QString::fromLatin1(c.param->name);
            continue;
        }
        // The field number comes from the entry's place in kParamSpecs, so c.param must point into
        // that table. The entry at index 4 gives field 5, as fields count from 1.
        const int number = static_cast<int>(c.param - kParamSpecs.data()) + 1;
        tabZEL02->Field(number)->setText(QString::number(c.value));
    }
    if (!skipped.isEmpty())
        QMessageBox::information(
            this, tr("Load profile"),
            tr("Advanced mode is off; these settings were left as they are: %1")
                .arg(skipped.join(", ")));
    // Counts what reached the page: 12 settings in the file with 2 skipped are reported as 10.
    AddMessage(tr("Profile loaded: %1, %2 settings on the page, not written yet")
                   .arg(path)
                   .arg(profile->settings.size() - static_cast<size_t>(skipped.size())));
    return true;
}

} // namespace zel
