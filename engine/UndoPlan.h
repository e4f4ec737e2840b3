#pragma once
// How an undo takes back what the journal recorded: a table from the kind of change to the way
// it is taken back, and what an undo will touch, for the engine and for a face that asks first.

#include "journal/Journal.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace zel::commission {

// Settings go back by writing each reader's block as it was before; a renumbering by giving the
// reader its old number again.
enum class UndoWay { WriteBlocks, NumberBack };
UndoWay UndoWayOf(JournalKind kind);

// A reader an undo must bring back: (bus, number recorded); a renumbering's by the number it
// gets back.
struct UndoTarget {
    QString bus;
    int reader = 0;
    bool renumbered = false;
};

// Whether an undo takes back this reader of a renumbering: any but one refused before anything
// was sent (a renumbering cut off before its outcome may have happened).
bool RenumberToUndo(const JournalReader& r);

// The readers an undo of `entry` must bring back, each bus as `named` names it (the entry's
// name when missing).
std::vector<UndoTarget> UndoTargets(const JournalEntry& entry,
                                    const std::map<QString, QString>& named = {});

// What an undo will take back: the entries, newest first, and every bus they touched.
struct UndoScope {
    std::vector<JournalEntry> entries;
    QStringList buses;
    QString nothing; // nothing to undo, and why
    QString error;   // the journal could not be read
};

// The journal's last operation (to 0), or every undoable entry back to `to`.
UndoScope UndoScopeOf(Journal& journal, int64_t to = 0);

} // namespace zel::commission
