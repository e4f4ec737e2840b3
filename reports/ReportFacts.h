#pragma once
// What the views of a report show beside the record itself: the counts, a map per bus, the
// summary's facts and the texts that the HTML and the PDF share.

#include "reports/BusMap.h"
#include "reports/Report.h"

#include <utility>

namespace zel::commission {

struct ReportCounts {
    int answered = 0, verified = 0, unchanged = 0, mismatch = 0, failed = 0, absent = 0;
    // Numbers of the list never probed (Ctrl-C, a bus not reached) and readers that differ
    // from the profile but were not written (dry run, declined, Ctrl-C).
    int notDone = 0;
};
ReportCounts CountReaders(const ReportMeta& meta, const std::vector<ReaderRecord>& readers);
// "3 answered, 2 written and verified, ...": the written, unchanged and mismatch counts only
// when a profile was applied.
QString CountsText(const ReportCounts& counts, bool applied);

MapState MapStateOf(const ReaderRecord& r);

struct BusPicture {
    BusState state;
    BusMap map;
    std::vector<int> absent, notProbed; // of the list asked for
};
// One per bus, in the meta's order; a bus that only the records name comes last.
std::vector<BusPicture> BusPictures(const ReportMeta& meta,
                                    const std::vector<ReaderRecord>& readers);

// "absent: 1–2, 4–9", one line per bus, naming the bus when there are several.
QStringList AbsentLines(const std::vector<BusPicture>& buses);
// The settings the profile changes: "SECURITY_LEVEL 5 → 7, VERIFY_QUALITY 30 → 45".
QString ChangedSettingsText(const ReaderRecord& r);
// The last column of the readers' table: the verification when a profile was applied, else
// the status; either with the error when there is one ("mismatch: SECURITY_LEVEL (byte 6: sent
// 07, read 06)").
QString OutcomeText(const ReaderRecord& r);
// "127.0.0.1:4444: reached", "COM2: unreachable (why)".
QString BusText(const BusState& bus);
// "2026-01-31 13:00:00 (UTC+01:00)"
QString ReadableTime(const QDateTime& t, const ReportWords& words = {});
// "Reader 004"
QString ReaderTitle(int reader);
// The heading of a reader's settings: "Reader 004 · KR300T · COM1 · written".
QString ReaderHeading(const ReaderRecord& r);

struct Fact {
    QString label;
    QStringList lines;
};
// The summary in order: site, operator, date and time, tool, connections, profile, the
// backup kept before the first write, counts.
std::vector<Fact> SummaryFacts(const ReportMeta& meta, const std::vector<ReaderRecord>& readers);

// A setting as the reader holds it now; "5 → 7" when the run changed it, "5" when it did not
// or when nothing was read back after a write.
QString SettingText(const ReaderRecord& r, const ParamSpec& s);
// The value before, the value after; empty where there is none.
QString BeforeText(const ReaderRecord& r, const ParamSpec& s);
QString AfterText(const ReaderRecord& r, const ParamSpec& s);

} // namespace zel::commission
