// The link statistics the reader core keeps: every request of the real reader object against
// simulated readers that misbehave ends in exactly one outcome, round trips are summarised in
// fixed space, and a snapshot taken on another thread is always whole.
#include "TestSupport.h"
#include "protocol/TZEL.h"
#include "reader/LinkStats.h"
#include "reader/ReaderSession.h"
#include "sim/SimBus.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>

using namespace zel;
using namespace zel::commission;
using zel::sim::Faults;
using zel::sim::SimBus;

namespace {

constexpr uint32_t kShortLimitMs = 40;
constexpr int kProbes = 3;

// Requests with no outcome yet. The subtraction is unsigned, so if outcomes ever exceeded requests
// the result would wrap to a huge number instead of going negative.
uint32_t Open(const ReaderLinkStats& r) {
    return r.sent - r.inTime - r.Lost();
}

class LinkStatsTest : public ::testing::Test {
protected:
    // Port 0 lets the system pick a free port, which is then read back for the link. Each test
    // adds its readers before calling this. A failed ASSERT here returns only from Connect, so the
    // test body itself goes on.
    void Connect() {
        ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
        ASSERT_GT(zel.OpenLink("TCP,127.0.0.1," + std::to_string(bus.TcpPort()), 1), 0);
    }
    // Takes a fresh snapshot on each call and copies one reader out of it, so two calls may see
    // different moments. Values that must agree with each other have to come from a single
    // snapshot.
    ReaderLinkStats At(int reader) { return session.Stats().Snapshot().readers[reader]; }
    // Lets replies that come after their limit arrive.
    void Settle(uint32_t ms = 200) {
        // The condition is never true, so only the time limit ends the wait.
        zel::test::WaitFor([] { return false; }, ms);
    }

    // The order matters: session is built from zel, so zel must come first. Members are destroyed
    // in reverse, which leaves the simulated bus standing until both are gone.
    SimBus bus;
    TZEL zel;
    ReaderSession session{zel};
};

} // namespace

TEST_F(LinkStatsTest, EachRequestEndsInOneOutcomeNamedByWhatTheReaderDid) {
    const struct {
        int reader;
        Faults faults;
        const char* outcome;
    } cases[] = {
        {1, {}, "in time"},
        {2, {.badChecksum = true}, "checksum"},
        {3, {.silent = true}, "no reply"},
        {4, {.wrongCommand = 0x49}, "command"},
        {5, {.delayMs = 90}, "late"},
        {6, {.shortBlock = 10}, "length"}, // a read answered with 10 bytes of the block
        {9, {.answersFor = 8}, "reader number"},
    };
    for (const auto& c : cases)
        bus.AddReader({c.reader, sim::Model::Both, c.faults});
    Connect();
    // Checks all seven outcomes, not just the expected one: the named outcome must hold all three
    // probes and the others zero. A request counted under two outcomes fails here even when the
    // right one is also counted.
    const auto expect = [](const ReaderLinkStats& r, const char* outcome) {
        const std::map<std::string, uint32_t> got = {
            {"in time", r.inTime},
            {"late", r.late},
            {"no reply", r.noReply},
            {"checksum", r.Refused(RefusalCause::Checksum)},
            {"length", r.Refused(RefusalCause::Length)},
            {"command", r.Refused(RefusalCause::Command)},
            {"reader number", r.Refused(RefusalCause::ReaderNumber)},
        };
        for (const auto& [name, n] : got)
            EXPECT_EQ(n, name == outcome ? kProbes : 0u) << outcome << ": " << name;
        EXPECT_EQ(r.sent, static_cast<uint32_t>(kProbes)) << outcome;
        EXPECT_EQ(Open(r), 0u) << outcome;
    };
    for (const auto& c : cases) {
        // The reader set up as 9 answers requests for 8, and no reader 8 is on the bus. The
        // requests therefore go to 8, and their outcome is looked up there too.
        const int asked = c.faults.answersFor > 0 ? c.faults.answersFor : c.reader;
        for (int i = 0; i < kProbes; ++i) {
            // A shortened block can only show in a block read, so this case reads and the others
            // probe with the short limit.
            if (c.faults.shortBlock >= 0)
                session.Read(asked);
            else
                session.Probe(asked, ModelChoice::T, kShortLimitMs);
            // The late reply comes 90 ms after its request, about 50 ms past the 40 ms limit.
            // Waiting 120 ms lets it arrive before the next probe goes out, so each late reply
            // meets its own request.
            Settle(c.faults.delayMs > 0 ? 120 : 0);
        }
        expect(At(asked), c.outcome);
    }
    EXPECT_EQ(At(9).strayFrames, static_cast<uint32_t>(kProbes))
        << "the frames of the reader that answered for 8 carry its own number";
    const ReaderLinkStats clean = At(1);
    EXPECT_EQ(clean.rtt.count, static_cast<uint32_t>(kProbes));
    // Real times vary from run to run, so only their order is checked.
    EXPECT_LE(clean.rtt.minMs, clean.rtt.medianMs);
    EXPECT_LE(clean.rtt.medianMs, clean.rtt.p95Ms);
    EXPECT_LE(clean.rtt.p95Ms, clean.rtt.maxMs);
    EXPECT_EQ(At(5).rtt.count, 0u) << "a late reply is no round trip in time";
}

