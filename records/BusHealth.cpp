/*
 * Turns the probe and read counters of one bus's readers into verdicts and advice. JudgeBus sorts
 * the inputs by reader number, drops those with nothing sent and hands the rest to Judge, which
 * works on the BusHealth in place. Judge rates each reader by its own counts first, then compares
 * the readers with one another; an earlier finding can switch off a later one or take a reader out
 * of it. Judge keeps pointers into the readers vector, so that vector must not grow or be
 * reordered while it runs.
 */
#include "records/BusHealth.h"

#include "records/ReportFacts.h"

#include <algorithm>
#include <functional>

namespace zel::commission {

using namespace health;

namespace {

const QString kDash = QStringLiteral("\u2013");
const QString kCheckFormat = QStringLiteral("is the converter set to 9600 baud 8N2?");
const QString kCheckSlow =
    QStringLiteral("check its power supply; a reader this slow may be failing");

// One decimal is kept only between 0 and 1, so that a small loss does not round away: 0.4 gives
// "0.4 %", 12.6 gives "13 %".
QString Pct(double v) {
    return QString::number(v < 1 && v > 0 ? std::round(v * 10) / 10 : std::round(v)) + " %";
}

// Compares the rounded texts, not the values, so 10.1 and 10.3 give "10 %" once. Otherwise the low
// end loses its two-character " %": 10 and 25 give "10–25 %".
QString PctRange(double low, double high) {
    const QString a = Pct(low), b = Pct(high);
    return a == b ? a : a.chopped(2) + kDash + b;
}

// Below 10 ms one decimal is kept: 3.46 gives "3.5 ms", 12.6 gives "13 ms". AllGood cuts the three
// characters of " ms" off again, so the suffix must keep that length.
QString Ms(double v) {
    return QString::number(v < 10 ? std::round(v * 10) / 10 : std::round(v)) + " ms";
}

// Takes a copy because sorting reorders it. An even count averages the middle two: 2, 4, 10, 20
// gives 7. An empty list gives 0, so a caller has to tell that from a real median itself.
double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Adds the counters only; the round trip summary in the result stays that of `a`, because medians
// and percentiles cannot be added. Without `b` the result is `a` alone.
ReaderLinkStats Sum(const ReaderLinkStats& a, const std::optional<ReaderLinkStats>& b) {
    if (!b)
        return a;
    ReaderLinkStats s = a;
    s.sent += b->sent;
    s.inTime += b->inTime;
    s.late += b->late;
    s.noReply += b->noReply;
    for (size_t i = 0; i < s.refused.size(); ++i)
        s.refused[i] += b->refused[i];
    s.strayFrames += b->strayFrames;
    s.strayBytes += b->strayBytes;
    return s;
}

// Relies on the enumerators of Verdict being ordered from good to bad, so that a later, milder
// finding cannot lower a verdict.
void Worsen(Verdict& v, Verdict to) {
    v = std::max(v, to);
}

void Say(QString& advice, const QString& what) {
    advice += (advice.isEmpty() ? "" : "; ") + what;
}

std::vector<int> Numbers(const std::vector<ReaderHealth*>& readers) {
    std::vector<int> out;
    for (const ReaderHealth* r : readers)
        out.push_back(r->reader);
    return out;
}

// The findings over a bus's readers, sorted by number, each with its fix.
class Judge {
public:
    // A reader is answering after a single answer in time and silent only with none at all. The
    // lists point into h.readers, which must be filled and sorted before this runs.
    explicit Judge(BusHealth& h) : FBus(h) {
        for (ReaderHealth& r : h.readers)
            if (r.Sent() > 0)
                (r.Answered() > 0 ? FAnswering : FSilent).push_back(&r);
    }

