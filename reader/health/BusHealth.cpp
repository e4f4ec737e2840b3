/*
 * Turns the counts of a bus check into a verdict and advice, for each reader and for the bus as a
 * whole. JudgeBus sorts the readers by number and hands them to a Judge, which first judges each
 * reader by its own counts and then looks for causes that several readers share. Findings made
 * early mark the readers they explain, and the later cable and slowness findings pass those over,
 * so the order of the calls in Run matters. Verdicts only ever get worse on the way.
 * ReaderVerdictLines then turns the result into text for the readers that are not good.
 */
#include "reader/health/BusHealth.h"

#include "reader/AddressList.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace zel::commission {

using namespace health;

namespace {

const QString kDash = QStringLiteral("\u2013");
const QString kCheckFormat = QStringLiteral("is the converter set to 9600 baud 8N2?");
// What a slow round trip may mean: measured, not known.
const QString kSlowMeans =
    QStringLiteral("this may be a reader failing or short of power, or something on the way "
                   "that holds its replies: check its power supply, then try it connected alone");
const QString kWrongLine =
    QStringLiteral("bytes arrived that are no reply: the line's speed or format is probably not "
                   "9600 8N2; `zelctl doctor` / Line check\u2026");

QString Pct(double v) {
    return QString::number(v < 1 && v > 0 ? std::round(v * 10) / 10 : std::round(v)) + " %";
}

// The first " %" (two characters) is cut off, so 5 and 36 share one sign. Two values that round to
// the same text are shown once.
QString PctRange(double low, double high) {
    const QString a = Pct(low), b = Pct(high);
    return a == b ? a : a.chopped(2) + kDash + b;
}

// Callers that build a range cut the last three characters, so the " ms" ending must keep its
// length.
QString Ms(double v) {
    return QString::number(v < 10 ? std::round(v * 10) / 10 : std::round(v)) + " ms";
}

// Takes a copy because it sorts. An even count averages the middle two: 10, 20, 30 and 100 give
// 25. An empty list gives 0, so callers must check for one if 0 would mislead.
double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Adds the reads' counts to the probes'. What is not added here, such as answeredBy and the
// round-trip summaries, stays as the probes have it, so those must be taken from the part they
// belong to. A counter added to the stats needs a line here too, or the reads' share of it is
// lost.
ReaderLinkStats Sum(const ReaderLinkStats& a, const std::optional<ReaderLinkStats>& b) {
    if (!b)
        return a;
    ReaderLinkStats s = a;
    s.sent += b->sent;
    s.inTime += b->inTime;
    s.late += b->late;
    s.noReply += b->noReply;
    // The causes are matched by their index, so both arrays must be in the same order of causes.
    for (size_t i = 0; i < s.refused.size(); ++i)
        s.refused[i] += b->refused[i];
    s.strayFrames += b->strayFrames;
    s.strayBytes += b->strayBytes;
    s.garbledTurns += b->garbledTurns;
    s.otherNumber += b->otherNumber;
    s.answeredOther += b->answeredOther;
    s.afterStray += b->afterStray;
    return s;
}

// Relies on the verdicts comparing from best to worst: the larger one wins, so a later, milder
// finding never lifts an earlier one.
void Worsen(Verdict& v, Verdict to) {
    v = std::max(v, to);
}

// Appends, with "; " between the parts. Findings that know the real cause assign to the advice
// instead, to drop what was said before.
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
    // Sorts the readers into those that answered at least once and those that never did; one that
    // was sent nothing goes into neither list. The lists hold pointers into h.readers, so that
    // vector must not grow or be reordered while the Judge is in use.
    explicit Judge(BusHealth& h) : FBus(h) {
        for (ReaderHealth& r : h.readers)
            if (r.Sent() > 0)
                (r.Answered() > 0 ? FAnswering : FSilent).push_back(&r);
    }

