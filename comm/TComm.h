#pragma once
// One link to the outside world over serial, UDP, TCP or Telnet with the Com Port Control option
// (a converter that sets its serial line), with its receive buffer and counts.

#include "comm/LinkCode.h"
#include "helpers/ByteStr.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zel {

class TSerialComponent;
class TUdpComponent;
class TTcpComponent;
class TTelnetComPort;
struct TLineSettings;

class TComm {
public:
    enum Kind : int32_t {
        kNone = -1,
        kSerial = 0,
        kUdp = 1,
        kTcp = 2,
        kNoTransport = 3,
        kRfc2217 = 4,
    };

    static constexpr uint32_t kOpenWaitMs = 1500;  // times FWaitFactor
    static constexpr uint32_t kCloseWaitMs = 1500; // not scaled
    static constexpr uint32_t kStaleMs = 60000;
    static constexpr int32_t kMaxBuffer = 2048;
    // How long a converter has to answer the line settings once connected; times FWaitFactor.
    static constexpr uint32_t kComPortWaitMs = 2000;

    TComm();
    ~TComm();
    TComm(const TComm&) = delete;
    TComm& operator=(const TComm&) = delete;

    // 0 on success, -1 with FLastError set.
    int32_t Open(int32_t kind, const StrList& params, int32_t waitFactor);
    void Close();
    void Send(const Bytes& data);
    void SendHex(const Bytes& text) { Send(HexTextToBytes(text)); }
    // Runs the receive path now for whatever the transport already holds.
    void Poll();
    // Before a wait for a reply: on a TCP link, blocks in one read of its socket for at most
    // kQuickUs (the kernel rounds it up to one of its ticks, 4 ms at 250 Hz) and takes what
    // came. A reply from a fast peer (loopback, a LAN) is then in with one system call and no
    // turn of the event loop. A link whose replies keep missing that bound (a converter at 9600
    // baud, a peer served by this very thread) is tried only now and then.
    void AwaitQuickly();
    static constexpr uint32_t kQuickUs = 300;
    static constexpr int kQuickMissesToRest = 3;
    static constexpr uint32_t kQuickRetryEvery = 32;
    // A host whose text is digits once the dots are removed is used as a numeric address.
    static bool IsNumericHost(const Bytes& host);
    bool IsFree() const { return !FSerial && !FUdp && !FTcp; }
    // A frame sent now can reach the far end: the port is open, the connection made.
    bool IsUp() const;
    // Takes what arrives as a stream, chunk by chunk, in place of FOnData (the protocol's reply
    // rule) until given an empty function; nothing is kept in the receive buffer meanwhile.
    void SetStreamListener(std::function<void(const Bytes&)> listener) {
        FStreamListener = std::move(listener);
    }
    // Where the link leads, as messages name it: "[TCP] 127.0.0.1:4600", "COM1 (/dev/ttyS0)".
    Bytes Label() const;
    // A serial port or a converter that sets its serial line (RFC 2217); not a plain TCP link.
    bool CanSetLine() const { return FKind == kSerial || FKind == kRfc2217; }
    // Puts the open link's serial line at `line` (parity as the Com Port option codes it): the
    // port at once, a converter once it has answered (within kComPortWaitMs). False when the
    // link cannot set its line, the port refuses it or the converter holds another.
    bool SetLine(const TLineSettings& line);
    // A converter link's Com Port state: its answers, the line it holds; null for other kinds.
    const TTelnetComPort* ComPort() const { return FComPort.get(); }
    // A plain TCP link heard Telnet negotiation on this connection: a converter's RFC 2217 port.
    bool TelnetHeard() const { return FTelnetHeard; }
    // What failed, for the user: "COM1 (/dev/ttyS0): Permission denied".
    const Bytes& LastErrorText() const { return FLastErrorText; }
    // Times the open transport went down under the link.
    uint32_t Drops() const { return FDrops; }
    // How the transport last failed, as an errno value (ECONNRESET: the peer closed,
    // ECONNREFUSED, ENODEV: the device went away); 0 while it is up or has not failed.
    int32_t DownCode() const { return FDownCode; }

    int32_t FRxCount = 0;
    int32_t FTxCount = 0;
    int32_t FKind = kNone;
    uint32_t FLastRxTick = 0;
    Bytes FGreeting;
    int32_t FWaitFactor = 1;
    int32_t FLastError = 0;
    uint32_t FStaleMs = kStaleMs;
    int32_t FMaxBuffer = kMaxBuffer;
    Bytes FName;
    Bytes FRxBuffer;

    std::unique_ptr<TSerialComponent> FSerial;
    std::unique_ptr<TUdpComponent> FUdp;
    std::unique_ptr<TTcpComponent> FTcp;
    std::unique_ptr<TTelnetComPort> FComPort; // with FTcp, for kRfc2217

    // The bound receive and send hooks are kept for the link's design; nothing here sets them.
    // The plain ones come from the link manager.
    std::function<void()> FOnRx;
    std::function<void(int32_t)> FOnRxCount;
    std::function<void()> FRxProc;
    std::function<void(int32_t)> FRxCountProc;
    std::function<void(Bytes&)> FOnData;
    std::function<void()> FOnTx;
    std::function<void(int32_t)> FOnTxCount;
    std::function<void()> FTxProc;
    std::function<void(int32_t)> FTxCountProc;
    std::function<void(const Bytes&)> FErrorTextProc;

    // The receive path every transport feeds; public so tests and the fuzzer can drive it.
    void Receive(const Bytes& chunk);
    // The UDP acceptance rule; public so tests can show it without a second host.
    void UdpDataReceived(const Bytes& data, const Bytes& fromAddress, uint16_t fromPort);

private:
    bool FTelnetHeard = false;
    Bytes FLastErrorText;
    uint32_t FDrops = 0;
    int32_t FDownCode = 0;
    void SerialDataAvail(uint16_t count);
    void TcpRead();
    // Reports "[TCP] host:port, code"; the component has already ended the connection.
    void TcpError(int code);
    void TcpConnect();
    void TransportDropped(const Bytes& text);

    int32_t OpenSerial(const StrList& params);
    int32_t OpenUdp(const StrList& params);
    int32_t OpenTcp(const StrList& params);
    int32_t OpenRfc2217(const StrList& params);
    bool StartTcp(const StrList& params);
    void Activate();
    // Activate for a send: a TCP attempt that fails at once is said as a socket error, as a
    // later failure is, instead of being raised out of the send.
    void ActivateForSend();
    // Waits for the converter's answers; false, with the code and text set, when it will not
    // hold the line asked for. The connection is ended then.
    bool SettleComPort();
    bool Reconnect();
    void ClearHooks();

    std::function<void(const Bytes&)> FStreamListener;
    int FQuickMisses = 0;
    uint32_t FQuickTurn = 0;
    Bytes FUdpRemoteHost;
    uint16_t FUdpLocalPort = 0;
};

} // namespace zel
