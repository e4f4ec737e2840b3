// zelctl benchmarks: a full scan over a line-timed pseudo-terminal against the line's own bound,
// eight buses at once against one, a bulk apply over loopback TCP, and a scan on a bus that
// floods it with frames while both cores are busy. zelctl and zel-sim run as processes, as an
// installer would run them.

#include "FloodServer.h"
#include "SimProcess.h"
#include "Stats.h"
#include "ZelctlRun.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <sched.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kLineByteMs = 11.0 / 9600.0 * 1000.0; // 9600 baud, 8N2: 11 bits a byte
constexpr int kFrameBytes = 10;                        // a probe and its reply
constexpr int kScanProbes = 510;                       // 1-255, 88 then 49
constexpr int kScanTimeoutMs = 40;
constexpr int kParallelBuses = 8;
constexpr int kParallelLast = 40; // numbers 1-40 on every bus
constexpr int kApplyReaders = 20;
constexpr int kRunLimitMs = 120000;
constexpr int kFloodScanLast = 20;  // numbers 1-20, each probed with the scan's default limit
constexpr int kFloodRuns = 3;       // the median of these
constexpr int kFloodSettleMs = 500; // zelctl runs this long on the flood before SIGINT
constexpr int kLoadLimitS = 300;    // the load ends by itself at the latest

// Wall time of one zelctl run; ends the benchmark when it fails.
double TimeZelctl(const QStringList& args, int expectedCode = 0) {
    return TimeZelctlRun(ZELCTL_PATH, args, expectedCode, kRunLimitMs);
}

// The line's bound for probing 1-255 with 88 then 49: every request's bytes, the reply's bytes
// when it answers, the time limit when it does not.
double ScanBoundMs(const std::vector<std::pair<int, char>>& readers) {
    double bound = 0;
    for (int n = 1; n <= 255; ++n) {
        char model = 0;
        for (const auto& [number, m] : readers)
            if (number == n)
                model = m;
        const bool answers88 = model == 't' || model == 'b';
        const bool answers49 = model == 's' || model == 'b';
        bound +=
            kFrameBytes * kLineByteMs + (answers88 ? kFrameBytes * kLineByteMs : kScanTimeoutMs);
        if (!answers88)
            bound += kFrameBytes * kLineByteMs +
                     (answers49 ? kFrameBytes * kLineByteMs : kScanTimeoutMs);
    }
    return bound;
}

// Wall time of a scan of 1-255 over a line-timed pseudo-terminal; `extra` ends the command line
// (a fixed --timeout, or nothing for the limit the bus suggests). Fills `found` when given.
double ScanPty(const QStringList& readerArgs, const char* name, const QStringList& extra,
               int expectedCode, QStringList* found = nullptr) {
    const std::string link = "/tmp/zel-bench-cli-" + std::to_string(getpid()) + "-" + name;
    SimProcess sim(QStringList{"--pty-link", QString::fromStdString(link), "--line-timing"} +
                   readerArgs);
    if (!SimProcess::WaitForPath(link)) {
        std::fprintf(stderr, "zel-sim made no pseudo-terminal\n");
        std::exit(1);
    }
    const QStringList args =
        QStringList{"scan", "-p", QString::fromStdString(link), "-a", "all"} + extra;
    if (!found)
        return TimeZelctl(args, expectedCode);
    QProcess p;
    const double t = NowMs();
    p.start(ZELCTL_PATH, args + QStringList{"--progress", "never", "--format", "csv"});
    if (!p.waitForFinished(kRunLimitMs) || p.exitCode() != expectedCode) {
        std::fprintf(stderr, "zelctl %s: exit %d\n", args.join(' ').toLocal8Bit().constData(),
                     p.exitCode());
        std::exit(1);
    }
    const double wall = NowMs() - t;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n').mid(1))
        if (!line.isEmpty())
            *found << line.section(',', 1, 1);
    return wall;
}

// The default scan (the limit follows the bus) against the same scan with a fixed 40 ms, and a
// reader answering 300 ms late, which the default scan must still find at its own number.
void ScanDefault() {
    const QStringList three{"--reader", "10:both", "--reader", "100:t", "--reader", "200:std"};
    const double fixed = ScanPty(three, "fixed", {"--timeout", QString::number(kScanTimeoutMs)}, 0);
    const double adaptive = ScanPty(three, "default", {}, 0);
    Figure("scan_default_s", adaptive / 1000.0, 1);
    Figure("scan_default_ratio", adaptive / fixed);
    // The line's floor: each probe's request, and the first byte of a reply it might get.
    Figure("scan_line_ratio", adaptive / (kScanProbes * (kFrameBytes + 1) * kLineByteMs));
    QStringList found;
    ScanPty({"--reader", "10:both", "--reader", "100:t", "--fault", "100:delay=300"}, "slow", {}, 0,
            &found);
    Figure("scan_slow_reader_found", found.contains("100") && found.contains("10") ? 1 : 0, 0);
}

