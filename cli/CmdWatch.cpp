// health --watch: a live link check. On a terminal a small table redrawn in place each round;
// off one a line each round; --format json a JSON object each round. Ctrl-C ends it with a
// summary.
#include "cli/CommandOptions.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "engine/SiteEngine.h"
#include "helpers/SafeText.h"
#include "reader/health/LinkWatch.h"

#include <unistd.h>

namespace zel::cli {

using namespace commission;

namespace {

// Probes readers round after round and shows how well each link holds up. Each tick from the
// engine reaches WatchFace::Show, which redraws a table in place, prints a text line or prints a
// JSON object, depending on format and terminal. When the watch ends, Summary prints the final
// counters and RunWatch derives the exit code from the same ticks. The column keys here must match
// those ReaderJson writes, or a column stays without its value. ParseWatch has to fill the
// interval and count first.
const std::vector<Column>& WatchColumns() {
    static const std::vector<Column> columns = {{"bus", "BUS"},
                                                {"reader", "READER"},
                                                {"sent", "SENT"},
                                                {"answered", "ANSWERED"},
                                                {"lost_pct", "LOST_%"},
                                                {"margin", "95%_MARGIN"},
                                                {"bad_checksum", "BAD_SUM"},
                                                {"garbled", "GARBLED"},
                                                {"rtt_ms.last", "RTT_LAST"},
                                                {"rtt_ms.median", "RTT_MEDIAN"},
                                                {"rtt_ms.max", "RTT_MAX"}};
    return columns;
}

// Rounds to one decimal: 33.333 becomes 333.33, then 333, then 33.3.
double Tenth(double v) {
    return std::round(v * 10) / 10;
}

// A missing time becomes JSON null, so it cannot be mistaken for a round trip of 0 ms.
QJsonValue Ms(std::optional<double> v) {
    return v ? QJsonValue(Tenth(*v)) : QJsonValue();
}

// One reader's counters for both the table and the JSON output. The loss margin is in it twice: as
// two numbers for scripts and as one text such as "25.4-74.6" for the table's column.
QJsonObject ReaderJson(const QString& bus, const WatchReader& r) {
    const LossMargin m = r.Margin();
    // With no round trip counted there is no median or maximum to give, so both become null.
    const bool any = r.rtt.count > 0;
    return {
        {"bus", bus},
        {"reader", r.reader},
        {"sent", static_cast<int>(r.sent)},
        {"answered", static_cast<int>(r.answered)},
        {"lost", static_cast<int>(r.Lost())},
        {"lost_pct", Tenth(r.LostPct())},
        {"lost_pct_low", Tenth(m.lowPct)},
        {"lost_pct_high", Tenth(m.highPct)},
        {"margin", QStringLiteral("%1-%2").arg(m.lowPct, 0, 'f', 1).arg(m.highPct, 0, 'f', 1)},
        {"bad_checksum", static_cast<int>(r.badChecksum)},
        {"garbled", static_cast<int>(r.garbled)},
        {"garbled_bytes", static_cast<int>(r.garbledBytes)},
        {"rtt_ms", QJsonObject{{"last", Ms(r.lastRttMs)},
                               {"median", any ? QJsonValue(Tenth(r.rtt.medianMs)) : QJsonValue()},
                               {"max", any ? QJsonValue(Tenth(r.rtt.maxMs)) : QJsonValue()}}}};
}

QJsonObject TickJson(const WatchTick& t) {
    QJsonArray readers;
    for (const WatchReader& r : t.readers) {
        // The shared object is trimmed for JSON lines: the bus already stands once at the tick's
        // level, and the margin text repeats the low and high numbers.
        QJsonObject o = ReaderJson(t.bus, r);
        o.remove("bus");
        o.remove("margin");
        readers.append(o);
    }
    return {
        {"bus", t.bus}, {"round", t.round}, {"elapsed_s", Tenth(t.elapsedS)}, {"readers", readers}};
}

QString RttText(const WatchReader& r) {
    if (r.rtt.count == 0)
        return QStringLiteral("no round trip");
    // The order is last, median, maximum. A dash stands in for the last time when there is none
    // although earlier round trips were counted.
    return QStringLiteral("rtt %1/%2/%3 ms")
        .arg(r.lastRttMs ? QString::number(*r.lastRttMs, 'f', 1) : QStringLiteral("-"))
        .arg(r.rtt.medianMs, 0, 'f', 1)
        .arg(r.rtt.maxMs, 0, 'f', 1);
}

// "reader 003: sent 12, answered 6, lost 50.0 % (25.4-74.6 %), bad sums 0, garbled 0,
// rtt 21.0/20.5/24.0 ms"
QString ReaderLine(const WatchReader& r) {
    // Each arg() call fills the lowest marker left, so the calls must stay in marker order. The
    // loss text brings percent signs of its own, but no digit follows them, so they are not taken
    // for markers.
    return QStringLiteral("%1: sent %2, answered %3, %4, bad sums %5, garbled %6, %7")
        .arg(ReaderName(r.reader))
        .arg(r.sent)
        .arg(r.answered)
        .arg(LossText(r))
        .arg(r.badChecksum)
        .arg(r.garbled)
        .arg(RttText(r));
}

// Draws the ticks of one watch. It keeps references to the options and the console, so both must
// outlive it. Whether standard output is a terminal is asked once, at construction, and decides
// between redrawing and plain lines for the whole watch.
class WatchFace {
public:
    WatchFace(const CliOptions& o, Console& console)
        : FOptions(o), FConsole(console), FInPlace(::isatty(STDOUT_FILENO) != 0) {}

