#pragma once
// Runs the simulated reader as a separate process for the benchmarks.

#include <QProcess>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <string>

class SimProcess {
public:
    // Starts zel-sim with the given arguments; its output is discarded. A maxFds above 0 caps
    // the descriptors it may open.
    explicit SimProcess(const QStringList& args, int maxFds = 0);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // Serves the given readers on a free loopback port, or ends the benchmark when it cannot.
    static std::unique_ptr<SimProcess> ServeTcp(const QStringList& readerArgs, uint16_t& port);
    // Waits until something accepts TCP connections on 127.0.0.1:port (bounded).
    static bool WaitForTcp(uint16_t port, int timeoutMs = 10000);
    // Waits until the path exists (bounded).
    static bool WaitForPath(const std::string& path, int timeoutMs = 10000);
    // Keeps the calling process (or the child, in its modifier) on one processor.
    static void PinToCpu(int cpu);
    // A port nothing listens on right now.
    static uint16_t FreePort();

    qint64 Pid() const { return process_.processId(); }
    // Resident memory and CPU time so far of the simulator process.
    long RssKib() const;
    double CpuSeconds() const;

private:
    QProcess process_;
};
