// The live link check on a bus thread against simulated readers: the loss margin's known
// answers, a late reply counted lost and kept off the next reader's turn, garbled bytes and bad
// checksums charged to the turn they came in, and a stop that ends the sleep between rounds.
#include "TestSupport.h"
#include "reader/BusWorker.h"
#include "reader/health/LinkWatch.h"
#include "sim/SimBus.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace zel;
using namespace zel::commission;
using zel::sim::Faults;
using zel::sim::SimBus;

namespace {

constexpr uint32_t kLimitMs = 60; // every simulated reply comes at once but the late one's
constexpr uint32_t kBoundMs = 20000;

// Watches `readers` on a bus thread while this thread serves the simulated bus; `stop` is
// looked at as the watch's own stop. Every tick in order.
std::vector<WatchTick> Watch(SimBus& bus, const std::vector<int>& readers, WatchRequest request,
                             const std::function<bool(const std::vector<WatchTick>&)>& stop = {}) {
    QString error;
    const auto port = ParsePort("127.0.0.1:" + QString::number(bus.TcpPort()), error);
    EXPECT_TRUE(port) << error.toStdString();
    request.probeMs = kLimitMs;
    std::vector<WatchTick> ticks;
    std::atomic<bool> stopped{false};
    BusWorker worker(*port, [&](ReaderBus& b) {
        if (b.Open())
            return;
        WatchBus(
            b, readers, request, [&] { return stopped.load(); },
            [&](WatchTick t) {
                ticks.push_back(std::move(t));
                if (stop && stop(ticks))
                    stopped = true;
            });
    });
    worker.start();
    EXPECT_TRUE(zel::test::WaitFor([&] { return worker.isFinished(); }, kBoundMs));
    worker.wait();
    return ticks;
}

const WatchReader& Of(const WatchTick& t, int reader) {
    for (const WatchReader& r : t.readers)
        if (r.reader == reader)
            return r;
    throw std::runtime_error("reader not watched");
}

} // namespace

TEST(LossMargin, IsWilsonsScoreIntervalAtNinetyFivePercent) {
    const struct {
        uint32_t lost, sent;
        double low, high;
    } cases[] = {
        {0, 0, 0, 100},       // nothing measured: anything is possible
        {0, 25, 0, 13.32},    // none lost is not "0 %": z^2 / (n + z^2)
        {1, 25, 0.71, 19.54}, // the interval is not symmetric near 0
        {20, 40, 35.20, 64.80}, {40, 40, 91.24, 100}, {8, 200, 2.04, 7.69}, {1, 1, 20.65, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lost << " of " << c.sent);
        const LossMargin m = WilsonMargin(c.lost, c.sent);
        EXPECT_NEAR(m.lowPct, c.low, 0.01);
        EXPECT_NEAR(m.highPct, c.high, 0.01);
    }
}

TEST(LinkWatch, EachTurnIsChargedToItsOwnReaderALateReplyAsLost) {
    SimBus bus;
    bus.AddReader({.number = 1, .faults = {.delayMs = 2 * kLimitMs}}); // answers, too late
    bus.AddReader({.number = 2, .faults = {}});
    bus.AddReader({.number = 3, .faults = {.garbagePrefix = {0x01, 0x02}}});
    bus.AddReader({.number = 4, .faults = {.badChecksum = true}});
    ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
    constexpr int kRounds = 6;
    WatchRequest request;
    request.intervalMs = kMinWatchIntervalMs;
    request.count = kRounds;
    request.model = ModelChoice::Std;
    const std::vector<WatchTick> ticks = Watch(bus, {1, 2, 3, 4}, request);
    ASSERT_EQ(ticks.size(), static_cast<size_t>(kRounds));
    const WatchTick& last = ticks.back();
    const struct {
        int reader;
        uint32_t answered, garbled;
        bool badSums;
    } cases[] = {
        {1, 0, 0, false},       // late is lost, and its reply no other reader's bytes
        {2, kRounds, 0, false}, // after a late reply, the next reader is sound
        {3, kRounds, kRounds, false},
        {4, 0, 0, true}, // a refused reply shows a reader, but the turn is lost
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reader);
        const WatchReader& r = Of(last, c.reader);
        EXPECT_EQ(r.sent, static_cast<uint32_t>(kRounds));
        EXPECT_EQ(r.answered, c.answered);
        EXPECT_EQ(r.garbled, c.garbled);
        EXPECT_EQ(r.badChecksum > 0, c.badSums);
        EXPECT_EQ(r.rtt.count, c.answered);
        EXPECT_EQ(r.lastRttMs.has_value(), c.answered > 0);
    }
    for (size_t i = 1; i < ticks.size(); ++i)
        EXPECT_EQ(ticks[i].round, ticks[i - 1].round + 1);
}

TEST(LinkWatch, AStopEndsTheSleepBetweenRoundsNotTheNextRound) {
    SimBus bus;
    bus.AddReader({.number = 5, .faults = {}});
    ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
    WatchRequest request;
    request.intervalMs = kMaxWatchIntervalMs; // far beyond the bound: only a stop ends it
    const std::vector<WatchTick> ticks =
        Watch(bus, {5}, request, [](const std::vector<WatchTick>& t) { return t.size() == 1; });
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(Of(ticks[0], 5).sent, 1u);
    EXPECT_EQ(Of(ticks[0], 5).answered, 1u);
}
