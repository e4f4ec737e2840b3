/*
 * Presents the measured link quality of buses and their readers in the forms the reports need:
 * JSON objects, table cells, an HTML section, CSV fields and a coloured map. The forms share the
 * same ReaderHealth figures, rounded by one helper. Where a reader has no round-trip times, its
 * timings are left blank or null instead of being shown as zero. BusQualityHtml joins the pieces,
 * with the table from HealthColumns and HealthCells and the picture from LinkQualityMap.
 */
#include "reports/HealthRecord.h"

#include <cmath>

namespace zel::commission {

namespace {

// Scales, rounds to a whole number with halves going away from zero, and scales back: 2.25 to one
// decimal is 22.5, then 23, then 2.3.
double Rounded(double v, int decimals) {
    const double f = std::pow(10.0, decimals);
    return std::round(v * f) / f;
}

// The 'f' format keeps the trailing zeros that Rounded cannot, so 2 with one decimal is written
// "2.0".
QString Number(double v, int decimals) {
    return QString::number(Rounded(v, decimals), 'f', decimals);
}

QString Esc(const QString& s) {
    return s.toHtmlEscaped();
}

// Returns the first match, or null when the bus or the reader is not there. The pointer leads into
// `buses`, so it holds only as long as that vector lives unchanged.
const ReaderHealth* Find(const std::vector<BusHealth>& buses, const QString& bus, int reader) {
    for (const BusHealth& h : buses)
        if (h.bus == bus)
            for (const ReaderHealth& r : h.readers)
                if (r.reader == reader)
                    return &r;
    return nullptr;
}

} // namespace

QJsonObject ReaderHealthJson(const QString& bus, const ReaderHealth& r) {
    const RttSummary& t = r.probes.rtt;
    // With no timed answers the whole rtt_ms value is null, which a consumer can tell from a
    // measured 0 ms.
    const QJsonValue rtt = t.count == 0 ? QJsonValue(QJsonValue::Null)
                                        : QJsonObject{{"median", Rounded(t.medianMs, 3)},
                                                      {"p95", Rounded(t.p95Ms, 3)},
                                                      {"max", Rounded(t.maxMs, 3)}};
    return {{"bus", bus},
            {"reader", r.reader},
            {"sent", static_cast<int>(r.Sent())},
            {"answered", static_cast<int>(r.Answered())},
            {"lost_pct", Rounded(r.LostPct(), 1)},
            {"bad_checksum", static_cast<int>(r.BadChecksums())},
            {"garbled", static_cast<int>(r.GarbledTurns())},
            {"lost_margin_pct", QJsonObject{{"low", Rounded(r.Margin().lowPct, 1)},
                                            {"high", Rounded(r.Margin().highPct, 1)}}},
            {"late", static_cast<int>(r.Late())},
            {"rtt_ms", rtt},
            {"verdict", VerdictName(r.verdict)},
            {"advice", r.advice}};
}

QJsonObject BusHealthJson(const BusHealth& h) {
    return {{"bus", h.bus}, {"verdict", VerdictName(h.verdict)}, {"advice", h.advice.join("; ")}};
}

// One flat array: a bus's readers come first and its own summary follows them, so a bus with two
// readers adds three elements. The summary has no "reader" key, which tells the two kinds apart.
QJsonArray HealthJson(const std::vector<BusHealth>& buses) {
    QJsonArray a;
    for (const BusHealth& h : buses) {
        for (const ReaderHealth& r : h.readers)
            a.append(ReaderHealthJson(h.bus, r));
        a.append(BusHealthJson(h));
    }
    return a;
}

// The headings pair with HealthCells by position alone, so a column added, removed or moved here
// needs the same change there.
QStringList HealthColumns() {
    return {"Reader",     "Sent", "Answered", "Lost",    "Bad checksums", "Late",
            "RTT median", "p95",  "max",      "Verdict", "Advice"};
}

QStringList HealthCells(const ReaderHealth& r) {
    const RttSummary& t = r.probes.rtt;
    // Gives an empty cell for the three timings when none were taken.
    const auto ms = [&](double v) { return t.count == 0 ? QString() : Number(v, 1); };
    return {QString::number(r.reader),
            QString::number(r.Sent()),
            QString::number(r.Answered()),
            Number(r.LostPct(), 1) + " %",
            QString::number(r.BadChecksums()),
            QString::number(r.Late()),
            ms(t.medianMs),
            ms(t.p95Ms),
            ms(t.maxMs),
            VerdictName(r.verdict),
            r.advice};
}

QString BusVerdictText(const BusHealth& h) {
    return QString::fromLatin1(VerdictName(h.verdict)) + ": " + h.advice.join("; ");
}

QString BusQualityHtml(const std::vector<BusHealth>& buses) {
    // Without health results the section is left out altogether, heading included.
    if (buses.empty())
        return {};
    QString out = "<section>\n<h2>Bus quality</h2>\n";
    for (const BusHealth& h : buses) {
        out += "<h3>" + Esc(h.bus) + ": " + Esc(VerdictName(h.verdict)) + "</h3>\n<ul>\n";
        for (const QString& finding : h.advice)
            out += "<li>" + Esc(finding) + "</li>\n";
        out += "</ul>\n<table class=\"summary\">\n<thead><tr>";
        for (const QString& c : HealthColumns())
            out += "<th>" + Esc(c) + "</th>";
        out += "</tr></thead>\n<tbody>\n";
        for (const ReaderHealth& r : h.readers) {
            // The verdict's name serves twice, as the row's CSS class here and as the text of its
            // Verdict cell, so renaming a verdict also changes the class a stylesheet has to
            // match.
            out += QStringLiteral("<tr class=\"%1\">").arg(VerdictName(r.verdict));
            for (const QString& cell : HealthCells(r))
                out += "<td>" + Esc(cell) + "</td>";
            out += "</tr>\n";
        }
        out += "</tbody></table>\n";
        out +=
            "<figure>\n" + BusMapSvg(LinkQualityMap(h), "Link quality of " + h.bus) + "</figure>\n";
    }
    return out + "</section>\n";
}

QStringList BusQualityCsvColumns() {
    return {"link verdict", "lost %", "rtt p95 ms", "link advice"};
}

QStringList BusQualityCsvFields(const std::vector<BusHealth>& buses, const QString& bus,
                                int reader) {
    const ReaderHealth* r = Find(buses, bus, reader);
    // A reader without health results still gets one empty field per column, so the fields that
    // follow in its CSV row stay under their headings.
    if (!r)
        return QStringList(BusQualityCsvColumns().size());
    // The p95 time keeps three decimals here, as in the JSON, while the HTML table shows one:
    // 12.346 against 12.3.
    return {VerdictName(r->verdict), Number(r->LostPct(), 1),
            r->probes.rtt.count == 0 ? QString() : Number(r->probes.rtt.p95Ms, 3), r->advice};
}

} // namespace zel::commission

namespace zel::commission {

MapState LinkStateOf(Verdict verdict) {
    switch (verdict) {
    case Verdict::Good:
        return MapState::LinkGood;
    case Verdict::Marginal:
        return MapState::LinkMarginal;
    case Verdict::Bad:
        return MapState::LinkBad;
    }
    // Reached only by a value outside the three verdicts, which is then shown as the worst one.
    // The switch has no default, so a compiler that checks enum switches can point out a verdict
    // added later.
    return MapState::LinkBad;
}

// Builds the map in two passes whose order matters. The first takes over Absent and Probing from
// `status` and turns the rest, such as Verified or Failed, into NotProbed, so no colours of the
// other mode remain. The second lays the verdicts on top, so a measured reader shows its link
// state even where `status` had it absent.
BusMap LinkQualityMap(const BusHealth& h, const BusMap& status) {
    BusMap map;
    for (int n = BusMap::kFirst; n <= BusMap::kLast; ++n) {
        const MapState s = status.At(n);
        map.Set(n, s == MapState::Absent || s == MapState::Probing ? s : MapState::NotProbed);
    }
    for (const ReaderHealth& r : h.readers)
        map.Set(r.reader, LinkStateOf(r.verdict));
    return map;
}

} // namespace zel::commission
