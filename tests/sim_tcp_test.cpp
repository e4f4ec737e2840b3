// The simulator's TCP side against clients that misbehave: one that never reads its replies,
// one that says nothing, more clients than the cap, more than the process has descriptors for,
// and a flood that would fill the log.
#include "comm/EventPump.h"
#include "comm/TickCount.h"
#include "protocol/Frame.h"
#include "protocol/TZEL.h"
#include "sim/SimBus.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace zel;
using namespace zel::sim;

namespace {

constexpr uint32_t kLimitMs = 5000;
constexpr int kFloodRounds = 3000; // at most 30 MB of requests before giving up
constexpr int kStalledRounds = 20; // writes refused in a row, with the simulator run in between
constexpr uint32_t kPumpMs = 10;
constexpr int kSmallBuffer = 4096;

const Bytes kPing = frame::Build(1, reader::cmdPingT); // the reply is the same ten bytes

// A plain non-blocking loopback client, so a test can misbehave as no real client would.
class RawClient {
public:
    explicit RawClient(uint16_t port, int bufferBytes = 0) {
        FFd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (bufferBytes > 0) {
            ::setsockopt(FFd, SOL_SOCKET, SO_RCVBUF, &bufferBytes, sizeof bufferBytes);
            ::setsockopt(FFd, SOL_SOCKET, SO_SNDBUF, &bufferBytes, sizeof bufferBytes);
        }
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        FConnected = ::connect(FFd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::fcntl(FFd, F_SETFL, ::fcntl(FFd, F_GETFL) | O_NONBLOCK);
    }
    ~RawClient() { ::close(FFd); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connected() const { return FConnected; }
    // Bytes the kernel took; 0 when it took none.
    size_t Write(const Bytes& bytes) {
        const ssize_t n = ::write(FFd, bytes.data(), bytes.size());
        return n > 0 ? static_cast<size_t>(n) : 0;
    }
    // Whatever has arrived; notes an orderly close by the peer.
    Bytes Read() {
        Bytes got;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(FFd, buffer, sizeof buffer)) > 0)
            got.append(buffer, static_cast<size_t>(n));
        FClosed = FClosed || n == 0 || (n < 0 && errno == ECONNRESET);
        return got;
    }
    bool Closed() const { return FClosed; }

private:
    int FFd = -1;
    bool FConnected = false;
    bool FClosed = false;
};

Bytes Pings(size_t count) {
    Bytes all;
    for (size_t i = 0; i < count; ++i)
        all += kPing;
    return all;
}

// Lets the simulator's event loop run for ms. The raw client's socket is no Qt object, so no
// event announces its bytes: loops that read it pump a little and look again; other calls let
// time pass on purpose (pacing, a limiter's rate, showing that nothing happens).
void Pump(uint32_t ms = kPumpMs) {
    WaitUntil([] { return false; }, ms);
}

class SimTcpTest : public ::testing::Test {
protected:
    void SetUp() override { bus.AddReader({1, Model::Both, {}}); }
    void Listen() { ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText(); }
    std::string Connection() const { return "TCP,127.0.0.1," + std::to_string(bus.TcpPort()); }
    bool Logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    SimBus bus;
    std::vector<std::string> log;
};

} // namespace

TEST_F(SimTcpTest, ClientThatNeverReadsStopsBeingReadAndLosesNothing) {
    Listen();
    RawClient client(bus.TcpPort(), kSmallBuffer);
    ASSERT_TRUE(client.Connected());
    const Bytes block = Pings(1000);
    size_t sent = 0;
    int refused = 0;
    for (int round = 0; round < kFloodRounds && refused < kStalledRounds; ++round) {
        const size_t n = client.Write(block.substr(sent % block.size()));
        sent += n;
        refused = n == 0 ? refused + 1 : 0;
        Pump(n == 0 ? kPumpMs : 0);
    }
    ASSERT_EQ(refused, kStalledRounds) << "the simulator read on after " << sent << " bytes";
    const size_t served = bus.Requests().size();
    Pump(200);
    EXPECT_EQ(bus.Requests().size(), served) << "no request is read while replies wait";

    // Once the client takes its replies, the rest of its requests are read and answered.
    sent += client.Write(kPing.substr(sent % kPing.size())); // complete a cut-off frame
    // The write that completes it may itself be cut short: every whole request sent so far is
    // what must come back.
    const auto whole = [&sent] { return sent - sent % kPing.size(); };
    size_t expected = whole();
    size_t received = 0;
    const uint32_t start = GetTickCount();
    while ((received < expected || sent % kPing.size() != 0) && TicksSince(start) < 4 * kLimitMs) {
        received += client.Read().size();
        if (sent % kPing.size() != 0)
            sent += client.Write(kPing.substr(sent % kPing.size()));
        expected = whole();
        Pump(received < expected ? 1 : 0);
    }
    EXPECT_EQ(received, expected) << "every whole request gets its reply";
}

TEST_F(SimTcpTest, IdleClientIsDroppedWhileATalkingOneStays) {
    bus.onLog = [this](const std::string& line) { log.push_back(line); };
    bus.tcpLimits.idleMs = 300;
    Listen();
    TZEL talker;
    ASSERT_GT(talker.OpenLink(Connection(), 1), 0);
    RawClient silent(bus.TcpPort());
    ASSERT_TRUE(silent.Connected());
    for (int i = 0; i < 6; ++i) { // 600 ms and more, a probe every 100 ms
        EXPECT_TRUE(talker.PingT(1)) << i;
        Pump(100);
    }
    EXPECT_TRUE(WaitUntil(
        [&] {
            silent.Read();
            return silent.Closed();
        },
        kLimitMs));
    EXPECT_TRUE(Logged("tcp client idle for 300 ms, dropped"));
    EXPECT_TRUE(talker.PingT(1));
    EXPECT_EQ(bus.TcpClientCount(), 1);
}

