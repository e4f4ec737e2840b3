// The site engine's line check: one bus, locked and opened like any run's, searched setting by
// setting on its own thread; what was tried comes to the face as the run's outcome.
#include "engine/SiteEngine.h"
#include "engine/SiteJobs.h"

namespace zel::commission {

Started SiteEngine::LineCheck(const LineSearchRequest& request, const QString& bus) {
    if (Working())
        return SiteRefusal{RefusalKind::Busy, "the site is working already"};
    // Said before the bus is locked or anything is sent.
    if (const auto port = FBuses.PortOf(bus); port && port->kind == PortSpec::Kind::Tcp)
        return SiteRefusal{RefusalKind::Usage, CannotSetLine(*port)};
    if (auto refused = BeginOn(SiteOp::Line, {bus}))
        return *refused;
    Launch([request](BusJob& job) { LineJob(job, request); },
           static_cast<int>(LineSearchOrder().size()));
    return Begun();
}

void BusJob::LineSearched(LineSearchOutcome outcome) {
    FEngine.Post([engine = &FEngine, outcome = std::move(outcome)]() mutable {
        for (const LineTry& t : outcome.Answering())
            engine->FRun->FOutcome.answered += static_cast<int>(t.found.size());
        engine->FRun->FOutcome.lines.push_back(std::move(outcome));
    });
}

void LineJob(BusJob& job, const LineSearchRequest& request) {
    LineSearchHooks hooks;
    hooks.stop = [&job] { return job.StopRequested(); };
    hooks.trying = [&job](const TLineSettings& line, int index) {
        if (index > 0)
            job.Control().Step(); // the setting before is done
        job.Say(NoteLevel::Detail, "trying " + LineText(line));
    };
    hooks.found = [&job](const TLineSettings& line, const LineFound& f) {
        job.Say(NoteLevel::Detail,
                QStringLiteral("reader %1 answers at %2").arg(f.reader).arg(LineText(line)));
    };
    LineSearchOutcome outcome = SearchLine(job.Bus(), request, hooks);
    if (!outcome.tried.empty())
        job.Control().Step();
    job.LineSearched(std::move(outcome));
}

} // namespace zel::commission
