#pragma once
// The traffic monitor's statistics pane: the link statistics of the window's bus per reader,
// refreshed while it shows, and the bus's own line (stray bytes, resynchronisations, frames a
// second, how busy the line was); Reset starts them afresh.

#include "reader/LinkStats.h"

#include <QWidget>

#include <memory>

class QLabel;
class QTableView;
class QTimer;

namespace zel {

class LinkStatsModel;

class LinkStatsPane : public QWidget {
    Q_OBJECT
public:
    // Often enough to watch a scan go by, seldom enough to cost nothing.
    static constexpr int kRefreshMs = 500;

    explicit LinkStatsPane(QWidget* parent);

    // The statistics shown; they may be kept on another thread.
    void SetSource(std::shared_ptr<commission::LinkStats> stats);
    // Takes a snapshot now.
    void Refresh();
    void Reset();

    LinkStatsModel& Model() const { return *FModel; }
    QString BusLine() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::shared_ptr<commission::LinkStats> FStats;
    LinkStatsModel* FModel;
    QTableView* tblStats;
    QLabel* lblBus;
    QTimer* FTimer;
};

} // namespace zel
