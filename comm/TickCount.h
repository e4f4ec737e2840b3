#pragma once
// The millisecond tick counter: unsigned 32-bit, wrapping. Elapsed time is an unsigned difference.

#include <cstdint>
#include <functional>

namespace zel {

uint32_t GetTickCount();

// Replaces the clock for tests (staleness, wrap-around); an empty function restores the real one.
void SetTickSource(std::function<uint32_t()> source);

inline uint32_t TicksSince(uint32_t start) {
    return GetTickCount() - start;
}

} // namespace zel
