// scan --line auto: at which speed and format the readers of each bus answer.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/StopSignals.h"
#include "helpers/SafeText.h"
#include "engine/LineCheck.h"

namespace zel::cli {

using namespace commission;

namespace {

constexpr const char* kHolder = "zelctl scan --line auto";

} // namespace

int RunLineSearch(const CliOptions& o, Console& console) {
    int stopSignal = 0;
    StopSignals stopSignals([&](int signal) { stopSignal = signal; });
    LineSearchRequest request;
    request.numbers = o.addresses;
    request.model = o.model;
    request.stopAfter = o.expect;
    QJsonArray buses, rows;
    ExitCode exit = ExitCode::Ok;
    int answered = 0;
    for (const PortSpec& port : o.ports) {
        if (stopSignal)
            break;
        LineSearchHooks hooks;
        hooks.stop = [&] { return stopSignal != 0; };
        hooks.trying = [&](const TLineSettings& line, int) {
            console.Detail(port.label + ": trying " + LineText(line));
        };
        hooks.found = [&](const TLineSettings& line, const LineFound& f) {
            console.Detail(QStringLiteral("%1: reader %2 answers at %3")
                               .arg(port.label)
                               .arg(f.reader)
                               .arg(LineText(line)));
        };
        const LineCheckOutcome outcome = CheckLine(port, request, kHolder, hooks);
        buses.append(LineCheckJson(port.label, outcome));
        if (outcome.Refused()) {
            console.Error(TerminalText(outcome.refusal));
            if (exit == ExitCode::Ok)
                exit = outcome.openVerdict ? ExitCodeOf(*outcome.openVerdict) : ExitCode::Usage;
            continue;
        }
        for (const LineTry& t : outcome.search.Answering())
            for (const LineFound& f : t.found) {
                ++answered;
                rows.append(QJsonObject{{"bus", port.label},
                                        {"line", LineText(t.line)},
                                        {"reader", f.reader},
                                        {"model", ModelName(f.hit.model)},
                                        {"rttMs", qRound(f.hit.rttMs * 1000.0) / 1000.0}});
            }
        console.Note(TerminalText(port.label + ": " + outcome.Summary()));
        if (!outcome.search.restored && exit == ExitCode::Ok)
            exit = ExitCode::SomeFailed;
    }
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
    if (stopSignal)
        return 128 + stopSignal;
    if (exit == ExitCode::Ok && answered == 0)
        exit = ExitCode::NoReader;
    return ToInt(exit);
}

} // namespace zel::cli