TEST_F(LinkStatsTest, SecondRepliesAndNoiseAreCountedAtTheReaderAskedAndOnTheBus) {
    bus.AddReader({7, sim::Model::Both, {}});
    bus.AddReader({7, sim::Model::Both, {}}); // two readers at one number
    bus.AddReader({3, sim::Model::Both, {.garbagePrefix = Bytes("\x01\x02\x03", 3)}});
    Connect();
    for (int i = 0; i < kProbes; ++i) {
        session.Probe(7, ModelChoice::T);
        // Gives the second reader at number 7 time to finish its reply before reader 3 is asked,
        // so that reply does not run into the next turn.
        Settle(20);
        session.Probe(3, ModelChoice::T);
    }
    const LinkSnapshot s = session.Stats().Snapshot();
    EXPECT_EQ(s.readers[7].inTime, static_cast<uint32_t>(kProbes));
    EXPECT_EQ(s.readers[7].strayFrames, static_cast<uint32_t>(kProbes)) << "the second replies";
    EXPECT_EQ(s.readers[3].inTime, static_cast<uint32_t>(kProbes)) << "noise before a good reply";
    // Three noise bytes in each of three rounds make 9, charged to the reader being asked and to
    // the bus as well. The bus counts one resync for each burst, not for each byte, hence 3 below.
    EXPECT_EQ(s.readers[3].strayBytes, 3u * kProbes);
    EXPECT_EQ(s.bus.strayBytes, 3u * kProbes);
    EXPECT_EQ(s.bus.resyncs, static_cast<uint64_t>(kProbes));
    EXPECT_EQ(s.bus.frames, 5u * kProbes) << "two requests, three replies a round";

    session.Stats().Reset();
    EXPECT_FALSE(session.Stats().Snapshot().readers[7].Seen());
}

namespace {
// Time for the clock tests, in nanoseconds. FakeNs is a plain function and can capture nothing, so
// the value lives at namespace scope and outlasts a test. Each test sets it to 0 before building
// its LinkStats.
int64_t gFakeNs = 0;
int64_t FakeNs() {
    return gFakeNs;
}
// The command is the same for every event because these tests tell turns apart by kind, address
// and verdict. The default verdict of 0 makes an Answered event a good reply.
LinkEvent Event(LinkEvent::Kind kind, uint8_t address, uint32_t size, int32_t verdict = 0) {
    LinkEvent e;
    e.kind = kind;
    e.address = address;
    e.command = 0x88;
    e.size = size;
    e.verdict = verdict;
    return e;
}
} // namespace

