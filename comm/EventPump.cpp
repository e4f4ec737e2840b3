#include "comm/EventPump.h"

#include "comm/TickCount.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace zel {

namespace {

// Wakes the dispatcher at a deadline; any other event wakes it sooner.
class WakeTimer {
public:
    WakeTimer() {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [] {});
    }
    void Arm(uint32_t ms) {
        if (!timer_.isActive())
            timer_.start(static_cast<int>(ms));
    }
    void Disarm() { timer_.stop(); }

private:
    QTimer timer_;
};

// One timer per nesting depth of waits, kept for the thread's life: a wait sets up no timer.
class WakeTimers {
public:
    WakeTimer& Enter() {
        if (depth_ == timers_.size())
            timers_.push_back(std::make_unique<WakeTimer>());
        return *timers_[depth_++];
    }
    void Leave() { timers_[--depth_]->Disarm(); }

private:
    std::vector<std::unique_ptr<WakeTimer>> timers_;
    size_t depth_ = 0;
};

WakeTimers& Timers() {
    static thread_local WakeTimers timers;
    return timers;
}

// Dispatches at least one batch of events, or sleeps until the wake timer fires.
void DispatchOnce(WakeTimer& wake, uint32_t maxSleepMs) {
    auto* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher) {
        // No event loop in this thread: nothing can arrive, so just let the time pass.
        std::this_thread::sleep_for(std::chrono::milliseconds(maxSleepMs));
        return;
    }
    wake.Arm(maxSleepMs);
    dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

class DepthScope {
public:
    DepthScope() : wake(Timers().Enter()) {}
    ~DepthScope() { Timers().Leave(); }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;
    WakeTimer& wake;
};

} // namespace

bool WaitUntil(const std::function<bool()>& done, uint32_t limitMs) {
    const uint32_t start = GetTickCount();
    DepthScope scope;
    for (;;) {
        if (done())
            return true;
        const uint32_t elapsed = TicksSince(start);
        if (elapsed >= limitMs)
            return false;
        DispatchOnce(scope.wake, limitMs - elapsed);
    }
}

} // namespace zel
