#include "sim/SimBus.h"

#include "sim/SimChannel.h"
#include "sim/SimPty.h"
#include "sim/SimReader.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <cstdio>
#include <list>

namespace zel::sim {

namespace {

std::optional<QHostAddress> ParseHost(const std::string& host) {
    if (host == "localhost")
        return QHostAddress(QHostAddress::LocalHost);
    QHostAddress address;
    if (!address.setAddress(QString::fromStdString(host)))
        return std::nullopt;
    return address;
}

Bytes ToBytes(const QByteArray& a) {
    return Bytes(a.constData(), static_cast<size_t>(a.size()));
}

std::string Describe(const frame::Body& fields) {
    char text[48];
    std::snprintf(text, sizeof text, "%02X len %u", fields.command,
                  static_cast<unsigned>(fields.length));
    return text;
}

std::string Outcome(const std::optional<Reply>& reply) {
    if (!reply)
        return "no answer";
    if (reply->silent)
        return "silent";
    std::string text = "reply " + std::to_string(reply->bytes.size()) + " bytes";
    if (reply->delayMs > 0)
        text += " after " + std::to_string(reply->delayMs) + " ms";
    return text;
}

} // namespace

struct TcpClient {
    ~TcpClient() {
        if (socket)
            socket->disconnect(); // no signals from a client being destroyed
    }
    SimChannel channel;
    std::unique_ptr<QTcpSocket> socket;
};

struct SimBus::Impl {
    explicit Impl(SimBus& owner) : bus(owner) {}

    SimReader* Find(int number) const;
    std::vector<Reply> Dispatch(const Bytes& request);
    void Log(const std::string& line) const {
        if (bus.onLog)
            bus.onLog(line);
    }
    void Wire(SimChannel& channel, std::function<void(const Bytes&)> write,
              std::function<void()> drop);
    void AcceptClients();
    void ForgetClient(QTcpSocket* socket);
    void ReadDatagrams();
    void ReopenPty();
    bool Fail(std::string text) {
        error = std::move(text);
        return false;
    }

    SimBus& bus;
    QObject context; // receives deferred work; destroyed last, taking pending work with it
    std::vector<std::unique_ptr<SimReader>> readers;
    static constexpr size_t kKeptRequests = 10000;
    std::vector<Bytes> requests;
    std::string error;

    std::unique_ptr<QTcpServer> tcp;
    std::list<TcpClient> clients;

    std::unique_ptr<QUdpSocket> udp;
    QHostAddress udpPeer;
    uint16_t udpPeerPort = 0;
    SimChannel udpChannel;

