// The health check of a bus: the real reader core on a bus thread against simulated readers
// with the faults a real bus shows, each judged with the right cause and the right readers;
// and the judgement's wording for patterns a simulator run does not need to show.
#include "TestSupport.h"
#include "reader/BusWorker.h"
#include "reader/health/HealthCheck.h"
#include "sim/SimBus.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

using namespace zel;
using namespace zel::commission;
using zel::sim::Faults;
using zel::sim::SimBus;

namespace {

// The delays in the tests are chosen around this value: a reader delayed by 40 ms still answers in
// time, while one delayed by kLimitMs + 40 = 100 ms does not.
constexpr uint32_t kLimitMs = 60; // every simulated reply comes at once but the slow one's

// Both ends are included, so Range(1, 5) gives five numbers; it is empty when `from` is greater
// than `to`.
std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int n = from; n <= to; ++n)
        v.push_back(n);
    return v;
}

// Runs a check of `readers` on a bus thread while this thread serves the simulated bus.
BusHealth Check(SimBus& bus, const std::vector<int>& readers, HealthOptions options = {}) {
    QString error;
    const auto port = ParsePort("127.0.0.1:" + QString::number(bus.TcpPort()), error);
    EXPECT_TRUE(port) << error.toStdString();
    BusHealth health;
    // Replaces whatever limit the caller set; the other options pass through unchanged.
    options.limitMs = kLimitMs;
    // This callback fills `health` from the bus thread. If Open returns an error the check is
    // skipped and `health` keeps its default state, which the callers then see as a failed
    // expectation.
    BusWorker worker(*port, [&](ReaderBus& b) {
        if (!b.Open())
            health = CheckBusHealth(b, readers, options);
    });
    // `wake` lives on this thread, so the queued connection posts an event here when the worker
    // finishes. The empty slot does nothing; the event itself is what ends a sleeping event loop.
    QObject wake;
    QObject::connect(
        &worker, &QThread::finished, &wake, [] {}, Qt::QueuedConnection);
    worker.start();
    // Blocking in worker.wait() straight away would stop this thread from serving the simulated
    // readers, and the worker would get no replies. WaitFor therefore comes first, with a minute
    // as its bound.
    EXPECT_TRUE(zel::test::WaitFor([&] { return worker.isFinished(); }, 60000));
    // Joins the thread before `health` is read, so the result needs no lock. It also keeps the
    // captured locals alive until the worker is done with them.
    worker.wait();
    return health;
}

// The readers whose verdict is not good.
std::set<int> NotGood(const BusHealth& h) {
    std::set<int> v;
    for (const ReaderHealth& r : h.readers)
        if (r.verdict != Verdict::Good)
            v.insert(r.reader);
    return v;
}

} // namespace

