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
    // The buses an undo works on are the journal's, whichever face ran the operation; those
    // not on the list are added by the engine.
    Journal* journal = FEngine->OpenJournal();
    QString nothing, error;
    const auto last = journal ? journal->LastUndoable(nothing, error) : std::nullopt;
    if (!last) {
        FSummary->setText(!journal           ? "Undo refused: " + FEngine->JournalError()
                          : !error.isEmpty() ? "Undo refused: " + error
                                             : "Nothing to undo: " + nothing);
        Log(FSummary->text());
        return false;
    }
    const QString recordBefore = FRecordName;
    FRecordName.clear();
    FSource = QString("journal entry %1").arg(last->id);
    const bool started = Run(
        "Undo", last->buses, [this, request](QString& why) { return FEngine->Undo(request, why); },
        [this](const SiteOutcome& outcome) {
            FSummary->setText(SummaryOf("Undo", outcome));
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
        QMessageBox::warning(this, "Restore", "The backup was refused: " + error);
        Log("Restore refused: " + error);
        return false;
    }
    RestoreRequest request;
    request.backup = std::move(*backup);
    request.source = path;
    request.choice = {FAdvanced->isChecked(), false, ModelChoice::Both, kProtocolProbeMs};
    const auto port = FEngine->PortOf(MapBus());
    if (!port) {
        Log("Restore refused: add a bus first");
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
    QString refusal;
    const bool started = Run(
        "Restore", {MapBus()},
        [this, request, &refusal](QString& why) {
            const bool ok = FEngine->Restore(request, why);
            refusal = why;
            return ok;
        },
        [this](const SiteOutcome& outcome) {
            FSummary->setText(SummaryOf("Restore", outcome));
            Log(FSummary->text());
        });
    if (!started) {
        FRecordName = recordBefore;
        if (FEngine->Refusal() == SiteRefusal::InvalidFile)
            QMessageBox::warning(this, "Restore", "The backup was refused: " + refusal);
        return false;
    }
    FConfirmed = confirmed;
    FApplied = true;
    return true;
}

void SiteView::RestoreClick() {
    const QString path = QFileDialog::getOpenFileName(this, "Restore a backup", BackupDirectory(),
                                                      "Backups (*.json);;All files (*)");
    if (!path.isEmpty())
        StartRestoreFrom(path);
}

} // namespace zel

namespace zel {

bool SiteView::StartUndoTo(int64_t to, bool confirmed) {
    Journal* journal = FEngine->OpenJournal();
    if (!journal) {
        Log("Undo refused: " + FEngine->JournalError());
        return false;
    }
    // The entries it takes back, newest first, and every bus they touched.
    QString error;
    QStringList entries, buses;
    for (const JournalEntry& e : journal->History(0, error)) {
        if (e.id < to)
            break;
        if (!Undoable(e))
            continue;
        entries << QString("journal entry %1 (%2 of %3)")
                       .arg(e.id)
                       .arg(JournalKindName(e.kind))
                       .arg(e.startedAt);
        for (const QString& b : e.buses)
            if (!buses.contains(b))
                buses << b;
    }
    if (entries.isEmpty()) {
        FSummary->setText(QString("Nothing to undo back to journal entry %1").arg(to));
        Log(FSummary->text());
        return false;
    }
    if (!confirmed) {
        QMessageBox box(QMessageBox::Question, "Undo",
                        QString("Take back %1 operation(s), newest first, each reader read back "
                                "to verify?")
                            .arg(entries.size()),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setInformativeText(entries.join('\n'));
        if (box.exec() != QMessageBox::Yes) {
            Log("Undo cancelled");
            return false;
        }
    }
    UndoRequest request;
    request.to = to;
    request.probeMs = kProtocolProbeMs;
    const QString recordBefore = FRecordName;
    FRecordName.clear();
    FSource = QString("journal entries %1 back to %2").arg(entries.size()).arg(to);
    const bool started = Run(
        "Undo", buses, [this, request](QString& why) { return FEngine->Undo(request, why); },
        [this](const SiteOutcome& outcome) {
            FSummary->setText(SummaryOf("Undo", outcome));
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
        Log("History: " + FEngine->JournalError());
        return;
    }
    auto* history = new SiteHistory(
        *journal, [this](int64_t id) { StartUndoTo(id); }, this);
    history->setAttribute(Qt::WA_DeleteOnClose);
    history->open();
}

} // namespace zel
