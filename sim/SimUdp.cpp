/*
 * Passes each datagram that arrives to a channel, and sends what the channel writes from the same
 * socket to a peer fixed in Listen, whoever sent the request. Listen has to succeed before
 * anything is received or sent.
 */
#include "sim/SimUdp.h"

#include "sim/SimNet.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace zel::sim {

SimUdp::SimUdp(Requests onRequest, Log log) {
    FChannel.onRequest = std::move(onRequest);
    FChannel.onWrite = [this](const Bytes& bytes) {
        FSocket->writeDatagram(bytes.data(), static_cast<qint64>(bytes.size()), FPeer, FPeerPort);
    };
    FChannel.onDrop = [log = std::move(log)] { log("udp has no connection to drop"); };
}

SimUdp::~SimUdp() = default;

bool SimUdp::Listen(const std::string& host, uint16_t port, const std::string& peerHost,
                    uint16_t peerPort) {
    const auto address = ParseHost(host);
    const auto peer = ParseHost(peerHost);
    if (!address || !peer) {
        // Names the first host that did not parse, the local one if both failed.
        FError = "udp: not an address: " + (address ? peerHost : host);
        return false;
    }
    FSocket = std::make_unique<QUdpSocket>();
    // Shared: the tool's own UDP link binds the same port number.
    if (!FSocket->bind(*address, port,
                       QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        FError = "udp " + host + ":" + std::to_string(port) + ": " +
                 FSocket->errorString().toStdString();
        // Without a socket, Port goes back to reporting 0.
        FSocket.reset();
        return false;
    }
    FPeer = *peer;
    FPeerPort = peerPort;
    QObject::connect(FSocket.get(), &QUdpSocket::readyRead, [this] { ReadDatagrams(); });
    return true;
}

uint16_t SimUdp::Port() const {
    return FSocket ? FSocket->localPort() : 0;
}

void SimUdp::ReadDatagrams() {
    // Emptied in one go: Qt does not signal readyRead again while a datagram is left unread.
    while (FSocket->hasPendingDatagrams())
        FChannel.Receive(ToBytes(FSocket->receiveDatagram().data()));
}

} // namespace zel::sim
