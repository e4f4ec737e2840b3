#pragma once
// UDP stand-in over QUdpSocket: a remote host and port to send to, a local port to listen on.

#include "helpers/ByteStr.h"

#include <cstdint>
#include <functional>
#include <memory>

class QObject;
class QUdpSocket;

namespace zel {

class TUdpComponent {
public:
    static constexpr int kMaxDatagram = 2048;
    static constexpr uint32_t kLookupLimitMs = 5000;

    TUdpComponent(Bytes remoteHost, uint16_t remotePort, uint16_t localPort);
    ~TUdpComponent();
    TUdpComponent(const TUdpComponent&) = delete;
    TUdpComponent& operator=(const TUdpComponent&) = delete;

    // Starts looking up the remote host unless it is known; a dotted address is known at once.
    void StartLookup();
    // The look-up has ended, found or not.
    bool LookupDone() const { return !FLookingUp; }
    bool Resolved() const;

    // One datagram of 1..2048 bytes to the address found; false when it is empty, too long, or
    // the host is unresolved or unusable.
    bool Send(const Bytes& data);
    // Takes in, through the usual data notice, bytes the system already holds for us, so that
    // they are judged before the next request goes out. Never waits.
    void Poll();

    // Sender address as "%d.%d.%d.%d" and sender port; at most 2048 bytes a datagram.
    std::function<void(const Bytes& data, const Bytes& fromAddress, uint16_t fromPort)>
        OnDataReceived;

private:
    void ReadPending();

    std::unique_ptr<QUdpSocket> FSocket;
    std::unique_ptr<QObject> FLookup; // receives the pending look-up's answer
    Bytes FRemoteHost;
    uint16_t FRemotePort;
    uint32_t FAddress = 0; // IPv4, host order; 0 while unresolved
    bool FLookingUp = false;
};

} // namespace zel