    // The order matters: Own sets the readers' first verdicts, and Several must come before
    // Segment, Scattered, Slow and Noise because these leave out the readers it has explained.
    void Run() {
        FBus.anyAnswered = !FAnswering.empty();
        for (ReaderHealth& r : FBus.readers)
            Own(r);
        // With no answer from any reader there is nothing to compare, so the one finding points at
        // what they all share and the rest is skipped.
        if (!FBus.anyAnswered) {
            if (!FSilent.empty())
                Finding(Verdict::Bad,
                        "no reader answers: check the port, the converter's power and its line "
                        "(9600 baud 8N2) and the cable to the first reader");
            return;
        }
        const bool format = Format();
        Several(format);
        // Damage at nearly every reader says nothing about a place on the cable, so Format
        // switches off both searches for one. Scattered is the fallback when the losses do not
        // form a run.
        if (!format && !Segment())
            Scattered();
        Slow();
        Noise();
        if (FBus.advice.isEmpty())
            Finding(Verdict::Good, AllGood());
    }

private:
    // A loss of exactly kGoodLostPct still counts as none, here and wherever a finding says that
    // other readers lose "none".
    static bool Loses(const ReaderHealth& r) { return r.LostPct() > kGoodLostPct; }

    // Raises the verdict of the bus only; a finding that concerns single readers has to change
    // their verdicts and advice itself.
    void Finding(Verdict v, const QString& text) {
        Worsen(FBus.verdict, v);
        FBus.advice << text;
    }

    // What the reader's own counts say.
    void Own(ReaderHealth& r) {
        if (r.Sent() == 0)
            return;
        if (r.Answered() == 0) {
            r.verdict = Verdict::Bad;
            Say(r.advice, "does not answer: check its power, its number and its cable");
        } else if (Loses(r)) {
            // Only a loss above kGoodLostPct gets here; from kBadLostPct upwards it is bad, in
            // between marginal.
            r.verdict = r.LostPct() >= kBadLostPct ? Verdict::Bad : Verdict::Marginal;
            Say(r.advice, "loses " + Pct(r.LostPct()) + " (" + LostParts(r) + ")");
        }
        // The bus is never rated better than its worst reader, even if no finding for the bus
        // follows.
        Worsen(FBus.verdict, r.verdict);
    }

    // Splits the lost requests by cause. With 10 sent, 6 answered, 2 without a reply and 1 late,
    // the text is "4 of 10: 2 without a reply, 1 late, 1 refused".
    static QString LostParts(const ReaderHealth& r) {
        QStringList parts;
        const uint32_t none = r.probes.noReply + (r.reads ? r.reads->noReply : 0);
        if (none > 0)
            parts << QString::number(none) + " without a reply";
        if (r.Late() > 0)
            parts << QString::number(r.Late()) + " late";
        if (r.Garbled() > 0)
            parts << QString::number(r.Garbled()) + " garbled";
        // The remainder is what was refused for causes other than checksum or length. The
        // subtraction is unsigned, so each request may be counted under one outcome only, or it
        // would wrap to a huge number.
        const uint32_t other = r.Sent() - r.Answered() - none - r.Late() - r.Garbled();
        if (other > 0)
            parts << QString::number(other) + " refused";
        return QString::number(r.Sent() - r.Answered()) + " of " + QString::number(r.Sent()) +
               ": " + parts.join(", ");
    }

    // Damaged bytes at (nearly) every reader: the line itself, not one reader.
    bool Format() {
        std::vector<ReaderHealth*> garbled;
        for (ReaderHealth* r : FAnswering)
            if (r->Garbled() > 0)
                garbled.push_back(r);
        // Two garbled readers are the minimum, since one alone may be a fault of that reader; the
        // share is taken of the answering readers, as silent ones have no replies to judge.
        if (garbled.size() < 2 ||
            static_cast<double>(garbled.size()) < kEverywhereShare * FAnswering.size())
            return false;
        for (ReaderHealth* r : garbled)
            Say(r->advice, "bad checksums: " + kCheckFormat);
        Finding(Verdict::Marginal,
                QStringLiteral("bad checksums at %1 of %2 readers: the line's format may differ: ")
                        .arg(garbled.size())
                        .arg(FAnswering.size()) +
                    kCheckFormat);
        return true;
    }

