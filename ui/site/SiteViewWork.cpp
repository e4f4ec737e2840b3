// The site view's scan and apply, the question at the gate and the progress: the engine runs
// them on every bus at once; the window never waits for a reader.
#include "files/ProfileFile.h"
#include "reader/AddressList.h"
#include "ui/site/BusMapWidget.h"
#include "ui/site/ProfileEditor.h"
#include "ui/site/SiteModel.h"
#include "ui/site/SiteView.h"

#include <QCheckBox>
#include <QComboBox>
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

// Item 1 is T and item 2 is Std. Anything else gives Both, including the -1 a combo box returns
// when it has no current item.
ModelChoice ChoiceOf(int item) {
    return item == 1 ? ModelChoice::T : item == 2 ? ModelChoice::Std : ModelChoice::Both;
}

} // namespace

// Works down the states in order, and each earlier one returns: a job that has ended, one at the
// gate, one that counts no numbers, and last a counted job with its time left. The order matters,
// because a finished job still has its totals and would otherwise fall through to the estimate.
void SiteView::Refresh() {
    ShowMapMode(); // a bus's map is made by its first scan
    FMap->update();
    const RunProgress progress = FRun ? FRun->Progress() : RunProgress{};
    const int done = progress.done, total = progress.total, found = progress.found;
    // The maximum is held at 1 or more because a QProgressBar with the range 0 to 0 turns into an
    // endless busy indicator.
    FProgress->setRange(0, std::max(total, 1));
    FProgress->setValue(done);
    // A job of one step (a renumbering, a write, an exposure) counts no numbers: the line says
    // only how it is going or how it ended.
    const bool counted = total > 0;
    if (!Working() && !FFinalState.isEmpty()) {
        // Ended: the bar says how, never a time left that will not come.
        if (FFinalState == "done")
            FProgress->setValue(FProgress->maximum());
        FProgressText->setText(counted ? tr("%1: %2 of %3, %4 readers found")
                                             .arg(FFinalState)
                                             .arg(done)
                                             .arg(total)
                                             .arg(found)
                                       : FFinalState);
        return;
    }
    // At the gate, done and total count the entries being recorded, not numbers probed, so the
    // usual line with its time left would mislead.
    if (FRun && FRun->CurrentPhase() == OperationRun::Phase::AtGate) {
        // Every bus has planned; the record (and the question) is a step of its own.
        FProgressText->setText(tr("recording %1 of %2 in the journal").arg(done).arg(total));
        return;
    }
    if (!counted) {
        FProgressText->setText(Working() ? FWhat + tr(": working") : QString());
        return;
    }
    // The time left assumes the rest goes at the pace so far: 3 of 12 done in 6000 ms gives 6000 *
    // 9 / 3 = 18000 ms. With nothing done yet it is 0, which also avoids dividing by zero. The
    // text rounds up to whole seconds, so 1 ms left still reads 1 s.
    const qint64 spent = QDateTime::currentMSecsSinceEpoch() - FStarted;
    const qint64 left = done > 0 && Working() ? spent * (total - done) / done : 0;
    FProgressText->setText(tr("%1 of %2, %3 readers found, about %4 s left")
                               .arg(done)
                               .arg(total)
                               .arg(found)
                               .arg((left + 999) / 1000));
    // The timer is started only when idle, since start() on a running QTimer begins its interval
    // again, and frequent calls here could keep putting the tick off.
    if (Working() && !FRefresh->isActive())
        FRefresh->start();
}

bool SiteView::StartScan() {
    QString error;
    const auto numbers = ParseAddressList(FNumbers->text().trimmed(), error);
    if (!numbers || numbers->empty()) {
        Log(tr("Scan refused: ") + error);
        return false;
    }
    ScanRequest request;
    request.numbers = *numbers;
    request.model = ChoiceOf(FModelChoice->currentIndex());
    request.readBlocks = true;
    // An empty field leaves limitMs untouched, so the request's own default holds. Text that is
    // not a whole number fails toUInt and is refused along with 0 and anything over 60000.
    if (const QString text = FLimit->text().trimmed(); !text.isEmpty()) {
        bool ok = false;
        const uint32_t ms = text.toUInt(&ok);
        if (!ok || ms < 1 || ms > kMaxLimitMs) {
            Log(tr("Scan refused: the limit must be 1 to %1 ms, or empty for the fast "
                   "default")
                    .arg(kMaxLimitMs));
            return false;
        }
        request.limitMs = ms;
    }
    const QStringList buses = Buses();
    // The job captures the request by value, so it does not depend on this function's locals once
    // StartScan has returned.
    const bool started = Run(
        tr("Scan"), buses, [this, request]() { return FEngine->Scan(request); },
        [this, buses](const SiteOutcome& outcome) {
            FSummary->setText(SummaryOf(tr("Scan"), outcome));
            Log(FSummary->text());
        });
    // Only a scan that really started clears the mark left by an apply; a refused one changes
    // nothing.
    if (started)
        FApplied = false;
    return started;
}

