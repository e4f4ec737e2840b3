#pragma once
// A report's readers seen as a plan's doors: what the run found on the plan's buses, judged
// with the journal by the plan's one set of rules, added to the report.

#include "reports/Report.h"

namespace zel::commission {

// The readers that answered and the buses not reached, by the plan's names for the buses.
PlanFindings DoorFindings(const DoorPlan& plan, const ReportMeta& meta,
                          const std::vector<ReaderRecord>& readers);

// Sets meta.plan (and the site, when none was given) from the plan, what the run found and the
// journal's history, newest first.
void AddDoors(ReportMeta& meta, const QString& planPath, const QString& planSha256,
              const DoorPlan& plan, const std::vector<ReaderRecord>& readers,
              const std::vector<JournalEntry>& history);

} // namespace zel::commission