    void Run() {
        FBus.anyAnswered = !FAnswering.empty();
        // Runs first: the findings below add to each reader's own advice or replace it, and would
        // be overwritten or mixed up if it came later.
        for (ReaderHealth& r : FBus.readers)
            Own(r);
        // Both run before the test for a silent bus, because garbled or late replies explain why
        // nobody answers in time. The advice about port and power is given only when neither does.
        const bool line = WrongLine();
        const bool late = Late();
        if (!FBus.anyAnswered) {
            if (!FSilent.empty() && !line && !late)
                Finding(Verdict::Bad,
                        "no reader answers: check the port, the converter's power and its line "
                        "(9600 baud 8N2) and the cable to the first reader");
            // The remaining findings compare readers that answer, so they have nothing to work on
            // here.
            return;
        }
        // Once the line itself is found wrong, Format is not asked, so the same cause is not
        // reported twice.
        const bool format = line || Format();
        // OtherNumber goes before Several, Segment and Scattered because it marks readers as
        // explained, and those three then pass them over.
        OtherNumber();
        Several(format);
        // Losses are blamed on cables only if the line's format does not account for them, and on
        // single readers only if they do not begin at one place along the bus.
        if (!format && !Segment())
            Scattered();
        Slow();
        Near();
        Noise();
        if (FBus.advice.isEmpty())
            Finding(Verdict::Good, AllGood());
    }

private:
    // A loss of exactly kGoodLostPct still passes. A reader that never answers loses too, so
    // Segment can take silent readers and lossy ones as one run.
    static bool Loses(const ReaderHealth& r) { return r.LostPct() > kGoodLostPct; }

    // Keeps the bus's verdict and its list of advice in step: each line added also counts towards
    // the verdict.
    void Finding(Verdict v, const QString& text) {
        Worsen(FBus.verdict, v);
        FBus.advice << text;
    }

    // What the reader's own counts say.
    void Own(ReaderHealth& r) {
        if (r.Sent() == 0)
            return;
        // A silent reader gets one reason, the most telling first: late replies show that it is
        // there, garbled turns point to the line, replies under another number to a wrong setting.
        // Only when none of these fits is it said not to answer.
        if (r.Answered() == 0) {
            r.verdict = Verdict::Bad;
            if (r.Late() > 0)
                Say(r.advice, "answers late: " + LateText(r));
            else if (MostlyGarbled(r))
                Say(r.advice, "its turns brought bytes that are no reply (" +
                                  QString::number(r.GarbledTurns()) + " of " +
                                  QString::number(r.Sent()) + ")");
            else if (r.probes.otherNumber + (r.reads ? r.reads->otherNumber : 0) > 0)
                Say(r.advice, "answered only under another number");
            else
                Say(r.advice, "does not answer: check its power, its number and its cable");
        } else if (Loses(r)) {
            // The loss alone is a weak measure after few rounds, so the verdict also looks at the
            // range the true loss probably lies in.
            const LossMargin m = r.Margin();
            QString said = "loses " + Pct(r.LostPct()) + " (" + LostParts(r) + "; " +
                           PctRange(m.lowPct, m.highPct) + " at 95 % confidence)";
            // Bad only when even the low end of the range reaches the bad line; until then the
            // loss counts as marginal.
            if (m.lowPct >= kBadLostPct) {
                r.verdict = Verdict::Bad;
            } else {
                r.verdict = Verdict::Marginal;
                // The range crosses one of the two lines, so more rounds could change the verdict.
                // If it reaches the bad line, that is the doubt named, even when it reaches down
                // to the good line as well.
                if (m.highPct >= kBadLostPct || m.lowPct <= kGoodLostPct)
                    said += ": too few rounds to tell " +
                            QString(m.highPct >= kBadLostPct ? "marginal from bad"
                                                             : "good from marginal") +
                            ", run more (--rounds " + QString::number(MoreRounds(r)) + ")";
            }
            Say(r.advice, said);
        } else if (r.Answered() < r.Sent() && r.Margin().highPct >= kBadLostPct) {
            // The loss is small enough to pass, but its range still reaches the bad line. This
            // branch needs at least one lost request: after few rounds even a reader that lost
            // nothing has a wide range, and would otherwise be marked down for it.
            r.verdict = Verdict::Marginal;
            Say(r.advice, "loses " + Pct(r.LostPct()) + " (" + LostParts(r) +
                              "): too few rounds to tell, run more (--rounds " +
                              QString::number(MoreRounds(r)) + ")");
        }
        // The bus is never better than its worst reader, even when no finding for the bus as a
        // whole comes of it.
        Worsen(FBus.verdict, r.verdict);
    }

