/*
 * Serves a millisecond counter from a replaceable source, or else from a clock started on first
 * use.
 */
#include "comm/TickCount.h"

#include <QElapsedTimer>

namespace zel {

namespace {
std::function<uint32_t()>& Source() {
    static std::function<uint32_t()> source;
    return source;
}
} // namespace

uint32_t GetTickCount() {
    if (auto& s = Source())
        return s();
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Keeps the low 32 bits, so the count returns to 0 after 4294967296 ms, about 49.7 days.
    return static_cast<uint32_t>(clock.elapsed());
}

void SetTickSource(std::function<uint32_t()> source) {
    Source() = std::move(source);
}

} // namespace zel
