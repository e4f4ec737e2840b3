/*
 * Checks how frames are built and cut from a byte stream, which replies a request accepts, what is
 * stored from them, and when a wait ends. Most tests have no peer: they send a request, which sets
 * the reader waiting, and then hand reply bytes to the link, or give a frame's body directly to
 * the second stage. Waits pump the event loop, so timers set beforehand deliver replies, aborts or
 * disconnects in the middle of a blocking call. The tests at the end use loopback sockets served
 * by a thread, since they depend on when bytes reach the system.
 */
#include "TestSupport.h"
#include "comm/EventPump.h"
#include "comm/TickCount.h"
#include "protocol/Frame.h"
#include "protocol/FrameSplitter.h"
#include "protocol/TZEL.h"

#include <QCoreApplication>
#include <QTimer>
#include <arpa/inet.h>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace zel;
using zel::test::Hex;

namespace {

// A reader object on a UDP link to the discard port; replies are fed into the link's receive
// path by hand, so every acceptance rule is exercised without a peer.
class ReaderOnLink : public ::testing::Test {
protected:
    // OpenLink returns the link's number, and Feed relies on it being 1. The factor of 1 leaves
    // the time limits unscaled.
    void SetUp() override { ASSERT_EQ(reader.OpenLink("UDP,127.0.0.1,9,0", 1), 1); }
    // Works synchronously: when it returns, the frames in the chunk have been judged, and a test
    // can check the reader's fields at once without pumping events.
    void Feed(const Bytes& chunk) { reader.Link(1)->Receive(chunk); }
    TZEL reader;
};

// Takes the command first and the address last, the other way round from frame::Build, because
// most tests answer as reader 1.
Bytes Reply(uint8_t command, const Bytes& payload, uint8_t address = 1) {
    return frame::Build(address, command, payload);
}

// Body of a reply frame: what the first stage hands to FrameReceived.
Bytes BodyOf(const Bytes& f) {
    // Drops the two-byte header and trailer and keeps the checksum, so a 10-byte ping reply gives
    // a 6-byte body.
    return f.substr(frame::kMarkSize, f.size() - 2 * frame::kMarkSize);
}

} // namespace

// ---- Frame building and the first stage ---------------------------------------------------

TEST(Frame, BuildsTheKnownRequestFrames) {
    // The byte before the trailer is the XOR of what lies between it and the header. In the last
    // row 07 ^ 35 ^ 01 ^ 09 gives 3A, where 01 is the payload length. The third byte, 00, changes
    // nothing.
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
    // BytesToHexText puts the separator after the last byte too, hence the space added to the
    // expected text.
    for (const auto& c : cases)
        EXPECT_EQ(BytesToHexText(frame::Build(c.address, c.command, Hex(c.payload)), " "),
                  std::string(c.frame) + " ");
    EXPECT_EQ(frame::Build(1, 0x88).size(), 10u);
    // A length of 300 is 0x012C and goes out as 01 2C. The parameter words inside a payload go low
    // byte first, so the two orders must not be mixed up.
    EXPECT_EQ(frame::Build(1, 0xF1, Bytes(300, '\0')).substr(frame::kLengthAt, 2), Hex("012C"))
        << "the length is big-endian";
}

TEST(Frame, NextPieceCutsFramesByTheirLengthFieldAndSkipsWhatIsNoFrame) {
    using K = frame::Piece::Kind;
    const Bytes good = Reply(0x88, {});
    const Bytes marks = Reply(0xF0, Hex("E3 E4 A3 A4 E3 E4")); // marks inside the payload
    // This frame has two payload bytes but will claim one. The cutter then looks for the trailer
    // one byte too early and finds the checksum and E3 there. No other header follows, so the
    // whole 12 bytes are stray.
    Bytes shortLength = Reply(0x49, Hex("0102"));
    shortLength[frame::kLengthAt + 1] = 0x01; // promises one byte, the trailer is not there
    // Need means that the bytes may still become a frame and must be kept, so its size is 0. For
    // Stray the size is how many bytes to drop. A false header followed by a real frame loses only
    // its own 7 bytes, and a length beyond the largest frame is dropped at once, since waiting for
    // it would block the line.
    const struct {
        const char* name;
        Bytes buffer;
        K kind;
        size_t size;
    } cases[] = {
        {"whole frame", good, K::Frame, good.size()},
        {"marks in the payload", marks, K::Frame, marks.size()},
        {"frame and more", good + good + "z", K::Frame, good.size()},
        {"empty", Bytes(), K::Need, 0},
        {"header only", Hex("A3A4"), K::Need, 0},
        {"trailer right after the header", Hex("A3A4E3E4"), K::Need, 0},
        {"length field in, payload not", marks.substr(0, 12), K::Need, 0},
        {"noise byte before", "x" + good, K::Stray, 1},
        {"a lone first header byte before", Hex("A3") + good, K::Stray, 1},
        {"noise ending in a header byte", Hex("00 A3"), K::Stray, 1},
        {"no trailer where the length says", shortLength, K::Stray, shortLength.size()},
        {"a false header promising more, then a frame", Hex("A3A4 00 01 88 00 30") + good, K::Stray,
         7},
        {"a length no buffer holds", Hex("A3A4 00 01 88 FF FF 00 00"), K::Stray, 9},
    };
    for (const auto& c : cases) {
        const frame::Piece p = frame::NextPiece(c.buffer);
        EXPECT_EQ(p.kind, c.kind) << c.name;
        EXPECT_EQ(p.size, c.size) << c.name;
    }
}

