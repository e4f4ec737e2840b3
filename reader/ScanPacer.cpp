#include "reader/ScanPacer.h"

#include "protocol/Frame.h"
#include "reader/ReaderBus.h"

#include <algorithm>
#include <cmath>

namespace zel::commission {

namespace {
// A probe and its answer: two frames without payload.
constexpr uint32_t kProbeBytes = 2 * static_cast<uint32_t>(frame::kOverhead);
} // namespace

ScanPacer::ScanPacer(uint32_t lineByteUs, std::optional<uint32_t> fixedMs)
    : FLineByteUs(lineByteUs), FFixedMs(fixedMs) {}

uint32_t ScanPacer::LineNeedMs() const {
    return (kProbeBytes * FLineByteUs + 999) / 1000;
}

uint32_t ScanPacer::LimitMs() const {
    if (FFixedMs)
        return *FFixedMs;
    const uint32_t floor = LineNeedMs() + kMarginMs;
    if (FSlowestMs < 0)
        return std::max(floor, kFirstLimitMs);
    const auto fromRtt = static_cast<uint32_t>(std::ceil(FSlowestMs * kRttTenths / 10.0));
    return std::min(std::max(floor, fromRtt), kProtocolProbeMs);
}

void ScanPacer::Answered(double rttMs) {
    FSlowestMs = std::max(FSlowestMs, rttMs);
}

} // namespace zel::commission
