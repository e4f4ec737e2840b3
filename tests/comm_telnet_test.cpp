// The Telnet layer of a converter link on its own: the data path is exact whatever the bytes,
// commands in the stream never reach the frame reader, and the converter's answers decide.
#include "comm/TelnetComPort.h"
#include "protocol/Frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace zel;

namespace {

// The type is plain char so that it compares equal to bytes taken from a Bytes value. Where char
// is signed, 0xFF reads as -1, and a comparison with the int 0xFF would never match.
const char kIac = '\xFF';
const Bytes kSe("\xFF\xF0", 2);

Bytes Command(char verb, uint8_t option) {
    return Bytes{kIac, verb, static_cast<char>(option)};
}
const Bytes kDoComPort = Command('\xFD', TTelnetComPort::kOption);

// IAC SB 44 <code> <value, 0xFF doubled> IAC SE
Bytes Sub(uint8_t code, const Bytes& value) {
    Bytes out{kIac, '\xFA', static_cast<char>(TTelnetComPort::kOption), static_cast<char>(code)};
    // Only the value is doubled, so the code has to stay below 0xFF. Without the doubling, a 0xFF
    // inside a value would read as the start of IAC SE or of another command.
    for (char c : value)
        out += c == kIac ? Bytes(2, kIac) : Bytes(1, c);
    return out + kSe;
}

// Most significant byte first: 9600 is 0x2580 and becomes 00 00 25 80. Baud(0), four zero bytes,
// is the query for the rate in use.
Bytes Baud(uint32_t v) {
    return Bytes{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                 static_cast<char>(v)};
}

// The converter's answers to one round of the four line settings.
Bytes Answers(uint32_t baud, uint8_t data, uint8_t parity, uint8_t stop) {
    // An answer's code is the request's code plus this offset: the baud rate is answered with 101
    // and flow control with 105, numbers that some tests below write out.
    constexpr uint8_t k = TTelnetComPort::kAnswerOffset;
    return Sub(k + TTelnetComPort::kSetBaud, Baud(baud)) +
           Sub(k + TTelnetComPort::kSetDataSize, Bytes(1, static_cast<char>(data))) +
           Sub(k + TTelnetComPort::kSetParity, Bytes(1, static_cast<char>(parity))) +
           Sub(k + TTelnetComPort::kSetStopSize, Bytes(1, static_cast<char>(stop)));
}

// A converter that held this line and holds it still: its answers to the query and the setting.
Bytes Holding(uint32_t baud, uint8_t data, uint8_t parity, uint8_t stop) {
    // The first round answers the query and becomes Before(), the second answers the settings and
    // decides Accepted(). Equal rounds therefore mean a line that the settings did not change.
    return Answers(baud, data, parity, stop) + Answers(baud, data, parity, stop);
}

// A reader frame whose payload and checksum hold 0xFF: the bytes Telnet must escape.
Bytes FrameWithIacBytes() {
    Bytes payload("\xFF\x01\xFF\xFF\x10", 5);
    Bytes frame = frame::Build(3, 0xF1, payload);
    // Make the checksum itself 0xFF by adjusting one payload byte.
    const size_t checksumAt = frame.size() - 3;
    const auto sum = static_cast<uint8_t>(frame[checksumAt]);
    // The checksum is an XOR, so flipping bits in one payload byte flips the same bits in the
    // checksum. With a sum of 0x19, the byte 0x01 becomes 0x01 ^ 0x19 ^ 0xFF = 0xE7 and the
    // checksum becomes 0x19 ^ 0x19 ^ 0xFF = 0xFF. The payload keeps its length, so the rest of the
    // frame stays as it was.
    payload[1] = static_cast<char>(static_cast<uint8_t>(payload[1]) ^ sum ^ 0xFF);
    return frame::Build(3, 0xF1, payload);
}

// A TTelnetComPort with both its outputs recorded: wire collects what it sends to the converter,
// chunks what it hands on as data. The callbacks capture this, so an object of this type must not
// be copied or moved.
struct Converter {
    Converter() {
        port.OnWire = [this](const Bytes& b) { wire += b; };
        port.OnData = [this](const Bytes& b) { chunks.push_back(b); };
        port.SetWanted({9600, 8, TLineSettings::kParityNone, TLineSettings::kStopTwo});
        // Start() already writes the offer to the wire, so the callbacks and the wanted line have
        // to be in place before it.
        port.Start();
    }
    // The converter takes the option: what that makes the client ask goes to `asked`, and the
    // wire holds only what follows.
    void Agree() {
        wire.clear();
        port.Receive(kDoComPort);
        asked = std::exchange(wire, {});
    }
    TTelnetComPort port;
    Bytes wire;
    Bytes asked;
    std::vector<Bytes> chunks;
};

} // namespace