    // More of its turns garbled than answered, and a good share of its requests: a reader
    // asked with both probes answers one of them at most.
    static bool MostlyGarbled(const ReaderHealth& r) {
        // Both tests are needed: the first keeps out readers that mostly answer, the second those
        // with a stray garbled turn or two among many silent ones.
        return r.GarbledTurns() > r.Answered() && r.GarbledTurns() >= kGarbledTurnsShare * r.Sent();
    }

    // Rounds that would pin a loss like this one to within a few points.
    static int MoreRounds(const ReaderHealth& r) {
        // Four times the requests sent, as a range's width shrinks roughly with the square root of
        // their number, so this about halves it. 20 sent asks for 200, the least; 100 sent asks
        // for 400.
        return std::max(200, static_cast<int>(r.Sent()) * 4);
    }

    // Gives, for example, "3 of 20 replies after the limit of 100 ms, round trip 120 to 180 ms",
    // with a dash for the "to". The limit is left out when it is 0, the round trip when no late
    // reply was timed.
    QString LateText(const ReaderHealth& r) const {
        const RttSummary& l = r.probes.lateRtt;
        QString text = QString::number(r.Late()) + " of " + QString::number(r.Sent()) +
                       " replies after the limit";
        if (FBus.limitMs > 0)
            text += " of " + Ms(FBus.limitMs);
        if (l.count > 0)
            text += ", round trip " + (Ms(l.minMs) == Ms(l.maxMs)
                                           ? Ms(l.minMs)
                                           : Ms(l.minMs).chopped(3) + kDash + Ms(l.maxMs));
        return text;
    }

    // The margins of the losses when the rounds run cannot tell on which side of a line they
    // are: " (5–36 % at 95 % confidence: too few rounds to tell marginal from bad; ...)".
    static QString MarginNote(const std::vector<ReaderHealth*>& losing) {
        // Starts with the ends swapped, so that the first reader sets both.
        double low = 100, high = 0;
        bool undecided = false;
        int more = 0;
        for (const ReaderHealth* r : losing) {
            const LossMargin m = r->Margin();
            low = std::min(low, m.lowPct);
            high = std::max(high, m.highPct);
            // One undecided reader is enough for the note, but the range shown spans the margins
            // of all the losing readers.
            undecided = undecided || (m.lowPct < kBadLostPct && m.highPct >= kBadLostPct);
            // The largest number of rounds any of them asks for, so that one new run serves them
            // all.
            more = std::max(more, MoreRounds(*r));
        }
        if (!undecided)
            return {};
        return " (" + PctRange(low, high) +
               " at 95 % confidence: too few rounds to tell marginal from bad; run more, "
               "--rounds " +
               QString::number(more) + ")";
    }

    // Splits the lost requests by what became of them, as in "5 of 20: 2 without a reply, 1 late,
    // 1 garbled, 1 refused". Parts that are zero are left out.
    static QString LostParts(const ReaderHealth& r) {
        QStringList parts;
        const uint32_t none = r.probes.noReply + (r.reads ? r.reads->noReply : 0);
        if (none > 0)
            parts << QString::number(none) + " without a reply";
        if (r.Late() > 0)
            parts << QString::number(r.Late()) + " late";
        if (r.Garbled() > 0)
            parts << QString::number(r.Garbled()) + " garbled";
        // What the other parts leave over, here 20 - 15 - 2 - 1 - 1 = 1. Each request must be
        // counted under one outcome only, since the unsigned subtraction would wrap round below
        // zero.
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
        // A single garbled reader says nothing of the line, whatever its share; on a bus of one it
        // would be "every reader".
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
        // Tells Run to leave out the cable findings, and Several not to take garbled replies for
        // overlapping ones.
        return true;
    }

