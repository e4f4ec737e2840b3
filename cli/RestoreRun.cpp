/*
 * Turns the events of a restore into rows and, once the run has ended, into printed output and an
 * exit code. PresentRestore stores each row in the SiteRun; FinishRestore takes them back together
 * with the outcome, so it must come after the run. The "to" key is the one mark by which
 * FinishRestore knows a renumbering, so a row of changed settings must not carry it.
 */
#include "cli/RestoreRun.h"

#include "cli/CommandSupport.h"

#include <algorithm>

namespace zel::cli {

using namespace commission;

void PresentRestore(SiteRun& run, const SiteEvent& e) {
    // A reader at 7 that goes back to 3 gives reader 7, from 7, to 3.
    if (e.to > 0) { // a renumbering taken back: from the number it has to the one it had
        QJsonObject row{{"reader", e.r.reader},
                        {"from", e.r.reader},
                        {"to", e.to},
                        {"status", ReaderStatusName(e.r.status)}};
        if (e.r.model)
            row.insert("model", ModelName(*e.r.model));
        if (!e.r.error.isEmpty()) {
            row.insert("error", e.r.error);
            run.ReaderError(e, e.r.error);
        }
        run.Row(e, row);
        return;
    }
    QJsonObject row{{"reader", e.r.reader}, {"status", ReaderStatusName(e.r.status)}};
    if (e.from > 0)
        row.insert("from", e.from);
    if (e.r.model)
        row.insert("model", ModelName(*e.r.model));
    if (!e.changesText.isEmpty())
        row.insert("changes", e.changesText);
    if (e.r.verification != Verification::None)
        row.insert("verification", VerificationName(e.r.verification));
    if (!e.r.error.isEmpty()) {
        row.insert("error", e.r.error);
        run.ReaderError(e, QString(ReaderStatusName(e.r.status)) + ": " + e.r.error);
    }
    run.Row(e, row);
}

int FinishRestore(SiteRun& run, const CliOptions& o, Console& console, const QString& source,
                  const RestoreChoice& choice) {
    const QJsonArray rows = run.Rows();
    // An undo may take back renumberings and writes at once: every row in one table.
    const bool renumbering = std::any_of(rows.begin(), rows.end(), [](const QJsonValue& r) {
        return r.toObject().contains(QStringLiteral("to"));
    });
    const QJsonObject summary = StatusCounts(run.Outcome());
    std::vector<Column> columns{{"bus", "BUS"},     {"reader", "READER"}, {"from", "FROM"},
                                {"model", "MODEL"}, {"status", "STATUS"}, {"changes", "CHANGES"},
                                {"error", "ERROR"}};
    // Index 3 puts TO right after FROM and before MODEL.
    if (renumbering)
        columns.insert(columns.begin() + 3, {"to", "TO"});
    // With renumberings alone the rows are printed without the summary fields; one settings row
    // among them brings the fields back. The test of `renumbering` matters for an empty list,
    // where all_of is true by itself.
    if (renumbering && std::all_of(rows.begin(), rows.end(), [](const QJsonValue& r) {
            return r.toObject().contains(QStringLiteral("to"));
        }))
        PrintRows(o, console, columns, rows, "readers");
    else
        PrintRows(o, console, columns, rows, "readers",
                  {{"backup", source},
                   {"dryRun", o.dryRun},
                   {"advanced", choice.advanced},
                   {"settingsOnly", choice.settingsOnly},
                   {"interrupted", run.Interrupted()},
                   {"summary", summary}});
    const SiteOutcome& outcome = run.Outcome();
    console.Note(o.command + ": " + OutcomeSentence(outcome) +
                 (o.dryRun ? " (dry run: nothing written)" : ""));
    int done = 0;
    for (const SiteEvent& e : outcome.readers)
        done += StatusDone(e.r.status);
    const int all = static_cast<int>(outcome.readers.size());
    // One renumbering row is enough to stop Exit from answering NoReader when nobody answered.
    int code = ToInt(run.Exit(!renumbering));
    // A backed-up reader that was not reached is not restored: that is no success.
    if (code == 0 && !o.dryRun && done < all) {
        console.Error(QStringLiteral("%1: %2 of %3 backed-up reader(s) not brought back")
                          .arg(o.command)
                          .arg(all - done)
                          .arg(all));
        code = ToInt(ExitCode::SomeFailed);
    }
    return code;
}

} // namespace zel::cli
