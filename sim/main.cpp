// zel-sim: a bus of simulated readers for the setup tool, over TCP, UDP or a pseudo-terminal.

#include "helpers/Version.h"
#include "sim/SimBus.h"
#include "sim/SimOptions.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

using namespace zel::sim;

namespace {

constexpr uint32_t kMsPerSecond = 1000;

// Read end, then write end. Global because a signal handler gets no context of its own.
int gSignalPipe[2] = {-1, -1};

// Does no more than write(), which is async-signal-safe; quitting is left to the event loop.
void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(gSignalPipe[1], &byte, 1);
}

// SIGINT and SIGTERM end the event loop, so the bus is destroyed and removes its symlink.
bool QuitOnSignals(QCoreApplication& app) {
    // The sockets and the notifier come before the handlers, so OnSignal never writes to
    // descriptor -1. A signal that arrives before exec() is kept as a byte in the socket, and the
    // loop quits once it runs.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalPipe) != 0)
        return false;
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGINT, &action, nullptr) == 0 &&
           ::sigaction(SIGTERM, &action, nullptr) == 0;
}

// Flushed line by line: stdout into a pipe is block buffered, and a program waiting for the
// "listening" line would not see it.
void Print(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// An IPv6 host gets brackets, so its colons stay apart from the port's: "::1" and 5000 give
// "[::1]:5000".
std::string Join(const std::string& host, uint16_t port) {
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

// Stops at the first listener that fails, leaving the reason in bus.ErrorText(). The ports printed
// are the bus's own, since a requested port 0 means any free one. Needs o.udpPeer set whenever
// o.udp is.
bool StartListeners(SimBus& bus, const SimOptions& o) {
    if (o.tcp) {
        if (!bus.ListenTcp(o.tcp->host, o.tcp->port))
            return false;
        Print("listening tcp " + Join(o.tcp->host, bus.TcpPort()));
    }
    if (o.udp) {
        if (!bus.ListenUdp(o.udp->host, o.udp->port, o.udpPeer->host, o.udpPeer->port))
            return false;
        Print("listening udp " + Join(o.udp->host, bus.UdpPort()) + " replying to " +
              Join(o.udpPeer->host, o.udpPeer->port));
    }
    if (o.pty) {
        if (!bus.OpenPty(o.ptyLink))
            return false;
        Print("pty " + bus.PtyPath() + (o.ptyLink.empty() ? "" : " (link " + o.ptyLink + ")"));
    }
    return true;
}

} // namespace

// Exit codes: 2 for options that do not parse, 1 when startup fails, otherwise 0 or what the event
// loop returns.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::string error;
    const auto options = ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "zel-sim: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(SimHelpText().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("zel-sim %s\n", zel::kVersion);
        return 0;
    }
    // Declared after app, so it is destroyed first, while the application object still exists.
    SimBus bus;
    bus.onLog = Print;
    for (const ReaderConfig& reader : options->readers)
        bus.AddReader(reader);
    for (const InitialWord& w : options->words) {
        // The readers must be added before this, as the words go into their parameter blocks. Low
        // byte first: 0x1234 at offset 10 puts 0x34 at 10 and 0x12 at 11.
        auto& block = *bus.Params(w.reader);
        block[w.offset] = static_cast<uint8_t>(w.value & 0xFF);
        block[w.offset + 1] = static_cast<uint8_t>(w.value >> 8);
    }
    if (options->exposureMs)
        bus.exposureDelayMs = *options->exposureMs;
    bus.SetLineTiming(options->lineTiming);
    if (options->line)
        bus.SetReaderLine(*options->line);
    if (options->maxClients)
        bus.tcpLimits.maxClients = *options->maxClients;
    // 600 seconds become 600000 ms; 0 stays 0, which means never.
    if (options->idleSeconds)
        bus.tcpLimits.idleMs = *options->idleSeconds * kMsPerSecond;
    // Signals are set up first, so one that arrives while the listeners start still ends in an
    // orderly quit.
    if (!QuitOnSignals(app) || !StartListeners(bus, *options)) {
        std::fprintf(stderr, "zel-sim: %s\n", bus.ErrorText().c_str());
        return 1;
    }
    return app.exec();
}
