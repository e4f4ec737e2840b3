#pragma once
// Keeps a log readable and small under a flood: a burst of lines passes, then a steady rate;
// the lines held back are counted so the next line out can say how many there were.

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace zel::sim {

class LogLimiter {
public:
    using Clock = std::chrono::steady_clock;

    LogLimiter(int burst, int perSecond) : FBurst(burst), FPerSecond(perSecond), FTokens(burst) {}

    // True when a line may go out at `now`; `held` then tells how many were held back before it.
    bool Allow(Clock::time_point now, uint64_t& held) {
        if (FLast != Clock::time_point{}) {
            const double seconds = std::chrono::duration<double>(now - FLast).count();
            FTokens = std::min<double>(FBurst, FTokens + seconds * FPerSecond);
        }
        FLast = now;
        if (FTokens < 1.0) {
            ++FHeld;
            return false;
        }
        FTokens -= 1.0;
        held = FHeld;
        FHeld = 0;
        return true;
    }

private:
    int FBurst;
    int FPerSecond;
    double FTokens;
    Clock::time_point FLast{};
    uint64_t FHeld = 0;
};

} // namespace zel::sim