    // Most readers' turns brought bytes that became no reply: the line's speed or format, not
    // readers without power. With nobody answering, one such reader is enough.
    bool WrongLine() {
        std::vector<ReaderHealth*> garbled;
        size_t heard = 0; // readers whose turns brought anything
        uint32_t turns = 0, sent = 0, bytes = 0;
        for (ReaderHealth& r : FBus.readers) {
            if (MostlyGarbled(r))
                garbled.push_back(&r);
            // Readers that brought nothing at all are not counted, so unplugged ones cannot hide a
            // fault that all the others show.
            if (r.Answered() > 0 || r.GarbledTurns() > 0)
                ++heard;
        }
        const bool most =
            garbled.size() >= 2 && static_cast<double>(garbled.size()) >= kEverywhereShare * heard;
        // Goes on when most of the readers heard are garbled, or when nobody answers and at least
        // one is.
        if (!most && !(FAnswering.empty() && !garbled.empty()))
            return false;
        for (ReaderHealth* r : garbled) {
            turns += r->GarbledTurns();
            sent += r->Sent();
            bytes += r->StrayBytes();
            FSeveral.push_back(r); // explained: the line, not the reader
        }
        Finding(Verdict::Bad, QStringLiteral("garbled turns at %1 (%2 of %3 turns, %4 bytes): ")
                                      .arg(RangesText(Numbers(garbled)))
                                      .arg(turns)
                                      .arg(sent)
                                      .arg(bytes) +
                                  kWrongLine);
        return true;
    }

    // Null when the number was not part of the check, or was never asked.
    ReaderHealth* At(int number) {
        for (ReaderHealth& r : FBus.readers)
            if (r.reader == number)
                return &r;
        return nullptr;
    }

    // Requests to one number answered under another: that reader answers for both.
    void OtherNumber() {
        for (ReaderHealth& r : FBus.readers) {
            const uint32_t other = r.probes.otherNumber + (r.reads ? r.reads->otherNumber : 0);
            // Under half of its requests is not enough to blame a number: of 10 requests, 4
            // answered by another are passed over, 5 are reported.
            if (other == 0 || other * 2 < r.Sent())
                continue;
            // Taken from the part of the check that saw the other number, as Sum does not merge
            // answeredBy. The reads go first if both did.
            const int by =
                r.reads && r.reads->otherNumber > 0 ? r.reads->answeredBy : r.probes.answeredBy;
            const QString n = QString::number(r.reader), b = QString::number(by);
            FSeveral.push_back(&r);
            // The reader that answered may not be among those checked; then only the bus's finding
            // names it.
            if (ReaderHealth* answering = At(by)) {
                FSeveral.push_back(answering);
                Worsen(answering->verdict, Verdict::Bad);
                Say(answering->advice,
                    "answers requests to " + n + " too (" + QString::number(other) + " times)");
            }
            // Replaces what Own wrote, because "does not answer" would send the operator to the
            // power supply and the cable.
            r.advice = "requests to " + n + " answered by reader " + b + " (" +
                       QString::number(other) + " of " + QString::number(r.Sent()) + ")";
            Finding(Verdict::Bad, "reader " + b + " answers requests to " + n + " too (" +
                                      QString::number(other) + " times)" +
                                      (r.Answered() == 0 ? ", none at " + n + " itself" : "") +
                                      ": check reader " + b +
                                      "'s number, or whether a second "
                                      "reader set to " +
                                      n + " answers as " + b);
        }
    }

