/*
 * Runs the simulator as a child process, finds out when it can be reached and reads its memory and
 * CPU use from /proc. The constructor waits for the process to start, not for it to serve, so
 * callers poll with WaitForTcp or WaitForPath before they connect; ServeTcp joins port choice,
 * start and wait. The destructor ends the child, so the object must outlive its clients.
 */
#include "SimProcess.h"
#include "Stats.h"

#include <QTcpServer>
#include <QThread>

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <sched.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

void SimProcess::PinToCpu(int cpu) {
    // On a single-core machine PinToCpu(1) returns here and leaves the affinity as it was, as does
    // an unknown core count, reported as 0.
    if (cpu >= static_cast<int>(std::thread::hardware_concurrency()))
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
}

SimProcess::SimProcess(const QStringList& args, int maxFds) {
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The simulator gets a core of its own, the benchmark the other: both clients then see the
    // same scheduling, run after run.
    process_.setChildProcessModifier([maxFds] {
        PinToCpu(1);
        if (maxFds > 0) {
            // The hard limit drops with the soft one, so an unprivileged child cannot raise it
            // again.
            const rlimit limit{static_cast<rlim_t>(maxFds), static_cast<rlim_t>(maxFds)};
            setrlimit(RLIMIT_NOFILE, &limit);
        }
    });
    process_.start(QStringLiteral(ZEL_SIM_PATH), args);
    process_.waitForStarted(5000);
}

SimProcess::~SimProcess() {
    process_.terminate();
    // After 3 s without an exit the child is killed; the last wait then collects it before
    // process_ is destroyed.
    if (!process_.waitForFinished(3000))
        process_.kill();
    process_.waitForFinished(1000);
}

std::unique_ptr<SimProcess> SimProcess::ServeTcp(const QStringList& readerArgs, uint16_t& port) {
    port = FreePort();
    auto sim = std::make_unique<SimProcess>(
        QStringList{"--tcp", QStringLiteral("127.0.0.1:%1").arg(port)} + readerArgs);
    if (!WaitForTcp(port)) {
        std::fprintf(stderr, "zel-sim did not start\n");
        std::exit(1);
    }
    return sim;
}

bool SimProcess::WaitForTcp(uint16_t port, int timeoutMs) {
    // Only the sleeps count towards the limit: 10000 ms means at most 500 attempts.
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        if (ok)
            return true;
        QThread::msleep(20);
    }
    return false;
}

bool SimProcess::WaitForPath(const std::string& path, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (std::filesystem::exists(path))
            return true;
        QThread::msleep(20);
    }
    return false;
}

uint16_t SimProcess::FreePort() {
    QTcpServer probe;
    // Port 0 lets the system choose; the probe closes on return, which frees the number for the
    // simulator to bind.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

long SimProcess::RssKib() const {
    return ::RssKib(std::to_string(Pid()));
}

double SimProcess::CpuSeconds() const {
    std::ifstream stat("/proc/" + std::to_string(Pid()) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name, which ends at the last ')': state is field 3, utime 14.
    std::istringstream rest(all.substr(all.rfind(')') + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14)
            utime = std::stoll(field);
        if (i == 15)
            stime = std::stoll(field);
    }
    // Both fields count clock ticks: 150 user and 50 system ticks at 100 a second give 2.0.
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}