TEST(HealthCheck, EachFaultOfTheBusIsNamedWithItsCauseAndItsReaders) {
    const std::vector<int> twenty = Range(1, 20);
    const struct {
        const char* name;
        // Called once for every reader number, so one function describes the whole bus. Seeding
        // with the number gives each reader its own random sequence.
        std::function<Faults(int reader)> faults;
        Verdict bus; // at least
        // Left empty where the random faults do not settle which readers end up below good; the
        // set is then not compared.
        std::optional<std::set<int>> notGood;
        // A part of the joined advice, not the whole of it. "round trip 4" stops after one digit
        // so that any time from 40 to 49 ms matches.
        const char* advice;
    } cases[] = {
        {"a clean bus", [](int) { return Faults{}; }, Verdict::Good, std::set<int>{},
         "20 reader(s) answer every request"},
        {"losses past reader 16",
         [](int n) { return n > 16 ? Faults{.seed = uint32_t(n), .loss = 0.2} : Faults{}; },
         Verdict::Marginal, std::set<int>{17, 18, 19, 20},
         "1\u201316 none: check the cable and the terminator after reader 16"},
        {"corruption everywhere",
         [](int n) { return Faults{.seed = uint32_t(n), .corrupt = 0.15}; }, Verdict::Marginal,
         std::nullopt, "the line's format may differ: is the converter set to 9600 baud 8N2?"},
        {"one slow reader", [](int n) { return n == 5 ? Faults{.delayMs = 40} : Faults{}; },
         Verdict::Marginal, std::set<int>{5},
         "reader 5: round trip 4"}, // 40 ms, and the loopback's share
        {"two readers at one number",
         [](int n) { return n == 7 ? Faults{.collide = true} : Faults{}; }, Verdict::Bad,
         std::set<int>{7}, "several readers may answer at 7"},
    };
    for (const auto& c : cases) {
        SimBus bus;
        for (int n : twenty)
            bus.AddReader({n, sim::Model::Both, c.faults(n)});
        // Asking the case's own function about reader 7 finds the collision case without another
        // field. Two simulated readers then share one number, and the jitter varies how far their
        // replies overlap.
        if (c.faults(7).collide) // the second reader at 7 answers up to 12 ms later
            bus.AddReader({7, sim::Model::Both, {.seed = 99, .jitterMs = 12, .collide = true}});
        ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
        const BusHealth h = Check(bus, twenty);
        const std::string said = c.name + std::string(": ") + h.advice.join(" | ").toStdString();
        // Relies on Verdict being ordered from good to bad: a case that expects Marginal also
        // accepts Bad, since random losses can push the result further.
        EXPECT_GE(h.verdict, c.bus) << said;
        // Closes the gap the lower bound leaves: a bus expected to be good must be exactly good,
        // and a faulty one must never pass as good.
        EXPECT_EQ(h.verdict == Verdict::Good, c.bus == Verdict::Good) << said;
        EXPECT_TRUE(h.advice.join(" | ").contains(QString::fromUtf8(c.advice))) << said;
        if (c.notGood) {
            EXPECT_EQ(NotGood(h), *c.notGood) << said;
        }
        ASSERT_EQ(h.readers.size(), twenty.size()) << c.name;
        // No reads were asked for, so what was sent to the first reader is one probe per round.
        EXPECT_EQ(h.readers[0].Sent(), static_cast<uint32_t>(kDefaultHealthRounds)) << c.name;
    }
}

// The misbehaviours whose blame depends on how the check listens: a reply after the limit
// lands outside the reader's next turn, a reply under another number is told from a lost one.
TEST(HealthCheck, ReadersThatAnswerOddlyAreBlamedForWhatTheyDo) {
    const struct {
        const char* name;
        std::vector<sim::ReaderConfig> readers;
        // Kept apart from `readers` because a number may be asked that no simulated reader has: in
        // the last case 4 is asked, but only reader 3 answers for it.
        std::vector<int> asked;
        std::set<int> notGood;
        const char* advice;
        // Wording that would blame the wrong cause; it must appear neither in the advice for the
        // bus nor in that of a single reader.
        const char* never;
    } cases[] = {
        {"a reply 40 ms after the limit",
         {{1, sim::Model::Both, {}}, {2, sim::Model::Both, {.delayMs = kLimitMs + 40}}},
         {1, 2},
         {2},
         "reader 2 answers late: ",
         "does not answer"},
        {"a lone reader's replies after the limit",
         {{2, sim::Model::Both, {.delayMs = kLimitMs + 40}}},
         {2},
         {2},
         "reader 2 answers late: ",
         "no reader answers"},
        {"reader 3 answering requests to 4",
         {{1, sim::Model::Both, {}},
          {2, sim::Model::Both, {}},
          {3, sim::Model::Both, {.answersFor = 4}},
          {5, sim::Model::Both, {}}},
         Range(1, 5),
         {3, 4},
         "reader 3 answers requests to 4 too",
         "check the cable"},
    };
    for (const auto& c : cases) {
        SimBus bus;
        for (const sim::ReaderConfig& r : c.readers)
            bus.AddReader(r);
        ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
        HealthOptions options;
        options.rounds = 10;
        const BusHealth h = Check(bus, c.asked, options);
        // Starts with the advice for the bus and adds each reader's own, so the check for `never`
        // covers both while the check for `advice` looks at the bus alone.
        QStringList all = h.advice;
        for (const ReaderHealth& r : h.readers)
            all << QString::number(r.reader) + ": " + r.advice;
        const std::string said = c.name + std::string(": ") + all.join(" | ").toStdString();
        EXPECT_TRUE(h.advice.join(" | ").contains(QString::fromUtf8(c.advice))) << said;
        EXPECT_FALSE(all.join(" | ").contains(QString::fromUtf8(c.never))) << said;
        EXPECT_EQ(NotGood(h), c.notGood) << said;
    }
}

