#pragma once
// A live link check of one bus: each reader of a list probed once a round, a round every
// interval, until stopped or a number of rounds is done, with running counters after each
// round (sent, answered, lost with its margin, bad checksums, garbled turns, round trips) so
// that an installer can move a cable and see the effect. Between rounds it sleeps in the
// bus thread's event loop. Runs on the bus's own thread, as any reader operation.

#include "reader/ReaderBus.h"
#include "reader/RttHistogram.h"
#include "reader/health/BusHealth.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace zel::commission {

inline constexpr uint32_t kDefaultWatchIntervalMs = 1000;
inline constexpr uint32_t kMinWatchIntervalMs = 100;
inline constexpr uint32_t kMaxWatchIntervalMs = 60000;
inline constexpr int kMaxWatchCount = 1000000;

struct WatchRequest {
    std::vector<int> numbers;
    // Each bus's numbers (the site view's selection); a bus missing here takes `numbers`.
    std::map<QString, std::vector<int>> perBus;
    uint32_t intervalMs = kDefaultWatchIntervalMs;
    int count = 0; // rounds; 0 until stopped
    ModelChoice model = ModelChoice::Both;
    uint32_t probeMs = kProtocolProbeMs; // a reply after it is lost
};

// One reader's counters since the watch began.
struct WatchReader {
    int reader = 0;
    uint32_t sent = 0;     // turns: a probe each round
    uint32_t answered = 0; // in time and believed
    uint32_t badChecksum = 0;
    uint32_t garbled = 0;      // turns in which bytes arrived that never became a frame
    uint32_t garbledBytes = 0; // those bytes
    bool lastAnswered = false;
    std::optional<double> lastRttMs; // the last turn's, when it was answered
    RttSummary rtt;                  // of every answered turn

    uint32_t Lost() const { return sent - answered; }
    double LostPct() const { return sent == 0 ? 0 : 100.0 * Lost() / sent; }
    LossMargin Margin() const { return WilsonMargin(Lost(), sent); }
};

// What a watch of one bus shows after a round.
struct WatchTick {
    QString bus;
    int round = 0; // rounds done, from 1
    double elapsedS = 0;
    std::vector<WatchReader> readers; // in the order asked
};

// Rounds until `stop` says so or request.count are done; `tick` after each round.
void WatchBus(ReaderBus& bus, const std::vector<int>& readers, const WatchRequest& request,
              const std::function<bool()>& stop, const std::function<void(WatchTick)>& tick);

// "lost 50.0 % (30.0-70.0 %)"
QString LossText(const WatchReader& r);

} // namespace zel::commission
