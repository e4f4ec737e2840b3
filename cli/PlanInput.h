#pragma once
// --plan PLAN for the commands that work on a plan's doors: the plan read, its digest, its buses
// as the run's ports and its doors by the run's bus labels.

#include "cli/CliOptions.h"
#include "cli/Console.h"
#include "journal/Journal.h"
#include "plan/DoorPlan.h"

#include <QString>

#include <optional>

namespace zel::cli {

struct PlanInput {
    commission::DoorPlan plan;
    QString path; // absolute
    QString sha256;
    // The door at `number` of the bus the run labels `label`, or nullptr.
    const commission::Door* DoorOf(const QString& label, int number) const;
};

// Nothing, said on stderr, when the file is no plan.
std::optional<PlanInput> LoadPlanOrSay(const QString& path, Console& console);

// The journal's entries, by which doors are verified; none, said as `command`'s, when the journal
// cannot be opened or read.
std::vector<commission::JournalEntry> PlanHistory(const QString& command, Console& console);

// `o` with the plan's buses as its ports.
CliOptions WithPlanBuses(const CliOptions& o, const commission::DoorPlan& plan);

} // namespace zel::cli
