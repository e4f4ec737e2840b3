#pragma once
// A plan's buses scanned and read by the site engine, and each door judged against the journal:
// what plan check prints and plan export writes.

#include "cli/CliOptions.h"
#include "cli/Console.h"
#include "cli/ExitCode.h"
#include "plan/DoorStates.h"

#include <optional>

namespace zel::cli {

struct PlanScan {
    commission::DoorCheck check;
    ExitCode linkCode = ExitCode::Ok; // a bus that could not be opened or was lost, a signal
    bool interrupted = false;
};

// Nothing, said on stderr with `code` set, when the run did not start.
std::optional<PlanScan> ScanPlan(const CliOptions& o, Console& console,
                                 const commission::DoorPlan& plan, ExitCode& code);

} // namespace zel::cli