TEST_F(SimTcpTest, ClientsBeyondTheCapWaitForAFreeSlot) {
    bus.onLog = [this](const std::string& line) { log.push_back(line); };
    bus.tcpLimits.maxClients = 2;
    Listen();
    TZEL first, second, third;
    ASSERT_GT(first.OpenLink(Connection(), 1), 0);
    ASSERT_GT(second.OpenLink(Connection(), 1), 0);
    EXPECT_TRUE(first.PingT(1));
    EXPECT_TRUE(second.PingT(1));
    ASSERT_GT(third.OpenLink(Connection(), 1), 0) << "the kernel completes the connection";
    EXPECT_FALSE(third.PingT(1)) << "but nobody reads it yet";
    EXPECT_EQ(bus.TcpClientCount(), 2);
    EXPECT_TRUE(Logged("tcp: 2 clients, new clients wait"));

    first.CloseAll();
    ASSERT_TRUE(WaitUntil([&] { return Logged("tcp: accepting again"); }, kLimitMs));
    EXPECT_TRUE(third.PingT(1));
    EXPECT_TRUE(second.PingT(1));
}

TEST_F(SimTcpTest, AFloodLogsABurstThenCountsTheLinesItHeldBack) {
    bus.onLog = [this](const std::string& line) { log.push_back(line); };
    Listen();
    RawClient client(bus.TcpPort());
    ASSERT_TRUE(client.Connected());
    const size_t requests = 2000;
    const Bytes flood = Pings(requests);
    size_t sent = 0, received = 0;
    const uint32_t start = GetTickCount();
    while (received < flood.size() && TicksSince(start) < kLimitMs) {
        sent += client.Write(flood.substr(sent));
        received += client.Read().size();
        Pump(1);
    }
    ASSERT_EQ(received, flood.size());
    const double seconds = TicksSince(start) / 1000.0;
    const size_t shown = log.size();
    EXPECT_GE(shown, static_cast<size_t>(SimBus::kLogBurst));
    EXPECT_LE(shown, SimBus::kLogBurst + 2 * (SimBus::kLogPerSecond * seconds + 1));

    Pump(200); // time for a line or two to be allowed again
    client.Write(kPing);
    ASSERT_TRUE(WaitUntil([&] { return log.size() >= shown + 2; }, kLimitMs));
    EXPECT_EQ(log.back(), "reader 1: 88 len 0 -> reply 10 bytes");
    // Every request is either shown or counted in a note.
    size_t accounted = 0;
    for (const std::string& line : log) {
        unsigned long long held = 0;
        if (std::sscanf(line.c_str(), "(%llu lines not shown)", &held) == 1)
            accounted += held;
        else if (line == "reader 1: 88 len 0 -> reply 10 bytes")
            ++accounted;
        else
            ADD_FAILURE() << line;
    }
    EXPECT_EQ(accounted, requests + 1);
    EXPECT_EQ(log[log.size() - 2].front(), '(') << "the note comes before the next line";
}

// ---- The zel-sim program out of file descriptors -------------------------------------------

namespace {

constexpr int kFdLimit = 48;
constexpr int kFdClients = 80; // more than the limit allows

// Reads the program's output until it holds `text`, or the limit passes.
bool ReadUntil(QProcess& p, std::string& out, const std::string& text) {
    const uint32_t start = GetTickCount();
    while (out.find(text) == std::string::npos && TicksSince(start) < kLimitMs) {
        p.waitForReadyRead(100);
        out += p.readAllStandardOutput().toStdString();
    }
    return out.find(text) != std::string::npos;
}

} // namespace

TEST(ZelSimProgram, OutOfDescriptorsPausesAcceptingAndServesAgainWhenClientsLeave) {
    QProcess sim;
    sim.setChildProcessModifier([] {
        const rlimit limit{kFdLimit, kFdLimit};
        ::setrlimit(RLIMIT_NOFILE, &limit);
    });
    sim.start(ZEL_SIM_PATH, {"--tcp", "127.0.0.1:0", "--max-clients", "1000", "--reader", "1"});
    std::string out;
    ASSERT_TRUE(ReadUntil(sim, out, "listening tcp 127.0.0.1:")) << out;
    const size_t at = out.find("127.0.0.1:") + 10;
    const auto port = static_cast<uint16_t>(std::stoi(out.substr(at, out.find('\n', at) - at)));
    {
        std::vector<std::unique_ptr<RawClient>> clients;
        for (int i = 0; i < kFdClients; ++i)
            clients.push_back(std::make_unique<RawClient>(port));
        EXPECT_TRUE(ReadUntil(sim, out, "tcp: out of file descriptors, new clients wait")) << out;
    }
    // The idle clients are gone; the program takes new ones again.
    TZEL zel;
    ASSERT_GT(zel.OpenLink("TCP,127.0.0.1," + std::to_string(port), 1), 0);
    bool answered = false;
    for (int i = 0; i < 10 && !answered; ++i)
        answered = zel.PingT(1);
    EXPECT_TRUE(answered) << out;
    EXPECT_TRUE(ReadUntil(sim, out, "tcp: accepting again")) << out;
    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(kLimitMs));
}
