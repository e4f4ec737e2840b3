// renumber: one reader given a new number, recorded first, confirmed there.
#include "cli/CommandOptions.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/ReaderChanges.h"

namespace zel::cli {

using namespace commission;

// --to M: the new number, not the one the reader has.
void ParseRenumber(const CommandArgs& p, CliOptions& o) {
    o.to = ToInt(Required(p, kTo), 1, 255, "--to");
    if (o.to == o.addresses.front())
        throw UsageError{QStringLiteral("renumber: reader %1 has number %1 already; --to "
                                        "takes its new number")
                             .arg(o.to)};
}

int RunRenumber(const CliOptions& o, Console& console) {
    BusRun run(o, console);
    run.Run(
        [](ReaderBus& bus, BusContext& c) {
            const int n = c.Options().addresses.front();
            const int to = c.Options().to;
            if (!ProbeReader(bus, c, n))
                return;
            QJsonObject row{{"reader", n}, {"to", to}};
            bool recorded = false;
            const RenumberOutcome r = Renumber(bus, c, JournalKind::Renumber, n, to, recorded);
            switch (r.status) {
            case RenumberOutcome::Status::Renumbered:
                row.insert("status", "renumbered");
                break;
            case RenumberOutcome::Status::Occupied:
            case RenumberOutcome::Status::Several:
                // Two readers would share one number: refused before anything is sent.
                c.Outcome().refused = true;
                row.insert("status", "refused");
                row.insert("error", r.error + ": not renumbered");
                break;
            case RenumberOutcome::Status::Failed:
                ++c.Outcome().failed;
                row.insert("status", "failed");
                row.insert("error", r.error);
                break;
            }
            ReportRowError(c, n, row);
            c.Row(row);
        },
        0);
    PrintRows(o, console,
              {{"bus", "BUS"},
               {"reader", "READER"},
               {"to", "TO"},
               {"status", "STATUS"},
               {"error", "ERROR"}},
              run.Rows(), "readers");
    return ToInt(run.Exit());
}

const HelpPage kRenumberHelp{
    "give a reader a new number", "zelctl renumber -p PORT -a N --to M",
    R"(    Gives reader N the number M, then probes M to confirm that it answers there. M must
    differ from N.
)",
    R"(    zelctl renumber -p COM1 -a 1 --to 12
)"};

} // namespace zel::cli
