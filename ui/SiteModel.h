#pragma once
// What the site view knows of one bus: the state of each number 1-255 (the bus map) and a row
// per reader that answered, with its settings as read and what differs from the loaded profile.

#include "reader/Apply.h"
#include "reader/Profile.h"
#include "records/BusMap.h"
#include "records/Report.h"

#include <QAbstractTableModel>

#include <optional>
#include <vector>

namespace zel {

struct SiteReader {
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
};

class SiteModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColNumber, ColModel, ColRtt, ColStatus, ColDiffers, ColumnCount };
    static constexpr int kSortRole = Qt::UserRole;

    explicit SiteModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // A scan of `numbers` begins: they are not probed yet; readers there are forgotten.
    void StartScan(const std::vector<int>& numbers);
    void Probing(int number);
    void Absent(int number);
    void Found(int number, commission::Model model, double rttMs);
    void Read(int number, const commission::ReadOutcome& read);
    // Diffs and map states follow the profile; none clears them.
    void SetProfile(const std::optional<commission::Profile>& profile, bool advanced);
    void Applied(const commission::ReaderApply& outcome);
    void Renumbered(int from, int to);
    // A reader's row says what the running job does with it ("queued", "writing").
    void SetStatus(int number, const QString& status);
    // A stopped scan leaves the number it was on not probed.
    void ClearProbing();

    const commission::BusMap& Map() const { return FMap; }
    const std::vector<SiteReader>& Readers() const { return FReaders; }
    const SiteReader* Reader(int number) const;
    int RowOf(int number) const; // -1 when no reader answered there
    // The report's rows: every number the last scan asked for.
    std::vector<commission::ReaderRecord> Records(const QString& bus) const;

signals:
    void mapChanged();

private:
    SiteReader* Find(int number);
    void Touch(int number);
    void UpdateState(const SiteReader& r);

    commission::BusMap FMap;
    std::vector<int> FScanned;
    std::vector<SiteReader> FReaders; // by number
    std::optional<commission::Profile> FProfile;
    bool FAdvanced = false;
};

} // namespace zel
