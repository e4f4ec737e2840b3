#pragma once
// Round-trip times of one reader for a whole run in fixed space: a log-scale histogram with
// eight buckets an octave (a quantile is off by at most 6 %), plus the exact least and most.
// Adding a sample never allocates.

#include <array>
#include <cstdint>

namespace zel::commission {

struct RttSummary {
    uint32_t count = 0;
    double minMs = 0, medianMs = 0, p95Ms = 0, maxMs = 0;
};

class RttHistogram {
public:
    // Exact below 16 µs, then eight buckets each octave up to 2^25 µs (33.5 s); longer times
    // fall in the last bucket (the exact maximum is kept apart).
    static constexpr int kSubBits = 3;
    static constexpr int kBuckets = 184;

    void Add(int64_t ns);
    void Clear() { *this = RttHistogram(); }
    uint32_t Count() const { return FCount; }
    // The sample at quantile q (0..1) by nearest rank, as its bucket's middle, kept within the
    // exact least and most.
    double QuantileMs(double q) const;
    RttSummary Summary() const;

    static int BucketOf(uint64_t us);
    // The bucket's middle, in microseconds.
    static double MiddleUs(int bucket);

private:
    std::array<uint32_t, kBuckets> FCounts{};
    uint32_t FCount = 0;
    int64_t FMinNs = 0, FMaxNs = 0;
};

} // namespace zel::commission
