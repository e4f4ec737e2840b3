#include "ui/site/SiteModel.h"

#include "helpers/SafeText.h"

#include <QDateTime>

namespace zel {

using namespace commission;

SiteModel::SiteModel(SiteState& state, QObject* parent)
    : QAbstractTableModel(parent), FState(state) {
    FState.SetObserver(this);
}

SiteModel::~SiteModel() {
    // The state is held by reference and has to outlive the model; detaching keeps it from calling
    // a destroyed observer.
    FState.SetObserver(nullptr);
}

int SiteModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(FState.Readers().size());
}

int SiteModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SiteModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const kNames[] = {
        QT_TR_NOOP("Bus"),        QT_TR_NOOP("Number"),     QT_TR_NOOP("Door"),
        QT_TR_NOOP("Location"),   QT_TR_NOOP("Door state"), QT_TR_NOOP("Model"),
        QT_TR_NOOP("Round trip"), QT_TR_NOOP("Status"),     QT_TR_NOOP("Read"),
        QT_TR_NOOP("Link"),       QT_TR_NOOP("Differences")};
    return section >= 0 && section < ColumnCount ? tr(kNames[section]) : QVariant();
}

QVariant SiteModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SiteReader& r = FState.Readers()[static_cast<size_t>(index.row())];
    if (role == kNumberRole)
        return r.number;
    if (role == kBusRole)
        return r.bus;
    if (role == kSortRole) {
        switch (index.column()) {
        case ColBus: // within a bus, by number
            // Reader 7 on COM1 gives "COM1", the separator, "007". The zeros put 7 before 10, and
            // the separator is below every printable character, so all of COM1 comes before COM10.
            return r.bus + QString::asprintf("\x1f%03d", r.number);
        case ColNumber:
            return r.number;
        case ColRtt:
            return r.rttMs;
        case ColRead:
            return r.readAtMs;
        case ColLink:
            // An unchecked link sorts below one that lost 0 %.
            return r.link ? r.link->lostPct : -1.0;
        case ColDiffers:
            return static_cast<int>(r.diffs.size());
        default:
            return data(index, Qt::DisplayRole);
        }
    }
    if (role == Qt::ToolTipRole) { // the whole text of a cell the column may elide
        QString text = CellText(r, index.column());
        if (index.column() == ColLink && r.link && !r.link->advice.isEmpty())
            text += "\n" + r.link->advice;
        // The Status text already carries the error of a mismatch, failure or refusal, so it is
        // not added twice.
        if (!r.error.isEmpty() && !text.contains(r.error))
            text += (text.isEmpty() ? "" : "\n") + r.error;
        return text.isEmpty() ? QVariant() : QVariant(VisibleText(text));
    }
    if (role != Qt::DisplayRole)
        return {};
    // Bus names and the readers' error texts come from outside: shown, never interpreted.
    return VisibleText(CellText(r, index.column()));
}

QString SiteModel::StatusText(const SiteReader& r) {
    QString text = ReaderStatusName(r.status);
    if (r.renumberedFrom > 0 &&
        (r.status == ReaderStatus::Renumbered || r.status == ReaderStatus::Assigned))
        text += QString::asprintf(" from %03d", r.renumberedFrom);
    const QString verification = VerificationName(r.verification);
    // A verification with the same wording as the status is not repeated.
    if (!verification.isEmpty() && verification != text)
        text += ", " + verification;
    if (!r.error.isEmpty() &&
        (r.status == ReaderStatus::Mismatch || r.status == ReaderStatus::Failed ||
         r.status == ReaderStatus::Refused))
        text += ": " + r.error; // what went wrong belongs in sight, not in a tooltip
    return text;
}

QString SiteModel::AgeText(const SiteReader& r, qint64 nowMs) {
    if (r.writtenSince > 0)
        return tr("written since (journal entry %1): read it again").arg(r.writtenSince);
    if (!r.block || r.readAtMs == 0)
        return {};
    const qint64 s = std::max<qint64>(0, (nowMs - r.readAtMs) / 1000);
    if (s < 60)
        return tr("%1 s ago").arg(s);
    if (s < 3600)
        return tr("%1 min ago").arg(s / 60);
    return tr("%1 h ago").arg(s / 3600);
}

QString SiteModel::CellText(const SiteReader& r, int column) const {
    const auto door = FDoors.find(r.Key());
    switch (column) {
    case ColDoor:
        return door != FDoors.end() ? door->second.door : QString();
    case ColLocation:
        return door != FDoors.end() ? door->second.location : QString();
    case ColDoorState:
        return door != FDoors.end() ? door->second.state : QString();
    case ColBus:
        return r.bus;
    case ColNumber:
        return QString::asprintf("%03d", r.number);
    case ColModel:
        return QString(ModelName(r.model));
    case ColRtt:
        return QString::asprintf("%.1f ms", r.rttMs);
    case ColStatus:
        return StatusText(r);
    case ColRead:
        return AgeText(r, QDateTime::currentMSecsSinceEpoch());
    case ColLink:
        return LinkText(r);
    case ColDiffers:
        return ChangesText(r.diffs);
    default:
        return {};
    }
}

QString SiteModel::LinkText(const SiteReader& r) {
    if (!r.link)
        return {};
    QString text = tr("%1 % lost").arg(r.link->lostPct, 0, 'f', r.link->lostPct < 10 ? 1 : 0);
    if (r.link->p95Ms)
        text += tr(", p95 %1 ms").arg(*r.link->p95Ms, 0, 'f', 1);
    return text;
}

void SiteModel::Changed(int row) {
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void SiteModel::SetDoors(std::map<SiteKey, DoorCell> doors) {
    FDoors = std::move(doors);
    if (rowCount() > 0)
        emit dataChanged(index(0, ColDoor), index(rowCount() - 1, ColDoorState));
}

void SiteModel::AgesChanged() {
    // Only this column's text depends on the clock. With no rows there is no valid index to
    // report.
    if (rowCount() > 0)
        emit dataChanged(index(0, ColRead), index(rowCount() - 1, ColRead));
}

} // namespace zel