    // Two replies to one request, or garbled replies at one number only.
    void Several(bool format) {
        std::vector<ReaderHealth*> garbled;
        for (ReaderHealth* r : FAnswering)
            if (r->Garbled() > 0)
                garbled.push_back(r);
        for (ReaderHealth* r : FAnswering) {
            // Stray frames are evidence enough on their own. Garbled replies count only if exactly
            // one reader has them, it loses requests too, and at least one other answering reader
            // shows that the line itself works.
            const bool twice = r->StrayFrames() >= kSeveralReplies;
            const bool alone = !format && garbled.size() == 1 && garbled[0] == r &&
                               FAnswering.size() >= 2 && Loses(*r);
            if (!twice && !alone)
                continue;
            const QString text = "several readers may answer at " + QString::number(r->reader) +
                                 ": connect them one at a time and renumber all but one";
            r->verdict = Verdict::Bad;
            // Replaces the advice from Own instead of adding to it, as the collision explains the
            // loss. The section call keeps what precedes the first ": ", so the reader's text ends
            // at "several readers may answer at 5" without the fix.
            r->advice = (twice ? "two replies to one request " : "garbled replies ") +
                        QString::number(twice ? r->StrayFrames() : r->Garbled()) +
                        " times: " + text.section(": ", 0, 0);
            // From here on Line and Slow pass over this reader, so its losses and timing are not
            // blamed on the cable or the power supply.
            FSeveral.push_back(r);
            Finding(Verdict::Bad, text);
        }
    }

    bool Explained(const ReaderHealth* r) const {
        return std::find(FSeveral.begin(), FSeveral.end(), r) != FSeveral.end();
    }

    // The probed readers in order, without those another finding explains.
    std::vector<ReaderHealth*> Line() const {
        // Silent readers stay in, since a dead stretch is what Segment looks for. The order is by
        // number, and the findings treat it as the order along the cable.
        std::vector<ReaderHealth*> line;
        for (ReaderHealth& r : FBus.readers)
            if (r.Sent() > 0 && !Explained(&r))
                line.push_back(&r);
        return line;
    }

    // Where a run of readers that show `bad` begins, with none before it: after a cable or a
    // terminator. Nothing when there is no such run.
    static std::optional<size_t> RunFrom(const std::vector<ReaderHealth*>& line,
                                         const std::function<bool(const ReaderHealth&)>& bad) {
        // Example with six readers, of which the third, fourth and sixth are bad: first is 2, the
        // run is the last 4, and 3 of these 4 show it, a share of 0.75 to hold against
        // kSegmentShare.
        size_t first = 0;
        while (first < line.size() && !bad(*line[first]))
            ++first;
        const size_t run = line.size() - first;
        // If the first reader is already bad there is no good one to name the cable after, and a
        // single bad reader at the end is no run. Callers rely on the result being at least 1.
        if (first == 0 || run < 2)
            return std::nullopt;
        const auto showing = std::count_if(line.begin() + first, line.end(),
                                           [&](const ReaderHealth* r) { return bad(*r); });
        if (static_cast<double>(showing) < kSegmentShare * run)
            return std::nullopt;
        return first;
    }

    bool Segment() {
        const std::vector<ReaderHealth*> line = Line();
        const auto from = RunFrom(line, Loses);
        if (!from)
            return false;
        // Never empty, because RunFrom does not return 0; before.back() below depends on that.
        const std::vector<ReaderHealth*> before(line.begin(), line.begin() + *from);
        const std::vector<ReaderHealth*> after(line.begin() + *from, line.end());
        const QString cable = QString::number(before.back()->reader);
        const bool dead = std::all_of(after.begin(), after.end(),
                                      [](const ReaderHealth* r) { return r->Answered() == 0; });
        // Starting from the opposite ends is fine because the first reader of the run is known to
        // lose, so both values get set.
        double low = 100, high = 0;
        for (const ReaderHealth* r : after)
            if (Loses(*r)) {
                low = std::min(low, r->LostPct());
                high = std::max(high, r->LostPct());
            }
        const QString fix =
            dead ? "check the cable after reader " + cable + " (cut, or a loose connector)"
                 : "check the cable and the terminator after reader " + cable;
        // The run may contain readers without loss, as only a share of it has to be bad; those get
        // no advice.
        for (ReaderHealth* r : after)
            if (Loses(*r))
                Say(r->advice, "as the readers after " + cable + " do: " + fix);
        const QString what =
            dead ? " do not answer, " + RangesText(Numbers(before)) + " do: "
                 : " lose " + PctRange(low, high) + ", " + RangesText(Numbers(before)) + " none: ";
        Finding(Verdict::Marginal, RangesText(Numbers(after)) + what + fix);
        return true;
    }

