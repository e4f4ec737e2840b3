/*
 * Turns a link snapshot into a read-only table for a Qt view. Set keeps the readers that have been
 * seen and tells the view either that cells changed or that the whole model was reset. The view
 * then asks data for each cell, which goes through Text to the stored row, and headerData for the
 * headings and their tips. The Column enum ties it all together: it indexes the titles and tips
 * and selects the value in Text. The rows are copies, so the table shows the last snapshot until
 * Set is called again.
 */
#include "ui/traffic/LinkStatsModel.h"

namespace zel {

using commission::RefusalCause;

namespace {

// Indexed by Column, so the order must match the enum. A column added there without a title here
// would leave a null pointer at the end and shift the titles after it.
const char* const kTitles[LinkStatsModel::kColumns] = {
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "Reader"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "Sent"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "In time"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "Late"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "No reply"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "Checksum"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "Length"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "Command"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "Number"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "Stray"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "Noise"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "RTT min"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "median"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "p95"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "max")};

// Also indexed by Column: a new column needs its tip at the same place as its title.
const char* const kTips[LinkStatsModel::kColumns] = {
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "The reader number"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "Requests sent to it"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel",
                      "Replies that came within the limit and were believed"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "Replies that came after the limit"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "Requests that got nothing"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "Replies refused: the checksum did not match"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "Replies refused or garbled: the length did not fit"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "Replies refused: another command than the one asked"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "Replies refused: another reader's number"),
    QT_TRANSLATE_NOOP(
        "zel::LinkStatsModel",
        "Whole frames with its number that answered nothing (a second reply, a repeat)"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel",
                      "Bytes that never became a frame while it was asked (noise)"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "Shortest round trip in time, ms"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "Median round trip, ms"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "95th percentile of the round trips, ms"),
    QT_TRANSLATE_NOOP("zel::LinkStatsModel", "Longest round trip in time, ms")};

// Short times get a second decimal: 9.87 stays "9.87", while 12.34 becomes "12.3". With no round
// trip measured the cell is empty, not 0.
QString Ms(double v, bool any) {
    return any ? QString::number(v, 'f', v < 10 ? 2 : 1) : QString();
}

} // namespace

// A valid parent is a cell, and cells in a flat table have no children, so Qt expects 0 here and
// in columnCount.
int LinkStatsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int LinkStatsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

// The position in snapshot.readers is the reader's number, so it is saved in the row before unseen
// readers are left out. If only 2 and 5 were seen, rows 0 and 1 hold readers 2 and 5, and ReaderAt
// leads back to the number.
void LinkStatsModel::Set(const commission::LinkSnapshot& snapshot) {
    std::vector<Row> rows;
    for (size_t n = 0; n < snapshot.readers.size(); ++n)
        if (snapshot.readers[n].Seen())
            rows.push_back({static_cast<int>(n), snapshot.readers[n]});
    // Only the number of rows is compared. The signal covers every column, the reader's number
    // included, so the view reads all cells again.
    if (rows.size() == FRows.size()) {
        // The same readers: the counts change in place, the selection and scroll stay.
        FRows = std::move(rows);
        // With no rows, index(0, 0) would be invalid, so nothing is emitted.
        if (!FRows.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1));
        return;
    }
    // A different row count needs a reset, which makes views drop their selection. The rows must
    // be swapped between the two calls, so that no view reads the new rows with old indexes.
    beginResetModel();
    FRows = std::move(rows);
    endResetModel();
}

// The row is not checked here, so direct callers must pass one below rowCount(); data does so for
// the view. An unknown column gives an empty string.
QString LinkStatsModel::Text(int row, int column) const {
    const commission::ReaderLinkStats& s = FRows[static_cast<size_t>(row)].stats;
    // With no round trips the four time columns stay blank, while the counts still show, zeros
    // included.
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
    // The row is checked against the present count, as Text indexes the vector unchecked.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return Text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant LinkStatsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Must come before the arrays are indexed. Row headings get nothing, as the reader's number is
    // a column of its own.
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns)
        return {};
    if (role == Qt::DisplayRole)
        return tr(kTitles[section]);
    if (role == Qt::ToolTipRole)
        return tr(kTips[section]);
    return {};
}

} // namespace zel
