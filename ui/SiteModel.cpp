/*
 * Holds the readers found on the buses as table rows and, beside them, a map per bus with the
 * state of each number. A scan calls StartScan, then Probing and either Absent or Found for a
 * number; Read, Applied, Renumbered and SetStatus later change a row looked up by bus and number.
 * Row changes pass through UpdateState, which derives the map state from the row and emits
 * mapChanged. Found inserts in Key() order, and its binary search relies on that order. Records
 * joins rows, maps and scanned numbers into a report.
 */
#include "ui/SiteModel.h"

#include "helpers/SafeText.h"

#include <algorithm>

namespace zel {

using namespace commission;

SiteModel::SiteModel(QObject* parent) : QAbstractTableModel(parent) {}

int SiteModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(FReaders.size());
}

int SiteModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SiteModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const kNames[] = {"Bus",        "Number", "Model",
                                         "Round trip", "Status", "Differences"};
    return section >= 0 && section < ColumnCount ? QString(kNames[section]) : QVariant();
}

QVariant SiteModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SiteReader& r = FReaders[static_cast<size_t>(index.row())];
    // The two roles below give the raw identity of a row, free of the formatting done for display.
    if (role == kNumberRole)
        return r.number;
    if (role == kBusRole)
        return r.bus;
    // Numbers are returned as numbers, because as text "10.0 ms" would sort before "9.5 ms".
    if (role == kSortRole) {
        switch (index.column()) {
        case ColBus: // within a bus, by number
            // The number is padded so that 009 comes before 010 as text. The separator's code is
            // below those of printable characters, so bus "A" stays ahead of "A1".
            return r.bus + QString::asprintf("\x1f%03d", r.number);
        case ColNumber:
            return r.number;
        case ColRtt:
            return r.rttMs;
        case ColDiffers:
            return static_cast<int>(r.diffs.size());
        default:
            return data(index, Qt::DisplayRole);
        }
    }
    if (role == Qt::ToolTipRole) { // the whole text of a cell the column may elide
        // The error is added only if the cell does not already contain it, as the status cell of a
        // failed reader does.
        QString text = CellText(r, index.column());
        if (!r.error.isEmpty() && !text.contains(r.error))
            text += (text.isEmpty() ? "" : "\n") + r.error;
        return text.isEmpty() ? QVariant() : QVariant(VisibleText(text));
    }
    if (role != Qt::DisplayRole)
        return {};
    // Bus names and the readers' error texts come from outside: shown, never interpreted.
    return VisibleText(CellText(r, index.column()));
}

// Gives raw text; data() passes it through VisibleText before it reaches a view.
QString SiteModel::CellText(const SiteReader& r, int column) {
    switch (column) {
    case ColBus:
        return r.bus;
    case ColNumber:
        return QString::asprintf("%03d", r.number);
    case ColModel:
        return QString(ModelName(r.model));
    case ColRtt:
        return QString::asprintf("%.1f ms", r.rttMs);
    case ColStatus: {
        // The verification is added only where it says more than the status: "written" with
        // "verified" reads "written, verified".
        QString text = r.verification.isEmpty() || r.verification == r.status
                           ? r.status
                           : r.status + ", " + r.verification;
        if (!r.error.isEmpty() && (r.status == "mismatch" || r.status == "failed"))
            text += ": " + r.error; // what went wrong belongs in sight, not in a tooltip
        return text;
    }
    case ColDiffers:
        return ChangesText(r.diffs);
    default:
        return {};
    }
}

// Drops only the rows of the numbers about to be scanned on this bus. After a scan of 1 to 10, a
// row for reader 20 is still there. The rows to drop may be scattered, hence one model reset and
// not a removal for each.
void SiteModel::StartScan(const QString& bus, const std::vector<int>& numbers) {
    beginResetModel();
    BusMap& map = FMaps[bus];
    for (int n : numbers) {
        map.Set(n, MapState::NotProbed);
        FReaders.erase(
            std::remove_if(FReaders.begin(), FReaders.end(),
                           [&](const SiteReader& r) { return r.bus == bus && r.number == n; }),
            FReaders.end());
    }
    // Replaces the list of the previous scan; Records reports on the latest one.
    FScanned[bus] = numbers;
    endResetModel();
    emit mapChanged();
}

void SiteModel::Probing(const QString& bus, int number) {
    FMaps[bus].Set(number, MapState::Probing);
    emit mapChanged();
}

