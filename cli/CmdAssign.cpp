// assign: readers arriving one at a time at their shipped number each get the next number of a
// list, by the site engine's rules (the window's assign follows the same).
#include "cli/CommandArgs.h"
#include "cli/CommandOptions.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/PlanInput.h"
#include "helpers/SafeText.h"
#include "plan/DoorStates.h"

#include <cstdio>
#include <unistd.h>

#include <QCoreApplication>

namespace zel::cli {

using namespace commission;

// --from N and the --numbers to hand out; N itself is never handed out.
void ParseAssign(const CommandArgs& p, CliOptions& o) {
    o.from = ToInt(Required(p, kFrom), 1, 255, "--from");
    if (o.plan && p.isSet(kNumbers))
        throw UsageError{
            "--plan: " +
            QCoreApplication::translate(
                "zelctl", "the plan's doors stand in for --numbers; give one of them")};
    if (o.plan)
        return;
    o.numbers = ToList(Required(p, kNumbers), "--numbers");
    std::erase(o.numbers, o.from);
}

namespace {

enum class Step { Assign, Skip, Back, End };

// On a terminal without --yes, each door is asked for; else each is assigned as it comes.
Step AskDoor(const CliOptions& o, Console& console) {
    if (o.yes || !::isatty(STDIN_FILENO))
        return Step::Assign;
    console.ClearProgress();
    std::fputs(
        qPrintable(QCoreApplication::translate(
            "zelctl", "Enter when it is connected; s skips the door, b goes back, q ends: ")),
        stderr);
    std::fflush(stderr);
    char answer[16] = {};
    if (!std::fgets(answer, sizeof answer, stdin))
        return Step::End;
    switch (answer[0]) {
    case 's':
    case 'S':
        return Step::Skip;
    case 'b':
    case 'B':
        return Step::Back;
    case 'q':
    case 'Q':
        return Step::End;
    default:
        return Step::Assign;
    }
}

std::vector<JournalEntry> AssignHistory(Console& console) {
    QString error, warning;
    const auto journal = Journal::OpenSite(error, warning);
    std::vector<JournalEntry> entries;
    if (journal)
        entries = journal->History(0, error);
    if (!error.isEmpty())
        console.Error("assign: " + QCoreApplication::translate(
                                       "zelctl", "the journal cannot be read (%1): every door is "
                                                 "walked from the first")
                                       .arg(error));
    return entries;
}

// The door's row: the assign's outcome, and once it has its number, the write of its settings.
QJsonObject DoorRow(const Door& door, int shipped, const std::vector<SiteEvent>& events) {
    QJsonObject row{{"door", door.name}, {"bus", door.bus},     {"reader", door.number},
                    {"from", shipped},   {"group", door.group}, {"status", "absent"}};
    for (const SiteEvent& e : events) {
        if (e.r.model)
            row.insert("model", ModelName(*e.r.model));
        if (e.to == door.number && e.r.before)
            row.insert("identity", IdentityText(*e.r.before)); // the reader's own words
        row.insert("status", ReaderStatusName(e.r.status));
        if (!e.r.error.isEmpty())
            row.insert("error", e.r.error);
    }
    return row;
}

// assign --plan: the plan's doors in order, each the reader connected at --from on its bus, with
// its number and its group's settings; the doors the journal has done are passed over.
int RunAssignPlan(const CliOptions& o, Console& console) {
    const auto input = LoadPlanOrSay(o.planPath, console);
    if (!input)
        return ToInt(ExitCode::InvalidPlan);
    const DoorPlan& plan = input->plan;
    std::vector<bool> done = DoorsAssigned(plan, AssignHistory(console));
    SiteRun run(WithPlanBuses(o, plan), console);
    std::vector<SiteEvent> events;
    run.SetPresent([&events](SiteRun& run, const SiteEvent& e) {
        if (e.r.status == ReaderStatus::Refused || !e.r.error.isEmpty())
            run.Out().Error(e.bus + ": " + e.r.error);
        events.push_back(e);
    });
    QJsonArray rows;
    ExitCode code = ExitCode::Ok;
    size_t i = 0;
    while (i < plan.doors.size() && !run.Interrupted()) {
        if (done[i]) {
            ++i;
            continue;
        }
        console.Note(TerminalText(ConnectPrompt(plan, i)));
        const Step step = AskDoor(o, console);
        if (step == Step::End)
            break;
        if (step == Step::Skip || step == Step::Back) {
            i = step == Step::Skip ? i + 1 : i > 0 ? i - 1 : 0;
            if (step == Step::Back)
                done[i] = false; // back means again, done or not
            continue;
        }
        DoorAssignRequest request{plan, i, o.from, o.model, o.timeoutMs, true};
        events.clear();
        if (!run.Run([&](SiteEngine& e) { return e.AssignDoor(request); }))
            return ToInt(run.Refused());
        const QJsonObject row = DoorRow(plan.doors[i], o.from, events);
        if (!events.empty())
            rows.append(row);
        const ExitCode exit = run.Exit(false);
        if (IsStopCode(exit))
            break;
        // The door's last outcome: its group's settings written, or found so already.
        const ReaderStatus last = events.empty() ? ReaderStatus::Absent : events.back().r.status;
        done[i] = last == ReaderStatus::Written || last == ReaderStatus::Unchanged;
        if (!done[i]) {
            code = exit != ExitCode::Ok ? exit : ExitCode::SomeFailed;
            if (last == ReaderStatus::Refused)
                break; // several readers at the number: nothing more is sent until one is left
        }
        ++i;
    }
    PrintRows(o, console,
              {{"door", "DOOR"},
               {"bus", "BUS"},
               {"reader", "READER"},
               {"group", "GROUP"},
               {"status", "STATUS"},
               {"identity", "IDENTITY"},
               {"error", "ERROR"}},
              rows, "doors");
    const auto left = std::count(done.begin(), done.end(), false);
    console.Note(
        left == 0
            ? QCoreApplication::translate("zelctl", "every door of the plan has its reader")
            : QCoreApplication::translate("zelctl", "%1 of %2 doors have their reader; %3 left")
                  .arg(plan.doors.size() - left)
                  .arg(plan.doors.size())
                  .arg(left));
    return ToInt(code);
}

} // namespace

int RunAssign(const CliOptions& o, Console& console) {
    if (o.plan)
        return RunAssignPlan(o, console);
    SiteRun run(o, console);
    console.Note(QCoreApplication::translate("zelctl",
                                             "waiting for readers at %1; connect them one at "
                                             "a time (Ctrl-C ends)")
                     .arg(o.from));
    run.SetPresent([](SiteRun& run, const SiteEvent& e) {
        if (e.r.status == ReaderStatus::Refused) {
            // All of them would take the number: nothing is sent until one is left.
            run.Out().Error(e.bus + ": " + e.r.error);
            return;
        }
        QJsonObject row{{"reader", e.to},
                        {"from", e.r.reader},
                        {"model", ModelName(e.r.model.value_or(Model::T))},
                        {"status", ReaderStatusName(e.r.status)}};
        if (!e.r.error.isEmpty())
            row.insert("error", e.r.error);
        ReportRowError(run, e, row);
        run.Row(e, row);
    });
    AssignRequest request;
    request.shipped = o.from;
    request.numbers = o.numbers;
    request.model = o.model;
    request.probeMs = o.timeoutMs;
    if (!run.Run([&](SiteEngine& e) {
            return e.Assign(request, run.Engine().Buses().Labels().front());
        }))
        return ToInt(run.Refused());
    PrintRows(o, console, AssignColumns(), run.Rows(), "readers");
    // Ctrl-C (or SIGTERM, SIGHUP) is how assign normally ends.
    const ExitCode code = run.Exit(false);
    return ToInt(IsStopCode(code) ? ExitCode::Ok : code);
}

const HelpPage kAssignHelp{
    QT_TRANSLATE_NOOP("HelpText", "number new readers one by one as they are connected"),
    "zelctl assign -p PORT --from N --numbers LIST\n"
    "zelctl assign --plan PLAN --from N [--yes]",
    R"(    For a new site whose readers all ship with the same number N: waits (polling) for a
    reader answering at N, gives it the next number of the list that nobody answers to yet,
    confirms it, prints it, and waits for the next one; connect the readers one at a time.
    Ends when the list is used up, or with Ctrl-C.
    --plan PLAN walks the site plan's doors in order instead, on the plan's buses: it names
    the door ("Connect the reader at Door 12 - Server room (Floor 2), planned 27"), waits
    for a reader at N on the door's bus, gives it the door's number, writes the door's group
    settings and reads them back; each step is recorded in the journal, with the reader's own
    words. On a terminal it asks at each door (Enter when connected, s skips, b goes back,
    q ends); --yes asks nothing. Doors the journal shows done are passed over, so a walk
    broken off resumes where it stopped. Two readers at N are refused as without a plan.
)",
    R"(    zelctl assign -p COM1 --from 1 --numbers 10-40
    zelctl assign --plan harbour.zelsite --from 1
)"};

} // namespace zel::cli
