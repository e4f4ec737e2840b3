/*
 * Checks the simulator's building blocks inside the test process, from the serial line up to the
 * command line. The lower parts are fed directly: bytes are resampled between line settings, cut
 * into frames, answered by a reader object or limited as log lines, and the result is compared at
 * once. The channel tests join the parts: received bytes are cut into requests, a reader answers,
 * and the channel sends the reply through callbacks while the event loop runs. Faults are data in
 * a reader's configuration; the reader puts them into its reply, and the channel carries out
 * delay, splitting and drops. The last tests check how options become that configuration.
 */
#include "TestSupport.h"
#include "comm/EventPump.h"
#include "protocol/Frame.h"
#include "sim/LogLimiter.h"
#include "sim/RequestParser.h"
#include "sim/SharedLine.h"
#include "sim/SimChannel.h"
#include "sim/SimOptions.h"
#include "sim/SimReader.h"
#include "sim/UartLine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <pty.h>
#include <set>
#include <termios.h>
#include <unistd.h>

using namespace zel;
using zel::test::Hex;
using namespace zel::sim;

namespace {

// Without payload the frame is ten bytes: A3A4, two address bytes, command, two length bytes,
// checksum, E3E4. A probe's reply is byte for byte its request, so tests also use this to state
// the expected reply.
Bytes Request(uint8_t address, uint8_t command, const Bytes& payload = {}) {
    return frame::Build(address, command, payload);
}

Bytes BlockBytes(const SimReader::Params& block) {
    return Bytes(block.begin(), block.end());
}

// The offset counts bytes, not words, so word n of the block is at 2 * n.
uint16_t Word(const SimReader::Params& block, size_t offset) {
    return zel::test::LeWord(block, offset);
}

ReaderConfig Reader(int number, Model model = Model::Both, Faults faults = {}) {
    return ReaderConfig{number, model, faults};
}

// The reply a reader gives to one request, without faults of delivery.
std::optional<Reply> Ask(SimReader& reader, const Bytes& request, uint32_t exposureMs = 0) {
    // Delay, chunking and drop come back as fields of the reply and nothing waits here, so a test
    // can ask for a long exposure at no cost. The result is empty when the reader does not answer;
    // check it before use unless an answer is certain.
    return reader.Answer(request, exposureMs);
}

} // namespace

// ---- UART line -----------------------------------------------------------------------------