TEST(LinkStatsClock, FramesPerSecondAndTheLineShareFollowTheBytesOverTime) {
    gFakeNs = 0;
    LinkStats stats(FakeNs);
    // Ten probes a second, each 10 bytes out and 10 back 25 ms later.
    for (int i = 0; i < 10; ++i) {
        gFakeNs = i * 100'000'000LL;
        stats.Record(Event(LinkEvent::Kind::Sent, 4, 10));
        gFakeNs += 25'000'000;
        stats.Record(Event(LinkEvent::Kind::Answered, 4, 10));
    }
    const LinkSnapshot s = stats.Snapshot();
    // Time runs from the first event to the last: the tenth request goes out at 900 ms and its
    // reply comes at 925 ms.
    EXPECT_DOUBLE_EQ(s.bus.elapsedS, 0.925);
    EXPECT_NEAR(s.bus.framesPerS, 20 / 0.925, 1e-9);
    // Twenty frames of 10 bytes are 200 bytes; 200 * 11 / 9600 is about 0.229 s of line time, or
    // about 0.248 of the 0.925 s elapsed.
    EXPECT_NEAR(s.bus.busyShare, 200 * 11.0 / 9600 / 0.925, 1e-6);
    EXPECT_DOUBLE_EQ(s.readers[4].rtt.minMs, 25);
    EXPECT_DOUBLE_EQ(s.readers[4].rtt.maxMs, 25);
    EXPECT_DOUBLE_EQ(s.readers[4].rtt.medianMs, 25) << "kept within the exact least and most";

    // A late reply turns its request's "no reply" into "late"; long after, it is a stray frame.
    stats.Record(Event(LinkEvent::Kind::Sent, 5, 10));
    // The wait ends first and books "no reply". The frame that follows at the same instant moves
    // that booking to "late", so the request still has one outcome.
    stats.Record(Event(LinkEvent::Kind::TimedOut, 5, 0));
    stats.Record(Event(LinkEvent::Kind::Frame, 5, 10));
    stats.Record(Event(LinkEvent::Kind::Sent, 5, 10));
    stats.Record(Event(LinkEvent::Kind::TimedOut, 5, 0));
    // A full minute passes before the second frame, too long to tie it to the request. That
    // request stays "no reply", which gives one late, one unanswered and one stray frame below.
    gFakeNs += 60'000'000'000LL;
    stats.Record(Event(LinkEvent::Kind::Frame, 5, 10));
    const ReaderLinkStats r = stats.Snapshot().readers[5];
    EXPECT_EQ(r.late, 1u);
    EXPECT_EQ(r.noReply, 1u);
    EXPECT_EQ(r.strayFrames, 1u);
}

TEST(RttHistogram, QuantilesAreWithinTheBucketWidthOfTheTrueOnes) {
    RttHistogram h;
    // One sample for each millisecond from 1 to 100, so the true median is about 50 and the true
    // 95th percentile about 95. Least and most are kept exactly; the quantiles come from buckets
    // and get a 7 % tolerance, 46.5 to 53.5 for the median.
    for (int ms = 1; ms <= 100; ++ms)
        h.Add(ms * 1'000'000LL);
    const RttSummary s = h.Summary();
    EXPECT_EQ(s.count, 100u);
    EXPECT_DOUBLE_EQ(s.minMs, 1);
    EXPECT_DOUBLE_EQ(s.maxMs, 100);
    EXPECT_NEAR(s.medianMs, 50, 50 * 0.07);
    EXPECT_NEAR(s.p95Ms, 95, 95 * 0.07);

    // Every bucket's middle falls back into it, and buckets grow with the time.
    for (int b = 0; b < RttHistogram::kBuckets - 1; ++b) {
        // The cast drops the fraction of a microsecond, so even in the narrowest buckets the
        // rounded-down middle must still belong to its own bucket. The loop stops one short
        // because the next line looks at b + 1.
        EXPECT_EQ(RttHistogram::BucketOf(static_cast<uint64_t>(RttHistogram::MiddleUs(b))), b);
        EXPECT_LT(RttHistogram::MiddleUs(b), RttHistogram::MiddleUs(b + 1));
    }
    // 2^40 microseconds is more than twelve days. Times beyond the range land in the last bucket
    // rather than indexing past the end.
    EXPECT_EQ(RttHistogram::BucketOf(uint64_t{1} << 40), RttHistogram::kBuckets - 1);
}

