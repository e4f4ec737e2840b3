#include "comm/TcpComponent.h"

#include "helpers/ZelError.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <cerrno>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace zel {

TTcpComponent::TTcpComponent() : FSocket(std::make_unique<QTcpSocket>()) {
    FSocket->setReadBufferSize(kReadChunkBytes);
    QObject::connect(FSocket.get(), &QTcpSocket::connected, [this] {
        FConnected = true;
        // Requests are small and each waits for its reply: never hold one back.
        FSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        if (OnConnect)
            OnConnect();
    });
    QObject::connect(FSocket.get(), &QTcpSocket::readyRead, [this] {
        if (OnRead)
            OnRead();
    });
    QObject::connect(FSocket.get(), &QTcpSocket::disconnected, [this] { Dropped(); });
    QObject::connect(FSocket.get(), &QTcpSocket::errorOccurred,
                     [this](QAbstractSocket::SocketError e) {
                         if (OnError)
                             OnError(ErrorCode(e));
                         // Any socket error ends the connection; a later send starts a new one.
                         Dropped();
                         if (FSocket->state() != QAbstractSocket::UnconnectedState)
                             FSocket->abort();
                     });
}

TTcpComponent::~TTcpComponent() {
    FSocket->disconnect();
    FSocket->abort();
}

void TTcpComponent::Dropped() {
    if (!FConnected)
        return;
    FConnected = false;
    if (OnDrop)
        OnDrop();
}

void TTcpComponent::SetAddress(Bytes numericAddress) {
    FAddress = std::move(numericAddress);
    FHostName.clear();
}

void TTcpComponent::SetHost(Bytes hostName) {
    FHostName = std::move(hostName);
    FAddress.clear();
}

void TTcpComponent::Open() {
    const Bytes& target = FAddress.empty() ? FHostName : FAddress;
    if (target.empty())
        throw ZelError("TCP: no host given");
    if (!FAddress.empty()) {
        QHostAddress address;
        if (!address.setAddress(QString::fromStdString(FAddress)))
            throw ZelError("TCP: '" + FAddress + "' is not a usable address");
    }
    FConnected = false;
    FSocket->abort();
    FSocket->connectToHost(QString::fromStdString(target), FPort);
}

bool TTcpComponent::IsConnecting() const {
    const auto s = FSocket->state();
    return s == QAbstractSocket::HostLookupState || s == QAbstractSocket::ConnectingState;
}

void TTcpComponent::Close() {
    FConnected = false;
    FSocket->abort();
}

void TTcpComponent::Poll() {
    int n = 0;
    const qintptr fd = FSocket->socketDescriptor();
    if (FConnected && fd >= 0 && ::ioctl(static_cast<int>(fd), FIONREAD, &n) == 0 && n > 0)
        FSocket->waitForReadyRead(0);
    else if (FConnected && FSocket->bytesAvailable() > 0 && OnRead)
        OnRead();
}

Bytes TTcpComponent::ReadAll() {
    const QByteArray all = FSocket->readAll();
    return Bytes(all.constData(), static_cast<size_t>(all.size()));
}

bool TTcpComponent::Send(const Bytes& data) {
    if (!FConnected || data.empty())
        return true;
    // Straight to the socket while Qt holds nothing unsent: its own write switches the write
    // notifier on and off around every frame, which wakes the event loop twice for nothing.
    // What the socket does not take (a peer that stopped reading) goes through Qt, in order.
    size_t sent = 0;
    const qintptr fd = FSocket->socketDescriptor();
    if (fd >= 0 && FSocket->bytesToWrite() == 0) {
        const ssize_t n =
            ::send(static_cast<int>(fd), data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
            sent = static_cast<size_t>(n);
    }
    if (sent == data.size())
        return true;
    const auto rest = static_cast<qint64>(data.size() - sent);
    if (FSocket->write(data.data() + sent, rest) != rest)
        return false;
    FSocket->flush(); // out now, not at the next event-loop turn
    return true;
}

int TTcpComponent::ErrorCode(int qtSocketError) {
    switch (qtSocketError) {
    case QAbstractSocket::ConnectionRefusedError:
        return ECONNREFUSED;
    case QAbstractSocket::RemoteHostClosedError:
        return ECONNRESET;
    case QAbstractSocket::HostNotFoundError:
        return EHOSTUNREACH;
    case QAbstractSocket::SocketAccessError:
        return EACCES;
    case QAbstractSocket::SocketResourceError:
        return EMFILE;
    case QAbstractSocket::SocketTimeoutError:
        return ETIMEDOUT;
    case QAbstractSocket::NetworkError:
        return ENETUNREACH;
    case QAbstractSocket::AddressInUseError:
        return EADDRINUSE;
    default:
        return 1000 + qtSocketError;
    }
}

} // namespace zel
