#pragma once
// How long a scan waits for each probe's answer, chosen from what the bus shows. On a serial
// line of known pace a probe waits until a reply could have begun: the request's bytes, the
// reply's first byte and the readers' turnaround seen so far. Over a network link the limit is
// never less than a margin and half as long again as the slowest round trip seen. Either way a
// reply that has begun is waited for to its frame's end at the readers' line's pace. A reader
// slower than that is still found: its late or cut reply names it, and the scan probes that
// number again with the protocol's own limit.

#include "reader/ReaderSession.h"

#include <cstdint>
#include <optional>

namespace zel::commission {

class ScanPacer {
public:
    // Network links: until a reader has answered, nothing is known of the bus but its line.
    static constexpr uint32_t kFirstLimitMs = 100;
    // Added to what the line needs: the far end's turnaround and the system's scheduling.
    static constexpr uint32_t kMarginMs = 10;
    // The slowest round trip (or turnaround) seen, times this (in tenths), is allowed for.
    static constexpr uint32_t kRttTenths = 15;
    // Serial lines: past a reply's first possible byte, this much for the system's scheduling...
    static constexpr double kBeginMarginMs = 2.0;
    // ...and at least this much for a reader's turnaround, before one has been seen.
    static constexpr double kMinTurnaroundMs = 0.5;
    // A reply that has begun is cut when it stalls this many byte times (and the margin) past
    // the end its frame would have at the line's pace.
    static constexpr uint32_t kGapBytes = 3;
    // A turnaround seen on a second probe counts for the rest only up to this: a reader that
    // slow is the odd one, and it does not slow the scan of every other number.
    static constexpr double kMaxLearnedTurnaroundMs = 50.0;

    // `lineByteUs`: how long one byte takes on the line (0 for a network link); `fixedMs`: the
    // user's own limit, used as it is.
    ScanPacer(uint32_t lineByteUs, std::optional<uint32_t> fixedMs);

    // How the next probe waits.
    ProbeWait Wait() const;
    // The limit of a network link or the user's; on a serial line, what the line and the
    // slowest round trip ask for when a probe waits for the whole reply.
    uint32_t LimitMs() const;
    // A probe under Wait() may give up before the protocol's limit: its reply may come late.
    bool Shortened() const;
    // A reader answered a probe under Wait() in rttMs...
    void Answered(double rttMs);
    // ...or a second probe with the protocol's limit.
    void AnsweredLate(double rttMs);
    // What a probe and its reply take on the line alone.
    uint32_t LineNeedMs() const;

private:
    double TurnaroundMs(double rttMs) const;

    uint32_t FLineByteUs;
    std::optional<uint32_t> FFixedMs;
    double FSlowestMs = -1;
    double FSlowestTurnaroundMs = 0;
};

} // namespace zel::commission
