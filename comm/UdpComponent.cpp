/*
 * Sends datagrams to one remote IPv4 host and hands each received one to OnDataReceived.
 * StartLookup must yield an address before Send does anything; a name is resolved later, from the
 * event loop. Datagrams come in through the socket's signal or through Poll, and both end in
 * ReadPending.
 */
#include "comm/UdpComponent.h"

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <cstdio>

namespace zel {

TUdpComponent::TUdpComponent(Bytes remoteHost, uint16_t remotePort, uint16_t localPort)
    : FSocket(std::make_unique<QUdpSocket>()), FRemoteHost(std::move(remoteHost)),
      FRemotePort(remotePort) {
    // A failed bind is not reported: such a link sends but receives nothing.
    FSocket->bind(QHostAddress::AnyIPv4, localPort);
    QObject::connect(FSocket.get(), &QUdpSocket::readyRead, [this] { ReadPending(); });
}

TUdpComponent::~TUdpComponent() = default;

void TUdpComponent::Poll() {
    if (FSocket->hasPendingDatagrams())
        ReadPending();
}

bool TUdpComponent::Resolved() const {
    return FAddress != 0;
}

void TUdpComponent::StartLookup() {
    if (Resolved() || FLookingUp)
        return;
    QHostAddress address;
    if (address.setAddress(QString::fromStdString(FRemoteHost))) {
        // A numeric address that is not IPv4 leaves zero and starts no look-up, so Send keeps
        // returning false.
        FAddress =
            address.protocol() == QAbstractSocket::IPv4Protocol ? address.toIPv4Address() : 0;
        return;
    }
    FLookingUp = true;
    FLookup = std::make_unique<QObject>(); // a later look-up or our end drops this one's answer
    QHostInfo::lookupHost(QString::fromStdString(FRemoteHost), FLookup.get(),
                          [this](const QHostInfo& info) {
                              for (const auto& a : info.addresses())
                                  if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                                      FAddress = a.toIPv4Address();
                                      break;
                                  }
                              // Cleared on failure too; with FAddress still zero, the next
                              // StartLookup tries again.
                              FLookingUp = false;
                          });
}

bool TUdpComponent::Send(const Bytes& data) {
    if (data.empty() || data.size() > static_cast<size_t>(kMaxDatagram) || !Resolved())
        return false;
    return FSocket->writeDatagram(data.data(), static_cast<qint64>(data.size()),
                                  QHostAddress(FAddress),
                                  FRemotePort) == static_cast<qint64>(data.size());
}

void TUdpComponent::ReadPending() {
    // Drains the queue even without a handler, because the socket does not signal readyRead again
    // while a datagram is left unread.
    while (FSocket->hasPendingDatagrams()) {
        const QNetworkDatagram d = FSocket->receiveDatagram(kMaxDatagram);
        if (!OnDataReceived)
            continue;
        bool isV4 = false;
        const uint32_t a = d.senderAddress().toIPv4Address(&isV4);
        char text[16];
        std::snprintf(text, sizeof text, "%d.%d.%d.%d", (a >> 24) & 0xFF, (a >> 16) & 0xFF,
                      (a >> 8) & 0xFF, a & 0xFF);
        const QByteArray bytes = d.data();
        // A sender that is not IPv4 is given as an empty address, and an unknown port (-1) as 0.
        OnDataReceived(Bytes(bytes.constData(), static_cast<size_t>(bytes.size())),
                       isV4 ? Bytes(text) : Bytes(),
                       static_cast<uint16_t>(d.senderPort() < 0 ? 0 : d.senderPort()));
    }
}

} // namespace zel
