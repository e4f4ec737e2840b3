#pragma once
// The traffic monitor's rows: one per frame or stray run, at most kMaxRows, the oldest dropped
// first so that a long day stays fast.

#include "protocol/TrafficEvent.h"

#include <QAbstractTableModel>

#include <deque>
#include <optional>
#include <vector>

namespace zel {

class TrafficModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kMaxRows = 10000;
    static constexpr size_t kShownBytes = 24; // in the table's cell; Text() and files hold all
    enum Column {
        ColTime,
        ColDirection,
        ColReader,
        ColCommand,
        ColLength,
        ColVerdict,
        ColBytes,
        kColumns
    };
    // The row's reader number, or -1 for stray bytes.
    static constexpr int kReaderRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // A column's English name, for files that scripts read (the headings show it translated).
    static QString ColumnKey(int column);

    // Appends in one insertion, first dropping what would pass the cap.
    void Append(const std::vector<TrafficEvent>& events);
    void Clear();
    const TrafficEvent& Event(int row) const { return FRows[static_cast<size_t>(row)].event; }
    // Milliseconds since the first frame after opening or clearing.
    double Ms(int row) const { return FRows[static_cast<size_t>(row)].ms; }
    QString Text(int row, int column) const;

private:
    struct Row {
        TrafficEvent event;
        double ms;
    };
    std::deque<Row> FRows;
    std::optional<std::chrono::steady_clock::time_point> FStart;
};

} // namespace zel
