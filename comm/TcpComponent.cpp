#include "comm/TcpComponent.h"

#include "comm/LinkCause.h"
#include "helpers/ZelError.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QHostInfo>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zel {

namespace {

// A notifier let go while one of its own signals may be on the stack goes once it returns;
// switched off first, so that the loop never watches a descriptor that is closed.
void Retire(std::unique_ptr<QSocketNotifier>& notifier, bool inSignal) {
    if (!notifier)
        return;
    notifier->setEnabled(false);
    if (inSignal)
        notifier.release()->deleteLater();
    else
        notifier.reset();
}

} // namespace

TTcpComponent::TTcpComponent() : FContext(std::make_unique<QObject>()) {}

TTcpComponent::~TTcpComponent() {
    OnConnect = nullptr;
    OnRead = nullptr;
    OnError = nullptr;
    OnDrop = nullptr;
    CloseSocket();
    // Let go from inside one of its own signals (a handler closed the link), the look-up's
    // context is still on the stack below: it goes once that signal has returned.
    if (FInSignal > 0)
        FContext.release()->deleteLater();
}

template <class Handler> void TTcpComponent::FromSignal(Handler&& handler) {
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
    CloseSocket();
}

void TTcpComponent::Dropped() {
    if (FState != State::Connected)
        return;
    FState = State::Unconnected; // the socket itself is closed after OnDrop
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
    QHostAddress address;
    if (!FAddress.empty() && !address.setAddress(QString::fromStdString(FAddress)))
        throw ZelError("TCP: '" + FAddress + "' is not a usable address");
    CloseSocket();
    FTaken.clear();
    FEndCode = 0;
    FStartFailure = 0;
    if (!FAddress.empty()) {
        // An address that cannot even be tried (no route, no socket) fails here, at once.
        FCandidates = {address};
        int code = EHOSTUNREACH;
        if (!TryNext(code)) {
            FState = State::Unconnected;
            FStartFailure = code;
            throw ZelError("[TCP] " + FAddress + ":" + std::to_string(FPort) + ": " +
                           LinkCauseText(code));
        }
        return;
    }
    FState = State::LookingUp;
    FLookupId =
        QHostInfo::lookupHost(QString::fromStdString(FHostName), FContext.get(),
                              [this, alive = std::weak_ptr<bool>(FAlive)](const QHostInfo& info) {
                                  if (!alive.expired())
                                      FromSignal([this, &info] { Looked(info); });
                              });
}

void TTcpComponent::Looked(const QHostInfo& info) {
    FLookupId = -1;
    if (FState != State::LookingUp)
        return;
    const QList<QHostAddress> found = info.addresses();
    // Tried in the order the resolver gave, the next one kept last.
    FCandidates.assign(found.rbegin(), found.rend());
    ConnectNext(EHOSTUNREACH); // as a name that does not resolve is said
}

void TTcpComponent::ConnectNext(int code) {
    if (!TryNext(code))
        FailLater(code);
}

bool TTcpComponent::TryNext(int& code) {
    while (!FCandidates.empty()) {
        const QHostAddress address = FCandidates.back();
        FCandidates.pop_back();
        sockaddr_storage to{};
        socklen_t toSize = 0;
        bool ok = false;
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            auto* a = reinterpret_cast<sockaddr_in*>(&to);
            a->sin_family = AF_INET;
            a->sin_port = htons(FPort);
            a->sin_addr.s_addr = htonl(address.toIPv4Address(&ok));
            toSize = sizeof *a;
        } else if (address.protocol() == QAbstractSocket::IPv6Protocol) {
            auto* a = reinterpret_cast<sockaddr_in6*>(&to);
            a->sin6_family = AF_INET6;
            a->sin6_port = htons(FPort);
            const Q_IPV6ADDR bytes = address.toIPv6Address();
            std::memcpy(&a->sin6_addr, bytes.c, sizeof bytes.c);
            const QString scope = address.scopeId();
            bool numbered = false;
            a->sin6_scope_id = scope.toUInt(&numbered);
            if (!numbered && !scope.isEmpty())
                a->sin6_scope_id = ::if_nametoindex(scope.toLocal8Bit().constData());
            toSize = sizeof *a;
            ok = true;
        }
        if (!ok)
            continue;
        const int fd = ::socket(to.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            code = errno;
            continue;
        }
        int result = 0;
        do {
            result = ::connect(fd, reinterpret_cast<sockaddr*>(&to), toSize);
        } while (result < 0 && errno == EINTR);
        if (result < 0 && errno != EINPROGRESS) {
            code = errno;
            ::close(fd);
            continue;
        }
        FFd = fd;
        FState = State::Connecting;
        FReadNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        FReadNotifier->setEnabled(false);
        QObject::connect(FReadNotifier.get(), &QSocketNotifier::activated,
                         [this] { FromSignal([this] { Readable(); }); });
        // Writable once the connection is made or has failed; later, when unsent bytes fit.
        FWriteNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
        QObject::connect(FWriteNotifier.get(), &QSocketNotifier::activated,
                         [this] { FromSignal([this] { Writable(); }); });
        return true;
    }
    return false;
}

void TTcpComponent::FailLater(int code) {
    FState = State::Connecting; // until the failure is said
    const std::weak_ptr<bool> alive = FAlive;
    QTimer::singleShot(0, FContext.get(), [this, alive, code] {
        if (alive.expired())
            return; // the component went while its context waited to go
        FromSignal([this, code] {
            if (FState != State::Connecting || FFd >= 0)
                return; // closed or opened again meanwhile
            FState = State::Unconnected;
            End(code);
        });
    });
}

