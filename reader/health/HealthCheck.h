#pragma once
// A health check of one bus: each reader of a list probed a number of times, round by round
// across the list so that a passing disturbance shows as a pattern, optionally reading its
// parameter block each round too (a long reply finds a marginal line that short probes miss),
// and then judged (BusHealth). Runs on the bus's own thread, as any reader operation; the
// caller may stop it between exchanges and still gets what was measured.

#include "reader/ReaderBus.h"
#include "reader/health/BusHealth.h"

#include <functional>
#include <vector>

namespace zel::commission {

inline constexpr int kDefaultHealthRounds = 20;
inline constexpr int kMaxHealthRounds = 10000;

struct HealthOptions {
    int rounds = kDefaultHealthRounds;
    bool read = false; // also read each answering reader's block every round
    // Which probe the readers answer; with Both each reader is asked once, unrecorded, first.
    ModelChoice model = ModelChoice::Both;
    // A probe's reply after this is late: the protocol's own limit unless asked otherwise.
    uint32_t limitMs = kProtocolProbeMs;
    std::function<bool()> stop;                        // looked at before each exchange
    std::function<void(int done, int total)> progress; // after each reader of each round
};

// Only this check's own exchanges count: the bus's statistics from before do not.
BusHealth CheckBusHealth(ReaderBus& bus, const std::vector<int>& readers,
                         const HealthOptions& options);

} // namespace zel::commission
