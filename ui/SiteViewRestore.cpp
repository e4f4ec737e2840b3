// The site view's undo and restore: an undo brings back every bus the journal's last operation
// touched, a backup file is restored onto the bus the map shows; what it changes is shown and
// agreed once for every bus, recorded in the journal, then each reader written whole and read back.
#include "reader/BusWorker.h"
#include "reader/Profile.h"
#include "reader/Restore.h"
#include "records/BackupStore.h"
#include "records/Journal.h"
#include "records/ProfileFile.h"
#include "ui/SiteModel.h"
#include "ui/SiteView.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include <map>

namespace zel {

using namespace commission;

namespace {

constexpr int kConfirmLines = 20;

// Builds one reader's line for the confirmation box, its number padded to three digits. Bytes that
// differ but belong to no named setting are only counted, so a reader with 2 such bytes and no
// setting changes reads "007: 2 byte(s) no setting names".
QString StepLine(const RestoreStep& s) {
    QStringList parts;
    if (!s.changes.empty())
        parts << ChangesText(s.changes);
    if (!s.otherBytes.empty())
        parts << QString("%1 byte(s) no setting names").arg(s.otherBytes.size());
    return QString::asprintf("%03d: ", s.reader) + parts.join(", ");
}

// Names the advanced settings the plan left alone, each with the value the reader holds and the
// one the backup wanted. The worker logs this line for a step in whatever state it is, so a reader
// that needs no write can still report a kept setting.
QString KeptLine(const RestoreStep& s) {
    QStringList kept;
    for (const Difference& d : s.advancedKept)
        kept << QString("%1 %2 (backup %3)").arg(d.param->name).arg(d.have).arg(d.want);
    return QString::asprintf("%03d: advanced settings kept as the reader holds them without "
                             "\"Advanced settings\": ",
                             s.reader) +
           kept.join(", ");
}

// Only Written counts as verified. Failed, Differs and whatever else has no case of its own fall
// to NotDone, so a new status added later would show as unverified until it gets a case.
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
    // An empty model text leaves the row without a model, which also keeps its before block unset
    // below. Text other than the name of Model::T is taken as Model::Std.
    a.reader = s.reader;
    if (!s.model.isEmpty())
        a.model = s.model == ModelName(Model::T) ? Model::T : Model::Std;
    a.rttMs = s.rttMs;
    a.status = s.status;
    a.verification = VerificationOf(s.status);
    // The before block is passed on only when a model is known and the step did not fail.
    if (a.model && s.status != RestoreStatus::Failed)
        a.before = s.before;
    a.after = s.after;
    a.changes = s.changes;
    a.error = s.error;
    return a;
}

} // namespace

// Turns the journal's last undoable entry into a backup and hands it to StartRestore with the
// entry's own advanced flag, not the window's checkbox. The entry's id goes along so that
// RestoreFinished can mark it undone later.
bool SiteView::StartUndo(bool confirmed) {
    commission::Journal* journal = OpenJournal();
    if (!journal) {
        FSummary->setText("Undo refused: there is no journal");
        return false;
    }
    QString nothing, error;
    const auto entry = journal->LastUndoable(nothing, error);
    // The order of these tests matters: an error is reported before a missing entry, and entry is
    // read only once it is known to exist. An empty text means the undo may go on, so the code
    // after the check can use entry freely.
    const QString why = !error.isEmpty() ? "Undo refused: " + error
                        : !entry         ? "Nothing to undo: " + nothing
                        : entry->kind == JournalKind::Renumber || entry->kind == JournalKind::Assign
                            ? QString("Undo refused: the last operation (journal entry %1) gave "
                                      "readers new numbers; zelctl undo gives them back")
                                  .arg(entry->id)
                            : QString();
    if (!why.isEmpty()) {
        FSummary->setText(why);
        Log(why);
        return false;
    }
    Log(QString("Undo: journal entry %1, the %2 of %3 on %4")
            .arg(entry->id)
            .arg(JournalKindName(entry->kind))
            .arg(entry->startedAt)
            .arg(entry->buses.join(", ")));
    return StartRestore(std::make_shared<const Backup>(UndoBackup(*entry)),
                        QString("journal entry %1").arg(entry->id), entry->advanced, confirmed,
                        entry->id);
}

// Finds the name under which the list already holds this bus, comparing the resolved port as well
// as the text, so another name for a listed port does not add it twice. A bus not yet listed is
// added; an empty result means the label could not be parsed or added.
QString SiteView::ListedBus(const QString& label) {
    QString error;
    auto port = ParsePort(label, error);
    if (!port)
        return {};
    ResolvePort(*port, error);
    for (const PortSpec& p : FPorts)
        if (p.label == label || SameBus(p, *port))
            return p.label;
    return AddBus(label) ? label : QString();
}

