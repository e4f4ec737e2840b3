// report: a commissioning report of what the readers hold.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/PlanInput.h"
#include "reports/DoorFindings.h"

namespace zel::cli {

using namespace commission;

// Reads the listed readers, prints their rows and then writes the report file. The presenter only
// decides what is shown as a row; the report is built from the run's records, so a reader skipped
// there can still be in the report. The exit code starts as the run's own, and a failed write
// changes it only if the run itself ended well.
int RunReport(const CliOptions& o, Console& console) {
    SiteRun run(o, console);
    run.SetPresent([](SiteRun& run, const SiteEvent& e) {
        // Absent readers are in the report, not in the rows; numbers never reached only when
        // their bus went down (a stop says so itself).
        if (e.r.status == ReaderStatus::Absent)
            return;
        if (e.r.status == ReaderStatus::NotDone && run.Interrupted())
            return;
        PresentRecord(run, e);
    });
    ReadRequest request;
    request.numbers = o.addresses;
    request.model = o.model;
    request.probeMs = o.timeoutMs;
    // Uses the same engine call as the read command, but marks the operation as a report. A
    // refused run returns here, before any report file is written.
    if (!run.Run([&](SiteEngine& e) { return e.Read(request, SiteOp::Report); }))
        return ToInt(run.Refused());
    // The rows come out before the report is written, so they are printed even when the write then
    // fails. The output path and the interrupted flag go with them as extra facts.
    PrintRows(o, console, ReadColumns(), run.Rows(), "readers",
              {{"report", o.output}, {"interrupted", run.Interrupted()}});
    int code = ToInt(run.Exit());
    ReportMeta meta = run.MetaFor("report");
    // The doors must be added to `meta` before the write below, which takes it as it stands.
    // Without a plan the report has no doors.
    if (o.plan)
        AddDoors(meta, o.planPath, o.planSha256, *o.plan, run.Records(),
                 PlanHistory("report", console));
    // The write stands first in the condition so that it is tried whatever `code` is; with the
    // tests swapped, a run that ended with a failure would leave no report. A run code other than
    // 0 is kept even if the write fails too.
    if (!WriteReportOrSay(o.output, meta, run.Records(), console, o.reportLanguage) && code == 0)
        code = ToInt(ExitCode::SomeFailed);
    return code;
}

const HelpPage kReportHelp{
    QT_TRANSLATE_NOOP("HelpText", "write a commissioning report"),
    "zelctl report -p PORT... -a LIST -o FILE [--operator NAME] [--site NAME]\n"
    "zelctl report --plan PLAN [-a LIST] -o FILE [--operator NAME] [--site NAME]",
    R"(    Scans the list, reads every reader that answers and writes a commissioning report.
    It opens with a summary: site, operator, local date and time with the UTC offset, tool
    version, each bus reached or unreachable (with the cause), the profile applied (file
    name and SHA-256) and the counts. Then a map per bus (the numbers {readers} coloured by
    state), a table with one row per reader found and the absent numbers as ranges, and
    every reader's nineteen settings. The extension picks the format: .json (the canonical
    record, with a schema version: docs/report.schema.json), .csv (RFC 4180, one row per
    reader, the report's facts on every row), .html (self-contained, prints on A4) or .pdf
    (A4, page numbers, signature lines for the installer and the site manager).
    With --plan PLAN the plan's buses are read (no -p) and every format gains the doors: the
    door beside each reader, the door schedule (door, location, bus, number, group, state,
    verified when and by whom, from the journal), the punch list of doors not done with the
    reason, and the doors done of the doors planned above the signatures.
)",
    R"(    zelctl report -p COM1 -a 1-40 -o site.pdf --operator "A. Fitter" --site "Depot 4"
    zelctl report --plan depot4.zelsite -o doors.pdf --operator "A. Fitter"
)"};

} // namespace zel::cli
