#pragma once
// Which device COMn stands for when $ZEL_COMn is not set: the program fills it from what the
// user chose (the window's settings); the serial component reads it. Safe across threads.

#include "helpers/ByteStr.h"

#include <cstdint>

namespace zel {

class TPortMap {
public:
    // An empty device forgets the choice, so COMn falls back to the built-in mapping.
    static void Set(uint16_t portNumber, const Bytes& device);
    // The chosen device, or empty when there is no choice for COMn.
    static Bytes Get(uint16_t portNumber);
    static void Clear();
};

} // namespace zel
