#pragma once
// A scan of one bus: every number of a list probed with limits the bus itself suggests, and a
// reader that answered too late for its limit probed again with the protocol's own, so it is
// found at its own number. The caller hears of each number as it is done.

#include "reader/ReaderBus.h"
#include "reader/ScanPacer.h"

#include <functional>
#include <optional>
#include <vector>

namespace zel::commission {

struct ScanHooks {
    std::function<bool()> stop;                                 // checked before each number
    std::function<void(int reader)> probed;                     // a number of the list is done
    std::function<void(int reader, const ProbeHit& hit)> found; // once per reader found
};

// The quiet gap a half-duplex line gets after a late reply, before the next probe.
inline constexpr uint32_t kQuietAfterLateMs = 20;

void ScanBus(ReaderBus& bus, const std::vector<int>& numbers, ModelChoice model, ScanPacer& pacer,
             const ScanHooks& hooks);

} // namespace zel::commission
