#pragma once
// Ctrl-C without work in the signal handler: the handler writes a byte into a socket pair and
// the event loop of the main thread reads it. A second Ctrl-C ends the program at once.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace zel::cli {

class SigintWatch {
public:
    explicit SigintWatch(std::function<void()> onInterrupt);
    ~SigintWatch();
    SigintWatch(const SigintWatch&) = delete;
    SigintWatch& operator=(const SigintWatch&) = delete;

private:
    std::function<void()> FOnInterrupt;
    QSocketNotifier* FNotifier = nullptr;
    QObject FContext;
};

} // namespace zel::cli
