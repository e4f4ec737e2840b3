#pragma once
// Non-blocking TCP client stand-in over QTcpSocket.

#include "helpers/ByteStr.h"

#include <cstdint>
#include <functional>
#include <memory>

class QTcpSocket;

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

    // Starts a connection attempt; raises ZelError when it cannot even start.
    void Open();
    void Close();
    bool IsActive() const { return FConnected; }
    bool IsConnecting() const;

    // Takes in, through the usual data notice, bytes the system already holds for us, so that
    // they are judged before the next request goes out. Never waits.
    void Poll();
    Bytes ReadAll();
    // Sends nothing on a connection that is not established. False on a local failure.
    bool Send(const Bytes& data);

    std::function<void()> OnConnect;
    std::function<void()> OnRead;
    // A socket error, as an errno value where one fits; the connection ends after it.
    std::function<void(int code)> OnError;
    // An established connection ended without Close (peer closed, reset, network error).
    std::function<void()> OnDrop;

    // Socket error codes, as errno values where one fits.
    static int ErrorCode(int qtSocketError);

private:
    void Dropped();
    // Reads what the system holds, up to kReadChunkBytes, straight from the socket.
    Bytes Take();
    // Hands over what was read, then ends the connection if a read found it ended.
    void Delivered();
    // Says the connection ended (`code` an errno value where one fits) and closes it.
    void End(int code);
    // Runs a handler of one of the socket's signals; see the destructor.
    template <class Handler> void FromSocket(Handler&& handler);

    std::unique_ptr<QTcpSocket> FSocket;
    Bytes FAddress;
    Bytes FHostName;
    uint16_t FPort = 0;
    bool FConnected = false;
    Bytes FTaken; // read by Poll, handed over by the next ReadAll
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true); // gone with this component
    int FInSignal = 0; // handlers of the socket's signals now on the stack
    int FEndCode = 0;  // the read that found the connection ended, until that is said
};

} // namespace zel
