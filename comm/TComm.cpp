/*
 * Carries bytes between the program and one outside peer over whichever transport Open picked, and
 * connects again when a send finds the transport down. Open parses the parameters, builds the
 * matching component, wires its events and lets Activate start it. Incoming bytes go from a
 * component's event through a small adapter into Receive, which keeps the reply buffer and calls
 * the hooks; on a converter link they pass through FComPort first. Opening and closing wait while
 * other events run, so a link may be closed in the middle of its own call, and code after such a
 * wait has to look at the component pointers again.
 */
#include "comm/TComm.h"

#include "comm/EventPump.h"
#include "comm/LinkCode.h"
#include "comm/SerialComponent.h"
#include "comm/TcpComponent.h"
#include "comm/TelnetComPort.h"
#include "comm/TickCount.h"
#include "comm/UdpComponent.h"
#include "helpers/Hooks.h"
#include "helpers/ZelError.h"

#include <cerrno>
#include <cstdio>

namespace zel {

TComm::TComm() = default;

TComm::~TComm() {
    Close();
}

// params[first .. first + count) into out[0 .. count).
static bool ParseInts(const StrList& params, size_t count, int32_t* out, size_t first = 0) {
    // Checked up front so that the loop can index without a test: first = 2 and count = 3 need at
    // least five parameters.
    if (params.size() < first + count)
        return false;
    for (size_t i = 0; i < count; ++i) {
        const auto v = TextToInt(params[first + i]);
        // The entries before the bad one are already written, so out must not be used after false.
        if (!v)
            return false;
        out[i] = *v;
    }
    return true;
}

// A port number as the socket layer takes it; anything else would be truncated to 16 bits.
static bool ValidPort(int32_t port) {
    return port >= 1 && port <= 65535;
}

// A link that still has a component refuses a second Open until Close. An open that fails after
// its component was made leaves that component in place, so the caller has to close or destroy the
// link before trying again.
int32_t TComm::Open(int32_t kind, const StrList& params, int32_t waitFactor) {
    FLastError = kLinkOk;
    FLastErrorText.clear();
    FDownCode = 0;
    if (kind < kSerial || kind > kRfc2217) {
        FLastError = kLinkBadKind;
        return -1;
    }
    if (!IsFree()) {
        FLastError = FSerial ? kLinkHoldsSerial : FUdp ? kLinkHoldsUdp : kLinkHoldsTcp;
        return -1;
    }
    // StartTcp reads FKind to choose the prefix of its message, so it is set before the switch.
    FKind = kind;
    if (kind != kNoTransport)
        FWaitFactor = waitFactor;
    switch (kind) {
    case kSerial:
        return OpenSerial(params);
    case kUdp:
        return OpenUdp(params);
    case kTcp:
        return OpenTcp(params);
    case kRfc2217:
        return OpenRfc2217(params);
    default:
        return 0;
    }
}

int32_t TComm::OpenSerial(const StrList& params) {
    // The port is a COM number, or a device path: "RS232,/dev/ttyUSB0,9600,8,2".
    const bool byPath = !params.empty() && params[0].starts_with('/');
    int32_t v[4] = {};
    const size_t skip = byPath ? 1 : 0;
    // The numbers land in the same places for both forms: "/dev/ttyUSB0,9600,8,2" has skip 1, so
    // 9600, 8 and 2 go to v[1] to v[3], and v[0] stays 0 as the port number.
    if (!ParseInts(params, 4 - skip, v + skip, skip)) {
        FLastError = kLinkBadNumber;
        return -1;
    }
    FSerial = std::make_unique<TSerialComponent>();
    FSerial->SetPortNumber(static_cast<uint16_t>(v[0]));
    if (byPath)
        FSerial->SetDevicePath(params[0]);
    FSerial->SetBaud(v[1]);
    FSerial->SetDataBits(static_cast<uint16_t>(v[2]));
    FSerial->SetStopBits(static_cast<uint16_t>(v[3]));
    FSerial->OnDataAvail = [this](uint16_t n) { SerialDataAvail(n); };
    FSerial->OnGone = [this] {
        // Set before TransportDropped, which fills in ECONNRESET when it finds no code.
        FDownCode = ENODEV;
        TransportDropped(FSerial->Label() + ": device gone");
    };
    try {
        Activate();
    } catch (const ZelError& e) {
        FLastError = kLinkSerialOpenFailed;
        FLastErrorText = e.what();
        return -1;
    }
    return 0;
}

int32_t TComm::OpenUdp(const StrList& params) {
    // The remote port comes first, then the local one: "host,5000,6000" gives ports[0] = 5000 and
    // ports[1] = 6000.
    int32_t ports[2];
    if (params.size() < 3 || !ParseInts(params, 2, ports, 1)) {
        FLastError = kLinkBadNumber;
        return -1;
    }
    // Port 0 lets the system choose the local port; beyond 16 bits a port would be truncated.
    for (const int32_t port : ports) {
        if (port < 0 || port > 65535) {
            FLastError = kLinkBadNumber;
            FLastErrorText =
                "[UDP] " + params[0] + ": port " + std::to_string(port) + " is outside 0-65535";
            return -1;
        }
    }
    FUdpRemoteHost = params[0];
    FUdpLocalPort = static_cast<uint16_t>(ports[1]);
    FUdp =
        std::make_unique<TUdpComponent>(params[0], static_cast<uint16_t>(ports[0]), FUdpLocalPort);
    FUdp->OnDataReceived = [this](const Bytes& d, const Bytes& a, uint16_t p) {
        UdpDataReceived(d, a, p);
    };
    Activate(); // a host name is looked up now, not at every send
    return 0;
}

// The connection's component from "host,port[,...]"; false with FLastError set.
bool TComm::StartTcp(const StrList& params) {
    int32_t port = 0;
    if (params.size() < 2 || !ParseInts(StrList{params[1]}, 1, &port)) {
        FLastError = kLinkBadNumber;
        return false;
    }
    if (!ValidPort(port)) {
        FLastError = kLinkBadNumber;
        FLastErrorText = (FKind == kRfc2217 ? "[RFC2217] " : "[TCP] ") + params[0] + ": port " +
                         std::to_string(port) + " is outside 1-65535";
        return false;
    }
    FTcp = std::make_unique<TTcpComponent>();
    if (IsNumericHost(params[0]))
        FTcp->SetAddress(params[0]);
    else
        FTcp->SetHost(params[0]);
    FTcp->SetPort(static_cast<uint16_t>(port));
    // The handlers are in place before Activate opens the connection, so the events of the first
    // attempt are handled too.
    FTcp->OnRead = [this] { TcpRead(); };
    FTcp->OnError = [this](int code) { TcpError(code); };
    FTcp->OnConnect = [this] { TcpConnect(); };
    FTcp->OnDrop = [this] { TransportDropped({}); }; // the error event has said why
    return true;
}

// Only an exception from Activate fails the open here. An attempt that ends or runs out of time
// without raising one still gives 0, and the next Send tries to connect again.
int32_t TComm::OpenTcp(const StrList& params) {
    if (!StartTcp(params))
        return -1;
    // TcpConnect sends the greeting once the connection is made, so it has to be stored before
    // Activate.
    if (params.size() >= 3)
        FGreeting = params[2];
    try {
        Activate();
    } catch (const ZelError& e) {
        FLastError = kLinkTcpStartFailed;
        FLastErrorText = e.what();
        return -1;
    }
    return 0;
}

// "host,port,baud,data bits,stop bits": the line the converter is asked to set, no parity.
int32_t TComm::OpenRfc2217(const StrList& params) {
    int32_t line[3] = {};
    // Host and port are params[0] and params[1], so "host,4600,9600,8,1" gives line = {9600, 8,
    // 1}. This runs before StartTcp, so a bad number leaves no component behind.
    if (!ParseInts(params, 3, line, 2)) {
        FLastError = kLinkBadNumber;
        return -1;
    }
    if (!StartTcp(params))
        return -1;
    FComPort = std::make_unique<TTelnetComPort>();
    FComPort->OnData = [this](const Bytes& data) { Receive(data); };
    FComPort->OnWire = [this](const Bytes& wire) {
        if (FTcp && !FTcp->Send(wire))
            FLastError = kLinkTcpSendFailed;
    };
    FComPort->SetWanted({static_cast<uint32_t>(line[0]), static_cast<uint8_t>(line[1]),
                         TLineSettings::kParityNone, static_cast<uint8_t>(line[2])});
    try {
        Activate();
    } catch (const ZelError& e) {
        FLastError = kLinkTcpStartFailed;
        FLastErrorText = e.what();
        return -1;
    }
    // Activate returns nothing; a refused line is known by the code SettleComPort left in
    // FLastError, which Open had cleared at the start.
    return FLastError == kLinkComPortRefused ? -1 : 0;
}

bool TComm::IsUp() const {
    switch (FKind) {
    case kSerial:
        return FSerial && FSerial->IsOpen();
    case kTcp:
        return FTcp && FTcp->IsActive();
    case kRfc2217:
        return FTcp && FTcp->IsActive() && FComPort && FComPort->Accepted();
    // UDP has no connection to lose, so the component's existence is enough, even when the host
    // look-up has failed.
    case kUdp:
        return FUdp != nullptr;
    default:
        return FKind == kNoTransport;
    }
}

Bytes TComm::Label() const {
    if (FSerial)
        return FSerial->Label();
    if (FTcp) {
        const Bytes& host = FTcp->Address().empty() ? FTcp->Host() : FTcp->Address();
        return (FComPort ? "[RFC2217] " : "[TCP] ") + host + ":" + std::to_string(FTcp->Port());
    }
    if (FUdp)
        return "[UDP] " + FUdpRemoteHost;
    return {};
}

bool TComm::IsNumericHost(const Bytes& host) {
    Bytes digits;
    for (char c : host)
        if (c != '.')
            digits += c;
    return IsDigitsOnly(digits);
}

// Starts the component the link has and waits until it is ready or the time is up; one that is
// already up is left alone. Running out of time is not reported, so callers have to look at the
// state themselves.
void TComm::Activate() {
    // FWaitFactor 2 gives 2 * 1500 = 3000 ms. The UDP look-up has its own limit, which the factor
    // does not stretch.
    const uint32_t limit = static_cast<uint32_t>(FWaitFactor) * kOpenWaitMs;
    if (FSerial && !FSerial->IsOpen()) {
        FSerial->Open();
        // The wait also ends when FSerial is gone: an event handled meanwhile may have closed the
        // link, and calling IsOpen would then go through a null pointer.
        WaitUntil([this] { return !FSerial || FSerial->IsOpen(); }, limit);
    } else if (FUdp && !FUdp->Resolved()) {
        FUdp->StartLookup();
        WaitUntil([this] { return !FUdp || FUdp->LookupDone(); }, TUdpComponent::kLookupLimitMs);
    } else if (FTcp && !FTcp->IsActive()) {
        FTcp->Open();
        // A refused or failed attempt is final: no need to sit out the limit.
        WaitUntil([this] { return !FTcp || FTcp->IsActive() || !FTcp->IsConnecting(); }, limit);
        if (FComPort && FTcp && FTcp->IsActive())
            SettleComPort();
    }
}

void TComm::ActivateForSend() {
    try {
        Activate();
    } catch (const ZelError&) {
        // Without FTcp or a start failure code there is nothing for TcpError to report, so the
        // exception goes on to the caller.
        if (!FTcp || FTcp->StartFailure() == 0)
            throw;
        TcpError(FTcp->StartFailure());
    }
}

bool TComm::SettleComPort() {
    const uint32_t limit = static_cast<uint32_t>(FWaitFactor) * kComPortWaitMs;
    WaitUntil([this] { return !FComPort || !FTcp || !FTcp->IsActive() || FComPort->Settled(); },
              limit);
    // A link that was closed or lost its connection has not been refused a line, so it counts as
    // true. What remains is a converter that did not accept the line, or did not settle in time.
    if (!FComPort || !FTcp || !FTcp->IsActive() || FComPort->Accepted())
        return true;
    FLastError = kLinkComPortRefused;
    FLastErrorText = Label() + ": " + FComPort->Refusal();
    FTcp->OnDrop = nullptr; // ended on purpose: no drop to report
    FTcp->Close();
    // Put back because Reconnect opens this same component again.
    FTcp->OnDrop = [this] { TransportDropped({}); };
    return false;
}

bool TComm::SetLine(const TLineSettings& line) {
    if (FKind == kSerial && FSerial) {
        // The serial component takes parity as a letter; a code other than even, odd or none
        // becomes '?'.
        const char parity = line.parity == TLineSettings::kParityEven   ? 'E'
                            : line.parity == TLineSettings::kParityOdd  ? 'O'
                            : line.parity == TLineSettings::kParityNone ? 'N'
                                                                        : '?';
        return FSerial->SetLine(static_cast<int32_t>(line.baud), line.dataBits, parity,
                                line.stopBits);
    }
    if (FKind != kRfc2217 || !FComPort || !FTcp || !FTcp->IsActive() || !FComPort->ChangeLine(line))
        return false;
    const uint32_t limit = static_cast<uint32_t>(FWaitFactor) * kComPortWaitMs;
    WaitUntil([this] { return !FComPort || !FTcp || !FTcp->IsActive() || FComPort->Settled(); },
              limit);
    // The wait may have ended through a close, a lost connection or the time limit, so success is
    // read from the state afterwards.
    return FComPort && FTcp && FTcp->IsActive() && FComPort->Accepted();
}

void TComm::ClearHooks() {
    FOnRx = nullptr;
    FOnRxCount = nullptr;
    FRxProc = nullptr;
    FRxCountProc = nullptr;
    FOnData = nullptr;
    FOnTx = nullptr;
    FOnTxCount = nullptr;
    FTxProc = nullptr;
    FTxCountProc = nullptr;
    FErrorTextProc = nullptr;
}

// Hooks and component events are cut before the component closes, so that nothing arriving during
// the wait reaches the owner. A link without components passes straight through, which lets the
// destructor call this after an earlier Close.
void TComm::Close() {
    ClearHooks();
    if (FSerial) {
        FSerial->OnDataAvail = nullptr;
        FSerial->OnGone = nullptr;
        FSerial->Close();
        WaitUntil([this] { return !FSerial || !FSerial->IsOpen(); }, kCloseWaitMs);
    }
    if (FUdp)
        FUdp->OnDataReceived = nullptr;
    if (FComPort) {
        FComPort->OnData = nullptr;
        FComPort->OnWire = nullptr;
    }
    if (FTcp) {
        FTcp->OnRead = nullptr;
        FTcp->OnError = nullptr;
        FTcp->OnConnect = nullptr;
        FTcp->OnDrop = nullptr;
        FTcp->Close();
    }
    // A wait further up the call stack may still look at these components.
    DisposeAfterWaits(std::move(FSerial));
    DisposeAfterWaits(std::move(FUdp));
    DisposeAfterWaits(std::move(FTcp));
    DisposeAfterWaits(std::move(FComPort));
    // FDrops and FDownCode keep their values, so the cause of the last failure can still be read
    // after the close.
    FKind = kNone;
    FRxCount = 0;
    FTxCount = 0;
}

void TComm::Receive(const Bytes& chunk) {
    const uint32_t now = GetTickCount();
    // Unsigned subtraction stays right when the tick counter wraps: a last tick of 4294967000 and
    // now = 500 give 796 ms. An old remainder is dropped so that it does not run into a new reply.
    if (now - FLastRxTick > FStaleMs)
        FRxBuffer.clear();
    // Tested before the chunk is added, so the buffer can pass the limit: at exactly 2048 bytes a
    // chunk of 100 makes 2148, and the next call starts from empty.
    if (static_cast<int64_t>(FRxBuffer.size()) > FMaxBuffer)
        FRxBuffer.clear();
    FLastRxTick = now;
    ++FRxCount;
    FirePair(FOnRx, FOnRxCount, FRxCount);
    FirePair(FRxProc, FRxCountProc, FRxCount);
    if (FStreamListener) {
        FRxBuffer.clear();
        FStreamListener(chunk);
        return;
    }
    FRxBuffer += chunk;
    // The handler gets the whole buffer by reference, so it can put together a reply that came in
    // pieces and remove what it has used.
    if (FOnData)
        FOnData(FRxBuffer);
}

void TComm::SerialDataAvail(uint16_t count) {
    Bytes chunk;
    chunk.reserve(count);
    try {
        for (uint16_t i = 0; i < count; ++i)
            chunk += static_cast<char>(FSerial->ReadByte());
    } catch (const ZelError&) {
        // Raised inside a transport event, nothing above could catch it: keep what was read.
    }
    // An error on the first byte leaves the chunk empty, and that must not count as a reception.
    if (!chunk.empty())
        Receive(chunk);
}

// The source port is compared with our local port number, not with the port we send to: for
// "host,5000,6000" a datagram from port 6000 passes and one from 5000 is dropped.
void TComm::UdpDataReceived(const Bytes& data, const Bytes& fromAddress, uint16_t fromPort) {
    // Replies are taken only from the configured host, and only from the local port number.
    if (fromPort != FUdpLocalPort || fromAddress != FUdpRemoteHost)
        return;
    Receive(data);
}

void TComm::TcpRead() {
    if (!FTcp)
        return;
    const Bytes wire = FTcp->ReadAll();
    if (wire.empty())
        return; // the notice of an end, or nothing new
    if (FComPort) {
        FComPort->Receive(wire); // the data in it comes back through OnData
        return;
    }
    // Once set, the flag stays and later data is not searched, until TcpConnect clears it for the
    // next connection.
    if (!FTelnetHeard)
        FTelnetHeard = TTelnetComPort::HoldsNegotiation(wire);
    Receive(wire);
}

void TComm::TcpError(int code) {
    // Stored before the hook runs, so that a handler can already read it through DownCode.
    FDownCode = code;
    char text[512];
    std::snprintf(text, sizeof text, "%s, %d", Label().c_str(), code);
    if (FErrorTextProc)
        FErrorTextProc(text);
}

// Counted so that a wait on this link can end at once; the text, when any, tells the user.
void TComm::TransportDropped(const Bytes& text) {
    ++FDrops;
    // A code left by TcpError or OnGone is more exact and stays.
    if (FDownCode == 0)
        FDownCode = ECONNRESET;
    if (!text.empty() && FErrorTextProc)
        FErrorTextProc(text);
}

void TComm::TcpConnect() {
    FDownCode = 0;
    FTelnetHeard = false;
    if (FComPort)
        FComPort->Start(); // each connection asks for the line anew
    // Goes out on each new connection, also one made by Send. It bypasses TComm::Send, so it is
    // not counted in FTxCount and fires no transmit hooks.
    if (!FGreeting.empty())
        FTcp->Send(FGreeting);
}

// A converter link that went down or kept the wrong line: once more, and the reason when not.
bool TComm::Reconnect() {
    if (!FTcp)
        return false;
    // Activate skips a connection that is still active, so one that is up with the wrong line has
    // to be closed first.
    FTcp->Close();
    // Cleared so that a text found below stems from this attempt and not from an earlier one.
    FLastErrorText.clear();
    ActivateForSend();
    if (IsUp())
        return true;
    if (!FLastErrorText.empty() && FErrorTextProc) // the converter refused the line
        FErrorTextProc(FLastErrorText);
    return false;
}

void TComm::Poll() {
    if (FSerial)
        FSerial->Poll();
    if (FUdp)
        FUdp->Poll();
    if (FTcp)
        FTcp->Poll();
}

void TComm::AwaitQuickly() {
    if (!FTcp || !FTcp->IsActive())
        return;
    // FQuickTurn advances only while resting: after three misses in a row the next 31 calls return
    // at once and the 32nd tries the socket. One hit sets the misses to 0, and every call tries
    // again.
    if (FQuickMisses >= kQuickMissesToRest && ++FQuickTurn % kQuickRetryEvery != 0)
        return;
    if (!FTcp->AwaitData(kQuickUs)) {
        ++FQuickMisses;
        return;
    }
    FQuickMisses = 0;
    // A handler may close this link: nothing here is touched after it.
    RunAsPumped([this] { Poll(); });
}

void TComm::Send(const Bytes& data) {
    // What is left from before cannot belong to the reply to this frame.
    FRxBuffer.clear();
    // Counted and announced before the transport is tried, so a send that fails is counted too.
    ++FTxCount;
    FirePair(FOnTx, FOnTxCount, FTxCount);
    FirePair(FTxProc, FTxCountProc, FTxCount);
    switch (FKind) {
    case kSerial:
        if (!FSerial->IsOpen())
            Activate();
        // Activate may have waited, so FSerial is tested again. A failed write shows only as a
        // code in FLastError, which Send does not clear beforehand.
        if (FSerial && !FSerial->Write(data))
            FLastError = kLinkSerialWriteFailed;
        break;
    case kUdp:
        if (!FUdp->Resolved())
            Activate(); // the look-up at open failed: try once more
        if (FUdp && !FUdp->Send(data))
            FLastError = kLinkUdpSendFailed;
        break;
    case kTcp:
        if (!FTcp->IsActive())
            ActivateForSend();
        if (FTcp && !FTcp->Send(data))
            FLastError = kLinkTcpSendFailed;
        break;
    case kRfc2217:
        // IsUp also asks that the converter has accepted the line. When one new attempt does not
        // get there, the data is dropped, not queued.
        if (!IsUp() && !Reconnect())
            break;
        // FComPort hands its wire bytes to OnWire, which sends them and records a failed TCP send.
        if (FComPort)
            FComPort->Send(data);
        break;
    default:
        break;
    }
}

} // namespace zel