    // Two replies to one request: a second reader at the number, or one that sends its
    // replies twice.
    // Garbled replies at one number alone mostly of the wrong length: two replies overlapping
    // on the line change its length; a bit damaged on the way mostly breaks the checksum.
    void Several(bool format) {
        std::vector<ReaderHealth*> garbled;
        // Counted first, because overlapping replies are only suspected when a single reader on
        // the bus is garbled.
        for (ReaderHealth* r : FAnswering)
            if (r->Garbled() > 0)
                garbled.push_back(r);
        for (ReaderHealth* r : FAnswering) {
            const QString n = QString::number(r->reader);
            // Garbled covers bad checksums and wrong lengths, so the rest are the wrong lengths:
            // 12 garbled with 3 bad checksums leave 9.
            const uint32_t length = r->Garbled() - r->BadChecksums();
            // All of this must hold: the line's format is not to blame, this reader alone is
            // garbled while others answer, its loss matters, and wrong lengths outnumber bad
            // checksums, as 9 do 3. A lone answering reader cannot qualify, having no neighbour to
            // show that the line is good.
            const bool overlapping = !format && garbled.size() == 1 && garbled[0] == r &&
                                     FAnswering.size() >= 2 && Loses(*r) &&
                                     length > r->BadChecksums() && !Explained(r);
            if (overlapping) {
                r->verdict = Verdict::Bad;
                r->advice = "garbled replies " + QString::number(r->Garbled()) + " times, " +
                            QString::number(length) +
                            " of another length: several readers may answer at " + n;
                FSeveral.push_back(r);
                Finding(Verdict::Bad, "several readers may answer at " + n +
                                          ": its replies overlap (garbled, of another length): "
                                          "connect them one at a time and renumber all but one");
                // One finding for each reader: its stray frames would only tell the same story
                // again.
                continue;
            }
            if (Explained(r) || r->StrayFrames() == 0)
                continue;
            // Too few second replies to be sure of the cause, so the reader is marginal, and the
            // advice is to test it alone.
            if (r->StrayFrames() < kSeveralReplies) {
                Worsen(r->verdict, Verdict::Marginal);
                Say(r->advice, "one reply came twice");
                FSeveral.push_back(r);
                Finding(Verdict::Marginal,
                        "reader " + n + ": one reply came twice: a second reader may answer at " +
                            n + ", or it repeats its replies; check it again connected alone");
                continue;
            }
            // A copy of nearly every reply and never a garbled one: no second reader (whose
            // replies would overlap now and then), the reader or its converter repeats them.
            const bool copies = r->Garbled() == 0 && 2 * r->StrayFrames() >= r->Answered();
            // 40 answered with 20 or more second copies and nothing garbled counts as repeating;
            // 19 copies, or one garbled reply, counts as several readers.
            const QString text =
                copies ? "reader " + n + " sends its replies twice (" +
                             QString::number(r->StrayFrames()) +
                             " second copies, none garbled): a converter or repeater on the way, "
                             "or the reader itself; the access-control system may take a copy "
                             "for the next reply"
                       : "several readers may answer at " + n +
                             ": connect them one at a time and renumber all but one";
            r->verdict = Verdict::Bad;
            // Assigned, not added: the losses Own listed follow from this cause.
            r->advice = "two replies to one request " + QString::number(r->StrayFrames()) +
                        " times" +
                        (copies ? ": it repeats its replies"
                                : ": several readers may "
                                  "answer at " +
                                      n);
            FSeveral.push_back(r);
            Finding(Verdict::Bad, text);
        }
    }

    // Replies after the limit: the reader answers, late.
    bool Late() {
        bool any = false;
        for (ReaderHealth& r : FBus.readers) {
            // Late replies must make up at least half of what was lost. With 10 sent and 6 in
            // time, 2 late are enough and 1 is not; the other losses then have another cause.
            if (r.Late() == 0 || r.Late() * 2 < r.Sent() - r.Answered())
                continue;
            any = true;
            // Marked as explained, so Segment and Scattered do not blame the cable for a reader
            // that merely answers too slowly.
            FSeveral.push_back(&r);
            Finding(Verdict::Marginal,
                    "reader " + QString::number(r.reader) + " answers late: " + LateText(r) +
                        ": it answers, slowly; a longer --timeout takes its replies; " +
                        kSlowMeans);
        }
        // True keeps Run from saying that no reader answers when some do, after the limit.
        return any;
    }

    // Round trips near the limit: good today, late with a little more delay.
    void Near() {
        // Without a known limit there is nothing to be near to.
        if (FBus.limitMs == 0)
            return;
        std::vector<ReaderHealth*> near;
        double low = 1e9, high = 0;
        for (ReaderHealth* r : FAnswering) {
            const RttSummary& t = r->probes.rtt;
            // Judged by the median, so a few slow replies do not count. Readers that another
            // finding explains are included here, as a tight limit concerns them as well.
            if (t.count == 0 || t.medianMs < kNearLimitShare * FBus.limitMs)
                continue;
            Worsen(r->verdict, Verdict::Marginal);
            Say(r->advice,
                "round trip " + Ms(t.medianMs) + " of the " + Ms(FBus.limitMs) + " limit");
            near.push_back(r);
            low = std::min(low, t.medianMs);
            high = std::max(high, t.medianMs);
        }
        if (near.empty())
            return;
        // Compared as text, so values that round alike are shown once and not as a range.
        const QString rtt = Ms(low) == Ms(high) ? Ms(low) : Ms(low).chopped(3) + kDash + Ms(high);
        // "every reader" is kept for a bus where more than one answers; a lone reader is named by
        // its number.
        const QString who =
            near.size() == FAnswering.size() && near.size() > 1
                ? "every reader"
                : (near.size() == 1 ? "reader " : "readers ") + RangesText(Numbers(near));
        Finding(Verdict::Marginal, who + ": round trip " + rtt + ", near the " + Ms(FBus.limitMs) +
                                       " limit: a little slower and replies are late; find "
                                       "what delays them (a converter, a radio link, the "
                                       "network)");
    }

