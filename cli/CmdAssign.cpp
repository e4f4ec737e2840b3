// assign: readers arriving one at a time at their shipped number each get the next number of a
// list, by the site engine's rules (the window's assign follows the same).
#include "cli/CommandArgs.h"
#include "cli/CommandOptions.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"

namespace zel::cli {

using namespace commission;

// --from N and the --numbers to hand out; N itself is never handed out.
void ParseAssign(const CommandArgs& p, CliOptions& o) {
    o.from = ToInt(Required(p, kFrom), 1, 255, "--from");
    o.numbers = ToList(Required(p, kNumbers), "--numbers");
    std::erase(o.numbers, o.from);
}

int RunAssign(const CliOptions& o, Console& console) {
    SiteRun run(o, console);
    console.Note(QStringLiteral("waiting for readers at %1; connect them one at a time "
                                "(Ctrl-C ends)")
                     .arg(o.from));
    run.SetPresent([](SiteRun& run, const SiteEvent& e) {
        if (e.r.status == ReaderStatus::Refused) {
            // All of them would take the number: nothing is sent until one is left.
            run.Out().Error(e.bus + ": " + e.r.error);
            return;
        }
        QJsonObject row{{"reader", e.to},
                        {"from", e.r.reader},
                        {"model", ModelName(e.r.model.value_or(Model::T))},
                        {"status", ReaderStatusName(e.r.status)}};
        if (!e.r.error.isEmpty())
            row.insert("error", e.r.error);
        ReportRowError(run, e, row);
        run.Row(e, row);
    });
    AssignRequest request;
    request.shipped = o.from;
    request.numbers = o.numbers;
    request.model = o.model;
    request.probeMs = o.timeoutMs;
    if (!run.Run([&](SiteEngine& e) {
            return e.Assign(request, run.Engine().Buses().Labels().front());
        }))
        return ToInt(run.Refused());
    PrintRows(o, console, AssignColumns(), run.Rows(), "readers");
    // Ctrl-C (or SIGTERM, SIGHUP) is how assign normally ends.
    const ExitCode code = run.Exit(false);
    return ToInt(IsStopCode(code) ? ExitCode::Ok : code);
}

const HelpPage kAssignHelp{
    QT_TRANSLATE_NOOP("HelpText", "number new readers one by one as they are connected"),
    "zelctl assign -p PORT --from N --numbers LIST",
    R"(    For a new site whose readers all ship with the same number N: waits (polling) for a
    reader answering at N, gives it the next number of the list that nobody answers to yet,
    confirms it, prints it, and waits for the next one; connect the readers one at a time.
    Ends when the list is used up, or with Ctrl-C.
)",
    R"(    zelctl assign -p COM1 --from 1 --numbers 10-40
)"};

} // namespace zel::cli
