/*
 * Reduces the outcome of a line check run to its one bus and words it for people and for scripts.
 * LineCheckOf picks the refusal and the search out of the run; Summary and LineCheckJson then work
 * from that result alone, and the JSON carries the same summary sentence.
 */
#include "engine/LineCheck.h"

#include <QJsonArray>
#include <QStringList>

namespace zel::commission {

namespace {

QString Numbers(const std::vector<LineFound>& found) {
    QStringList n;
    for (const LineFound& f : found)
        n << QString::number(f.reader);
    return n.join(", ");
}

} // namespace

LineCheckOutcome LineCheckOf(const SiteOutcome& outcome) {
    LineCheckOutcome out;
    // A link that did not open returns early and leaves `search` at its defaults.
    if (!outcome.buses.empty())
        if (const auto& failed = outcome.buses.front().openFailure) {
            out.refusal = failed->Message();
            out.openVerdict = failed->verdict;
            return out;
        }
    if (!outcome.lines.empty())
        out.search = outcome.lines.front();
    // The search's own reason is passed up, so Refused() covers a refusal there as well as a
    // failed open.
    out.refusal = out.search.refusal;
    return out;
}

QString LineCheckOutcome::Summary() const {
    if (Refused())
        return refusal;
    QStringList parts;
    // One part for each line that had answers: reader 5 alone gives "reader 5 answers at ...", two
    // give "readers 5, 7 answer at ...".
    for (const LineTry& t : search.Answering())
        parts << QStringLiteral("%1 %2 answer%3 at %4")
                     .arg(t.found.size() == 1 ? "reader" : "readers", Numbers(t.found),
                          t.found.size() == 1 ? "s" : "", LineText(t.line));
    QString text = parts.isEmpty()
                       ? QStringLiteral("no reader answered at any of the %1 settings tried")
                             .arg(search.tried.size())
                       : parts.join("; ");
    // A lost link is told in place of the restore result, so `restored` is only worded while the
    // link is up.
    if (!search.linkLost.isEmpty())
        text += "; " + search.linkLost;
    else if (search.restored)
        text += "; the line is back at " + LineText(kReadersLine);
    else
        text += "; the line could not be put back to " + LineText(kReadersLine);
    return text;
}

QJsonObject LineCheckJson(const QString& busName, const LineCheckOutcome& outcome) {
    QJsonArray tried, answeredAt;
    for (const LineTry& t : outcome.search.tried) {
        QJsonArray readers;
        // Times are rounded to three decimals: 12.34567 becomes 12346 / 1000.0 = 12.346.
        for (const LineFound& f : t.found)
            readers.append(QJsonObject{{"reader", f.reader},
                                       {"model", ModelName(f.hit.model)},
                                       {"rttMs", qRound(f.hit.rttMs * 1000.0) / 1000.0}});
        tried.append(QJsonObject{{"line", LineText(t.line)},
                                 {"taken", t.taken},
                                 {"frames", t.frames},
                                 {"floorMs", qRound(t.floorMs * 1000.0) / 1000.0},
                                 {"readers", readers}});
        if (!t.found.empty())
            answeredAt.append(LineText(t.line));
    }
    QJsonObject o{{"bus", busName},
                  {"tried", tried},
                  {"answeredAt", answeredAt},
                  {"restored", outcome.search.restored},
                  {"stopped", outcome.search.stopped},
                  {"summary", outcome.Summary()}};
    // The key is there only on a refusal, so a script can test for its presence.
    if (outcome.Refused())
        o.insert("refusal", outcome.refusal);
    return o;
}

} // namespace zel::commission