TEST(TelnetData, ABlockWithIacBytesAndAnIacChecksumCrossesUnchanged) {
    const Bytes frame = FrameWithIacBytes();
    ASSERT_EQ(static_cast<uint8_t>(frame[frame.size() - 3]), 0xFF) << "the checksum is 0xFF";
    Converter c;
    c.Agree();
    c.port.Send(frame);
    Bytes escaped;
    for (char ch : frame)
        escaped += ch == kIac ? Bytes(2, kIac) : Bytes(1, ch);
    EXPECT_EQ(c.wire, escaped) << "every 0xFF doubled on the way out, nothing else changed";
    c.port.Receive(escaped);
    ASSERT_EQ(c.chunks.size(), 1u);
    EXPECT_EQ(c.chunks[0], frame) << "doubled 0xFF taken back to one on the way in";
}

TEST(TelnetData, CommandsInsideAFrameAreTakenOutAndTheFrameArrivesWhole) {
    const Bytes frame = FrameWithIacBytes();
    const Bytes nop{kIac, '\xF1'};
    const Bytes modem =
        Sub(TTelnetComPort::kAnswerOffset + TTelnetComPort::kNotifyModemState, Bytes(1, '\x30'));
    const Bytes line =
        Sub(TTelnetComPort::kAnswerOffset + TTelnetComPort::kNotifyLineState, Bytes(1, '\x60'));
    Bytes escaped;
    for (char ch : frame)
        escaped += ch == kIac ? Bytes(2, kIac) : Bytes(1, ch);
    // The cuts at 4, 9 and 12 have to fall between doubled pairs. A command put between the two
    // halves of an escaped 0xFF would be read differently: the first half would pair with the
    // command's own IAC.
    const Bytes wire = escaped.substr(0, 4) + nop + escaped.substr(4, 5) + modem +
                       escaped.substr(9, 3) + line + escaped.substr(12);
    Converter c;
    c.Agree();
    c.port.Receive(wire);
    ASSERT_EQ(c.chunks.size(), 1u) << "one chunk: a notification never splits what is handed on";
    EXPECT_EQ(c.chunks[0], frame);
    EXPECT_EQ(c.port.ModemState(), 0x30);
    EXPECT_EQ(c.port.LineState(), 0x60);

    // The same stream in pieces cut inside the commands and inside an escaped 0xFF.
    Converter pieces;
    pieces.Agree();
    // Three bytes at a time cuts the seven-byte notifications apart, so the parser has to carry
    // its state from one Receive() to the next. substr shortens the last piece by itself.
    for (size_t at = 0; at < wire.size(); at += 3)
        pieces.port.Receive(wire.substr(at, 3));
    Bytes joined;
    for (const Bytes& chunk : pieces.chunks)
        joined += chunk;
    EXPECT_EQ(joined, frame);
    EXPECT_EQ(pieces.port.ModemState(), 0x30);
}

TEST(TelnetComPort, OffersTheOptionThenAsksForTheLineWithNoFlowControl) {
    Converter c;
    EXPECT_NE(c.wire.find(Command('\xFB', TTelnetComPort::kOption)), Bytes::npos) << "WILL 44";
    EXPECT_EQ(c.port.CurrentState(), TTelnetComPort::State::Offered);
    c.Agree();
    EXPECT_EQ(c.port.CurrentState(), TTelnetComPort::State::Setting);
    const Bytes control = Sub(TTelnetComPort::kSetControl, "\x01");
    const Bytes query = Sub(TTelnetComPort::kSetBaud, Baud(0));
    ASSERT_NE(c.asked.find(control), Bytes::npos);
    ASSERT_NE(c.asked.find(query), Bytes::npos);
    EXPECT_LT(c.asked.find(control), c.asked.find(query))
        << "control is asked first, so its answer is in before the line's";
    // This round answers the query with a line other than the wanted one. Agree() left the wire
    // empty, so the four settings found next were sent in reaction to it.
    c.port.Receive(Answers(19200, 8, 1, 1));
    EXPECT_NE(c.wire.find(Sub(TTelnetComPort::kSetBaud, Baud(9600))), Bytes::npos);
    EXPECT_NE(c.wire.find(Sub(TTelnetComPort::kSetDataSize, "\x08")), Bytes::npos);
    EXPECT_NE(c.wire.find(Sub(TTelnetComPort::kSetParity, "\x01")), Bytes::npos);
    EXPECT_NE(c.wire.find(Sub(TTelnetComPort::kSetStopSize, "\x02")), Bytes::npos);
}