TEST(Frame, ABegunFrameLacksWhatItsLengthFieldStillPromises) {
    const Bytes read = Reply(0xF0, Bytes(64, '\0'));
    // Until the length field is in, the smallest frame of 10 bytes is assumed, so one byte leaves
    // 9 lacking. With the field read, 64 of payload makes 74 in all, and 7 received leave 67. An
    // impossible length is capped at kMaxFrame, which keeps a paced wait finite.
    const struct {
        const char* name;
        Bytes buffer;
        size_t lacking;
    } cases[] = {
        {"nothing in", Bytes(), 0},
        {"the first header byte", Hex("A3"), 9},
        {"the header", Hex("A3A4"), 8},
        {"up to the address", Hex("A3A4 00 01"), 6},
        {"the length field in", read.substr(0, 7), 67},
        {"all but the trailer's last byte", read.substr(0, read.size() - 1), 1},
        {"whole", read, 0},
        {"no header: nothing has begun", Hex("0102"), 0},
        {"a length no buffer holds", Hex("A3A4 00 01 88 FF FF"), frame::kMaxFrame - 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frame::Lacking(c.buffer, frame::kHeader, frame::kTrailer), c.lacking) << c.name;
}

// One row of the table below: the chunks are fed in order after a single request, and the other
// fields are the reader's state after the last of them.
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
    // A frame from another reader or for another command is passed over and the reader keeps
    // waiting, so the code reads incomplete. A bad checksum does end the wait, because the frame
    // is whole and matches the request. Of two replies in one chunk only the first is delivered,
    // as nothing is being waited for after it.
    const std::vector<ChunkCase> cases = {
        {"one chunk", {ping}, 1, false, kReplyAccepted},
        {"split", {ping.substr(0, 3), ping.substr(3, 4), ping.substr(7)}, 1, false, kReplyAccepted},
        {"marks in payload", {marks}, 1, false, kReplyAccepted},
        {"marks in payload, split at them",
         {marks.substr(0, 9), marks.substr(9, 2), marks.substr(11)},
         1,
         false,
         kReplyAccepted},
        {"noise byte before", {"\x01" + ping}, 1, false, kReplyAccepted},
        {"noise after", {ping + Hex("FF")}, 1, false, kReplyAccepted},
        {"bad checksum",
         {ping.substr(0, frame::kPayloadAt) + "\x55" + ping.substr(frame::kPayloadAt + 1)},
         1,
         false,
         kReplyBadChecksum},
        {"two replies in one chunk", {ping + ping}, 1, false, kReplyAccepted},
        {"early E3 E4", {ping.substr(0, 4) + Hex("E3E4")}, 0, true, kReplyIncomplete},
        {"another reader's number", {Reply(0x88, {}, 9)}, 0, true, kReplyIncomplete},
        {"number byte left 0", {Reply(0x88, {}, 0)}, 1, false, kReplyAccepted},
        {"another command", {Reply(0x49, {})}, 0, true, kReplyIncomplete},
        // A stray byte after the answer does not undo it.
        {"byte after the reply", {ping, "\x00"}, 1, false, kReplyAccepted},
        {"header only", {Hex("A3A4")}, 0, true, kReplyIncomplete},
    };
    for (const auto& c : cases) {
        reader.SendCommand(1, 0x88, {});
        // 77 is a marker that no row expects, so the code found afterwards must have been set by
        // the chunks and not left from the row before.
        reader.SetLastError(77);
        // The counter runs on over the rows, so only its growth belongs to this one.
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
    // Stops one byte short: 73 of the 74 bytes go in singly, and after each the frame must still
    // count as incomplete. The last byte alone completes it.
    for (size_t i = 0; i + 1 < reply.size(); ++i) {
        Feed(reply.substr(i, 1));
        ASSERT_EQ(reader.FLastError, kReplyIncomplete) << "after byte " << i;
        ASSERT_TRUE(reader.FWaiting);
    }
    Feed(reply.substr(reply.size() - 1));
    EXPECT_FALSE(reader.FWaiting);
    EXPECT_EQ(reader.FLastError, kReplyAccepted);
    // The payload is filled with 02, so the type word, read from its first two bytes, is 0x0202.
    EXPECT_EQ(reader.FType, 0x0202);
}

// ---- Second stage and what is stored ------------------------------------------------------

TEST(SecondStage, RejectsShortInconsistentAndCorruptBodies) {
    const Bytes ok = BodyOf(Reply(0x49, {}));
    Bytes badSum = BodyOf(Reply(0xF0, Bytes(64, '\x07')));
    // Flipping one bit of the last byte spoils only the checksum. Length and command stay right,
    // so no earlier check can reject the body.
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
        // A new object for each row starts with FType 1, so a changed type would show that a
        // refused body had been stored. The frame counter rises to 1 even for a refused body.
        TZEL z;
        z.FrameReceived(c.body, static_cast<int32_t>(c.body.size()));
        EXPECT_EQ(z.FLastError, c.error) << c.name;
        EXPECT_EQ(z.FType, 1) << c.name << ": nothing stored";
        EXPECT_EQ(z.FRxFrames, 1) << c.name;
    }
}

