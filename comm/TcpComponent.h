#pragma once
// Non-blocking TCP client stand-in: a socket of our own under Qt's socket notifiers, the host
// name looked up through QHostInfo. Every read and write is one system call of ours, and a
// wait that expects a quick reply can block in a single read for it.

#include "helpers/ByteStr.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QHostAddress;
class QHostInfo;
class QObject;
class QSocketNotifier;

namespace zel {

class TTcpComponent {
public:
    // At most this much is taken in per data notice: a peer that floods the link never holds
    // a wait past its limit, nor the event loop from a stop signal.
    static constexpr int64_t kReadChunkBytes = 16384;

    TTcpComponent();
    ~TTcpComponent();
    TTcpComponent(const TTcpComponent&) = delete;
    TTcpComponent& operator=(const TTcpComponent&) = delete;

    void SetAddress(Bytes numericAddress); // dotted numbers, used as they are
    void SetHost(Bytes hostName);          // a name, resolved on connecting
    void SetPort(uint16_t port) { FPort = port; }
    const Bytes& Address() const { return FAddress; }
    const Bytes& Host() const { return FHostName; }
    uint16_t Port() const { return FPort; }

    // Starts a connection attempt; raises ZelError when it cannot even start (no host, no
    // socket, no route to a numeric address: StartFailure() has the errno value then). How an
    // attempt that started ends is said later, from the event loop: OnConnect, or OnError.
    void Open();
    int StartFailure() const { return FStartFailure; }
    void Close();
    bool IsActive() const { return FState == State::Connected; }
    bool IsConnecting() const { return FState == State::LookingUp || FState == State::Connecting; }

    // Takes in, through the usual data notice, bytes the system already holds for us, so that
    // they are judged before the next request goes out. Never waits.
    void Poll();
    // Blocks in one read of the socket for at most `us` microseconds and keeps what came, or
    // the end it found, for the next Poll. Events of the thread wait meanwhile. True when
    // anything came or the connection ended.
    bool AwaitData(uint32_t us);
    Bytes ReadAll();
    // Sends nothing on a connection that is not established. False on a local failure.
    bool Send(const Bytes& data);

    std::function<void()> OnConnect;
    std::function<void()> OnRead;
    // A socket error, as an errno value (EHOSTUNREACH: the name does not resolve); the
    // connection ends after it.
    std::function<void(int code)> OnError;
    // An established connection ended without Close (peer closed, reset, network error).
    std::function<void()> OnDrop;

private:
    enum class State { Unconnected, LookingUp, Connecting, Connected };

    void Looked(const QHostInfo& info);
    // Tries the next address found; when none is left, the connection fails with `code`.
    void ConnectNext(int code);
    // Starts an attempt on the next address that takes one: false, with the last failure in
    // `code`, when none is left.
    bool TryNext(int& code);
    void ConnectFinished();
    void Connected();
    // Says a failure to connect from the event loop, as every other outcome is said.
    void FailLater(int code);
    void Readable();
    void Writable();
    void Dropped();
    // Reads what the system holds, up to kReadChunkBytes, straight from the socket.
    Bytes Take();
    // Hands over what was read, then ends the connection if a read found it ended.
    void Delivered();
    // Says the connection ended (`code` an errno value where one fits) and closes it.
    void End(int code);
    void CloseSocket();
    // Runs a handler of one of the notifiers' or the look-up's signals; see the destructor.
    template <class Handler> void FromSignal(Handler&& handler);

    Bytes FAddress;
    Bytes FHostName;
    uint16_t FPort = 0;
    State FState = State::Unconnected;
    int FFd = -1;
    std::unique_ptr<QSocketNotifier> FReadNotifier;
    std::unique_ptr<QSocketNotifier> FWriteNotifier;
    std::unique_ptr<QObject> FContext; // owns the look-up's and the deferred failures' calls
    int FLookupId = -1;
    std::vector<QHostAddress> FCandidates; // addresses still to try, next last
    Bytes FUnsent;                         // what the socket did not take yet, in order
    uint32_t FReadTimeoutUs = 0;           // the socket's receive time-out, as last set
    Bytes FTaken;                          // read by Poll, handed over by the next ReadAll
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true); // gone with this component
    int FInSignal = 0;     // handlers of signals now on the stack
    int FEndCode = 0;      // the read that found the connection ended, until that is said
    int FStartFailure = 0; // the last Open's failure at once, an errno value
    std::array<char, kReadChunkBytes> FChunk{};
};

} // namespace zel
