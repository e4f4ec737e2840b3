/*
 * Looks for the serial setting at which a bus's readers answer. SearchLine runs a LineSearcher,
 * which takes the settings of LineSearchOrder in turn, sets the line, probes the requested numbers
 * with a wait fitted to the byte time, and then asks late repliers again with a longer limit. It
 * ends early on a stop, a lost link or enough readers found, and puts the line back to
 * kReadersLine unless the link is lost.
 */
#include "reader/LineSearch.h"

#include "protocol/Frame.h"
#include "reader/ScanPacer.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace zel::commission {

namespace {

constexpr uint32_t kSpeeds[] = {9600, 19200, 38400, 57600, 115200, 4800, 2400, 1200};
constexpr double kUsPerMs = 1000.0;
constexpr double kStartBits = 1;
constexpr double kRequestBytes = static_cast<double>(frame::kOverhead);

struct Format {
    uint8_t parity;
    uint8_t stopBits;
};
// The readers' own format first; then the commonest of converters and other devices.
constexpr Format kFormats[] = {
    {TLineSettings::kParityNone, TLineSettings::kStopTwo},
    {TLineSettings::kParityNone, TLineSettings::kStopOne},
    {TLineSettings::kParityEven, TLineSettings::kStopOne},
    {TLineSettings::kParityOdd, TLineSettings::kStopOne},
};

// How a probe waits at `line`: until a reply could have begun (the request, a reply's first
// byte and a turnaround), a begun reply to its frame's end at the line's pace.
ProbeWait WaitAt(const TLineSettings& line, bool converter) {
    // At 9600 8N2 a byte has 11 bits and takes about 1.146 ms; at 1200 it takes about 9.17 ms, so
    // the limits grow as the line slows. Each value is rounded up so that a wait is never cut
    // below what was computed.
    const double byteMs = LineByteUs(line) / kUsPerMs;
    ProbeWait w;
    w.limitMs = static_cast<uint32_t>(std::ceil((kRequestBytes + 1) * byteMs + kLineTurnaroundMs));
    if (converter)
        w.limitMs += kConverterMarginMs;
    w.byteUs = static_cast<uint32_t>(std::ceil(LineByteUs(line)));
    w.marginMs =
        static_cast<uint32_t>(std::ceil(ScanPacer::kGapBytes * byteMs + ScanPacer::kBeginMarginMs));
    return w;
}

// Keeps references to the bus, the request and the hooks, so it must not outlive them. FFound
// gathers readers over the whole search, while each LineTry lists those of its own setting.
class LineSearcher {
public:
    LineSearcher(ReaderBus& bus, const LineSearchRequest& request, const LineSearchHooks& hooks)
        : FBus(bus), FRequest(request), FHooks(hooks), FConverter(IsNetwork(bus.Port())) {}

    LineSearchOutcome Run() {
        LineSearchOutcome out;
        if (!FBus.CanSetLine()) {
            out.refusal = CannotSetLine(FBus.Port());
            return out;
        }
        const std::vector<TLineSettings> order = LineSearchOrder();
        for (size_t i = 0; i < order.size() && !out.stopped; ++i) {
            if (Stopped()) {
                out.stopped = true;
                break;
            }
            if (FHooks.trying)
                FHooks.trying(order[i], static_cast<int>(i));
            out.tried.push_back(Try(order[i]));
            // A stop seen during the last setting is not counted, since no further setting was
            // left to try.
            out.stopped = Stopped() && i + 1 < order.size();
            // Tested after a setting is finished, so its remaining numbers are still probed.
            // FFound is a set: a reader that answers at two settings counts once.
            if (FRequest.stopAfter > 0 && static_cast<int>(FFound.size()) >= FRequest.stopAfter)
                break;
        }
        if (const auto lost = FBus.Session().LinkLost())
            out.linkLost = *lost;
        // Also done after a stop; with the link lost there is no line to set, and restored stays
        // false.
        out.restored = out.linkLost.isEmpty() && FBus.SetLine(kReadersLine);
        return out;
    }

private:
    bool Stopped() const { return (FHooks.stop && FHooks.stop()) || FBus.Session().LinkLost(); }