// The three checks share one bus and one options object, and each changes only what it needs.
// Reader 3 is asked but does not exist, which gives a silent number next to two that answer.
TEST(HealthCheck, ReadsAddTheBlocksExchangesAndAStopKeepsWhatWasMeasured) {
    SimBus bus;
    bus.AddReader({1, sim::Model::PingT, {}});
    bus.AddReader({2, sim::Model::PingStd, {}}); // answers only 49: never counted as losing 88
    ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
    HealthOptions options;
    options.rounds = 5;
    // Adds a read to the probe in each round, for the readers that answer.
    options.read = true;
    std::vector<std::pair<int, int>> progress;
    options.progress = [&](int done, int total) { progress.emplace_back(done, total); };
    const BusHealth h = Check(bus, {1, 2, 3}, options);
    ASSERT_EQ(h.readers.size(), 3u);
    // The results follow the order of the numbers asked, so index 1 is reader 2.
    EXPECT_EQ(h.readers[1].probes.inTime, 5u);
    EXPECT_EQ(h.readers[1].probes.noReply, 0u);
    ASSERT_TRUE(h.readers[1].reads);
    EXPECT_EQ(h.readers[1].reads->inTime, 5u);
    // Five probes and five reads: Sent() adds both kinds.
    EXPECT_EQ(h.readers[1].Sent(), 10u);
    EXPECT_EQ(h.readers[2].verdict, Verdict::Bad);
    EXPECT_EQ(h.readers[2].advice, "does not answer: check its power, its number and its cable");
    // The read counts are present even for the silent reader 3, but stay at zero.
    EXPECT_EQ(h.readers[2].reads->sent, 0u) << "a reader that never answered is not read";
    // 3 readers times 5 rounds. The reads do not add steps, so the total stays 15 although more
    // exchanges took place.
    ASSERT_EQ(progress.size(), 15u);
    EXPECT_EQ(progress.back(), std::make_pair(15, 15));

    int exchanges = 0;
    options.read = false;
    // Counts the steps so that `stop` can end the run at an exact point. Check returns after its
    // thread has finished, so the counter can be reset here without a lock.
    options.progress = [&](int, int) { ++exchanges; };
    options.stop = [&] { return exchanges >= 4; };
    const BusHealth stopped = Check(bus, {1, 2}, options);
    EXPECT_TRUE(stopped.stopped);
    ASSERT_EQ(stopped.readers.size(), 2u);
    // The stop takes effect right after the fourth step; with one probe per step, the two readers
    // share exactly four requests.
    EXPECT_EQ(stopped.readers[0].Sent() + stopped.readers[1].Sent(), 4u);

    // The progress callback still refers to this counter. Without the reset, the new stop would
    // hold before the first exchange.
    exchanges = 0;
    options.stop = [&] { return exchanges >= 1; };
    const BusHealth early = Check(bus, {1, 2}, options);
    // Stopped after one step, the check has asked reader 1 alone, so reader 2 is left out of the
    // result and not reported as silent.
    ASSERT_EQ(early.readers.size(), 1u) << "a reader never asked is not judged";
    EXPECT_EQ(early.readers[0].reader, 1);
}

// Corruption on every reader points to the line's format, but with one reader "every" proves
// nothing. This pins the exception for a single reader.
TEST(HealthCheck, OneReadersGarbledRepliesOnAOneReaderBusAreItsOwnNotTheLinesFormat) {
    SimBus bus;
    bus.AddReader({4, sim::Model::Both, {.seed = 7, .corrupt = 0.15}});
    ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
    const BusHealth h = Check(bus, {4});
    ASSERT_EQ(h.readers.size(), 1u);
    const std::string said = h.advice.join(" | ").toStdString();
    // Ends the test if the seeded corruption garbled no reply, since the checks below that some
    // wording is absent would then prove nothing.
    ASSERT_GT(h.readers[0].Garbled(), 0u) << "the fault shows: " << said;
    EXPECT_FALSE(h.advice.join(" | ").contains("format")) << "one reader is no line: " << said;
    EXPECT_FALSE(h.readers[0].advice.contains("format")) << h.readers[0].advice.toStdString();
    EXPECT_EQ(NotGood(h), std::set<int>{4}) << said;
    EXPECT_TRUE(h.advice.join(" | ").contains("reader 4 loses")) << said;
    EXPECT_FALSE(h.advice.join(" | ").contains("the others")) << "there are none: " << said;
}