// One byte at a setting such as "19200 8E1": start, data, parity and stop bits.
double SettingByteMs(const QString& line) {
    const QString baud = line.section(' ', 0, 0), format = line.section(' ', 1, 1);
    if (format.size() != 3 || baud.toDouble() <= 0)
        return 0;
    const int bits =
        1 + format.mid(0, 1).toInt() + (format[1] == 'N' ? 0 : 1) + format.mid(2, 1).toInt();
    return bits * 1000.0 / baud.toDouble();
}

// A line search of 1-10 over a line-timed pseudo-terminal, its one reader at 19200 8E1, against
// the line's floor of the probes it sent: each request's bytes and a reply's first byte at the
// pace of the setting it went out at.
void LineSearch() {
    const std::string link = "/tmp/zel-bench-cli-" + std::to_string(getpid()) + "-line";
    SimProcess sim({"--pty-link", QString::fromStdString(link), "--line-timing", "--line",
                    "19200,8E1", "--reader", "5"});
    if (!SimProcess::WaitForPath(link)) {
        std::fprintf(stderr, "zel-sim made no pseudo-terminal\n");
        std::exit(1);
    }
    QProcess p;
    const double t = NowMs();
    p.start(ZELCTL_PATH, {"scan", "-p", QString::fromStdString(link), "--line", "auto", "-a",
                          "1-10", "--format", "json", "--progress", "never", "-q"});
    if (!p.waitForFinished(kRunLimitMs) || p.exitCode() != 0) {
        std::fprintf(stderr, "zelctl scan --line auto: exit %d\n", p.exitCode());
        std::exit(1);
    }
    const double wall = NowMs() - t;
    const QJsonObject bus = QJsonDocument::fromJson(p.readAllStandardOutput())
                                .object()
                                .value("buses")
                                .toArray()
                                .at(0)
                                .toObject();
    double floor = 0;
    for (const QJsonValue& v : bus.value("tried").toArray()) {
        const QJsonObject tried = v.toObject();
        floor += tried.value("frames").toInt() * (kFrameBytes + 1) *
                 SettingByteMs(tried.value("line").toString());
    }
    const bool found = bus.value("answeredAt").toArray() == QJsonArray{"19200 8E1"};
    Figure("line_search_s", wall / 1000.0, 1);
    Figure("line_search_found", found && bus.value("restored").toBool() ? 1 : 0, 0);
    Figure("line_search_ratio", floor > 0 ? wall / floor : 0);
}

double ScanOverPty(const QStringList& readerArgs, const char* name) {
    const bool empty = readerArgs.contains("--fault");
    return ScanPty(readerArgs, name, {"--timeout", QString::number(kScanTimeoutMs)}, empty ? 4 : 0);
}

void Scan() {
    const std::vector<std::pair<int, char>> readers = {{10, 'b'}, {100, 't'}, {200, 's'}};
    const double wall =
        ScanOverPty({"--reader", "10:both", "--reader", "100:t", "--reader", "200:std"}, "three");
    Figure("cli_scan_ratio", wall / ScanBoundMs(readers));
    // An empty bus, for comparison with the window's 255 s (255 numbers, two 500 ms probes).
    const double empty = ScanOverPty({"--reader", "1", "--fault", "1:silent"}, "empty");
    Figure("cli_scan_s", empty / 1000.0, 1);
}

void Parallel() {
    std::vector<std::unique_ptr<SimProcess>> sims;
    QStringList ports;
    for (int i = 0; i < kParallelBuses; ++i) {
        uint16_t port = 0;
        sims.push_back(SimProcess::ServeTcp(
            {"--reader", "3", "--reader", "17:t", "--reader", "33:std"}, port));
        ports << "-p" << QStringLiteral("127.0.0.1:%1").arg(port);
    }
    const QStringList scan{"scan", "-a", QStringLiteral("1-%1").arg(kParallelLast), "--timeout",
                           QString::number(kScanTimeoutMs)};
    const double one = TimeZelctl(scan + ports.mid(0, 2));
    const double eight = TimeZelctl(scan + ports);
    Figure("parallel_scan_one_s", one / 1000.0, 2);
    Figure("parallel_scan_eight_s", eight / 1000.0, 2);
    Figure("parallel_scan_ratio", eight / one);
}