    std::unique_ptr<SimPty> pty;
    SimChannel ptyChannel;
};

SimReader* SimBus::Impl::Find(int number) const {
    for (const auto& r : readers)
        if (r->Number() == number)
            return r.get();
    return nullptr;
}

std::vector<Reply> SimBus::Impl::Dispatch(const Bytes& request) {
    // A simulator left running all day keeps only the recent requests.
    if (requests.size() >= kKeptRequests * 2)
        requests.erase(requests.begin(), requests.begin() + kKeptRequests);
    requests.push_back(request);
    const frame::Body fields = RequestFields(request);
    const int address = fields.address;
    std::vector<Reply> replies;
    bool addressed = false;
    for (const auto& reader : readers) {
        if (reader->Number() != address)
            continue;
        addressed = true;
        const auto reply = reader->Answer(request, bus.exposureDelayMs);
        std::string line =
            "reader " + std::to_string(address) + ": " + Describe(fields) + " -> " + Outcome(reply);
        if (reader->Number() != address)
            line += " (now reader " + std::to_string(reader->Number()) + ")";
        Log(line);
        if (reply)
            replies.push_back(*reply);
    }
    if (!addressed)
        Log("addr " + std::to_string(address) + ": " + Describe(fields) + " -> no reader");
    return replies;
}

void SimBus::Impl::Wire(SimChannel& channel, std::function<void(const Bytes&)> write,
                        std::function<void()> drop) {
    channel.onRequest = [this](const Bytes& request) { return Dispatch(request); };
    channel.onWrite = std::move(write);
    channel.onDrop = std::move(drop);
}

SimBus::SimBus() : d(std::make_unique<Impl>(*this)) {}

SimBus::~SimBus() = default;

void SimBus::AddReader(const ReaderConfig& config) {
    d->readers.push_back(std::make_unique<SimReader>(config));
}

std::array<uint8_t, 64>* SimBus::Params(int number) {
    SimReader* r = d->Find(number);
    return r ? &r->Block() : nullptr;
}

int SimBus::ReaderCount() const {
    return static_cast<int>(d->readers.size());
}

bool SimBus::HasReader(int number) const {
    return d->Find(number) != nullptr;
}

void SimBus::SetFaults(int number, const Faults& faults) {
    if (SimReader* r = d->Find(number))
        r->SetFaults(faults);
}

void SimBus::SetExposureResult(int number, uint16_t brightness, uint16_t gain) {
    if (SimReader* r = d->Find(number))
        r->SetExposureResult(brightness, gain);
}

void SimBus::SetLineTiming(bool on) {
    d->ptyChannel.SetLineTiming(on);
}

bool SimBus::ListenTcp(const std::string& host, uint16_t port) {
    const auto address = ParseHost(host);
    if (!address)
        return d->Fail("tcp: not an address: " + host);
    d->tcp = std::make_unique<QTcpServer>();
    if (!d->tcp->listen(*address, port)) {
        const std::string why = d->tcp->errorString().toStdString();
        d->tcp.reset();
        return d->Fail("tcp " + host + ":" + std::to_string(port) + ": " + why);
    }
    QObject::connect(d->tcp.get(), &QTcpServer::newConnection, [this] { d->AcceptClients(); });
    return true;
}

uint16_t SimBus::TcpPort() const {
    return d->tcp ? d->tcp->serverPort() : 0;
}

void SimBus::Impl::AcceptClients() {
    while (QTcpSocket* accepted = tcp->nextPendingConnection()) {
        accepted->setParent(nullptr);
        accepted->setSocketOption(QAbstractSocket::LowDelayOption, 1); // each piece leaves alone
        TcpClient& client = clients.emplace_back();
        client.socket.reset(accepted);
        Wire(
            client.channel,
            [accepted](const Bytes& bytes) {
                accepted->write(bytes.data(), static_cast<qint64>(bytes.size()));
                accepted->flush();
            },
            [this, accepted] {
                Log("tcp client dropped");
                accepted->disconnectFromHost();
            });
        QObject::connect(accepted, &QTcpSocket::readyRead, [accepted, &client] {
            client.channel.Receive(ToBytes(accepted->readAll()));
        });
        QObject::connect(accepted, &QTcpSocket::disconnected, &context,
                         [this, accepted] { ForgetClient(accepted); });
    }
}

// Deferred: the socket may be inside one of its own signals, or a channel inside its timeline.
void SimBus::Impl::ForgetClient(QTcpSocket* socket) {
    QMetaObject::invokeMethod(
        &context,
        [this, socket] {
            clients.remove_if([socket](const TcpClient& c) { return c.socket.get() == socket; });
        },
        Qt::QueuedConnection);
}

bool SimBus::ListenUdp(const std::string& host, uint16_t port, const std::string& peerHost,
                       uint16_t peerPort) {
    const auto address = ParseHost(host);
    const auto peer = ParseHost(peerHost);
    if (!address || !peer)
        return d->Fail("udp: not an address: " + (address ? peerHost : host));
    d->udp = std::make_unique<QUdpSocket>();
    // Shared: the tool's own UDP link binds the same port number.
    if (!d->udp->bind(*address, port,
                      QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        const std::string why = d->udp->errorString().toStdString();
        d->udp.reset();
        return d->Fail("udp " + host + ":" + std::to_string(port) + ": " + why);
    }
    d->udpPeer = *peer;
    d->udpPeerPort = peerPort;
    d->Wire(
        d->udpChannel,
        [this](const Bytes& bytes) {
            d->udp->writeDatagram(bytes.data(), static_cast<qint64>(bytes.size()), d->udpPeer,
                                  d->udpPeerPort);
        },
        [this] { d->Log("udp has no connection to drop"); });
    QObject::connect(d->udp.get(), &QUdpSocket::readyRead, [this] { d->ReadDatagrams(); });
    return true;
}

void SimBus::Impl::ReadDatagrams() {
    while (udp->hasPendingDatagrams())
        udpChannel.Receive(ToBytes(udp->receiveDatagram().data()));
}

uint16_t SimBus::UdpPort() const {
    return d->udp ? d->udp->localPort() : 0;
}

bool SimBus::OpenPty(const std::string& linkPath) {
    d->pty = std::make_unique<SimPty>();
    if (!d->pty->Open(linkPath)) {
        d->error = d->pty->ErrorText();
        d->pty.reset();
        return false;
    }
    d->pty->onData = [this](const Bytes& chunk) { d->ptyChannel.Receive(chunk); };
    d->Wire(
        d->ptyChannel, [this](const Bytes& bytes) { d->pty->Write(bytes); },
        [this] { d->ReopenPty(); });
    return true;
}

// Deferred: a drop can come from inside the pty's own read notice, whose notifier Reopen destroys.
void SimBus::Impl::ReopenPty() {
    QMetaObject::invokeMethod(
        &context,
        [this] {
            ptyChannel.Reset();
            if (pty->Reopen())
                Log("pty dropped, now " + pty->Path());
            else
                Log("pty dropped, cannot reopen: " + pty->ErrorText());
        },
        Qt::QueuedConnection);
}

std::string SimBus::PtyPath() const {
    return d->pty ? d->pty->Path() : std::string();
}

std::string SimBus::ErrorText() const {
    return d->error;
}

const std::vector<Bytes>& SimBus::Requests() const {
    return d->requests;
}

void SimBus::ClearRequests() {
    d->requests.clear();
}

} // namespace zel::sim
