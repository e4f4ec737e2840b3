// report: a commissioning report of what the readers hold.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"

namespace zel::cli {

using namespace commission;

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
    if (!run.Run([&](SiteEngine& e, QString& why) { return e.Read(request, SiteOp::Report, why); }))
        return ToInt(run.Refused());
    PrintRows(o, console, ReadColumns(), run.Rows(), "readers",
              {{"report", o.output}, {"interrupted", run.Interrupted()}});
    int code = ToInt(run.Exit());
    if (!WriteReportOrSay(o.output, run.MetaFor("report"), run.Records(), console,
                          o.reportLanguage) &&
        code == 0)
        code = ToInt(ExitCode::SomeFailed);
    return code;
}

const HelpPage kReportHelp{
    QT_TRANSLATE_NOOP("HelpText", "write a commissioning report"),
    "zelctl report -p PORT... -a LIST -o FILE [--operator NAME] [--site NAME]",
    R"(    Scans the list, reads every reader that answers and writes a commissioning report.
    It opens with a summary: site, operator, local date and time with the UTC offset, tool
    version, each bus reached or unreachable (with the cause), the profile applied (file
    name and SHA-256) and the counts. Then a map per bus (the numbers {readers} coloured by
    state), a table with one row per reader found and the absent numbers as ranges, and
    every reader's nineteen settings. The extension picks the format: .json (the canonical
    record, with a schema version: docs/report.schema.json), .csv (RFC 4180, one row per
    reader, the report's facts on every row), .html (self-contained, prints on A4) or .pdf
    (A4, page numbers, signature lines for the installer and the site manager).
)",
    R"(    zelctl report -p COM1 -a 1-40 -o site.pdf --operator "A. Fitter" --site "Depot 4"
)"};

} // namespace zel::cli
