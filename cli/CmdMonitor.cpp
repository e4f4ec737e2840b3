// monitor: print what passes on a bus, sending nothing.
#include "cli/Commands.h"

namespace zel::cli {

int RunMonitor(const CliOptions& o, Console& console) {
    BusRun run(o, console);
    console.Note("listening; Ctrl-C ends");
    run.Run(
        [](commission::ReaderBus& bus, BusContext& c) { bus.Listen([&c] { return c.Stopped(); }); },
        0);
    // Ctrl-C (or SIGTERM, SIGHUP) is how a monitor ends.
    const ExitCode code = run.Exit(false);
    return ToInt(IsStopCode(code) ? ExitCode::Ok : code);
}

} // namespace zel::cli
