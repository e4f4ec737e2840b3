#pragma once
// What the buses of one run share: the stop request (Ctrl-C), progress counts and the gate a
// bulk write waits at until the operator has agreed. Safe to use from any thread.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace zel::commission {

class RunControl {
public:
    // Work stops after the exchange in progress; a waiting gate opens as "no".
    void RequestStop();
    bool StopRequested() const { return FStop.load(); }

    void AddTotal(int n) { FTotal += n; }
    void Step() { ++FDone; }
    void Found() { ++FFound; }
    int Total() const { return FTotal.load(); }
    int Done() const { return FDone.load(); }
    int FoundCount() const { return FFound.load(); }

    // Blocks the calling bus until Decide; true when it may go on.
    bool AwaitGo();
    void Decide(bool go);

private:
    std::atomic<bool> FStop{false};
    std::atomic<int> FTotal{0}, FDone{0}, FFound{0};
    std::mutex FMutex;
    std::condition_variable FDecided;
    std::optional<bool> FGo;
};

} // namespace zel::commission
