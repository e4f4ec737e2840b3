#include "comm/UdpComponent.h"

#include "comm/EventPump.h"

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <cstdio>
#include <optional>

namespace zel {

TUdpComponent::TUdpComponent(Bytes remoteHost, uint16_t remotePort, uint16_t localPort)
    : FSocket(std::make_unique<QUdpSocket>()), FRemoteHost(std::move(remoteHost)),
      FRemotePort(remotePort) {
    // A failed bind is not reported: such a link sends but receives nothing.
    FSocket->bind(QHostAddress::AnyIPv4, localPort);
    QObject::connect(FSocket.get(), &QUdpSocket::readyRead, [this] { ReadPending(); });
}

TUdpComponent::~TUdpComponent() = default;

static std::optional<QHostAddress> Resolve(const Bytes& host) {
    QHostAddress address;
    if (address.setAddress(QString::fromStdString(host)))
        return address;
    // A name: look it up without blocking the window.
    std::optional<QHostAddress> found;
    bool done = false;
    QObject context;
    QHostInfo::lookupHost(QString::fromStdString(host), &context, [&](const QHostInfo& info) {
        for (const auto& a : info.addresses())
            if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                found = a;
                break;
            }
        done = true;
    });
    WaitUntil([&] { return done; }, TUdpComponent::kLookupLimitMs);
    return found;
}

bool TUdpComponent::Send(const Bytes& data) {
    if (data.empty() || data.size() > static_cast<size_t>(kMaxDatagram))
        return false;
    const auto address = Resolve(FRemoteHost);
    if (!address || address->isNull() || address->toIPv4Address() == 0)
        return false;
    return FSocket->writeDatagram(data.data(), static_cast<qint64>(data.size()), *address,
                                  FRemotePort) == static_cast<qint64>(data.size());
}

void TUdpComponent::ReadPending() {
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
        OnDataReceived(Bytes(bytes.constData(), static_cast<size_t>(bytes.size())),
                       isV4 ? Bytes(text) : Bytes(),
                       static_cast<uint16_t>(d.senderPort() < 0 ? 0 : d.senderPort()));
    }
}

} // namespace zel
