// The health check of a bus: the real reader core on a bus thread against simulated readers
// with the faults a real bus shows, each judged with the right cause and the right readers;
// and the judgement's wording for patterns a simulator run does not need to show.
#include "TestSupport.h"
#include "reader/BusWorker.h"
#include "records/HealthCheck.h"
#include "sim/SimBus.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

using namespace zel;
using namespace zel::commission;
using zel::sim::Faults;
using zel::sim::SimBus;

namespace {

constexpr uint32_t kLimitMs = 60; // every simulated reply comes at once but the slow one's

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
    options.limitMs = kLimitMs;
    BusWorker worker(*port, [&](ReaderBus& b) {
        if (!b.Open())
            health = CheckBusHealth(b, readers, options);
    });
    QObject wake;
    QObject::connect(
        &worker, &QThread::finished, &wake, [] {}, Qt::QueuedConnection);
    worker.start();
    EXPECT_TRUE(zel::test::WaitFor([&] { return worker.isFinished(); }, 60000));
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
        std::function<Faults(int reader)> faults;
        Verdict bus; // at least
        std::optional<std::set<int>> notGood;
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
        if (c.faults(7).collide) // the second reader at 7 answers up to 12 ms later
            bus.AddReader({7, sim::Model::Both, {.seed = 99, .jitterMs = 12, .collide = true}});
        ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
        const BusHealth h = Check(bus, twenty);
        const std::string said = c.name + std::string(": ") + h.advice.join(" | ").toStdString();
        EXPECT_GE(h.verdict, c.bus) << said;
        EXPECT_EQ(h.verdict == Verdict::Good, c.bus == Verdict::Good) << said;
        EXPECT_TRUE(h.advice.join(" | ").contains(QString::fromUtf8(c.advice))) << said;
        if (c.notGood) {
            EXPECT_EQ(NotGood(h), *c.notGood) << said;
        }
        ASSERT_EQ(h.readers.size(), twenty.size()) << c.name;
        EXPECT_EQ(h.readers[0].Sent(), static_cast<uint32_t>(kDefaultHealthRounds)) << c.name;
    }
}

TEST(HealthCheck, ReadsAddTheBlocksExchangesAndAStopKeepsWhatWasMeasured) {
    SimBus bus;
    bus.AddReader({1, sim::Model::PingT, {}});
    bus.AddReader({2, sim::Model::PingStd, {}}); // answers only 49: never counted as losing 88
    ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
    HealthOptions options;
    options.rounds = 5;
    options.read = true;
    std::vector<std::pair<int, int>> progress;
    options.progress = [&](int done, int total) { progress.emplace_back(done, total); };
    const BusHealth h = Check(bus, {1, 2, 3}, options);
    ASSERT_EQ(h.readers.size(), 3u);
    EXPECT_EQ(h.readers[1].probes.inTime, 5u);
    EXPECT_EQ(h.readers[1].probes.noReply, 0u);
    ASSERT_TRUE(h.readers[1].reads);
    EXPECT_EQ(h.readers[1].reads->inTime, 5u);
    EXPECT_EQ(h.readers[1].Sent(), 10u);
    EXPECT_EQ(h.readers[2].verdict, Verdict::Bad);
    EXPECT_EQ(h.readers[2].advice, "does not answer: check its power, its number and its cable");
    EXPECT_EQ(h.readers[2].reads->sent, 0u) << "a reader that never answered is not read";
    ASSERT_EQ(progress.size(), 15u);
    EXPECT_EQ(progress.back(), std::make_pair(15, 15));

    int exchanges = 0;
    options.read = false;
    options.progress = [&](int, int) { ++exchanges; };
    options.stop = [&] { return exchanges >= 4; };
    const BusHealth stopped = Check(bus, {1, 2}, options);
    EXPECT_TRUE(stopped.stopped);
    ASSERT_EQ(stopped.readers.size(), 2u);
    EXPECT_EQ(stopped.readers[0].Sent() + stopped.readers[1].Sent(), 4u);

    exchanges = 0;
    options.stop = [&] { return exchanges >= 1; };
    const BusHealth early = Check(bus, {1, 2}, options);
    ASSERT_EQ(early.readers.size(), 1u) << "a reader never asked is not judged";
    EXPECT_EQ(early.readers[0].reader, 1);
}