    // `fresh`: lines were written since the last table (the stop note): draw below them.
    void Show(const std::vector<WatchTick>& ticks, const WatchTick& t, bool fresh) {
        switch (FOptions.format) {
        case Format::Json:
        case Format::Jsonl:
            // JSON carries only the tick that just came in, not the whole set, and comes first so
            // that a terminal never gets cursor codes mixed into it.
            FConsole.Out(JsonLine(TickJson(t)));
            return;
        default:
            break;
        }
        if (FInPlace) {
            // Forgetting the old height keeps Redraw from moving the cursor up, which would
            // overwrite the lines printed since.
            if (fresh)
                FLines = 0;
            Redraw(ticks);
            return;
        }
        // Off a terminal, only this tick's bus is printed, with its readers joined on one line.
        QStringList readers;
        for (const WatchReader& r : t.readers)
            readers << ReaderLine(r);
        FConsole.Out(TerminalText(QStringLiteral("%1: round %2, %3 s: ")
                                      .arg(t.bus)
                                      .arg(t.round)
                                      .arg(t.elapsedS, 0, 'f', 1) +
                                  readers.join("; ")) +
                     "\n");
    }

    // The counters at the end: the table (already on a terminal), and a line a reader on stderr.
    void Summary(const std::vector<WatchTick>& ticks, const QString& stopNote) {
        if (FOptions.format == Format::Table && !FInPlace)
            FConsole.Out(FormatRows(Format::Table, WatchColumns(), Rows(ticks), {}));
        // Rounds and time are the largest of any tick, as the buses are watched side by side,
        // while readers are added up. A bus with 10 rounds and 3 readers beside one with 9 rounds
        // and 2 readers gives 10 rounds of 5 readers.
        int rounds = 0, readers = 0;
        double seconds = 0;
        for (const WatchTick& t : ticks) {
            for (const WatchReader& r : t.readers)
                FConsole.Note(TerminalText(t.bus + ": " + ReaderLine(r)));
            rounds = std::max(rounds, t.round);
            readers += static_cast<int>(t.readers.size());
            seconds = std::max(seconds, t.elapsedS);
        }
        FConsole.Note(QStringLiteral("watch: %1 round(s) of %2 reader(s) in %3 s")
                          .arg(rounds)
                          .arg(readers)
                          .arg(seconds, 0, 'f', 1) +
                      stopNote);
    }

private:
    static QJsonArray Rows(const std::vector<WatchTick>& ticks) {
        QJsonArray rows;
        for (const WatchTick& t : ticks)
            for (const WatchReader& r : t.readers)
                rows.append(ReaderJson(t.bus, r));
        return rows;
    }