TEST(SecondStage, BadChecksumCopiesTheHeaderFieldsButStoresNothing) {
    TZEL z;
    // A filling that differs from the reply's 02 bytes shows whether any of the corrupt payload
    // reached the block.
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
    // The size passed is that of the body, the payload and 6 bytes more: 64 + 6 = 70. The calls
    // below follow the same sum, with 9 + 6 = 15 and 2 + 6 = 8.
    z.FrameReceived(BodyOf(Reply(0xF0, params)), 70);
    EXPECT_EQ(z.FLastError, kReplyAccepted);
    EXPECT_EQ(z.FType, 2);
    EXPECT_EQ(z.ParamWord(12), 200);
    EXPECT_EQ(z.FParams[63], 0x5A);
    // A block of any other size is refused whole: nothing padded, nothing cut.
    for (const Bytes& wrong : {oversize, params.substr(0, 8), Bytes()}) {
        // Each size gets its own object, because z has already stored a block and its type and
        // serial would no longer show a refusal.
        TZEL y;
        y.FrameReceived(BodyOf(Reply(0xF0, wrong)), static_cast<int32_t>(wrong.size() + 6));
        EXPECT_EQ(y.FLastError, kReplyWrongSize) << wrong.size() << " bytes";
        EXPECT_EQ(y.FType, 1) << wrong.size() << " bytes";
        EXPECT_EQ(y.ParamsSerial(), 0u) << wrong.size() << " bytes";
    }

    // Unlike the parameter block, a scan block with a byte too many is taken and the ninth byte
    // left out. 5E 01 is 0x015E, or 350, and 1C 00 is 28.
    z.FrameReceived(BodyOf(Reply(0xF2, scan)), 15);
    EXPECT_EQ(z.ScanWord(2), 350);
    EXPECT_EQ(z.ScanWord(6), 28);

    z.FrameReceived(BodyOf(Reply(0xF1, Hex("FF 01"))), 8);
    EXPECT_EQ(z.FResult, 0xFF);
    // Cleared so that the FF seen next must come from the reply to command 35 and not from the one
    // to F1 before it.
    z.FResult = 0;
    z.FrameReceived(BodyOf(Reply(0x35, Hex("FF"))), 7);
    EXPECT_EQ(z.FResult, 0xFF);
}

TEST_F(ReaderOnLink, LogSinkSeesRequestsAndReplies) {
    std::vector<Bytes> lines;
    reader.FOnLog = [&](const Bytes& l) { lines.push_back(l); };
    reader.SendCommand(1, 0x88, {});
    Feed(Reply(0x88, {}, 3)); // another reader's: never reaches the sink
    Feed(Reply(0x88, {}, 1));
    // One line for the request and two for the accepted reply. The log shows the body in hex
    // without the marks: 00 01 88 00 00 and the checksum 89.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Send: 000188000089");
    EXPECT_EQ(lines[1], "DBG: " + BytesToHexText(BodyOf(Reply(0x88, {}, 1))));
    EXPECT_EQ(lines[2], "DBG: pmLen = 0");
}

// ---- Commands -----------------------------------------------------------------------------

