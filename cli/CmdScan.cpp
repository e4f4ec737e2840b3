// scan: the readers that answer on one or more buses.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"

#include <QCoreApplication>

#include <QJsonArray>

namespace zel::cli {

using namespace commission;

// Probes the listed numbers and prints the readers that answer, or hands the whole command to the
// line search when that was asked for. During a scan the presenter adds a row for each reader
// found; afterwards the run's outcome is searched for buses that received bytes which were no
// reply. Rows, those buses and the interrupted flag are printed together, and a closing note gives
// the number of readers that answered.
int RunScan(const CliOptions& o, Console& console) {
    if (o.lineSearch)
        return RunLineSearch(o, console);
    SiteRun run(o, console);
    run.SetPresent([](SiteRun& run, const SiteEvent& e) {
        // A Found event without a model gives no row either, because the model is dereferenced
        // next and names both the model and the probe.
        if (e.r.status != ReaderStatus::Found || !e.r.model)
            return;
        const Model model = *e.r.model;
        run.Out().Detail(QStringLiteral("%1: %2: %3 answered probe %4 in %5 ms")
                             .arg(e.bus, ReaderName(e.r.reader), ModelName(model), ProbeCode(model))
                             .arg(e.r.rttMs, 0, 'f', 1));
        // The round trip is rounded to three decimals: 12.34567 becomes 12345.67, rounds to 12346
        // and is stored as 12.346. The detail line above shows the same value as 12.3.
        run.Row(e, {{"reader", e.r.reader},
                    {"model", ModelName(model)},
                    {"probe", ProbeCode(model)},
                    {"rttMs", qRound(e.r.rttMs * 1000.0) / 1000.0}});
    });
    ScanRequest request;
    request.numbers = o.addresses;
    request.model = o.model;
    // The limit is set only when the user gave a timeout. Passing the default `timeoutMs` instead
    // would turn it into a fixed limit and switch off the waiting time that follows what the bus
    // shows.
    request.limitMs = o.timeoutSet ? std::optional(o.timeoutMs) : std::nullopt;
    request.expect = o.expect;
    // On refusal neither rows nor the closing note are printed.
    if (!run.Run([&](SiteEngine& e) { return e.Scan(request); }))
        return ToInt(run.Refused());
    // Each bus where bytes came that were no reply: for a script, what the note on stderr says.
    QJsonArray noReply;
    // Buses with nothing odd to tell are left out, so an empty list means that no bus received
    // stray bytes. The outcome is read after the run, when the counts are final.
    for (const BusEnd& b : run.Outcome().buses)
        if (b.noReply.Seen()) {
            // The numbers whose turns saw such bytes, copied one by one because QJsonArray does
            // not take the container's items as they are.
            QJsonArray turns;
            for (int n : b.noReply.turns)
                turns.append(n);
            noReply.append(QJsonObject{{"bus", b.bus},
                                       {"bytes", qint64{b.noReply.bytes}},
                                       {"turns", turns},
                                       {"telnet", b.noReply.telnet}});
        }
    // `noReply` is passed even when empty, so a script can rely on the key and need not tell a
    // missing one from a bus without stray bytes.
    PrintRows(o, console,
              {{"bus", "BUS"},
               {"reader", "READER"},
               {"model", "MODEL"},
               {"probe", "PROBE"},
               {"rttMs", "RTT_MS"}},
              run.Rows(), "readers", {{"interrupted", run.Interrupted()}, {"noReply", noReply}});
    // The count goes in as the plural argument, which fills %n and lets a translation choose the
    // right form. The stop note is added after translation, so it is not part of the text to look
    // up.
    console.Note(
        QCoreApplication::translate("zelctl", "%n reader(s) found", nullptr, run.Answered()) +
        run.StopNote());
    return ToInt(run.Exit());
}

const HelpPage kScanHelp{
    QT_TRANSLATE_NOOP("HelpText", "find the readers that answer on one or more buses"),
    "zelctl scan -p PORT... [-a LIST] [--model t|std|both] [--timeout MS] [--expect N]\n"
    "       zelctl scan -p PORT... --line auto [-a LIST] [--model t|std|both] [--expect N]",
    R"(    Probes every number of the list (default all) and prints one row per reader that
    answers: bus, number, model and round trip in milliseconds. With --model both (the
    default) a number is probed with 88 first, then 49, as the setup window searches; the
    probe that answered names the model (88: KR300T, 49: KR300/KR500). A number where nobody
    answers costs two probes. Without --timeout each probe waits as long as the bus shows it
    needs: on a serial line until a reply could have begun (the request's bytes, a reply's
    first byte and the readers' turnaround seen so far, and a few ms), a reply that has begun
    to its end (about 16 ms for a number where nobody answers, at 9600 baud 8N2); over a
    network link half as long again as the slowest reader that answered so far
    ({firstLimitMs} ms until one has). No probe goes out while a reply may still be arriving. A
    reader that answers later than that is recognised by its number and probed again with the
    protocol's {probeMs} ms, so it is still found at its own number. --timeout MS sets a fixed
    limit. --expect N stops once N readers are found. Bytes that arrive in the turns of numbers
    where nobody answered, and are no reply, are said on stderr (and in the JSON's noReply):
    the line's speed or format is probably not 9600 8N2.

    --line auto searches the line instead, for readers set to another speed or a converter at
    an unknown one: on a serial port or an rfc2217:// converter it tries 9600, 19200, 38400,
    57600, 115200, 4800, 2400 and 1200 baud, each as 8N2, 8N1, 8E1 and 8O1, probes the numbers
    given (-a; keep the list short: each number is probed at every setting) with a wait that
    follows each setting's pace, prints the readers that answer with the setting they answer
    at, and puts the line back to 9600 8N2. It only probes; no reader is written. With --expect
    N it stops after the setting at which N readers have answered. A plain host:port converter
    cannot set its serial line and is refused: use rfc2217://host:port. --timeout is refused
    with --line auto: each setting's pace sets the wait.
)",
    R"(    zelctl scan -p COM1 -a 1-20
    zelctl scan -p 10.0.0.7:4444 -p 10.0.0.8:4444 --timeout 30 --expect 40
    zelctl scan -p COM1 --line auto -a 1-10
    zelctl scan -p rfc2217://10.0.0.7:4001 --line auto -a 1-5 --format json
)"};

} // namespace zel::cli
