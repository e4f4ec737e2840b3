/*
 * Folds job outcomes into one row per known reader and one map per bus, and tells an observer of
 * the changes. Take is the main way in: it finds, inserts or removes the row, copies in what the
 * outcome carries and ends in Touch, which recomputes the differences, then the map state, then
 * notifies. Rows stay sorted by bus and number, and observers know them by index, so inserting and
 * erasing are announced before and after. Pointers and references to a row hold only until the
 * next insertion or removal. Scans, lost buses, profiles, journal entries and health checks change
 * the same rows.
 */
#include "engine/SiteState.h"

#include "engine/SiteOperation.h"
#include "reports/HealthRecord.h"

#include <QDateTime>

#include <algorithm>

namespace zel::commission {

namespace {

// Queued and Writing belong to a job still under way. ClearQueued and BusLost look for them to
// close them off, and UpdateMap does not put them on the map.
bool Settled(ReaderStatus s) {
    return s != ReaderStatus::Queued && s != ReaderStatus::Writing;
}

} // namespace

void SiteState::StartScan(const QString& bus, const std::vector<int>& numbers) {
    // Touch looks up FMaps again inside the loop; this reference survives because std::map does
    // not move its elements.
    BusMap& map = FMaps[bus];
    for (int n : numbers) {
        // A known reader keeps its row, block and differences and loses only its last outcome.
        // With reader 5 known and numbers 4, 5 and 6, reader 5 becomes queued while 4 and 6 become
        // not probed.
        if (SiteReader* r = Find(bus, n)) {
            r->status = ReaderStatus::Queued;
            r->verification = Verification::None;
            r->error.clear();
            r->readBack.clear();
            Touch(bus, n);
        } else {
            map.Set(n, MapState::NotProbed);
        }
    }
    // Replaces the numbers of the previous scan instead of adding to them, and Records builds its
    // rows from this list.
    FScanned[bus] = numbers;
    Observer().MapChanged();
}

// Only the map changes; the row of a known reader is left alone, which is what lets ClearProbing
// restore its map state.
void SiteState::Probing(const QString& bus, int number) {
    FMaps[bus].Set(number, MapState::Probing);
    Observer().MapChanged();
}

void SiteState::ClearProbing() {
    for (auto& [bus, map] : FMaps)
        for (int n = BusMap::kFirst; n <= BusMap::kLast; ++n)
            if (map.At(n) == MapState::Probing) {
                // A known reader gets back the state its row stands for; a number without a row
                // has nothing to go back to but not probed.
                if (const SiteReader* r = Reader(bus, n))
                    UpdateMap(*r);
                else
                    map.Set(n, MapState::NotProbed);
            }
    Observer().MapChanged();
}

void SiteState::ClearQueued() {
    for (SiteReader& r : FReaders)
        if (!Settled(r.status)) {
            r.status = ReaderStatus::NotDone;
            r.verification = Verification::NotDone;
            Touch(r.bus, r.number);
        }
}

// Absent, NotDone, Renumbered and Assigned change which rows exist or say nothing new about the
// block, so they return early. Other outcomes share the path below the switch.
void SiteState::Take(const SiteEvent& e) {
    const ReaderApply& a = e.r;
    const QString& bus = e.bus;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    switch (a.status) {
    case ReaderStatus::Absent:
        // Nothing answers there (any more): a reader the site knew is gone from it.
        Remove(bus, a.reader);
        FMaps[bus].Set(a.reader, MapState::Absent);
        Observer().MapChanged();
        return;
    case ReaderStatus::NotDone:
        if (SiteReader* r = Find(bus, a.reader)) {
            r->status = ReaderStatus::NotDone;
            r->verification = a.verification;
            Touch(bus, a.reader);
        } else {
            FMaps[bus].Set(a.reader, MapState::NotProbed);
            Observer().MapChanged();
        }
        return;
    case ReaderStatus::Renumbered:
        Renumber(bus, a.reader, e.to);
        return;
    case ReaderStatus::Assigned: {
        // The outcome is filed under the number the reader left, and e.to is the one it now has.
        // For a move from 1 to 12 the row at 1 goes, 1 turns absent on the map, and the row at 12
        // remembers 1 in renumberedFrom.
        Remove(bus, a.reader);
        FMaps[bus].Set(a.reader, MapState::Absent);
        SiteReader& r = Insert(bus, e.to);
        r.model = a.model.value_or(Model::T);
        r.rttMs = a.rttMs;
        r.status = ReaderStatus::Assigned;
        r.renumberedFrom = a.reader;
        r.block.reset();
        Touch(bus, e.to);
        return;
    }
    default:
        break;
    }
    SiteReader* known = Find(bus, a.reader);
    if (!a.model && !known)
        return; // a refusal or failure at a number nobody answered at
    // Past the check above, an unknown reader has a model, so a new row appears only for a reader
    // that answered.
    SiteReader& r = known ? *known : Insert(bus, a.reader);
    // An outcome without a model keeps the model and round trip time already known.
    if (a.model) {
        r.model = *a.model;
        r.rttMs = a.rttMs;
    }
    r.status = a.status;
    r.verification = a.verification;
    r.error = a.error;
    // Cleared for any status but Mismatch, so word differences from an earlier write do not linger
    // beside a later result.
    r.readBack = a.status == ReaderStatus::Mismatch ? a.readBack : std::vector<WordDifference>{};
    if (a.before)
        r.before = a.before;
    // What it holds: as read back, else as read before the write; a failed read leaves the
    // block it had.
    if (const auto& held = a.after ? a.after : a.before) {
        // The block, its time and its journal mark must change together, since staleness is judged
        // by the mark. With the mark at 12, MarkWritten later ignores entries up to 12 and entry
        // 13 makes the block stale. Zeroing writtenSince makes the block fresh again.
        r.block = held;
        r.readAtMs = now;
        r.readAfter = FJournalMark;
        r.writtenSince = 0;
    }
    // These four statuses replace the list even with an empty one; after other outcomes the
    // earlier changes stay.
    if (a.status == ReaderStatus::Written || a.status == ReaderStatus::Mismatch ||
        a.status == ReaderStatus::Unchanged || a.status == ReaderStatus::Differs)
        r.changes = a.changes;
    if (a.status == ReaderStatus::Found || a.status == ReaderStatus::Read)
        r.renumberedFrom = 0;
    Touch(bus, a.reader);
}

// Does nothing for a number without a row. The last outcome's details are cleared so that they do
// not show beside the new status.
void SiteState::SetStatus(const QString& bus, int number, ReaderStatus status) {
    if (SiteReader* r = Find(bus, number)) {
        r->status = status;
        r->verification = Verification::None;
        r->error.clear();
        r->readBack.clear();
        Touch(bus, number);
    }
}

void SiteState::BusLost(const QString& bus) {
    for (SiteReader& r : FReaders)
        if (r.bus == bus && (!Settled(r.status) || r.status == ReaderStatus::NotDone)) {
            r.status = ReaderStatus::NotReached;
            r.verification = Verification::None;
            Touch(bus, r.number);
        }
}

void SiteState::SetProfile(const std::optional<Profile>& profile, bool advanced) {
    FProfile = profile;
    FAdvanced = advanced;
    for (size_t i = 0; i < FReaders.size(); ++i) {
        // The differences come first because UpdateMap reads them. Touch is not used here, so that
        // MapChanged is sent once after the loop and not for each row.
        FReaders[i].diffs = DiffsOf(FReaders[i]);
        UpdateMap(FReaders[i]);
        Observer().Changed(static_cast<int>(i));
    }
    Observer().MapChanged();
}

void SiteState::MarkWritten(const QString& bus, int number, int64_t entry) {
    SiteReader* r = Find(bus, number);
    // An entry counts only against a block read before it: for a block read at mark 40, entry 40
    // is ignored and 41 is taken. Touch then empties the differences, as the block is no longer
    // fresh.
    if (!r || !r->block || entry <= r->readAfter || r->writtenSince == entry)
        return;
    r->writtenSince = entry;
    Touch(bus, number);
}

void SiteState::TakeHealth(const BusHealth& health) {
    FHealth[health.bus] = health;
    for (const ReaderHealth& r : health.readers) {
        SiteReader* row = Find(health.bus, r.reader);
        if (!row)
            continue;
        // Built anew for each check, so a reader that did not answer this time does not keep an
        // older p95.
        LinkHealth link;
        link.verdict = r.verdict;
        link.lostPct = r.LostPct();
        if (r.probes.rtt.count > 0)
            link.p95Ms = r.probes.rtt.p95Ms;
        link.advice = r.advice;
        row->link = link;
        Touch(health.bus, r.reader);
    }
}

const BusHealth* SiteState::Health(const QString& bus) const {
    const auto at = FHealth.find(bus);
    return at == FHealth.end() ? nullptr : &at->second;
}

BusMap SiteState::LinkMap(const QString& bus) const {
    const BusHealth* h = Health(bus);
    return h ? LinkQualityMap(*h, Map(bus)) : LinkQualityMap(BusHealth{}, Map(bus));
}

std::vector<BusHealth> SiteState::Healths(const QStringList& buses) const {
    std::vector<BusHealth> out;
    for (const QString& b : buses)
        if (const BusHealth* h = Health(b))
            out.push_back(*h);
    return out;
}

void SiteState::RemoveBus(const QString& bus) {
    // Goes from the last row to the first, so that erasing one does not shift the rows still to be
    // looked at.
    for (int row = static_cast<int>(FReaders.size()) - 1; row >= 0; --row)
        if (FReaders[static_cast<size_t>(row)].bus == bus) {
            Observer().AboutToRemove(row);
            FReaders.erase(FReaders.begin() + row);
            Observer().Removed();
        }
    FMaps.erase(bus);
    FScanned.erase(bus);
    FHealth.erase(bus);
    Observer().MapChanged();
}

const BusMap& SiteState::Map(const QString& bus) const {
    // An unknown bus gets this shared empty map; looking it up with FMaps[bus] would add an entry,
    // which a const method cannot do.
    static const BusMap kNone;
    const auto at = FMaps.find(bus);
    return at == FMaps.end() ? kNone : at->second;
}

const SiteReader* SiteState::Reader(const QString& bus, int number) const {
    const int row = RowOf(bus, number);
    return row < 0 ? nullptr : &FReaders[static_cast<size_t>(row)];
}

SiteReader* SiteState::Find(const QString& bus, int number) {
    const int row = RowOf(bus, number);
    return row < 0 ? nullptr : &FReaders[static_cast<size_t>(row)];
}

int SiteState::RowOf(const QString& bus, int number) const {
    for (size_t i = 0; i < FReaders.size(); ++i)
        if (FReaders[i].number == number && FReaders[i].bus == bus)
            return static_cast<int>(i);
    return -1;
}

std::vector<int> SiteState::Scanned(const QString& bus) const {
    const auto at = FScanned.find(bus);
    return at == FScanned.end() ? std::vector<int>{} : at->second;
}

SiteReader& SiteState::Insert(const QString& bus, int number) {
    SiteReader r;
    r.bus = bus;
    r.number = number;
    const auto at =
        std::lower_bound(FReaders.begin(), FReaders.end(), r.Key(),
                         [](const SiteReader& a, const SiteKey& k) { return a.Key() < k; });
    // The index is taken before inserting, because the vector may reallocate and leave the
    // iterator dangling. With 3 and 7 on a bus that has the first rows, number 5 goes in at row 1.
    const int row = static_cast<int>(at - FReaders.begin());
    Observer().AboutToInsert(row);
    FReaders.insert(at, r);
    Observer().Inserted();
    return FReaders[static_cast<size_t>(row)];
}

void SiteState::Remove(const QString& bus, int number) {
    const int row = RowOf(bus, number);
    if (row < 0)
        return;
    Observer().AboutToRemove(row);
    FReaders.erase(FReaders.begin() + row);
    Observer().Removed();
}

void SiteState::Renumber(const QString& bus, int from, int to) {
    SiteReader* r = Find(bus, from);
    if (!r)
        return;
    // Copied before Remove, which would leave the pointer dangling. The block, differences and
    // health link move along with the reader.
    SiteReader moved = *r;
    moved.number = to;
    moved.status = ReaderStatus::Renumbered;
    moved.renumberedFrom = from;
    Remove(bus, from);
    FMaps[bus].Set(from, MapState::Absent);
    // A row already at the new number gives way, or two rows would share one key.
    Remove(bus, to);
    SiteReader& at = Insert(bus, to);
    at = moved;
    Touch(bus, to);
}

void SiteState::Touch(const QString& bus, int number) {
    const int row = RowOf(bus, number);
    if (row < 0)
        return;
    SiteReader& r = FReaders[static_cast<size_t>(row)];
    r.diffs = DiffsOf(r);
    UpdateMap(r);
    Observer().Changed(row);
    Observer().MapChanged();
}

std::vector<Difference> SiteState::DiffsOf(const SiteReader& r) const {
    // An empty result can therefore also mean that there is no profile, or no block fresh enough
    // to compare.
    if (!r.Fresh() || !FProfile)
        return {};
    return ProfileDifferences(*r.block, *FProfile, FAdvanced);
}

void SiteState::UpdateMap(const SiteReader& r) {
    // A queued or writing reader shows as found, with its model and differences, until its outcome
    // arrives.
    const ReaderStatus shown = Settled(r.status) ? r.status : ReaderStatus::Found;
    FMaps[r.bus].Set(r.number, MapStateOf(shown, r.model, !r.diffs.empty()));
}

std::vector<ReaderRecord> SiteState::Records(const QStringList& buses) const {
    std::vector<ReaderRecord> out;
    for (const QString& bus : buses)
        Records(bus, out);
    return out;
}

void SiteState::Records(const QString& bus, std::vector<ReaderRecord>& out) const {
    // Starts from the scanned numbers and adds rows outside them. After a scan of 1 to 3 in which
    // reader 2 moves to 9, the report has 1, 2, 3 and 9, with 2 absent.
    std::vector<int> numbers = Scanned(bus);
    for (const SiteReader& r : FReaders)
        if (r.bus == bus && std::find(numbers.begin(), numbers.end(), r.number) == numbers.end())
            numbers.push_back(r.number); // renumbered onto a number outside the scan
    std::sort(numbers.begin(), numbers.end());
    const BusMap& map = Map(bus);
    for (int n : numbers) {
        ReaderRecord rec;
        rec.bus = bus;
        rec.reader = n;
        rec.status = ReaderStatus::Absent;
        if (const SiteReader* r = Reader(bus, n)) {
            rec.model = r->model;
            rec.rttMs = r->rttMs;
            rec.status = r->status;
            // The earlier block is reported only together with changes it can be compared by.
            rec.before = r->changes.empty() ? std::nullopt : r->before;
            rec.after = r->block;
            rec.changes = r->changes;
            rec.verification = r->verification;
            rec.error = r->error;
        } else if (map.At(n) == MapState::NotProbed || map.At(n) == MapState::Probing) {
            rec.status = ReaderStatus::NotDone;
        }
        out.push_back(rec);
    }
}

} // namespace zel::commission