void TTcpComponent::ConnectFinished() {
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(FFd, SOL_SOCKET, SO_ERROR, &error, &size) < 0)
        error = errno;
    if (error == 0) {
        Connected();
        return;
    }
    Retire(FReadNotifier, FInSignal > 0);
    Retire(FWriteNotifier, FInSignal > 0);
    ::close(FFd);
    FFd = -1;
    ConnectNext(error);
}

void TTcpComponent::Connected() {
    FWriteNotifier->setEnabled(false);
    // Blocking from now on, so that a wait may block in one read for a quick reply; every
    // other call says MSG_DONTWAIT.
    const int flags = ::fcntl(FFd, F_GETFL);
    if (flags >= 0)
        ::fcntl(FFd, F_SETFL, flags & ~O_NONBLOCK);
    // Requests are small and each waits for its reply: never hold one back.
    const int one = 1;
    ::setsockopt(FFd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    FReadTimeoutUs = 0;
    FCandidates.clear();
    FState = State::Connected;
    FReadNotifier->setEnabled(true);
    if (OnConnect)
        OnConnect();
}

void TTcpComponent::Close() {
    CloseSocket();
}

void TTcpComponent::CloseSocket() {
    if (FLookupId >= 0) {
        QHostInfo::abortHostLookup(FLookupId);
        FLookupId = -1;
    }
    Retire(FReadNotifier, FInSignal > 0);
    Retire(FWriteNotifier, FInSignal > 0);
    if (FFd >= 0)
        ::close(FFd);
    FFd = -1;
    FState = State::Unconnected;
    FCandidates.clear();
    FUnsent.clear();
}

void TTcpComponent::Readable() {
    if (FState != State::Connected)
        return;
    if (FTaken.empty() && FEndCode == 0)
        FTaken = Take();
    if (!FTaken.empty() || FEndCode != 0)
        Delivered();
}

void TTcpComponent::Writable() {
    if (FState == State::Connecting) {
        ConnectFinished();
        return;
    }
    if (FState != State::Connected)
        return;
    while (!FUnsent.empty()) {
        const ssize_t n = ::send(FFd, FUnsent.data(), FUnsent.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            FUnsent.erase(0, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            FEndCode = errno == EPIPE ? ECONNRESET : errno;
            FUnsent.clear();
            Delivered();
            return;
        }
        break; // full again: the next notice goes on
    }
    if (FUnsent.empty() && FWriteNotifier)
        FWriteNotifier->setEnabled(false);
}

void TTcpComponent::Poll() {
    if (FState != State::Connected)
        return;
    // One read, which costs what asking how much is waiting would cost, and is usually empty.
    Readable();
}

bool TTcpComponent::AwaitData(uint32_t us) {
    if (FState != State::Connected || FEndCode != 0 || !FTaken.empty())
        return !FTaken.empty() || FEndCode != 0;
    if (us == 0)
        return false; // a receive time-out of zero would mean no limit at all
    if (us != FReadTimeoutUs) {
        const timeval limit{static_cast<time_t>(us / 1000000),
                            static_cast<suseconds_t>(us % 1000000)};
        if (::setsockopt(FFd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) < 0)
            return false;
        FReadTimeoutUs = us;
    }
    const ssize_t n = ::recv(FFd, FChunk.data(), FChunk.size(), 0);
    if (n > 0) {
        FTaken.assign(FChunk.data(), static_cast<size_t>(n));
        return true;
    }
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        FEndCode = n == 0 ? ECONNRESET : errno;
        return true;
    }
    return false; // nothing within the bound, or a signal
}

void TTcpComponent::Delivered() {
    if (OnRead && (FEndCode == 0 || !FTaken.empty())) {
        const std::weak_ptr<bool> alive = FAlive;
        OnRead(); // through ReadAll
        if (alive.expired())
            return; // the handler closed the link and let this component go
    }
    FTaken.clear(); // nobody took it
    if (FEndCode == 0)
        return;
    const int code = FEndCode;
    FEndCode = 0;
    End(code);
}

Bytes TTcpComponent::Take() {
    if (FFd < 0 || FState != State::Connected || FEndCode != 0)
        return {};
    ssize_t n = 0;
    do {
        n = ::recv(FFd, FChunk.data(), FChunk.size(), MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n > 0)
        return Bytes(FChunk.data(), static_cast<size_t>(n));
    // The peer closed or the link failed: the connection ends once what was read is handed
    // over.
    if (n == 0)
        FEndCode = ECONNRESET;
    else if (errno != EAGAIN && errno != EWOULDBLOCK)
        FEndCode = errno;
    return {};
}

Bytes TTcpComponent::ReadAll() {
    Bytes out;
    out.swap(FTaken);
    // What Poll just took is all a second read would find but for a rare straggler, which the
    // data notice brings next: no read that is almost always empty.
    if (out.empty())
        out = Take();
    return out;
}

bool TTcpComponent::Send(const Bytes& data) {
    if (FEndCode != 0 || data.empty() || FState != State::Connected)
        return true;
    size_t sent = 0;
    // Behind bytes still waiting nothing may overtake them.
    while (FUnsent.empty() && sent < data.size()) {
        const ssize_t n =
            ::send(FFd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            // The peer is gone: the connection ends at the next data notice or poll, as a read
            // that found it ended would end it.
            FEndCode = errno == EPIPE ? ECONNRESET : errno;
            return true;
        }
        break;
    }
    if (sent == data.size())
        return true;
    // A peer that stopped reading: the rest goes, in order, as the socket takes it.
    FUnsent.append(data, sent);
    FWriteNotifier->setEnabled(true);
    return true;
}

} // namespace zel
