#pragma once
// The operations of a run in a report, read from the site journal: each with its own heading,
// profile or source and rows, so that a report never heads one operation's rows with another's.

#include "journal/Journal.h"
#include "reports/Report.h"

#include <QStringList>

#include <vector>

namespace zel::commission {

ReportOperation OperationOf(const JournalEntry& entry);
// The entries `ids` as operations, in the order given; an entry the journal no longer holds is
// left out, said in `error`.
std::vector<ReportOperation> OperationsOf(Journal& journal, const std::vector<int64_t>& ids,
                                          QString& error);

// "Apply · journal entry 7 · 2026-12-19 15:40:38 UTC"
QString OperationHeading(const ReportOperation& op);
// "Profile: p.json (SHA-256 0123456789ab…)", "Takes back: journal entry 6", "Buses: …",
// "By: window, A. Fitter", "State: done".
QStringList OperationFacts(const ReportOperation& op);
// "SECURITY_LEVEL 5 → 7", or "→ 009" for a renumbering.
QString OperationChangesText(const ReportOperation::Row& row);

} // namespace zel::commission