void SiteModel::Absent(const QString& bus, int number) {
    FMaps[bus].Set(number, MapState::Absent);
    emit mapChanged();
}

// Does not look for an existing row; for a scan, StartScan has already removed it.
void SiteModel::Found(const QString& bus, int number, Model model, double rttMs) {
    SiteReader r;
    r.bus = bus;
    r.number = number;
    r.model = model;
    r.rttMs = rttMs;
    r.status = "found";
    const auto at =
        std::lower_bound(FReaders.begin(), FReaders.end(), r.Key(),
                         [](const SiteReader& a, const SiteKey& k) { return a.Key() < k; });
    // The row number is taken before the insertion, because beginInsertRows needs it and the
    // insertion may invalidate the iterator.
    const int row = static_cast<int>(at - FReaders.begin());
    beginInsertRows({}, row, row);
    FReaders.insert(at, r);
    endInsertRows();
    UpdateState(FReaders[static_cast<size_t>(row)]);
}

// A failed read keeps the block from an earlier one, so the differences still describe the last
// known contents. A reader without a row is ignored.
void SiteModel::Read(const QString& bus, int number, const ReadOutcome& read) {
    SiteReader* r = Find(bus, number);
    if (!r)
        return;
    r->status = read.ok ? "read" : "failed";
    r->error = read.error;
    if (read.ok)
        r->block = read.block;
    // Without a block or a profile there is nothing to compare, and the list is emptied.
    r->diffs = r->block && FProfile ? ProfileDifferences(*r->block, *FProfile, FAdvanced)
                                    : std::vector<Difference>{};
    Touch(bus, number);
}

