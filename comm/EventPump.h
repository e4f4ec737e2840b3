#pragma once
// The event pump the blocking waits use: dispatch pending events, sleeping in the event loop
// until one arrives or the time runs out. Never spins.

#include <cstdint>
#include <functional>

namespace zel {

// Dispatches at least one batch of events, or returns after maxSleepMs with none.
void PumpEvents(uint32_t maxSleepMs);

// Pumps until done() is true or limitMs have passed on the tick counter. True when done.
bool WaitUntil(const std::function<bool()>& done, uint32_t limitMs);

} // namespace zel