// Loads the file and checks its values before a bus is involved, so a refused backup changes
// nothing. The final 0 tells StartRestore that no journal entry is being undone.
bool SiteView::StartRestoreFrom(const QString& path, bool confirmed) {
    QString error;
    auto backup = LoadBackup(path, error);
    if (!backup) {
        QMessageBox::warning(this, "Restore", "The backup was refused: " + error);
        Log("Restore refused: " + error);
        return false;
    }
    QString range;
    for (const BackupReader& r : backup->readers)
        for (const ParamSpec& p : kParamSpecs)
            if (const QString why = CheckValue(p, SettingValue(r.block, p));
                range.isEmpty() && !why.isEmpty())
                range = QString("reader %1 of %2: %3").arg(r.reader).arg(r.bus, why);
    if (!range.isEmpty()) {
        QMessageBox::warning(this, "Restore", "The backup was refused: " + range);
        Log("Restore refused: " + path + ": " + range);
        return false;
    }
    return StartRestore(std::make_shared<const Backup>(std::move(*backup)), path,
                        FAdvanced->isChecked(), confirmed, 0);
}

void SiteView::RestoreClick() {
    const QString path = QFileDialog::getOpenFileName(this, "Restore a backup", BackupDirectory(),
                                                      "Backups (*.json);;All files (*)");
    if (!path.isEmpty())
        StartRestoreFrom(path);
}

// Plans and writes a restore or an undo. The window picks targets and starts a worker per bus;
// each worker plans, posts its differences and waits at the gate. GateCheck and RecordAtGate then
// ask and record once for the lot, and the workers write or skip by that answer. Returns true once
// the work has started, not when it has ended.
bool SiteView::StartRestore(std::shared_ptr<const Backup> backup, const QString& path,
                            bool advanced, bool confirmed, int64_t undoes) {
    // Journal ids count as an undo only above 0; StartRestoreFrom passes 0 for a file.
    const bool undo = undoes > 0;
    const QString what = undo ? "Undo" : "Restore";
    std::vector<RestoreBus> buses;
    QString error;
    // The backup is shared and const, so the bus names are replaced in a copy. The names must
    // match the list, because RecordAtGate looks up each reader's bus among Buses().
    if (undo) {
        // Every bus the operation touched, each as the list names it.
        std::shared_ptr<Backup> listed = std::make_shared<Backup>(*backup);
        for (BackupReader& r : listed->readers) {
            const QString bus = ListedBus(r.bus);
            if (bus.isEmpty()) {
                Log(what + " refused: '" + r.bus + "' is no bus the site view can open");
                return false;
            }
            r.bus = bus;
        }
        // The bus list is rebuilt from the renamed readers without repeats: readers on A, B and A
        // give A, B. Two old names for one port become a single bus, and so a single worker.
        listed->buses.clear();
        for (const BackupReader& r : listed->readers)
            if (!listed->buses.contains(r.bus))
                listed->buses << r.bus;
        backup = listed;
        // No port is given here, since an undo goes back to the buses named in the backup; a file
        // restore below passes the map's port instead.
        const auto chosen = ChooseRestore(*backup, {{}, {}, 0, 0}, error);
        if (!chosen) {
            Log(what + " refused: " + error);
            return false;
        }
        buses = *chosen;
    } else {
        const auto port = PortOf(MapBus());
        if (!port) {
            Log(what + " refused: add a bus first");
            return false;
        }
        const auto chosen = ChooseRestore(*backup, {{*port}, {}, 0, 0}, error);
        if (!chosen || chosen->size() != 1) {
            Log(what + " refused: " + (chosen ? QString("the backup is of several buses") : error));
            return false;
        }
        buses = *chosen;
    }
    QStringList labels;
    int total = 0;
    for (RestoreBus& b : buses) {
        // A file restore goes to the bus the map shows, whatever port the chosen entry carried.
        // The label taken from it below is also what the worker matches its targets by.
        if (!undo)
            b.port = *PortOf(MapBus());
        labels << b.port.label;
        total += static_cast<int>(b.targets.size());
    }
    const RestoreChoice choice{advanced, false, ModelChoice::Both, kProtocolProbeMs};
    // The workers share this copy of the plan, which outlives this method; buses stays with the
    // window for the queued marks below.
    auto plans = std::make_shared<std::vector<RestoreBus>>(buses);
    const bool started = Run(
        what, labels,
        [this, backup, plans, choice](ReaderBus& bus, const QString& label, RunControl& run) {
            const auto stopped = [&run] { return run.StopRequested(); };
            std::vector<RestoreTarget> targets;
            for (const RestoreBus& b : *plans)
                if (b.port.label == label)
                    targets = b.targets;
            // The second hook counts one step of progress for a planned reader, whatever its flag
            // says.
            std::vector<RestoreStep> steps = PlanRestore(
                bus, targets, choice, {stopped, [&](bool) { Post([this] { Step(1); }); }});
            QStringList lines;
            std::vector<BackupReader> toBackUp;
            for (const RestoreStep& s : steps) {
                // Only readers that differ are listed and recorded. The block kept is the one read
                // before the write, which is what a later undo needs to put back.
                if (s.status == RestoreStatus::Differs) {
                    lines << label + " " + StepLine(s);
                    toBackUp.push_back({label, s.reader, s.model, s.before});
                }
                if (!s.advancedKept.empty())
                    Post([this, line = KeptLine(s)] { Log(line); });
            }
            // The gate fields are changed only in posted code, on the window's side, so the
            // workers need no lock for them. A bus with nothing to change must post too: GateCheck
            // counts buses, not differences, and would otherwise keep waiting for it.
            Post([this, lines, toBackUp] {
                FGateLines += lines;
                FToBackUp.readers.insert(FToBackUp.readers.end(), toBackUp.begin(), toBackUp.end());
                ++FAtGate;
                GateCheck();
            });
            // Every bus plans first; then one question and one record of them all.
            const bool go = run.AwaitGo();
            // Runs whatever the answer was, with go telling it whether to write. The rows are
            // built afterwards because they show the steps as this call left them.
            ExecuteRestore(bus, steps, go, stopped);
            std::vector<ReaderApply> rows;
            for (const RestoreStep& s : steps)
                rows.push_back(RowOf(s));
            Post([this, label, rows] {
                for (const ReaderApply& a : rows) {
                    FModel->Applied(label, a);
                    FLastApply.emplace_back(label, a);
                }
            });
        },
        [this, undo] { RestoreFinished(undo); });
    if (!started)
        return false;
    for (const RestoreBus& b : buses)
        for (const RestoreTarget& t : b.targets)
            FModel->SetStatus(b.port.label, t.reader, "queued");
    // The workers have already started, so these resets must be done before a posted gate report
    // is handled: a report handled earlier would have its readers and lines wiped here. They come
    // after the check on started so that a refused start leaves the previous operation's record
    // and outcomes as they were.
    FToBackUp = {};
    FGateEntry = {};
    FGateEntry.kind = undo ? JournalKind::Undo : JournalKind::Restore;
    FGateEntry.undoes = undoes;
    FGateEntry.source = path;
    FGateEntry.advanced = advanced;
    FGateLines.clear();
    FGateSource = path;
    // Makes RecordAtGate put the question, unless the caller had already confirmed. It cannot be
    // asked before the start, as the differences are known only after planning.
    FGateAsk = true;
    FGateConfirmed = confirmed;
    // Arms GateCheck for a single decision; while this is false it returns at once.
    FGatePending = true;
    FLastApply.clear();
    FRecordName.clear();
    FApplied = true; // the table shows this operation's outcomes now
    StartProgress(total);
    return true;
}

