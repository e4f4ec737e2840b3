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

// The waits of one thread: one wake timer per nesting depth, kept for the thread's life (a
// wait sets up no timer), and the objects released while a wait was pumping.
class Waits {
public:
    WakeTimer& Enter() {
        if (depth_ == timers_.size())
            timers_.push_back(std::make_unique<WakeTimer>());
        return *timers_[depth_++];
    }
    void Leave() {
        timers_[--depth_]->Disarm();
        if (depth_ == 0 && !disposals_.empty() && !flushPosted_) {
            // The caller of the outermost wait is still on the stack: dispose from the loop.
            flushPosted_ = true;
            QTimer::singleShot(0, &context_, [this] { Flush(); });
        }
    }
    bool Pumping() const { return depth_ > 0; }
    void Dispose(std::shared_ptr<void> object) {
        if (depth_ == 0)
            return; // nothing pumps: no caller can still use it
        disposals_.push_back(std::move(object));
    }

private:
    void Flush() {
        flushPosted_ = false;
        if (depth_ > 0)
            return; // a new wait began first; its end posts the flush again
        std::vector<std::shared_ptr<void>> objects;
        objects.swap(disposals_);
    }

    std::vector<std::unique_ptr<WakeTimer>> timers_;
    size_t depth_ = 0;
    std::vector<std::shared_ptr<void>> disposals_;
    bool flushPosted_ = false;
    QObject context_; // ties the posted flush to this thread
};

Waits& ThreadWaits() {
    static thread_local Waits waits;
    return waits;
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
    DepthScope() : wake(ThreadWaits().Enter()) {}
    ~DepthScope() { ThreadWaits().Leave(); }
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

bool Pumping() {
    return ThreadWaits().Pumping();
}

void DisposeAfterWaits(std::shared_ptr<void> object) {
    ThreadWaits().Dispose(std::move(object));
}

} // namespace zel