TEST_F(LinkStatsTest, ASnapshotTakenOnAnotherThreadIsAlwaysWhole) {
    bus.AddReader({1, sim::Model::Both, {.rate = 0.3, .seed = 5, .mixed = true}});
    Connect();
    std::atomic<bool> done{false};
    std::atomic<int> torn{0}, taken{0};
    // Between here and the join there must be no ASSERT: an early return would destroy a thread
    // that is still joinable, which ends the whole process. The thread only counts, and the checks
    // wait until it has finished.
    std::thread reader([&] {
        while (!done) {
            const ReaderLinkStats r = session.Stats().Snapshot().readers[1];
            // Probes run one after another, so a whole snapshot shows at most one open request. A
            // copy caught halfway through an update could show more, or more outcomes than
            // requests.
            torn += Open(r) > 1 || r.inTime + r.Lost() > r.sent;
            ++taken;
        }
    });
    for (int i = 0; i < 300; ++i)
        session.Probe(1, ModelChoice::T, kShortLimitMs);
    done = true;
    reader.join();
    // Without at least one snapshot taken, a torn count of zero would prove nothing.
    EXPECT_GT(taken.load(), 0);
    EXPECT_EQ(torn.load(), 0);
    const ReaderLinkStats r = At(1);
    EXPECT_EQ(r.sent, 300u);
    // Good and lost requests must both occur in numbers, or the snapshots would have watched only
    // one kind of update.
    EXPECT_GT(r.inTime, 150u);
    EXPECT_GT(r.Lost(), 0u);
}

TEST_F(LinkStatsTest, TheLinesFaultsShowAsTheirSymptoms) {
    bus.AddReader({1, sim::Model::Both, {.loss = 0.25}});
    bus.AddReader({2, sim::Model::Both, {.corrupt = 1.0}});
    bus.AddReader({3, sim::Model::Both, {.jitterMs = 30}});
    bus.AddReader({4, sim::Model::Both, {.noise = 1.0}});
    bus.AddReader({5, sim::Model::Both, {.seed = 3, .collide = true}});
    bus.AddReader({5, sim::Model::Both, {.seed = 4, .jitterMs = 12, .collide = true}});
    Connect();
    // Counts add up from the moment of connecting. Each reader goes through this once, so the
    // returned figures belong to that one batch of probes.
    const auto probe = [&](int reader, int times, uint32_t limitMs = kShortLimitMs) {
        for (int i = 0; i < times; ++i) {
            session.Probe(reader, ModelChoice::T, limitMs);
            Settle(reader == 5 ? 20 : 0); // a second reply may follow
        }
        return At(reader);
    };
    const ReaderLinkStats lossy = probe(1, 80);
    // A quarter of 80 is 20 expected losses; 8 to 35 leaves room for chance. The sum below also
    // shows that a lost reply is booked neither as late nor as refused.
    EXPECT_GE(lossy.noReply, 8u);
    EXPECT_LE(lossy.noReply, 35u);
    EXPECT_EQ(lossy.inTime + lossy.noReply, 80u);

    const ReaderLinkStats corrupt = probe(2, 20);
    EXPECT_EQ(corrupt.inTime, 0u);
    EXPECT_EQ(corrupt.noReply, 0u) << "garbled bytes are a refused reply, not silence";
    // Damage can hit the length or the rest of the frame, so either cause may be named, but
    // together they must account for all 20 requests.
    EXPECT_EQ(corrupt.Refused(RefusalCause::Checksum) + corrupt.Refused(RefusalCause::Length), 20u);
    EXPECT_GT(corrupt.Refused(RefusalCause::Checksum), 0u);

    // Replies may be held back by up to 30 ms, too close to the 40 ms limit used elsewhere, so
    // this batch gets the protocol's own probe limit and no reply is lost to it.
    const ReaderLinkStats jittery = probe(3, 30, kProtocolProbeMs);
    EXPECT_EQ(jittery.inTime, 30u);
    EXPECT_GE(jittery.rtt.maxMs - jittery.rtt.minMs, 10.0);
    EXPECT_LE(jittery.rtt.maxMs, 30.0 + 20.0);

    const ReaderLinkStats noisy = probe(4, 20);
    EXPECT_EQ(noisy.inTime, 20u) << "noise before a reply leaves the reply whole";
    EXPECT_GE(noisy.strayBytes, 20u);
    // This count is for the whole bus and includes what earlier readers caused, so only a lower
    // bound can be checked.
    EXPECT_GE(session.Stats().Snapshot().bus.resyncs, 20u);

    const ReaderLinkStats twins = probe(5, 40);
    EXPECT_GT(twins.RefusedTotal(), 0u) << "replies that overlapped";
    EXPECT_GT(twins.strayFrames, 0u) << "replies that did not";
    EXPECT_EQ(At(4).strayFrames, 0u);
}

