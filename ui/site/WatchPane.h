#pragma once
// The site view's live link check: a row of running counters per reader watched, the loss with
// its 95 % margin, a plot of loss and round trip over time for the reader chosen in the table,
// and Stop. It only shows what the engine's watch measures.

#include "engine/SiteState.h"
#include "reader/health/LinkWatch.h"

#include <QWidget>

#include <map>
#include <vector>

class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace zel {

class LinkPlot;

class WatchPane : public QWidget {
    Q_OBJECT
public:
    // The plot's loss is over this many rounds, so that a moved cable shows at once.
    static constexpr int kLossWindow = 10;
    // Rounds kept per reader for the plot.
    static constexpr size_t kPlotRounds = 600;

    explicit WatchPane(QWidget* parent = nullptr);

    // A new watch: the counters and the plot start afresh.
    void Begin();
    void Take(const commission::WatchTick& tick);
    // Stop is offered while a watch runs.
    void SetRunning(bool running);
    uint32_t IntervalMs() const;

    QTableWidget& Table() const { return *FTable; }
    LinkPlot& Plot() const { return *FPlot; }
    QPushButton& StopButton() const { return *FStop; }
    // Each reader's counters, last round, in the order they came.
    std::vector<commission::WatchTick> Last() const;

signals:
    void stopRequested();

private:
    void ShowTable();
    void ShowPlot();

    QLabel* FState;
    QSpinBox* FInterval;
    QPushButton* FStop;
    QTableWidget* FTable;
    LinkPlot* FPlot;
    std::vector<commission::WatchTick> FLast; // each bus's last round
    std::map<commission::SiteKey, std::vector<commission::WatchReader>> FRounds;
};

} // namespace zel
