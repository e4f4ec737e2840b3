#pragma once
// Ctrl-C (SIGINT), SIGTERM and SIGHUP without work in the signal handler: the handler writes the
// signal's number into a socket pair and the event loop of the main thread reads it. A second
// signal of any of the three ends the program at once.

#include <QObject>

#include <csignal>
#include <functional>

class QSocketNotifier;

namespace zel::cli {

class StopSignals {
public:
    // The signals zelctl stops on; bus threads block them so that they land on the main thread.
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

    explicit StopSignals(std::function<void(int signal)> onStop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    std::function<void(int)> FOnStop;
    QSocketNotifier* FNotifier = nullptr;
    QObject FContext;
};

// "Ctrl-C", "SIGTERM" or "SIGHUP": how the operator knows the signal.
const char* StopName(int signal);

} // namespace zel::cli
