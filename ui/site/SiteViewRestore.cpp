// The site view's undo and restore: an undo takes back the journal's last operation on every bus
// it touched, a backup file is restored onto the bus the map shows; the engine plans each bus,
// the view asks once, and the engine records, writes and reads back.
#include "files/BackupFile.h"
#include "files/BackupStore.h"
#include "ui/site/SiteHistory.h"
#include "ui/site/SiteModel.h"
#include "ui/site/SiteView.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>

namespace zel {

using namespace commission;

bool SiteView::StartUndo(bool confirmed) {
    UndoRequest request;
    request.probeMs = kProtocolProbeMs;
    // The buses an undo works on are the undo plan's, whichever face ran the operation;
    // those not on the list are added by the engine.
    const UndoPlan plan = FEngine->PlanUndo();
    if (plan.Entries().empty()) {
        FSummary->setText(!plan.Error().isEmpty() ? tr("Undo refused: ") + plan.Error()
                                                  : tr("Nothing to undo: ") + plan.Nothing());
        Log(FSummary->text());
        return false;
    }
    const JournalEntry* last = &plan.Entries().front();
    const QString recordBefore = FRecordName;
    FRecordName.clear();
    FSource = tr("journal entry %1").arg(last->id);
    const bool started = Run(
        tr("Undo"), last->buses, [this, request]() { return FEngine->Undo(request); },
        [this](const SiteOutcome& outcome) {
            FSummary->setText(SummaryOf(tr("Undo"), outcome));
            Log(FSummary->text());
        });
    if (!started) {
        FRecordName = recordBefore;
        return false;
    }
    FConfirmed = confirmed;
    FApplied = true; // the table shows this operation's outcomes now
    return true;
}

bool SiteView::StartRestoreFrom(const QString& path, bool confirmed) {
    QString error;
    auto backup = LoadBackup(path, error);
    if (!backup) {
        QMessageBox::warning(this, tr("Restore"), tr("The backup was refused: ") + error);
        Log(tr("Restore refused: ") + error);
        return false;
    }
    FRecent.UsedFile(FileKind::Backup, path);
    RestoreRequest request;
    request.backup = std::move(*backup);
    request.source = path;
    request.choice = {FAdvanced->isChecked(), false, ModelChoice::Both, kProtocolProbeMs};
    const auto port = FEngine->Buses().PortOf(MapBus());
    if (!port) {
        Log(tr("Restore refused: add a bus first"));
        return false;
    }
    // A file of one bus goes onto the map's bus (its converter may have moved).
    request.selection.ports = {*port};
    FConfirmed = confirmed;
    return StartRestore(std::move(request));
}

bool SiteView::StartRestore(RestoreRequest request) {
    const QString recordBefore = FRecordName;
    FRecordName.clear();
    FSource = request.source;
    const bool confirmed = FConfirmed;
    SiteRefusal refused;
    const bool started = Run(
        tr("Restore"), {MapBus()},
        [this, request, &refused]() {
            Started s = FEngine->Restore(request);
            refused = s.refusal();
            return s;
        },
        [this](const SiteOutcome& outcome) {
            FSummary->setText(SummaryOf(tr("Restore"), outcome));
            Log(FSummary->text());
        });
    if (!started) {
        FRecordName = recordBefore;
        if (refused.kind == RefusalKind::InvalidFile)
            QMessageBox::warning(this, tr("Restore"), tr("The backup was refused: ") + refused.why);
        return false;
    }
    FConfirmed = confirmed;
    FApplied = true;
    return true;
}

void SiteView::RestoreClick() {
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Restore a backup"), FRecent.Folder(FileKind::Backup, BackupDirectory()),
        tr("Backups (*.json);;All files (*)"));
    if (!path.isEmpty())
        StartRestoreFrom(path);
}

} // namespace zel

namespace zel {

bool SiteView::StartUndoTo(int64_t to, bool confirmed) {
    if (!FEngine->OpenJournal()) {
        Log(tr("Undo refused: ") + FEngine->JournalError());
        return false;
    }
    // The entries it takes back, newest first, and every bus they touched.
    const UndoPlan plan = FEngine->PlanUndo(to);
    const QStringList& buses = plan.Buses();
    QStringList entries;
    for (const JournalEntry& e : plan.Entries())
        entries << tr("journal entry %1 (%2 of %3)")
                       .arg(e.id)
                       .arg(JournalKindName(e.kind))
                       .arg(e.startedAt);
    if (entries.isEmpty()) {
        FSummary->setText(tr("Nothing to undo back to journal entry %1").arg(to));
        Log(FSummary->text());
        return false;
    }
    if (!confirmed) {
        QMessageBox box(QMessageBox::Question, tr("Undo"),
                        tr("Take back %1 operation(s), newest first, each reader read back "
                           "to verify?")
                            .arg(entries.size()),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setInformativeText(entries.join('\n'));
        if (box.exec() != QMessageBox::Yes) {
            Log(tr("Undo cancelled"));
            return false;
        }
    }
    UndoRequest request;
    request.to = to;
    request.probeMs = kProtocolProbeMs;
    const QString recordBefore = FRecordName;
    FRecordName.clear();
    FSource = tr("journal entries %1 back to %2").arg(entries.size()).arg(to);
    const bool started = Run(
        tr("Undo"), buses, [this, request]() { return FEngine->Undo(request); },
        [this](const SiteOutcome& outcome) {
            FSummary->setText(SummaryOf(tr("Undo"), outcome));
            Log(FSummary->text());
        });
    if (!started) {
        FRecordName = recordBefore;
        return false;
    }
    FConfirmed = true; // asked once, above
    FApplied = true;
    return true;
}

void SiteView::HistoryClick() {
    Journal* journal = FEngine->OpenJournal();
    if (!journal) {
        Log(tr("History: ") + FEngine->JournalError());
        return;
    }
    auto* history = new SiteHistory(
        *journal, [this](int64_t id) { StartUndoTo(id); }, this);
    history->setAttribute(Qt::WA_DeleteOnClose);
    history->open();
}

} // namespace zel
