// Exchange benchmarks against the simulated reader in its own process: round trip against a
// plain blocking client, what the link statistics cost an exchange, CPU while waiting, the
// serial line at 9600 baud, a converter with and without RFC 2217, and a long soak.

#include "Ser2net.h"
#include "SimProcess.h"
#include "StalledListener.h"
#include "Stats.h"
#include "comm/EventPump.h"
#include "comm/TComm.h"
#include "comm/TickCount.h"
#include "protocol/Frame.h"
#include "protocol/TZEL.h"
#include "reader/ReaderSession.h"

#include <QCoreApplication>
#include <QTcpServer>

#include <arpa/inet.h>
#include <cstdlib>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

using namespace zel;

namespace {

constexpr int kExchangeWarmup = 200;
constexpr int kExchangeBlocks = 15;   // the machine's state drifts: a ratio per block, then
constexpr int kExchangeRounds = 1000; // the median of the blocks' ratios
constexpr uint32_t kIdleWaitMs = 2000;
constexpr int kSerialProbes = 60;
constexpr double kLineByteMs = 11.0 / 9600.0 * 1000.0;
constexpr int kSoakWarmup = 10000;
constexpr int kSoakExchanges = 100000;
constexpr uint32_t kSoakWaitMs = 50; // a loopback reply takes well under a millisecond
constexpr int kConverterRounds = 16;
constexpr int kConverterWarmup = 2;
constexpr int kConverterProbes = 10;
constexpr int kConverterOpenAttempts = 20;
constexpr uint32_t kConverterRetryMs = 50;
constexpr int kStatsExchanges = 100000; // with the statistics, and as many without
constexpr int kStatsBlocks = 100;       // short, taking turns: a burst of load hits both alike
constexpr int kStatsWarmup = 2000;

// The reference: one blocking socket, one write, read until the whole reply is in.
class BlockingClient {
public:
    explicit BlockingClient(uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ok_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        const int one = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    ~BlockingClient() { ::close(fd_); }
    bool ok() const { return ok_; }

    bool Exchange(const Bytes& request, size_t replySize) {
        if (::write(fd_, request.data(), request.size()) != static_cast<ssize_t>(request.size()))
            return false;
        size_t got = 0;
        char buf[256];
        while (got < replySize) {
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0)
                return false;
            got += static_cast<size_t>(n);
        }
        return true;
    }

private:
    int fd_ = -1;
    bool ok_ = false;
};

void Exchange() {
    uint16_t port = 0;
    const auto sim = SimProcess::ServeTcp({"--reader", "1:both"}, port);
    TZEL reader;
    reader.OpenLink("TCP,127.0.0.1," + std::to_string(port), 1);
    BlockingClient plain(port);
    const Bytes request = frame::Build(1, reader::cmdPingT);
    int failures = 0;
    for (int i = 0; i < kExchangeWarmup; ++i) {
        failures += !reader.PingT(1);
        failures += !plain.Exchange(request, request.size());
    }
    std::vector<double> ours, theirs, ratios;
    for (int block = 0; block < kExchangeBlocks; ++block) {
        std::vector<double> ourBlock, theirBlock;
        for (int i = 0; i < kExchangeRounds; ++i) {
            double t = NowMs();
            failures += !reader.PingT(1);
            ourBlock.push_back(NowMs() - t);
            t = NowMs();
            failures += !plain.Exchange(request, request.size());
            theirBlock.push_back(NowMs() - t);
        }
        ratios.push_back(Median(ourBlock) / Median(theirBlock));
        ours.insert(ours.end(), ourBlock.begin(), ourBlock.end());
        theirs.insert(theirs.end(), theirBlock.begin(), theirBlock.end());
    }
    Figure("exchange_ms", Median(ours), 4);
    Figure("exchange_plain_ms", Median(theirs), 4);
    Figure("exchange_ratio", Median(ratios));
    if (failures)
        Figure("exchange_failures", failures, 0);

    // Waiting for a reply that never comes: the process should sleep.
    double cpu = CpuMs(), wall = NowMs();
    reader.SendCommand(99, reader::cmdPingT, {});
    reader.WaitReply(kIdleWaitMs);
    Figure("wait_cpu_ratio", (CpuMs() - cpu) / (NowMs() - wall), 4);
}

// The same probes with the link statistics kept and without, in blocks taking turns: the median
// of each pair's ratio.
void StatsOverhead() {
    uint16_t port = 0;
    const auto sim = SimProcess::ServeTcp({"--reader", "1:both"}, port);
    TZEL reader;
    reader.OpenLink("TCP,127.0.0.1," + std::to_string(port), 1);
    commission::ReaderSession session(reader); // keeps the statistics, as every bus does
    const auto kept = reader.LinkEvents();
    int failures = 0;
    for (int i = 0; i < kStatsWarmup; ++i)
        failures += !reader.PingT(1);
    session.Stats().Reset();
    const int perBlock = 2 * kStatsExchanges / kStatsBlocks;
    std::vector<double> ratios;
    double pair[2] = {0, 0};
    for (int block = 0; block < kStatsBlocks; ++block) {
        // with, without, without, with, ...: neither always goes first
        const bool with = (block % 4 == 0) || (block % 4 == 3);
        reader.SetLinkEventHook(with ? kept : nullptr);
        const double t = NowMs();
        for (int i = 0; i < perBlock; ++i)
            failures += !reader.PingT(1);
        pair[with ? 0 : 1] = NowMs() - t;
        if (block % 2 == 1)
            ratios.push_back(pair[0] / pair[1]);
    }
    reader.SetLinkEventHook(kept);
    Figure("stats_overhead_ratio", Median(ratios));
    const auto counted = session.Stats().Snapshot().readers[1];
    if (counted.sent != static_cast<uint32_t>(kStatsExchanges))
        Figure("stats_overhead_miscounted", std::abs(int(counted.sent) - kStatsExchanges), 0);
    if (failures)
        Figure("stats_overhead_failures", failures, 0);
}

void ConnectWait() {
    StalledListener stalled;
    TZEL reader;
    const double cpu = CpuMs(), wall = NowMs();
    reader.OpenLink("TCP,127.0.0.1," + std::to_string(stalled.Port()), 1);
    Figure("connect_wait_ms", NowMs() - wall, 1);
    Figure("connect_wait_cpu_ratio", (CpuMs() - cpu) / (NowMs() - wall), 4);
}

void Serial() {
    const std::string link = "/tmp/zel-bench-com-" + std::to_string(getpid());
    SimProcess sim({"--pty", "--pty-link", QString::fromStdString(link), "--line-timing",
                    "--reader", "1:both"});
    if (!SimProcess::WaitForPath(link)) {
        std::fprintf(stderr, "zel-sim made no pseudo-terminal\n");
        std::exit(1);
    }
    setenv("ZEL_COM8", link.c_str(), 1);
    TZEL reader;
    if (reader.OpenLink("RS232,8,9600,8,2", 1) < 0) {
        std::fprintf(stderr, "cannot open the pseudo-terminal: %d\n", reader.FLastError);
        std::exit(1);
    }
    std::vector<double> probes;
    int failures = 0;
    for (int i = 0; i < kSerialProbes + 5; ++i) {
        const double t = NowMs();
        failures += !reader.PingT(1);
        if (i >= 5)
            probes.push_back(NowMs() - t);
    }
    const double limit = 20 * kLineByteMs;
    Figure("serial_probe_ms", Median(probes), 2);
    Figure("serial_probe_ratio", Median(probes) / limit);
    if (failures)
        Figure("serial_probe_failures", failures, 0);
}

// A link to the converter whose first probe was answered, or nothing: ser2net lets one
// connection at a time use the device, and lets go of it a moment after the last one closed.
std::unique_ptr<TZEL> OpenConverter(const std::string& connection) {
    for (int attempt = 0; attempt < kConverterOpenAttempts; ++attempt) {
        auto reader = std::make_unique<TZEL>();
        if (reader->OpenLink(connection, 1) > 0 && reader->PingT(1))
            return reader;
        reader.reset();
        WaitUntil([] { return false; }, kConverterRetryMs);
    }
    return nullptr;
}

// Probes through ser2net in front of the timed line, raw TCP and RFC 2217 taking turns in
// blocks on the same device: what the Telnet layer costs a probe.
void Converter() {
    if (!Ser2net::Installed()) {
        std::fprintf(stderr, "%s: rfc2217_probe_ratio not measured\n", Ser2net::kMissing);
        return;
    }
    const std::string link = "/tmp/zel-bench-conv-" + std::to_string(getpid());
    SimProcess sim({"--pty", "--pty-link", QString::fromStdString(link), "--line-timing",
                    "--reader", "1:both"});
    if (!SimProcess::WaitForPath(link)) {
        std::fprintf(stderr, "zel-sim made no pseudo-terminal\n");
        std::exit(1);
    }
    Ser2net converter(QString::fromStdString(link));
    if (!converter.ok()) {
        std::fprintf(stderr, "ser2net did not start: %s\n", converter.Error().c_str());
        std::exit(1);
    }
    const std::string raw = "TCP,127.0.0.1," + std::to_string(converter.Port());
    const std::string rfc2217 =
        "RFC2217,127.0.0.1," + std::to_string(converter.Rfc2217Port()) + ",9600,8,2";
    std::vector<double> plain, telnet;
    int failures = 0;
    for (int round = 0; round < kConverterRounds; ++round)
        for (auto* way : {&plain, &telnet}) {
            auto reader = OpenConverter(way == &plain ? raw : rfc2217);
            if (!reader) {
                ++failures;
                continue;
            }
            for (int i = 0; i < kConverterWarmup + kConverterProbes; ++i) {
                const double t = NowMs();
                failures += !reader->PingT(1);
                if (i >= kConverterWarmup)
                    way->push_back(NowMs() - t);
            }
        }
    Figure("converter_probe_ms", Median(plain), 2);
    Figure("rfc2217_probe_ms", Median(telnet), 2);
    Figure("rfc2217_probe_ratio", Median(telnet) / Median(plain));
    if (failures)
        Figure("rfc2217_probe_failures", failures, 0);
}

void Soak() {
    uint16_t port = 0;
    const auto sim = SimProcess::ServeTcp({"--reader", "1:both", "--reader", "2:both", "--fault",
                                           "1:mixed,rate=0.01,seed=7,split=1,gap=1", "--fault",
                                           "2:mixed,rate=0.01,seed=11,split=1,gap=1"},
                                          port);
    TZEL reader;
    reader.OpenLink("TCP,127.0.0.1," + std::to_string(port), 1);
    long rssAfterWarmup = 0;
    int mismatches = 0, timeouts = 0, corrupt = 0;
    for (int i = 0; i < kSoakWarmup + kSoakExchanges; ++i) {
        if (i == kSoakWarmup)
            rssAfterWarmup = RssKib();
        const uint8_t target = static_cast<uint8_t>(1 + i % 2);
        const uint8_t command = (i / 2) % 2 ? reader::cmdPing : reader::cmdPingT;
        reader.SendCommand(target, command, {});
        reader.WaitReply(kSoakWaitMs);
        if (i < kSoakWarmup)
            continue;
        if (reader.TimedOut())
            ++timeouts; // a silent reply
        else if (reader.FLastError == 3)
            ++corrupt; // a wrong checksum, refused
        else if (!reader.Responded() || reader.FHdrAddress != target ||
                 reader.FHdrCommand != command)
            ++mismatches;
    }
    Figure("soak_rss_growth_kib", static_cast<double>(RssKib() - rssAfterWarmup), 0);
    Figure("soak_mismatches", mismatches, 0);
    Figure("soak_silent_timeouts", timeouts, 0);
    Figure("soak_bad_checksums", corrupt, 0);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SimProcess::PinToCpu(0);
    const std::string only = argc > 1 ? argv[1] : "";
    if (only.empty() || only == "exchange")
        Exchange();
    if (only.empty() || only == "stats")
        StatsOverhead();
    if (only.empty() || only == "connect")
        ConnectWait();
    if (only.empty() || only == "serial")
        Serial();
    if (only.empty() || only == "converter")
        Converter();
    if (only.empty() || only == "soak")
        Soak();
    return 0;
}