    LineTry Try(const TLineSettings& line) {
        LineTry t;
        t.line = line;
        t.taken = FBus.SetLine(line);
        // A setting that was not taken stays in the list of tries, with no frames and no floor
        // time.
        if (!t.taken)
            return t;
        const ProbeWait wait = WaitAt(line, FConverter);
        // The bus's own counter is compared before and after, so the repeated probes below are
        // included.
        const int framesBefore = FBus.FramesSent();
        FBus.Session().TakeLateReaders(); // what came late at the setting before names nobody here
        std::set<int> found;
        for (const int n : FRequest.numbers) {
            if (Stopped())
                break;
            if (!FConverter)
                FBus.Session().WaitQuiet(wait.marginMs, kProtocolProbeMs);
            if (const auto hit = FBus.Session().Probe(n, FRequest.model, wait))
                Found(t, found, n, *hit);
        }
        // A reader that answered after the short limit named itself: once more with the
        // protocol's own, so a slow reader is not missed at its own setting.
        for (const int n : FBus.Session().TakeLateReaders()) {
            // A late reply can come from a number that was not asked for, or from a reader found
            // since; neither is probed again.
            const bool listed = std::find(FRequest.numbers.begin(), FRequest.numbers.end(), n) !=
                                FRequest.numbers.end();
            if (Stopped() || !listed || found.count(n))
                continue;
            FBus.Session().WaitQuiet(wait.marginMs, kProtocolProbeMs);
            // Only the time for a reply to begin is longer; the pace within a frame stays that of
            // the line.
            const ProbeWait patient{kProtocolProbeMs, wait.byteUs, wait.marginMs};
            if (const auto hit = FBus.Session().Probe(n, FRequest.model, patient))
                Found(t, found, n, *hit);
        }
        t.frames = FBus.FramesSent() - framesBefore;
        t.floorMs = t.frames * (kRequestBytes + 1) * LineByteUs(line) / kUsPerMs;
        return t;
    }

    void Found(LineTry& t, std::set<int>& found, int n, const ProbeHit& hit) {
        found.insert(n);
        FFound.insert(n);
        t.found.push_back({n, hit});
        // The reference passed is good only during the call, as a later push_back may move the
        // elements.
        if (FHooks.found)
            FHooks.found(t.line, t.found.back());
    }

    ReaderBus& FBus;
    const LineSearchRequest& FRequest;
    const LineSearchHooks& FHooks;
    const bool FConverter;
    std::set<int> FFound;
};

} // namespace

QString CannotSetLine(const PortSpec& port) {
    return port.label +
           ": a plain TCP connection cannot set the converter's serial line, so the line cannot "
           "be searched: connect with rfc2217://" +
           port.host + ":" + QString::number(port.tcpPort) + " (the converter's RFC 2217 port)";
}

std::vector<TLineSettings> LineSearchOrder() {
    std::vector<TLineSettings> order;
    // Speed is the outer loop, so all four formats are tried at 9600 before 19200 begins: 8 speeds
    // by 4 formats make 32 settings.
    for (const uint32_t baud : kSpeeds)
        for (const Format& f : kFormats)
            order.push_back({baud, 8, f.parity, f.stopBits});
    return order;
}

// 19200 8E1 has 1 + 8 + 1 + 1 = 11 bits, about 573 microseconds. A speed of 0 gives 0 instead of a
// division by zero.
double LineByteUs(const TLineSettings& line) {
    const double parity = line.parity == TLineSettings::kParityNone ? 0 : 1;
    const double stop = line.stopBits == TLineSettings::kStopTwo ? 2 : 1;
    const double bits = kStartBits + line.dataBits + parity + stop;
    return line.baud ? bits * 1e6 / line.baud : 0;
}

QString LineText(const TLineSettings& line) {
    return QString::number(line.baud) + " " + QString::fromStdString(line.Format());
}

std::vector<LineTry> LineSearchOutcome::Answering() const {
    std::vector<LineTry> out;
    for (const LineTry& t : tried)
        if (!t.found.empty())
            out.push_back(t);
    return out;
}

double LineSearchOutcome::FloorMs() const {
    double sum = 0;
    for (const LineTry& t : tried)
        sum += t.floorMs;
    return sum;
}

LineSearchOutcome SearchLine(ReaderBus& bus, const LineSearchRequest& request,
                             const LineSearchHooks& hooks) {
    return LineSearcher(bus, request, hooks).Run();
}

} // namespace zel::commission