TEST(UartLine, AReceiverAtOtherSettingsReadsWhatItsSamplesSee) {
    const LineFormat readers; // 9600 8N2
    const LineFormat fast{19200, 8, 'N', 1};
    const Bytes frame = Request(3, 0x88);
    // Each case is sent at the readers' 9600 8N2 and heard at `heard`. For the parity cases: 0x01
    // has one set bit, so even parity wants a 1, which the high stop bit supplies; 0x03 has two
    // and wants a 0, so the byte is lost.
    const struct {
        const char* name;
        Bytes sent;
        LineFormat heard;
        Bytes read;
    } cases[] = {
        {"the same line", frame, readers, frame},
        {"one stop bit read of two", frame, {9600, 8, 'N', 1}, frame},
        // A receiver with parity checks it: the first stop bit is right parity for 0x01 only.
        {"a stop bit read as the right parity", "\x01", {9600, 8, 'E', 1}, "\x01"},
        {"a stop bit read as the wrong parity", "\x03", {9600, 8, 'E', 1}, ""},
        // At twice the speed the start bit lasts two samples: bit 0 reads low.
        {"0xFF at twice the speed", "\xFF", fast, "\xFE"},
        // Low for nine bit times: the stop sample is low, a framing error reads as 0.
        {"0xF0 at twice the speed", "\xF0", fast, Bytes(1, '\0')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Resample(c.sent, readers, c.heard), c.read) << c.name;
    const Bytes garbled = Resample(frame, readers, fast);
    EXPECT_NE(garbled, frame);
    // An empty result would also pass the header search below without proving anything.
    EXPECT_FALSE(garbled.empty());
    EXPECT_EQ(garbled.find(frame::kHeader), Bytes::npos) << "no frame a reader could take";
    const LineFormat even{19200, 8, 'E', 1}, odd{19200, 8, 'O', 1};
    EXPECT_EQ(Resample(frame, even, even), frame);
    // Even and odd parity give opposite bits for every byte value, so no byte can get through,
    // whatever the frame holds.
    EXPECT_EQ(Resample(frame, even, odd), "") << "every byte of the wrong parity is dropped";
}

// Speed and format may be separated by a comma or a space, and Text() writes a space. An empty
// `line` marks input that must be refused: an unknown parity letter, an unsupported speed or bit
// count, a missing half, or a character too many.
TEST(UartLine, ReadsALineAsTheSimulatorsOptionGivesIt) {
    const struct {
        const char* text;
        std::optional<std::string> line;
    } cases[] = {
        {"19200,8E1", "19200 8E1"},
        {"9600 8N2", "9600 8N2"},
        {"1200,7O1", "1200 7O1"},
        {"115200,8N1", "115200 8N1"},
        {"19200,8X1", {}},
        {"19200,8E3", {}},
        {"19201,8N1", {}},
        {"19200", {}},
        {",8N1", {}},
        {"19200,8N12", {}},
        {"19200,4N1", {}},
    };
    for (const auto& c : cases) {
        const auto line = ParseLine(c.text);
        // Turning a refused parse into nullopt lets accepted and refused texts go through one
        // comparison without dereferencing an empty result.
        EXPECT_EQ(line ? std::optional(line->Text()) : std::nullopt, c.line) << c.text;
    }
    std::string error;
    const auto o = ParseSimOptions({"--pty", "--line-timing", "--line", "38400,8O1"}, error);
    ASSERT_TRUE(o) << error;
    ASSERT_TRUE(o->line.has_value());
    EXPECT_EQ(o->line->Text(), "38400 8O1");
    // A line that cannot be read must fail the whole command line, with a message that names the
    // option and the form it expects.
    EXPECT_FALSE(ParseSimOptions({"--pty", "--line", "fast"}, error));
    EXPECT_NE(error.find("--line: expected BAUD,FORMAT"), std::string::npos) << error;
}

// A pseudo-terminal stands in for a serial port. The kernel keeps the settings with the terminal,
// so TerminalLine reads what the last tcsetattr stored. `t` is carried from step to step: a flag
// set in one step stays set until a later one clears it.
TEST(UartLine, ReadsTheSettingsATerminalHolds) {
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios t{};
    ASSERT_EQ(::tcgetattr(slave, &t), 0);
    ::cfmakeraw(&t);
    // Speed and stop bits: a pseudo-terminal keeps 8 data bits and no parity whatever is set.
    ::cfsetspeed(&t, B19200);
    // CSTOPB set means two stop bits, cleared means one.
    t.c_cflag &= ~CSTOPB;
    ASSERT_EQ(::tcsetattr(slave, TCSANOW, &t), 0);
    const auto fast = TerminalLine(slave);
    ::cfsetspeed(&t, B9600);
    t.c_cflag |= CSTOPB;
    ASSERT_EQ(::tcsetattr(slave, TCSANOW, &t), 0);
    const auto readers = TerminalLine(slave);
    // Both results are dereferenced below, so the test has to stop here if either is empty.
    ASSERT_TRUE(fast && readers);
    EXPECT_EQ(fast->Text(), "19200 8N1");
    EXPECT_EQ(*readers, kReaderLine);
    // Parity as the tool sets it, with its check: Linux drops the parity flag of a
    // pseudo-terminal but keeps the check and odd's flag.
    t.c_cflag |= PARENB | PARODD;
    t.c_cflag &= ~CSTOPB;
    t.c_iflag |= INPCK;
    ASSERT_EQ(::tcsetattr(slave, TCSANOW, &t), 0);
    EXPECT_EQ(TerminalLine(slave)->Text(), "9600 8O1");
    // INPCK stays set, so clearing PARODD alone must turn odd parity into even, not into none.
    t.c_cflag &= ~PARODD;
    ASSERT_EQ(::tcsetattr(slave, TCSANOW, &t), 0);
    EXPECT_EQ(TerminalLine(slave)->Text(), "9600 8E1");
    ::close(master);
    ::close(slave);
    // A descriptor that cannot be queried gives an empty result, not a default line that could
    // pass for a real one.
    EXPECT_FALSE(TerminalLine(-1));
}

// ---- Request parser ------------------------------------------------------------------------

TEST(RequestParser, CutsTheStreamIntoIntactFrames) {
    const Bytes ping = Request(1, 0x88);
    const Bytes read = Request(5, 0xF0);
    Bytes payload(64, '\0');
    payload.replace(10, 4, Hex("A3A4E3E4")); // frame marks inside a payload are data
    const Bytes write = Request(2, 0xF1, payload);
    Bytes badSum = ping;
    // For this ping the checksum goes from 0x89 to 0x88.
    badSum[frame::kPayloadAt] ^= 0x01; // no payload: the checksum comes next
    Bytes badTrailer = ping;
    badTrailer.back() = '\x00';
    // Frames are listed per chunk, so one that comes too early or too late fails as well. In the
    // stray header cases the good frame's bytes get read as header fields: A3A4 before the ping
    // gives a length of 0x0188, 392 bytes, and A3A400 before the read gives 5, a frame of 15 bytes
    // of which 13 came. Waiting for either would hold back the good frame. The abandoned write
    // likewise claims 74 bytes when only 40 have come.
    const struct {
        const char* name;
        std::vector<Bytes> chunks;
        std::vector<std::vector<Bytes>> framesAfterEachChunk;
    } cases[] = {
        {"whole frame", {ping}, {{ping}}},
        {"garbage before the header", {Hex("FF00E3") + ping}, {{ping}}},
        {"split across chunks",
         {ping.substr(0, 1), ping.substr(1, 5), ping.substr(6, 3), ping.substr(9)},
         {{}, {}, {}, {ping}}},
        {"header split across chunks",
         {Hex("77") + ping.substr(0, 1), ping.substr(1)},
         {{}, {ping}}},
        {"two frames in one chunk", {ping + read}, {{ping, read}}},
        {"frame marks inside a payload", {write}, {{write}}},
        {"bad checksum dropped", {badSum + read}, {{read}}},
        {"bad trailer dropped", {badTrailer + read}, {{read}}},
        {"stray header with a huge length", {Hex("A3A4") + ping}, {{ping}}},
        {"stray header with a small length", {Hex("A3A400") + read}, {{read}}},
        {"abandoned partial frame", {write.substr(0, 30), ping}, {{}, {ping}}},
    };
    for (const auto& c : cases) {
        // A new parser for each case, so that bytes left by one cannot help or harm the next.
        RequestParser parser;
        for (size_t i = 0; i < c.chunks.size(); ++i)
            EXPECT_EQ(parser.Feed(c.chunks[i]), c.framesAfterEachChunk[i])
                << c.name << ", chunk " << i;
        // Rejected bytes, stray headers and the 30 bytes of the abandoned write must be gone once
        // the good frame is out.
        EXPECT_EQ(parser.Pending(), 0u) << c.name;
    }
}

TEST(RequestParser, HoldsAnIncompleteFrameUntilReset) {
    RequestParser parser;
    const Bytes write = Request(1, 0xF1, Bytes(64, '\x11'));
    // These are 20 of the frame's 74 bytes and a valid beginning, so no frame comes out and all 20
    // are kept.
    EXPECT_TRUE(parser.Feed(write.substr(0, 20)).empty());
    EXPECT_EQ(parser.Pending(), 20u);
    parser.Reset();
    EXPECT_EQ(parser.Feed(Request(1, 0x88)), std::vector<Bytes>{Request(1, 0x88)});
}

TEST(RequestParser, StrayHeadersNeitherHideAFrameNorPileUp) {
    const Bytes ping = Request(1, 0x88);
    const Bytes waiting = Hex("A3A4 0001 88 0040"); // a header whose 64-byte frame never comes
    Bytes headers;
    for (int i = 0; i < 256 * 1024; ++i)
        headers += frame::kHeader;
    // In the last case the seven bytes of `waiting` shift the headers behind them by an odd
    // number, so each cut at a multiple of 100 among those headers falls between A3 and A4.
    const struct {
        const char* name;
        Bytes flood;
        size_t chunk;
    } cases[] = {
        {"1 MB of headers in one chunk", headers, headers.size()},
        {"1 MB of headers in 4 KB chunks", headers, 4096},
        {"waiting headers in 100-byte chunks", waiting + headers.substr(0, 64 * 1024) + waiting,
         100},
    };
    for (const auto& c : cases) {
        RequestParser parser;
        size_t found = 0;
        for (size_t at = 0; at < c.flood.size(); at += c.chunk) {
            found += parser.Feed(c.flood.substr(at, c.chunk)).size();
            // Checked after each chunk and not just at the end, so a buffer that swells and then
            // shrinks is caught too.
            ASSERT_LE(parser.Pending(), RequestParser::kMaxPending) << c.name << " at " << at;
        }
        EXPECT_EQ(found, 0u) << c.name;
        // The last flood ends in a header that claims 74 bytes. The ping's ten do not complete it,
        // yet the ping must come out at once and take the waiting bytes with it.
        EXPECT_EQ(parser.Feed(ping), std::vector<Bytes>{ping}) << c.name;
        EXPECT_EQ(parser.Pending(), 0u) << c.name;
    }
}

// ---- Log limiter ---------------------------------------------------------------------------

TEST(LogLimiter, PassesABurstThenASteadyRateAndCountsWhatItHeld) {
    using namespace std::chrono_literals;
    const LogLimiter::Clock::time_point t0{};
    // At 10 lines a second one line is earned every 100 ms. From 1 ms to 150 ms that is about 1.5:
    // one passes and half is left. By 350 ms there are about 2.5, enough for the lines at 350 and
    // 351 ms. The long pause before 10 s earns far more than 3, but only the burst is granted.
    const struct {
        std::chrono::milliseconds at;
        bool allowed;
        uint64_t held; // reported with an allowed line
    } steps[] = {
        {1ms, true, 0},    {1ms, true, 0},   {1ms, true, 0},   // the burst of 3
        {1ms, false, 0},   {2ms, false, 0},                    // held back
        {150ms, true, 2},                                      // 10 a second: one more by now
        {152ms, false, 0}, {350ms, true, 1}, {351ms, true, 0}, // two more by 350 ms
        {10s, true, 0},    {10s, true, 0},   {10s, true, 0},   // refilled to the burst, no more
        {10s, false, 0},
    };
    LogLimiter limiter(3, 10);
    for (const auto& step : steps) {
        uint64_t held = 0;
        // The limiter takes the time from its caller, so the steps run without sleeping. They must
        // stay in ascending order, as a real clock would give them.
        EXPECT_EQ(limiter.Allow(t0 + 1h + step.at, held), step.allowed) << step.at.count();
        if (step.allowed) {
            EXPECT_EQ(held, step.held) << step.at.count();
        }
    }
}

// ---- Reader replies ------------------------------------------------------------------------

TEST(SimReader, DefaultBlockHoldsLayoutTypeDefaultsAndDistinctUnmappedWords) {
    const auto block = SimReader::DefaultParams();
    EXPECT_EQ(Word(block, 0), 2);
    // Offset 0, these 19 offsets and the 12 unmapped ones below cover all 32 words of the 64-byte
    // block. A word that gains a meaning has to move from the lower list to this one.
    const std::pair<size_t, uint16_t> defaults[] = {
        {2, 0},    {6, 5},  {8, 0},   {10, 17}, {12, 200}, {16, 40}, {18, 3},
        {20, 300}, {22, 0}, {24, 40}, {26, 30}, {28, 0},   {30, 0},  {34, 0},
        {36, 1},   {38, 0}, {40, 0},  {42, 0},  {44, 0},
    };
    for (const auto& [offset, value] : defaults)
        EXPECT_EQ(Word(block, offset), value) << "offset " << offset;
    std::set<uint16_t> unmapped;
    // Nonzero words with two different bytes make it visible when a word is cleared or its bytes
    // are swapped on the way.
    for (size_t offset : {4, 14, 32, 46, 48, 50, 52, 54, 56, 58, 60, 62}) {
        EXPECT_NE(Word(block, offset), 0) << "offset " << offset;
        EXPECT_NE(block[offset], block[offset + 1]) << "byte order must show, offset " << offset;
        unmapped.insert(Word(block, offset));
    }
    // A set drops repeats, so twelve entries from twelve offsets mean that no two of these words
    // are equal.
    EXPECT_EQ(unmapped.size(), 12u);
}

TEST(SimReader, ReadAnswersTheBlockAndWriteStoresIt) {
    SimReader reader(Reader(3));
    const Bytes block = BlockBytes(reader.Block());
    EXPECT_EQ(Ask(reader, Request(3, 0xF0))->bytes, frame::Build(3, 0xF0, block));

    Bytes written(64, '\0');
    // Seven is odd, so the 64 values stay distinct after the cut to one byte; the last is 63 * 7 +
    // 1 = 442, stored as 186. A shifted or swapped byte would show.
    for (size_t i = 0; i < written.size(); ++i)
        written[i] = static_cast<char>(i * 7 + 1);
    EXPECT_EQ(Ask(reader, Request(3, 0xF1, written))->bytes, frame::Build(3, 0xF1, Hex("FF")));
    EXPECT_EQ(BlockBytes(reader.Block()), written);
    EXPECT_EQ(Ask(reader, Request(3, 0xF0))->bytes, frame::Build(3, 0xF0, written));

    // Empty, one byte short and one byte long: a wrong size is answered with result 00 instead of
    // FF, and no part of it may reach the block.
    for (const Bytes& wrongSize : {Bytes(), Bytes(63, '\x01'), Bytes(65, '\x01')}) {
        EXPECT_EQ(Ask(reader, Request(3, 0xF1, wrongSize))->bytes, frame::Build(3, 0xF1, Hex("00")))
            << wrongSize.size() << " bytes";
        EXPECT_EQ(BlockBytes(reader.Block()), written) << wrongSize.size() << " bytes";
    }
}

TEST(SimReader, WrongStoreConfirmsTheWriteButKeepsOneByteChanged) {
    // `wrongStore` is the offset of the byte that is kept wrong.
    SimReader reader(Reader(3, Model::Both, {.wrongStore = 6}));
    Bytes written = BlockBytes(reader.Block());
    written[6] = 7; // SECURITY_LEVEL
    EXPECT_EQ(Ask(reader, Request(3, 0xF1, written))->bytes, frame::Build(3, 0xF1, Hex("FF")));
    Bytes stored = written;
    // Byte 6 was sent as 7 and is kept as 6. The reply still says FF, so only reading the block
    // back reveals it.
    stored[6] = 6;
    EXPECT_EQ(BlockBytes(reader.Block()), stored);
    EXPECT_EQ(Ask(reader, Request(3, 0xF0))->bytes, frame::Build(3, 0xF0, stored));
}

TEST(SimReader, RenumbersFromOneToThreeLittleEndianBytes) {
    // Numbers 1 to 255 are accepted. 0C00 is 12 with the low byte first, while 0001 is 256 and
    // refused; 05000000 is refused for its four bytes although its value is 5. A refused request
    // leaves the number at 1.
    const struct {
        const char* payload;
        int number; // afterwards
        const char* result;
    } cases[] = {
        {"09", 9, "FF"}, {"0C00", 12, "FF"}, {"C80000", 200, "FF"}, {"FF", 255, "FF"},
        {"", 1, "00"},   {"00", 1, "00"},    {"0001", 1, "00"},     {"05000000", 1, "00"},
    };
    for (const auto& c : cases) {
        SimReader reader(Reader(1));
        const auto reply = Ask(reader, Request(1, 0x35, Hex(c.payload)));
        ASSERT_TRUE(reply) << c.payload;
        EXPECT_EQ(reader.Number(), c.number) << c.payload;
        // The reply to a successful change already carries the new number as its address.
        EXPECT_EQ(reply->bytes, frame::Build(static_cast<uint8_t>(c.number), 0x35, Hex(c.result)))
            << c.payload;
    }
    SimReader reader(Reader(1));
    Ask(reader, Request(1, 0x35, Hex("0C00")));
    EXPECT_FALSE(Ask(reader, Request(1, 0x88))) << "the old number is gone";
    EXPECT_TRUE(Ask(reader, Request(12, 0x88)));
}

TEST(SimReader, ModelGroupsAnswerOnlyTheirProbe) {
    const struct {
        Model model;
        bool answersT, answersStd;
    } cases[] = {
        {Model::PingT, true, false},
        {Model::PingStd, false, true},
        {Model::Both, true, true},
    };
    for (const auto& c : cases) {
        SimReader reader(Reader(4, c.model));
        const auto t = Ask(reader, Request(4, 0x88));
        const auto std = Ask(reader, Request(4, 0x49));
        EXPECT_EQ(t.has_value(), c.answersT) << static_cast<int>(c.model);
        EXPECT_EQ(std.has_value(), c.answersStd) << static_cast<int>(c.model);
        if (t) {
            EXPECT_EQ(t->bytes, frame::Build(4, 0x88, {}));
        }
        if (std) {
            EXPECT_EQ(std->bytes, frame::Build(4, 0x49, {}));
        }
    }
}

TEST(SimReader, StaysSilentForOtherAddressesAndUnknownCommands) {
    SimReader reader(Reader(4));
    // No answer is an empty result here. The silent fault is different: it still yields a reply,
    // marked as silent.
    EXPECT_FALSE(Ask(reader, Request(5, 0x88)));
    EXPECT_FALSE(Ask(reader, Request(4, 0x55)));
    EXPECT_FALSE(Ask(reader, Request(4, 0x00)));
}

TEST(SimReader, AutoExposureAnswersTheScanBlockAfterTheExposureTime) {
    SimReader reader(Reader(2));
    auto reply = Ask(reader, Request(2, 0xF2), 1500);
    // Four words, low byte first: 2, 0x015E = 350, 0 and 0x1C = 28.
    EXPECT_EQ(reply->bytes, frame::Build(2, 0xF2, Hex("0200 5E01 0000 1C00")));
    EXPECT_EQ(reply->delayMs, 1500u);
    // The first argument goes into the second word and the second into the fourth, so 0x0312
    // appears as 1203 and 0x3F as 3F00.
    reader.SetExposureResult(0x0312, 0x3F);
    reply = Ask(reader, Request(2, 0xF2), 20);
    EXPECT_EQ(reply->bytes, frame::Build(2, 0xF2, Hex("0200 1203 0000 3F00")));
    EXPECT_EQ(reply->delayMs, 20u);
}

// ---- Faults --------------------------------------------------------------------------------

TEST(SimReader, EachFaultShowsInTheReply) {
    const Bytes block = BlockBytes(SimReader::DefaultParams());
    const Bytes cleanRead = frame::Build(1, 0xF0, block);
    Bytes flipped = cleanRead;
    // The trailer takes the last two bytes, so the third from the end is the checksum.
    flipped[flipped.size() - 3] ^= '\xFF';
    // A chunk of 0 means the reply is not split, and a dropAfter of -1 that nothing is dropped.
    // Silent and drop rows still expect the full bytes, because the reader only marks the reply
    // and the channel acts on it. Oversize lengthens the payload before the frame is built, so
    // length and checksum are right for the wrong size.
    const struct {
        const char* name;
        Faults faults;
        uint8_t command;
        Bytes bytes;
        uint32_t delayMs;
        size_t chunk;
        uint32_t gapMs;
        int dropAfter;
        bool silent;
    } cases[] = {
        {"none", {}, 0xF0, cleanRead, 0, 0, 0, -1, false},
        {"delay", {.delayMs = 300}, 0xF0, cleanRead, 300, 0, 0, -1, false},
        {"silent", {.silent = true}, 0xF0, cleanRead, 0, 0, 0, -1, true},
        {"split", {.splitChunk = 3, .splitGapMs = 5}, 0xF0, cleanRead, 0, 3, 5, -1, false},
        {"bad checksum", {.badChecksum = true}, 0xF0, flipped, 0, 0, 0, -1, false},
        {"garbage",
         {.garbagePrefix = Hex("0102")},
         0xF0,
         Hex("0102") + cleanRead,
         0,
         0,
         0,
         -1,
         false},
        {"extra", {.extraSuffix = Hex("FF")}, 0xF0, cleanRead + Hex("FF"), 0, 0, 0, -1, false},
        {"wrong command",
         {.wrongCommand = 0x55},
         0xF0,
         frame::Build(1, 0x55, block),
         0,
         0,
         0,
         -1,
         false},
        {"oversize",
         {.oversize = 3},
         0xF0,
         frame::Build(1, 0xF0, block + Hex("EEEEEE")),
         0,
         0,
         0,
         -1,
         false},
        {"oversize spares probes",
         {.oversize = 3},
         0x88,
         frame::Build(1, 0x88, {}),
         0,
         0,
         0,
         -1,
         false},
        {"drop", {.dropAfter = 4}, 0xF0, cleanRead, 0, 0, 0, 4, false},
        {"rate 0", {.badChecksum = true, .rate = 0.0}, 0xF0, cleanRead, 0, 0, 0, -1, false},
    };
    for (const auto& c : cases) {
        SimReader reader(Reader(1, Model::Both, c.faults));
        const auto reply = Ask(reader, Request(1, c.command));
        ASSERT_TRUE(reply) << c.name;
        EXPECT_EQ(BytesToHexText(reply->bytes), BytesToHexText(c.bytes)) << c.name;
        EXPECT_EQ(reply->delayMs, c.delayMs) << c.name;
        EXPECT_EQ(reply->chunk, c.chunk) << c.name;
        EXPECT_EQ(reply->gapMs, c.gapMs) << c.name;
        EXPECT_EQ(reply->dropAfter, c.dropAfter) << c.name;
        EXPECT_EQ(reply->silent, c.silent) << c.name;
    }
}

// Which kinds of fault the next n replies of a reader show, one letter each.
static std::string FaultPattern(const Faults& faults, int n) {
    // A new reader starts its random sequence from the seed again, which is what makes two calls
    // with equal faults comparable.
    SimReader reader(Reader(1, Model::Both, faults));
    std::string pattern;
    for (int i = 0; i < n; ++i) {
        const Reply r = *Ask(reader, Request(1, 0x88));
        const bool badSum = r.bytes != frame::Build(1, 0x88, {});
        // Each kind adds its own power of two: clean is a, bad checksum b, split c, silent e.
        // Combinations get letters of their own, such as d for a bad checksum that is also split.
        pattern += static_cast<char>('a' + badSum + 2 * (r.chunk > 0) + 4 * r.silent);
    }
    return pattern;
}

TEST(SimReader, RateFaultsASeededShareOfReplies) {
    const Faults half{.badChecksum = true, .rate = 0.5, .seed = 7};
    const std::string pattern = FaultPattern(half, 400);
    const auto faulty = std::count(pattern.begin(), pattern.end(), 'b');
    EXPECT_EQ(faulty + std::count(pattern.begin(), pattern.end(), 'a'), 400);
    // At a rate of 0.5 about 200 of 400 are expected with a standard deviation of 10, so the
    // bounds of 120 and 280 leave ample room for another seed or generator.
    EXPECT_GT(faulty, 120);
    EXPECT_LT(faulty, 280);
    EXPECT_EQ(FaultPattern(half, 400), pattern) << "the same seed repeats the same replies";
    Faults other = half;
    other.seed = 8;
    EXPECT_NE(FaultPattern(other, 400), pattern);
}

TEST(SimReader, MixedFaultsPickOneOfChecksumSplitOrSilence) {
    // Only badChecksum is set; `mixed` brings in the other two kinds. At a rate of 1.0 no reply
    // may be clean.
    const Faults mixed{.badChecksum = true, .rate = 1.0, .seed = 3, .mixed = true};
    const std::string pattern = FaultPattern(mixed, 300);
    // b: checksum only, c: split only, e: silent only; never clean, never two at once.
    EXPECT_EQ(pattern.find_first_not_of("bce"), std::string::npos) << pattern;
    // Equal shares would be about 100 of the 300 replies each.
    for (char kind : {'b', 'c', 'e'})
        EXPECT_GT(std::count(pattern.begin(), pattern.end(), kind), 50) << kind;
}

// ---- Delivery on a channel ---------------------------------------------------------------

class ChannelDelivery : public ::testing::Test {
protected:
    static constexpr uint32_t kLimitMs = 2000;

    void SetUp() override {
        // Stands in for the bus: the channel hands over each whole request and sends whatever
        // replies come back. An empty vector means that no reader answers.
        channel.onRequest = [this](const Bytes& request) {
            std::vector<Reply> replies;
            if (auto r = reader.Answer(request, 0))
                replies.push_back(*r);
            return replies;
        };
        channel.onWrite = [this](const Bytes& b) { writes.push_back(b); };
        // Storing how much was written by then lets a test check the order of drop and bytes, not
        // merely that both happened.
        channel.onDrop = [this] { drops.push_back(Joined().size()); };
    }
    Bytes Joined() const {
        Bytes all;
        for (const Bytes& w : writes)
            all += w;
        return all;
    }
    // Runs the event loop, which the channel needs to send delayed bytes, and returns as soon as n
    // bytes are out. False means the limit passed first.
    bool WaitForBytes(size_t n) {
        return WaitUntil([&] { return Joined().size() >= n; }, kLimitMs);
    }

    SimReader reader{Reader(1)};
    SimChannel channel;
    std::vector<Bytes> writes;
    std::vector<size_t> drops; // bytes written when each drop came
};

TEST_F(ChannelDelivery, SplitReplyLeavesInChunksInOrder) {
    reader.SetFaults({.splitChunk = 4, .splitGapMs = 2});
    channel.Receive(Request(1, 0x88));
    ASSERT_TRUE(WaitForBytes(10));
    // Ten bytes in chunks of four leave as 4, 4 and 2.
    EXPECT_EQ(writes, (std::vector<Bytes>{Hex("A3A40001"), Hex("88000089"), Hex("E3E4")}));
}

TEST_F(ChannelDelivery, APacedReplyLeavesByteByByteNoSoonerThanItsPace) {
    constexpr uint32_t kPaceUs = 3000;
    reader.SetFaults({.paceUs = kPaceUs});
    const auto start = SimChannel::Clock::now();
    channel.Receive(Request(1, 0x88));
    ASSERT_TRUE(WaitForBytes(10));
    EXPECT_EQ(Joined(), Request(1, 0x88));
    EXPECT_EQ(writes.size(), 10u) << "each byte on its own";
    // Ten bytes have nine gaps, so at least 27 ms must pass. There is no upper bound, since a busy
    // machine may be late.
    EXPECT_GE(SimChannel::Clock::now() - start, 9 * std::chrono::microseconds(kPaceUs));
}

TEST_F(ChannelDelivery, DropComesAfterItsBytesAndForgetsTheRest) {
    // One-byte chunks let the drop fall in the middle of the reply, with six bytes still waiting
    // to be forgotten.
    reader.SetFaults({.splitChunk = 1, .dropAfter = 4});
    channel.Receive(Request(1, 0x88));
    // Waits for the drop and not for the bytes, because the fourth byte may be out before the drop
    // is reported.
    ASSERT_TRUE(WaitUntil([&] { return !drops.empty(); }, kLimitMs));
    EXPECT_EQ(Joined(), Hex("A3A40001"));
    EXPECT_EQ(drops, std::vector<size_t>{4});
}

TEST_F(ChannelDelivery, LineTimingSendsByteByByteNoSoonerThanTheLineAllows) {
    channel.SetLineTiming(true);
    const auto start = SimChannel::Clock::now();
    channel.Receive(Request(1, 0x88));
    ASSERT_TRUE(WaitForBytes(10));
    EXPECT_EQ(Joined(), Request(1, 0x88));
    EXPECT_EQ(writes.size(), 10u);
    // The request's last byte arrives 9 byte times after its first, the reply's 9 after that.
    EXPECT_GE(SimChannel::Clock::now() - start, 18 * SimChannel::kByteTime);
}

TEST_F(ChannelDelivery, PacedLineDropsWhatOverrunsItsFifoAndStaysPrompt) {
    channel.SetLineTiming(true);
    // 0x55 is no frame mark, so the flood holds no request and the ten bytes awaited below can
    // come only from the ping.
    channel.Receive(Bytes(64 * 1024, '\x55'));
    // All but the FIFO's worth is lost at once; the FIFO itself may already have begun to empty.
    EXPECT_EQ(channel.Overruns(), 64 * 1024 - SimChannel::kLineFifoBytes);
    EXPECT_LE(channel.RxFifoBytes(), SimChannel::kLineFifoBytes);
    // The FIFO empties at the line's pace; a request after it is answered as on a quiet line.
    ASSERT_TRUE(WaitUntil([&] { return channel.RxFifoBytes() == 0; }, kLimitMs));
    channel.Receive(Request(1, 0x88));
    ASSERT_TRUE(WaitForBytes(10));
    EXPECT_EQ(Joined(), Request(1, 0x88));
}

TEST_F(ChannelDelivery, RepliesBeyondTheBacklogCeilingAreRefused) {
    reader.SetFaults({.delayMs = 60000}); // every reply waits, none leaves during the test
    const Bytes ping = Request(1, 0x88);
    const size_t requests = 10000;
    Bytes flood;
    for (size_t i = 0; i < requests; ++i)
        flood += ping;
    channel.Receive(flood);
    // The division rounds down because a reply is queued whole or refused; a ceiling of 4096
    // bytes, for example, would take 409 replies of ten bytes. The ceiling must stay under the
    // flood's 100000 bytes, or `requests - fit` below would wrap around.
    const size_t fit = SimChannel::kMaxBacklogBytes / ping.size();
    EXPECT_EQ(channel.Backlog(), fit * ping.size());
    EXPECT_EQ(channel.RefusedReplies(), requests - fit);
    channel.Reset();
    EXPECT_EQ(channel.Backlog(), 0u);
}

// ---- Command line --------------------------------------------------------------------------

TEST(SimOptions, ReadsListenersReadersAndFaults) {
    std::string error;
    const auto o = ParseSimOptions(
        {"--tcp", "0", "--udp", "127.0.0.1:5000", "--udp-peer=127.0.0.1:5001", "--pty-link",
         "/tmp/x", "--line-timing", "--reader", "3:t", "--reader", "200:std", "--exposure-ms", "40",
         "--fault",
         "3:delay=300,split=1,gap=5,badsum,garbage=0102,extra=FF,cmd=55,oversize=3,drop=4,"
         "silent,rate=0.01,seed=7,mixed,pace=1146"},
        error);
    ASSERT_TRUE(o) << error;
    // The option gave only a port, so the host falls back to loopback.
    EXPECT_EQ(o->tcp->host, "127.0.0.1");
    EXPECT_EQ(o->tcp->port, 0);
    EXPECT_EQ(o->udpPeer->port, 5001);
    // --pty was not given: --pty-link alone must turn the pseudo-terminal on.
    EXPECT_TRUE(o->pty);
    EXPECT_EQ(o->ptyLink, "/tmp/x");
    EXPECT_TRUE(o->lineTiming);
    EXPECT_EQ(*o->exposureMs, 40u);
    ASSERT_EQ(o->readers.size(), 2u);
    EXPECT_EQ(o->readers[1].number, 200);
    EXPECT_EQ(o->readers[1].model, Model::PingStd);
    const Faults& f = o->readers[0].faults;
    EXPECT_EQ(o->readers[0].model, Model::PingT);
    EXPECT_EQ(f.delayMs, 300u);
    EXPECT_EQ(f.splitChunk, 1);
    EXPECT_EQ(f.splitGapMs, 5u);
    EXPECT_EQ(f.paceUs, 1146u);
    EXPECT_TRUE(f.badChecksum);
    EXPECT_EQ(f.garbagePrefix, Hex("0102"));
    EXPECT_EQ(f.extraSuffix, Hex("FF"));
    EXPECT_EQ(f.wrongCommand, 0x55);
    EXPECT_EQ(f.oversize, 3);
    EXPECT_EQ(f.dropAfter, 4);
    EXPECT_TRUE(f.silent);
    EXPECT_DOUBLE_EQ(f.rate, 0.01);
    EXPECT_EQ(f.seed, 7u);
    EXPECT_TRUE(f.mixed);
    EXPECT_EQ(o->readers[1].faults.delayMs, 0u) << "faults stay with their reader";
}

TEST(SimOptions, RangesOfReadersTakeLineFaultsEachFromItsOwnSeed) {
    std::string error;
    const auto o = ParseSimOptions({"--tcp", "0", "--reader", "1-20:t", "--fault",
                                    "17-:loss=0.1,corrupt=0.05,noise=0.2,jitter=30", "--fault",
                                    "7:twin", "--fault", "3:twin=40"},
                                   error);
    ASSERT_TRUE(o) << error;
    // Each twin is a further reader under an existing number, placed after the 20 in the order of
    // the fault options: 7 first, then 3.
    ASSERT_EQ(o->readers.size(), 22u) << "20 readers and two twins";
    for (size_t i = 0; i < 20; ++i) {
        const ReaderConfig& r = o->readers[i];
        EXPECT_EQ(r.number, static_cast<int>(i) + 1);
        EXPECT_EQ(r.model, Model::PingT);
        // The open range 17- reaches up to the last reader, number 20.
        const bool past16 = r.number > 16;
        EXPECT_DOUBLE_EQ(r.faults.loss, past16 ? 0.1 : 0) << r.number;
        EXPECT_DOUBLE_EQ(r.faults.corrupt, past16 ? 0.05 : 0) << r.number;
        EXPECT_DOUBLE_EQ(r.faults.noise, past16 ? 0.2 : 0) << r.number;
        // A range gives each reader the seed 1 plus its number, 18 for reader 17. With one seed
        // for all, they would lose and spoil replies in step.
        EXPECT_EQ(r.faults.seed, past16 ? 1u + r.number : 1u) << r.number;
        EXPECT_EQ(r.faults.collide, r.number == 7 || r.number == 3) << r.number;
    }
    EXPECT_EQ(o->readers[20].number, 7);
    // The first twin was given no value and gets the default of 12 ms; the second has its own 40.
    EXPECT_EQ(o->readers[20].faults.jitterMs, 12u) << "a twin answers a little later";
    EXPECT_EQ(o->readers[21].number, 3);
    EXPECT_EQ(o->readers[21].faults.jitterMs, 40u);
    // Reader 3 is at index 2. With equal seeds it and its twin would make the same random choices.
    EXPECT_NE(o->readers[21].faults.seed, o->readers[2].faults.seed);
}

TEST(SharedLine, OverlappingRepliesAreAndedAndTheOthersStayApart) {
    const Bytes a = Request(7, 0x88), b = Hex("0F0F0F");
    EXPECT_EQ(Overlay(a, a, 0), a) << "two equal replies at once read as one";
    // The second reply starts at byte 2: F0 and 0F share no set bit, so the two overlapping bytes
    // become 00, and its last byte runs on alone.
    EXPECT_EQ(Overlay(Hex("F0F0F0F0"), b, 2), Hex("F0F000000F"));
    const auto reply = [](const Bytes& bytes, uint32_t delayMs, bool silent = false) {
        Reply r;
        r.bytes = bytes;
        r.delayMs = delayMs;
        r.silent = silent;
        return r;
    };
    // At 9600 8N2 a byte takes 11 bits, about 1.15 ms. Replies 5 ms apart are therefore about 4.4
    // byte times apart, and the second begins over byte 4 of the first.
    const auto byte = SimChannel::kByteTime;
    // Four byte times apart on a ten-byte reply: garbled from byte 4 on.
    auto line = ShareLine({reply(a, 10), reply(a, 15)}, byte);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].bytes, Overlay(a, a, 4));
    // The merged reply begins when the earlier of the two does.
    EXPECT_EQ(line[0].delayMs, 10u);
    EXPECT_NE(line[0].bytes, a);
    // Past the first reply's end: two replies, in the order they begin; a silent one takes no part.
    line = ShareLine({reply(b, 30), reply(a, 0), reply(a, 1, true)}, byte);
    // The reply at 0 ms is over after about 11.5 ms, well before the one at 30 ms. The silent one
    // at 1 ms would have garbled it, had it counted.
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[0].bytes, a);
    EXPECT_EQ(line[1].bytes, b);
}