// ser2net answers a query that came in one go with the settings after it from the line it
// holds once it has applied them: the line held before would read as the one just set.
TEST(TelnetComPort, TheWantedLineIsAskedOnlyOnceTheConverterHasSaidWhatItHolds) {
    constexpr uint8_t k = TTelnetComPort::kAnswerOffset;
    const Bytes sets[] = {
        Sub(TTelnetComPort::kSetBaud, Baud(9600)), Sub(TTelnetComPort::kSetDataSize, "\x08"),
        Sub(TTelnetComPort::kSetParity, "\x01"), Sub(TTelnetComPort::kSetStopSize, "\x02")};
    const auto anySet = [&](const Bytes& wire) {
        return std::any_of(std::begin(sets), std::end(sets),
                           [&](const Bytes& set) { return wire.find(set) != Bytes::npos; });
    };
    Converter c;
    c.Agree();
    EXPECT_FALSE(anySet(c.asked)) << "nothing set before the converter said what it holds";
    c.port.Receive(Sub(k + TTelnetComPort::kSetBaud, Baud(19200)) +
                   Sub(k + TTelnetComPort::kSetDataSize, "\x08") +
                   Sub(k + TTelnetComPort::kSetParity, "\x01"));
    EXPECT_FALSE(anySet(c.wire)) << "three of the four answered";
    c.port.Receive(Sub(k + TTelnetComPort::kSetStopSize, "\x01"));
    // find and rfind agree for a setting sent once and also for one not sent, so the check after
    // the loop adds that settings did go out.
    for (const Bytes& set : sets)
        EXPECT_EQ(c.wire.find(set), c.wire.rfind(set)) << "each setting asked once";
    EXPECT_TRUE(anySet(c.wire));
    c.port.Receive(Answers(9600, 8, 1, 2));
    EXPECT_TRUE(c.port.Accepted());
    EXPECT_EQ(c.port.Before(), (TLineSettings{19200, 8, 1, 1}));
}

TEST(TelnetComPort, TheConvertersAnswersDecide) {
    struct Case {
        const char* name;
        Bytes answers;
        TTelnetComPort::State state;
        bool accepted;
        Bytes refusal;
    };
    const Bytes declined = Command('\xFE', TTelnetComPort::kOption); // DONT 44
    // Parity 1 reads as N and 3 as E, hence 8E2 in the third case. In the fourth, code 101 answers
    // the baud rate alone, so the query round does not complete and the state stays Setting.
    const std::vector<Case> cases{
        {"holds the line asked for", Holding(9600, 8, 1, 2), TTelnetComPort::State::Answered, true,
         ""},
        {"keeps its own line", Holding(19200, 8, 1, 1), TTelnetComPort::State::Answered, false,
         "the converter keeps 19200 baud 8N1 and refuses changes: set its serial side to 9600 "
         "8N2"},
        {"keeps one setting", Holding(9600, 8, 3, 2), TTelnetComPort::State::Answered, false,
         "the converter keeps 9600 baud 8E2 and refuses changes: set its serial side to 9600 8N2"},
        {"answers part of it", Sub(101, Baud(9600)), TTelnetComPort::State::Setting, false,
         "the converter did not answer the line settings (RFC 2217): set its serial side to 9600 "
         "8N2"},
        {"declines the option", declined, TTelnetComPort::State::Offered, false,
         "the converter does not offer RFC 2217 (Com Port Control): set its serial side to 9600 "
         "8N2 and connect as host:port"},
    };
    for (const Case& k : cases) {
        Converter c;
        // A DONT in place of DO leaves the port in Offered, so that case must skip Agree(). After
        // Agree() the same DONT leads to Declined, as the end of this test shows.
        if (k.state != TTelnetComPort::State::Offered)
            c.Agree();
        c.port.Receive(k.answers);
        EXPECT_EQ(c.port.CurrentState(), k.state) << k.name;
        EXPECT_EQ(c.port.Accepted(), k.accepted) << k.name;
        EXPECT_EQ(c.port.Refusal(), k.refusal) << k.name;
        EXPECT_TRUE(c.chunks.empty()) << k.name << ": answers are no data";
    }

    // Taken back once agreed: settled, refused.
    Converter c;
    c.Agree();
    c.port.Receive(declined);
    EXPECT_EQ(c.port.CurrentState(), TTelnetComPort::State::Declined);
    EXPECT_TRUE(c.port.Settled());
    EXPECT_FALSE(c.port.Accepted());
}

