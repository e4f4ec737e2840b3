// plan: a site's door plan: check its doors, import a door schedule into one, export its
// as-built list.
#include "cli/CommandOptions.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "helpers/SafeText.h"
#include "plan/AsBuilt.h"
#include "plan/DoorSchedule.h"
#include "plan/PlanFile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace zel::cli {

using namespace commission;

// Defined in CmdPlanCheck.cpp, so it is declared outside the unnamed namespace, where it would
// become a different, local function. RunPlan calls it only with a loaded plan that has at least
// one bus.
int RunPlanCheck(const CliOptions& o, Console& console, const DoorPlan& plan);
// Has the same precondition as RunPlanCheck, and the output path must already carry an extension
// that names a format, which ParsePlanOptions checks when -o is given.
int RunPlanExport(const CliOptions& o, Console& console, const DoorPlan& plan);

namespace {

// The plan a schedule's doors go on: --base, else the plan being replaced, else an empty one.
std::optional<DoorPlan> BaseOf(const CliOptions& o, Console& console) {
    // With --base a.zelsite the base is a.zelsite even if the output exists. Without it an
    // existing output is itself the base and is later replaced by the import. If neither is there,
    // the path stays empty.
    const QString path = !o.basePlan.isEmpty()         ? o.basePlan
                         : QFileInfo::exists(o.output) ? o.output
                                                       : QString();
    // No path is not an error: a first import may start from nothing. The empty plan must stay
    // distinct from nullopt, which means that a base was named or found but could not be loaded.
    if (path.isEmpty())
        return DoorPlan{};
    QString error;
    auto plan = LoadPlan(path, error);
    // The message is printed here, so RunPlanImport only has to return the exit code.
    if (!plan)
        console.Error("plan import: " + TerminalText(error));
    return plan;
}

// The base, the column mapping and the schedule are all read and checked before SavePlan is
// called. Keep that order: it is what leaves the existing plan untouched when anything is refused.
int RunPlanImport(const CliOptions& o, Console& console) {
    const auto base = BaseOf(o, console);
    if (!base)
        return ToInt(ExitCode::InvalidPlan);
    QString error;
    // A bad mapping is a mistake on the command line and exits with Usage, whereas a schedule that
    // cannot be imported exits with InvalidPlan.
    const auto mapping = ParseColumns(o.columns, error);
    if (!mapping) {
        console.Error("plan import: --columns: " + error);
        return ToInt(ExitCode::Usage);
    }
    const auto plan = ImportScheduleFile(o.file, *mapping, *base, error);
    if (!plan) {
        console.Error("plan import: " + TerminalText(error));
        return ToInt(ExitCode::InvalidPlan);
    }
    // SavePlan returns the reason for a failure, and an empty string means the plan was written.
    if (const QString why = SavePlan(o.output, *plan); !why.isEmpty()) {
        console.Error("plan import: " + TerminalText(why));
        return ToInt(ExitCode::SomeFailed);
    }
    // The counts are those of the plan as written, not of the rows in the schedule. The path is
    // filled in last because each arg call replaces the lowest marker left: a path containing "%1"
    // would otherwise catch one of the later numbers.
    console.Note(
        QCoreApplication::translate("zelctl", "%1 doors on %2 buses in %3 groups imported into %4")
            .arg(plan->doors.size())
            .arg(plan->buses.size())
            .arg(plan->groups.size())
            .arg(TerminalText(o.output)));
    return ToInt(ExitCode::Ok);
}

} // namespace

// Refuses option combinations by throwing UsageError and otherwise stores the two import options.
// It reads o.subcommand, which must be set before the call.
void ParsePlanOptions(const CommandArgs& p, CliOptions& o) {
    const bool import = o.subcommand == "import";
    if (!import && (p.isSet(kColumns) || p.isSet(kBasePlan)))
        throw UsageError{
            QCoreApplication::translate("zelctl", "--columns and --base are for plan import")};
    // Without this an -o given to plan check would be ignored silently, and the user would look
    // for a file that was never written.
    if (o.subcommand == "check" && p.isSet(kOutput))
        throw UsageError{QCoreApplication::translate(
            "zelctl", "plan check prints its doors; plan export -o FILE writes them")};
    o.columns = p.value(kColumns);
    o.basePlan = p.value(kBasePlan);
    // Checked while parsing, so a wrong extension is refused before any bus is scanned. The import
    // is not held to these extensions, since its -o names a plan.
    if (o.subcommand == "export" && p.isSet(kOutput) && !AsBuiltFormatOf(p.value(kOutput)))
        throw UsageError{"-o: " + QCoreApplication::translate(
                                      "zelctl", "the extension names the format: .csv or .xlsx")};
}

