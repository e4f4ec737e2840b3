// The site view's jobs: each runs on a bus worker of its own and posts what it learns back to
// the window, which never waits for a reader.
#include "reader/AddressList.h"
#include "reader/BusWorker.h"
#include "reader/Scan.h"
#include "reader/ScanPacer.h"
#include "records/BackupStore.h"
#include "records/ProfileFile.h"
#include "ui/BusMapWidget.h"
#include "ui/SiteModel.h"
#include "ui/SiteView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>

#include <map>

namespace zel {

using namespace commission;

namespace {

constexpr uint32_t kMaxLimitMs = 60000; // as zelctl's --timeout
constexpr int kConfirmLines = 20;       // the box lists this many readers; the rest below

ModelChoice ChoiceOf(int item) {
    return item == 1 ? ModelChoice::T : item == 2 ? ModelChoice::Std : ModelChoice::Both;
}

} // namespace

void SiteView::Post(std::function<void()> fn) {
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

std::optional<PortSpec> SiteView::BusSpec() {
    QString error;
    auto port = ParsePort(FBus->text().trimmed(), error);
    if (!port)
        Log("No bus: " + error);
    return port;
}

bool SiteView::Run(const QString& what, Job job) {
    if (Working()) {
        Log(what + " refused: the site view is already working");
        return false;
    }
    if (FHost.busy && FHost.busy()) {
        Log(what + " refused: the main window is in a reader operation; try again when it has "
                   "finished");
        return false;
    }
    const auto port = BusSpec();
    if (!port)
        return false;
    // Never two links on one port: the main window lets go of it first, or nothing starts.
    if (const QString held = FHost.heldPort ? FHost.heldPort() : QString(); !held.isEmpty()) {
        QString error;
        const auto heldSpec = ParsePort(held, error);
        if (heldSpec && SameBus(*heldSpec, *port)) {
            const auto answer = QMessageBox::question(
                this, "Site",
                QString("The main window is connected to %1. Disconnect it there and go on?")
                    .arg(held));
            if (answer != QMessageBox::Yes) {
                Log(what + " refused: the main window is connected to " + held +
                    "; disconnect it there first");
                return false;
            }
            if (FHost.disconnect)
                FHost.disconnect();
        }
    }
    FStop = std::make_shared<std::atomic<bool>>(false);
    const QString label = FBus->text().trimmed();
    FWorker = new BusWorker(*port, [this, stop = FStop, job, label](ReaderBus& bus) {
        if (const auto failure = bus.Open()) {
            const QString why = failure->message;
            Post([this, label, why] {
                FBuses = {{label, BusReach::Unreachable, why}};
                Log(why);
            });
            return;
        }
        job(bus, *stop);
        const auto lost = bus.LinkLost();
        const QString cause = lost ? *lost : QString();
        Post([this, label, cause] {
            FBuses = {{label, cause.isEmpty() ? BusReach::Reached : BusReach::Unreachable, cause}};
            if (!cause.isEmpty())
                Log("Link lost: " + cause);
        });
    });
    connect(FWorker, &QThread::finished, this, &SiteView::Finished);
    if (FHost.setSiteWorking)
        FHost.setSiteWorking(true);
    FStarted = QDateTime::currentMSecsSinceEpoch();
    Log(what + " on " + label);
    FWorker->start();
    UpdateButtons();
    return true;
}

void SiteView::Finished() {
    delete FWorker; // its thread has ended: no wait
    FWorker = nullptr;
    if (FHost.setSiteWorking)
        FHost.setSiteWorking(false);
    UpdateButtons();
    Refresh();
    emit workFinished();
    if (FCloseWhenDone)
        close();
}

void SiteView::Progress(int done, int total, int found) {
    FDone = done;
    FTotal = total;
    FFoundCount = found;
    if (!FRefresh->isActive())
        FRefresh->start();
}

void SiteView::Refresh() {
    FMap->update();
    FProgress->setRange(0, std::max(FTotal, 1));
    FProgress->setValue(FDone);
    const qint64 spent = QDateTime::currentMSecsSinceEpoch() - FStarted;
    const qint64 left = FDone > 0 && Working() ? spent * (FTotal - FDone) / FDone : 0;
    FProgressText->setText(QString("%1 of %2, %3 readers found, about %4 s left")
                               .arg(FDone)
                               .arg(FTotal)
                               .arg(FFoundCount)
                               .arg((left + 999) / 1000));
}

bool SiteView::StartScan() {
    QString error;
    const auto numbers = ParseAddressList(FNumbers->text().trimmed(), error);
    if (!numbers || numbers->empty()) {
        Log("Scan refused: " + error);
        return false;
    }
    std::optional<uint32_t> limit;
    if (const QString text = FLimit->text().trimmed(); !text.isEmpty()) {
        bool ok = false;
        const uint32_t ms = text.toUInt(&ok);
        if (!ok || ms < 1 || ms > kMaxLimitMs) {
            Log(QString("Scan refused: the limit must be 1 to %1 ms, or empty for the fast "
                        "default")
                    .arg(kMaxLimitMs));
            return false;
        }
        limit = ms;
    }
    const ModelChoice choice = ChoiceOf(FModelChoice->currentIndex());
    const std::vector<int> list = *numbers;
    const int total = static_cast<int>(list.size());
    const bool started = Run(
        "Scan", [this, list, choice, limit, total](ReaderBus& bus, const std::atomic<bool>& stop) {
            ScanPacer pacer(bus.LineByteUs(), limit);
            std::vector<int> found;
            int done = 0;
            ScanHooks hooks;
            hooks.stop = [&stop] { return stop.load(); };
            hooks.probed = [&](int n) {
                ++done;
                const int next = done < total ? list[static_cast<size_t>(done)] : 0;
                Post([this, n, next, done, total, count = static_cast<int>(found.size())] {
                    if (!FModel->Reader(n))
                        FModel->Absent(n);
                    if (next && !FStop->load())
                        FModel->Probing(next);
                    Progress(done, total, count);
                });
            };
            hooks.found = [&](int n, const ProbeHit& hit) {
                found.push_back(n);
                Post([this, n, hit] { FModel->Found(n, hit.model, hit.rttMs); });
            };
            ScanBus(bus, list, choice, pacer, hooks);
            for (int n : found) { // the settings, for the differences from a profile
                if (stop.load() || bus.LinkLost())
                    break;
                const ReadOutcome read = bus.Read(n);
                Post([this, n, read] { FModel->Read(n, read); });
            }
            Post([this, done, total, count = static_cast<int>(found.size())] {
                FModel->ClearProbing();
                FSummary->setText(QString("Scan: %1 of %2 numbers probed, %3 readers found")
                                      .arg(done)
                                      .arg(total)
                                      .arg(count));
                Log(FSummary->text());
            });
        });
    if (started) {
        FModel->StartScan(list);
        FModel->Probing(list.front());
        FApplied = false;
        Progress(0, total, 0);
    }
    return started;
}

bool SiteView::StartApply(bool confirmed) {
    const std::set<int> selected = SelectedReaders();
    if (!FProfile || selected.empty()) {
        Log("Apply refused: load or take a profile and select readers first");
        return false;
    }
    Profile profile = *FProfile;
    QStringList kept;
    if (!FExposure->isChecked())
        for (const SettingChange& s : TakeExposure(profile))
            kept << QString("%1 %2").arg(s.param->name).arg(s.value);
    QStringList lines;
    for (int n : selected) {
        const SiteReader* r = FModel->Reader(n);
        lines << QString::asprintf("%03d: ", n) +
                     (r->diffs.empty() ? QString("unchanged") : ChangesText(r->diffs));
    }
    if (!confirmed) {
        QMessageBox box(QMessageBox::Question, "Apply profile",
                        QString("Write the profile to %1 reader(s), each read back to verify?")
                            .arg(selected.size()),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setInformativeText(
            lines.mid(0, kConfirmLines).join('\n') +
            (lines.size() > kConfirmLines
                 ? QString("\n\u2026 and %1 more").arg(lines.size() - kConfirmLines)
                 : QString()));
        box.setDetailedText(lines.join('\n'));
        if (box.exec() != QMessageBox::Yes) {
            Log("Apply cancelled");
            return false;
        }
    }
    const std::vector<int> numbers(selected.begin(), selected.end());
    const ApplySettings settings{ModelChoice::Both, kProtocolProbeMs, FAdvanced->isChecked()};
    const int total = static_cast<int>(numbers.size());
    // The backup zelctl's apply would keep: same directory, naming and undo record.
    const Backup blank{{},
                       QCoreApplication::applicationVersion(),
                       FOperator->text().trimmed(),
                       FSite->text().trimmed(),
                       {FBus->text().trimmed()},
                       {}};
    const bool started = Run("Apply", [this, numbers, profile, settings, total,
                                       blank](ReaderBus& bus, const std::atomic<bool>& stop) {
        int done = 0;
        ApplyHooks hooks;
        hooks.stop = [&stop] { return stop.load(); };
        hooks.outcome = [&](const ReaderApply& a) {
            ++done;
            Post([this, a, done, total] {
                FModel->Applied(a);
                FLastApply.push_back(a);
                Progress(done, total, done);
            });
        };
        hooks.note = [this](const QString& text) { Post([this, text] { Log(text); }); };
        const auto plan = PlanApply(bus, numbers, profile, settings, hooks);
        const bool kept = plan.empty() || KeepBackup(blank, plan, settings.advanced);
        for (const ReaderApply& p : plan)
            Post(
                [this, n = p.reader, kept] { FModel->SetStatus(n, kept ? "writing" : "differs"); });
        ExecuteApply(bus, plan, kept, hooks);
        Post([this] { ApplyFinished(); });
    });
    if (!started)
        return false;
    if (!kept.isEmpty())
        Log("The profile's " + kept.join(", ") +
            " left alone: each reader keeps its own auto-exposure result");
    FLastApply.clear();
    FBackupPath.clear();
    for (int n : numbers)
        FModel->SetStatus(n, "queued");
    FApplied = true;
    Progress(0, total, 0);
    return true;
}

// On the bus's thread, after planning and before the first write: false when there is no
// backup, and then nothing is written.
bool SiteView::KeepBackup(Backup backup, const std::vector<ReaderApply>& plan, bool advanced) {
    backup.createdAt = UtcNow();
    for (const ReaderApply& p : plan)
        backup.readers.push_back({backup.buses.value(0), p.reader,
                                  p.model ? QString(ModelName(*p.model)) : QString(), *p.before});
    const KeptApply kept = KeepApplyBackup(backup, {}, advanced);
    Post([this, kept, count = backup.readers.size()] {
        if (!kept.error.isEmpty()) {
            Log("Apply: no backup: " + kept.error + "; nothing written");
            return;
        }
        FBackupPath = kept.path;
        Log(QString("Backup of %1 reader(s) written to %2").arg(count).arg(kept.path));
        if (!kept.recordError.isEmpty())
            Log("Undo will not find the backup: " + kept.recordError + "; Restore\u2026 " +
                kept.path + " brings the readers back");
    });
    return kept.error.isEmpty();
}

void SiteView::ApplyFinished() {
    std::map<QString, int> counts;
    for (const ReaderApply& a : FLastApply)
        ++counts[a.status == ApplyStatus::Written ? QString("written and verified")
                                                  : QString(ApplyStatusName(a.status))];
    int notDone = 0;
    for (const SiteReader& r : FModel->Readers())
        if (r.status == "queued" || r.status == "writing") {
            FModel->SetStatus(r.number, "not done");
            ++notDone;
        }
    counts["not done"] += notDone;
    QStringList words;
    for (const char* s : {"written and verified", "unchanged", "mismatch", "failed", "differs",
                          "absent", "not done"})
        if (counts[s] > 0)
            words << QString("%1 %2").arg(counts[s]).arg(s);
    FSummary->setText("Apply: " + (words.isEmpty() ? QString("nothing done") : words.join(", ")) +
                      (FBackupPath.isEmpty() ? QString() : "; backup " + FBackupPath));
    Log(FSummary->text());
}

} // namespace zel
