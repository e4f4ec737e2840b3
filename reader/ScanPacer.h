#pragma once
// How long a scan waits for each probe's answer, chosen from what the bus shows: never less
// than the line needs to carry a request and its reply, and a margin above the slowest round
// trip seen so far. A reader slower than that is still found: its late reply names it, and the
// scan probes that number again with the protocol's own limit.

#include <cstdint>
#include <optional>

namespace zel::commission {

class ScanPacer {
public:
    // Until a reader has answered, nothing is known of the bus but its line.
    static constexpr uint32_t kFirstLimitMs = 100;
    // Added to what the line needs: the far end's turnaround and the system's scheduling.
    static constexpr uint32_t kMarginMs = 10;
    // The slowest round trip seen, times this (in tenths), is the limit.
    static constexpr uint32_t kRttTenths = 15;

    // `lineByteUs`: how long one byte takes on the line (0 for a network link); `fixedMs`: the
    // user's own limit, used as it is.
    ScanPacer(uint32_t lineByteUs, std::optional<uint32_t> fixedMs);

    uint32_t LimitMs() const;
    void Answered(double rttMs);
    // What a probe and its reply take on the line alone.
    uint32_t LineNeedMs() const;

private:
    uint32_t FLineByteUs;
    std::optional<uint32_t> FFixedMs;
    double FSlowestMs = -1;
};

} // namespace zel::commission