TEST(SimOptions, ReadsTheTcpLimits) {
    std::string error;
    const auto o =
        ParseSimOptions({"--tcp", "0", "--max-clients", "5", "--idle-timeout", "0"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->maxClients, 5);
    // A given 0 is kept as a value, while an option left out stays empty as shown below, so the
    // two can be told apart.
    EXPECT_EQ(o->idleSeconds, 0u);
    const auto defaults = ParseSimOptions({"--tcp", "0"}, error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_FALSE(defaults->maxClients);
    EXPECT_FALSE(defaults->idleSeconds);
}

TEST(SimOptions, RefusesWhatItCannotServe) {
    // The less obvious ones: no listener at all, a port above 65535, a fault for a reader that
    // does not exist, an odd number of hex digits, a range that runs backwards or starts past the
    // last reader, and --udp without its peer.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--tcp", "70000"},
        {"--tcp", "0", "--reader", "0"},
        {"--tcp", "0", "--reader", "1:x"},
        {"--tcp", "0", "--fault", "2:silent"},
        {"--tcp", "0", "--fault", "1:loud"},
        {"--tcp", "0", "--fault", "1:garbage=123"},
        {"--tcp", "0", "--fault", "1:rate=2"},
        {"--tcp", "0", "--fault", "1:loss=-0.1"},
        {"--tcp", "0", "--reader", "9-3"},
        {"--tcp", "0", "--reader", "1-4", "--fault", "5-:loss=0.1"},
        {"--udp", "127.0.0.1:5000"},
        {"--tcp"},
        {"--bogus"},
        {"--tcp", "0", "--max-clients", "0"},
        {"--tcp", "0", "--idle-timeout", "-1"},
    };
    for (const auto& args : bad) {
        // Declared anew for each case, so a message left by an earlier one cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(ParseSimOptions(args, error)) << ::testing::PrintToString(args);
        EXPECT_FALSE(error.empty()) << ::testing::PrintToString(args);
    }
}
