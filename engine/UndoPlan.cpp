/*
 * Plans an undo from the journal's entries. The constructor collects the entries and the buses
 * they touched, or leaves a reason or an error. Targets turns one entry into the readers to bring
 * back, and the kind table decides between writing blocks and giving numbers back.
 */
#include "engine/UndoPlan.h"

#include <array>
#include <utility>

namespace zel::commission {

namespace {

constexpr std::array kWays{
    std::pair{JournalKind::Apply, UndoWay::WriteBlocks},
    std::pair{JournalKind::Restore, UndoWay::WriteBlocks},
    std::pair{JournalKind::Undo, UndoWay::WriteBlocks},
    std::pair{JournalKind::Write, UndoWay::WriteBlocks},
    std::pair{JournalKind::Exposure, UndoWay::WriteBlocks},
    std::pair{JournalKind::Renumber, UndoWay::NumberBack},
    std::pair{JournalKind::Assign, UndoWay::NumberBack},
};

void AddBuses(QStringList& into, const QStringList& buses) {
    for (const QString& b : buses)
        if (!into.contains(b))
            into << b;
}

} // namespace

UndoWay UndoPlan::WayOf(JournalKind kind) {
    for (const auto& [k, way] : kWays)
        if (k == kind)
            return way;
    // A kind missing from the table is undone by writing blocks, so a new kind that changes
    // numbers needs its own row.
    return UndoWay::WriteBlocks;
}

std::vector<UndoTarget> UndoPlan::Targets(const JournalEntry& entry,
                                          const std::map<QString, QString>& named) {
    const bool back = WayOf(entry.kind) == UndoWay::NumberBack;
    std::vector<UndoTarget> targets;
    for (const JournalReader& r : entry.readers) {
        if (back && !TakesBack(r))
            continue;
        const auto name = named.find(r.bus);
        targets.push_back({name != named.end() ? name->second : r.bus, r.reader, back});
    }
    return targets;
}

bool UndoPlan::TakesBack(const JournalReader& r) {
    return r.status != ReaderStatus::Refused;
}

UndoPlan::UndoPlan(Journal& journal, int64_t to) {
    if (to == 0) {
        if (auto last = journal.LastUndoable(FNothing, FError)) {
            FBuses = last->buses;
            FEntries.push_back(std::move(*last));
        }
        return;
    }
    for (JournalEntry& e : journal.History(0, FError)) {
        // Relies on History giving the newest first. With `to` 5 and entries 7, 6, 5 and 4, the
        // walk ends at 4 and 5 is still included.
        if (e.id < to)
            break;
        if (!Undoable(e))
            continue;
        AddBuses(FBuses, e.buses);
        FEntries.push_back(std::move(e));
    }
    // A failed read leaves its error to speak alone.
    if (FEntries.empty() && FError.isEmpty())
        FNothing = QStringLiteral("nothing to undo back to journal entry %1").arg(to);
}

} // namespace zel::commission