    // Back over the table drawn last, each line cleared to its end.
    void Redraw(const std::vector<WatchTick>& ticks) {
        // The whole table is formatted anew from all ticks, because the counters of each bus share
        // one table.
        const QString table = FormatRows(Format::Table, WatchColumns(), Rows(ticks), {});
        QString out = FLines > 0 ? QStringLiteral("\x1b[%1F").arg(FLines) : QString();
        // Clearing to the line's end removes what is left of a longer old line, without blanking
        // the screen first.
        out += QString(table).replace("\n", "\x1b[K\n");
        FLines = static_cast<int>(table.count('\n'));
        FConsole.Out(out);
    }

    const CliOptions& FOptions;
    Console& FConsole;
    bool FInPlace;
    // Height in lines of the table last drawn; 0 means there is none to draw over.
    int FLines = 0;
};

bool AnyLost(const std::vector<WatchTick>& ticks) {
    for (const WatchTick& t : ticks)
        for (const WatchReader& r : t.readers)
            if (r.Lost() > 0)
                return true;
    return false;
}

bool AnyAnswered(const std::vector<WatchTick>& ticks) {
    for (const WatchTick& t : ticks)
        for (const WatchReader& r : t.readers)
            if (r.answered > 0)
                return true;
    return false;
}

} // namespace

void ParseWatch(const CommandArgs& p, CliOptions& o) {
    o.watch = p.isSet(kWatch);
    if (!o.watch) {
        // Flags that only make sense for a watch are refused rather than ignored. The plain health
        // check leaves here with interval and count untouched.
        if (p.isSet(kInterval) || p.isSet(kCount))
            throw UsageError{"--interval and --count go with --watch"};
        return;
    }
    if (p.isSet(kRounds) || p.isSet(kReadBlocks))
        throw UsageError{"--watch probes until stopped: give --count N, not --rounds or --read"};
    // Relies on the format being parsed already.
    if (o.format == Format::Csv)
        throw UsageError{"--watch prints a table or JSON lines, not csv"};
    o.intervalMs = p.isSet(kInterval)
                       ? static_cast<uint32_t>(ToInt(p.value(kInterval), kMinWatchIntervalMs,
                                                     kMaxWatchIntervalMs, "--interval"))
                       : kDefaultWatchIntervalMs;
    // 0 stands for no count given; it cannot be typed, since the lowest accepted value is 1.
    o.count = p.isSet(kCount) ? ToInt(p.value(kCount), 1, kMaxWatchCount, "--count") : 0;
}

int RunWatch(const CliOptions& o, Console& console) {
    SiteRun run(o, console);
    WatchFace face(o, console);
    // The callback borrows `face` and `run`, which both live until the function returns. Once a
    // stop is under way, its note has been printed, so the table is drawn below it.
    run.SetWatching([&](const std::vector<WatchTick>& ticks, const WatchTick& t) {
        face.Show(ticks, t, run.Interrupted());
    });
    WatchRequest request;
    request.numbers = o.addresses;
    request.intervalMs = o.intervalMs;
    request.count = o.count;
    request.model = o.model;
    // Without a given timeout the request keeps its own default probe time.
    if (o.timeoutSet)
        request.probeMs = o.timeoutMs;
    if (!run.Run([&](SiteEngine& e) { return e.Watch(request); }))
        return ToInt(run.Refused());
    const std::vector<WatchTick>& ticks = run.Outcome().watched;
    face.Summary(ticks, run.StopNote());
    // A code from the run itself other than Ok goes before anything the counters say.
    if (const ExitCode code = run.Exit(false); code != ExitCode::Ok)
        return ToInt(code);
    // Must be tested before the loss: readers that never answered have lost probes too, so 10 sent
    // and 0 answered would otherwise end as SomeFailed instead of NoReader.
    if (!AnyAnswered(ticks))
        return ToInt(ExitCode::NoReader);
    return ToInt(AnyLost(ticks) ? ExitCode::SomeFailed : ExitCode::Ok);
}

} // namespace zel::cli
