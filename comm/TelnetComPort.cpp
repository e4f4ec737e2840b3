/*
 * Runs the client side of a Telnet Com Port negotiation over libtelnet and turns the converter's
 * replies into a line state and texts for the user. Start offers the options; Receive feeds wire
 * bytes to libtelnet, which calls back through Event into Handle, where data is collected,
 * outgoing bytes go to OnWire and subnegotiations to Answer. FState goes from Offered to Setting
 * once the converter agrees, and to Answered when FHeld is complete. OnWire has to be set before
 * Start, since the offers are handed out during that call.
 */
#include "comm/TelnetComPort.h"

#include <libtelnet.h>

#include <algorithm>

namespace zel {

namespace {

// Binary both ways, so that no side turns CR into CR NUL; the Com Port option from us.
const telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TTelnetComPort::kOption, TELNET_WILL, TELNET_DONT},
    {-1, 0, 0},
};

constexpr size_t kBaudBytes = 4;

// Most significant byte first: 9600 is 0x2580 and gives 00 00 25 80.
Bytes Word32(uint32_t v) {
    Bytes out;
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
    return out;
}

// The caller makes sure that four bytes follow from `at`; Answer does so by its size check.
uint32_t Word32(const Bytes& b, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < kBaudBytes; ++i)
        v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

} // namespace

Bytes TLineSettings::Format() const {
    static const char kParity[] = "?NOEMS";
    static const char* const kStop[] = {"?", "1", "2", "1.5"};
    const Bytes bits = dataBits ? std::to_string(dataBits) : Bytes("?");
    // The codes index the tables, so parity 3 with stop bits 2 after 8 data bits gives "8E2"; zero
    // and codes past the table both show as '?'.
    return bits + kParity[parity <= 5 ? parity : 0] + kStop[stopBits <= 3 ? stopBits : 0];
}

Bytes TLineSettings::Text() const {
    return (baud ? std::to_string(baud) : Bytes("?")) + " baud " + Format();
}

TTelnetComPort::TTelnetComPort() = default;

TTelnetComPort::~TTelnetComPort() {
    if (FTelnet)
        telnet_free(FTelnet);
}

void TTelnetComPort::Start() {
    // A new libtelnet state for each connection: the old one would still count the options as
    // agreed and not offer them again. Not to be called from OnWire, which runs inside a libtelnet
    // call on this same state.
    if (FTelnet)
        telnet_free(FTelnet);
    FTelnet = telnet_init(kOptions, &TTelnetComPort::Event, 0, this);
    FHeld = {};
    FBefore = {};
    FLineAnswers = {};
    FLineAsked = false;
    FControl.reset();
    FSignature.clear();
    FModemState.reset();
    FLineState.reset();
    // Set before the offers go, because Handle acts on the converter's DO only in this state.
    // FWanted is left alone, so a line given before Start holds.
    FState = State::Offered;
    telnet_negotiate(FTelnet, TELNET_WILL, TELNET_TELOPT_BINARY);
    telnet_negotiate(FTelnet, TELNET_DO, TELNET_TELOPT_BINARY);
    telnet_negotiate(FTelnet, TELNET_WILL, kOption);
}

void TTelnetComPort::Receive(const Bytes& wire) {
    if (!FTelnet || wire.empty())
        return;
    FDataIn.clear();
    telnet_recv(FTelnet, wire.data(), wire.size());
    // One chunk per call: a notification between two runs of data never splits what the
    // frame reader gets.
    if (!FDataIn.empty() && OnData) {
        // The handler gets a local copy, so a Receive it calls in turn, which clears FDataIn, does
        // not change the bytes it is reading.
        const Bytes data = std::move(FDataIn);
        FDataIn.clear();
        OnData(data);
    }
}

void TTelnetComPort::Send(const Bytes& data) {
    if (FTelnet && !data.empty())
        telnet_send(FTelnet, data.data(), data.size());
}

void TTelnetComPort::Event(telnet_t*, telnet_event_t* event, void* self) {
    static_cast<TTelnetComPort*>(self)->Handle(*event);
}

