// renumber: one reader gets a new number, recorded first, confirmed at the new one.
#include "cli/CommandArgs.h"
#include "cli/CommandOptions.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"

namespace zel::cli {

using namespace commission;

// --to M: the new number, not the one the reader has.
void ParseRenumber(const CommandArgs& p, CliOptions& o) {
    // The new number is required and must lie in 1 to 255.
    o.to = ToInt(Required(p, kTo), 1, 255, "--to");
    // Reads the first address, so the address list must be parsed and not empty before this runs.
    // With address 5 and --to 5 it throws, and both %1 marks in the message become 5.
    if (o.to == o.addresses.front())
        throw UsageError{QStringLiteral("renumber: reader %1 has number %1 already; --to "
                                        "takes its new number")
                             .arg(o.to)};
}

int RunRenumber(const CliOptions& o, Console& console) {
    SiteRun run(o, console);
    run.SetPresent([](SiteRun& run, const SiteEvent& e) {
        if (e.r.status == ReaderStatus::Absent) {
            run.Out().Error(e.bus + ": " + ReaderName(e.r.reader) + " does not answer");
            return;
        }
        // `status` is in each row, while `error` is added only for a refusal or when the engine
        // gave an error text, so its absence means there was nothing to report.
        QJsonObject row{
            {"reader", e.r.reader}, {"to", e.to}, {"status", ReaderStatusName(e.r.status)}};
        if (e.r.status == ReaderStatus::Refused) // two readers would share one number
            row.insert("error", e.r.error + ": not renumbered");
        else if (!e.r.error.isEmpty())
            row.insert("error", e.r.error);
        ReportRowError(run, e, row);
        run.Row(e, row);
    });
    // Only the first address is used; further ones in the list would be ignored.
    const RenumberRequest request{o.addresses.front(), o.to, o.model};
    // The engine wants the bus by label, and a renumbering works on one bus, so the first label is
    // taken when the run calls back.
    if (!run.Run([&](SiteEngine& e) {
            return e.Renumber(request, run.Engine().Buses().Labels().front());
        }))
        return ToInt(run.Refused());
    PrintRows(o, console, RenumberColumns(), run.Rows(), "readers");
    return ToInt(run.Exit());
}

const HelpPage kRenumberHelp{
    QT_TRANSLATE_NOOP("HelpText", "give a reader a new number"),
    "zelctl renumber -p PORT -a N --to M",
    R"(    Gives reader N the number M, then probes M to confirm that it answers there. M must
    differ from N.
)",
    R"(    zelctl renumber -p COM1 -a 1 --to 12
)"};

} // namespace zel::cli
