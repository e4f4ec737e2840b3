/*
 * Turns a line's byte time and the round trips seen so far into how long the next probe may wait.
 * Answered and AnsweredLate keep the slowest values, and Wait works from them afresh on each call,
 * so the limits follow the bus as the scan goes on. A fixed limit from the user takes the place of
 * all that is learned.
 */
#include "reader/ScanPacer.h"

#include "protocol/Frame.h"

#include <algorithm>
#include <cmath>

namespace zel::commission {

namespace {
// A probe: one frame without payload; its answer the same.
constexpr uint32_t kRequestBytes = static_cast<uint32_t>(frame::kOverhead);
constexpr uint32_t kProbeBytes = 2 * kRequestBytes;
constexpr double kUsPerMs = 1000.0;
} // namespace

ScanPacer::ScanPacer(uint32_t lineByteUs, std::optional<uint32_t> fixedMs)
    : FLineByteUs(lineByteUs), FFixedMs(fixedMs) {}

uint32_t ScanPacer::LineNeedMs() const {
    // Rounded up to a whole millisecond: 1001 µs counts as 2 ms.
    return (kProbeBytes * FLineByteUs + 999) / 1000;
}

uint32_t ScanPacer::LimitMs() const {
    if (FFixedMs)
        return *FFixedMs;
    const uint32_t floor = LineNeedMs() + kMarginMs;
    if (FSlowestMs < 0)
        return std::max(floor, kFirstLimitMs);
    // An 80 ms slowest round trip gives 120 ms, unless the floor is higher or the protocol's limit
    // lower.
    const auto fromRtt = static_cast<uint32_t>(std::ceil(FSlowestMs * kRttTenths / 10.0));
    return std::min(std::max(floor, fromRtt), kProtocolProbeMs);
}

ProbeWait ScanPacer::Wait() const {
    if (FFixedMs || FLineByteUs == 0)
        return ProbeWait{LimitMs()};
    const double byteMs = FLineByteUs / kUsPerMs;
    const double turnaround = std::max(kMinTurnaroundMs, FSlowestTurnaroundMs * kRttTenths / 10.0);
    ProbeWait w;
    w.limitMs = static_cast<uint32_t>(
        std::ceil((kRequestBytes + 1) * byteMs + turnaround + kBeginMarginMs));
    w.byteUs = FLineByteUs;
    w.marginMs = static_cast<uint32_t>(std::ceil(kGapBytes * byteMs + kBeginMarginMs));
    return w;
}

bool ScanPacer::Shortened() const {
    return Wait().limitMs < kProtocolProbeMs;
}

double ScanPacer::TurnaroundMs(double rttMs) const {
    // Held at zero, since a negative turnaround has no meaning.
    return std::max(0.0, rttMs - kProbeBytes * FLineByteUs / kUsPerMs);
}

void ScanPacer::Answered(double rttMs) {
    FSlowestMs = std::max(FSlowestMs, rttMs);
    FSlowestTurnaroundMs = std::max(FSlowestTurnaroundMs, TurnaroundMs(rttMs));
}

void ScanPacer::AnsweredLate(double rttMs) {
    const double t = TurnaroundMs(rttMs);
    if (FLineByteUs > 0 && t <= kMaxLearnedTurnaroundMs)
        FSlowestTurnaroundMs = std::max(FSlowestTurnaroundMs, t);
}

} // namespace zel::commission