// What the verdicts need to blame the right thing, from the events of a few turns each.
TEST(LinkStatsClock, TurnsAreTakenApartByWhatCameInThem) {
    using K = LinkEvent::Kind;
    // Moves the fake clock on. Events recorded with no call in between happen at the same instant.
    const auto ms = [](int64_t v) { gFakeNs += v * 1'000'000; };
    gFakeNs = 0;
    LinkStats stats(FakeNs);

    // Reader 3: bytes that became no frame in its turn, a frame refused for its checksum, and
    // garbage after a wait that got nothing: three garbled turns. Its one clean turn is none.
    stats.Record(Event(K::Sent, 3, 10));
    // Stray bytes carry no reader number, so the address is 0 and they are charged to the reader
    // whose turn it is, here 3.
    stats.Record(Event(K::Stray, 0, 7));
    stats.Record(Event(K::TimedOut, 3, 0));
    stats.Record(Event(K::Sent, 3, 10));
    stats.Record(Event(K::Answered, 3, 10, kReplyBadChecksum));
    stats.Record(Event(K::Sent, 3, 10));
    stats.Record(Event(K::TimedOut, 3, 0));
    stats.Record(Event(K::Stray, 0, 5));
    stats.Record(Event(K::Sent, 3, 10));
    // Noise followed by a good reply leaves the turn in time and not garbled, so the four turns
    // give garbledTurns 3 and inTime 1.
    stats.Record(Event(K::Stray, 0, 2));
    stats.Record(Event(K::Answered, 3, 10));

    // Reader 4 asked twice: once only reader 6 answers, once 6's stray frame comes before 4's
    // own reply. Only the first is a request answered under another number.
    stats.Record(Event(K::Sent, 4, 10));
    stats.Record(Event(K::Frame, 6, 10));
    // The turn ends without a word from 4, which is what makes 6's frame the answer to it. Both
    // sides are noted: 4 was answered by 6, and 6 answered for 4.
    stats.Record(Event(K::TimedOut, 4, 0));
    stats.Record(Event(K::Sent, 4, 10));
    stats.Record(Event(K::Frame, 6, 10));
    ms(200); // held back by the stray frame (a peer acknowledging late)
    stats.Record(Event(K::Answered, 4, 10));

    // Reader 5: answers in 20 ms, then a reply 160 ms after its request, past the limit.
    stats.Record(Event(K::Sent, 5, 10));
    ms(20);
    stats.Record(Event(K::Answered, 5, 10));
    stats.Record(Event(K::Sent, 5, 10));
    ms(60);
    stats.Record(Event(K::TimedOut, 5, 0));
    stats.Record(Event(K::Sent, 1, 10));
    ms(100);
    // By now reader 1 is being asked, yet the frame still goes to reader 5's request that timed
    // out. Its time counts from that request: 60 ms to the timeout plus 100 ms gives 160, kept in
    // lateRtt so that rtt still tops out at 20.
    stats.Record(Event(K::Frame, 5, 10));

    const LinkSnapshot s = stats.Snapshot();
    EXPECT_EQ(s.readers[3].garbledTurns, 3u);
    EXPECT_EQ(s.readers[3].inTime, 1u);
    EXPECT_EQ(s.readers[4].otherNumber, 1u);
    EXPECT_EQ(s.readers[4].answeredBy, 6);
    EXPECT_EQ(s.readers[6].answeredOther, 1u);
    EXPECT_EQ(s.readers[6].answeredFor, 4);
    EXPECT_EQ(s.readers[4].inTime, 1u);
    EXPECT_EQ(s.readers[4].afterStray, 1u);
    EXPECT_EQ(s.readers[4].rtt.count, 0u) << "the 200 ms are the stray frame's, not reader 4's";
    EXPECT_EQ(s.readers[5].late, 1u);
    ASSERT_EQ(s.readers[5].lateRtt.count, 1u);
    EXPECT_DOUBLE_EQ(s.readers[5].lateRtt.maxMs, 160);
    EXPECT_DOUBLE_EQ(s.readers[5].rtt.maxMs, 20);
}
