#pragma once
// The traffic monitor: its own window with a table of every frame sent and received, pause,
// clear, a filter by reader and "Save as…" to a capture file (.pcap) or CSV; below it the link
// statistics per reader, live, with a reset.

#include "protocol/TrafficEvent.h"
#include "reader/LinkStats.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QPushButton;
class QSortFilterProxyModel;
class QSpinBox;
class QTableView;

namespace zel {

class TrafficModel;
class LinkStatsPane;

class TrafficMonitor : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 760;
    static constexpr int kHeight = 600;
    static constexpr int kTitleBarPx = 40; // what the desktop's frame takes above the window
    // The table takes what came at most this often: a burst costs one insertion, not one each.
    static constexpr int kFlushMs = 50;

    // `listen` is called with true when the window shows and false when it hides: it records
    // only while open, and nothing is built for it otherwise.
    TrafficMonitor(std::function<void(bool)> listen, QWidget* parent);
    ~TrafficMonitor() override;

    // Queued unless paused; the table takes what came within kFlushMs.
    void Add(const TrafficEvent& event);
    // Hands what is queued to the table now.
    void Flush();
    void Clear();
    void SetPaused(bool paused);
    // 0 shows every row; 1-255 that reader's frames only.
    void SetReaderFilter(int reader);

    TrafficModel& Model() const { return *FModel; }
    int ShownRows() const;
    // The row as shown, column by column.
    QStringList ShownRow(int row) const;
    // The rows shown, as a capture (.pcap) or CSV by the file's extension. False with why.
    bool SaveAs(const QString& path, QString* error) const;
    // Where "Save as…" says that a file could not be written, beside its box.
    void SetLog(std::function<void(const QString&)> log) { FLog = std::move(log); }
    // Where the folder captures were last saved in is kept; none: not kept.
    void SetSettingsFile(const QString& file) { FSettingsFile = file; }
    // The statistics the pane shows: the window's bus.
    void SetStats(std::shared_ptr<commission::LinkStats> stats);
    LinkStatsPane& Stats() const { return *FStats; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void SaveAsClick();
    bool SaveCsv(const QString& path, QString* error) const;
    bool SavePcap(const QString& path, QString* error) const;

    std::function<void(bool)> FListen;
    std::function<void(const QString&)> FLog;
    QString FSettingsFile;
    TrafficModel* FModel;
    QSortFilterProxyModel* FFilter;
    QTableView* tblTraffic;
    QPushButton* btnPause;
    QSpinBox* spnReader;
    LinkStatsPane* FStats;
    std::vector<TrafficEvent> FPending;
    bool FFlushQueued = false;
    bool FPaused = false;
};

} // namespace zel
