// report: a commissioning report of what the readers hold.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"

#include <algorithm>

namespace zel::cli {

using namespace commission;

int RunReport(const CliOptions& o, Console& console) {
    BusRun run(o, console);
    run.Run(
        [](ReaderBus& bus, BusContext& c) {
            const std::vector<int>& list = c.Options().addresses;
            std::vector<int> missed;
            const auto readOne = [&](int n, const ProbeHit& hit) {
                ++c.Outcome().answered;
                c.Control().Found();
                const ReadOutcome read = bus.Read(n);
                ReaderRecord r =
                    NewRecord(c, n, ModelName(hit.model), hit.rttMs, read.ok ? ReaderStatus::Read : ReaderStatus::Failed);
                if (read.ok)
                    r.after = read.block;
                else
                    ++c.Outcome().failed;
                r.error = read.error;
                EmitRecord(c, r);
            };
            for (size_t i = 0; i < list.size(); ++i) {
                const int n = list[i];
                if (c.Stopped()) {
                    EmitNotDone(c, i);
                    break;
                }
                const auto hit = bus.Probe(n, c.Options().model, c.Options().timeoutMs);
                c.Control().Step();
                if (!hit) {
                    if (c.LinkLost()) {
                        EmitNotDone(c, i);
                        break;
                    }
                    missed.push_back(n);
                    continue;
                }
                readOne(n, *hit);
            }
            // A reader that answered only after a short --timeout is not absent.
            const std::vector<int> late =
                c.Stopped() ? std::vector<int>{} : bus.LateAmong(missed, c.Options().timeoutMs);
            for (const int n : missed) {
                const bool again = std::find(late.begin(), late.end(), n) != late.end();
                const auto hit = again && !c.Stopped()
                                     ? bus.Probe(n, c.Options().model, kProtocolProbeMs)
                                     : std::nullopt;
                if (hit)
                    readOne(n, *hit);
                else
                    c.Outcome().records.push_back(NewRecord(c, n, {}, 0, ReaderStatus::Absent));
            }
        },
        static_cast<int>(o.addresses.size()));
    PrintRows(o, console, ReadColumns(), run.Rows(), "readers",
              {{"report", o.output}, {"interrupted", run.Interrupted()}});
    int code = ToInt(run.Exit());
    if (!WriteReportOrSay(o.output, ReportMetaFor(o, run, "report"), RecordsOf(run), console) &&
        code == 0)
        code = ToInt(ExitCode::SomeFailed);
    return code;
}

const HelpPage kReportHelp{
    "write a commissioning report",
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
