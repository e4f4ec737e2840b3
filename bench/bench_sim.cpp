// The simulator under abuse, each case against its own zel-sim process: memory while a client
// floods a line-timed pseudo-terminal and while a TCP client never reads its replies, CPU for a
// stream of stray frame headers, and CPU while the process has no descriptors left.

#include "SimProcess.h"
#include "Stats.h"
#include "protocol/Frame.h"
#include "protocol/ReaderCommands.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

using namespace zel;

namespace {

constexpr double kFloodMs = 10000;
constexpr double kSampleMs = 100;
constexpr size_t kFloodBlock = 64 * 1024;
constexpr size_t kHeaderFloodBytes = 8 * 1024 * 1024;
constexpr int kHeaderFloodReplyMs = 300000; // the unfixed parser needs minutes
constexpr int kFdLimit = 64;
constexpr int kFdClients = 100;
constexpr double kFdIdleMs = 2000;
constexpr int kSettleMs = 300;

int ConnectTcp(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Back-to-back copies of one frame, as many as fit the size.
Bytes Repeated(const Bytes& piece, size_t size) {
    Bytes all;
    all.reserve(size);
    while (all.size() + piece.size() <= size)
        all += piece;
    return all;
}

// Writes the block to fd for kFloodMs as fast as fd takes it, reading and discarding whatever
// comes back when `drain`; returns the simulator's peak resident memory above its start.
long Flood(const SimProcess& sim, int fd, const Bytes& block, bool drain) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    QThread::msleep(kSettleMs);
    const long base = sim.RssKib();
    long peak = base;
    const double start = NowMs();
    double sampled = start;
    size_t at = 0;
    char sink[4096];
    while (NowMs() - start < kFloodMs) {
        pollfd p{fd, static_cast<short>(POLLOUT | (drain ? POLLIN : 0)), 0};
        ::poll(&p, 1, 10);
        if (p.revents & POLLOUT) {
            const ssize_t n = ::write(fd, block.data() + at, block.size() - at);
            if (n > 0)
                at = (at + static_cast<size_t>(n)) % block.size();
        }
        if (drain && (p.revents & POLLIN))
            while (::read(fd, sink, sizeof sink) > 0) {
            }
        if (NowMs() - sampled >= kSampleMs) {
            peak = std::max(peak, sim.RssKib());
            sampled = NowMs();
        }
    }
    return std::max(peak, sim.RssKib()) - base;
}

long FloodLineTimedPty() {
    const std::string link = "/tmp/zel-bench-flood-" + std::to_string(getpid());
    SimProcess sim({"--pty-link", QString::fromStdString(link), "--line-timing", "--reader", "1"});
    if (!SimProcess::WaitForPath(link)) {
        std::fprintf(stderr, "zel-sim made no pseudo-terminal\n");
        std::exit(1);
    }
    const int fd = ::open(link.c_str(), O_RDWR | O_NOCTTY);
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, B9600); // the readers' line: the simulator answers it ungarbled
    tio.c_cflag |= CSTOPB;
    ::tcsetattr(fd, TCSANOW, &tio);
    // Parameter reads: each would bring back a 74-byte reply.
    const long growth =
        Flood(sim, fd, Repeated(frame::Build(1, reader::cmdReadParams), kFloodBlock), true);
    ::close(fd);
    return growth;
}

long FloodTcpNeverReading() {
    uint16_t port = 0;
    const auto sim = SimProcess::ServeTcp({"--reader", "1"}, port);
    const int fd = ConnectTcp(port);
    const long growth =
        Flood(*sim, fd, Repeated(frame::Build(1, reader::cmdPingT), kFloodBlock), false);
    ::close(fd);
    return growth;
}

void FloodMemory() {
    const long pty = FloodLineTimedPty();
    const long tcp = FloodTcpNeverReading();
    Figure("sim_flood_pty_rss_growth_kib", static_cast<double>(pty), 0);
    Figure("sim_flood_tcp_rss_growth_kib", static_cast<double>(tcp), 0);
    Figure("sim_flood_rss_growth_kib", static_cast<double>(std::max(pty, tcp)), 0);
}

// 8 MB of frame headers, then one probe: the simulator's CPU until the probe is answered.
void HeaderFlood() {
    uint16_t port = 0;
    const auto sim = SimProcess::ServeTcp({"--reader", "1"}, port);
    const int fd = ConnectTcp(port);
    const Bytes probe = frame::Build(1, reader::cmdPingT);
    const Bytes flood = Repeated(frame::kHeader, kHeaderFloodBytes) + probe;
    QThread::msleep(kSettleMs);
    const double cpu = sim->CpuSeconds();
    for (size_t at = 0; at < flood.size();) {
        const ssize_t n = ::write(fd, flood.data() + at, flood.size() - at);
        if (n <= 0)
            break;
        at += static_cast<size_t>(n);
    }
    Bytes reply;
    char buf[256];
    const double start = NowMs();
    while (reply.size() < probe.size() && NowMs() - start < kHeaderFloodReplyMs) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0)
                break;
            reply.append(buf, static_cast<size_t>(n));
        }
    }
    Figure("sim_header_flood_cpu_s", sim->CpuSeconds() - cpu, 3);
    if (reply != probe)
        Figure("sim_header_flood_unanswered", 1, 0);
    ::close(fd);
}

// More clients than the process has descriptors for, all idle: the simulator should sleep.
void OutOfDescriptors() {
    uint16_t port = SimProcess::FreePort();
    SimProcess sim({"--tcp", QStringLiteral("127.0.0.1:%1").arg(port), "--reader", "1"}, kFdLimit);
    if (!SimProcess::WaitForTcp(port)) {
        std::fprintf(stderr, "zel-sim did not start\n");
        std::exit(1);
    }
    std::vector<int> clients;
    for (int i = 0; i < kFdClients; ++i)
        clients.push_back(ConnectTcp(port));
    QThread::msleep(kSettleMs);
    const double cpu = sim.CpuSeconds(), wall = NowMs();
    QThread::msleep(static_cast<unsigned long>(kFdIdleMs));
    Figure("sim_fd_exhaustion_cpu_ratio", (sim.CpuSeconds() - cpu) * 1000 / (NowMs() - wall), 4);
    for (int fd : clients)
        ::close(fd);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SimProcess::PinToCpu(0);
    const std::string only = argc > 1 ? argv[1] : "";
    if (only.empty() || only == "flood")
        FloodMemory();
    if (only.empty() || only == "headers")
        HeaderFlood();
    if (only.empty() || only == "fds")
        OutOfDescriptors();
    return 0;
}
