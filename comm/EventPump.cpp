#include "comm/EventPump.h"

#include "comm/TickCount.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <thread>

namespace zel {

void PumpEvents(uint32_t maxSleepMs) {
    auto* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher) {
        // No event loop in this thread: nothing can arrive, so just let the time pass.
        std::this_thread::sleep_for(std::chrono::milliseconds(maxSleepMs));
        return;
    }
    // A timer wakes the dispatcher at the deadline; any other event wakes it sooner.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake, &QTimer::timeout, [] {});
    wake.start(static_cast<int>(maxSleepMs));
    dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

bool WaitUntil(const std::function<bool()>& done, uint32_t limitMs) {
    const uint32_t start = GetTickCount();
    for (;;) {
        if (done())
            return true;
        const uint32_t elapsed = TicksSince(start);
        if (elapsed >= limitMs)
            return false;
        PumpEvents(limitMs - elapsed);
    }
}

} // namespace zel
