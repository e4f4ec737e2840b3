#pragma once
// What is known of a site's buses: per bus the state of each number 1-255 (its bus map), and a
// row per reader that answered, named by bus and number, with the block it last read and when,
// what the last operation did to it, and what differs from the site's profile. The site engine
// folds every outcome in here; a face shows it (an observer hears of each change).

#include "reader/Apply.h"
#include "reader/Profile.h"
#include "reader/ReaderStatus.h"
#include "reader/health/BusHealth.h"
#include "reports/BusMap.h"
#include "reports/Report.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace zel::commission {

struct SiteEvent;

// A reader of the site: the bus as the site names it, and its number there.
struct SiteKey {
    QString bus;
    int number = 0;
    bool operator==(const SiteKey& o) const { return number == o.number && bus == o.bus; }
    bool operator<(const SiteKey& o) const {
        return bus < o.bus || (bus == o.bus && number < o.number);
    }
};

// What the last health check made of a reader's link.
struct LinkHealth {
    Verdict verdict = Verdict::Good;
    double lostPct = 0;
    std::optional<double> p95Ms; // none when nothing answered in time
    QString advice;
};

struct SiteReader {
    QString bus;
    int number = 0;
    Model model = Model::T;
    double rttMs = 0;
    ReaderStatus status = ReaderStatus::Found;
    Verification verification = Verification::None;
    QString error;
    std::optional<Block> before;          // as read before the last write
    std::optional<Block> block;           // as it holds it, when last read
    qint64 readAtMs = 0;                  // when `block` was read, ms since the epoch; 0: never
    int64_t readAfter = 0;                // the newest journal entry known when `block` was read
    int64_t writtenSince = 0;             // a journal entry that wrote it after `block` was read
    std::vector<Difference> diffs;        // from the site's profile (none while the block is stale)
    std::vector<Difference> changes;      // what the last write changed
    std::vector<WordDifference> readBack; // mismatch: what it holds otherwise than was sent
    int renumberedFrom = 0;
    std::optional<LinkHealth> link; // from the last health check of it
    SiteKey Key() const { return {bus, number}; }
    // The block may be used: read, and not written by anybody since.
    bool Fresh() const { return block && writtenSince == 0; }
};

// Hears of each change, after it is made (rows by their index in Readers()).
class SiteObserver {
public:
    virtual ~SiteObserver() = default;
    virtual void AboutToInsert(int /*row*/) {}
    virtual void Inserted() {}
    virtual void AboutToRemove(int /*row*/) {}
    virtual void Removed() {}
    virtual void Changed(int /*row*/) {}
    virtual void MapChanged() {}
};

class SiteState {
public:
    void SetObserver(SiteObserver* observer) { FObserver = observer; }

    // A scan of `numbers` on `bus` begins: numbers without a reader are not probed yet; the
    // readers there stay, queued, until their number is probed again.
    void StartScan(const QString& bus, const std::vector<int>& numbers);
    void Probing(const QString& bus, int number);
    // One outcome of an operation, folded in.
    void Take(const SiteEvent& event);
    // What the running operation does with a reader ("queued", "writing").
    void SetStatus(const QString& bus, int number, ReaderStatus status);
    // A bus went down: its readers the operation did not reach say so.
    void BusLost(const QString& bus);
    // The numbers a scan was on when it ended are not probed.
    void ClearProbing();
    // The readers a job left queued or writing when it ended (stopped first) were not done.
    void ClearQueued();
    // Diffs and map states follow the profile; none clears them.
    void SetProfile(const std::optional<Profile>& profile, bool advanced);
    // Blocks taken in from now on were read after journal entry `entry` (and those before it).
    void SetJournalMark(int64_t entry) { FJournalMark = std::max(FJournalMark, entry); }
    // Journal entry `entry` wrote the reader: unless its block was read after that entry, the
    // block is stale.
    void MarkWritten(const QString& bus, int number, int64_t entry);
    // A health check of a bus: its readers' links, and the bus's picture in link quality.
    void TakeHealth(const BusHealth& health);
    // The last check of `bus`, or nullptr.
    const BusHealth* Health(const QString& bus) const;
    // The bus's map coloured by its last check's verdicts.
    BusMap LinkMap(const QString& bus) const;
    // The last check of each of `buses` that had one, in that order.
    std::vector<BusHealth> Healths(const QStringList& buses) const;
    // A bus taken out of the site: its readers and its map go.
    void RemoveBus(const QString& bus);

    const BusMap& Map(const QString& bus) const;
    const std::vector<SiteReader>& Readers() const { return FReaders; }
    const SiteReader* Reader(const QString& bus, int number) const;
    int RowOf(const QString& bus, int number) const; // -1 when no reader answered there
    // The report's rows, bus by bus in the order given: every number a scan asked for.
    std::vector<ReaderRecord> Records(const QStringList& buses) const;
    // The numbers a scan asked for on `bus`.
    std::vector<int> Scanned(const QString& bus) const;

private:
    SiteReader* Find(const QString& bus, int number);
    SiteReader& Insert(const QString& bus, int number);
    void Remove(const QString& bus, int number);
    void Touch(const QString& bus, int number);
    void Renumber(const QString& bus, int from, int to);
    void UpdateMap(const SiteReader& r);
    std::vector<Difference> DiffsOf(const SiteReader& r) const;
    void Records(const QString& bus, std::vector<ReaderRecord>& out) const;

    SiteObserver* FObserver = nullptr;
    SiteObserver FNone;
    SiteObserver& Observer() { return FObserver ? *FObserver : FNone; }
    std::map<QString, BusMap> FMaps;
    std::map<QString, std::vector<int>> FScanned;
    std::vector<SiteReader> FReaders; // by bus, then number
    std::map<QString, BusHealth> FHealth;
    std::optional<Profile> FProfile;
    bool FAdvanced = false;
    int64_t FJournalMark = 0;
};

} // namespace zel::commission