void TTelnetComPort::Handle(const telnet_event_t& e) {
    switch (e.type) {
    case TELNET_EV_DATA:
        FDataIn.append(e.data.buffer, e.data.size);
        break;
    case TELNET_EV_SEND:
        if (OnWire)
            OnWire(Bytes(e.data.buffer, e.data.size));
        break;
    case TELNET_EV_DO:
        // The state check lets the queries go out once per Start: a later DO finds another state
        // and asks nothing.
        if (e.neg.telopt == kOption && FState == State::Offered)
            Agreed();
        break;
    case TELNET_EV_DONT: // libtelnet reports a refusal only of an option once agreed
        if (e.neg.telopt == kOption)
            FState = State::Declined;
        break;
    case TELNET_EV_SUBNEGOTIATION:
        if (e.sub.telopt == kOption)
            Answer(Bytes(e.sub.buffer, e.sub.size));
        break;
    default: // other commands, warnings: nothing the serial line depends on
        break;
    }
}

void TTelnetComPort::Ask(uint8_t command, const Bytes& value) {
    // Only the command and its value are put together here; libtelnet adds the framing and doubles
    // any 255 byte, such as the modem mask.
    const Bytes sub = Bytes(1, static_cast<char>(command)) + value;
    telnet_subnegotiation(FTelnet, kOption, sub.data(), sub.size());
}

// Control first: a converter answers in order, so a control answer that has not come by the
// time the line's answers are in is not coming, and nobody waits for it. Each line setting is
// asked with 0 first (what it holds), so that the user learns what the converter will go back to.
// The wanted line goes only once those are answered: ser2net answers a query that arrives with
// the settings after it from the line it holds once it has applied them.
void TTelnetComPort::Agreed() {
    FState = State::Setting;
    Ask(kSignature, {});
    Ask(kSetControl, Bytes(1, static_cast<char>(kControlNoFlow)));
    Ask(kSetBaud, Word32(0));
    Ask(kSetDataSize, Bytes(1, '\0'));
    Ask(kSetParity, Bytes(1, '\0'));
    Ask(kSetStopSize, Bytes(1, '\0'));
    Ask(kSetModemStateMask, Bytes(1, static_cast<char>(kAllModemLines)));
}

void TTelnetComPort::AskLine() {
    Ask(kSetBaud, Word32(FWanted.baud));
    Ask(kSetDataSize, Bytes(1, static_cast<char>(FWanted.dataBits)));
    Ask(kSetParity, Bytes(1, static_cast<char>(FWanted.parity)));
    Ask(kSetStopSize, Bytes(1, static_cast<char>(FWanted.stopBits)));
}

bool TTelnetComPort::ChangeLine(const TLineSettings& wanted) {
    if (!FTelnet || FState != State::Answered)
        return false;
    FWanted = wanted;
    // Emptied so that CheckAnswered waits for four new answers instead of settling on the old
    // values. The counts in FLineAnswers stay at 2, so these answers go to FHeld and FBefore keeps
    // the line first found.
    FHeld = {};
    FState = State::Setting;
    AskLine();
    return true;
}

void TTelnetComPort::Answer(const Bytes& sub) {
    if (sub.empty())
        return;
    const auto code = static_cast<uint8_t>(sub[0]);
    // An answer of the wrong length is dropped without being counted, so the setting still counts
    // as unanswered. A baud answer is five bytes: 101 00 00 25 80 is 9600.
    const bool oneByte = sub.size() == 2;
    const auto value = oneByte ? static_cast<uint8_t>(sub[1]) : uint8_t{0};
    switch (code) {
    case kAnswerOffset + kSignature:
        FSignature = sub.substr(1);
        break;
    case kAnswerOffset + kSetBaud:
        if (sub.size() == 1 + kBaudBytes)
            LineAnswer(kSetBaud).baud = Word32(sub, 1);
        break;
    case kAnswerOffset + kSetDataSize:
        if (oneByte)
            LineAnswer(kSetDataSize).dataBits = value;
        break;
    case kAnswerOffset + kSetParity:
        if (oneByte)
            LineAnswer(kSetParity).parity = value;
        break;
    case kAnswerOffset + kSetStopSize:
        if (oneByte)
            LineAnswer(kSetStopSize).stopBits = value;
        break;
    case kAnswerOffset + kSetControl:
        if (oneByte)
            FControl = value;
        break;
    case kAnswerOffset + kNotifyLineState:
        if (oneByte)
            FLineState = value;
        break;
    case kAnswerOffset + kNotifyModemState:
        if (oneByte)
            FModemState = value;
        break;
    default:
        break;
    }
    if (FState == State::Setting && !FLineAsked &&
        std::all_of(FLineAnswers.begin(), FLineAnswers.end(), [](uint8_t n) { return n > 0; })) {
        // Set before asking, so that later answers, which also pass the test on the counts, do not
        // send the wanted line again.
        FLineAsked = true;
        AskLine();
    }
    CheckAnswered();
}

