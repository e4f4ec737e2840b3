#pragma once
// Actions due at absolute times on one precise timer. Deadlines, not intervals, so the timer's
// millisecond rounding never adds up over a run of bytes.

#include <chrono>
#include <functional>
#include <map>
#include <memory>

class QTimer;

namespace zel::sim {

class Timeline {
public:
    using Clock = std::chrono::steady_clock;
    // An action learns the time it was due, to schedule what follows from there.
    using Action = std::function<void(Clock::time_point due)>;

    Timeline();
    ~Timeline();
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    void At(Clock::time_point due, Action action);
    // Runs every action that is due now, in deadline order, then re-arms the timer.
    void RunDue();
    void Clear();
    bool Empty() const { return FQueue.empty(); }

private:
    void Arm();

    std::multimap<Clock::time_point, Action> FQueue; // equal deadlines keep insertion order
    std::unique_ptr<QTimer> FTimer;
    bool FRunning = false;
};

} // namespace zel::sim
