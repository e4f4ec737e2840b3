#pragma once
// The TCP side of the bus: a listening socket and one channel per client. It holds up against
// clients that misbehave: one that does not read its replies stops being read, one that stays
// idle is dropped, and clients beyond the cap or beyond the descriptors the process has left
// wait in the listen queue until there is room.

#include "helpers/ByteStr.h"
#include "sim/SimChannel.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QTimer;
class QObject;

namespace zel::sim {

struct TcpLimits {
    int maxClients = 64;
    uint32_t idleMs = 600000; // 0: never
    // Replies waiting to leave (delayed, or in the socket's buffer) beyond which the client's
    // requests are left unread until it takes its replies.
    size_t maxUnsentBytes = 16 * 1024;
};

class SimTcp {
public:
    using Requests = std::function<std::vector<Reply>(const Bytes& request)>;
    using Log = std::function<void(const std::string& line)>;

    SimTcp(Requests onRequest, Log log, TcpLimits limits);
    ~SimTcp();
    SimTcp(const SimTcp&) = delete;
    SimTcp& operator=(const SimTcp&) = delete;

    bool Listen(const std::string& host, uint16_t port); // port 0: any free port
    uint16_t Port() const;
    const std::string& ErrorText() const { return FError; }
    int ClientCount() const { return static_cast<int>(FClients.size()); }

private:
    struct Client;

    void AcceptClients();
    void Adopt(QTcpSocket* socket);
    void ReadClient(Client& client);
    size_t Unsent(const Client& client) const;
    void Forget(QTcpSocket* socket);
    void PauseAccepting(const std::string& why);
    void ResumeAccepting();
    bool CanAccept() const;

    Requests FOnRequest;
    Log FLog;
    TcpLimits FLimits;
    std::unique_ptr<QObject> FContext; // receives deferred work; its end drops what is pending
    std::unique_ptr<QTcpServer> FServer;
    std::unique_ptr<QTimer> FRetry;
    std::list<Client> FClients;
    bool FPaused = false;
    std::string FError;
};

} // namespace zel::sim
