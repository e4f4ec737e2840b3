/*
 * Keeps the process-wide table from COM number to device, with one mutex around each access.
 */
#include "comm/PortMap.h"

#include <map>
#include <mutex>

namespace zel {

namespace {

std::mutex gMutex;

// Built on first use; callers hold gMutex while they use the reference.
std::map<uint16_t, Bytes>& Choices() {
    static std::map<uint16_t, Bytes> choices;
    return choices;
}

} // namespace

void TPortMap::Set(uint16_t portNumber, const Bytes& device) {
    const std::lock_guard lock(gMutex);
    if (device.empty())
        Choices().erase(portNumber);
    else
        Choices()[portNumber] = device;
}

Bytes TPortMap::Get(uint16_t portNumber) {
    const std::lock_guard lock(gMutex);
    const auto it = Choices().find(portNumber);
    // Returns a copy, so the caller's text stays valid after a later Set or Clear.
    return it == Choices().end() ? Bytes() : it->second;
}

void TPortMap::Clear() {
    const std::lock_guard lock(gMutex);
    Choices().clear();
}

} // namespace zel
