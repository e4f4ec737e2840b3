// scan --line auto: at which speed and format the readers of each bus answer.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/SiteRun.h"
#include "engine/LineCheck.h"
#include "helpers/SafeText.h"

namespace zel::cli {

using namespace commission;

// Each bus in turn, as an engine run of its own: locked, opened, searched, put back.
int RunLineSearch(const CliOptions& o, Console& console) {
    // One SiteRun serves all ports, so its stop signal holds across the separate runs.
    SiteRun run(o, console);
    LineSearchRequest request;
    request.numbers = o.addresses;
    request.model = o.model;
    request.stopAfter = o.expect;
    QJsonArray buses, rows;
    // Keeps the first failure: each assignment below first checks that it is still Ok, so a later
    // bus cannot hide what went wrong on an earlier one.
    ExitCode exit = ExitCode::Ok;
    int answered = 0;
    for (const PortSpec& port : o.ports) {
        // A stop ends the search before the next bus, but what was collected so far is still
        // printed.
        if (run.StopSignal() != 0)
            break;
        // A refused run still gets an entry with its reason, so the JSON accounts for this bus
        // too, and the search goes on with the next one.
        if (!run.Run([&](SiteEngine& e) { return e.LineCheck(request, port.label); })) {
            LineCheckOutcome refused;
            refused.refusal = run.Refusal().why;
            buses.append(LineCheckJson(port.label, refused));
            if (exit == ExitCode::Ok)
                exit = run.Refused();
            continue;
        }
        const LineCheckOutcome outcome = LineCheckOf(run.Outcome());
        buses.append(LineCheckJson(port.label, outcome));
        if (outcome.Refused()) { // the engine has said why
            // With an open verdict the exit code comes from the port; a refusal without one counts
            // as a usage error.
            if (exit == ExitCode::Ok)
                exit = outcome.openVerdict ? ExitCodeOf(*outcome.openVerdict) : ExitCode::Usage;
            continue;
        }
        for (const LineTry& t : outcome.search.Answering())
            for (const LineFound& f : t.found) {
                ++answered;
                // The time is rounded to three decimals: 12.34567 becomes 12346 after scaling and
                // rounding, then 12.346.
                rows.append(QJsonObject{{"bus", port.label},
                                        {"line", LineText(t.line)},
                                        {"reader", f.reader},
                                        {"model", ModelName(f.hit.model)},
                                        {"rttMs", qRound(f.hit.rttMs * 1000.0) / 1000.0}});
            }
        console.Note(TerminalText(port.label + ": " + outcome.Summary()));
        // A line that was not put back counts as a failure even if readers were found.
        if (!outcome.search.restored && exit == ExitCode::Ok)
            exit = ExitCode::SomeFailed;
    }
    // JSON holds the buses with the readers as an extra list, JSONL one object per bus; the other
    // formats show only the readers, so refused buses have no row there.
    if (o.format == Format::Json || o.format == Format::Jsonl) {
        if (o.format == Format::Json)
            console.Out(FormatRows(Format::Json, {}, buses, "buses", {{"readers", rows}}));
        else
            for (const QJsonValue& b : buses)
                console.Out(JsonLine(b.toObject()));
    } else {
        console.Out(FormatRows(o.format,
                               {{"bus", "BUS"},
                                {"line", "LINE"},
                                {"reader", "READER"},
                                {"model", "MODEL"},
                                {"rttMs", "RTT_MS"}},
                               rows, "readers"));
    }
    // Follows the shell convention for signals, so SIGINT (2) gives 130, and it outranks any exit
    // code collected above.
    if (run.StopSignal() != 0)
        return 128 + run.StopSignal();
    // Finding nothing is reported only if no bus had a failure of its own, which would explain it
    // better.
    if (exit == ExitCode::Ok && answered == 0)
        exit = ExitCode::NoReader;
    return ToInt(exit);
}

} // namespace zel::cli
