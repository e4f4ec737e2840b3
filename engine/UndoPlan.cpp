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

UndoWay UndoWayOf(JournalKind kind) {
    for (const auto& [k, way] : kWays)
        if (k == kind)
            return way;
    return UndoWay::WriteBlocks;
}

std::vector<UndoTarget> UndoTargets(const JournalEntry& entry,
                                    const std::map<QString, QString>& named) {
    const bool back = UndoWayOf(entry.kind) == UndoWay::NumberBack;
    std::vector<UndoTarget> targets;
    for (const JournalReader& r : entry.readers) {
        if (back && !RenumberToUndo(r))
            continue;
        const auto name = named.find(r.bus);
        targets.push_back({name != named.end() ? name->second : r.bus, r.reader, back});
    }
    return targets;
}

bool RenumberToUndo(const JournalReader& r) {
    return r.status != ReaderStatus::Refused;
}

UndoScope UndoScopeOf(Journal& journal, int64_t to) {
    UndoScope scope;
    if (to == 0) {
        if (auto last = journal.LastUndoable(scope.nothing, scope.error)) {
            scope.buses = last->buses;
            scope.entries.push_back(std::move(*last));
        }
        return scope;
    }
    for (JournalEntry& e : journal.History(0, scope.error)) {
        if (e.id < to)
            break;
        if (!Undoable(e))
            continue;
        AddBuses(scope.buses, e.buses);
        scope.entries.push_back(std::move(e));
    }
    if (scope.entries.empty() && scope.error.isEmpty())
        scope.nothing = QStringLiteral("nothing to undo back to journal entry %1").arg(to);
    return scope;
}

} // namespace zel::commission
