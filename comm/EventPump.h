#pragma once
// The event pump the blocking waits use: dispatch events as they come, sleeping in the event
// loop in between, until the awaited state is reached or the time runs out. Never spins.

#include <cstdint>
#include <functional>

namespace zel {

// Pumps until done() is true or limitMs have passed on the tick counter. True when done.
bool WaitUntil(const std::function<bool()>& done, uint32_t limitMs);

} // namespace zel
