#pragma once
// The link statistics as a table: one row per reader number that has been asked or heard from,
// in number order, with what became of its requests, the frames carrying its number that
// answered nothing and its round trips.

#include "reader/LinkStats.h"

#include <QAbstractTableModel>

#include <vector>

namespace zel {

class LinkStatsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        ColReader,
        ColSent,
        ColInTime,
        ColLate,
        ColNoReply,
        ColChecksum,
        ColLength,
        ColCommand,
        ColNumber,
        ColStrayFrames,
        ColStrayBytes,
        ColRttMin,
        ColRttMedian,
        ColRttP95,
        ColRttMax,
        kColumns
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Set(const commission::LinkSnapshot& snapshot);
    int ReaderAt(int row) const { return FRows[static_cast<size_t>(row)].reader; }
    QString Text(int row, int column) const;

private:
    struct Row {
        int reader;
        commission::ReaderLinkStats stats;
    };
    std::vector<Row> FRows;
};

} // namespace zel
