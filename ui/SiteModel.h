#pragma once
// What the site view knows of its buses: per bus the state of each number 1-255 (its bus map),
// and a row per reader that answered, named by bus and number, with its settings as read and
// what differs from the loaded profile.

#include "reader/Apply.h"
#include "reader/Profile.h"
#include "records/BusMap.h"
#include "records/Report.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace zel {

// A reader of the site: the bus as the view names it, and its number there.
struct SiteKey {
    QString bus;
    int number = 0;
    bool operator==(const SiteKey& o) const { return number == o.number && bus == o.bus; }
    bool operator<(const SiteKey& o) const {
        return bus < o.bus || (bus == o.bus && number < o.number);
    }
};

struct SiteReader {
    QString bus;
    int number = 0;
    commission::Model model = commission::Model::T;
    double rttMs = 0;
    QString status; // "found", "read", "failed", then the apply's status names
    QString verification;
    QString error;
    std::optional<commission::Block> before;     // as read before any write
    std::optional<commission::Block> block;      // as the reader holds it now
    std::vector<commission::Difference> diffs;   // from the loaded profile
    std::vector<commission::Difference> changes; // written by the last apply
    SiteKey Key() const { return {bus, number}; }
};

class SiteModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColBus, ColNumber, ColModel, ColRtt, ColStatus, ColDiffers, ColumnCount };
    static constexpr int kSortRole = Qt::UserRole;
    static constexpr int kNumberRole = Qt::UserRole + 1; // the row's reader number
    static constexpr int kBusRole = Qt::UserRole + 2;    // the row's bus

    explicit SiteModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // A scan of `numbers` on `bus` begins: they are not probed yet; readers there are forgotten.
    void StartScan(const QString& bus, const std::vector<int>& numbers);
    void Probing(const QString& bus, int number);
    void Absent(const QString& bus, int number);
    void Found(const QString& bus, int number, commission::Model model, double rttMs);
    void Read(const QString& bus, int number, const commission::ReadOutcome& read);
    // Diffs and map states follow the profile; none clears them.
    void SetProfile(const std::optional<commission::Profile>& profile, bool advanced);
    void Applied(const QString& bus, const commission::ReaderApply& outcome);
    void Renumbered(const QString& bus, int from, int to);
    // A reader's row says what the running job does with it ("queued", "writing").
    void SetStatus(const QString& bus, int number, const QString& status);
    // A stopped scan leaves the numbers it was on not probed, on every bus.
    void ClearProbing();
    // A bus taken out of the view: its readers and its map go.
    void RemoveBus(const QString& bus);

    // The bus's map; an empty one for a bus never scanned.
    const commission::BusMap& Map(const QString& bus) const;
    const std::vector<SiteReader>& Readers() const { return FReaders; }
    const SiteReader* Reader(const QString& bus, int number) const;
    int RowOf(const QString& bus, int number) const; // -1 when no reader answered there
    // The report's rows, bus by bus in the order given: every number a scan asked for.
    std::vector<commission::ReaderRecord> Records(const QStringList& buses) const;

signals:
    void mapChanged();

private:
    // The text of one cell, before it is made visible.
    static QString CellText(const SiteReader& r, int column);
    SiteReader* Find(const QString& bus, int number);
    void Touch(const QString& bus, int number);
    void UpdateState(const SiteReader& r);
    void Records(const QString& bus, std::vector<commission::ReaderRecord>& out) const;

    std::map<QString, commission::BusMap> FMaps;
    std::map<QString, std::vector<int>> FScanned;
    std::vector<SiteReader> FReaders; // by bus, then number
    std::optional<commission::Profile> FProfile;
    bool FAdvanced = false;
};

} // namespace zel
