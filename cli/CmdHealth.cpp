// health: each reader of a list probed round by round, its link judged, and each bus.
#include "cli/CommandOptions.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "engine/SiteEngine.h"
#include "helpers/SafeText.h"
#include "reports/HealthRecord.h"
#include "reports/ReportDoors.h"

#include <map>

namespace zel::cli {

using namespace commission;

namespace {

// Shared by the table and the CSV output, so a column added here appears in both. A key with a
// dot, such as rtt_ms.median, points to a field inside the nested rtt_ms object.
const std::vector<Column>& HealthTableColumns() {
    static const std::vector<Column> columns = {{"bus", "BUS"},
                                                {"reader", "READER"},
                                                {"sent", "SENT"},
                                                {"answered", "ANSWERED"},
                                                {"lost_pct", "LOST_%"},
                                                {"bad_checksum", "BAD_SUM"},
                                                {"garbled", "GARBLED"},
                                                {"late", "LATE"},
                                                {"rtt_ms.median", "RTT_MEDIAN"},
                                                {"rtt_ms.p95", "RTT_P95"},
                                                {"rtt_ms.max", "RTT_MAX"},
                                                {"verdict", "VERDICT"},
                                                {"advice", "ADVICE"}};
    return columns;
}

// The bus has a verdict of its own, so it is tested besides its readers: a pattern over the line
// can spoil the bus's verdict while single readers still pass. An empty list counts as good, which
// is why RunHealth asks AnyAnswered first.
bool AllGood(const std::vector<BusHealth>& buses) {
    for (const BusHealth& h : buses) {
        if (h.verdict != Verdict::Good)
            return false;
        for (const ReaderHealth& r : h.readers)
            if (r.verdict != Verdict::Good)
                return false;
    }
    return true;
}

// "20 reader(s) on 1 bus(es): 15 good, 4 marginal, 1 bad"
QString Counts(const std::vector<BusHealth>& buses) {
    std::map<Verdict, int> counts;
    int readers = 0;
    for (const BusHealth& h : buses)
        for (const ReaderHealth& r : h.readers) {
            // A verdict seen for the first time starts from 0, as the map's operator[] creates the
            // entry.
            ++counts[r.verdict];
            ++readers;
        }
    QStringList parts;
    // Walking a fixed list instead of the map keeps the order and prints zeros too: three good
    // readers give "3 good, 0 marginal, 0 bad".
    for (const Verdict v : {Verdict::Good, Verdict::Marginal, Verdict::Bad})
        parts << QString::number(counts[v]) + " " + VerdictName(v);
    return QStringLiteral("health: %1 reader(s) on %2 bus(es): ").arg(readers).arg(buses.size()) +
           parts.join(", ");
}

// Tells a line where nothing was heard from one with poor readers, since the two have different
// exit codes. False for an empty list.
bool AnyAnswered(const std::vector<BusHealth>& buses) {
    for (const BusHealth& h : buses)
        if (h.anyAnswered)
            return true;
    return false;
}

// Run with a plan: each reader's row names its door.
QJsonArray WithDoors(const CliOptions& o, QJsonArray rows) {
    if (!o.plan)
        return rows;
    const DoorNames names(*o.plan);
    for (QJsonValueRef v : rows) {
        QJsonObject row = v.toObject();
        // HealthJson mixes reader rows with one row per bus; a bus row has no reader number and so
        // no door to look up.
        if (!row.contains("reader"))
            continue;
        // A number that is not in the plan, possible when -a asks for more than the plan's doors,
        // keeps its row without a door key.
        if (const Door* d = names.At(row.value("bus").toString(), row.value("reader").toInt()))
            row.insert("door", d->name);
        // toObject gave a copy, so without this assignment the added door would be lost.
        v = row;
    }
    return rows;
}

// The machine formats return from inside the switch with readers and buses in one stream. The
// table falls through to the code below it, where the readers fill the grid and the buses follow
// as sentences. Door names are added to JSON and JSON Lines as a key and to the table as closing
// lines; CSV has no door column.
void Print(const CliOptions& o, Console& console, const std::vector<BusHealth>& buses) {
    switch (o.format) {
    case Format::Json:
        console.Out(JsonArrayText(WithDoors(o, HealthJson(buses))));
        return;
    case Format::Jsonl:
        for (const QJsonValue& v : WithDoors(o, HealthJson(buses)))
            console.Out(JsonLine(v.toObject()));
        return;
    case Format::Csv: // a row per reader, then the bus's
        console.Out(FormatRows(o.format, HealthTableColumns(), HealthJson(buses), {}));
        return;
    default:
        break;
    }
    // Built from the readers alone, unlike HealthJson, because the bus verdicts are printed as
    // text underneath and would otherwise appear twice.
    QJsonArray rows;
    for (const BusHealth& h : buses)
        for (const ReaderHealth& r : h.readers)
            rows.append(ReaderHealthJson(h.bus, r));
    console.Out(FormatRows(o.format, HealthTableColumns(), rows, {}));
    for (const BusHealth& h : buses)
        console.Out(TerminalText(h.bus + ": " + BusVerdictText(h)) + "\n");
    if (!o.plan)
        return;
    const DoorNames names(*o.plan);
    // The lambda holds names by reference, which is fine because ReaderVerdictLines returns
    // finished strings that are printed within the loop.
    for (const BusHealth& h : buses)
        for (const QString& line : ReaderVerdictLines(
                 h, [&](const QString&bus, int reader) { return names.Text(bus, reader); }))
            console.Out(TerminalText(line) + "\n");
}

} // namespace

void ParseHealth(const CommandArgs& p, CliOptions& o) {
    // Without --rounds the default is taken as it is; a given value must lie between 1 and
    // kMaxHealthRounds.
    o.rounds = p.isSet(kRounds) ? ToInt(p.value(kRounds), 1, kMaxHealthRounds, "--rounds")
                                : kDefaultHealthRounds;
    o.readBlocks = p.isSet(kReadBlocks);
    ParseWatch(p, o);
}

// Runs the whole check first and prints afterwards, since a verdict depends on all rounds and on
// the other readers of the bus. An interrupted run is still printed, with the stop mentioned in
// the note, before its exit code is returned.
int RunHealth(const CliOptions& o, Console& console) {
    // Watching has its own loop and output, so nothing below applies to it, --rounds and --read
    // included.
    if (o.watch)
        return RunWatch(o, console);
    SiteRun run(o, console);
    HealthRequest request;
    request.numbers = o.addresses;
    request.rounds = o.rounds;
    request.read = o.readBlocks;
    request.model = o.model;
    // Set only if --timeout was given, so that HealthRequest otherwise keeps its own limit; the
    // general default in timeoutMs must not slip in, because this limit decides which replies
    // count as late.
    if (o.timeoutSet)
        request.probeMs = o.timeoutMs;
    if (!run.Run([&](SiteEngine& e) { return e.Health(request); }))
        return ToInt(run.Refused());
    // In the order the buses were given, whichever ended first.
    std::vector<BusHealth> ordered;
    // Matches results to ports by label. With a plan, o.ports must already hold the plan's buses
    // by now: a result whose label is not among them would be missing from the printout, the
    // counts and the exit code alike.
    for (const PortSpec& p : o.ports)
        for (const BusHealth& h : run.Outcome().health)
            if (h.bus == p.label)
                ordered.push_back(h);
    Print(o, console, ordered);
    console.Note(Counts(ordered) + run.StopNote());
    // A failure or stop of the run itself outranks the health verdicts, because these then rest on
    // incomplete measurements.
    if (const ExitCode code = run.Exit(false); code != ExitCode::Ok)
        return ToInt(code);
    // Must come before AllGood. If nobody answers, the readers are judged bad and AllGood would
    // lead to SomeFailed, hiding that the whole line is silent; with no results at all it would
    // even report Ok.
    if (!AnyAnswered(ordered))
        return ToInt(ExitCode::NoReader);
    return ToInt(AllGood(ordered) ? ExitCode::Ok : ExitCode::SomeFailed);
}

// Dotted names in braces, such as {health.rounds}, stand for settings and are not filled in here,
// while braces such as {low, high} describe the JSON and are meant to be read as they are. The
// exit statuses and output keys are described for scripts, so a change in RunHealth, Print or the
// column list has to be carried over into this text.
const HelpPage kHealthHelp{
    QT_TRANSLATE_NOOP("HelpText",
                      "judge the link to each reader and each bus, with the reason and a fix"),
    "zelctl health -p PORT... -a LIST [--rounds N] [--read] [--model t|std|both] [--timeout MS]\n"
    "zelctl health --watch -p PORT... -a LIST [--interval MS] [--count N] [--model t|std|both]\n"
    "    [--timeout MS]\n"
    "zelctl health --plan PLAN [-a LIST] [--rounds N] [--read] [--model t|std|both]",
    R"(    Probes each reader of the list N times (--rounds, default {health.rounds}), round by round
    across the list so that a passing disturbance shows as a pattern, each probe with the
    protocol's {probeMs} ms (--timeout MS: a reply after MS counts as late). With --read each
    reader's 64-byte parameter block is read every round too: its 74-byte reply finds a
    marginal line that short probes miss. With --model both (the default) each reader is
    first asked once, unrecorded, which probe it answers.
    Prints a row per reader: requests sent, answered (in time and believed), lost % (late,
    unanswered or refused), bad checksums, late replies, the probes' round trips in ms
    (median, 95th percentile, most) and a verdict with the reason and a fix; then each bus's
    verdict with what the pattern over its readers points to.

    THRESHOLDS
    A reader is good when it lost at most {health.goodLostPct} % of its requests, bad from {health.badLostPct} % on or
    when it never answered, marginal between; each loss is given with its margin (the 95 %
    interval of the rounds run), and is judged bad only when the whole margin is past {health.badLostPct} %:
    otherwise "too few rounds to tell" with the rounds that would. It is marginal too when it
    is slow (its median round trip {health.slowFactor} times the others' typical one and {health.slowMarginMs} ms longer),
    erratic (its 95th percentile {health.erraticFactor} times its median and {health.slowMarginMs} ms above it) or near
    the limit (its median round trip at {health.nearPct} % of it or more); a round trip is said as
    measured, with what it may mean. A reader whose replies come after the limit "answers
    late", never "does not answer". Round trips of replies that follow another reader's stray
    frame are not counted against it. A second whole reply to one request (at least {health.severalReplies} times)
    makes it bad: its replies twice when every reply has a clean copy, else several readers
    may answer there, as when garbled replies of another length come at that number alone.
    Requests to one number answered under another name the reader that answers for it. Over a
    bus: garbled turns (bytes in a reader's turn that became no reply) at most readers, or at
    the only ones heard ({health.garbledPct} % of a reader's requests or more, more than it answered), are the
    line ("bytes arrived that are no reply: the line's speed or format is probably not 9600
    8N2"); losses from one reader on, at {health.segmentPct} % of the readers from there or more
    ("17-20 lose 8-12 %, 1-16 none: check the cable and the terminator after reader 16");
    bad checksums at {health.everywherePct} % of the readers or more (the line's format: is the converter
    set to 9600 baud 8N2?); one reader slow ("reader 5: round trip 300 ms, others 25 ms");
    noise (the receiver resynchronising for {health.noisyPct} % of the frames or more). Readers not in
    the list are never spoken of.

    OUTPUT
    --format json prints an array: an object per reader (bus, reader, sent, answered,
    lost_pct, lost_margin_pct {low, high}, bad_checksum, garbled (turns that brought bytes
    but no reply), late, rtt_ms {median, p95, max} or null, verdict good, marginal or bad,
    advice) and one per bus (bus, verdict, advice); jsonl one object per line; csv
    a row for each. With --plan PLAN the plan's buses are checked (no -p) at its doors'
    numbers (unless -a says otherwise), each reader's object holds its door, and the table
    ends with a verdict per reader not good that names the door first: "Server room (Riser B,
    27) loses 15 % ...". Exit 0 when every reader and bus is good, 1 when one is marginal or bad,
    {exit.noReader} when none answers. Ctrl-C prints what was measured.

    WATCH
    --watch is a live link check: each reader of the list is probed once a round, a round
    every --interval MS (default {watch.intervalMs}, {watch.minMs}-{watch.maxMs}), until Ctrl-C or --count N rounds,
    sleeping between rounds; a reader whose probe had no reply is probed again only once
    {probeMs} ms have passed since, so that a late reply is not taken for the next answer.
    After each round it shows each reader's counters so far: sent, answered, lost % with
    its 95 % margin (a Wilson interval for the rounds so far, which holds the true loss 19
    times in 20), bad checksums, garbled turns (bytes in its turn that never became a
    frame) and round trips (last, median, most). On a terminal a small table is redrawn in
    place; off one --format table prints a line a round and the table at the end; json
    (the default off a terminal) or jsonl prints a JSON object a round and bus (bus, round,
    elapsed_s, readers: reader, sent, answered, lost, lost_pct, lost_pct_low,
    lost_pct_high, bad_checksum, garbled, garbled_bytes, rtt_ms {last, median, max}).
    Ctrl-C ends it with a summary on stderr. Exit 0 when no probe was lost, 1 when one
    was, {exit.noReader} when none answered.
)",
    R"(    zelctl health -p COM1 -a 1-20
    zelctl health -p 10.0.0.7:4444 -a 1-40 --rounds 50 --read --format json
    zelctl health --watch -p COM1 -a 17
    zelctl health --watch -p COM1 -a 1-3 --interval 200 --count 100 --format json
)"};

} // namespace zel::cli