int RunPlan(const CliOptions& o, Console& console) {
    // Import branches off first because its o.file is a schedule; the code below would try to load
    // it as a plan.
    if (o.subcommand == "import")
        return RunPlanImport(o, console);
    QString error;
    const auto plan = LoadPlan(o.file, error);
    if (!plan) {
        console.Error("plan " + o.subcommand + ": " + TerminalText(error));
        return ToInt(ExitCode::InvalidPlan);
    }
    // Check and export take their ports from the plan, so without buses there is nothing to scan.
    // Import has no such rule, as it may begin with an empty plan.
    if (plan->buses.empty()) {
        console.Error(
            "plan " + o.subcommand + ": " +
            QCoreApplication::translate("zelctl", "%1 has no buses").arg(TerminalText(o.file)));
        return ToInt(ExitCode::InvalidPlan);
    }
    // Whatever is not import or check ends up as an export, so a new subcommand needs a branch of
    // its own before this line.
    return o.subcommand == "check" ? RunPlanCheck(o, console, *plan)
                                   : RunPlanExport(o, console, *plan);
}

// Markers in braces such as {readers} and {exit.notDone} stand in the text as typed; nothing here
// fills them in, so keep their spelling when editing.
const HelpPage kPlanHelp{
    QT_TRANSLATE_NOOP(
        "HelpText", "check a door plan's doors, import a door schedule, export the as-built list"),
    "zelctl plan check PLAN [--model t|std|both] [--format table|json|csv]\n"
    "       zelctl plan import SCHEDULE.csv -o PLAN [--columns FIELD=COLUMN,...] [--base PLAN]\n"
    "       zelctl plan export PLAN -o as-built.xlsx|as-built.csv",
    R"(    A door plan (.zelsite, docs/site.schema.json) names the site, its buses ("Riser A" at
    COM1, /dev/serial/by-id/..., host:port or rfc2217://host:port), its groups of settings
    ("Entrance", "Office": a profile each, advanced settings only where the group allows
    them) and its doors: a unique name, where it is (building, floor, area), its bus, its
    planned number ({readers}, unique on its bus), its group, the model expected and notes.

    plan check scans every bus of the plan (no -p: the plan names them), reads every reader
    that answers and prints each door's state: done (it holds its group's settings and the
    newest journal entry that wrote it verified them), not verified (it holds them, but no
    entry verified it), differs (settings not as its group's), missing (nothing answers at its
    number), wrong model, several (more than one reader answers at its number) or not reached
    (its bus could not be opened or was lost). A reader at a number no door has is unplanned.
    The last line sums it up: "31 of 40 doors done; 2 missing; 1 unplanned reader at 19 on
    Riser A". It only reads; nothing is written. Exit 0 when every door is done,
    {exit.notDone} when one is not, the port's code when a bus could not be used.

    plan import reads a door schedule saved by a spreadsheet as CSV (comma or semicolon,
    UTF-8 with or without a byte-order mark, quoted fields with line breaks; the first row
    names the columns, in any order and case) and writes the plan -o. Each field takes the
    column --columns names (door, building, floor, area, bus, number, group, model, notes,
    port), else the column its usual name finds ("Door", "Reader no", "Riser", "Security
    class"). The doors go on the site, buses and groups of --base PLAN, else of the plan -o
    replaces; with no buses there, each bus comes from the schedule's port column, and each
    group named gets an empty profile to fill in. A duplicate door, two doors at one number,
    an unknown bus or group, a number outside {readers}, a column that is not there, a cell
    holding a formula or a control character, an empty file or more rows than a site has
    are refused with the row and column (exit {exit.invalid}); the plan is then left as it
    was, and the schedule is only ever read.

    plan export checks the plan as plan check does and writes the as-built list: per door its
    location, bus, number, group, the model and identity words of the reader that answers,
    every setting, its state and who verified it when. An .xlsx workbook holds a sheet of the
    doors and one of the punch list (every door not done, and every unplanned reader, with the
    reason); a .csv holds the doors, its cells safe to open in a spreadsheet.
)",
    R"(    zelctl plan import door-schedule.csv -o site.zelsite --base site-buses.zelsite
    zelctl plan import door-schedule.csv -o site.zelsite --columns door=Door,number="Reader no"
    zelctl plan check site.zelsite --format json
    zelctl plan export site.zelsite -o as-built.xlsx
)"};

} // namespace zel::cli
