#pragma once
// What restore and undo share: each reader's row, and the rows, summary and exit code at the
// end.

#include "cli/CliOptions.h"
#include "cli/Console.h"
#include "cli/SiteRun.h"

#include <QString>

namespace zel::cli {

// A restored reader (or one renumbered back) as its row, its error on stderr.
void PresentRestore(SiteRun& run, const commission::SiteEvent& e);
// The rows and the summary; the exit code, 1 when a backed-up reader was not brought back.
int FinishRestore(SiteRun& run, const CliOptions& o, Console& console, const QString& source,
                  const commission::RestoreChoice& choice);

} // namespace zel::cli
