/*
 * Turns a snapshot of the link counters into table rows and serves them to a view as text. Set
 * filters the snapshot into FRows and tells the view what changed; the view then asks back through
 * data, which hands each cell to Text. Headings and tips come from two arrays indexed by the
 * Column enum. The model keeps its own copy of the figures, so the cells stay the same until the
 * next Set.
 */
#include "ui/traffic/LinkStatsModel.h"

namespace zel {

using commission::RefusalCause;

namespace {

// The order must follow the Column enum, as headerData indexes by it. A title too many does not
// compile, but one too few leaves a null pointer at the end.
const char* const kTitles[LinkStatsModel::kColumns] = {
    "Reader", "Sent",  "In time", "Late",    "No reply", "Checksum", "Length", "Command",
    "Number", "Stray", "Noise",   "RTT min", "median",   "p95",      "max"};

// Same order as kTitles.
const char* const kTips[LinkStatsModel::kColumns] = {
    "The reader number",
    "Requests sent to it",
    "Replies that came within the limit and were believed",
    "Replies that came after the limit",
    "Requests that got nothing",
    "Replies refused: the checksum did not match",
    "Replies refused or garbled: the length did not fit",
    "Replies refused: another command than the one asked",
    "Replies refused: another reader's number",
    "Whole frames with its number that answered nothing (a second reply, a repeat)",
    "Bytes that never became a frame while it was asked (noise)",
    "Shortest round trip in time, ms",
    "Median round trip, ms",
    "95th percentile of the round trips, ms",
    "Longest round trip in time, ms"};

// Two decimals below 10 and one from there on: 9.87 stays "9.87", 12.34 becomes "12.3". Without a
// round trip the cell is empty rather than a misleading 0.
QString Ms(double v, bool any) {
    return any ? QString::number(v, 'f', v < 10 ? 2 : 1) : QString();
}

} // namespace

// The table is flat: Qt asks with a valid parent for the children of a cell, and there are none.
int LinkStatsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int LinkStatsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

// The position in the snapshot is the reader number, so walking it upwards gives rows in number
// order.
void LinkStatsModel::Set(const commission::LinkSnapshot& snapshot) {
    std::vector<Row> rows;
    for (size_t n = 0; n < snapshot.readers.size(); ++n)
        if (snapshot.readers[n].Seen())
            rows.push_back({static_cast<int>(n), snapshot.readers[n]});
    if (rows.size() == FRows.size()) {
        // The same readers: the counts change in place, the selection and scroll stay.
        FRows = std::move(rows);
        // Sent after FRows is replaced, since a view may read the cells as soon as it hears of it.
        // An empty table has no cell to name.
        if (!FRows.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1));
        return;
    }
    // Another number of rows needs a full reset, and the rows may change only between the two
    // calls.
    beginResetModel();
    FRows = std::move(rows);
    endResetModel();
}

// The row is not checked here: callers must keep it within 0 to rowCount() - 1, as data does. An
// unknown column gives an empty text.
QString LinkStatsModel::Text(int row, int column) const {
    const commission::ReaderLinkStats& s = FRows[static_cast<size_t>(row)].stats;
    const bool any = s.rtt.count > 0;
    switch (column) {
    case ColReader:
        return QString::number(FRows[static_cast<size_t>(row)].reader);
    case ColSent:
        return QString::number(s.sent);
    case ColInTime:
        return QString::number(s.inTime);
    case ColLate:
        return QString::number(s.late);
    case ColNoReply:
        return QString::number(s.noReply);
    case ColChecksum:
        return QString::number(s.Refused(RefusalCause::Checksum));
    case ColLength:
        return QString::number(s.Refused(RefusalCause::Length));
    case ColCommand:
        return QString::number(s.Refused(RefusalCause::Command));
    case ColNumber:
        return QString::number(s.Refused(RefusalCause::ReaderNumber));
    case ColStrayFrames:
        return QString::number(s.strayFrames);
    case ColStrayBytes:
        return QString::number(s.strayBytes);
    case ColRttMin:
        return Ms(s.rtt.minMs, any);
    case ColRttMedian:
        return Ms(s.rtt.medianMs, any);
    case ColRttP95:
        return Ms(s.rtt.p95Ms, any);
    case ColRttMax:
        return Ms(s.rtt.maxMs, any);
    }
    return {};
}

QVariant LinkStatsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return Text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

// Only the column headings have texts; the bounds check guards both arrays.
QVariant LinkStatsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(kTitles[section]);
    if (role == Qt::ToolTipRole)
        return QString::fromLatin1(kTips[section]);
    return {};
}

} // namespace zel
