#include "reader/Scan.h"

#include <algorithm>
#include <set>

namespace zel::commission {

namespace {

class Scanner {
public:
    Scanner(ReaderBus& bus, const std::vector<int>& numbers, ModelChoice model, ScanPacer& pacer,
            const ScanHooks& hooks)
        : FBus(bus), FNumbers(numbers), FModel(model), FPacer(pacer), FHooks(hooks) {}

    void Run() {
        for (int n : FNumbers) {
            if (Stopped())
                return;
            Probe(n, FPacer.Wait());
            FProbed.insert(n);
            if (FHooks.probed)
                FHooks.probed(n);
            RetryLate();
        }
        // The last numbers' replies may still be on their way.
        if (!Stopped() && FPacer.Shortened()) {
            FBus.Session().WaitLastReplies();
            RetryLate();
        }
    }

private:
    bool Stopped() const { return (FHooks.stop && FHooks.stop()) || FBus.Session().LinkLost(); }

    // `paced`: the probe ran under the pacer's limit. A reader found only on a second probe
    // with the protocol's limit does not slow the rest of the scan: its kind is caught late.
    void Probe(int n, const ProbeWait& wait, bool paced = true) {
        // On a half-duplex line no request goes out while a reply may still be arriving.
        if (FBus.LineByteUs() > 0)
            FBus.Session().WaitQuiet(wait.marginMs, kProtocolProbeMs);
        const auto hit = FBus.Session().Probe(n, FModel, wait);
        if (!hit)
            return;
        FFound.insert(n);
        if (paced)
            FPacer.Answered(hit->rttMs);
        else
            FPacer.AnsweredLate(hit->rttMs);
        if (FHooks.found)
            FHooks.found(n, *hit);
    }

    // A reply that came after its limit names its reader: that number, if the scan has probed
    // it and not found it, is probed again with the protocol's own limit once the line is quiet.
    void RetryLate() {
        for (int round = 0; round < kMaxRetryRounds; ++round) {
            const std::vector<int> late = FBus.Session().TakeLateReaders();
            bool retried = false;
            for (int n : late) {
                if (Stopped() || !FProbed.count(n) || FFound.count(n) || FRetried.count(n))
                    continue;
                FRetried.insert(n);
                FBus.Session().WaitQuiet(kQuietAfterLateMs + FPacer.LineNeedMs(), kProtocolProbeMs);
                Probe(n, ProbeWait{kProtocolProbeMs}, false);
                retried = true;
            }
            if (!retried)
                return;
        }
    }

    static constexpr int kMaxRetryRounds = 4;
    ReaderBus& FBus;
    const std::vector<int>& FNumbers;
    ModelChoice FModel;
    ScanPacer& FPacer;
    const ScanHooks& FHooks;
    std::set<int> FProbed, FFound, FRetried;
};

} // namespace

void ScanBus(ReaderBus& bus, const std::vector<int>& numbers, ModelChoice model, ScanPacer& pacer,
             const ScanHooks& hooks) {
    Scanner(bus, numbers, model, pacer, hooks).Run();
}

} // namespace zel::commission
