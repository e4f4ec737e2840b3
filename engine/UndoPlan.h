#pragma once
// How an undo takes back what the journal recorded: a table from the kind of change to the way
// it is taken back, and what an undo will touch, for the engine and for a face that asks first.

#include "journal/Journal.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace zel::commission {

// Settings go back by writing each reader's block as it was before; a renumbering by giving the
// reader its old number again.
enum class UndoWay { WriteBlocks, NumberBack };

// A reader an undo must bring back: (bus, number recorded); a renumbering's by the number it
// gets back.
struct UndoTarget {
    QString bus;
    int reader = 0;
    bool renumbered = false;
};

// What an undo will take back, planned from the journal as it is now: the entries, newest
// first, and every bus they touched; or why there is nothing to take back.
class UndoPlan {
public:
    // Nothing planned: the journal could not be opened (why).
    explicit UndoPlan(QString error = {}) : FError(std::move(error)) {}
    // The journal's last operation (to 0), or every undoable entry back to `to`.
    explicit UndoPlan(Journal& journal, int64_t to = 0);

    static UndoWay WayOf(JournalKind kind);
    // Whether an undo takes back this reader of a renumbering: any but one refused before
    // anything was sent (a renumbering cut off before its outcome may have happened).
    static bool TakesBack(const JournalReader& r);
    // The readers an undo of `entry` must bring back, each bus as `named` names it (the entry's
    // name when missing).
    static std::vector<UndoTarget> Targets(const JournalEntry& entry,
                                           const std::map<QString, QString>& named = {});

    const std::vector<JournalEntry>& Entries() const { return FEntries; }
    const QStringList& Buses() const { return FBuses; }
    // Nothing to undo, and why.
    const QString& Nothing() const { return FNothing; }
    // The journal could not be opened or read.
    const QString& Error() const { return FError; }

private:
    std::vector<JournalEntry> FEntries;
    QStringList FBuses;
    QString FNothing;
    QString FError;
};

} // namespace zel::commission