TEST(TelnetComPort, AnUnansweredControlIsNotedAndDoesNotStopTheLine) {
    Converter c;
    c.Agree();
    // Code 100 carries the converter's name and 107 its modem lines: 0xB0 is 0x80 (CD), 0x20 (DSR)
    // and 0x10 (CTS). No answer with code 105 comes, so flow control stays unacknowledged while
    // the line is still accepted.
    c.port.Receive(Sub(100, "ser2net v4") + Holding(9600, 8, 1, 2) + Sub(107, "\xB0"));
    EXPECT_TRUE(c.port.Accepted());
    EXPECT_TRUE(c.port.ControlUnanswered());
    const StrList expected{"converter: ser2net v4", "converter line: 9600 baud 8N2",
                           "converter flow control: not acknowledged, left as it is",
                           "converter modem lines: CTS DSR CD"};
    EXPECT_EQ(c.port.Report(), expected);

    Converter answered;
    answered.Agree();
    answered.port.Receive(Sub(105, "\x01") + Holding(9600, 8, 1, 2));
    EXPECT_FALSE(answered.port.ControlUnanswered());
    // No name came in, so the line is entry 0 and flow control moves up to entry 1.
    EXPECT_EQ(answered.port.Report().at(1), "converter flow control: none");
}

// What the converter held before is asked first, with 0, and said: the setting lasts only for
// this connection, and the access-control system that uses the bus later meets the old line.
TEST(TelnetComPort, TheLineHeldBeforeIsAskedFirstAndSaidWhenItDiffers) {
    Converter c;
    c.Agree();
    const Bytes query = Sub(TTelnetComPort::kSetBaud, Baud(0));
    const Bytes set = Sub(TTelnetComPort::kSetBaud, Baud(9600));
    ASSERT_NE(c.asked.find(query), Bytes::npos);
    EXPECT_EQ(c.asked.find(set), Bytes::npos) << "asked what it holds, then set";
    // The zero is given as a count and a character because a string literal ends at its first zero
    // byte and would give an empty value.
    EXPECT_NE(c.asked.find(Sub(TTelnetComPort::kSetStopSize, Bytes(1, '\0'))), Bytes::npos);

    c.port.Receive(Answers(19200, 8, 1, 1));
    EXPECT_EQ(c.port.CurrentState(), TTelnetComPort::State::Setting)
        << "the first round answers the query, not the setting";
    c.port.Receive(Answers(9600, 8, 1, 2));
    EXPECT_TRUE(c.port.Accepted());
    EXPECT_EQ(c.port.Before(), (TLineSettings{19200, 8, 1, 1}));
    EXPECT_EQ(c.port.SetForThisConnection(),
              "the converter holds 19200 8N1; set to 9600 8N2 for this connection; set its serial "
              "side to 9600 8N2 so that the access-control system finds the readers too");
    EXPECT_EQ(c.port.Report().at(0), "converter line before: 19200 baud 8N1");
    EXPECT_EQ(c.port.Report().at(1), "converter line: 9600 baud 8N2");

    Converter right; // set right already: nothing to say
    right.Agree();
    // Both rounds name the wanted line, so the report leaves out its "line before" entry and the
    // current line moves up to entry 0.
    right.port.Receive(Holding(9600, 8, 1, 2));
    EXPECT_TRUE(right.port.Accepted());
    EXPECT_EQ(right.port.SetForThisConnection(), "");
    EXPECT_EQ(right.port.Report().at(0), "converter line: 9600 baud 8N2");
}

TEST(TelnetComPort, ANewConnectionForgetsTheLastOnesAnswers) {
    Converter c;
    c.Agree();
    c.port.Receive(Holding(9600, 8, 1, 2));
    ASSERT_TRUE(c.port.Accepted());
    // A second Start() stands for a reconnect. It returns the port to Offered and puts both
    // remembered lines back to their defaults, so that an old acceptance cannot count for a new
    // connection.
    c.port.Start();
    EXPECT_FALSE(c.port.Accepted());
    EXPECT_EQ(c.port.CurrentState(), TTelnetComPort::State::Offered);
    EXPECT_EQ(c.port.Held(), TLineSettings{});
    EXPECT_EQ(c.port.Before(), TLineSettings{});
}