// Counts the answer as well as choosing its place, so it is called once per valid answer, and only
// for kSetBaud to kSetStopSize, which map to indexes 0 to 3.
TLineSettings& TTelnetComPort::LineAnswer(uint8_t command) {
    uint8_t& answers = FLineAnswers[command - kSetBaud];
    // Stops at 2, so a third or later answer still goes to FHeld and the count cannot wrap.
    if (answers < 2)
        ++answers;
    return answers == 1 ? FBefore : FHeld;
}

Bytes TTelnetComPort::SetForThisConnection() const {
    // Without a known speed from before there is nothing to compare with, so no advice is given.
    if (!Accepted() || FBefore == FWanted || !FBefore.baud)
        return {};
    const Bytes wanted = std::to_string(FWanted.baud) + " " + FWanted.Format();
    return "the converter holds " + std::to_string(FBefore.baud) + " " + FBefore.Format() +
           "; set to " + wanted + " for this connection; set its serial side to " + wanted +
           " so that the access-control system finds the readers too";
}

void TTelnetComPort::CheckAnswered() {
    // Zero means not answered, so a converter that answers a setting with 0 leaves the state at
    // Setting. The state does not go back here: an answer that comes later can change FHeld, and
    // with it Accepted(), while the state stays Answered.
    if (FState == State::Setting && FHeld.baud && FHeld.dataBits && FHeld.parity && FHeld.stopBits)
        FState = State::Answered;
}

Bytes TTelnetComPort::Refusal() const {
    const Bytes fix =
        "set its serial side to " + std::to_string(FWanted.baud) + " " + FWanted.Format();
    switch (FState) {
    case State::Answered:
        return Accepted() ? Bytes()
                          : "the converter keeps " + FHeld.Text() + " and refuses changes: " + fix;
    case State::Setting:
        return "the converter did not answer the line settings (RFC 2217): " + fix;
    // Idle, Offered and Declined all end here; an offer turned down from the start leaves the
    // state at Offered.
    default:
        return "the converter does not offer RFC 2217 (Com Port Control): " + fix +
               " and connect as host:port";
    }
}

StrList TTelnetComPort::Report() const {
    StrList lines;
    if (!FSignature.empty())
        lines.push_back("converter: " + FSignature);
    if (FState == State::Answered && FBefore.baud && FBefore != FHeld)
        lines.push_back("converter line before: " + FBefore.Text());
    if (FState == State::Answered)
        lines.push_back("converter line: " + FHeld.Text());
    if (FControl)
        lines.push_back(*FControl == kControlNoFlow
                            ? "converter flow control: none"
                            : "converter flow control: code " + std::to_string(*FControl));
    else if (FState == State::Answered)
        lines.push_back("converter flow control: not acknowledged, left as it is");
    if (FModemState)
        lines.push_back("converter modem lines: " + ModemLinesText(*FModemState));
    return lines;
}

bool TTelnetComPort::HoldsNegotiation(const Bytes& bytes) {
    constexpr uint8_t kIac = 255, kWill = 251, kDont = 254;
    constexpr uint8_t kLastOption = 50; // the options converters offer are all below it
    int commands = 0;
    // Written as i + 2 < size so that input shorter than three bytes skips the loop without an
    // unsigned wrap. A match skips its whole triple, anything else moves one byte: FF FB 00 FF FD
    // 03 matches at 0 and 3 and counts two.
    for (size_t i = 0; i + 2 < bytes.size(); ++i) {
        const auto verb = static_cast<uint8_t>(bytes[i + 1]);
        if (static_cast<uint8_t>(bytes[i]) == kIac && verb >= kWill && verb <= kDont &&
            static_cast<uint8_t>(bytes[i + 2]) < kLastOption) {
            ++commands;
            i += 2;
        }
    }
    return commands >= 2;
}

// 0xB0 gives "CTS DSR CD"; 0x0F has only change bits and gives "none".
Bytes TTelnetComPort::ModemLinesText(uint8_t state) {
    // Bits 4-7 of the modem state: the lines themselves (the low bits are changes).
    static const struct {
        uint8_t bit;
        const char* name;
    } kLines[] = {{0x10, "CTS"}, {0x20, "DSR"}, {0x40, "RI"}, {0x80, "CD"}};
    Bytes out;
    for (const auto& line : kLines)
        if (state & line.bit)
            out += (out.empty() ? "" : " ") + Bytes(line.name);
    return out.empty() ? Bytes("none") : out;
}

} // namespace zel
