#pragma once
// What the commands share: printing rows, the rows of a reader's outcome, the report and the
// profile a command reads.

#include "cli/CliOptions.h"
#include "cli/Console.h"
#include "cli/Output.h"
#include "cli/SiteRun.h"
#include "reader/Profile.h"
#include "reports/Report.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>
#include <vector>

namespace zel::cli {

using commission::ReaderName;

// Rows of a run were printed as they came in jsonl; others (`streamed` false) are printed here
// in every format.
void PrintRows(const CliOptions& o, Console& console, const std::vector<Column>& columns,
               const QJsonArray& rows, const QString& listKey, const QJsonObject& extra = {},
               bool streamed = true);
// The profile at `path`, or nothing after saying why it is refused.
std::optional<commission::Profile> LoadProfileOrSay(const QString& path, Console& console);

// The row's error on stderr, naming the bus, the reader and its status.
void ReportRowError(SiteRun& run, const commission::SiteEvent& e, const QJsonObject& row);
// A reader's outcome as apply, report and backup print it: reader, status, model, changes,
// verification, error (and the error on stderr).
void PresentRecord(SiteRun& run, const commission::SiteEvent& e);
// The same into a row holding more already (the door of apply --plan).
void PresentRecordRow(SiteRun& run, const commission::SiteEvent& e, QJsonObject row);
// A reader whose settings were changed (write, exposure --save): reader, status, changes, error.
void PresentChange(SiteRun& run, const commission::SiteEvent& e);
const std::vector<Column>& ChangeColumns();
// The columns of a run that reads readers: bus, reader, model, status, error.
const std::vector<Column>& ReadColumns();
// The columns of a renumbering (renumber, an undo of one): bus, reader, to, status, error.
const std::vector<Column>& RenumberColumns();
// The columns of assign: bus, reader, from, model, status, error.
const std::vector<Column>& AssignColumns();
// How many readers came to each status, for JSON.
QJsonObject StatusCounts(const commission::SiteOutcome& outcome);
// The report in `language` (a code of Languages(); English when empty).
bool WriteReportOrSay(const QString& path, const commission::ReportMeta& meta,
                      const std::vector<commission::ReaderRecord>& records, Console& console,
                      const QString& language);

} // namespace zel::cli
