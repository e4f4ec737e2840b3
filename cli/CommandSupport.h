#pragma once
// What the commands share: printing rows, the opening probe, reader names, the report's records
// and the profile a command reads.

#include "cli/BusRun.h"
#include "cli/CliOptions.h"
#include "cli/Console.h"
#include "cli/Output.h"
#include "reader/Profile.h"
#include "records/Report.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>
#include <vector>

namespace zel::cli {

// Rows of a bus run were printed as they came in jsonl; others (`streamed` false) are printed
// here in every format.
void PrintRows(const CliOptions& o, Console& console, const std::vector<Column>& columns,
               const QJsonArray& rows, const QString& listKey, const QJsonObject& extra = {},
               bool streamed = true);
// The probe that opens every operation on one reader, with the protocol's time limit. Counts
// the reader as answered, or says it did not.
std::optional<commission::ProbeHit> ProbeReader(commission::ReaderBus& bus, BusContext& c,
                                                int reader);
QString ReaderName(int reader);
// The profile at `path`, or nothing after saying why it is refused.
std::optional<commission::Profile> LoadProfileOrSay(const QString& path, Console& console);

// Reports. A record of reader `reader` on the context's bus.
commission::ReaderRecord NewRecord(BusContext& c, int reader, const QString& model, double rttMs,
                                   commission::ReaderStatus status);
// Keeps the record for the report and prints its row (and its error on stderr).
void EmitRecord(BusContext& c, const commission::ReaderRecord& r);
// The columns of a run that reads readers: bus, reader, model, status, error.
const std::vector<Column>& ReadColumns();
// The numbers of the list from index `from` on, never reached because the bus's link went
// down: not done, which is not absent. Nothing while the link is up.
void EmitNotDone(BusContext& c, size_t from);
// Who, where and when, the list asked for, and each bus reached or not (and why not).
commission::ReportMeta ReportMetaFor(const CliOptions& o, const BusRun& run,
                                     const QString& command);
std::vector<commission::ReaderRecord> RecordsOf(const BusRun& run);
bool WriteReportOrSay(const QString& path, const commission::ReportMeta& meta,
                      const std::vector<commission::ReaderRecord>& records, Console& console);

} // namespace zel::cli