    void Scattered() {
        std::vector<ReaderHealth*> losing;
        double low = 100, high = 0;
        const std::vector<ReaderHealth*> line = Line();
        // Silent readers are left out here, having their advice from Own, but they still count in
        // line.size(), so one of them is enough to rule out "every reader loses".
        for (ReaderHealth* r : line)
            if (Loses(*r) && r->Answered() > 0) {
                losing.push_back(r);
                low = std::min(low, r->LostPct());
                high = std::max(high, r->LostPct());
            }
        if (losing.empty())
            return;
        if (losing.size() == line.size() && line.size() >= 2) {
            Finding(Verdict::Marginal, "every reader loses " + PctRange(low, high) +
                                           ": check the converter, its cable and the "
                                           "terminators at both ends of the bus");
            return;
        }
        const QString who = losing.size() == 1 ? "reader " + QString::number(losing[0]->reader)
                                               : RangesText(Numbers(losing));
        // On a bus of one reader there are no others to compare it with.
        const QString others = line.size() > 1 ? ", the others none" : "";
        Finding(Verdict::Marginal,
                who + (losing.size() == 1 ? " loses " : " lose ") + PctRange(low, high) + others +
                    ": check " + (losing.size() == 1 ? "its" : "their") + " cable and connectors");
    }

    void Slow() {
        for (ReaderHealth* r : FAnswering) {
            if (Explained(r) || r->probes.rtt.count == 0)
                continue;
            // The reader's own median is left out of the comparison, so that on a bus of few
            // readers a slow one does not raise the value it is measured against.
            std::vector<double> others;
            for (const ReaderHealth* o : FAnswering)
                if (o != r && o->probes.rtt.count > 0)
                    others.push_back(o->probes.rtt.medianMs);
            const RttSummary& t = r->probes.rtt;
            const double typical = Median(others);
            // Both limits must be passed: the factor alone would flag tiny differences on a quick
            // bus, and the margin alone ordinary spread on a slow one. The erratic check comes
            // second and compares the reader with its own median, so it also works when there are
            // no others.
            if (!others.empty() && t.medianMs > kSlowFactor * typical &&
                t.medianMs > typical + kSlowMarginMs) {
                Worsen(r->verdict, Verdict::Marginal);
                Say(r->advice,
                    "round trip " + Ms(t.medianMs) + ", others " + Ms(typical) + ": " + kCheckSlow);
                Finding(Verdict::Marginal, "reader " + QString::number(r->reader) +
                                               ": round trip " + Ms(t.medianMs) + ", others " +
                                               Ms(typical) + ": " + kCheckSlow);
            } else if (t.p95Ms > kErraticFactor * t.medianMs &&
                       t.p95Ms > t.medianMs + kSlowMarginMs) {
                Worsen(r->verdict, Verdict::Marginal);
                const QString text = "round trip erratic: median " + Ms(t.medianMs) + ", 95 % " +
                                     Ms(t.p95Ms) + ", most " + Ms(t.maxMs);
                Say(r->advice, text + ": " + kCheckSlow);
                Finding(Verdict::Marginal,
                        "reader " + QString::number(r->reader) + ": " + text + ": " + kCheckSlow);
            }
        }
    }

