#pragma once
// The site's readers as a table: a row per reader that answered, named by bus and number, with
// what the last operation did to it, how old its block is and what differs from the profile.
// A view of the site engine's SiteState, which it observes; it keeps nothing of its own.

#include "engine/SiteState.h"

#include <QAbstractTableModel>

#include <map>

namespace zel {

using commission::SiteKey;
using commission::SiteReader;

class SiteModel : public QAbstractTableModel, private commission::SiteObserver {
    Q_OBJECT
public:
    enum Column {
        ColBus,
        ColNumber,
        ColDoor,
        ColLocation,
        ColDoorState,
        ColModel,
        ColRtt,
        ColStatus,
        ColRead,
        ColLink,
        ColDiffers,
        ColumnCount
    };
    static constexpr int kSortRole = Qt::UserRole;
    static constexpr int kNumberRole = Qt::UserRole + 1; // the row's reader number
    static constexpr int kBusRole = Qt::UserRole + 2;    // the row's bus

    // The plan's door at a reader's number: its name, where it is and its state ("done",
    // "unplanned" for a reader at a number no door has).
    struct DoorCell {
        QString door, location, state;
    };

    SiteModel(commission::SiteState& state, QObject* parent = nullptr);
    ~SiteModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const commission::BusMap& Map(const QString& bus) const { return FState.Map(bus); }
    const std::vector<SiteReader>& Readers() const { return FState.Readers(); }
    const SiteReader* Reader(const QString& bus, int number) const {
        return FState.Reader(bus, number);
    }
    int RowOf(const QString& bus, int number) const { return FState.RowOf(bus, number); }
    // The status as the table and the map's tooltip say it: "written, verified",
    // "renumbered from 003", "mismatch: SECURITY_LEVEL (byte 6: sent 07, read 06)".
    static QString StatusText(const SiteReader& r);
    // "12 s ago", "3 min ago", "written since (journal entry 7)"; empty when never read.
    static QString AgeText(const SiteReader& r, qint64 nowMs);
    // "3.0 % lost, p95 12.0 ms": the last health check of its link; empty when none ran.
    static QString LinkText(const SiteReader& r);
    // The ages are redrawn now and then: they grow without any change.
    void AgesChanged();
    // The doors of an open plan by reader; none: no plan, the door columns stay empty.
    void SetDoors(std::map<SiteKey, DoorCell> doors);

signals:
    void mapChanged();

private:
    void AboutToInsert(int row) override { beginInsertRows({}, row, row); }
    void Inserted() override { endInsertRows(); }
    void AboutToRemove(int row) override { beginRemoveRows({}, row, row); }
    void Removed() override { endRemoveRows(); }
    void Changed(int row) override;
    void MapChanged() override { emit mapChanged(); }
    // The text of one cell, before it is made visible.
    QString CellText(const SiteReader& r, int column) const;

    commission::SiteState& FState;
    std::map<SiteKey, DoorCell> FDoors;
};

} // namespace zel
