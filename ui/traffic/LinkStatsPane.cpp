/*
 * Shows the link statistics of a shared source as a table per reader and a line for the whole bus.
 * Refresh takes one snapshot and feeds both from it, so their figures belong to the same moment.
 * It runs when the source is set, after a reset, when the pane is shown, and then on each timer
 * tick while it stays visible.
 */
#include "ui/traffic/LinkStatsPane.h"

#include "ui/traffic/LinkStatsModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zel {

namespace {
constexpr int kColumnWidth = 58;
constexpr double kPercent = 100.0;
} // namespace

LinkStatsPane::LinkStatsPane(QWidget* parent)
    : QWidget(parent), FModel(new LinkStatsModel(this)), FTimer(new QTimer(this)) {
    setObjectName("paneStats");
    tblStats = new QTableView(this);
    tblStats->setObjectName("tblStats");
    tblStats->setModel(FModel);
    tblStats->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblStats->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblStats->verticalHeader()->hide();
    tblStats->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tblStats->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // each column as wide as its heading, and no narrower than the counts need
    for (int c = 0; c < FModel->columnCount(); ++c)
        tblStats->setColumnWidth(
            c, std::max(kColumnWidth, tblStats->horizontalHeader()->sectionSizeHint(c)));
    lblBus = new QLabel(this);
    lblBus->setObjectName("lblBusStats");
    auto* btnReset = new QPushButton(tr("Reset"), this);
    btnReset->setObjectName("btnResetStats");
    btnReset->setToolTip(tr("Start the counts afresh"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(tr("Per reader:"), this));
    bar->addStretch(1);
    bar->addWidget(lblBus);
    bar->addSpacing(12);
    bar->addWidget(btnReset);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(tblStats, 1);

    // Only the interval is set here; showEvent starts the timer.
    FTimer->setInterval(kRefreshMs);
    connect(FTimer, &QTimer::timeout, this, &LinkStatsPane::Refresh);
    connect(btnReset, &QPushButton::clicked, this, &LinkStatsPane::Reset);
}

// The source may be null, which empties the table and zeroes the line. Shared ownership keeps the
// statistics alive while the pane reads them.
void LinkStatsPane::SetSource(std::shared_ptr<commission::LinkStats> stats) {
    FStats = std::move(stats);
    Refresh();
}

void LinkStatsPane::Refresh() {
    const commission::LinkSnapshot s = FStats ? FStats->Snapshot() : commission::LinkSnapshot{};
    FModel->Set(s);
    // The busy share is a fraction, so 0.25 is shown as 25.0 %.
    lblBus->setText(tr("stray bytes %1 \u00b7 resynchronisations %2 \u00b7 "
                       "%3 frames/s \u00b7 line busy %4 %")
                        .arg(s.bus.strayBytes)
                        .arg(s.bus.resyncs)
                        .arg(s.bus.framesPerS, 0, 'f', 1)
                        .arg(s.bus.busyShare * kPercent, 0, 'f', 1));
}

void LinkStatsPane::Reset() {
    // The counts are cleared in the shared object itself, so whoever else holds it sees them start
    // afresh too. Refreshing at once spares the wait for the next tick.
    if (FStats)
        FStats->Reset();
    Refresh();
}

QString LinkStatsPane::BusLine() const {
    return lblBus->text();
}

void LinkStatsPane::showEvent(QShowEvent* event) {
    // Refreshed before the timer starts, or the figures from before the pane was hidden would
    // stand until the first tick.
    Refresh();
    FTimer->start();
    QWidget::showEvent(event);
}

void LinkStatsPane::hideEvent(QHideEvent* event) {
    // A hidden pane takes no snapshots; the source keeps its counts, and the next show catches up.
    FTimer->stop();
    QWidget::hideEvent(event);
}

} // namespace zel
