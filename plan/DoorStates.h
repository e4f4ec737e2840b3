#pragma once
// Each door's commissioning state, from the plan, the readers a scan of its buses found and the
// journal: the one set of rules every face shows.

#include "journal/Journal.h"
#include "plan/DoorPlan.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace zel::commission {

enum class DoorState { Missing, WrongModel, Several, Differs, Unverified, Done, NotReached };
inline constexpr size_t kDoorStateCount = 7;
// "missing", "wrong model", "several", "differs", "not verified", "done", "not reached".
const char* DoorStateName(DoorState state);
std::optional<DoorState> DoorStateFromName(const QString& name);

// A reader that answered at a number of a plan's bus, as a scan and read found it.
struct FoundReader {
    QString bus; // the plan's bus name
    int number = 0;
    Model model = Model::T;
    std::optional<Block> block; // its settings, when they could be read
    bool several = false;       // more than one reader answers at the number
    QString error;              // why the block could not be read
};

// What the scan of a plan's buses found.
struct PlanFindings {
    std::vector<FoundReader> readers;
    std::map<QString, QString> lost; // a bus not reached, by name: why
};

struct DoorVerdict {
    Door door; // as planned
    DoorState state = DoorState::Missing;
    std::optional<FoundReader> reader;
    std::vector<Difference> differences; // differs: the settings not as its group's
    int64_t entry = 0;                   // done: the journal entry that verified it
    QString verifiedAt, verifiedBy;
    QString reason; // why the door is not done, in words
};

struct UnplannedReader {
    QString bus;
    int number = 0;
    Model model = Model::T;
};

struct DoorCheck {
    std::vector<DoorVerdict> doors; // in the plan's order
    std::vector<UnplannedReader> unplanned;
    int Count(DoorState state) const;
    bool AllDone() const { return Count(DoorState::Done) == int(doors.size()); }
};

// The verdict on every door. `history` is the journal's, newest first: a door is done when its
// reader holds its group's settings and the newest entry that wrote that reader, not undone,
// verified it so.
DoorCheck JudgeDoors(const DoorPlan& plan, const PlanFindings& found,
                     const std::vector<JournalEntry>& history);

// "31 of 40 doors done; 2 missing; 1 unplanned reader at 19 on Riser A".
QString DoorSummary(const DoorCheck& check);

// The identity words of a block (what no setting names), as hex words: "0002 1a2b ...".
QString IdentityText(const Block& block);

} // namespace zel::commission