    // Compares pointers, so what is looked up must come from FBus.readers. A reader entered twice
    // makes no difference.
    bool Explained(const ReaderHealth* r) const {
        return std::find(FSeveral.begin(), FSeveral.end(), r) != FSeveral.end();
    }

    // The probed readers in order, without those another finding explains.
    std::vector<ReaderHealth*> Line() const {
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
        // Counts the readers before the first that shows it. With eight readers of which the last
        // three do, first is 5 and the run is 3 long.
        size_t first = 0;
        while (first < line.size() && !bad(*line[first]))
            ++first;
        const size_t run = line.size() - first;
        // With first at 0 there is no good reader before the run to name a cable by. A run of one
        // is that reader's own trouble, and a run of none means that nothing showed it.
        if (first == 0 || run < 2)
            return std::nullopt;
        const auto showing = std::count_if(line.begin() + first, line.end(),
                                           [&](const ReaderHealth* r) { return bad(*r); });
        // The run goes on to the end of the line and may hold some readers that do not show it, as
        // long as enough do.
        if (static_cast<double>(showing) < kSegmentShare * run)
            return std::nullopt;
        return first;
    }

    bool Segment() {
        // The order of the numbers is taken as the order along the cable; the advice is only as
        // good as that.
        const std::vector<ReaderHealth*> line = Line();
        const auto from = RunFrom(line, Loses);
        if (!from)
            return false;
        const std::vector<ReaderHealth*> before(line.begin(), line.begin() + *from);
        const std::vector<ReaderHealth*> after(line.begin() + *from, line.end());
        // RunFrom never returns 0, so there is a last reader before the run.
        const QString cable = QString::number(before.back()->reader);
        // Complete silence after one point suggests a break, while partial loss suggests a poor
        // contact or termination. One answer from any reader in the run rules out the break.
        const bool dead = std::all_of(after.begin(), after.end(),
                                      [](const ReaderHealth* r) { return r->Answered() == 0; });
        double low = 100, high = 0;
        // Readers in the run that do not lose are left out, or they would pull the low end down to
        // a loss that nobody is blamed for.
        for (const ReaderHealth* r : after)
            if (Loses(*r)) {
                low = std::min(low, r->LostPct());
                high = std::max(high, r->LostPct());
            }
        const QString fix =
            dead ? "check the cable after reader " + cable + " (cut, or a loose connector)"
                 : "check the cable and the terminator after reader " + cable;
        for (ReaderHealth* r : after)
            if (Loses(*r))
                Say(r->advice, "as the readers after " + cable + " do: " + fix);
        const QString what =
            dead ? " do not answer, " + RangesText(Numbers(before)) + " do: "
                 : " lose " + PctRange(low, high) + ", " + RangesText(Numbers(before)) + " none: ";
        std::vector<ReaderHealth*> losing;
        for (ReaderHealth* r : after)
            if (Loses(*r))
                losing.push_back(r);
        // Marginal does not soften anything: Own has already raised the bus to bad if any of these
        // readers was bad or silent.
        Finding(Verdict::Marginal, RangesText(Numbers(after)) + what + fix + MarginNote(losing));
        return true;
    }

    void Scattered() {
        std::vector<ReaderHealth*> losing;
        double low = 100, high = 0;
        const std::vector<ReaderHealth*> line = Line();
        // Silent readers are left out, as their own advice covers them and a loss of 100 % would
        // stretch the range. They still count in line, so a single one rules out "every reader".
        for (ReaderHealth* r : line)
            if (Loses(*r) && r->Answered() > 0) {
                losing.push_back(r);
                low = std::min(low, r->LostPct());
                high = std::max(high, r->LostPct());
            }
        if (losing.empty())
            return;
        // When all of them lose, the cause is sought in what they share. It takes two readers to
        // say so.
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
        Finding(Verdict::Marginal, who + (losing.size() == 1 ? " loses " : " lose ") +
                                       PctRange(low, high) + others + ": check " +
                                       (losing.size() == 1 ? "its" : "their") +
                                       " cable and connectors" + MarginNote(losing));
    }

