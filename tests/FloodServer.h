#pragma once
// A bus that never stops talking: a loopback listener that streams whole, valid replies of a
// reader nobody asks for (reader 200) back to back to whoever connects, as fast as the socket
// takes them, until it is destroyed or its own limit passes. Made quiet, it accepts and says
// nothing: a bus with no reader, to compare with. Shared by tests and benchmarks.

#include "protocol/Frame.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

class FloodServer {
public:
    static constexpr uint8_t kReader = 200;
    static constexpr int kFramesPerChunk = 400;
    static constexpr auto kLimit = std::chrono::seconds(120); // stops by itself at the latest

    enum class Mode { Flood, Quiet };

    explicit FloodServer(Mode mode = Mode::Flood) : FMode(mode) {
        for (int i = 0; i < kFramesPerChunk; ++i)
            FChunk += zel::frame::Build(kReader, i % 2 ? 0x88 : 0x49);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        FListener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        socklen_t size = sizeof address;
        FReady = bind(FListener, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                 listen(FListener, 4) == 0 &&
                 getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &size) == 0;
        FPort = ntohs(address.sin_port);
        if (FReady)
            FThread = std::thread([this] { Serve(); });
    }
    ~FloodServer() {
        FStop = true;
        if (FThread.joinable())
            FThread.join();
        close(FListener);
    }
    FloodServer(const FloodServer&) = delete;
    FloodServer& operator=(const FloodServer&) = delete;

    bool Ready() const { return FReady; }
    uint16_t Port() const { return FPort; }
    // Whole frames sent so far.
    long Frames() const { return FFrames; }

private:
    static constexpr int kPollMs = 20;

    void Serve() {
        const auto end = std::chrono::steady_clock::now() + kLimit;
        int peer = -1;
        size_t at = 0; // how much of the chunk the peer has taken
        while (!FStop && std::chrono::steady_clock::now() < end) {
            pollfd fds[2] = {{FListener, POLLIN, 0}, {peer, POLLOUT, 0}};
            const bool talking = peer >= 0 && FMode == Mode::Flood;
            if (poll(fds, talking ? 2 : 1, kPollMs) <= 0)
                continue;
            if (fds[0].revents & POLLIN) {
                const int next = accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC);
                if (next >= 0) { // the newest peer gets the flood
                    if (peer >= 0)
                        close(peer);
                    peer = next;
                    at = 0;
                }
                continue;
            }
            if (!talking || !(fds[1].revents & (POLLOUT | POLLERR | POLLHUP)))
                continue;
            const ssize_t n =
                send(peer, FChunk.data() + at, FChunk.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (n <= 0) {
                close(peer);
                peer = -1;
                continue;
            }
            at += static_cast<size_t>(n);
            if (at == FChunk.size()) {
                at = 0;
                FFrames += kFramesPerChunk;
            }
        }
        if (peer >= 0)
            close(peer);
    }

    Mode FMode;
    zel::Bytes FChunk;
    int FListener = -1;
    bool FReady = false;
    uint16_t FPort = 0;
    std::atomic<bool> FStop{false};
    std::atomic<long> FFrames{0};
    std::thread FThread;
};
