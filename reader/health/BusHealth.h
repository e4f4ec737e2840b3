#pragma once
// The health of a bus judged from its link statistics: for each reader a verdict (good,
// marginal, bad) with the reason and a fix in words, and for the bus a verdict with what the
// pattern across its readers points to: losses past one reader (a cable or terminator), bad
// checksums or garbled turns everywhere (the line's speed or format), one reader slow or late,
// near the limit, several readers at one number, one reader answering for another number. Each
// loss is judged with its margin. Says nothing of readers that were not asked. Pure: no I/O, no
// widgets; both faces show what it says.

#include "reader/LinkStats.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace zel::commission {

enum class Verdict { Good, Marginal, Bad };
const char* VerdictName(Verdict verdict); // "good", "marginal", "bad"

// The lines the verdicts are drawn at, named so that the help can print them.
namespace health {
// At most this share of a reader's requests lost (late, unanswered or refused): good.
inline constexpr double kGoodLostPct = 1.0;
// At least this share lost: bad.
inline constexpr double kBadLostPct = 20.0;
// A reader is slow when its median round trip is this many times the others' typical one...
inline constexpr double kSlowFactor = 3.0;
// ...and at least this much longer.
inline constexpr double kSlowMarginMs = 20.0;
// Erratic: its 95th percentile this many times its median, and at least kSlowMarginMs above.
inline constexpr double kErraticFactor = 3.0;
// Bad checksums or garbled replies at this share of the answering readers (and at two at
// least): the line's format, not a reader.
inline constexpr double kEverywhereShare = 0.75;
// A second whole reply to one request, this often at one number: several readers answer there.
inline constexpr uint32_t kSeveralReplies = 2;
// Losses past one reader: of the readers from the first that loses on, at least this share
// lose, and at least two.
inline constexpr double kSegmentShare = 0.6;
// Stray bytes on the bus (noise) for at least this share of its frames.
inline constexpr double kNoisyShare = 0.05;
// A round trip at this share of the limit or more: near it, a little slower and it is late.
inline constexpr double kNearLimitShare = 0.8;
// A reader's turns mostly garbled: more garbled than answered, and this share of its requests.
inline constexpr double kGarbledTurnsShare = 0.25;
// The losses' margins: a Wilson interval at 95 % confidence.
inline constexpr double kConfidenceZ = 1.96;
// Round trips this close together (95th percentile over the least) are the same every time.
inline constexpr double kSteadySpread = 1.05;
} // namespace health

// The interval of a share k of n at 95 % confidence, in percent.
struct LossMargin {
    double lowPct = 0, highPct = 0;
};
LossMargin WilsonMargin(uint32_t k, uint32_t n);

// A reader's exchanges in a check: its probes, and its parameter reads when they were asked.
struct ReaderHealthInput {
    int reader = 0;
    ReaderLinkStats probes;
    std::optional<ReaderLinkStats> reads;
};

struct ReaderHealth {
    int reader = 0;
    ReaderLinkStats probes;
    std::optional<ReaderLinkStats> reads;
    Verdict verdict = Verdict::Good;
    QString advice; // empty when good: "loses 10 %: check the cable and the terminator after 16"

    // Over probes and reads together (round trips are the probes' alone).
    uint32_t Sent() const;
    uint32_t Answered() const;
    double LostPct() const;
    uint32_t BadChecksums() const;
    uint32_t Garbled() const; // refused for a checksum or a length: bytes damaged on the line
    uint32_t Late() const;
    uint32_t StrayFrames() const;
    uint32_t GarbledTurns() const;
    uint32_t StrayBytes() const;
    LossMargin Margin() const; // of LostPct()
};

struct BusHealth {
    QString bus;
    std::vector<ReaderHealth> readers;
    BusLinkStats link;
    Verdict verdict = Verdict::Good;
    QStringList advice; // each finding with its fix, the weightiest first
    bool anyAnswered = false;
    bool stopped = false; // the check was stopped before its last round
    uint32_t limitMs = 0; // a reply after this was late; 0: not known
};

// Names a reader of a bus in a verdict: its door where a plan is known, else its number.
using ReaderNaming = std::function<QString(const QString& bus, int reader)>;
// A verdict on each reader that is not good, naming it first: "Server room (Riser B, 27) loses
// 15 % (...): check its cable"; the rules stay those of JudgeBus.
QStringList ReaderVerdictLines(const BusHealth& bus, const ReaderNaming& name);

// Judges the readers of one bus from what their exchanges showed; `readers` in any order. The
// result holds the readers that were asked at all, by number.
BusHealth JudgeBus(const QString& bus, std::vector<ReaderHealthInput> readers,
                   const BusLinkStats& link, uint32_t limitMs = 0);

} // namespace zel::commission