    void Slow() {
        for (ReaderHealth* r : FAnswering) {
            if (Explained(r) || r->probes.rtt.count == 0)
                continue;
            // The reader's own time is kept out, so that on a small bus a slow reader does not
            // raise the measure it is held against. The median keeps one other slow reader from
            // doing much the same.
            std::vector<double> others;
            for (const ReaderHealth* o : FAnswering)
                if (o != r && o->probes.rtt.count > 0)
                    others.push_back(o->probes.rtt.medianMs);
            const RttSummary& t = r->probes.rtt;
            const double typical = Median(others);
            // Both tests must hold: the factor alone would flag tiny differences between very
            // quick readers, the margin alone small variations on a link that is slow for
            // everybody. A reader with no others to compare with can only be found erratic.
            if (!others.empty() && t.medianMs > kSlowFactor * typical &&
                t.medianMs > typical + kSlowMarginMs) {
                Worsen(r->verdict, Verdict::Marginal);
                // A delay the same every time points to a fixed one, a setting or a converter's.
                const bool steady = t.count >= 2 && t.p95Ms <= kSteadySpread * t.minMs;
                // Advice follows the steadiness: an unchanging delay suggests a fixed cause, a
                // varying one a reader in trouble.
                const QString seen = "round trip " + Ms(t.medianMs) + ", others " + Ms(typical) +
                                     (steady ? ", the same every time (" + Ms(t.minMs).chopped(3) +
                                                   kDash + Ms(t.maxMs) +
                                                   "): a delay this steady may be a fixed one "
                                                   "(a setting, or something on the way that "
                                                   "holds its replies) more than a failing "
                                                   "reader: try it connected alone, and check "
                                                   "its power supply"
                                             : ": " + kSlowMeans);
                Say(r->advice, seen);
                Finding(Verdict::Marginal, "reader " + QString::number(r->reader) + ": " + seen);
            } else if (t.p95Ms > kErraticFactor * t.medianMs &&
                       t.p95Ms > t.medianMs + kSlowMarginMs) {
                // Reached only when the reader is not slow overall, so it gets one of the two
                // findings and not both. Its median is ordinary, but its slowest replies lie far
                // above it.
                Worsen(r->verdict, Verdict::Marginal);
                const QString text = "round trip erratic: median " + Ms(t.medianMs) + ", 95 % " +
                                     Ms(t.p95Ms) + ", most " + Ms(t.maxMs);
                Say(r->advice, text + ": " + kSlowMeans);
                Finding(Verdict::Marginal,
                        "reader " + QString::number(r->reader) + ": " + text + ": " + kSlowMeans);
            }
        }
    }

    void Noise() {
        const BusLinkStats& l = FBus.link;
        // Stray bytes alone are not enough: the resynchronisations must also reach a share of the
        // frames, so that a long run is not marked down for a few of them. Compared as doubles to
        // keep the fraction.
        if (l.strayBytes == 0 ||
            static_cast<double>(l.resyncs) < kNoisyShare * static_cast<double>(l.frames))
            return;
        const QString counts = QString::number(l.strayBytes) + " stray bytes, " +
                               QString::number(l.resyncs) + " resynchronisations";
        const std::vector<ReaderHealth*> line = Line();
        const auto from = RunFrom(line, [](const ReaderHealth& r) {
            return r.probes.strayBytes + (r.reads ? r.reads->strayBytes : 0) > 0;
        });
        // Noise that starts partway along the bus can be given a place; otherwise the whole line
        // is named. The index is at least 1, so the reader before it exists.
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
        // Run calls this only after at least one reader has answered, so the starting values do
        // not reach the text.
        double low = 1e9, high = 0;
        for (const ReaderHealth* r : FAnswering) {
            low = std::min(low, r->probes.rtt.medianMs);
            high = std::max(high, r->probes.rtt.medianMs);
        }
        const QString rtt = Ms(low) == Ms(high) ? Ms(low) : Ms(low).chopped(3) + kDash + Ms(high);
        return QStringLiteral("%1 reader(s) answer every request, round trip %2")
            .arg(FAnswering.size())
            .arg(rtt);
    }