TEST(Commands, RenumberingPayloadHasAsManyBytesAsTheNumberHasDigits) {
    // The rows sit on both sides of the steps at 9 to 10 and 99 to 100. The number itself always
    // fits the first byte, up to FF for 255, and the further digits only add zero bytes.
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
    // Set by hand in place of a read. This value decides whether WriteParams sends the 64-byte
    // block or an empty payload.
    reader.FType = 2;
    reader.SetParamWord(46, 0xBEEF);
    // WriteParams blocks until it is answered, so the reply must be scheduled first and arrives
    // while the wait pumps events. It carries number 4, the target set above, or it would be
    // passed over.
    QTimer::singleShot(10, [&] { Feed(Reply(0xF1, Hex("FF"), 4)); });
    reader.WriteParams();
    ASSERT_FALSE(lines.empty());
    // Skips the six characters of "Send: " and turns the logged hex back into the body that was
    // sent.
    const Bytes sent = HexTextToBytes(lines[0].substr(6));
    // Five bytes up to and including the length field, the block, and the checksum.
    ASSERT_EQ(sent.size(), 5u + 64u + 1u);
    EXPECT_EQ(sent.substr(frame::InBody(frame::kAddressAt), 4), Hex("04 F1 00 40"));
    EXPECT_EQ(sent.substr(frame::kBodyPayload, 2), Hex("0200")) << "word 0 carries the layout type";
    EXPECT_EQ(sent.substr(frame::kBodyPayload + 46, 2), Hex("EFBE")) << "words go low byte first";
    EXPECT_TRUE(reader.Responded());
    EXPECT_EQ(reader.FResult, 0xFF);

    lines.clear();
    reader.FType = 1;
    QTimer::singleShot(10, [&] { Feed(Reply(0xF1, Hex("00"), 4)); });
    reader.WriteParams();
    // With type 1 the length is 0 and no block follows, so the checksum is just 04 ^ F1 = F5.
    EXPECT_EQ(lines[0], "Send: 0004F10000F5");
    EXPECT_EQ(reader.FResult, 0);
}

// ---- Waiting ------------------------------------------------------------------------------

TEST(Wait, WithoutALinkARequestIsCountedAndTheWaitRunsOut) {
    TZEL z;
    int notified = 0;
    // The hook and the counter work even with no link open: the request counts as sent, and the
    // ping then fails by running to its limit.
    z.FOnFrameTx = [&] { ++notified; };
    const uint32_t start = GetTickCount();
    EXPECT_FALSE(z.PingT(1));
    EXPECT_GE(TicksSince(start), reader::kPingMs);
    EXPECT_TRUE(z.TimedOut());
    EXPECT_EQ(z.FTxFrames, 1);
    EXPECT_EQ(notified, 1);
}

TEST(Wait, ReadWithoutAReplyClearsTheBlockAndTimesOut) {
    TZEL z;
    // A read clears the block and sets the type to 0 before it sends. After a time-out the caller
    // thus finds an empty block and not the values of the last reader.
    z.FParams.fill(0x33);
    z.ReadParams();
    EXPECT_TRUE(z.TimedOut());
    EXPECT_EQ(z.FType, 0);
    EXPECT_EQ(z.FParams, (std::array<uint8_t, 64>{}));
}

TEST_F(ReaderOnLink, WaitIsScaledByTheLinksFactor) {
    // Opening the same link again gives the same number and replaces the factor from SetUp, so a
    // wait of 100 ms becomes 300 ms.
    ASSERT_EQ(reader.OpenLink("UDP,127.0.0.1,9,0", 3), 1);
    const uint32_t start = GetTickCount();
    reader.SendCommand(1, 0x49, {});
    reader.WaitReply(100);
    EXPECT_GE(TicksSince(start), 300u);
    EXPECT_TRUE(reader.TimedOut());
}

TEST_F(ReaderOnLink, ReplyEndsTheWaitAndALateReplyIsNeverCredited) {
    QTimer::singleShot(20, [&] { Feed(Reply(0x49, {})); });
    const uint32_t start = GetTickCount();
    EXPECT_TRUE(reader.PingStd(1));
    EXPECT_LT(TicksSince(start), reader::kPingMs);
    EXPECT_TRUE(reader.Responded());

    // This request gets no answer in time. The reply fed after the wait has ended must leave the
    // result, the answered state and the time-out as they are.
    reader.SendCommand(1, 0x35, Hex("0C00"));
    reader.WaitReply(50);
    ASSERT_TRUE(reader.TimedOut());
    Feed(Reply(0x35, Hex("FF")));
    EXPECT_EQ(reader.FResult, 0x00) << "a reply after the limit answers nothing";
    EXPECT_FALSE(reader.Answered());
    EXPECT_TRUE(reader.TimedOut()) << "only a new request clears the time-out";

    // A reader answering after the limit for number 3 is not found at 4.
    reader.SendCommand(3, 0x88, {});
    reader.WaitReply(20);
    ASSERT_TRUE(reader.TimedOut());
    // The new request is open when the late frame of reader 3 arrives. Only its number shows that
    // it is not for reader 4, since the command is the same.
    reader.SendCommand(4, 0x88, {});
    Feed(Reply(0x88, {}, 3));
    EXPECT_FALSE(reader.Answered());
    EXPECT_TRUE(reader.FWaiting);
}