// Compares the stored blocks again, so a change of profile needs no new read. An empty profile
// clears all differences.
void SiteModel::SetProfile(const std::optional<Profile>& profile, bool advanced) {
    FProfile = profile;
    FAdvanced = advanced;
    for (SiteReader& r : FReaders) {
        r.diffs = r.block && FProfile ? ProfileDifferences(*r.block, *FProfile, FAdvanced)
                                      : std::vector<Difference>{};
        UpdateState(r);
    }
    // With no rows, the last index would be row -1.
    if (!FReaders.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

// Takes over the result of an apply. A reader without a row is marked absent if no model was
// reported; otherwise Found makes the row first.
void SiteModel::Applied(const QString& bus, const ReaderApply& a) {
    SiteReader* r = Find(bus, a.reader);
    if (!r) {
        if (!a.model) { // asked for but gone since the scan
            Absent(bus, a.reader);
            return;
        }
        Found(bus, a.reader, *a.model, a.rttMs);
        // Looked up afresh, because the insertion may have moved the vector's elements.
        r = Find(bus, a.reader);
    }
    r->status = ApplyStatusName(a.status);
    r->verification = VerificationName(a.verification);
    r->error = a.error;
    // A result without an earlier block does not erase the one already held. The current block is
    // then the one after the apply or, failing that, the one before it.
    r->before = a.before ? a.before : r->before;
    if (a.after)
        r->block = a.after;
    else if (a.before)
        r->block = a.before;
    r->changes = a.changes;
    r->diffs = r->block && FProfile ? ProfileDifferences(*r->block, *FProfile, FAdvanced)
                                    : std::vector<Difference>{};
    if (!a.model)
        FMaps[bus].Set(a.reader, MapState::Absent);
    Touch(bus, a.reader);
}

void SiteModel::Renumbered(const QString& bus, int from, int to) {
    SiteReader* r = Find(bus, from);
    if (!r)
        return;
    // A copy, since the row itself is erased below.
    SiteReader moved = *r;
    moved.number = to;
    moved.status = QString::asprintf("renumbered from %03d", from);
    const int row = RowOf(bus, from);
    beginRemoveRows({}, row, row);
    FReaders.erase(FReaders.begin() + row);
    endRemoveRows();
    FMaps[bus].Set(from, MapState::Absent);
    // Found puts a blank row at the sorted place of the new number; the copy then overwrites it,
    // which brings back block, differences and error.
    Found(bus, to, moved.model, moved.rttMs);
    *Find(bus, to) = moved;
    // Needed again after the overwrite, as Found derived the map state from the blank row.
    Touch(bus, to);
}

// The verification belonged to the previous status; left in place it would be shown behind the new
// one.
void SiteModel::SetStatus(const QString& bus, int number, const QString& status) {
    if (SiteReader* r = Find(bus, number)) {
        r->status = status;
        r->verification.clear();
        Touch(bus, number);
    }
}

// Numbers still marked as being probed go back to not probed, which Records reports as "not done".
void SiteModel::ClearProbing() {
    for (auto& [bus, map] : FMaps)
        for (int n = BusMap::kFirst; n <= BusMap::kLast; ++n)
            if (map.At(n) == MapState::Probing)
                map.Set(n, MapState::NotProbed);
    emit mapChanged();
}

void SiteModel::RemoveBus(const QString& bus) {
    beginResetModel();
    FReaders.erase(std::remove_if(FReaders.begin(), FReaders.end(),
                                  [&](const SiteReader& r) { return r.bus == bus; }),
                   FReaders.end());
    FMaps.erase(bus);
    FScanned.erase(bus);
    endResetModel();
    emit mapChanged();
}

// An unknown bus gets a shared empty map, so a lookup never adds an entry.
const BusMap& SiteModel::Map(const QString& bus) const {
    static const BusMap kNone;
    const auto at = FMaps.find(bus);
    return at == FMaps.end() ? kNone : at->second;
}

// The pointer goes into the vector and holds only until a row is inserted or removed.
const SiteReader* SiteModel::Reader(const QString& bus, int number) const {
    const int row = RowOf(bus, number);
    return row < 0 ? nullptr : &FReaders[static_cast<size_t>(row)];
}

SiteReader* SiteModel::Find(const QString& bus, int number) {
    const int row = RowOf(bus, number);
    return row < 0 ? nullptr : &FReaders[static_cast<size_t>(row)];
}

int SiteModel::RowOf(const QString& bus, int number) const {
    for (size_t i = 0; i < FReaders.size(); ++i)
        if (FReaders[i].number == number && FReaders[i].bus == bus)
            return static_cast<int>(i);
    return -1;
}

// Call after changing a row in place. The whole row is signalled, since status, differences and
// tooltip may change together.
void SiteModel::Touch(const QString& bus, int number) {
    const int row = RowOf(bus, number);
    if (row < 0)
        return;
    UpdateState(FReaders[static_cast<size_t>(row)]);
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

// The first match wins: failed, mismatch, verified, differs, and last the plain state of the
// model. A failed reader that also has differences is thus shown as failed.
void SiteModel::UpdateState(const SiteReader& r) {
    MapState state = r.model == Model::T ? MapState::T : MapState::Std;
    if (r.status == "failed")
        state = MapState::Failed;
    else if (r.status == "mismatch")
        state = MapState::Mismatch;
    else if (r.status == "written" && r.verification == "verified")
        state = MapState::Verified;
    else if (!r.diffs.empty())
        state = MapState::Differs;
    FMaps[r.bus].Set(r.number, state);
    emit mapChanged();
}

std::vector<ReaderRecord> SiteModel::Records(const QStringList& buses) const {
    std::vector<ReaderRecord> out;
    for (const QString& bus : buses)
        Records(bus, out);
    return out;
}

// Reports the numbers of the last scan and any rows outside it. After a scan of 1 to 3 in which 3
// was found and renumbered to 9, the records are 1, 2, 3 and 9, with 3 absent.
void SiteModel::Records(const QString& bus, std::vector<ReaderRecord>& out) const {
    const auto scanned = FScanned.find(bus);
    std::vector<int> numbers = scanned == FScanned.end() ? std::vector<int>{} : scanned->second;
    for (const SiteReader& r : FReaders)
        if (r.bus == bus && std::find(numbers.begin(), numbers.end(), r.number) == numbers.end())
            numbers.push_back(r.number); // renumbered onto a number outside the scan
    std::sort(numbers.begin(), numbers.end());
    const BusMap& map = Map(bus);
    for (int n : numbers) {
        ReaderRecord rec;
        rec.bus = bus;
        rec.reader = n;
        // Stands for a number without a row, unless the map says it was not probed.
        rec.status = "absent";
        if (const SiteReader* r = Reader(bus, n)) {
            rec.model = ModelName(r->model);
            rec.rttMs = r->rttMs;
            rec.status = r->status;
            // The earlier block is reported only together with changes.
            rec.before = r->changes.empty() ? std::nullopt : r->before;
            rec.after = r->block;
            rec.changes = r->changes;
            rec.verification = r->verification;
            rec.error = r->error;
        } else if (map.At(n) == MapState::NotProbed) {
            rec.status = "not done";
        }
        out.push_back(rec);
    }
}

} // namespace zel