// The link itself opens, as a simulated reader 1 exists, but it is not among the numbers asked.
TEST(HealthCheck, NoReaderAnsweringIsABadBus) {
    SimBus bus;
    bus.AddReader({1, sim::Model::Both, {}});
    ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
    HealthOptions options;
    options.rounds = 2;
    const BusHealth h = Check(bus, {30, 31}, options);
    EXPECT_FALSE(h.anyAnswered);
    EXPECT_EQ(h.verdict, Verdict::Bad);
    // One sentence for the whole bus takes the place of one for each silent reader.
    ASSERT_EQ(h.advice.size(), 1);
    EXPECT_TRUE(h.advice[0].startsWith("no reader answers")) << h.advice[0].toStdString();
}

namespace {

// Builds one reader's counts for JudgeBus without a bus. Whatever was not in time is counted as no
// reply, so a test that wants another kind of loss has to move it. `inTime` must not exceed
// `sent`, or the unsigned difference wraps round.
ReaderHealthInput Counts(int reader, uint32_t sent, uint32_t inTime, double rttMs = 20,
                         uint32_t strayBytes = 0) {
    ReaderHealthInput in;
    in.reader = reader;
    in.probes.sent = sent;
    in.probes.inTime = inTime;
    in.probes.noReply = sent - inTime;
    in.probes.strayBytes = strayBytes;
    // The first value is the number of samples and the others are times. All times are equal, so
    // the round trip shows no spread; without a reply the statistics stay empty.
    if (inTime > 0)
        in.probes.rtt = {inTime, rttMs, rttMs, rttMs, rttMs};
    return in;
}

} // namespace

TEST(BusHealth, AReaderIsGoodUpToOnePercentLostAndBadWhenItsMarginIsPastTwentyPercent) {
    // The lines the help states: "good when it lost at most 1 %", "bad from 20 % on" once the
    // margin of the rounds run is past it too: 200 of 1000 may be 17.6 % as well.
    const struct {
        // The values sit on both sides of each boundary: 10 of 1000 is 1 % and still good, 11 is
        // 1.1 % and marginal. At 220 the loss is 22 %, but the margin starts near 19.5 %, so it
        // stays marginal; at 240 it starts near 21.5 %, past 20 %, and the reader is bad.
        uint32_t lost; // of 1000
        Verdict verdict;
    } cases[] = {{0, Verdict::Good},       {10, Verdict::Good},      {11, Verdict::Marginal},
                 {199, Verdict::Marginal}, {200, Verdict::Marginal}, {220, Verdict::Marginal},
                 {240, Verdict::Bad},      {1000, Verdict::Bad}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lost);
        // Reader 1 is clean, so the verdict of the bus can come only from reader 2.
        const BusHealth h =
            JudgeBus("COM1", {Counts(1, 20, 20), Counts(2, 1000, 1000 - c.lost)}, {});
        ASSERT_EQ(h.readers.size(), 2u);
        // Compares names and not enum values, so a failure prints words. The std::string on one
        // side makes it a comparison of text.
        EXPECT_EQ(VerdictName(h.readers[1].verdict), std::string(VerdictName(c.verdict)))
            << h.readers[1].advice.toStdString();
        // Advice and verdict go together: a good reader has none, and any other must say why.
        EXPECT_EQ(h.readers[1].advice.isEmpty(), c.verdict == Verdict::Good)
            << h.readers[1].advice.toStdString();
        // The bus takes the verdict of its worst reader; a clean neighbour does not soften it.
        EXPECT_EQ(VerdictName(h.verdict), std::string(VerdictName(c.verdict)))
            << h.advice.join(" | ").toStdString();
    }
}

