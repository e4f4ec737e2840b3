#pragma once
// The event pump the blocking waits use: dispatch events as they come, sleeping in the event
// loop in between, until the awaited state is reached or the time runs out. Never spins.
//
// A wait pumps events, and a pumped event (Disconnect, closing the window) may release an object
// that a caller further down the stack still uses. The one rule for that: such objects are
// handed to DisposeAfterWaits, which keeps them until no wait of the thread is pumping.

#include <cstdint>
#include <functional>
#include <memory>

namespace zel {

// Pumps until done() is true or limitMs have passed on the tick counter. True when done.
bool WaitUntil(const std::function<bool()>& done, uint32_t limitMs);

// Runs work as a pumped event would run: objects released meanwhile outlive the call.
void RunAsPumped(const std::function<void()>& work);

// True while a wait of this thread is pumping events, that is while the code that runs was
// called from inside a wait whose caller will resume.
bool Pumping();

// Destroys the object now when no wait of this thread is pumping; otherwise from the thread's
// event loop once the outermost wait has returned and its callers have unwound.
void DisposeAfterWaits(std::shared_ptr<void> object);
template <class T> void DisposeAfterWaits(std::unique_ptr<T> object) {
    DisposeAfterWaits(std::shared_ptr<void>(std::move(object)));
}

} // namespace zel
