#include "TestSupport.h"
#include "comm/EventPump.h"
#include "comm/TickCount.h"
#include "protocol/Frame.h"
#include "protocol/FrameSplitter.h"
#include "protocol/TZEL.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <set>

using namespace zel;
using zel::test::Hex;

namespace {

// A reader object on a UDP link to the discard port; replies are fed into the link's receive
// path by hand, so every acceptance rule is exercised without a peer.
class ReaderOnLink : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(reader.OpenLink("UDP,127.0.0.1,9,0", 1), 1); }
    void Feed(const Bytes& chunk) { reader.Link(1)->Receive(chunk); }
    TZEL reader;
};

Bytes Reply(uint8_t command, const Bytes& payload, uint8_t address = 1) {
    return frame::Build(address, command, payload);
}

// Body of a reply frame: what the first stage hands to FrameReceived.
Bytes BodyOf(const Bytes& f) {
    return f.substr(frame::kMarkSize, f.size() - 2 * frame::kMarkSize);
}

} // namespace

// ---- Frame building and the first stage ---------------------------------------------------

TEST(Frame, BuildsTheKnownRequestFrames) {
    const struct {
        uint8_t address, command;
        const char* payload;
        const char* frame;
    } cases[] = {
        {1, 0x88, "", "A3 A4 00 01 88 00 00 89 E3 E4"},
        {1, 0x49, "", "A3 A4 00 01 49 00 00 48 E3 E4"},
        {5, 0xF0, "", "A3 A4 00 05 F0 00 00 F5 E3 E4"},
        {7, 0x35, "09", "A3 A4 00 07 35 00 01 09 3A E3 E4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BytesToHexText(frame::Build(c.address, c.command, Hex(c.payload)), " "),
                  std::string(c.frame) + " ");
    EXPECT_EQ(frame::Build(1, 0x88).size(), 10u);
    EXPECT_EQ(frame::Build(1, 0xF1, Bytes(300, '\0')).substr(frame::kLengthAt, 2), Hex("012C"))
        << "the length is big-endian";
}

TEST(Frame, ExamineJudgesBuffersByMarksAndLength) {
    const Bytes good = Reply(0x88, {});
    const struct {
        Bytes buffer;
        frame::Scan verdict;
    } cases[] = {
        {good, frame::Scan::Complete},
        {Hex("A3A4"), frame::Scan::Incomplete},
        {Hex("A3A4E3E4"), frame::Scan::LengthMismatch},
        {good.substr(0, 6), frame::Scan::Incomplete},
        {"x" + good, frame::Scan::Incomplete},
        {good + good, frame::Scan::LengthMismatch},
        {good + "z", frame::Scan::Incomplete},
        {Bytes(), frame::Scan::Incomplete},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frame::Examine(c.buffer), c.verdict) << BytesToHexText(c.buffer, " ");
}

struct ChunkCase {
    const char* name;
    std::vector<Bytes> chunks;
    int delivered; // frames that reached FrameReceived
    bool waiting;  // FWaiting afterwards
    int32_t lastError;
};

TEST_F(ReaderOnLink, FirstStageAcceptsOnlyWholeFramesInTheBuffer) {
    const Bytes ping = Reply(0x88, {});
    const Bytes marks = Reply(0x88, Hex("A3 A4 E3 E4 00")); // payload bytes equal to the marks
    const std::vector<ChunkCase> cases = {
        {"one chunk", {ping}, 1, false, kReplyAccepted},
        {"split", {ping.substr(0, 3), ping.substr(3, 4), ping.substr(7)}, 1, false, kReplyAccepted},
        {"marks in payload", {marks}, 1, false, kReplyAccepted},
        // The early trailer ends the wait; the rest completes the kept buffer.
        {"marks in payload, split at them",
         {marks.substr(0, 9), marks.substr(9, 2), marks.substr(11)},
         1,
         false,
         kReplyAccepted},
        {"garbage prefix", {"\x01" + ping}, 0, true, kReplyIncomplete},
        {"bad checksum",
         {ping.substr(0, frame::kPayloadAt) + "\x55" + ping.substr(frame::kPayloadAt + 1)},
         1,
         false,
         kReplyBadChecksum},
        {"two replies in one chunk", {ping + ping}, 0, false, 77},
        {"early E3 E4", {ping.substr(0, 4) + Hex("E3E4")}, 0, false, 77},
        // A stray byte after the answer does not undo it.
        {"byte after the reply", {ping, "\x00"}, 1, false, kReplyAccepted},
        {"header only", {Hex("A3A4")}, 0, true, kReplyIncomplete},
    };
    for (const auto& c : cases) {
        reader.SendCommand(1, 0x88, {});
        reader.SetLastError(77);
        const int32_t before = reader.FRxFrames;
        for (const Bytes& chunk : c.chunks)
            Feed(chunk);
        EXPECT_EQ(reader.FRxFrames - before, c.delivered) << c.name;
        EXPECT_EQ(reader.FWaiting, c.waiting) << c.name;
        EXPECT_EQ(reader.FLastError, c.lastError) << c.name;
    }
}

TEST_F(ReaderOnLink, SplitReplyReportsIncompleteUntilTheLastChunk) {
    const Bytes reply = Reply(0xF0, Bytes(64, '\x02'));
    reader.SendCommand(1, 0xF0, {});
    for (size_t i = 0; i + 1 < reply.size(); ++i) {
        Feed(reply.substr(i, 1));
        ASSERT_EQ(reader.FLastError, kReplyIncomplete) << "after byte " << i;
        ASSERT_TRUE(reader.FWaiting);
    }
    Feed(reply.substr(reply.size() - 1));
    EXPECT_FALSE(reader.FWaiting);
    EXPECT_EQ(reader.FLastError, kReplyAccepted);
    EXPECT_EQ(reader.FType, 0x0202);
}

// ---- Second stage and what is stored ------------------------------------------------------

TEST(SecondStage, RejectsShortInconsistentAndCorruptBodies) {
    const Bytes ok = BodyOf(Reply(0x49, {}));
    Bytes badSum = BodyOf(Reply(0xF0, Bytes(64, '\x07')));
    badSum.back() ^= 0x01;
    const struct {
        const char* name;
        Bytes body;
        int32_t error;
    } cases[] = {
        {"four bytes", ok.substr(0, 4), kReplyTooShort},
        {"length disagrees", ok + "x", kReplyIncomplete},
        {"checksum", badSum, kReplyBadChecksum},
        {"unknown command", BodyOf(Reply(0x77, {})), kReplyUnknownCommand},
        {"probe reply", ok, kReplyAccepted},
    };
    for (const auto& c : cases) {
        TZEL z;
        z.FrameReceived(c.body, static_cast<int32_t>(c.body.size()));
        EXPECT_EQ(z.FLastError, c.error) << c.name;
        EXPECT_EQ(z.FType, 1) << c.name << ": nothing stored";
        EXPECT_EQ(z.FRxFrames, 1) << c.name;
    }
}

TEST(SecondStage, BadChecksumCopiesTheHeaderFieldsButStoresNothing) {
    TZEL z;
    z.FParams.fill(0x11);
    Bytes body = BodyOf(Reply(0xF0, Bytes(64, '\x02'), 9));
    body.back() ^= 0xFF;
    z.FrameReceived(body, static_cast<int32_t>(body.size()));
    EXPECT_EQ(z.FHdrAddress, 9);
    EXPECT_EQ(z.FHdrCommand, 0xF0);
    EXPECT_EQ(z.FHdrLength, 64);
    EXPECT_EQ(z.FParams[5], 0x11);
    EXPECT_EQ(z.FLastError, kReplyBadChecksum);
    EXPECT_FALSE(z.Responded());
    EXPECT_EQ(z.FLastError, kReplyBadChecksum) << "Responded puts the code back";
}

TEST(SecondStage, StoresByTheReplysCommandAndNeverPastItsRegion) {
    Bytes params(64, '\0');
    params[0] = 2;
    params[12] = static_cast<char>(0xC8); // EXP_BRIGHTNESS 200, low byte first
    params[63] = 0x5A;
    Bytes oversize = params + "\xEE";
    Bytes scan = Hex("0200 5E01 0000 1C00 FF"); // 9 bytes: one too many

    TZEL z;
    z.FrameReceived(BodyOf(Reply(0xF0, oversize)), 71);
    EXPECT_EQ(z.FLastError, kReplyAccepted);
    EXPECT_EQ(z.FType, 2);
    EXPECT_EQ(z.ParamWord(12), 200);
    EXPECT_EQ(z.FParams[63], 0x5A);

    z.FrameReceived(BodyOf(Reply(0xF2, scan)), 15);
    EXPECT_EQ(z.ScanWord(2), 350);
    EXPECT_EQ(z.ScanWord(6), 28);

    z.FrameReceived(BodyOf(Reply(0xF1, Hex("FF 01"))), 8);
    EXPECT_EQ(z.FResult, 0xFF);
    z.FResult = 0;
    z.FrameReceived(BodyOf(Reply(0x35, Hex("FF"))), 7);
    EXPECT_EQ(z.FResult, 0xFF);

    TZEL probe; // a probe answered with F0 overwrites the block all the same
    probe.FrameReceived(BodyOf(Reply(0xF0, Hex("0100 0700"))), 10);
    EXPECT_EQ(probe.FType, 1);
    EXPECT_EQ(probe.ParamWord(2), 7);
}

TEST_F(ReaderOnLink, LogSinkSeesRequestsAndReplies) {
    std::vector<Bytes> lines;
    reader.FOnLog = [&](const Bytes& l) { lines.push_back(l); };
    reader.SendCommand(1, 0x88, {});
    Feed(Reply(0x88, {}, 3));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Send: 000188000089");
    EXPECT_EQ(lines[1], "DBG: " + BytesToHexText(BodyOf(Reply(0x88, {}, 3))));
    EXPECT_EQ(lines[2], "DBG: pmLen = 0");
}

// ---- Commands -----------------------------------------------------------------------------

TEST(Commands, RenumberingPayloadHasAsManyBytesAsTheNumberHasDigits) {
    const struct {
        int32_t number;
        const char* payload;
    } cases[] = {{1, "01"},    {9, "09"},       {10, "0A00"},    {12, "0C00"},
                 {99, "6300"}, {100, "640000"}, {200, "C80000"}, {255, "FF0000"}};
    for (const auto& c : cases)
        EXPECT_EQ(BytesToHexText(ReaderNoPayload(c.number)), c.payload) << c.number;
}

TEST_F(ReaderOnLink, WriteSendsTheBlockOnlyForLayoutType2) {
    std::vector<Bytes> lines;
    reader.FOnLog = [&](const Bytes& l) { lines.push_back(l); };
    reader.SetTarget(4);
    reader.FType = 2;
    reader.SetParamWord(46, 0xBEEF);
    QTimer::singleShot(10, [&] { Feed(Reply(0xF1, Hex("FF"))); });
    reader.WriteParams();
    ASSERT_FALSE(lines.empty());
    const Bytes sent = HexTextToBytes(lines[0].substr(6));
    ASSERT_EQ(sent.size(), 5u + 64u + 1u);
    EXPECT_EQ(sent.substr(frame::InBody(frame::kAddressAt), 4), Hex("04 F1 00 40"));
    EXPECT_EQ(sent.substr(frame::kBodyPayload, 2), Hex("0200")) << "word 0 carries the layout type";
    EXPECT_EQ(sent.substr(frame::kBodyPayload + 46, 2), Hex("EFBE")) << "words go low byte first";
    EXPECT_TRUE(reader.Responded());
    EXPECT_EQ(reader.FResult, 0xFF);

    lines.clear();
    reader.FType = 1;
    QTimer::singleShot(10, [&] { Feed(Reply(0xF1, Hex("00"))); });
    reader.WriteParams();
    EXPECT_EQ(lines[0], "Send: 0004F10000F5");
    EXPECT_EQ(reader.FResult, 0);
}

// ---- Waiting ------------------------------------------------------------------------------

TEST(Wait, WithoutALinkARequestIsCountedAndTheWaitRunsOut) {
    TZEL z;
    int notified = 0;
    z.FOnFrameTx = [&] { ++notified; };
    const uint32_t start = GetTickCount();
    EXPECT_FALSE(z.PingT(1));
    EXPECT_GE(TicksSince(start), TZEL::kPingMs);
    EXPECT_TRUE(z.TimedOut());
    EXPECT_EQ(z.FTxFrames, 1);
    EXPECT_EQ(notified, 1);
}

TEST(Wait, ReadWithoutAReplyClearsTheBlockAndTimesOut) {
    TZEL z;
    z.FParams.fill(0x33);
    z.ReadParams();
    EXPECT_TRUE(z.TimedOut());
    EXPECT_EQ(z.FType, 0);
    EXPECT_EQ(z.FParams, (std::array<uint8_t, 64>{}));
}

TEST_F(ReaderOnLink, WaitIsScaledByTheLinksFactor) {
    ASSERT_EQ(reader.OpenLink("UDP,127.0.0.1,9,0", 3), 1);
    const uint32_t start = GetTickCount();
    reader.SendCommand(1, 0x49, {});
    reader.WaitReply(100);
    EXPECT_GE(TicksSince(start), 300u);
    EXPECT_TRUE(reader.TimedOut());
}

TEST_F(ReaderOnLink, ReplyEndsTheWaitAndALateReplyIsStillStored) {
    QTimer::singleShot(20, [&] { Feed(Reply(0x49, {})); });
    const uint32_t start = GetTickCount();
    EXPECT_TRUE(reader.PingStd(1));
    EXPECT_LT(TicksSince(start), TZEL::kPingMs);
    EXPECT_TRUE(reader.Responded());

    reader.SendCommand(1, 0x35, Hex("0C00"));
    reader.WaitReply(50);
    ASSERT_TRUE(reader.TimedOut());
    Feed(Reply(0x35, Hex("FF")));
    EXPECT_FALSE(reader.FWaiting);
    EXPECT_EQ(reader.FResult, 0xFF);
    EXPECT_TRUE(reader.TimedOut()) << "only a new request clears the time-out";
}

TEST_F(ReaderOnLink, AbortEndsTheWaitAtOnceWithoutATimeOut) {
    QTimer::singleShot(30, [&] { reader.Abort(); });
    const uint32_t start = GetTickCount();
    reader.SendCommand(1, 0xF2, {});
    reader.WaitReply(TZEL::kAutoExposureMs);
    EXPECT_LT(TicksSince(start), 5000u);
    EXPECT_FALSE(reader.TimedOut());
    EXPECT_FALSE(Pumping());
}

TEST(Wait, DestroyRequestedDuringAWaitWaitsForTheWaitToReturn) {
    auto owned = std::make_unique<TZEL>();
    TZEL* z = owned.get();
    ASSERT_EQ(z->OpenLink("UDP,127.0.0.1,9,0", 1), 1);
    bool destroyRequested = false;
    std::weak_ptr<void> watch;
    // What an owner does when asked to destroy the object from a pumped event.
    QTimer::singleShot(30, [&] {
        if (Pumping()) {
            z->Abort();
            std::shared_ptr<void> handed(std::move(owned));
            watch = handed;
            DisposeAfterWaits(std::move(handed));
            destroyRequested = true;
        }
    });
    z->AutoExposure();
    ASSERT_TRUE(destroyRequested);
    EXPECT_FALSE(Pumping());
    EXPECT_FALSE(watch.expired()) << "kept until its caller has unwound";
    // The sanitizer build proves nothing touched it after the wait.
    QCoreApplication::processEvents();
    EXPECT_TRUE(watch.expired());
}

TEST_F(ReaderOnLink, DisconnectDuringAWaitEndsItAsATimeOut) {
    QTimer::singleShot(30, [&] { reader.CloseAll(); });
    const uint32_t start = GetTickCount();
    reader.SendCommand(1, 0xF2, {});
    reader.WaitReply(TZEL::kAutoExposureMs);
    EXPECT_LT(TicksSince(start), 5000u);
    EXPECT_TRUE(reader.TimedOut());
    EXPECT_EQ(reader.FActive, nullptr);
}

TEST_F(ReaderOnLink, SendHexMarksWaitingWithoutCountingOrNotifying) {
    int notified = 0;
    reader.FOnFrameTx = [&] { ++notified; };
    reader.SendHex("A3 A4");
    EXPECT_TRUE(reader.FWaiting);
    EXPECT_EQ(reader.FTxFrames, 0);
    EXPECT_EQ(notified, 0);
}

// ---- Which frame answers a request, and each command's time limit -------------------------

TEST_F(ReaderOnLink, OnlyAFrameOfTheRequestsCommandEndsTheWait) {
    reader.SendCommand(1, 0x49, {});
    Feed(Reply(0x88, {})); // a late answer to an earlier probe
    EXPECT_TRUE(reader.FWaiting);
    EXPECT_FALSE(reader.Answered());
    Feed(Reply(0xF0, Bytes(64, '\x07'))); // stored all the same, as the reply's command says
    EXPECT_TRUE(reader.FWaiting);
    EXPECT_EQ(reader.ParamWord(2), 0x0707);
    Feed(Reply(0x49, {}, 9)); // the address is not compared
    EXPECT_FALSE(reader.FWaiting);
    EXPECT_TRUE(reader.Responded());
}

TEST_F(ReaderOnLink, AFrameAfterTheAnswerDoesNotUndoIt) {
    reader.SendCommand(1, 0x35, Hex("05"));
    Feed(Reply(0x35, Hex("FF")));
    Feed(Reply(0x35, Hex("00")).substr(0, 3)); // a stray start of a frame
    Feed(Reply(0x35, Hex("00")));              // a second, whole one
    EXPECT_TRUE(reader.Responded());
}

// The clock runs only as the wait pumps: one millisecond per pump. A reply due at t is fed in
// the pump after the clock has reached t, so it is taken at limit - 1 and is too late at limit.
TEST_F(ReaderOnLink, EachCommandWaitsExactlyItsTimeLimit) {
    struct Case {
        const char* name;
        uint8_t command;
        uint32_t limitMs;
        std::function<void(TZEL&)> run;
        Bytes payload;
    };
    const Case cases[] = {
        {"PingT", 0x88, 500, [](TZEL& r) { r.PingT(1); }, {}},
        {"PingStd", 0x49, 500, [](TZEL& r) { r.PingStd(1); }, {}},
        {"ReadParams", 0xF0, 1000, [](TZEL& r) { r.ReadParams(); }, Bytes(64, '\x02')},
        {"WriteParams", 0xF1, 10000, [](TZEL& r) { r.WriteParams(); }, Hex("FF")},
        {"SetReaderNo", 0x35, 1000, [](TZEL& r) { r.SetReaderNo(5); }, Hex("FF")},
        {"AutoExposure", 0xF2, 20000, [](TZEL& r) { r.AutoExposure(); }, Bytes(8, '\x02')},
    };
    test::FakeClock clock(100000);
    for (const Case& c : cases) {
        for (const uint32_t due : {c.limitMs - 1, c.limitMs}) {
            SCOPED_TRACE(std::string(c.name) + " reply at " + std::to_string(due));
            const uint32_t start = clock.Now();
            bool pending = false;
            QTimer pump;
            QObject::connect(&pump, &QTimer::timeout, [&] {
                if (pending) {
                    Feed(Reply(c.command, c.payload));
                    pending = false;
                    return;
                }
                clock.Advance(1);
                if (clock.Now() - start == due)
                    pending = true;
            });
            pump.start(0);
            c.run(reader);
            pump.stop();
            EXPECT_EQ(reader.TimedOut(), due == c.limitMs);
            EXPECT_EQ(clock.Now() - start, due);
        }
    }
}

TEST(ReplyCodes, EachCodeHasItsOwnTextAndOthersAreUnknown) {
    std::set<std::string> texts;
    for (int32_t code = kReplyAccepted; code <= kReplyUnknownCommand; ++code)
        EXPECT_TRUE(texts.insert(ReplyCodeText(code)).second) << code;
    EXPECT_STREQ(ReplyCodeText(kReplyUnknownCommand + 1), "unknown reply code");
}

// ---- Traffic events ---------------------------------------------------------------------

TEST_F(ReaderOnLink, TrafficEventsShowFramesWholeAndBytesThatNeverBecameOne) {
    std::vector<TrafficEvent> events;
    reader.FOnTraffic = [&](const TrafficEvent& e) { events.push_back(e); };
    using D = TrafficEvent::Direction;
    using K = TrafficEvent::Kind;
    const Bytes reply = Reply(0xF0, Bytes(64, '\x02'), 5);
    Bytes corrupt = Reply(0x49, {});
    corrupt[7] ^= 0x01;

    reader.SendCommand(5, 0xF0, {}); // a clean exchange, split
    Feed(reply.substr(0, 9));
    Feed(reply.substr(9));
    reader.SendCommand(1, 0x49, {}); // a corrupt reply
    Feed(corrupt);
    reader.SendCommand(1, 0x49, {}); // garbage, then the next send
    Feed(Hex("01 02 03"));
    reader.SendCommand(1, 0x88, {});

    const struct {
        D direction;
        K kind;
        Bytes bytes;
        uint8_t command;
        int32_t verdict;
    } expected[] = {
        {D::Sent, K::Frame, frame::Build(5, 0xF0), 0xF0, kReplyAccepted},
        {D::Received, K::Frame, reply, 0xF0, kReplyAccepted},
        {D::Sent, K::Frame, frame::Build(1, 0x49), 0x49, kReplyAccepted},
        {D::Received, K::Frame, corrupt, 0x49, kReplyBadChecksum},
        {D::Sent, K::Frame, frame::Build(1, 0x49), 0x49, kReplyAccepted},
        {D::Received, K::Stray, Hex("01 02 03"), 0, kReplyAccepted},
        {D::Sent, K::Frame, frame::Build(1, 0x88), 0x88, kReplyAccepted},
    };
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].direction, expected[i].direction);
        EXPECT_EQ(events[i].kind, expected[i].kind);
        EXPECT_EQ(events[i].bytes, expected[i].bytes);
        EXPECT_EQ(events[i].command, expected[i].command);
        EXPECT_EQ(events[i].verdict, expected[i].verdict);
        if (i > 0) {
            EXPECT_GE(events[i].monotonic, events[i - 1].monotonic);
        }
    }
    EXPECT_EQ(events[1].address, 5);
    EXPECT_EQ(events[1].length, 64);
}