    BusHealth& FBus;
    // FSeveral holds the readers that some finding already explains, whatever the cause: a wrong
    // line, late replies, another number or two replies to one request. All three lists point into
    // FBus.readers.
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
    // Reached only by a value that is none of the verdicts. With no default in the switch,
    // compilers can warn when a verdict is added without a name.
    return "?";
}

// This and the counts below add probes and reads together on each call, so they follow any change
// to either part. Without reads they are the probes' alone.
uint32_t ReaderHealth::Sent() const {
    return Sum(probes, reads).sent;
}

uint32_t ReaderHealth::Answered() const {
    return Sum(probes, reads).inTime;
}

// Worked out on the summed counts and not averaged from two percentages, so the part with more
// requests weighs more.
double ReaderHealth::LostPct() const {
    return Sum(probes, reads).LostPct();
}

uint32_t ReaderHealth::BadChecksums() const {
    return Sum(probes, reads).Refused(RefusalCause::Checksum);
}

// Only these two causes mean damaged bytes. Replies refused for another cause appear as "refused"
// in LostParts.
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

uint32_t ReaderHealth::GarbledTurns() const {
    return Sum(probes, reads).garbledTurns;
}

uint32_t ReaderHealth::StrayBytes() const {
    return Sum(probes, reads).strayBytes;
}

LossMargin ReaderHealth::Margin() const {
    const ReaderLinkStats s = Sum(probes, reads);
    // The sample is the requests that were answered in time or lost, and the losses are what is
    // counted in it.
    return WilsonMargin(s.Lost(), s.inTime + s.Lost());
}

// The Wilson interval for k losses among n requests, in percent. It stays useful for few rounds
// and for losses near 0: with a z of 1.96, 3 lost of 20 gives about 5 to 36 %, and none lost of 20
// still gives 0 to about 16 %.
LossMargin WilsonMargin(uint32_t k, uint32_t n) {
    // With no requests any loss is possible; this also avoids dividing by zero.
    if (n == 0)
        return {0, 100};
    const double z2 = kConfidenceZ * kConfidenceZ, nn = n, p = k / nn;
    const double centre = (p + z2 / (2 * nn)) / (1 + z2 / nn);
    const double half =
        kConfidenceZ / (1 + z2 / nn) * std::sqrt(p * (1 - p) / nn + z2 / (4 * nn * nn));
    // Rounding can carry an end slightly past 0 or 1, so both are held within the range.
    return {100 * std::max(0.0, centre - half), 100 * std::min(1.0, centre + half)};
}

BusHealth JudgeBus(const QString& bus, std::vector<ReaderHealthInput> readers,
                   const BusLinkStats& link, uint32_t limitMs) {
    // Segment and Noise look for runs along the bus, and the findings list readers by number; both
    // need this order.
    std::sort(
        readers.begin(), readers.end(),
        [](const ReaderHealthInput& a, const ReaderHealthInput& b) { return a.reader < b.reader; });
    BusHealth h;
    h.bus = bus;
    h.link = link;
    h.limitMs = limitMs;
    // A reader the check never reached (it was stopped first) has nothing to be judged by.
    for (const ReaderHealthInput& in : readers)
        if (in.probes.sent > 0 || (in.reads && in.reads->sent > 0))
            h.readers.push_back({in.reader, in.probes, in.reads, Verdict::Good, {}});
    // Called only once h.readers is complete, because the Judge keeps pointers into it. It is a
    // temporary, so none of them outlive this line.
    Judge(h).Run();
    return h;
}

// One line for each reader that is not good and has advice, in number order. A bus without such
// readers gives an empty list.
QStringList ReaderVerdictLines(const BusHealth& bus, const ReaderNaming& name) {
    QStringList lines;
    for (const ReaderHealth& r : bus.readers)
        if (r.verdict != Verdict::Good && !r.advice.isEmpty())
            lines << name(bus.bus, r.reader) + " " + r.advice;
    return lines;
}

} // namespace zel::commission
