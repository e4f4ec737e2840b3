#pragma once
// The UDP side of the bus: requests arrive as datagrams on one socket, replies go to one peer.

#include "helpers/ByteStr.h"
#include "sim/SimChannel.h"

#include <QHostAddress>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QUdpSocket;

namespace zel::sim {

class SimUdp {
public:
    using Requests = std::function<std::vector<Reply>(const Bytes& request)>;
    using Log = std::function<void(const std::string& line)>;

    SimUdp(Requests onRequest, Log log);
    ~SimUdp();
    SimUdp(const SimUdp&) = delete;
    SimUdp& operator=(const SimUdp&) = delete;

    bool Listen(const std::string& host, uint16_t port, const std::string& peerHost,
                uint16_t peerPort);
    uint16_t Port() const;
    const std::string& ErrorText() const { return FError; }

private:
    void ReadDatagrams();

    std::unique_ptr<QUdpSocket> FSocket;
    QHostAddress FPeer;
    uint16_t FPeerPort = 0;
    SimChannel FChannel;
    std::string FError;
};

} // namespace zel::sim