// A listener's view of a line: frames by marks and length, whatever lies between as stray runs.
TEST(FrameSplitter, CutsAStreamIntoFramesAndStrayRunsWhateverTheChunking) {
    using K = TrafficEvent::Kind;
    const Bytes ping = frame::Build(1, 0x88);
    const Bytes block = frame::Build(3, 0xF0, Bytes(64, '\xE3')); // trailer bytes in the payload
    Bytes longer = frame::Build(2, 0x49);
    longer[frame::kLengthAt + 1] = 0x05; // promises 5 bytes, carries none
    const struct {
        const char* name;
        Bytes stream;
        std::vector<std::pair<K, int32_t>> events; // after the stream and a quiet line
    } cases[] = {
        {"two frames back to back",
         ping + block,
         {{K::Frame, kReplyAccepted}, {K::Frame, kReplyAccepted}}},
        {"garbage before a frame",
         Hex("01 02") + ping,
         {{K::Stray, 0}, {K::Frame, kReplyAccepted}}},
        {"a length that promises more", longer, {{K::Frame, kReplyIncomplete}}},
        {"a frame cut short", block.substr(0, 20), {{K::Stray, 0}}},
    };
    for (const auto& c : cases) {
        for (size_t chunk : {size_t{1}, size_t{7}, c.stream.size()}) {
            SCOPED_TRACE(std::string(c.name) + ", chunks of " + std::to_string(chunk));
            frame::Splitter splitter;
            std::vector<TrafficEvent> got;
            for (size_t at = 0; at < c.stream.size(); at += chunk)
                for (TrafficEvent& e : splitter.Feed(c.stream.substr(at, chunk)))
                    got.push_back(std::move(e));
            for (TrafficEvent& e : splitter.Flush())
                got.push_back(std::move(e));
            ASSERT_EQ(got.size(), c.events.size());
            Bytes joined;
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].kind, c.events[i].first) << i;
                EXPECT_EQ(got[i].verdict, c.events[i].second) << i;
                joined += got[i].bytes;
            }
            EXPECT_EQ(joined, c.stream) << "no byte lost or doubled";
        }
    }
    frame::Splitter splitter;
    const auto got = splitter.Feed(block);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].address, 3);
    EXPECT_EQ(got[0].command, 0xF0);
    EXPECT_EQ(got[0].length, 64);
}