// "Scan: 12 of 12 numbers probed, 4 readers found", "Apply: 3 written and verified, 1 mismatch;
// journal entry 7", and the buses lost, by name.
QString SiteView::SummaryOf(const QString& what, const SiteOutcome& outcome) const {
    // For a scan, the probed and total counts come from the run and the readers found from the
    // outcome, so FRun must still be the run that ended; without a run both counts are those of an
    // empty RunProgress. Other jobs use the outcome's sentence, followed by the journal entry if
    // one was named.
    QString text;
    if (outcome.op == SiteOp::Scan) {
        const RunProgress progress = FRun ? FRun->Progress() : RunProgress{};
        text =
            tr("Scan: %1 of %2 numbers probed, %3 readers found")
                .arg(progress.done)
                .arg(progress.total)
                .arg(outcome.answered) +
            (outcome.buses.size() > 1 ? tr(" on %1 buses").arg(outcome.buses.size()) : QString());
    } else {
        text = what + ": " + OutcomeSentence(outcome) +
               (FRecordName.isEmpty() ? QString() : "; " + FRecordName);
    }
    // A bus counts as lost if it could not be opened or its link dropped later. If both are set,
    // the failure to open is the one told.
    QStringList lost;
    for (const BusEnd& b : outcome.buses)
        if (b.openFailure || !b.linkLost.isEmpty()) {
            lost << b.bus + tr(" lost (") +
                        (b.openFailure ? b.openFailure->Beside(b.bus) : b.linkLost) + ")";
        }
    if (!lost.isEmpty())
        text += "; " + lost.join("; ");
    return text;
}

// An entry of 0 means nothing was recorded, and the id and name already held then stay as they
// are.
void SiteView::RecordedBy(const SiteOutcome& outcome) {
    if (outcome.entry == 0)
        return;
    FRecordId = outcome.entry;
    FRecordName = tr("journal entry %1").arg(outcome.entry);
}

// Needs a profile, at least one selected reader and an editor without a problem, checked in that
// order before any state is touched. Unlike a watch, an empty selection never means all readers: a
// write goes only to those chosen.
bool SiteView::StartApply(bool confirmed) {
    const std::set<SiteKey> selected = SelectedReaders();
    if (!FProfile || selected.empty()) {
        Log(tr("Apply refused: load or take a profile and select readers first"));
        return false;
    }
    if (const QString problem = FEditor->Problem(); !problem.isEmpty()) {
        Log(tr("Apply refused: ") + problem);
        return false;
    }
    ApplyRequest request;
    request.profile = *FProfile;
    request.profilePath = FProfilePath;
    QStringList kept;
    // The exposure settings are taken from the request's own profile, so the one loaded in the
    // view keeps them for a later apply with the box ticked.
    if (!FExposure->isChecked())
        for (const SettingChange& s : TakeExposure(request.profile))
            kept << QString("%1 %2").arg(s.param->name).arg(s.value);
    QStringList buses;
    for (const SiteKey& k : selected) {
        request.perBus[k.bus].push_back(k.number);
        if (!buses.contains(k.bus))
            buses << k.bus;
    }
    request.settings = {ModelChoice::Both, kProtocolProbeMs, FAdvanced->isChecked()};
    // SummaryOf adds FRecordName to its text, so an earlier job's entry must be cleared before
    // this one starts. If Run refuses, the old name is put back, as that record is still the
    // latest.
    const QString recordBefore = FRecordName;
    FRecordName.clear();
    const bool started = Run(
        tr("Apply"), buses, [this, request]() { return FEngine->Apply(request); },
        [this](const SiteOutcome& outcome) {
            FSummary->setText(SummaryOf(tr("Apply"), outcome));
            Log(FSummary->text());
        });
    if (!started) {
        FRecordName = recordBefore;
        return false;
    }
    // Confirm reads this flag at the gate. AtGate puts the question off to a later turn of the
    // event loop, so the flag is set before it is looked at.
    FConfirmed = confirmed;
    if (!kept.isEmpty())
        Log(tr("The profile's ") + kept.join(", ") +
            tr(" left alone: each reader keeps its own auto-exposure result"));
    FApplied = true;
    return true;
}

// The modal box is opened from a zero timer, not inside this call, so the caller gets control back
// before the box starts its own event loop. The plan is copied, since the reference may not live
// that long. The run is held by a QPointer, which turns null if the run is destroyed while the box
// is open; the answer is then dropped. With this as the context, the timer does nothing if the
// view has gone.
void SiteView::AtGate(OperationRun& run, const WritePlan& plan) {
    Refresh();
    QTimer::singleShot(0, this, [this, run = QPointer<OperationRun>(&run), plan] {
        const bool yes = Confirm(plan);
        if (run)
            yes ? run->Proceed() : run->Decline();
    });
}

// Every bus has planned: what changes is asked about once, unless the caller agreed already.
bool SiteView::Confirm(const WritePlan& plan) {
    if (FConfirmed)
        return true;
    // Only an apply speaks of the profile; any other plan that comes here is worded as a restore
    // from FSource.
    const QString question =
        plan.op == SiteOp::Apply
            ? tr("Write the profile to %1 reader(s)%2, each read back to verify?")
                  .arg(plan.readers)
                  .arg(plan.buses > 1 ? tr(" on %1 buses").arg(plan.buses) : QString())
            : tr("Restore %1 reader(s) from %2, each read back to verify?")
                  .arg(plan.readers)
                  .arg(FSource);
    QMessageBox box(QMessageBox::Question, FWhat, question, QMessageBox::Yes | QMessageBox::No,
                    this);
    // A plan of 23 lines shows the first 20 and then "and 3 more", which keeps the box small; the
    // details hold the full list.
    box.setInformativeText(plan.lines.mid(0, kConfirmLines).join('\n') +
                           (plan.lines.size() > kConfirmLines
                                ? tr("\n\u2026 and %1 more").arg(plan.lines.size() - kConfirmLines)
                                : QString()));
    box.setDetailedText(plan.lines.join('\n'));
    // Only Yes lets the write go on. Closing the box by other means counts as No and is logged as
    // cancelled.
    const bool yes = box.exec() == QMessageBox::Yes;
    if (!yes)
        Log(FWhat + tr(" cancelled"));
    return yes;
}

} // namespace zel
