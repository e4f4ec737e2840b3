#include "reader/health/HealthCheck.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace zel::commission {

namespace {

// After the last probe: a second copy of a reply comes within this.
constexpr uint32_t kSecondCopyMs = 60;
// After a probe that got nothing: how long a late reply is waited for at most.
constexpr uint32_t kLateGraceMs = 150;

ModelChoice ChoiceOf(std::optional<Model> model) {
    if (!model)
        return ModelChoice::Both;
    return *model == Model::T ? ModelChoice::T : ModelChoice::Std;
}

class Check {
public:
    Check(ReaderBus& bus, const std::vector<int>& readers, const HealthOptions& options)
        : FBus(bus), FReaders(readers), FOptions(options) {}

    BusHealth Run() {
        Learn();
        const int total = FOptions.rounds * static_cast<int>(FReaders.size());
        int done = 0;
        bool stopped = false;
        for (int round = 0; round < FOptions.rounds && !stopped; ++round)
            for (int n : FReaders) {
                if ((stopped = Stopped()))
                    break;
                Exchange(n);
                if (FOptions.progress)
                    FOptions.progress(++done, total);
            }
        // A reader that sends its reply twice shows it only after the copy came: the last
        // probe's too.
        if (!stopped && done > 0)
            FBus.Session().WaitQuiet(kSecondCopyMs, kSecondCopyMs + FOptions.limitMs);
        FBus.Session().AlsoRecordInto(nullptr);
        BusHealth h = JudgeBus(FBus.Port().label, Inputs(), FAll->Snapshot().bus, FOptions.limitMs);
        h.stopped = stopped;
        return h;
    }

private:
    uint32_t LateGraceMs() const { return std::min(FOptions.limitMs, kLateGraceMs); }

    bool Stopped() const { return (FOptions.stop && FOptions.stop()) || FBus.Session().LinkLost(); }

    // Which probe each reader answers, so that a reader of the other group is not counted as
    // losing every first probe. Not recorded.
    void Learn() {
        for (int n : FReaders) {
            if (FOptions.model != ModelChoice::Both) {
                FModels[n] = FOptions.model == ModelChoice::T ? Model::T : Model::Std;
                continue;
            }
            if (Stopped())
                return;
            const auto hit = FBus.Session().Probe(n, ModelChoice::Both, FOptions.limitMs);
            FModels[n] = hit ? std::optional(hit->model) : std::nullopt;
        }
    }

    void Exchange(int n) {
        FBus.Session().AlsoRecordInto(FAll.get(), FProbes.get());
        const auto hit = FBus.Session().Probe(n, ChoiceOf(FModels[n]), FOptions.limitMs);
        if (hit && !FModels[n])
            FModels[n] = hit->model;
        // A reply that comes after the limit must land outside this reader's next turn, else it
        // is taken for the next reply and the reader seems in time but slow.
        if (!hit && !Stopped())
            FBus.Session().WaitQuiet(FOptions.limitMs + LateGraceMs(),
                                     FOptions.limitMs + 2 * LateGraceMs());
        if (FOptions.read && FModels[n] && !Stopped()) {
            FBus.Session().AlsoRecordInto(FAll.get(), FReads.get());
            FBus.Session().Read(n);
        }
    }

    std::vector<ReaderHealthInput> Inputs() const {
        const LinkSnapshot probes = FProbes->Snapshot();
        const LinkSnapshot reads = FReads->Snapshot();
        std::vector<ReaderHealthInput> in;
        for (int n : FReaders) {
            ReaderHealthInput r;
            r.reader = n;
            r.probes = probes.readers[static_cast<size_t>(n)];
            if (FOptions.read)
                r.reads = reads.readers[static_cast<size_t>(n)];
            in.push_back(r);
        }
        return in;
    }

    ReaderBus& FBus;
    const std::vector<int>& FReaders;
    const HealthOptions& FOptions;
    std::map<int, std::optional<Model>> FModels;
    // Large (fixed arrays): kept off the bus thread's stack.
    std::unique_ptr<LinkStats> FAll = std::make_unique<LinkStats>();
    std::unique_ptr<LinkStats> FProbes = std::make_unique<LinkStats>();
    std::unique_ptr<LinkStats> FReads = std::make_unique<LinkStats>();
};

} // namespace

BusHealth CheckBusHealth(ReaderBus& bus, const std::vector<int>& readers,
                         const HealthOptions& options) {
    return Check(bus, readers, options).Run();
}

} // namespace zel::commission
