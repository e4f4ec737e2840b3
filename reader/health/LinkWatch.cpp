#include "reader/health/LinkWatch.h"

#include "comm/EventPump.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zel::commission {

namespace {

// How often a sleep between rounds looks for a stop request: a stop is a flag, not an event.
constexpr uint32_t kStopLookMs = 50;
constexpr double kNsPerMs = 1e6;

ModelChoice ChoiceOf(std::optional<Model> model, ModelChoice asked) {
    if (!model)
        return asked;
    return *model == Model::T ? ModelChoice::T : ModelChoice::Std;
}

class Watch {
public:
    Watch(ReaderBus& bus, const std::vector<int>& readers, const WatchRequest& request)
        : FBus(bus), FRequest(request) {
        for (int n : readers) {
            WatchReader r;
            r.reader = n;
            FReaders.push_back(r);
        }
        FRtt.resize(FReaders.size());
        FSeen.resize(FReaders.size());
        FModels.resize(FReaders.size());
        FTurnAt.resize(FReaders.size());
        FMayBeLate.resize(FReaders.size());
    }

    void Run(const std::function<bool()>& stop, const std::function<void(WatchTick)>& tick) {
        FStop = stop;
        FClock.start();
        FBus.Session().AlsoRecordInto(FStats.get());
        bool owed = false; // turns since the last tick
        for (int round = 1; FRequest.count == 0 || round <= FRequest.count; ++round) {
            const qint64 began = FClock.elapsed();
            for (size_t i = 0; i < FReaders.size() && Turn(i); ++i)
                owed = true;
            if (Stopped())
                break;
            tick(Tick(round));
            owed = false;
            if (round == FRequest.count)
                break;
            SleepUntil(began + FRequest.intervalMs);
            if (Stopped())
                break;
        }
        FBus.Session().AlsoRecordInto(nullptr);
        if (owed) // a round cut short by the stop: what it measured still counts
            tick(Tick(FRound + 1));
    }

private:
    bool Stopped() const { return (FStop && FStop()) || FBus.Session().LinkLost().has_value(); }

    void SleepUntil(qint64 dueMs) {
        for (;;) {
            const qint64 left = dueMs - FClock.elapsed();
            if (left <= 0 || Stopped())
                return;
            WaitUntil([this] { return Stopped(); },
                      static_cast<uint32_t>(std::min<qint64>(left, kStopLookMs)));
        }
    }

    // False when stopped before the probe went out.
    bool Turn(size_t i) {
        WatchReader& r = FReaders[i];
        // A reply that missed its limit may still come, and would look like the answer to the
        // next probe of the same reader: that one waits until the protocol's own limit for the
        // lost one has passed.
        if (FMayBeLate[i])
            SleepUntil(FTurnAt[i] + kProtocolProbeMs);
        if (Stopped())
            return false;
        FTurnAt[i] = FClock.elapsed();
        auto hit =
            FBus.Session().Probe(r.reader, ChoiceOf(FModels[i], FRequest.model), FRequest.probeMs);
        const ReaderSession::Answer answer = FBus.Session().LastAnswer();
        FMayBeLate[i] = answer == ReaderSession::Answer::None;
        // A reply refused (a bad checksum) shows a reader there, but the turn is lost.
        if (hit && answer != ReaderSession::Answer::Valid)
            hit.reset();
        ++r.sent;
        r.lastAnswered = hit.has_value();
        r.lastRttMs.reset();
        if (hit) {
            ++r.answered;
            FModels[i] = hit->model;
            r.lastRttMs = hit->rttMs;
            FRtt[i].Add(static_cast<int64_t>(hit->rttMs * kNsPerMs));
            r.rtt = FRtt[i].Summary();
        }
        // Counted from the link's own record: a garbled tail that came after the turn ended
        // is charged to the turn it belonged to, at this reader's next look.
        const ReaderLinkStats now = FStats->Snapshot().readers[static_cast<size_t>(r.reader)];
        Seen& seen = FSeen[i];
        r.badChecksum += now.Refused(RefusalCause::Checksum) - seen.checksum;
        if (now.strayBytes > seen.strayBytes) {
            ++r.garbled;
            r.garbledBytes += now.strayBytes - seen.strayBytes;
        }
        seen = {now.Refused(RefusalCause::Checksum), now.strayBytes};
        return true;
    }

    WatchTick Tick(int round) {
        FRound = round;
        WatchTick t;
        t.bus = FBus.Port().label;
        t.round = round;
        t.elapsedS = static_cast<double>(FClock.elapsed()) / 1000.0;
        t.readers = FReaders;
        return t;
    }

    struct Seen {
        uint32_t checksum = 0;
        uint32_t strayBytes = 0;
    };

    ReaderBus& FBus;
    const WatchRequest& FRequest;
    std::function<bool()> FStop;
    QElapsedTimer FClock;
    std::vector<WatchReader> FReaders;
    std::vector<RttHistogram> FRtt;
    std::vector<Seen> FSeen;
    std::vector<std::optional<Model>> FModels;
    std::vector<qint64> FTurnAt;  // when each reader's last probe went out
    std::vector<bool> FMayBeLate; // ...and it had no reply in time
    int FRound = 0;
    // Large (fixed arrays): kept off the bus thread's stack.
    std::unique_ptr<LinkStats> FStats = std::make_unique<LinkStats>();
};

} // namespace

void WatchBus(ReaderBus& bus, const std::vector<int>& readers, const WatchRequest& request,
              const std::function<bool()>& stop, const std::function<void(WatchTick)>& tick) {
    Watch(bus, readers, request).Run(stop, tick);
}

QString LossText(const WatchReader& r) {
    const LossMargin m = r.Margin();
    return QStringLiteral("lost %1 % (%2\u2013%3 %)")
        .arg(r.LostPct(), 0, 'f', 1)
        .arg(m.lowPct, 0, 'f', 1)
        .arg(m.highPct, 0, 'f', 1);
}

} // namespace zel::commission
