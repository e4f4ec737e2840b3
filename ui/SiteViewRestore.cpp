// The site view's undo and restore: a backup brought back onto the bus the map shows (of a
// backup of several buses, that bus's readers), what it changes shown and agreed first, every
// reader written whole and read back.
#include "reader/BusWorker.h"
#include "reader/Profile.h"
#include "reader/Restore.h"
#include "records/BackupStore.h"
#include "records/ProfileFile.h"
#include "ui/SiteModel.h"
#include "ui/SiteView.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include <chrono>
#include <future>
#include <map>

namespace zel {

using namespace commission;

namespace {

constexpr int kConfirmLines = 20;
constexpr std::chrono::milliseconds kAnswerPoll{50};

QString StepLine(const RestoreStep& s) {
    QStringList parts;
    if (!s.changes.empty())
        parts << ChangesText(s.changes);
    if (!s.otherBytes.empty())
        parts << QString("%1 byte(s) no setting names").arg(s.otherBytes.size());
    return QString::asprintf("%03d: ", s.reader) + parts.join(", ");
}

QString KeptLine(const RestoreStep& s) {
    QStringList kept;
    for (const Difference& d : s.advancedKept)
        kept << QString("%1 %2 (backup %3)").arg(d.param->name).arg(d.have).arg(d.want);
    return QString::asprintf("%03d: advanced settings kept as the reader holds them without "
                             "\"Advanced settings\": ",
                             s.reader) +
           kept.join(", ");
}

Verification VerificationOf(RestoreStatus status) {
    switch (status) {
    case RestoreStatus::Written:
        return Verification::Verified;
    case RestoreStatus::Mismatch:
        return Verification::Mismatch;
    case RestoreStatus::Unchanged:
        return Verification::NotNeeded;
    case RestoreStatus::Absent:
        return Verification::None;
    default:
        return Verification::NotDone;
    }
}

// A restored reader as the table shows an applied one.
ReaderApply RowOf(const RestoreStep& s) {
    ReaderApply a;
    a.reader = s.reader;
    if (!s.model.isEmpty())
        a.model = s.model == ModelName(Model::T) ? Model::T : Model::Std;
    a.rttMs = s.rttMs;
    a.status = s.status;
    a.verification = VerificationOf(s.status);
    if (a.model && s.status != RestoreStatus::Failed)
        a.before = s.before;
    a.after = s.after;
    a.changes = s.changes;
    a.error = s.error;
    return a;
}

} // namespace

bool SiteView::StartUndo(bool confirmed) {
    const UndoSource undo = FindUndo(LastApplyPath());
    const QString why = !undo.error.isEmpty()     ? "Undo refused: " + undo.error
                        : !undo.nothing.isEmpty() ? "Nothing to undo: " + undo.nothing
                                                  : QString();
    if (!why.isEmpty()) {
        FSummary->setText(why);
        Log(why);
        return false;
    }
    QString error;
    auto backup = LoadBackup(undo.last->backupPath, error);
    if (!backup) {
        QMessageBox::warning(this, "Undo last apply",
                             "The last apply's backup was refused: " + error);
        Log("Undo refused: the last apply's backup: " + error);
        return false;
    }
    Log("Undo: the apply of " + undo.last->appliedAt + ", from its backup " +
        undo.last->backupPath);
    if (backup->buses.size() > 1)
        Log("Undo: the apply covered " + backup->buses.join(", ") + "; this undo brings back " +
            MapBus() + " alone; choose each other bus and undo again");
    return StartRestore(std::make_shared<const Backup>(std::move(*backup)), undo.last->backupPath,
                        undo.last->advanced, confirmed, true);
}

bool SiteView::StartRestoreFrom(const QString& path, bool confirmed) {
    QString error;
    auto backup = LoadBackup(path, error);
    if (!backup) {
        QMessageBox::warning(this, "Restore", "The backup was refused: " + error);
        Log("Restore refused: " + error);
        return false;
    }
    return StartRestore(std::make_shared<const Backup>(std::move(*backup)), path,
                        FAdvanced->isChecked(), confirmed, false);
}

void SiteView::RestoreClick() {
    const QString path = QFileDialog::getOpenFileName(this, "Restore a backup", BackupDirectory(),
                                                      "Backups (*.json);;All files (*)");
    if (!path.isEmpty())
        StartRestoreFrom(path);
}

bool SiteView::StartRestore(std::shared_ptr<const Backup> backup, const QString& path,
                            bool advanced, bool confirmed, bool undo) {
    const QString what = undo ? "Undo" : "Restore";
    const auto port = PortOf(MapBus());
    if (!port) {
        Log(what + " refused: add a bus first");
        return false;
    }
    QString error;
    const auto buses = ChooseRestore(*backup, {{*port}, {}, 0, 0}, error);
    if (!buses || buses->size() != 1) {
        Log(what + " refused: " + (buses ? QString("the backup is of several buses") : error));
        return false;
    }
    const std::vector<RestoreTarget> targets = buses->front().targets;
    const RestoreChoice choice{advanced, false, ModelChoice::Both, kProtocolProbeMs};
    const int total = static_cast<int>(targets.size());
    const QString onBus = MapBus();
    const bool started = Run(
        what, {onBus},
        [this, backup, path, targets, choice, confirmed, undo](ReaderBus& bus, const QString& label,
                                                               RunControl& run) {
            const auto stopped = [&run] { return run.StopRequested(); };
            const std::vector<RestoreStep> plan = PlanRestore(
                bus, targets, choice, {stopped, [&](bool) { Post([this] { Step(1); }); }});
            QStringList lines;
            for (const RestoreStep& s : plan) {
                if (s.status == RestoreStatus::Differs)
                    lines << StepLine(s);
                if (!s.advancedKept.empty())
                    Post([this, line = KeptLine(s)] { Log(line); });
            }
            bool go = !lines.isEmpty();
            if (go && !confirmed) {
                auto answer = std::make_shared<std::promise<bool>>();
                std::future<bool> agreed = answer->get_future();
                Post([this, answer, path, lines] {
                    answer->set_value(ConfirmRestore(path, lines));
                });
                // A window closed meanwhile stops the job: its box never answers.
                while (agreed.wait_for(kAnswerPoll) != std::future_status::ready && !stopped()) {
                }
                go = !stopped() && agreed.get();
            }
            std::vector<RestoreStep> steps = plan;
            ExecuteRestore(bus, steps, go, stopped);
            std::vector<ReaderApply> rows;
            for (const RestoreStep& s : steps)
                rows.push_back(RowOf(s));
            Post([this, label, rows, undo, whole = backup->buses.size() <= 1] {
                RestoreFinished(label, rows, undo, whole);
            });
        });
    if (!started)
        return false;
    for (const RestoreTarget& t : targets)
        FModel->SetStatus(onBus, t.reader, "queued");
    FLastApply.clear();
    StartProgress(total);
    return true;
}

bool SiteView::ConfirmRestore(const QString& path, const QStringList& lines) {
    QMessageBox box(QMessageBox::Question, "Restore",
                    QString("Restore %1 reader(s) from %2, each read back to verify?")
                        .arg(lines.size())
                        .arg(path),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setInformativeText(lines.mid(0, kConfirmLines).join('\n') +
                           (lines.size() > kConfirmLines
                                ? QString("\n\u2026 and %1 more").arg(lines.size() - kConfirmLines)
                                : QString()));
    box.setDetailedText(lines.join('\n'));
    const bool yes = box.exec() == QMessageBox::Yes;
    if (!yes)
        Log("Restore cancelled");
    return yes;
}

void SiteView::RestoreFinished(const QString& bus, const std::vector<ReaderApply>& rows, bool undo,
                               bool wholeBackup) {
    std::map<QString, int> counts;
    bool complete = true;
    for (const ReaderApply& a : rows) {
        FModel->Applied(bus, a);
        ++counts[a.status == ApplyStatus::Written ? QString("written and verified")
                                                  : QString(ApplyStatusName(a.status))];
        complete =
            complete && (a.status == ApplyStatus::Written || a.status == ApplyStatus::Unchanged);
    }
    QStringList words;
    for (const char* s : {"written and verified", "unchanged", "mismatch", "failed", "differs",
                          "absent", "not done"})
        if (counts[s] > 0)
            words << QString("%1 %2").arg(counts[s]).arg(s);
    FSummary->setText((undo ? "Undo: " : "Restore: ") +
                      (words.isEmpty() ? QString("nothing done") : words.join(", ")));
    Log(FSummary->text());
    if (!undo || !complete || !wholeBackup)
        return;
    // Every reader is back: a second undo must not restore the same backup again.
    QString error;
    const QString record = LastApplyPath();
    if (auto last = LoadLastApply(record, error)) {
        last->undoneAt = UtcNow();
        error = SaveLastApply(record, *last);
    }
    if (!error.isEmpty())
        Log("Undo: " + error);
}

} // namespace zel
