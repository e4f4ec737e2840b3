/*
 * Keeps a bounded log of frames and stray runs and presents it to Qt views as a flat table.
 * Append() trims the front of the deque, stamps each new event with its offset from FStart and
 * announces both changes to the views. data() answers their roles, taking its wording from Text().
 * Row numbers shift whenever old rows are dropped, so none may be kept across an Append().
 */
#include "ui/traffic/TrafficModel.h"

#include "files/TrafficText.h"

#include <algorithm>

namespace zel {

using commission::CommandText;
using commission::HexText;
using commission::VerdictText;

namespace {

// Indexed by Column, so the order must follow the enum. The macro only marks the text for
// translation: headerData() looks it up with tr(), ColumnKey() returns it as it stands.
const char* const kTitles[TrafficModel::kColumns] = {
    QT_TRANSLATE_NOOP("zel::TrafficModel", "ms"),
    QT_TRANSLATE_NOOP("zel::TrafficModel", "Dir"),
    QT_TRANSLATE_NOOP("zel::TrafficModel", "Reader"),
    QT_TRANSLATE_NOOP("zel::TrafficModel", "Command"),
    QT_TRANSLATE_NOOP("zel::TrafficModel", "Length"),
    QT_TRANSLATE_NOOP("zel::TrafficModel", "Verdict"),
    QT_TRANSLATE_NOOP("zel::TrafficModel", "Bytes")};

} // namespace

QString TrafficModel::ColumnKey(int column) {
    return column >= 0 && column < kColumns ? QString::fromLatin1(kTitles[column]) : QString();
}

int TrafficModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TrafficModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

// The row is not checked here; it must lie below rowCount(). A stray run leaves the reader blank
// and counts its own bytes as the length.
QString TrafficModel::Text(int row, int column) const {
    const TrafficEvent& e = Event(row);
    const bool stray = e.kind == TrafficEvent::Kind::Stray;
    switch (column) {
    case ColTime:
        return QString::number(Ms(row), 'f', 1);
    case ColDirection:
        return e.direction == TrafficEvent::Direction::Sent ? QStringLiteral("->")
                                                            : QStringLiteral("<-");
    case ColReader:
        return stray ? QString() : QString::number(e.address);
    case ColCommand:
        return CommandText(e);
    case ColLength:
        return QString::number(stray ? e.bytes.size() : e.length);
    case ColVerdict:
        return VerdictText(e);
    case ColBytes:
        return HexText(e.bytes);
    }
    return {};
}

QVariant TrafficModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole && index.column() == ColBytes) {
        // Shaping a long hex text is most of a repaint; the cell shows the start, the tip all.
        const Bytes& bytes = Event(index.row()).bytes;
        // Exactly 24 bytes fall through to Text() and show whole; 25 show the first 24 and an
        // ellipsis.
        if (bytes.size() > kShownBytes)
            return HexText(bytes.substr(0, kShownBytes)) + QStringLiteral(" \u2026");
    }
    if (role == Qt::DisplayRole || (role == Qt::ToolTipRole && index.column() == ColBytes))
        return Text(index.row(), index.column());
    if (role == kReaderRole) {
        const TrafficEvent& e = Event(index.row());
        return e.kind == TrafficEvent::Kind::Stray ? -1 : int(e.address);
    }
    if (role == Qt::TextAlignmentRole && index.column() != ColBytes &&
        index.column() != ColCommand && index.column() != ColVerdict)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TrafficModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section >= 0 && section < kColumns ? tr(kTitles[section]) : QVariant();
}

void TrafficModel::Append(const std::vector<TrafficEvent>& events) {
    if (events.empty())
        return;
    // A batch larger than the cap keeps only its newest events. With 9990 rows and 25 incoming,
    // excess is 15: rows 0 to 14 go, and the insertion brings the table to 10000.
    const size_t incoming = std::min(events.size(), size_t{kMaxRows});
    const size_t excess =
        FRows.size() + incoming > kMaxRows ? FRows.size() + incoming - kMaxRows : 0;
    if (excess > 0) {
        beginRemoveRows({}, 0, static_cast<int>(excess) - 1);
        FRows.erase(FRows.begin(), FRows.begin() + static_cast<std::ptrdiff_t>(excess));
        endRemoveRows();
    }
    // Survives the dropping of old rows, so times already shown and new ones share one zero until
    // Clear().
    if (!FStart)
        FStart = events.front().monotonic;
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(incoming) - 1);
    for (size_t i = events.size() - incoming; i < events.size(); ++i)
        FRows.push_back(
            {events[i],
             std::chrono::duration<double, std::milli>(events[i].monotonic - *FStart).count()});
    endInsertRows();
}

void TrafficModel::Clear() {
    beginResetModel();
    FRows.clear();
    FStart.reset();
    endResetModel();
}

} // namespace zel
