#include "comm/EventPump.h"

#include "comm/TickCount.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>

namespace zel {

void PumpEvents(uint32_t maxSleepMs) {
    auto* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return;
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