// Asked from RecordAtGate while the workers wait for the answer. The box shows the first 20 lines,
// so 25 readers give 20 lines and "and 5 more"; the detailed text holds the full list.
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
        Log(FGateEntry.kind == JournalKind::Undo ? "Undo cancelled" : "Restore cancelled");
    return yes;
}

// Closes the journal entry first, then sums up the outcomes by status. An undo marks the older
// entry undone only if it has outcomes and each is written or unchanged; after a mismatch or
// failure that entry is left unmarked.
void SiteView::RestoreFinished(bool undo) {
    FinishRecord();
    std::map<QString, int> counts;
    bool complete = !FLastApply.empty();
    for (const auto& [bus, a] : FLastApply) {
        ++counts[a.status == ApplyStatus::Written ? QString("written and verified")
                                                  : QString(ApplyStatusName(a.status))];
        complete =
            complete && (a.status == ApplyStatus::Written || a.status == ApplyStatus::Unchanged);
    }
    QStringList words;
    // The fixed list sets the order of the words, and a status is shown only if its name appears
    // here. Looking up a missing name adds a zero count, which is then skipped.
    for (const char* s : {"written and verified", "unchanged", "mismatch", "failed", "differs",
                          "absent", "not done"})
        if (counts[s] > 0)
            words << QString("%1 %2").arg(counts[s]).arg(s);
    FSummary->setText((undo ? "Undo: " : "Restore: ") +
                      (words.isEmpty() ? QString("nothing done") : words.join(", ")) +
                      (FRecordName.isEmpty() ? QString() : "; " + FRecordName));
    Log(FSummary->text());
    // The id is still 0 when nothing was recorded, as after a cancelled question, and then there
    // is no entry to name as the one that did the undoing.
    if (!undo || !complete || FGateEntry.id == 0)
        return;
    // Every reader is back: the next undo goes back one operation further.
    if (commission::Journal* journal = OpenJournal())
        if (const QString why = journal->MarkUndone(FGateEntry.undoes, FGateEntry.id);
            !why.isEmpty())
            Log("Undo: " + why);
}

} // namespace zel
