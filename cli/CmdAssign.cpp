// assign: new readers that all answer at one number, numbered one by one as they come.
#include "cli/CommandOptions.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/ReaderChanges.h"

#include <QThread>

#include <algorithm>

namespace zel::cli {

using namespace commission;

namespace {

constexpr int kPollGapMs = 200;          // between two polls of assign's --from number
constexpr int kAssignFailuresInARow = 3; // then assign gives up on a reader that refuses

} // namespace

// --from N and the --numbers to hand out; N itself is never handed out.
void ParseAssign(const CommandArgs& p, CliOptions& o) {
    o.from = ToInt(Required(p, kFrom), 1, 255, "--from");
    o.numbers = ToList(Required(p, kNumbers), "--numbers");
    std::erase(o.numbers, o.from);
}

int RunAssign(const CliOptions& o, Console& console) {
    BusRun run(o, console);
    console.Note(QStringLiteral("waiting for readers at %1; connect them one at a time "
                                "(Ctrl-C ends)")
                     .arg(o.from));
    run.Run(
        [](ReaderBus& bus, BusContext& c) {
            const CliOptions& o = c.Options();
            size_t next = 0;
            int failuresInARow = 0;
            while (next < o.numbers.size() && !c.Stopped()) {
                const auto hit = bus.Probe(o.from, o.model, o.timeoutMs);
                if (!hit) {
                    QThread::msleep(kPollGapMs);
                    continue;
                }
                const int to = o.numbers[next];
                bool recorded = false;
                const RenumberOutcome r =
                    Renumber(bus, c, JournalKind::Assign, o.from, to, recorded);
                if (!recorded) {
                    ++c.Outcome().failed;
                    c.Out().Error(c.Bus() + ": " + ReaderName(o.from) + ": " + r.error);
                    break;
                }
                if (r.status == RenumberOutcome::Status::Several) {
                    // All of them would take the number: nothing is sent until one is left.
                    c.Outcome().refused = true;
                    c.Out().Error(c.Bus() + ": " + r.error);
                    break;
                }
                if (r.status == RenumberOutcome::Status::Occupied) {
                    // Numbers somebody already answers to, by either probe, are passed over.
                    c.Out().Note(QStringLiteral("%1: %2 already answers; skipped")
                                     .arg(c.Bus(), ReaderName(to)));
                    c.Control().Step();
                    ++next;
                    continue;
                }
                const QString& error = r.error;
                QJsonObject row{{"reader", to}, {"from", o.from}, {"model", ModelName(hit->model)}};
                if (error.isEmpty()) {
                    ++c.Outcome().answered;
                    c.Control().Found();
                    c.Control().Step();
                    ++next;
                    failuresInARow = 0;
                    row.insert("status", "assigned");
                } else {
                    row.insert("status", "failed");
                    row.insert("error", error);
                    ++c.Outcome().failed;
                    ReportRowError(c, o.from, row);
                }
                c.Row(row);
                if (!error.isEmpty() && ++failuresInARow >= kAssignFailuresInARow)
                    break;
            }
            if (next == o.numbers.size())
                c.Out().Note("every number of the list is used");
        },
        static_cast<int>(o.numbers.size()));
    PrintRows(o, console,
              {{"bus", "BUS"},
               {"reader", "READER"},
               {"from", "FROM"},
               {"model", "MODEL"},
               {"status", "STATUS"},
               {"error", "ERROR"}},
              run.Rows(), "readers");
    // Ctrl-C (or SIGTERM, SIGHUP) is how assign normally ends.
    const ExitCode code = run.Exit(false);
    return ToInt(IsStopCode(code) ? ExitCode::Ok : code);
}

const HelpPage kAssignHelp{
    "number new readers one by one as they are connected",
    "zelctl assign -p PORT --from N --numbers LIST",
    R"(    For a new site whose readers all ship with the same number N: waits (polling) for a
    reader answering at N, gives it the next number of the list that nobody answers to yet,
    confirms it, prints it, and waits for the next one; connect the readers one at a time.
    Ends when the list is used up, or with Ctrl-C.
)",
    R"(    zelctl assign -p COM1 --from 1 --numbers 10-40
)"};

} // namespace zel::cli
