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
        FTimer.setSingleShot(true);
        FTimer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&FTimer, &QTimer::timeout, [] {});
    }
    void Arm(uint32_t ms) {
        if (!FTimer.isActive())
            FTimer.start(static_cast<int>(ms));
    }
    void Disarm() { FTimer.stop(); }

private:
    QTimer FTimer;
};

// The waits of one thread: one wake timer per nesting depth, kept for the thread's life (a
// wait sets up no timer), and the objects released while a wait was pumping.
class Waits {
public:
    WakeTimer& Enter() {
        if (FDepth == FTimers.size())
            FTimers.push_back(std::make_unique<WakeTimer>());
        return *FTimers[FDepth++];
    }
    void Leave() {
        FTimers[--FDepth]->Disarm();
        if (FDepth == 0 && !FDisposals.empty() && !FFlushPosted) {
            // The caller of the outermost wait is still on the stack: dispose from the loop.
            FFlushPosted = true;
            QTimer::singleShot(0, &FContext, [this] { Flush(); });
        }
    }
    bool Pumping() const { return FDepth > 0; }
    void Dispose(std::shared_ptr<void> object) {
        if (FDepth == 0)
            return; // nothing pumps: no caller can still use it
        FDisposals.push_back(std::move(object));
    }

private:
    void Flush() {
        FFlushPosted = false;
        if (FDepth > 0)
            return; // a new wait began first; its end posts the flush again
        std::vector<std::shared_ptr<void>> objects;
        objects.swap(FDisposals);
    }

    std::vector<std::unique_ptr<WakeTimer>> FTimers;
    size_t FDepth = 0;
    std::vector<std::shared_ptr<void>> FDisposals;
    bool FFlushPosted = false;
    QObject FContext; // ties the posted flush to this thread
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

void RunAsPumped(const std::function<void()>& work) {
    DepthScope scope;
    work();
}

bool Pumping() {
    return ThreadWaits().Pumping();
}

void DisposeAfterWaits(std::shared_ptr<void> object) {
    ThreadWaits().Dispose(std::move(object));
}

} // namespace zel
