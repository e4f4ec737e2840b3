// The site view's live link check: the selected readers probed once a round on every bus at
// once until Stop, their counters and plot in the watch pane, the summary in the log.
#include "ui/site/SiteModel.h"
#include "ui/site/SiteView.h"
#include "ui/site/WatchPane.h"

#include <QLabel>
#include <QTabWidget>

namespace zel {

using namespace commission;

// With nothing selected, the watch takes in every reader the model holds, so it is refused only
// when the model has none either.
bool SiteView::StartWatch() {
    std::set<SiteKey> chosen = SelectedReaders();
    if (chosen.empty())
        for (const SiteReader& r : FModel->Readers())
            chosen.insert(r.Key());
    if (chosen.empty()) {
        Log(tr("Watch refused: scan first, then select the readers to watch"));
        return false;
    }
    WatchRequest request;
    request.intervalMs = FWatchPane->IntervalMs();
    QStringList buses;
    // The set holds each bus and number pair once, so no reader is probed twice in a round. The
    // bus list needs its own check, as several readers share a bus.
    for (const SiteKey& k : chosen) {
        request.perBus[k.bus].push_back(k.number);
        if (!buses.contains(k.bus))
            buses << k.bus;
    }
    // The pane is emptied before the engine starts, so the first tick of this watch cannot land
    // among the last one's counters.
    FWatchPane->Begin();
    const bool started = Run(
        tr("Watch"), buses, [this, request]() { return FEngine->Watch(request); },
        [this](const SiteOutcome& outcome) {
            FWatchPane->SetRunning(false);
            int rounds = 0;
            // Each bus counts its own rounds, so the summary takes the highest: buses that ended
            // at rounds 12 and 11 give "Watch: 12 round(s)".
            for (const WatchTick& t : outcome.watched) {
                rounds = std::max(rounds, t.round);
                for (const WatchReader& r : t.readers)
                    Log(QStringLiteral("  %1: reader %2: sent %3, answered %4, %5, bad sums %6, "
                                       "garbled %7")
                            .arg(t.bus)
                            .arg(r.reader, 3, 10, QChar('0'))
                            .arg(r.sent)
                            .arg(r.answered)
                            .arg(LossText(r))
                            .arg(r.badChecksum)
                            .arg(r.garbled));
            }
            FSummary->setText(QStringLiteral("Watch: %1 round(s)").arg(rounds) +
                              (outcome.stopped ? tr(" (stopped)") : QString()));
            Log(FSummary->text());
        });
    if (started) {
        // Stop is offered and the pane brought forward only once Run has accepted the job; a
        // refused start leaves the current tab as it was.
        FWatchPane->SetRunning(true);
        FPanes->setCurrentWidget(FWatchPane);
    }
    return started;
}

void SiteView::Watched(const WatchTick& tick) {
    FWatchPane->Take(tick);
}

} // namespace zel
