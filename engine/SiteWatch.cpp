// The site engine's live link check: a watch of each bus on its own thread, its rounds passed
// to the face as they come.
#include "engine/SiteEngine.h"
#include "engine/SiteJobs.h"

#include <algorithm>

namespace zel::commission {

Started SiteEngine::Watch(const WatchRequest& request, QStringList buses) {
    bool any = !request.numbers.empty();
    for (const auto& [bus, numbers] : request.perBus) {
        any = any || !numbers.empty();
        if (!buses.contains(bus))
            buses << bus;
    }
    if (!any)
        return SiteRefusal{RefusalKind::Usage, "no readers to watch"};
    if (auto refused = BeginOn(SiteOp::Watch, buses))
        return *refused;
    // No total: a watch runs until stopped, and its face shows counters, not a bar.
    Launch([request](BusJob& job) { WatchJob(job, request); }, 0);
    return Begun();
}

void BusJob::Watched(WatchTick tick) {
    FEngine.Post([engine = &FEngine, tick = std::move(tick)]() mutable {
        std::vector<WatchTick>& kept = engine->FRun->FOutcome.watched;
        auto at = std::find_if(kept.begin(), kept.end(),
                               [&](const WatchTick& t) { return t.bus == tick.bus; });
        if (at == kept.end())
            at = kept.insert(at, std::move(tick));
        else
            *at = std::move(tick);
        const WatchTick& shown = *at;
        emit engine->FRun->watched(shown);
    });
}

void WatchJob(BusJob& job, const WatchRequest& request) {
    const auto mine = request.perBus.find(job.Label());
    const std::vector<int>& readers = mine != request.perBus.end() ? mine->second : request.numbers;
    WatchBus(
        job.Bus(), readers, request, [&job] { return job.Stopped(); },
        [&job](WatchTick tick) {
            tick.bus = job.Label();
            job.Watched(std::move(tick));
        });
}

} // namespace zel::commission