TEST(BusHealth, PatternsAcrossTheReadersPointToTheirCause) {
    // A link with many frames and no stray bytes, so that the cases using it are judged by the
    // readers' counts.
    BusLinkStats quiet;
    quiet.frames = 400;
    // Copied from `quiet` before the noise is added, so both have the same number of frames. The
    // 120 bytes equal the 60 each that readers 3 and 4 carry in the noise case.
    BusLinkStats noisy = quiet;
    noisy.strayBytes = 120;
    noisy.resyncs = 40;
    const struct {
        const char* name;
        std::vector<ReaderHealthInput> readers;
        BusLinkStats link;
        // The numbers follow from the counts: 18 of 20 in time is a loss of 10 %, and losses of 2,
        // 3 and 1 of 20 give the range 5–15 %.
        const char* advice;
    } cases[] = {
        {"a cut cable",
         {Counts(1, 20, 20), Counts(2, 20, 20), Counts(3, 20, 0), Counts(4, 20, 0)},
         quiet,
         "3\u20134 do not answer, 1\u20132 do: check the cable after reader 2 (cut, or a loose "
         "connector)"},
        {"one reader losing",
         {Counts(1, 20, 20), Counts(2, 20, 18), Counts(3, 20, 20)},
         quiet,
         "reader 2 loses 10 %, the others none: check its cable and connectors"},
        {"every reader losing",
         {Counts(1, 20, 18), Counts(2, 20, 17), Counts(3, 20, 19)},
         quiet,
         "every reader loses 5\u201315 %: check the converter"},
        {"noise past a reader",
         {Counts(1, 20, 20), Counts(2, 20, 20), Counts(3, 20, 20, 20, 60),
          Counts(4, 20, 20, 20, 60)},
         noisy,
         "noise at 3\u20134 (120 stray bytes, 40 resynchronisations): check the shield and the "
         "cable after reader 2"},
        {"an erratic reader",
         {Counts(1, 20, 20),
          [] {
              ReaderHealthInput r = Counts(2, 20, 20);
              // All 20 replies came in time, so the spread of the times is the one thing to
              // report. The last three values reappear in the advice as the median, the 95 % value
              // and the highest.
              r.probes.rtt = {20, 15, 20, 240, 300};
              return r;
          }()},
         quiet,
         "reader 2: round trip erratic: median 20 ms, 95 % 240 ms, most 300 ms"},
    };
    for (const auto& c : cases) {
        const BusHealth h = JudgeBus("COM1", c.readers, c.link);
        // Asks only for something worse than good: these cases pin the cause, while the thresholds
        // have their own test.
        EXPECT_NE(h.verdict, Verdict::Good) << c.name;
        EXPECT_TRUE(h.advice.join(" | ").contains(QString::fromUtf8(c.advice)))
            << c.name << ": " << h.advice.join(" | ").toStdString();
    }
}

namespace {

using Tweak = std::function<void(ReaderHealthInput&)>;

// Works on its own copy and returns it, so an exception to the usual counts can be written inside
// a table entry.
ReaderHealthInput With(ReaderHealthInput in, const Tweak& tweak) {
    tweak(in);
    return in;
}

// Readers that answered 20 of 20 with a steady round trip: the background against which a single
// odd reader stands out.
std::vector<ReaderHealthInput> Clean(const std::vector<int>& numbers, double rttMs = 20) {
    std::vector<ReaderHealthInput> v;
    for (int n : numbers)
        v.push_back(Counts(n, 20, 20, rttMs));
    return v;
}

// Matches by reader number, not by position, and keeps the order. A number that is not in the list
// changes nothing, so a new reader has to be appended instead.
std::vector<ReaderHealthInput> Replaced(std::vector<ReaderHealthInput> v, ReaderHealthInput by) {
    for (ReaderHealthInput& r : v)
        if (r.reader == by.reader)
            r = by;
    return v;
}

} // namespace

