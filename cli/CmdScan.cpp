// scan and read.
#include "cli/Commands.h"
#include "helpers/SafeText.h"
#include "reader/ParamBlock.h"
#include "reader/Scan.h"

namespace zel::cli {

using namespace commission;

QString ReaderName(int reader) {
    return QStringLiteral("reader %1").arg(reader, 3, 10, QChar('0'));
}

void PrintRows(const CliOptions& o, Console& console, const std::vector<Column>& columns,
               const QJsonArray& rows, const QString& listKey, const QJsonObject& extra,
               bool streamed) {
    if (o.format == Format::Jsonl && !streamed) {
        for (const QJsonValue& r : rows)
            console.Out(JsonLine(r.toObject()));
        return;
    }
    console.Out(FormatRows(o.format, columns, rows, listKey, extra));
}

std::optional<ProbeHit> ProbeReader(ReaderBus& bus, BusContext& c, int reader) {
    const auto hit = bus.Probe(reader, c.Options().model);
    if (hit)
        ++c.Outcome().answered;
    else
        c.Out().Error(c.Bus() + ": " + ReaderName(reader) + " does not answer");
    return hit;
}

namespace {

void Found(BusContext& c, int n, const ProbeHit& hit) {
    c.Control().Found();
    ++c.Outcome().answered;
    c.Out().Detail(QStringLiteral("%1: %2: %3 answered probe %4 in %5 ms")
                       .arg(c.Bus(), ReaderName(n), ModelName(hit.model), ProbeCode(hit.model))
                       .arg(hit.rttMs, 0, 'f', 1));
    c.Row({{"reader", n},
           {"model", ModelName(hit.model)},
           {"probe", ProbeCode(hit.model)},
           {"rttMs", qRound(hit.rttMs * 1000.0) / 1000.0}});
}

} // namespace

int RunScan(const CliOptions& o, Console& console) {
    BusRun run(o, console);
    run.Run(
        [](ReaderBus& bus, BusContext& c) {
            const CliOptions& o = c.Options();
            ScanPacer pacer(bus.LineByteUs(),
                            o.timeoutSet ? std::optional(o.timeoutMs) : std::nullopt);
            ScanHooks hooks;
            hooks.stop = [&] {
                return c.Stopped() || (o.expect > 0 && c.Control().FoundCount() >= o.expect);
            };
            hooks.probed = [&](int) { c.Control().Step(); };
            hooks.found = [&](int n, const ProbeHit& hit) { Found(c, n, hit); };
            ScanBus(bus, o.addresses, o.model, pacer, hooks);
        },
        static_cast<int>(o.addresses.size()));
    PrintRows(o, console,
              {{"bus", "BUS"},
               {"reader", "READER"},
               {"model", "MODEL"},
               {"probe", "PROBE"},
               {"rttMs", "RTT_MS"}},
              run.Rows(), "readers", {{"interrupted", run.Interrupted()}});
    console.Note(QStringLiteral("%1 reader(s) found").arg(run.Answered()) + run.StopNote());
    return ToInt(run.Exit());
}

namespace {

QString RangeText(const ParamSpec& s) {
    return QStringLiteral("(%1 - %2)").arg(s.min).arg(s.max) + (s.advanced ? " advanced" : "");
}

QString VerticalTable(const QJsonArray& rows, bool raw) {
    QString out;
    for (const QJsonValue& v : rows) {
        const QJsonObject r = v.toObject();
        out += QStringLiteral("%1 (%2) on %3, layout type %4\n")
                   .arg(ReaderName(r.value("reader").toInt()),
                        TerminalText(r.value("model").toString()),
                        TerminalText(r.value("bus").toString()))
                   .arg(r.value("layoutType").toInt());
        const QJsonObject p = r.value("parameters").toObject();
        for (const ParamSpec& s : kParamSpecs)
            out += QStringLiteral("  %1 %2 %3\n")
                       .arg(QString(s.name).leftJustified(28))
                       .arg(p.value(QLatin1String(s.name)).toInt(), 5)
                       .arg(RangeText(s));
        if (raw)
            out += "  raw " + r.value("raw").toString() + "\n";
    }
    return out;
}

} // namespace

int RunRead(const CliOptions& o, Console& console) {
    BusRun run(o, console);
    run.Run(
        [](ReaderBus& bus, BusContext& c) {
            for (int n : c.Options().addresses) {
                if (c.Stopped())
                    break;
                const auto hit = ProbeReader(bus, c, n);
                c.Control().Step();
                if (!hit)
                    continue;
                const ReadOutcome read = bus.Read(n);
                if (!read.ok) {
                    ++c.Outcome().failed;
                    c.Out().Error(c.Bus() + ": " + ReaderName(n) + ": " + read.error);
                    continue;
                }
                QJsonObject row{{"reader", n},
                                {"model", ModelName(hit->model)},
                                {"layoutType", LayoutType(read.block)},
                                {"parameters", SettingsJson(read.block)}};
                if (c.Options().raw)
                    row.insert("raw", BlockHex(read.block));
                c.Row(row);
            }
        },
        o.addresses.size() > 1 ? static_cast<int>(o.addresses.size()) : 0);
    if (o.format == Format::Table) {
        console.Out(VerticalTable(run.Rows(), o.raw));
    } else {
        std::vector<Column> columns{
            {"bus", "BUS"}, {"reader", "READER"}, {"model", "MODEL"}, {"layoutType", "TYPE"}};
        for (const ParamSpec& s : kParamSpecs)
            columns.push_back({QStringLiteral("parameters.") + s.name, s.name});
        if (o.raw)
            columns.push_back({"raw", "RAW"});
        PrintRows(o, console, columns, run.Rows(), "readers");
    }
    return ToInt(run.Exit());
}

} // namespace zel::cli
