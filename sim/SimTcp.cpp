#include "sim/SimTcp.h"

#include "sim/SimNet.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

namespace zel::sim {

namespace {

// Requests taken from a client per step, so its replies overshoot the unsent limit only a little.
constexpr qint64 kReadChunk = 1024;
// What Qt holds for a client that is not being read; beyond it the kernel's window closes.
constexpr qint64 kReadBufferBytes = 16 * 1024;
// The kernel's buffers for one client, each way: replies and requests are a few bytes each.
constexpr int kSocketBufferBytes = 64 * 1024;
// Descriptors kept free for everything else (a reopened pseudo-terminal, Qt's own).
constexpr int kSpareFds = 8;
constexpr int kAcceptRetryMs = 1000;
constexpr uint32_t kMsPerSecond = 1000;

// Whether the process can still open kSpareFds descriptors, found by opening and closing them.
bool HasSpareFds(int any) {
    int made[kSpareFds];
    int count = 0;
    while (count < kSpareFds && (made[count] = ::fcntl(any, F_DUPFD_CLOEXEC, 0)) >= 0)
        ++count;
    for (int i = 0; i < count; ++i)
        ::close(made[i]);
    return count == kSpareFds;
}

std::string DurationText(uint32_t ms) {
    return ms % kMsPerSecond == 0 ? std::to_string(ms / kMsPerSecond) + " s"
                                  : std::to_string(ms) + " ms";
}

} // namespace

struct SimTcp::Client {
    ~Client() {
        if (socket)
            socket->disconnect(); // no signals from a client being destroyed
    }
    SimChannel channel;
    std::unique_ptr<QTcpSocket> socket;
    std::unique_ptr<QTimer> idle;
    bool paused = false; // requests left unread until the client takes its replies
};

SimTcp::SimTcp(Requests onRequest, Log log, TcpLimits limits)
    : FOnRequest(std::move(onRequest)), FLog(std::move(log)), FLimits(limits),
      FContext(std::make_unique<QObject>()), FRetry(std::make_unique<QTimer>()) {
    FRetry->setSingleShot(true);
    QObject::connect(FRetry.get(), &QTimer::timeout, [this] { ResumeAccepting(); });
}

SimTcp::~SimTcp() {
    FClients.clear(); // before the server that accepted them
}

bool SimTcp::Listen(const std::string& host, uint16_t port) {
    const auto address = ParseHost(host);
    if (!address) {
        FError = "tcp: not an address: " + host;
        return false;
    }
    FServer = std::make_unique<QTcpServer>();
    // One connection at a time, so each is weighed against the cap and the descriptors left
    // before the next is accepted.
    FServer->setMaxPendingConnections(1);
    if (!FServer->listen(*address, port)) {
        FError = "tcp " + host + ":" + std::to_string(port) + ": " +
                 FServer->errorString().toStdString();
        FServer.reset();
        return false;
    }
    QObject::connect(FServer.get(), &QTcpServer::newConnection, [this] { AcceptClients(); });
    return true;
}

uint16_t SimTcp::Port() const {
    return FServer ? FServer->serverPort() : 0;
}

bool SimTcp::CanAccept() const {
    return ClientCount() < FLimits.maxClients &&
           HasSpareFds(static_cast<int>(FServer->socketDescriptor()));
}

// Out of descriptors, Qt's accept fails and its notifier fires again at once, so the server
// stops accepting while a few are still spare. Qt goes on accepting after a pause within the
// same notice, and taking a connection re-enables its notifier: a paused server takes nothing.
void SimTcp::AcceptClients() {
    while (!FPaused) {
        QTcpSocket* accepted = FServer->nextPendingConnection();
        if (!accepted)
            return;
        Adopt(accepted);
        if (ClientCount() >= FLimits.maxClients) {
            PauseAccepting(std::to_string(ClientCount()) + " clients");
        } else if (!HasSpareFds(static_cast<int>(FServer->socketDescriptor()))) {
            PauseAccepting("out of file descriptors");
            FRetry->start(kAcceptRetryMs);
        }
    }
}

void SimTcp::PauseAccepting(const std::string& why) {
    FServer->pauseAccepting();
    FPaused = true;
    FLog("tcp: " + why + ", new clients wait");
}

// Called when a client leaves and by the retry timer.
void SimTcp::ResumeAccepting() {
    if (!FPaused || !FServer || ClientCount() >= FLimits.maxClients)
        return;
    if (!CanAccept()) {
        FRetry->start(kAcceptRetryMs);
        return;
    }
    FPaused = false;
    FServer->resumeAccepting();
    FLog("tcp: accepting again");
    AcceptClients(); // one may have been waiting in Qt's queue since the pause
}

void SimTcp::Adopt(QTcpSocket* socket) {
    socket->setParent(nullptr);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); // each piece leaves alone
    socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, kSocketBufferBytes);
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kSocketBufferBytes);
    socket->setReadBufferSize(kReadBufferBytes);
    Client& client = FClients.emplace_back();
    client.socket.reset(socket);
    client.channel.onRequest = FOnRequest;
    client.channel.onWrite = [socket](const Bytes& bytes) {
        socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
        socket->flush();
    };
    client.channel.onDrop = [this, socket] {
        FLog("tcp client dropped");
        socket->disconnectFromHost();
    };
    client.idle = std::make_unique<QTimer>();
    client.idle->setSingleShot(true);
    QObject::connect(client.idle.get(), &QTimer::timeout, [this, socket] {
        FLog("tcp client idle for " + DurationText(FLimits.idleMs) + ", dropped");
        socket->abort(); // its unsent replies go with it
        Forget(socket);
    });
    if (FLimits.idleMs > 0)
        client.idle->start(static_cast<int>(FLimits.idleMs));
    QObject::connect(socket, &QTcpSocket::readyRead, [this, &client] { ReadClient(client); });
    QObject::connect(socket, &QTcpSocket::bytesWritten, [this, &client] {
        if (client.paused)
            ReadClient(client);
    });
    QObject::connect(socket, &QTcpSocket::disconnected, FContext.get(),
                     [this, socket] { Forget(socket); });
}

size_t SimTcp::Unsent(const Client& client) const {
    return client.channel.Backlog() + static_cast<size_t>(client.socket->bytesToWrite());
}

void SimTcp::ReadClient(Client& client) {
    QTcpSocket& socket = *client.socket;
    while (socket.bytesAvailable() > 0 && socket.state() == QAbstractSocket::ConnectedState) {
        if (Unsent(client) > FLimits.maxUnsentBytes) {
            client.paused = true;
            return;
        }
        if (FLimits.idleMs > 0)
            client.idle->start(static_cast<int>(FLimits.idleMs));
        client.channel.Receive(ToBytes(socket.read(kReadChunk)));
    }
    client.paused = false;
}

// Deferred: the socket may be inside one of its own signals, or a channel inside its timeline.
void SimTcp::Forget(QTcpSocket* socket) {
    QMetaObject::invokeMethod(
        FContext.get(),
        [this, socket] {
            FClients.remove_if([socket](const Client& c) { return c.socket.get() == socket; });
            ResumeAccepting();
        },
        Qt::QueuedConnection);
}

} // namespace zel::sim
