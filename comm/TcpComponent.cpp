#include "comm/TcpComponent.h"

#include "helpers/ZelError.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <cerrno>
#include <sys/socket.h>

namespace zel {

TTcpComponent::TTcpComponent() : FSocket(std::make_unique<QTcpSocket>()) {
    QObject::connect(FSocket.get(), &QTcpSocket::connected, [this] {
        FromSocket([this] {
            FConnected = true;
            // Requests are small and each waits for its reply: never hold one back.
            FSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            if (OnConnect)
                OnConnect();
        });
    });
    QObject::connect(FSocket.get(), &QTcpSocket::readyRead,
                     [this] { FromSocket([this] { Delivered(); }); });
    QObject::connect(FSocket.get(), &QTcpSocket::disconnected,
                     [this] { FromSocket([this] { Dropped(); }); });
    QObject::connect(FSocket.get(), &QTcpSocket::errorOccurred,
                     [this](QAbstractSocket::SocketError e) {
                         // Any socket error ends the connection; a later send starts a new one.
                         FromSocket([this, e] { End(ErrorCode(e)); });
                     });
}

TTcpComponent::~TTcpComponent() {
    FSocket->disconnect();
    FSocket->abort();
    // Let go from inside one of its own signals (a handler closed the link), the socket is
    // still on the stack below: it goes once that signal has returned.
    if (FInSignal > 0)
        FSocket.release()->deleteLater();
}

template <class Handler> void TTcpComponent::FromSocket(Handler&& handler) {
    const std::weak_ptr<bool> alive = FAlive;
    ++FInSignal;
    handler();
    if (!alive.expired())
        --FInSignal;
}

void TTcpComponent::End(int code) {
    const std::weak_ptr<bool> alive = FAlive;
    if (OnError)
        OnError(code);
    if (alive.expired())
        return;
    Dropped();
    if (alive.expired())
        return;
    if (FSocket->state() != QAbstractSocket::UnconnectedState)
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
    FTaken.clear();
    FEndCode = 0;
    // Unbuffered: a reply is read once, by us, without Qt first asking how much is waiting.
    FSocket->connectToHost(QString::fromStdString(target), FPort,
                           QIODevice::ReadWrite | QIODevice::Unbuffered);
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
    if (!FConnected)
        return;
    // One read, which costs what asking how much is waiting would cost, and is usually empty.
    FTaken += Take();
    if (!FTaken.empty() || FEndCode != 0)
        Delivered();
}

void TTcpComponent::Delivered() {
    if (OnRead && (FEndCode == 0 || !FTaken.empty())) {
        const std::weak_ptr<bool> alive = FAlive;
        OnRead(); // through ReadAll, which may find the end
        if (alive.expired())
            return; // the handler closed the link and let this component go
    }
    if (FEndCode == 0)
        return;
    const int code = FEndCode;
    FEndCode = 0;
    End(code);
}

Bytes TTcpComponent::Take() {
    Bytes out;
    if (!FSocket->isOpen() || FEndCode != 0)
        return out;
    char chunk[4096];
    while (out.size() < static_cast<size_t>(kReadChunkBytes)) {
        const qint64 n = FSocket->read(chunk, sizeof chunk);
        if (n < 0) {
            // The peer closed or the link failed. Unbuffered, the socket tells only its reader:
            // the connection ends once what was read is handed over.
            FEndCode = ErrorCode(FSocket->error());
            break;
        }
        if (n == 0)
            break; // nothing more now
        out.append(chunk, static_cast<size_t>(n));
        if (n < static_cast<qint64>(sizeof chunk))
            break;
    }
    return out;
}

Bytes TTcpComponent::ReadAll() {
    Bytes out;
    out.swap(FTaken);
    out += Take();
    return out;
}

bool TTcpComponent::Send(const Bytes& data) {
    if (!FConnected || FEndCode != 0 || data.empty())
        return true;
    // Straight to the socket while Qt holds nothing unsent: its own write switches the write
    // notifier on and off around every frame, which wakes the event loop twice for nothing.
    // What the socket does not take (a peer that stopped reading) goes through Qt, in order.
    const qintptr fd = FSocket->socketDescriptor();
    if (fd < 0 || FSocket->state() != QAbstractSocket::ConnectedState)
        return true; // ending: its notice is on its way
    size_t sent = 0;
    if (FSocket->bytesToWrite() == 0) {
        const ssize_t n =
            ::send(static_cast<int>(fd), data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent = static_cast<size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            // The peer is gone: the connection ends at the next data notice or poll, as a read
            // that found it ended would end it.
            FEndCode = errno == EPIPE ? ECONNRESET : errno;
            return true;
        }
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