void Apply() {
    QStringList readers;
    for (int n = 1; n <= kApplyReaders; ++n)
        readers << "--reader" << QString::number(n);
    uint16_t port = 0;
    const auto sim = SimProcess::ServeTcp(readers, port);
    QTemporaryDir dir;
    QFile profile(dir.filePath("site.json"));
    profile.open(QIODevice::WriteOnly);
    profile.write(R"({"format": "zel-profile", "schemaVersion": 1,
                      "parameters": {"SECURITY_LEVEL": 6, "VERIFY_QUALITY": 45}})");
    profile.close();
    const double wall =
        TimeZelctl({"apply", profile.fileName(), "-p", QStringLiteral("127.0.0.1:%1").arg(port),
                    "-a", QStringLiteral("1-%1").arg(kApplyReaders), "--yes", "--timeout",
                    QString::number(kScanTimeoutMs)});
    Figure("apply_readers_per_s", kApplyReaders / (wall / 1000.0), 1);
}

// Lets the calling thread, and the threads and processes it starts, run on every core.
void RunOnEveryCore() {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (unsigned cpu = 0; cpu < std::thread::hardware_concurrency(); ++cpu)
        CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
}

// Another process that keeps every core busy until it is ended (or its own limit passes).
class CpuLoad {
public:
    CpuLoad() {
        FPid = fork();
        if (FPid != 0)
            return;
        const auto spin = [] {
            const double end = NowMs() + kLoadLimitS * 1000.0;
            volatile unsigned long n = 0;
            while (NowMs() < end)
                n = n + 1;
        };
        std::vector<std::thread> threads;
        for (unsigned i = 1; i < std::thread::hardware_concurrency(); ++i)
            threads.emplace_back(spin);
        spin();
        for (std::thread& t : threads)
            t.join();
        _exit(0);
    }
    ~CpuLoad() {
        if (FPid <= 0)
            return;
        kill(FPid, SIGKILL);
        waitpid(FPid, nullptr, 0);
    }
    CpuLoad(const CpuLoad&) = delete;
    CpuLoad& operator=(const CpuLoad&) = delete;

private:
    pid_t FPid = -1;
};

// From SIGINT to exit of a scan that would run for minutes on the flood.
double FloodStopMs(uint16_t port) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(ZELCTL_PATH, {"scan", "-a", "1-255", "-p", QStringLiteral("127.0.0.1:%1").arg(port),
                          "--progress", "never"});
    if (!p.waitForStarted() || p.waitForFinished(kFloodSettleMs)) {
        std::fprintf(stderr, "zelctl scan on the flood did not keep running\n");
        std::exit(1);
    }
    const double t = NowMs();
    kill(static_cast<pid_t>(p.processId()), SIGINT);
    if (!p.waitForFinished(kRunLimitMs) || p.exitCode() != 130) {
        std::fprintf(stderr, "zelctl scan on the flood: exit %d after SIGINT\n", p.exitCode());
        std::exit(1);
    }
    return NowMs() - t;
}

// A scan on a bus that streams frames back to back, while another process keeps both cores
// busy: how soon Ctrl-C ends it, and its time against the same scan on a quiet bus.
void Flood() {
    RunOnEveryCore();
    const CpuLoad load; // forked before any thread of ours starts
    FloodServer flood;
    FloodServer quiet(FloodServer::Mode::Quiet);
    if (!flood.Ready() || !quiet.Ready()) {
        std::fprintf(stderr, "no loopback listener\n");
        std::exit(1);
    }
    const auto scan = [](uint16_t port) {
        return TimeZelctl({"scan", "-a", QStringLiteral("1-%1").arg(kFloodScanLast), "-p",
                           QStringLiteral("127.0.0.1:%1").arg(port)},
                          4); // no reader
    };
    std::vector<double> stops, ratios;
    for (int i = 0; i < kFloodRuns; ++i) {
        stops.push_back(FloodStopMs(flood.Port()));
        ratios.push_back(scan(flood.Port()) / scan(quiet.Port()));
    }
    Figure("flood_stop_ms", Median(stops), 0);
    Figure("flood_scan_ratio", Median(ratios));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SimProcess::PinToCpu(0);
    // apply keeps a backup of what it changes: here, not in the home of whoever runs this.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    const std::string only = argc > 1 ? argv[1] : "";
    if (only.empty() || only == "scan")
        Scan();
    if (only.empty() || only == "scan-default")
        ScanDefault();
    if (only.empty() || only == "line-search")
        LineSearch();
    if (only.empty() || only == "parallel")
        Parallel();
    if (only.empty() || only == "apply")
        Apply();
    if (only.empty() || only == "flood")
        Flood(); // last: it unpins the benchmark
    return 0;
}
