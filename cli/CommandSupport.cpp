/*
 * Turns what happens to readers during a run into JSON rows, and hands finished rows, reports and
 * refusals to the console. The Present functions build a row from a SiteEvent, let ReportRowError
 * send its error to stderr, and then give the row to the SiteRun. The column lists name the keys
 * to be shown from such rows, so keys and columns must change together. PrintRows prints the
 * collected rows at the end.
 */
#include "cli/CommandSupport.h"

#include <QCoreApplication>

#include "files/ProfileFile.h"
#include "reader/Apply.h"
#include "reports/paint/ReportFile.h"

#include <map>

namespace zel::cli {

using namespace commission;

// A command that did not print its rows as they came must pass `streamed` false, or jsonl output
// lacks them, since FormatRows prints nothing for that format. On that path each row becomes a
// line of its own, and `listKey` and `extra` are not used.
void PrintRows(const CliOptions& o, Console& console, const std::vector<Column>& columns,
               const QJsonArray& rows, const QString& listKey, const QJsonObject& extra,
               bool streamed) {
    if (o.format == Format::Jsonl && !streamed) {
        for (const QJsonValue& r : rows)
            console.Out(JsonLine(r.toObject()));
        return;
    }
    console.Out(FormatRows(o.format, columns, rows, listKey, extra));
}

// The reason is already on stderr when this returns nothing, so the caller only has to choose its
// exit code.
std::optional<Profile> LoadProfileOrSay(const QString& path, Console& console) {
    QString error;
    auto profile = LoadProfile(path, error);
    if (!profile)
        console.Error(QCoreApplication::translate("zelctl", "invalid profile: ") + error);
    return profile;
}

// Reads the finished row and not the event, so "status" and "error" must be inserted before this
// is called. A row without "error" says nothing.
void ReportRowError(SiteRun& run, const SiteEvent& e, const QJsonObject& row) {
    if (row.contains("error"))
        run.ReaderError(e, row.value("status").toString() + ": " + row.value("error").toString());
}

void PresentRecord(SiteRun& run, const SiteEvent& e) {
    PresentRecordRow(run, e, {});
}

// `row` is a copy, so the caller's object stays as it was. A key it already holds is replaced when
// the outcome sets the same one.
void PresentRecordRow(SiteRun& run, const SiteEvent& e, QJsonObject row) {
    row.insert("reader", e.r.reader);
    row.insert("status", ReaderStatusName(e.r.status));
    // Model, changes, verification and error get a key only when there is something to tell; a
    // JSON reader must expect them to be absent, not empty.
    if (e.r.model)
        row.insert("model", ModelName(*e.r.model));
    if (!e.r.changes.empty())
        row.insert("changes", ChangesText(e.r.changes));
    if (e.r.verification != Verification::None)
        row.insert("verification", VerificationName(e.r.verification));
    if (!e.r.error.isEmpty())
        row.insert("error", e.r.error);
    ReportRowError(run, e, row);
    run.Row(e, row);
}

// Unlike PresentRecordRow, this gives an absent reader no row at all: it gets one line on stderr
// and the method returns.
void PresentChange(SiteRun& run, const SiteEvent& e) {
    if (e.r.status == ReaderStatus::Absent) {
        run.Out().Error(e.bus + ": " + ReaderName(e.r.reader) +
                        QCoreApplication::translate("zelctl", " does not answer"));
        return;
    }
    QJsonObject row{{"reader", e.r.reader}, {"status", ReaderStatusName(e.r.status)}};
    // An unchanged reader keeps the key even with an empty text, so "nothing to change" shows as
    // "". Another status with an empty text, such as a failure, has no "changes" key.
    if (!e.changesText.isEmpty() || e.r.status == ReaderStatus::Unchanged)
        row.insert("changes", e.changesText);
    if (!e.r.error.isEmpty())
        row.insert("error", e.r.error);
    ReportRowError(run, e, row);
    run.Row(e, row);
}

// Built on the first call and shared from then on, so the returned reference stays valid. The
// first word of each pair must match a row key exactly; the second is only the heading.
const std::vector<Column>& ChangeColumns() {
    static const std::vector<Column> columns{{"bus", "BUS"},
                                             {"reader", "READER"},
                                             {"status", "STATUS"},
                                             {"changes", "CHANGES"},
                                             {"error", "ERROR"}};
    return columns;
}

const std::vector<Column>& ReadColumns() {
    static const std::vector<Column> columns{{"bus", "BUS"},
                                             {"reader", "READER"},
                                             {"model", "MODEL"},
                                             {"status", "STATUS"},
                                             {"error", "ERROR"}};
    return columns;
}

const std::vector<Column>& RenumberColumns() {
    static const std::vector<Column> columns{{"bus", "BUS"},
                                             {"reader", "READER"},
                                             {"to", "TO"},
                                             {"status", "STATUS"},
                                             {"error", "ERROR"}};
    return columns;
}

const std::vector<Column>& AssignColumns() {
    static const std::vector<Column> columns{{"bus", "BUS"},       {"reader", "READER"},
                                             {"from", "FROM"},     {"model", "MODEL"},
                                             {"status", "STATUS"}, {"error", "ERROR"}};
    return columns;
}

QJsonObject StatusCounts(const SiteOutcome& outcome) {
    using S = ReaderStatus;
    QJsonObject summary;
    // Each listed status gets a key even when its count is 0, so the summary has the same members
    // after every run. A status added to ReaderStatus has to be added here too, or its readers go
    // uncounted.
    for (const S s :
         {S::Written, S::Unchanged, S::Differs, S::Mismatch, S::Failed, S::Absent, S::NotDone})
        summary.insert(ReaderStatusName(s), outcome.Count(s));
    return summary;
}

bool WriteReportOrSay(const QString& path, const ReportMeta& meta,
                      const std::vector<ReaderRecord>& records, Console& console,
                      const QString& language) {
    // The caller's meta is const, so the words of the chosen language are set in a copy.
    ReportMeta inLanguage = meta;
    inLanguage.words = ReportWords(language);
    const QString error = WriteReport(path, inLanguage, records);
    if (!error.isEmpty()) {
        console.Error(error);
        return false;
    }
    // Note is silent under -q while Error is not, so the returned bool, not the output, tells the
    // caller whether the report was written.
    console.Note(QCoreApplication::translate("zelctl", "report written to %1").arg(path));
    return true;
}

} // namespace zel::cli