    void Noise() {
        const BusLinkStats& l = FBus.link;
        // Stray bytes alone are not enough; resynchronisations must reach a share of the frames.
        // With no frames at all that limit is 0, so any stray byte passes.
        if (l.strayBytes == 0 ||
            static_cast<double>(l.resyncs) < kNoisyShare * static_cast<double>(l.frames))
            return;
        const QString counts = QString::number(l.strayBytes) + " stray bytes, " +
                               QString::number(l.resyncs) + " resynchronisations";
        const std::vector<ReaderHealth*> line = Line();
        // The counts in the text are those of the whole bus; the stray bytes per reader serve only
        // to find where the noise begins.
        const auto from = RunFrom(line, [](const ReaderHealth& r) {
            return r.probes.strayBytes + (r.reads ? r.reads->strayBytes : 0) > 0;
        });
        if (from) {
            const std::vector<ReaderHealth*> after(line.begin() + *from, line.end());
            Finding(Verdict::Marginal, "noise at " + RangesText(Numbers(after)) + " (" + counts +
                                           "): check the shield and the cable after reader " +
                                           QString::number(line[*from - 1]->reader));
            return;
        }
        Finding(Verdict::Marginal, "noise on the line (" + counts +
                                       "): check the shield, the ground and the terminators");
    }

    QString AllGood() const {
        double low = 1e9, high = 0;
        for (const ReaderHealth* r : FAnswering) {
            low = std::min(low, r->probes.rtt.medianMs);
            high = std::max(high, r->probes.rtt.medianMs);
        }
        // Compares the rounded texts, so 3.41 and 3.44 give "3.4 ms" once, while 3.4 and 12.6 give
        // "3.4–13 ms".
        const QString rtt = Ms(low) == Ms(high) ? Ms(low) : Ms(low).chopped(3) + kDash + Ms(high);
        return QStringLiteral("%1 reader(s) answer every request, round trip %2")
            .arg(FAnswering.size())
            .arg(rtt);
    }

    BusHealth& FBus;
    std::vector<ReaderHealth*> FAnswering, FSilent, FSeveral;
};

} // namespace

const char* VerdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::Good:
        return "good";
    case Verdict::Marginal:
        return "marginal";
    case Verdict::Bad:
        return "bad";
    }
    return "?";
}

uint32_t ReaderHealth::Sent() const {
    return Sum(probes, reads).sent;
}

uint32_t ReaderHealth::Answered() const {
    return Sum(probes, reads).inTime;
}

double ReaderHealth::LostPct() const {
    return Sum(probes, reads).LostPct();
}

uint32_t ReaderHealth::BadChecksums() const {
    return Sum(probes, reads).Refused(RefusalCause::Checksum);
}

// A wrong checksum and a wrong length both count as damage on the line; replies refused for any
// other cause do not.
uint32_t ReaderHealth::Garbled() const {
    const ReaderLinkStats s = Sum(probes, reads);
    return s.Refused(RefusalCause::Checksum) + s.Refused(RefusalCause::Length);
}

uint32_t ReaderHealth::Late() const {
    return Sum(probes, reads).late;
}

uint32_t ReaderHealth::StrayFrames() const {
    return Sum(probes, reads).strayFrames;
}

BusHealth JudgeBus(const QString& bus, std::vector<ReaderHealthInput> readers,
                   const BusLinkStats& link) {
    // The search for a run of bad readers and the ranges in the texts need ascending numbers.
    std::sort(
        readers.begin(), readers.end(),
        [](const ReaderHealthInput& a, const ReaderHealthInput& b) { return a.reader < b.reader; });
    BusHealth h;
    h.bus = bus;
    h.link = link;
    // A reader the check never reached (it was stopped first) has nothing to be judged by.
    for (const ReaderHealthInput& in : readers)
        if (in.probes.sent > 0 || (in.reads && in.reads->sent > 0))
            h.readers.push_back({in.reader, in.probes, in.reads, Verdict::Good, {}});
    // Must follow the last push_back, since Judge stores addresses of the elements.
    Judge(h).Run();
    return h;
}

} // namespace zel::commission
