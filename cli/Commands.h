#pragma once
// The commands of zelctl. Each returns the exit code.

#include "cli/BusRun.h"
#include "cli/CliOptions.h"
#include "cli/Console.h"
#include "cli/Output.h"

namespace zel::cli {

int RunScan(const CliOptions& o, Console& console);
int RunRead(const CliOptions& o, Console& console);
int RunWrite(const CliOptions& o, Console& console);
int RunRenumber(const CliOptions& o, Console& console);
int RunExposure(const CliOptions& o, Console& console);
int RunAssign(const CliOptions& o, Console& console);
int RunProfile(const CliOptions& o, Console& console);
int RunApply(const CliOptions& o, Console& console);
int RunReport(const CliOptions& o, Console& console);
int RunPorts(const CliOptions& o, Console& console);
int RunDoctor(const CliOptions& o, Console& console);
int RunMonitor(const CliOptions& o, Console& console);
int RunBackup(const CliOptions& o, Console& console);
int RunRestore(const CliOptions& o, Console& console);
int RunUndo(const CliOptions& o, Console& console);
int RunHistory(const CliOptions& o, Console& console);

// Shared by the commands. Rows of a bus run were printed as they came in jsonl; others
// (`streamed` false) are printed here in every format.
void PrintRows(const CliOptions& o, Console& console, const std::vector<Column>& columns,
               const QJsonArray& rows, const QString& listKey, const QJsonObject& extra = {},
               bool streamed = true);
// The probe that opens every operation on one reader, with the protocol's time limit. Counts
// the reader as answered, or says it did not.
std::optional<commission::ProbeHit> ProbeReader(commission::ReaderBus& bus, BusContext& c,
                                                int reader);
QString ReaderName(int reader);
// Before a bulk write, on the main thread: on a terminal, unless --yes, shows what every bus
// would write and asks. False when nothing is pending or the answer is no.
bool AskToWrite(const CliOptions& o, Console& console, const std::vector<BusOutcome>& buses);
// "apply: 3 written, 1 unchanged" with the counts by status in `summary`.
QString SummaryText(const QJsonArray& rows, QJsonObject& summary);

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
