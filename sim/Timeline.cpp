#include "sim/Timeline.h"

#include <QTimer>

#include <algorithm>

namespace zel::sim {

Timeline::Timeline() : FTimer(std::make_unique<QTimer>()) {
    FTimer->setSingleShot(true);
    FTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(FTimer.get(), &QTimer::timeout, [this] { RunDue(); });
}

Timeline::~Timeline() = default;

void Timeline::At(Clock::time_point due, Action action) {
    FQueue.emplace(due, std::move(action));
    if (!FRunning)
        Arm();
}

void Timeline::RunDue() {
    if (FRunning)
        return;
    FRunning = true;
    // An action may schedule more or clear the queue: take one at a time.
    while (!FQueue.empty() && FQueue.begin()->first <= Clock::now()) {
        auto node = FQueue.extract(FQueue.begin());
        node.mapped()(node.key());
    }
    FRunning = false;
    Arm();
}

void Timeline::Clear() {
    FQueue.clear();
    FTimer->stop();
}

void Timeline::Arm() {
    if (FQueue.empty()) {
        FTimer->stop();
        return;
    }
    const auto wait = FQueue.begin()->first - Clock::now();
    // Rounded up: a timer that fires early would find nothing due and only re-arm.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
    FTimer->start(static_cast<int>(std::max<long long>(ms, 0)));
}

} // namespace zel::sim
