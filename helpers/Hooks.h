#pragma once
// Hooks are optional callbacks; most come in pairs, a notice and a count that follows it.

#include <cstdint>
#include <functional>

namespace zel {

// Calls the notice and then the count hook, each only when it is set.
inline void FirePair(const std::function<void()>& notice, const std::function<void(int32_t)>& count,
                     int32_t n) {
    if (notice)
        notice();
    if (count)
        count(n);
}

} // namespace zel