// Each rule of the verdicts: the cause it names with its evidence, the readers it blames (and
// only those), and what it must not claim.
TEST(BusHealth, EachRuleNamesItsCauseWithItsEvidenceAndBlamesOnlyTheReadersItShows) {
    const std::vector<int> five = Range(1, 5);
    const struct {
        const char* name;
        std::vector<ReaderHealthInput> readers;
        uint32_t limitMs;
        // The exact set of readers whose verdict is not good; one blamed too many fails the case
        // just as one missed does.
        std::set<int> blamed;
        const char* says;
        // A claim that would be wrong for this pattern, searched for in the advice of the bus and
        // of each reader.
        const char* never;
    } cases[] = {
        {"one reader's bit errors",
         Replaced(Clean(five), With(Counts(3, 20, 10),
                                    [](ReaderHealthInput& r) {
                                        // Counts put the 10 missing replies under noReply. They
                                        // move to `refused` as 8 + 2, so in time, no reply and
                                        // refused still add up to the 20 sent. The same
                                        // bookkeeping holds in the entries below.
                                        r.probes.noReply = 0;
                                        r.probes.refused = {8, 2, 0, 0};
                                        r.probes.garbledTurns = 10;
                                    })),
         60,
         {3},
         "reader 3 loses 50 %, the others none: check its cable and connectors",
         "several readers"},
        {"two readers' overlapping replies",
         Replaced(Clean(five), With(Counts(3, 20, 3),
                                    [](ReaderHealthInput& r) {
                                        r.probes.noReply = 0;
                                        // All 17 losses are of one kind here, unlike the 8 and 2
                                        // of the case before. That difference in the mix separates
                                        // overlapping replies from one reader's bit errors.
                                        r.probes.refused = {0, 17, 0, 0};
                                        r.probes.garbledTurns = 17;
                                    })),
         60,
         {3},
         "several readers may answer at 3: its replies overlap",
         "the line's"},
        {"a reader answering under another number",
         [] {
             // Index 2 is reader 3, which still answers all 20 of its own requests. It is blamed
             // for the replies it gives to requests for 4, not for losses.
             auto v = Clean({1, 2, 3, 5});
             v[2].probes.strayFrames = 20;
             v[2].probes.answeredOther = 20;
             v[2].probes.answeredFor = 4;
             // The other half of the same evidence: the 20 turns of reader 4 were answered by 3.
             // It is appended after reader 5, so the input is not in order of number.
             v.push_back(With(Counts(4, 20, 0), [](ReaderHealthInput& r) {
                 r.probes.noReply = 0;
                 r.probes.refused = {0, 0, 0, 20};
                 r.probes.otherNumber = 20;
                 r.probes.answeredBy = 3;
             }));
             return v;
         }(),
         60,
         {3, 4},
         "reader 3 answers requests to 4 too (20 times), none at 4 itself",
         "check the cable after"},
        {"a reader answering after the limit",
         Replaced(Clean(five), With(Counts(3, 20, 0),
                                    [](ReaderHealthInput& r) {
                                        r.probes.noReply = 0;
                                        // With none in time, the ordinary round trips are empty,
                                        // so the times quoted in the advice have to come from
                                        // lateRtt.
                                        r.probes.late = 20;
                                        r.probes.lateRtt = {20, 160, 160, 161, 161};
                                    })),
         60,
         {3},
         "reader 3 answers late: 20 of 20 replies after the limit of 60 ms, round trip "
         "160\u2013161 "
         "ms",
         "does not answer"},
        {"a stray copy before the next reader's reply",
         [] {
             auto v = Clean(Range(1, 4));
             // The extra frame belongs to reader 2, while reader 3 merely had its turn after it.
             // Both answered 20 of 20, and only the sender may be blamed.
             v[1].probes.strayFrames = 1;
             v[2].probes.afterStray = 1; // its slow reply kept out of its round trips
             return v;
         }(),
         60,
         {2},
         "reader 2: one reply came twice",
         "reader 3"},
        {"every reader near the limit",
         Clean(Range(1, 4), 450),
         500,
         {1, 2, 3, 4},
         "every reader: round trip 450 ms, near the 500 ms limit",
         "answer every request"},
        {"a reader sending each reply twice",
         Replaced(Clean(five),
                  With(Counts(3, 20, 20), [](ReaderHealthInput& r) { r.probes.strayFrames = 20; })),
         60,
         {3},
         "reader 3 sends its replies twice (20 second copies, none garbled)",
         "several readers"},
        {"the line at another speed, nobody answering",
         [] {
             auto v = Clean({1, 2, 4, 6});
             // Rebuilds the four readers as silent, with 0 of 6 in time; the garbled readers 3 and
             // 5 are added after them.
             for (ReaderHealthInput& r : v)
                 r = Counts(r.reader, 6, 0);
             for (int n : {3, 5})
                 v.push_back(With(Counts(n, 6, 0), [](ReaderHealthInput& r) {
                     r.probes.noReply = 0;
                     // Two readers with 6 garbled turns and 40 bytes each give the "12 of 12
                     // turns, 80 bytes" of the advice. The silent readers are left out of that
                     // total but are still blamed.
                     r.probes.refused = {0, 6, 0, 0};
                     r.probes.garbledTurns = 6;
                     r.probes.strayBytes = 40;
                 }));
             return v;
         }(),
         200,
         {1, 2, 3, 4, 5, 6},
         "garbled turns at 3, 5 (12 of 12 turns, 80 bytes): bytes arrived that are no reply: the "
         "line's speed or format is probably not 9600 8N2; `zelctl doctor` / Line check\u2026",
         "no reader answers"},
        {"the line at another speed, a few replies through",
         [] {
             std::vector<ReaderHealthInput> v;
             // Every reader has the same mix: 2 in time and 6 + 12 refused out of 20. Summed over
             // four readers that is 72 garbled turns of 80 and 400 bytes.
             for (int n : Range(1, 4))
                 v.push_back(With(Counts(n, 20, 2), [](ReaderHealthInput& r) {
                     r.probes.noReply = 0;
                     r.probes.refused = {6, 12, 0, 0};
                     r.probes.garbledTurns = 18;
                     r.probes.strayBytes = 100;
                 }));
             return v;
         }(),
         200,
         {1, 2, 3, 4},
         "garbled turns at 1\u20134 (72 of 80 turns, 400 bytes)",
         "several readers"},
        {"one reader probed alone",
         {Counts(27, 20, 17)},
         60,
         {27},
         "reader 27 loses 15 %: check its cable",
         "others"},
        {"a loss the rounds cannot tell",
         {Counts(1, 20, 20), Counts(2, 20, 17)},
         60,
         {2},
         "reader 2 loses 15 %, the others none: check its cable and connectors (5\u201336 % at 95 "
         "% "
         "confidence: too few rounds to tell marginal from bad",
         "2: bad"},
        {"a reader exactly 300 ms slow",
         Replaced(Clean(five), With(Counts(3, 20, 20),
                                    [](ReaderHealthInput& r) {
                                        // Exactly on the boundary: 300 ms is reported as slow
                                        // against the others, but not yet with the stronger
                                        // wording about failing. The limit of 400 ms leaves room
                                        // above it.
                                        r.probes.rtt = {20, 300, 300, 301, 301};
                                    })),
         400,
         {3},
         "reader 3: round trip 300 ms, others 20 ms, the same every time (300\u2013301 ms)",
         "a reader this slow may be failing"},
    };
    for (const auto& c : cases) {
        // The link statistics are empty, so every cause has to be found from the readers' counts
        // and the limit.
        const BusHealth h = JudgeBus("COM1", c.readers, {}, c.limitMs);
        QStringList all = h.advice;
        // The verdict's name is part of each line so that a case can forbid a verdict as well as a
        // wording: "2: bad" would appear here if reader 2 were judged too harshly.
        for (const ReaderHealth& r : h.readers)
            all << QString::number(r.reader) + ": " + VerdictName(r.verdict) + ": " + r.advice;
        const std::string said = c.name + std::string(": ") + all.join(" | ").toStdString();
        // Searched in the advice of the bus alone, since that is where the cause has to be named.
        EXPECT_TRUE(h.advice.join(" | ").contains(QString::fromUtf8(c.says))) << said;
        EXPECT_FALSE(all.join(" | ").contains(QString::fromUtf8(c.never))) << said;
        EXPECT_EQ(NotGood(h), c.blamed) << said;
        EXPECT_NE(h.verdict, Verdict::Good) << said;
    }
}

TEST(BusHealth, TheMarginOfALossIsItsWilsonIntervalAtNinetyFivePercent) {
    const struct {
        // `k` lost out of `n` sent.
        uint32_t k, n;
        // Few rounds leave a wide margin: 0 lost of 20 still allows 3.84 / 23.84 = 16.1 %, with
        // 3.84 the square of 1.96. 3 of 20 gives 5.2 to 36.0 %, the "5–36 %" of the advice above,
        // while 200 of 1000 narrows to 17.6 to 22.6 %.
        double low, high; // percent
    } cases[] = {
        {0, 20, 0, 16.1}, {3, 20, 5.2, 36.0}, {200, 1000, 17.6, 22.6}, {20, 20, 83.9, 100}};
    for (const auto& c : cases) {
        const LossMargin m = WilsonMargin(c.k, c.n);
        // The expected values are rounded to one decimal, so half of the last digit is the
        // tolerance.
        EXPECT_NEAR(m.lowPct, c.low, 0.05) << c.k << " of " << c.n;
        EXPECT_NEAR(m.highPct, c.high, 0.05) << c.k << " of " << c.n;
    }
}
