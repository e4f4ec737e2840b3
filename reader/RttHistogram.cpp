/*
 * Counts round trips by size and reads quantiles back by walking the counts. Add files a sample
 * through BucketOf and QuantileMs turns the bucket it stops at into a time with MiddleUs, so those
 * two must agree on one layout. Summary gathers both kinds of result, exact and estimated.
 */
#include "reader/RttHistogram.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace zel::commission {

namespace {
constexpr int kSub = 1 << RttHistogram::kSubBits;
constexpr double kNsPerMs = 1e6;
} // namespace

int RttHistogram::BucketOf(uint64_t us) {
    if (us < 2 * kSub)
        return static_cast<int>(us);
    // For 100 µs msb is 6 and shift 3; 100 >> 3 is 12, whose low three bits are 4, giving bucket 8
    // * 4 + 4 = 36. MiddleUs(36) returns 96 + 3.5 = 99.5.
    const int msb = std::bit_width(us) - 1;
    const int shift = msb - kSubBits;
    const int bucket = kSub * (shift + 1) + static_cast<int>((us >> shift) & (kSub - 1));
    return std::min(bucket, kBuckets - 1);
}

double RttHistogram::MiddleUs(int bucket) {
    if (bucket < 2 * kSub)
        return bucket;
    const int shift = bucket / kSub - 1;
    const double low = static_cast<double>(static_cast<uint64_t>(kSub + bucket % kSub) << shift);
    const double width = static_cast<double>(uint64_t{1} << shift);
    return low + (width - 1) / 2;
}

void RttHistogram::Add(int64_t ns) {
    ns = std::max<int64_t>(ns, 0);
    ++FCounts[static_cast<size_t>(BucketOf(static_cast<uint64_t>(ns) / 1000))];
    FMinNs = FCount == 0 ? ns : std::min(FMinNs, ns);
    FMaxNs = FCount == 0 ? ns : std::max(FMaxNs, ns);
    ++FCount;
}

double RttHistogram::QuantileMs(double q) const {
    if (FCount == 0)
        return 0;
    const auto rank = std::max<uint32_t>(1, static_cast<uint32_t>(std::ceil(q * FCount)));
    uint32_t seen = 0;
    int bucket = 0;
    for (; bucket < kBuckets - 1; ++bucket) {
        seen += FCounts[static_cast<size_t>(bucket)];
        if (seen >= rank)
            break;
    }
    const double ms = MiddleUs(bucket) / 1000;
    // A lone sample of 100 µs has the middle 99.5 µs; the clamp brings it back to 100.
    return std::clamp(ms, FMinNs / kNsPerMs, FMaxNs / kNsPerMs);
}

RttSummary RttHistogram::Summary() const {
    RttSummary s;
    s.count = FCount;
    if (FCount == 0)
        return s;
    s.minMs = FMinNs / kNsPerMs;
    s.maxMs = FMaxNs / kNsPerMs;
    s.medianMs = QuantileMs(0.5);
    s.p95Ms = QuantileMs(0.95);
    return s;
}

} // namespace zel::commission
