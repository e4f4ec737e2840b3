/*
 * Works out what a report shows beyond the raw records: counts, a picture of each bus, and the
 * texts for settings, outcomes and the summary. BusPictures groups the records by bus and finds
 * the numbers never probed; CountReaders builds on it for its "not done" count, and SummaryFacts
 * puts that count into words through CountsText. All of it is computed afresh from the meta and
 * the records at each call, so nothing here needs updating when they change.
 */
#include "reports/ReportFacts.h"

#include "reader/AddressList.h"

#include <QFileInfo>

#include <algorithm>
#include <set>

namespace zel::commission {

namespace {

// Has ordinary spaces around it; ChangedSettingsText makes them unbreakable, SettingText leaves
// them as they are.
const QString kArrow = QStringLiteral(" \u2192 ");

// Lines break between the items of a list, never inside one ("0 → 3000" stays whole).
QString Unbreakable(QString s) {
    return s.replace(QChar(' '), QChar(0x00A0));
}

// A record of a number never reached is no probe of it.
std::set<std::pair<QString, int>> Probed(const std::vector<ReaderRecord>& readers) {
    // Keyed by bus and number together, since the same number can be in use on several buses.
    std::set<std::pair<QString, int>> probed;
    for (const ReaderRecord& r : readers)
        if (r.status != ReaderStatus::NotDone && r.status != ReaderStatus::NotReached)
            probed.insert({r.bus, r.reader});
    return probed;
}

} // namespace

ReportCounts CountReaders(const ReportMeta& meta, const std::vector<ReaderRecord>& readers) {
    // One reader can raise several counts. For numbers 1–5 on one bus, with 1 written, 2
    // differing, 3 absent, 4 not reached and 5 without a record: answered 2, verified 1, absent 1,
    // not done 3 (number 2 here, 4 and 5 from the bus picture).
    ReportCounts c;
    for (const ReaderRecord& r : readers) {
        using S = ReaderStatus;
        const S s = r.status;
        const bool unreached = s == S::NotDone || s == S::NotReached;
        c.absent += s == S::Absent;
        c.answered += s != S::Absent && !unreached;
        c.verified += s == S::Written;
        c.unchanged += s == S::Unchanged;
        c.mismatch += s == S::Mismatch;
        // A failed or refused reader also counts as answered, so these counts do not add up to the
        // number of readers.
        c.failed += s == S::Failed || s == S::Refused;
        c.notDone += s == S::Differs; // the unreached are counted with the numbers never probed
    }
    // Unreached numbers enter the count only through here, from the list asked for; adding them in
    // the loop above as well would count them twice.
    for (const BusPicture& b : BusPictures(meta, readers))
        c.notDone += static_cast<int>(b.notProbed.size());
    return c;
}

QString CountsText(const ReportCounts& c, bool applied) {
    QStringList parts{QStringLiteral("%1 answered").arg(c.answered)};
    if (applied)
        parts << QStringLiteral("%1 written and verified").arg(c.verified)
              << QStringLiteral("%1 unchanged").arg(c.unchanged)
              << QStringLiteral("%1 mismatch").arg(c.mismatch);
    parts << QStringLiteral("%1 failed").arg(c.failed) << QStringLiteral("%1 absent").arg(c.absent)
          << QStringLiteral("%1 not done").arg(c.notDone);
    // Each count holds together while the plain space after the comma stays a place to break the
    // line.
    for (QString& p : parts)
        p = Unbreakable(p);
    return parts.join(", ");
}

MapState MapStateOf(const ReaderRecord& r) {
    return MapStateOf(r.status, r.model, false);
}

std::vector<BusPicture> BusPictures(const ReportMeta& meta,
                                    const std::vector<ReaderRecord>& readers) {
    std::vector<BusPicture> buses;
    // The meta's buses go in first, which fixes their order and gives a bus without any record its
    // picture too.
    for (const BusState& b : meta.buses) {
        buses.emplace_back();
        buses.back().state = b;
    }
    const auto find = [&buses](const QString& label) {
        return std::find_if(buses.begin(), buses.end(),
                            [&label](const BusPicture& p) { return p.state.bus == label; });
    };
    for (const ReaderRecord& r : readers) {
        auto bus = find(r.bus);
        if (bus == buses.end()) {
            buses.emplace_back();
            buses.back().state.bus = r.bus;
            // emplace_back may have moved the vector's storage, so the iterator is taken again.
            bus = buses.end() - 1;
        }
        bus->map.Set(r.reader, MapStateOf(r));
        if (r.status == ReaderStatus::Absent)
            bus->absent.push_back(r.reader);
    }
    // Runs after the records are sorted in, so that buses known only from them are checked too.
    // Each bus is held against the whole list: with 1–4 asked for and records of 1 and 3 as
    // probed, 2 and 4 are left.
    const auto probed = Probed(readers);
    for (BusPicture& b : buses)
        for (int n : meta.addresses)
            if (!probed.count({b.state.bus, n}))
                b.notProbed.push_back(n);
    return buses;
}

QStringList AbsentLines(const std::vector<BusPicture>& buses) {
    QStringList lines;
    for (const BusPicture& b : buses) {
        // A bus that could not be reached and has no absent numbers says nothing about absence, so
        // it gets no line. One lost midway keeps the numbers already found absent. The choice to
        // name the bus below counts the skipped ones too.
        if (b.state.reach == BusReach::Unreachable && b.absent.empty())
            continue;
        lines << (buses.size() > 1 ? "absent on " + b.state.bus + ": "
                                   : QStringLiteral("absent: ")) +
                     RangesText(b.absent);
    }
    return lines;
}

QString ChangedSettingsText(const ReaderRecord& r) {
    QStringList parts;
    // Every difference must point at its parameter; the pointer is used unchecked.
    for (const Difference& d : r.changes)
        parts << Unbreakable(QString::fromLatin1(d.param->name) + ' ' + QString::number(d.have) +
                             kArrow + QString::number(d.want));
    return parts.join(", ");
}

QString OutcomeText(const ReaderRecord& r) {
    // A verification result, when there is one, takes the place of the status.
    const QString outcome = r.verification == Verification::None
                                ? QString(ReaderStatusName(r.status))
                                : QString(VerificationName(r.verification));
    return r.error.isEmpty() ? outcome : outcome + ": " + r.error;
}

QString BusText(const BusState& bus) {
    // Bytes came and none was a reply: not a bus that can be called reached.
    if (bus.reach == BusReach::Reached && bus.noReply.telnet)
        return bus.bus + ": bytes but no reply: this port speaks RFC 2217";
    // Has to come after the Telnet test: Seen() is true for Telnet as well, and an RFC 2217 port
    // would be put down to the line's speed.
    if (bus.reach == BusReach::Reached && bus.noReply.Seen())
        return bus.bus + ": bytes but no reply: line at another speed?";
    QString text = bus.bus + ": " + BusReachName(bus.reach);
    if (bus.reach == BusReach::Unreachable && !bus.cause.isEmpty())
        text += " (" + bus.cause + ")";
    return text;
}

QString ReadableTime(const QDateTime& t, const ReportWords& words) {
    // LocalText ends in the offset, such as +01:00, which is six characters.
    const QString offset = LocalText(t).right(6);
    return words.DateTime(t) + " (UTC" + offset + ")";
}

QString ReaderTitle(int reader) {
    return QStringLiteral("Reader %1").arg(reader, 3, 10, QChar('0'));
}

QString ReaderHeading(const ReaderRecord& r) {
    QStringList parts{ReaderTitle(r.reader), ModelText(r.model), r.bus, ReaderStatusName(r.status)};
    return parts.join(QStringLiteral(" \u00b7 "));
}

std::vector<Fact> SummaryFacts(const ReportMeta& meta, const std::vector<ReaderRecord>& readers) {
    const auto or_ = [](const QString& s) { return s.isEmpty() ? QStringLiteral("—") : s; };
    // The macro only marks a label for the translation tools; the lookup happens in words.Text. A
    // label written without it would not be collected for translation.
    std::vector<Fact> facts{
        {meta.words.Text(QT_TRANSLATE_NOOP("Report", "Site")), {or_(meta.site)}},
        {meta.words.Text(QT_TRANSLATE_NOOP("Report", "Operator")), {or_(meta.operatorName)}},
        {meta.words.Text(QT_TRANSLATE_NOOP("Report", "Date and time")),
         {ReadableTime(meta.created, meta.words)}},
        {meta.words.Text(QT_TRANSLATE_NOOP("Report", "Tool")),
         {meta.toolName + " " + meta.toolVersion}},
    };
    QStringList buses;
    for (const BusState& b : meta.buses)
        buses << BusText(b);
    facts.push_back({buses.size() > 1 ? meta.words.Text(QT_TRANSLATE_NOOP("Report", "Connections"))
                                      : meta.words.Text(QT_TRANSLATE_NOOP("Report", "Connection")),
                     buses});
    // The hash, not the path, tells whether a profile was applied; the JSON and CSV writers use
    // the same test.
    const bool applied = !meta.profileSha256.isEmpty();
    if (applied)
        facts.push_back({meta.words.Text(QT_TRANSLATE_NOOP("Report", "Profile")),
                         {QFileInfo(meta.profilePath).fileName() +
                              (meta.dryRun ? " (dry run: nothing written)" : ""),
                          "SHA-256 " + meta.profileSha256}});
    if (!meta.backupPath.isEmpty())
        facts.push_back(
            {meta.words.Text(QT_TRANSLATE_NOOP("Report", "Backup")), {meta.backupPath}});
    if (meta.plan)
        facts.push_back({meta.words.Text(QT_TRANSLATE_NOOP("Report", "Plan")),
                         {QFileInfo(meta.plan->path).fileName(), "SHA-256 " + meta.plan->sha256}});
    facts.push_back({meta.words.Text(QT_TRANSLATE_NOOP("Report", "Readers")),
                     {CountsText(CountReaders(meta, readers), applied)}});
    if (meta.plan)
        facts.push_back(
            {meta.words.Text(QT_TRANSLATE_NOOP("Report", "Doors")), {meta.plan->summary}});
    return facts;
}

// No block gives an empty text while a setting of zero gives "0"; SettingText relies on that
// difference.
QString BeforeText(const ReaderRecord& r, const ParamSpec& s) {
    return r.before ? QString::number(SettingValue(*r.before, s)) : QString();
}

QString AfterText(const ReaderRecord& r, const ParamSpec& s) {
    return r.after ? QString::number(SettingValue(*r.after, s)) : QString();
}

QString SettingText(const ReaderRecord& r, const ParamSpec& s) {
    const QString before = BeforeText(r, s), after = AfterText(r, s);
    // 5 before and 7 after give "5 → 7"; 5 and 5 give "5"; where only one side exists, that one is
    // shown, and with neither the text is empty.
    if (before.isEmpty() || after.isEmpty() || before == after)
        return after.isEmpty() ? before : after;
    return before + kArrow + after;
}

} // namespace zel::commission
