/*
 * Turns a stop signal into a call of FOnStop on the event loop. The handler only writes the
 * signal's number to gPipe; the notifier reads it back, restores the default action and makes the
 * call. gPipe belongs to the whole process, so only one StopSignals may exist at a time.
 */
#include "cli/StopSignals.h"

#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

namespace zel::cli {

namespace {

int gPipe[2] = {-1, -1};

void OnSignal(int signal) {
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);
}

void SetHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a prompt waiting on the terminal returns at once.
    for (const int signal : StopSignals::kSignals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace

const char* StopName(int signal) {
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "Ctrl-C";
    }
}

StopSignals::StopSignals(std::function<void(int)> onStop) : FOnStop(std::move(onStop)) {
    // Without the pair no handler is installed, so the signals keep their default action and
    // FOnStop is not called.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gPipe) != 0)
        return;
    FNotifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, &FContext);
    QObject::connect(FNotifier, &QSocketNotifier::activated, &FContext, [this] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(gPipe[0], &byte, 1);
        SetHandler(SIG_DFL); // the next signal is not so patient
        if (FOnStop)
            FOnStop(byte);
    });
    SetHandler(OnSignal);
}

StopSignals::~StopSignals() {
    // Handlers go first, so that no signal writes to a descriptor closed below.
    SetHandler(SIG_DFL);
    delete FNotifier;
    for (int& fd : gPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace zel::cli
