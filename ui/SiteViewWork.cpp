// The site view's scan and apply: each runs on every bus at once, a bus worker per bus, and
// posts what it learns back to the window, which never waits for a reader.
#include "reader/AddressList.h"
#include "reader/BusWorker.h"
#include "reader/Scan.h"
#include "reader/ScanPacer.h"
#include "records/BackupStore.h"
#include "records/Journal.h"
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

#include <algorithm>
#include <map>

namespace zel {

using namespace commission;

namespace {

constexpr uint32_t kMaxLimitMs = 60000; // as zelctl's --timeout
constexpr int kConfirmLines = 20;       // the box lists this many readers; the rest below

// The numbers are positions in the model box, so reordering its items means changing this too.
// Other positions, including Qt's -1 for no selection, mean both models.
ModelChoice ChoiceOf(int item) {
    return item == 1 ? ModelChoice::T : item == 2 ? ModelChoice::Std : ModelChoice::Both;
}

} // namespace

// Callers run this after their workers have started, so it must come before the first posted Step
// is handled, or that step would be lost. The total counts numbers times buses for a scan and
// readers for an apply or restore.
void SiteView::StartProgress(int total) {
    FDone = FFoundCount = 0;
    FTotal = total;
    if (!FRefresh->isActive())
        FRefresh->start();
}

// One more number or reader done, on any bus.
void SiteView::Step(int found) {
    // The scan passes 0 and raises the found count itself on a hit; apply and restore pass 1, so
    // there a reader handled counts as found as well.
    ++FDone;
    FFoundCount += found;
    if (!FRefresh->isActive())
        FRefresh->start();
}

// Draws the counters that posted work has changed. Step only wakes the timer, so many quick probes
// need not each repaint the window.
void SiteView::Refresh() {
    FMap->SetMap(&FModel->Map(MapBus())); // a bus's map is made by its first scan
    FMap->update();
    // A range of 0 to 0 would make Qt show a busy bar, so the maximum is at least 1.
    FProgress->setRange(0, std::max(FTotal, 1));
    FProgress->setValue(FDone);
    if (!Working() && !FFinalState.isEmpty()) {
        // Ended: the bar says how, never a time left that will not come.
        if (FFinalState == "done")
            FProgress->setValue(FProgress->maximum());
        FProgressText->setText(QString("%1: %2 of %3, %4 readers found")
                                   .arg(FFinalState)
                                   .arg(FDone)
                                   .arg(FTotal)
                                   .arg(FFoundCount));
        return;
    }
    const qint64 spent = QDateTime::currentMSecsSinceEpoch() - FStarted;
    // Assumes the rest goes at the average pace so far: 40 of 100 done in 8000 ms gives 8000 * 60
    // / 40 = 12000 ms left. With nothing done yet there is no pace and no division, and the
    // estimate is 0.
    const qint64 left = FDone > 0 && Working() ? spent * (FTotal - FDone) / FDone : 0;
    FProgressText->setText(QString("%1 of %2, %3 readers found, about %4 s left")
                               .arg(FDone)
                               .arg(FTotal)
                               .arg(FFoundCount)
                               .arg((left + 999) / 1000));
}

// Checks the numbers and the limit, then scans the same list on each bus in the list of buses. A
// refusal is logged and leaves the model and the progress untouched.
bool SiteView::StartScan() {
    QString error;
    const auto numbers = ParseAddressList(FNumbers->text().trimmed(), error);
    // Refusing an empty list here also protects list.front() further down.
    if (!numbers || numbers->empty()) {
        Log("Scan refused: " + error);
        return false;
    }
    // An empty field leaves the limit unset, and the pacer then uses its own default. Text that is
    // no unsigned number, such as "-5" or "abc", is refused, as are 0 and 60001.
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
    // The widgets are read here in the window; the workers get copies of the values and never
    // touch a widget.
    const ModelChoice choice = ChoiceOf(FModelChoice->currentIndex());
    const std::vector<int> list = *numbers;
    const QStringList buses = Buses();
    const int total = static_cast<int>(list.size() * static_cast<size_t>(buses.size()));
    const bool started = Run(
        "Scan", buses,
        [this, list, choice, limit](ReaderBus& bus, const QString& label, RunControl& run) {
            ScanPacer pacer(bus.LineByteUs(), limit);
            std::vector<int> found;
            size_t done = 0;
            ScanHooks hooks;
            hooks.stop = [&run] { return run.StopRequested(); };
            hooks.probed = [&](int n) {
                // After raising done, list[done] is the number that comes next: with 1, 2, 3, the
                // first probe sets done to 1 and next to 2. Past the end next is 0, which stands
                // for none. This relies on ScanBus reporting each number once, in list order.
                ++done;
                const int next = done < list.size() ? list[done] : 0;
                Post([this, &run, label, n, next] {
                    // A number is marked absent only if the model holds no reader there, so a hit
                    // already posted is not overwritten.
                    if (!FModel->Reader(label, n))
                        FModel->Absent(label, n);
                    if (next && !run.StopRequested())
                        FModel->Probing(label, next);
                    Step(0);
                });
            };
            hooks.found = [&](int n, const ProbeHit& hit) {
                found.push_back(n);
                Post([this, label, n, hit] {
                    FModel->Found(label, n, hit.model, hit.rttMs);
                    // Raised directly and not through Step, because the probed hook already counts
                    // this number as done.
                    ++FFoundCount;
                });
            };
            ScanBus(bus, list, choice, pacer, hooks);
            for (int n : found) { // the settings, for the differences from a profile
                if (run.StopRequested() || bus.LinkLost())
                    break;
                // Settings are read only after the whole list has been probed. A stop or a lost
                // link ends the reading, and the readers found so far stay in the model without
                // their settings.
                const ReadOutcome read = bus.Read(n);
                Post([this, label, n, read] { FModel->Read(label, n, read); });
            }
        },
        [this, buses, total] {
            // Takes away the mark for the number being probed, which a stopped scan would
            // otherwise leave standing.
            FModel->ClearProbing();
            FSummary->setText(
                QString("Scan: %1 of %2 numbers probed, %3 readers found")
                    .arg(FDone)
                    .arg(total)
                    .arg(FFoundCount) +
                (buses.size() > 1 ? QString(" on %1 buses").arg(buses.size()) : QString()));
            Log(FSummary->text());
        });
    if (started) {
        for (const QString& b : buses) {
            FModel->StartScan(b, list);
            FModel->Probing(b, list.front());
        }
        // The table no longer shows the outcomes of an apply or restore.
        FApplied = false;
        StartProgress(total);
    }
    return started;
}

// Asks first, then plans, records and writes the profile to the selected readers. Unlike a
// restore, the question comes before the workers start, since the model already holds the
// differences to show. As with StartRestore, true means started, not finished.
bool SiteView::StartApply(bool confirmed) {
    const std::set<SiteKey> selected = SelectedReaders();
    if (!FProfile || selected.empty()) {
        Log("Apply refused: load or take a profile and select readers first");
        return false;
    }
    // A copy, because TakeExposure takes settings out of the profile it is given and the loaded
    // one must stay whole for the next apply.
    Profile profile = *FProfile;
    QStringList kept;
    if (!FExposure->isChecked())
        for (const SettingChange& s : TakeExposure(profile))
            kept << QString("%1 %2").arg(s.param->name).arg(s.value);
    // Each bus's numbers, the buses in the list's order.
    std::map<QString, std::vector<int>> numbers;
    QStringList buses, lines;
    for (const SiteKey& k : selected)
        numbers[k.bus].push_back(k.number);
    // The map sorts by label, so the order is taken from Buses() instead; a bus with no selected
    // reader is left out and gets no worker.
    for (const QString& b : Buses())
        if (numbers.count(b))
            buses << b;
    for (const QString& b : buses)
        for (int n : numbers[b]) {
            const SiteReader* r = FModel->Reader(b, n);
            lines << (buses.size() > 1 ? b + " " : QString()) + QString::asprintf("%03d: ", n) +
                         (r->diffs.empty() ? QString("unchanged") : ChangesText(r->diffs));
        }
    // The question counts only readers with differences, while the box lists the unchanged ones
    // too. The count looks at how a line ends, so the word "unchanged" above and the text here
    // must be changed together.
    const auto changing = std::count_if(lines.begin(), lines.end(), [](const QString& l) {
        return !l.endsWith(QLatin1String(": unchanged"));
    });
    if (!confirmed) {
        QMessageBox box(
            QMessageBox::Question, "Apply profile",
            QString("Write the profile to %1 reader(s)%2, each read back to verify?")
                .arg(changing)
                .arg(buses.size() > 1 ? QString(" on %1 buses").arg(buses.size()) : QString()),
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
    const ApplySettings settings{ModelChoice::Both, kProtocolProbeMs, FAdvanced->isChecked()};
    const bool started = Run(
        "Apply", buses,
        [this, numbers, profile, settings](ReaderBus& bus, const QString& label, RunControl& run) {
            ApplyHooks hooks;
            hooks.stop = [&run] { return run.StopRequested(); };
            hooks.outcome = [&](const ReaderApply& a) {
                Post([this, label, a] {
                    FModel->Applied(label, a);
                    FLastApply.emplace_back(label, a);
                    Step(1);
                });
            };
            hooks.note = [this](const QString& text) { Post([this, text] { Log(text); }); };
            // The map is captured as const, hence at() and not []. It cannot miss, because a bus
            // is in the job only if it has numbers in this map.
            const auto plan = PlanApply(bus, numbers.at(label), profile, settings, hooks);
            std::vector<BackupReader> toBackUp;
            for (const ReaderApply& p : plan)
                toBackUp.push_back({label, p.reader,
                                    p.model ? QString(ModelName(*p.model)) : QString(), *p.before});
            // The blocks read while planning are gathered on the window's side, then the bus is
            // counted as waiting. This is posted even for an empty plan, or GateCheck would go on
            // waiting for this bus.
            Post([this, toBackUp] {
                FToBackUp.readers.insert(FToBackUp.readers.end(), toBackUp.begin(), toBackUp.end());
                ++FAtGate;
                GateCheck();
            });
            // Every bus plans first; then one backup of them all, and only then a write.
            const bool go = run.AwaitGo();
            // Posted before the writing starts, so the outcome hook's later posts replace these
            // words. A reader still marked "writing" at the end is turned into "not done" by
            // ApplyFinished.
            for (const ReaderApply& p : plan)
                Post([this, label, n = p.reader, go] {
                    FModel->SetStatus(label, n, go ? "writing" : "differs");
                });
            ExecuteApply(bus, plan, go, hooks);
        },
        [this] { ApplyFinished(); });
    if (!started)
        return false;
    if (!kept.isEmpty())
        Log("The profile's " + kept.join(", ") +
            " left alone: each reader keeps its own auto-exposure result");
    // The journal entry zelctl's apply would record.
    FToBackUp = {};
    FGateEntry = {};
    FGateEntry.kind = JournalKind::Apply;
    FGateEntry.profilePath = FProfilePath;
    FGateEntry.profileSha256 = FProfile->sha256;
    FGateEntry.advanced = FAdvanced->isChecked();
    // The operator has already answered above, so RecordAtGate must not ask again.
    FGateAsk = false;
    FGatePending = true;
    FLastApply.clear();
    FRecordName.clear();
    for (const SiteKey& k : selected)
        FModel->SetStatus(k.bus, k.number, "queued");
    FApplied = true;
    StartProgress(static_cast<int>(selected.size()));
    return true;
}

// Decides once for the whole job, when no bus is still planning. Buses that ended early count as
// well: with 3 buses, 2 waiting and 1 ended make 3, so a bus that drops out does not hold up the
// others.
void SiteView::GateCheck() {
    if (!FGatePending || FAtGate + FEnded < FJobBuses)
        return;
    // Cleared before RecordAtGate, which may open a message box. The box runs its own event loop,
    // and a post handled there could call this method again and decide twice.
    FGatePending = false;
    if (FControl->StopRequested())
        return; // stopped while planning: no record, nothing written
    // With no block gathered the answer is no without a question or a journal entry, so an
    // operation that changes nothing leaves no record.
    FControl->Decide(!FToBackUp.readers.empty() && RecordAtGate());
}

// Opens the journal on first use and keeps it; FJournal owns it and callers must not delete the
// pointer. A failure is logged and not remembered, so the next call tries again.
commission::Journal* SiteView::OpenJournal() {
    if (FJournal)
        return FJournal.get();
    QString error, warning;
    auto journal = commission::Journal::OpenSite(error, warning);
    if (!journal) {
        Log("The journal cannot be opened: " + error);
        return nullptr;
    }
    if (!warning.isEmpty())
        Log("The journal: " + warning);
    FJournal = std::move(journal);
    return FJournal.get();
}

JournalEntry SiteView::NewEntry(JournalKind kind) const {
    JournalEntry e;
    e.kind = kind;
    e.tool = QCoreApplication::applicationVersion();
    e.operatorName = FOperator->text().trimmed();
    e.site = FSite->text().trimmed();
    e.face = "window";
    return e;
}

// False when there is no record, and then nothing is written.
bool SiteView::RecordAtGate() {
    QString what = JournalKindName(FGateEntry.kind);
    what[0] = what[0].toUpper();
    // Asked before the journal is touched, so a cancelled restore leaves no entry behind.
    if (FGateAsk && !FGateConfirmed && !ConfirmRestore(FGateSource, FGateLines))
        return false;
    commission::Journal* journal = OpenJournal();
    if (!journal) {
        Log(what + ": nothing written: there is no journal to record it in");
        return false;
    }
    // Only these four fields are copied over, as FGateEntry already carries the source, the undone
    // entry and the profile set at the start, which a plain assignment would wipe.
    const JournalEntry who = NewEntry(FGateEntry.kind);
    FGateEntry.tool = who.tool;
    FGateEntry.operatorName = who.operatorName;
    FGateEntry.site = who.site;
    FGateEntry.face = who.face;
    FGateEntry.buses.clear();
    FGateEntry.readers.clear();
    for (const QString& b : Buses())
        if (std::any_of(FToBackUp.readers.begin(), FToBackUp.readers.end(),
                        [&](const BackupReader& r) { return r.bus == b; }))
            FGateEntry.buses << b;
    // The block is the reader's state before the write. The remaining fields are left empty here;
    // FinishRecord fills in the block after the write and the status.
    for (const BackupReader& r : FToBackUp.readers)
        FGateEntry.readers.push_back({r.bus, r.reader, r.model, r.block, {}, {}, 0, {}});
    // Recording also gives FGateEntry its id, which FinishRecord and RestoreFinished later use to
    // find the entry and to tell that there is one.
    if (const QString why = journal->Record(FGateEntry); !why.isEmpty()) {
        Log(what + ": nothing written: the journal cannot record it: " + why);
        QMessageBox::warning(this, "Site",
                             what + ": nothing written.\n\nThe journal cannot record it: " + why);
        return false;
    }
    FRecordName = QString("journal entry %1").arg(FGateEntry.id);
    Log(QString("%1 of %2 reader(s) recorded as %3")
            .arg(what)
            .arg(FGateEntry.readers.size())
            .arg(FRecordName));
    return true;
}

// Adds the outcomes to the entry made at the gate; without an entry there is nothing to close. It
// needs FLastApply complete, so it runs when the job has ended.
void SiteView::FinishRecord() {
    commission::Journal* journal = FGateEntry.id > 0 ? OpenJournal() : nullptr;
    if (!journal)
        return;
    std::vector<JournalReader> outcomes;
    bool done = true;
    // Goes by the recorded readers, not by the outcomes, so a reader that never reported is kept
    // as not done with an empty result. An outcome for a reader that was not recorded, such as an
    // unchanged one in a restore, is left out.
    for (const JournalReader& r : FGateEntry.readers) {
        JournalReader o = r;
        ApplyStatus status = ApplyStatus::NotDone;
        for (const auto& [bus, a] : FLastApply)
            if (bus == r.bus && a.reader == r.reader) {
                status = a.status;
                o.after = a.after;
            }
        o.status = ApplyStatusName(status); // text only as the journal keeps it
        // One reader that is neither written nor unchanged makes the entry Partial: 5 written and
        // 1 mismatch is Partial, 5 written and 1 unchanged is Done.
        done = done && (status == ApplyStatus::Written || status == ApplyStatus::Unchanged);
        outcomes.push_back(std::move(o));
    }
    if (const QString why = journal->Finish(FGateEntry.id, outcomes,
                                            done ? JournalState::Done : JournalState::Partial);
        !why.isEmpty())
        Log("The journal did not take the outcome: " + why);
}

// Closes the journal entry, then counts the outcomes by status for the summary line.
void SiteView::ApplyFinished() {
    std::map<QString, int> counts;
    FinishRecord();
    for (const auto& [bus, a] : FLastApply)
        ++counts[a.status == ApplyStatus::Written ? QString("written and verified")
                                                  : QString(ApplyStatusName(a.status))];
    int notDone = 0;
    // A reader still queued or writing got no outcome, for instance because its bus stopped early.
    // It is marked here so that the table does not show work as going on after the job has ended.
    for (const SiteReader& r : FModel->Readers())
        if (r.status == "queued" || r.status == "writing") {
            FModel->SetStatus(r.bus, r.number, "not done");
            ++notDone;
        }
    counts["not done"] += notDone;
    QStringList words;
    // Only names listed here reach the summary, in this order, so the spelling must match
    // ApplyStatusName.
    for (const char* s : {"written and verified", "unchanged", "mismatch", "failed", "differs",
                          "absent", "not done"})
        if (counts[s] > 0)
            words << QString("%1 %2").arg(counts[s]).arg(s);
    FSummary->setText("Apply: " + (words.isEmpty() ? QString("nothing done") : words.join(", ")) +
                      (FRecordName.isEmpty() ? QString() : "; " + FRecordName));
    Log(FSummary->text());
}

} // namespace zel
