// zelctl health --watch benchmark: the CPU a live link check takes while it polls one reader on
// the paced pseudo-terminal for 10 s, as a share of the wall time. It sleeps between rounds, so
// the share is small. zelctl and zel-sim run as processes, as an installer would run them.

#include "SimProcess.h"
#include "Stats.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kWatchRounds = 11; // a round a second: the first at once, the last after 10 s
constexpr int kRunLimitMs = 60000;

double ChildrenCpuMs() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// zelctl's CPU time, start-up included, over its wall time: the simulator, still running, is
// not yet among the reaped children.
void WatchCpu() {
    const std::string link = "/tmp/zel-bench-watch-" + std::to_string(getpid());
    SimProcess sim({"--pty-link", QString::fromStdString(link), "--line-timing", "--reader", "1"});
    if (!SimProcess::WaitForPath(link)) {
        std::fprintf(stderr, "zel-sim made no pseudo-terminal\n");
        std::exit(1);
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double cpu = ChildrenCpuMs();
    const double t = NowMs();
    p.start(ZELCTL_PATH, {"health", "--watch", "-p", QString::fromStdString(link), "-a", "1",
                          "--count", QString::number(kWatchRounds), "--format", "json", "-q"});
    if (!p.waitForFinished(kRunLimitMs)) {
        std::fprintf(stderr, "zelctl health --watch did not finish\n");
        std::exit(1);
    }
    const double wallMs = NowMs() - t;
    const double cpuMs = ChildrenCpuMs() - cpu;
    const qsizetype rounds = p.readAllStandardOutput().count('\n');
    if (p.exitCode() != 0 || rounds != kWatchRounds)
        std::fprintf(stderr, "health --watch: exit %d, %lld of %d rounds\n", p.exitCode(),
                     static_cast<long long>(rounds), kWatchRounds);
    Figure("watch_s", wallMs / 1000.0, 2);
    Figure("watch_cpu_ratio", cpuMs / wallMs, 4);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SimProcess::PinToCpu(0);
    WatchCpu();
    return 0;
}
