/*
 * Opens a one-time gate: the first Decide stands, and a stop after a yes still turns AwaitGo to
 * false through FStop.
 */
#include "reader/RunControl.h"

namespace zel::commission {

void RunControl::RequestStop() {
    FStop = true;
    Decide(false);
}

bool RunControl::AwaitGo() {
    std::unique_lock lock(FMutex);
    FDecided.wait(lock, [this] { return FGo.has_value(); });
    return *FGo && !FStop;
}

void RunControl::Decide(bool go) {
    {
        const std::lock_guard lock(FMutex);
        if (!FGo)
            FGo = go;
    }
    FDecided.notify_all();
}

} // namespace zel::commission
