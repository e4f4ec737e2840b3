#pragma once
// The client side of the Telnet Com Port Control option over one byte stream: escapes data
// going out, takes Telnet commands out of what comes in, asks the converter to set its serial
// line and keeps its answers. libtelnet does the Telnet framing and option negotiation; no I/O
// here: the owner feeds received bytes and sends what OnWire hands out.

#include "helpers/ByteStr.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

struct telnet_t;
union telnet_event_t;

namespace zel {

// A serial line as the option codes it: parity 1 none, 2 odd, 3 even, 4 mark, 5 space; stop
// bits 1 one, 2 two, 3 one and a half.
struct TLineSettings {
    static constexpr uint8_t kParityNone = 1;
    static constexpr uint8_t kParityOdd = 2;
    static constexpr uint8_t kParityEven = 3;
    static constexpr uint8_t kStopOne = 1;
    static constexpr uint8_t kStopTwo = 2;

    uint32_t baud = 0;
    uint8_t dataBits = 0;
    uint8_t parity = 0;
    uint8_t stopBits = 0;

    bool operator==(const TLineSettings&) const = default;
    // "19200 baud 8N1"; a part not known shows as '?'.
    Bytes Text() const;
    // "8N1"
    Bytes Format() const;
};

class TTelnetComPort {
public:
    static constexpr uint8_t kOption = 44;
    // Client commands; the converter answers each with the code plus kAnswerOffset.
    enum Command : uint8_t {
        kSignature = 0,
        kSetBaud = 1,
        kSetDataSize = 2,
        kSetParity = 3,
        kSetStopSize = 4,
        kSetControl = 5,
        kNotifyLineState = 6,
        kNotifyModemState = 7,
        kSetLineStateMask = 10,
        kSetModemStateMask = 11,
    };
    static constexpr uint8_t kAnswerOffset = 100;
    static constexpr uint8_t kControlNoFlow = 1; // SET-CONTROL: no flow control, outbound
    static constexpr uint8_t kAllModemLines = 0xFF;

    enum class State {
        Idle,     // nothing sent yet
        Offered,  // the option is offered, the converter has not said yes or no
        Setting,  // the converter takes the option; its answers are awaited
        Answered, // each required answer is in
        Declined, // the converter took the option back
    };

    TTelnetComPort();
    ~TTelnetComPort();
    TTelnetComPort(const TTelnetComPort&) = delete;
    TTelnetComPort& operator=(const TTelnetComPort&) = delete;

    void SetWanted(const TLineSettings& wanted) { FWanted = wanted; }
    // Forgets the previous connection's answers and offers the option; once the converter
    // agrees, asks for no flow control, its signature, its modem lines and the line it holds,
    // and once that is answered, for the wanted line.
    void Start();
    // On a connection whose line the converter has answered: asks for another line (speed,
    // data size, parity, stop size); Settled() again once the converter has answered each.
    // False, with nothing sent, before then.
    bool ChangeLine(const TLineSettings& wanted);
    // Bytes from the converter: Telnet commands are taken out, the data a call holds goes to
    // OnData as one chunk.
    void Receive(const Bytes& wire);
    // Data for the serial side, escaped, to OnWire.
    void Send(const Bytes& data);

    State CurrentState() const { return FState; }
    // Answered or Declined: waiting longer changes nothing the open depends on.
    bool Settled() const { return FState == State::Answered || FState == State::Declined; }
    // The converter holds exactly the line asked for.
    bool Accepted() const { return FState == State::Answered && FHeld == FWanted; }
    const TLineSettings& Wanted() const { return FWanted; }
    // The line as the converter answered it; zero fields were not answered.
    const TLineSettings& Held() const { return FHeld; }
    // The line it held before it was asked for the wanted one (its answers to the queries that
    // go first); zero fields were not answered.
    const TLineSettings& Before() const { return FBefore; }
    // The converter held another line and now holds the wanted one, for this connection only:
    // "the converter holds 19200 8N1; set to 9600 8N2 for this connection; set its serial side
    // to 9600 8N2 so that the access-control system finds the readers too". Empty otherwise.
    Bytes SetForThisConnection() const;
    const std::optional<uint8_t>& Control() const { return FControl; }
    const Bytes& Signature() const { return FSignature; }
    const std::optional<uint8_t>& ModemState() const { return FModemState; }
    const std::optional<uint8_t>& LineState() const { return FLineState; }

    // Why the line is not as wanted and what to do, for the user: "the converter keeps 19200
    // baud 8N1 and refuses changes: set its serial side to 9600 8N2".
    Bytes Refusal() const;
    // The converter's answers, a line each: signature, line, flow control, modem lines.
    StrList Report() const;
    // Flow control left as it was: the converter did not answer SET-CONTROL.
    bool ControlUnanswered() const { return FState == State::Answered && !FControl; }

    std::function<void(const Bytes&)> OnWire;
    std::function<void(const Bytes&)> OnData;

    // Bytes that hold a Telnet negotiation (two or more of IAC WILL/WONT/DO/DONT and an option):
    // what a converter's RFC 2217 port sends first, heard on a link that speaks no Telnet.
    static bool HoldsNegotiation(const Bytes& bytes);

    // "CTS DSR CD" for a modem-state byte; "none" when no line is up.
    static Bytes ModemLinesText(uint8_t state);

private:
    static void Event(telnet_t* telnet, telnet_event_t* event, void* self);
    void Handle(const telnet_event_t& event);
    void Agreed();
    void Answer(const Bytes& sub);
    void Ask(uint8_t command, const Bytes& value);
    void AskLine();
    void CheckAnswered();
    // The answer to line setting `command`: the first goes to FBefore, the next to FHeld.
    TLineSettings& LineAnswer(uint8_t command);

    telnet_t* FTelnet = nullptr;
    State FState = State::Idle;
    TLineSettings FWanted;
    TLineSettings FHeld;
    TLineSettings FBefore;
    // Each line setting is answered twice: first what was held, then what was set.
    std::array<uint8_t, 4> FLineAnswers{};
    bool FLineAsked = false; // the wanted line has gone, after the answers to the queries
    std::optional<uint8_t> FControl;
    Bytes FSignature;
    std::optional<uint8_t> FModemState;
    std::optional<uint8_t> FLineState;
    Bytes FDataIn; // the data of the Receive call in progress
};

} // namespace zel
