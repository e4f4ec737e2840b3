/*
 * Turns the first SIGINT into a call of the given function from the event loop. The descriptors
 * are shared by the whole file, so only one watch may exist at a time.
 */
#include "cli/SigintWatch.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace zel::cli {

namespace {

// Global because a signal handler gets no object: it writes to [1], the notifier reads [0]. -1
// means not open.
int gPipe[2] = {-1, -1};

void OnSigint(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);
}

void SetHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a prompt waiting on the terminal returns at once.
    ::sigaction(SIGINT, &action, nullptr);
}

} // namespace

SigintWatch::SigintWatch(std::function<void()> onInterrupt) : FOnInterrupt(std::move(onInterrupt)) {
    // On failure no handler is set and Ctrl-C keeps its default effect.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gPipe) != 0)
        return;
    FNotifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, &FContext);
    QObject::connect(FNotifier, &QSocketNotifier::activated, &FContext, [this] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(gPipe[0], &byte, 1);
        // Reset before the callback, so a second Ctrl-C works even while that is busy.
        SetHandler(SIG_DFL); // the next Ctrl-C is not so patient
        if (FOnInterrupt)
            FOnInterrupt();
    });
    // Set last, when the pair and its reader exist.
    SetHandler(OnSigint);
}

SigintWatch::~SigintWatch() {
    // The handler goes first, so that it never writes to a closed descriptor.
    SetHandler(SIG_DFL);
    delete FNotifier;
    for (int& fd : gPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace zel::cli