TEST_F(ReaderOnLink, AbortEndsTheWaitAtOnceWithoutATimeOut) {
    QTimer::singleShot(30, [&] { reader.Abort(); });
    const uint32_t start = GetTickCount();
    reader.SendCommand(1, 0xF2, {});
    // The limit here is 20 s, so ending in under 5 s proves that the abort ended the wait, with
    // ample room for a slow machine.
    reader.WaitReply(reader::kAutoExposureMs);
    EXPECT_LT(TicksSince(start), 5000u);
    // An abort and a lost link both end a wait early, but only the lost link is reported as a
    // time-out. Callers can tell the two apart by this.
    EXPECT_FALSE(reader.TimedOut());
    EXPECT_FALSE(Pumping());
}

TEST(Wait, DestroyRequestedDuringAWaitWaitsForTheWaitToReturn) {
    auto owned = std::make_unique<TZEL>();
    // A plain pointer is needed to call the object later, because the handler below empties
    // `owned` while AutoExposure is still running.
    TZEL* z = owned.get();
    ASSERT_EQ(z->OpenLink("UDP,127.0.0.1,9,0", 1), 1);
    bool destroyRequested = false;
    std::weak_ptr<void> watch;
    // What an owner does when asked to destroy the object from a pumped event.
    QTimer::singleShot(30, [&] {
        if (Pumping()) {
            // Abort only lets the wait return. The calls of AutoExposure are still on the stack
            // and use the object, so it may not be deleted here.
            z->Abort();
            // A shared_ptr<void> made from the unique_ptr still deletes a TZEL. The weak pointer
            // beside it shows when that happens without keeping the object alive.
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
    // The object goes only when the event loop runs again after the wait, by which time
    // AutoExposure has returned.
    EXPECT_TRUE(watch.expired());
}

TEST_F(ReaderOnLink, DisconnectDuringAWaitEndsItAsATimeOut) {
    QTimer::singleShot(30, [&] { reader.CloseAll(); });
    const uint32_t start = GetTickCount();
    reader.SendCommand(1, 0xF2, {});
    // Closing the links from inside the wait must end it long before the 20 s limit, and the
    // active link must be gone once it returns.
    reader.WaitReply(reader::kAutoExposureMs);
    EXPECT_LT(TicksSince(start), 5000u);
    EXPECT_TRUE(reader.TimedOut());
    EXPECT_EQ(reader.FActive, nullptr);
}

TEST_F(ReaderOnLink, SendHexMarksWaitingWithoutCountingOrNotifying) {
    int notified = 0;
    reader.FOnFrameTx = [&] { ++notified; };
    // Raw bytes are not treated as a request frame, so neither the counter nor the hook sees them,
    // yet the reader listens for an answer.
    reader.SendHex("A3 A4");
    EXPECT_TRUE(reader.FWaiting);
    EXPECT_EQ(reader.FTxFrames, 0);
    EXPECT_EQ(notified, 0);
}

// ---- Which frame answers a request, and each command's time limit -------------------------

TEST_F(ReaderOnLink, OnlyTheRequestsCommandFromTheAddressedReaderAnswersIt) {
    reader.SendCommand(5, 0xF0, {});
    Feed(Reply(0x88, {}, 5));                // a late answer to an earlier probe
    Feed(Reply(0xF0, Bytes(64, '\x07'), 9)); // reader 9 answering for 5
    EXPECT_TRUE(reader.FWaiting);
    EXPECT_FALSE(reader.Answered());
    // The block from reader 9 was filled with 07, so a word of 0 here shows that none of it was
    // kept.
    EXPECT_EQ(reader.ParamWord(2), 0) << "another reader's block is never stored";
    Bytes own(64, '\x02');
    Feed(Reply(0xF0, own, 5));
    EXPECT_TRUE(reader.Responded());
    EXPECT_EQ(reader.ParamWord(2), 0x0202);

    // A renumbering may be answered under the old number or the new one, by nobody else.
    for (const uint8_t from : {uint8_t{12}, uint8_t{200}}) {
        reader.SetTarget(12);
        reader.SendCommand(12, 0x35, ReaderNoPayload(200));
        // Adds 200 to the number asked, 12. The reader may answer before or after it has taken its
        // new number, while reader 7 is still refused.
        reader.AlsoAnswersFrom(200);
        Feed(Reply(0x35, Hex("FF"), 7));
        EXPECT_FALSE(reader.Answered()) << "reader 7";
        Feed(Reply(0x35, Hex("FF"), from));
        EXPECT_TRUE(reader.Responded()) << int(from);
    }
}

TEST_F(ReaderOnLink, AFrameAfterTheAnswerDoesNotUndoIt) {
    reader.SendCommand(1, 0x35, Hex("05"));
    Feed(Reply(0x35, Hex("FF")));
    // Both frames fed after the answer carry the failure value 00. The request is already settled,
    // so neither the fragment nor the whole frame may change its outcome.
    Feed(Reply(0x35, Hex("00")).substr(0, 3)); // a stray start of a frame
    Feed(Reply(0x35, Hex("00")));              // a second, whole one
    EXPECT_TRUE(reader.Responded());
}

// The clock runs only as the wait pumps: one millisecond per pump. A reply due at t is fed in
// the pump after the clock has reached t, so it is taken at limit - 1 and is too late at limit.
TEST_F(ReaderOnLink, EachCommandWaitsExactlyItsTimeLimit) {
    // `command` and `payload` describe the reply that will be fed. The payload must have a form
    // the command accepts, such as 64 bytes for a read, or the reply would be refused for its
    // size.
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
        // Each command runs twice, with the reply due on the last millisecond that counts and on
        // the first that does not: at 499 and 500 for a ping.
        for (const uint32_t due : {c.limitMs - 1, c.limitMs}) {
            SCOPED_TRACE(std::string(c.name) + " reply at " + std::to_string(due));
            const uint32_t start = clock.Now();
            // Splits the reply over two pumps: one moves the clock to `due`, the next feeds. At
            // 499 the wait goes on and takes the reply while the clock stands still. At 500 the
            // wait has ended before the feeding pump comes.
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
            // An interval of 0 fires on each pass of the event loop, so the clock moves only while
            // the command under test is waiting.
            pump.start(0);
            c.run(reader);
            pump.stop();
            EXPECT_EQ(reader.TimedOut(), due == c.limitMs);
            // The elapsed time equals `due` in both runs: at the limit the wait ends by itself,
            // and one before it the reply ends it.
            EXPECT_EQ(clock.Now() - start, due);
        }
    }
}

TEST(ReplyCodes, EachCodeHasItsOwnTextAndOthersAreUnknown) {
    std::set<std::string> texts;
    for (int32_t code : {kReplyAccepted, kReplyTooShort, kReplyIncomplete, kReplyBadChecksum,
                         kReplyUnknownCommand, kReplyWrongSize})
        EXPECT_TRUE(texts.insert(ReplyCodeText(code)).second) << code;
    EXPECT_STREQ(ReplyCodeText(kReplyUnknownCommand + 1), "unknown reply code");
    EXPECT_STREQ(ReplyCodeText(kReplyWrongSize + 1), "unknown reply code");
}

// The wrong-size verdict is ours: in the last error it must not read as a link's failure.
TEST(ReplyCodes, TheWrongSizeVerdictSharesNoValueWithALinkCode) {
    // Link codes and reply codes share FLastError. A link code with the same value would make a
    // refused block look like a failed connection.
    EXPECT_STREQ(LinkCodeText(kReplyWrongSize), "unknown link code");
}

// ---- Traffic events ---------------------------------------------------------------------

TEST_F(ReaderOnLink, TrafficEventsShowFramesWholeAndBytesThatNeverBecameOne) {
    std::vector<TrafficEvent> events;
    reader.SetTrafficHook([&](const TrafficEvent& e) { events.push_back(e); });
    using D = TrafficEvent::Direction;
    using K = TrafficEvent::Kind;
    const Bytes reply = Reply(0xF0, Bytes(64, '\x02'), 5);
    Bytes corrupt = Reply(0x49, {});
    // In a frame without payload, byte 7 is the checksum, so only the verdict changes and the
    // frame is still cut as a whole.
    corrupt[7] ^= 0x01;

    reader.SendCommand(5, 0xF0, {}); // a clean exchange, split
    Feed(reply.substr(0, 9));
    Feed(reply.substr(9));
    reader.SendCommand(1, 0x49, {}); // a corrupt reply
    Feed(corrupt);
    // These bytes never become a frame. They are reported as stray when the next request goes out,
    // and that event comes before the one for the request.
    reader.SendCommand(1, 0x49, {}); // garbage, then the next send
    Feed(Hex("01 02 03"));
    reader.SendCommand(1, 0x88, {});

    // The split reply appears once, with its full bytes. Only received frames are really judged:
    // sent frames and stray runs carry the accepted code.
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
    // Without this the 10 bytes would be a good frame. Now 15 are promised, so the splitter holds
    // them back and releases them as stray only when the line falls quiet.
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
        {"a length that promises more", longer, {{K::Stray, 0}}},
        {"noise between frames",
         ping + Hex("00") + ping,
         {{K::Frame, kReplyAccepted}, {K::Stray, 0}, {K::Frame, kReplyAccepted}}},
        {"a frame cut short", block.substr(0, 20), {{K::Stray, 0}}},
    };
    for (const auto& c : cases) {
        // The same events must come out byte by byte, in pieces of 7 that cut across the marks,
        // and in one go. Noise arriving in single bytes must still be joined into one stray run.
        for (size_t chunk : {size_t{1}, size_t{7}, c.stream.size()}) {
            SCOPED_TRACE(std::string(c.name) + ", chunks of " + std::to_string(chunk));
            frame::Splitter splitter;
            std::vector<TrafficEvent> got;
            for (size_t at = 0; at < c.stream.size(); at += chunk)
                for (TrafficEvent& e : splitter.Feed(c.stream.substr(at, chunk)))
                    got.push_back(std::move(e));
            // Flush stands for the quiet line: what was held as a possible frame can no longer be
            // completed and comes out as stray.
            for (TrafficEvent& e : splitter.Flush())
                got.push_back(std::move(e));
            ASSERT_EQ(got.size(), c.events.size());
            // The pieces put together must give the stream again, so a frame or stray run with a
            // wrong boundary is caught even if the number of events is right.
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
    // A complete frame comes out of Feed at once, with its fields already read, and needs no
    // Flush.
    const auto got = splitter.Feed(block);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].address, 3);
    EXPECT_EQ(got[0].command, 0xF0);
    EXPECT_EQ(got[0].length, 64);
}

// ---- Input already waiting when a request goes out ----------------------------------------

namespace {

// A reader on a plain socket, on a thread of its own: `serve` talks to the one connection it
// accepts, whose reads give up after `readLimitS` seconds.
class PlainPeer {
public:
    // Binds to port 0 on loopback and asks the system which port it got. The socket listens before
    // the thread starts, so a tool may connect as soon as the constructor returns, even before
    // accept is reached.
    PlainPeer(std::function<void(int)> serve, int readLimitS) {
        FListen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(FListen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(FListen, 1);
        socklen_t len = sizeof a;
        ::getsockname(FListen, reinterpret_cast<sockaddr*>(&a), &len);
        FPort = ntohs(a.sin_port);
        FThread = std::thread([this, serve = std::move(serve), readLimitS] {
            const int c = ::accept(FListen, nullptr, nullptr);
            if (c < 0)
                return;
            // Without a limit on reads, a tool that sends nothing more would keep `serve` in read
            // for good, and the destructor would hang in join.
            const timeval limit{readLimitS, 0};
            ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            serve(c);
            ::close(c);
        });
    }
    // The shutdown wakes a thread still waiting in accept when no tool ever connected. The socket
    // is closed only after the join, so the thread cannot use a descriptor that is already gone.
    ~PlainPeer() {
        ::shutdown(FListen, SHUT_RDWR);
        FThread.join();
        ::close(FListen);
    }
    uint16_t Port() const { return FPort; }

private:
    int FListen = -1;
    uint16_t FPort = 0;
    std::thread FThread;
};

// It answers the first read request twice, the repeat a little later, and the second read
// request with another block after a while.
class RepeatingPeer {
public:
    uint16_t Port() const { return FPeer.Port(); }
    // A block from reader 5 filled with one byte, so that any parameter byte tells which reply was
    // stored.
    static Bytes Block(char fill) { return Reply(0xF0, Bytes(64, fill), 5); }
    // True once the repeat has been handed to this machine's loopback.
    bool AwaitRepeat() {
        return FRepeatSent.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    }

private:
    void Serve(int c) {
        char request[64];
        // The result of write is dropped on purpose: if the tool has gone, the next read ends the
        // service.
        const auto send = [c](const Bytes& b) { (void)!::write(c, b.data(), b.size()); };
        if (::read(c, request, sizeof request) > 0) {
            send(Block('\x0A'));
            // Apart in time, as a reader's repeat comes: not one run of bytes with the reply.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            send(Block('\x0A')); // the repeat
            // Set after the write has returned, so the test knows that the repeat has been handed
            // over. It is reached once, as the peer serves a single connection.
            FRepeated.set_value();
        }
        if (::read(c, request, sizeof request) > 0) {
            // A reply that takes its time, so the repeat already waiting is seen first.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            send(Block('\x0B'));
        }
    }
    std::promise<void> FRepeated;
    std::future<void> FRepeatSent = FRepeated.get_future();
    PlainPeer FPeer{[this](int c) { Serve(c); }, 2}; // last: its thread goes first
};

} // namespace

TEST(WaitingInput, ARepeatAlreadyReceivedNeverAnswersTheNextRequest) {
    RepeatingPeer peer;
    TZEL reader;
    ASSERT_GT(reader.OpenLink("TCP,127.0.0.1," + std::to_string(peer.Port()), 1), 0);
    // The peer answers as reader 5, and replies under another number than the target's would be
    // ignored.
    reader.SetTarget(5);
    reader.ReadParams();
    ASSERT_TRUE(reader.Responded());
    ASSERT_EQ(reader.FParams[2], 0x0A);
    // The repeat reaches this machine while nothing pumps events.
    ASSERT_TRUE(peer.AwaitRepeat());
    std::vector<TrafficEvent> events;
    // Installed only after the first exchange, so the first event seen must be the waiting repeat
    // and not the earlier request or reply.
    reader.SetTrafficHook([&](const TrafficEvent& e) { events.push_back(e); });
    reader.ReadParams();
    ASSERT_TRUE(reader.Responded());
    EXPECT_EQ(reader.FParams[2], 0x0B) << "the read is answered only by its own reply";
    ASSERT_FALSE(events.empty());
    // The repeat has the right reader and command, so only its time of arrival tells it from an
    // answer. It must be taken in and marked late before the second request goes out.
    EXPECT_TRUE(events.front().late) << "the repeat shows as a late frame";
    EXPECT_EQ(events.front().direction, TrafficEvent::Direction::Received);
}

// ---- Replies from a peer that answers at once ---------------------------------------------

namespace {

// Its replies come while the tool waits in its read: it answers every ping at once, and after
// `answers` of them reads the next request and hangs up.
class QuickPeer {
public:
    // `answers` pings get a reply. The read after the loop takes one more request, and returning
    // then closes the connection while the tool is waiting for that one.
    explicit QuickPeer(int answers)
        : FPeer(
              [answers](int c) {
                  const Bytes ping = Reply(reader::cmdPingT, {});
                  char request[64];
                  for (int i = 0; i < answers; ++i) {
                      if (::read(c, request, sizeof request) <= 0)
                          return;
                      (void)!::write(c, ping.data(), ping.size());
                  }
                  (void)!::read(c, request, sizeof request);
              },
              5) {}
    uint16_t Port() const { return FPeer.Port(); }

private:
    PlainPeer FPeer;
};

} // namespace

TEST(QuickReplies, EveryPingIsAnsweredAndAHangUpEndsTheWaitAtOnce) {
    // So many exchanges in a row give a reply that arrives right after the send many chances to be
    // missed. One miss lowers the count below 200.
    constexpr int kPings = 200;
    QuickPeer peer(kPings);
    TZEL reader;
    ASSERT_GT(reader.OpenLink("TCP,127.0.0.1," + std::to_string(peer.Port()), 1), 0);
    int answered = 0;
    for (int i = 0; i < kPings; ++i)
        answered += reader.PingT(1);
    EXPECT_EQ(answered, kPings);
    const uint32_t start = GetTickCount();
    // This is ping 201, which the peer reads and answers by hanging up. Ending within half the
    // ping's limit shows that the closed connection was noticed, not that the time ran out.
    EXPECT_FALSE(reader.PingT(1));
    EXPECT_LT(TicksSince(start), reader::kPingMs / 2) << "the wait ended with the hang-up";
}

TEST(QuickReplies, AHandlerThatClosesTheLinkOnTheReplyIsSafe) {
    QuickPeer peer(10);
    TZEL reader;
    ASSERT_GT(reader.OpenLink("TCP,127.0.0.1," + std::to_string(peer.Port()), 1), 0);
    // One ordinary ping first shows that the link works, so the failure later is due to the close.
    ASSERT_TRUE(reader.PingT(1));
    int received = 0;
    // The hook runs from inside the link's receive path, so CloseAll removes the link whose call
    // is still on the stack. The count rises only for received events, and the close happens at
    // the first of them.
    reader.SetTrafficHook([&](const TrafficEvent& e) {
        if (e.direction == TrafficEvent::Direction::Received && ++received == 1)
            reader.CloseAll();
    });
    const uint32_t start = GetTickCount();
    reader.PingT(1);
    EXPECT_EQ(received, 1);
    EXPECT_LT(TicksSince(start), reader::kPingMs / 2) << "the wait ended with the close";
    // The peer could still answer up to ten pings, so this one fails because the tool has no link
    // left and not because the peer is done.
    EXPECT_FALSE(reader.PingT(1)) << "nothing answers on a closed link";
}
