#pragma once
// A loopback listener that never accepts and whose queue is full: the kernel drops further
// connection attempts, so one stays pending until its own limit. Shared by tests and benchmarks.

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

class StalledListener {
public:
    static constexpr int kFillers = 3;

    StalledListener() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        FListener = socket(AF_INET, SOCK_STREAM, 0);
        socklen_t size = sizeof address;
        FReady = bind(FListener, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                 listen(FListener, 0) == 0 &&
                 getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &size) == 0;
        FPort = ntohs(address.sin_port);
        for (int i = 0; i < kFillers; ++i) {
            const int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
            FFillers.push_back(filler);
        }
        usleep(kSettleUs); // let the fillers' handshakes complete and fill the queue
    }
    ~StalledListener() {
        for (int fd : FFillers)
            close(fd);
        close(FListener);
    }
    StalledListener(const StalledListener&) = delete;
    StalledListener& operator=(const StalledListener&) = delete;

    bool Ready() const { return FReady; }
    uint16_t Port() const { return FPort; }

private:
    static constexpr useconds_t kSettleUs = 50000;
    int FListener = -1;
    bool FReady = false;
    uint16_t FPort = 0;
    std::vector<int> FFillers;
};