TEST(HealthCheck, OneReadersGarbledRepliesOnAOneReaderBusAreItsOwnNotTheLinesFormat) {
    SimBus bus;
    bus.AddReader({4, sim::Model::Both, {.seed = 7, .corrupt = 0.15}});
    ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
    const BusHealth h = Check(bus, {4});
    ASSERT_EQ(h.readers.size(), 1u);
    const std::string said = h.advice.join(" | ").toStdString();
    ASSERT_GT(h.readers[0].Garbled(), 0u) << "the fault shows: " << said;
    EXPECT_FALSE(h.advice.join(" | ").contains("format")) << "one reader is no line: " << said;
    EXPECT_FALSE(h.readers[0].advice.contains("format")) << h.readers[0].advice.toStdString();
    EXPECT_EQ(NotGood(h), std::set<int>{4}) << said;
    EXPECT_TRUE(h.advice.join(" | ").contains("reader 4 loses")) << said;
    EXPECT_FALSE(h.advice.join(" | ").contains("the others")) << "there are none: " << said;
}

TEST(HealthCheck, NoReaderAnsweringIsABadBus) {
    SimBus bus;
    bus.AddReader({1, sim::Model::Both, {}});
    ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
    HealthOptions options;
    options.rounds = 2;
    const BusHealth h = Check(bus, {30, 31}, options);
    EXPECT_FALSE(h.anyAnswered);
    EXPECT_EQ(h.verdict, Verdict::Bad);
    ASSERT_EQ(h.advice.size(), 1);
    EXPECT_TRUE(h.advice[0].startsWith("no reader answers")) << h.advice[0].toStdString();
}

namespace {

ReaderHealthInput Counts(int reader, uint32_t sent, uint32_t inTime, double rttMs = 20,
                         uint32_t strayBytes = 0) {
    ReaderHealthInput in;
    in.reader = reader;
    in.probes.sent = sent;
    in.probes.inTime = inTime;
    in.probes.noReply = sent - inTime;
    in.probes.strayBytes = strayBytes;
    if (inTime > 0)
        in.probes.rtt = {inTime, rttMs, rttMs, rttMs, rttMs};
    return in;
}

} // namespace

TEST(BusHealth, AReaderIsGoodUpToOnePercentLostAndBadFromTwentyPercentOn) {
    // The lines the help states: "good when it lost at most 1 %", "bad from 20 % on".
    const struct {
        uint32_t lost; // of 1000
        Verdict verdict;
    } cases[] = {{0, Verdict::Good},       {10, Verdict::Good}, {11, Verdict::Marginal},
                 {199, Verdict::Marginal}, {200, Verdict::Bad}, {1000, Verdict::Bad}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lost);
        const BusHealth h =
            JudgeBus("COM1", {Counts(1, 20, 20), Counts(2, 1000, 1000 - c.lost)}, {});
        ASSERT_EQ(h.readers.size(), 2u);
        EXPECT_EQ(VerdictName(h.readers[1].verdict), std::string(VerdictName(c.verdict)))
            << h.readers[1].advice.toStdString();
        EXPECT_EQ(h.readers[1].advice.isEmpty(), c.verdict == Verdict::Good)
            << h.readers[1].advice.toStdString();
        EXPECT_EQ(VerdictName(h.verdict), std::string(VerdictName(c.verdict)))
            << h.advice.join(" | ").toStdString();
    }
}

TEST(BusHealth, PatternsAcrossTheReadersPointToTheirCause) {
    BusLinkStats quiet;
    quiet.frames = 400;
    BusLinkStats noisy = quiet;
    noisy.strayBytes = 120;
    noisy.resyncs = 40;
    const struct {
        const char* name;
        std::vector<ReaderHealthInput> readers;
        BusLinkStats link;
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
              r.probes.rtt = {20, 15, 20, 240, 300};
              return r;
          }()},
         quiet,
         "reader 2: round trip erratic: median 20 ms, 95 % 240 ms, most 300 ms"},
    };
    for (const auto& c : cases) {
        const BusHealth h = JudgeBus("COM1", c.readers, c.link);
        EXPECT_NE(h.verdict, Verdict::Good) << c.name;
        EXPECT_TRUE(h.advice.join(" | ").contains(QString::fromUtf8(c.advice)))
            << c.name << ": " << h.advice.join(" | ").toStdString();
    }
}
