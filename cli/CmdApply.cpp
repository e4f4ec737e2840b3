// apply: one profile onto many readers, recorded first, verified.
#include "cli/CommandArgs.h"
#include "cli/CommandOptions.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/PlanInput.h"
#include "reader/Apply.h"
#include "reports/DoorFindings.h"
#include "reports/Report.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace zel::cli {

using namespace commission;

namespace {

// A reader's exposure result is its own: the profile's values of it go only where asked for.
void NoteExposureLeftAlone(const std::vector<SettingChange>& taken, Console& console) {
    QStringList names;
    for (const SettingChange& s : taken)
        names << QStringLiteral("%1 %2").arg(s.param->name).arg(s.value);
    // A profile without exposure values gives an empty list, and then there is nothing to tell.
    if (!names.isEmpty())
        console.Note(QCoreApplication::translate(
                         "zelctl", "the profile's %1 left alone: each reader keeps its own "
                                   "auto-exposure result (--include-exposure writes them)")
                         .arg(names.join(", ")));
}

// The apply's rows and summary, and the report when asked for.
int PrintApply(const CliOptions& o, Console& console, SiteRun& run, const QString& file,
               const QString& sha256, const std::vector<Column>& columns) {
    const SiteOutcome& outcome = run.Outcome();
    const QJsonObject summary = StatusCounts(outcome);
    // The file is listed under "plan" or "profile", depending on how the run was started. The
    // backup path and the journal entry become JSON null when there is none, so the keys are there
    // in either case.
    PrintRows(
        o, console, columns, run.Rows(), "readers",
        {{!o.plan ? "profile" : "plan", file},
         {"sha256", sha256},
         {"dryRun", o.dryRun},
         {"interrupted", run.Interrupted()},
         {"backup", outcome.exported.isEmpty() ? QJsonValue() : outcome.exported},
         {"journalEntry", outcome.entry > 0 ? QJsonValue(qint64{outcome.entry}) : QJsonValue()},
         {"summary", summary}});
    console.Note("apply: " + OutcomeSentence(outcome) +
                 (o.dryRun ? QCoreApplication::translate("zelctl", " (dry run: nothing written)")
                           : QString()));
    // Starts from the run's own exit code; a failed report below can only replace a 0.
    int code = ToInt(run.Exit());
    if (!o.reportPath.isEmpty()) {
        ReportMeta meta = run.MetaFor("apply");
        meta.profilePath = file;
        meta.profileSha256 = sha256;
        // An exported file is preferred as the place to restore from. Without one the journal
        // entry is named, so entry 12 reads "journal entry 12", and with neither the field stays
        // empty.
        meta.backupPath = !outcome.exported.isEmpty() ? outcome.exported
                          : outcome.entry > 0
                              ? QStringLiteral("journal entry %1").arg(outcome.entry)
                              : QString();
        // With a plan, the report also gets the doors, matched against the run's records and the
        // plan history.
        if (o.plan)
            AddDoors(meta, o.planPath, o.planSha256, *o.plan, run.Records(),
                     PlanHistory("apply", console));
        // The write stands first in the condition, so the report is attempted whatever the run's
        // code is. If it fails, a 0 becomes SomeFailed, while a code that already tells of a
        // problem is kept.
        if (!WriteReportOrSay(o.reportPath, meta, run.Records(), console, o.reportLanguage) &&
            code == 0)
            code = ToInt(ExitCode::SomeFailed);
    }
    return code;
}

// Both ways of running apply call this after their input has loaded, so a refused plan or profile
// is not preceded by a note about backups.
void NoteNoBackup(const CliOptions& o, Console& console) {
    if (o.noBackup)
        console.Note("apply: --no-backup: " +
                     QCoreApplication::translate(
                         "zelctl", "no backup file; the journal records the readers all "
                                   "the same, for undo"));
}

// apply --plan: each door's reader its own group's profile, in one run.
int RunApplyPlan(const CliOptions& o, Console& console) {
    // The plan is loaded before any run exists, so one that does not load ends here with nothing
    // sent to a reader.
    const auto input = LoadPlanOrSay(o.planPath, console);
    if (!input)
        return ToInt(ExitCode::InvalidPlan);
    NoteNoBackup(o, console);
    GroupApplyRequest request;
    request.plan = input->plan;
    request.planPath = input->path;
    request.planSha256 = input->sha256;
    request.model = o.model;
    request.probeMs = o.timeoutMs;
    request.dryRun = o.dryRun;
    request.exportTo = o.backupPath;
    // The run's options are built from the plan's buses, which is why this form of apply needs no
    // -p.
    SiteRun run(WithPlanBuses(o, input->plan), console);
    const PlanInput& in = *input;
    // The callback holds input by reference and is used while the run works, so input has to stay
    // alive until Run returns.
    run.SetPresent([&in](SiteRun& run, const SiteEvent& e) {
        QJsonObject row;
        // A reader at a number without a door gives no match; its row then goes out without door
        // and group instead of being dropped.
        if (const Door* door = in.DoorOf(e.bus, e.r.reader)) {
            row.insert("door", door->name);
            row.insert("group", door->group);
        }
        PresentRecordRow(run, e, row);
    });
    // A false result means the run was refused: there is no outcome to print, and Refused()
    // supplies the exit code.
    if (!run.Run([&](SiteEngine& e) { return e.ApplyGroups(request); }))
        return ToInt(run.Refused());
    // Door and group take the place of the model column that a run with a single profile shows.
    return PrintApply(o, console, run, o.planPath, input->sha256,
                      {{"bus", "BUS"},
                       {"reader", "READER"},
                       {"door", "DOOR"},
                       {"group", "GROUP"},
                       {"status", "STATUS"},
                       {"changes", "CHANGES"},
                       {"error", "ERROR"}});
}

} // namespace

// --backup FILE or --no-backup, never both.
void ParseApply(const CommandArgs& p, CliOptions& o) {
    // The option names stay outside translate(), so messages show them as they are typed in any
    // language. The last check needs o.plan, which must therefore be set before this is called.
    o.noBackup = p.isSet(kNoBackup);
    o.backupPath = p.value(kBackup);
    if (o.noBackup && p.isSet(kBackup))
        throw UsageError{"--backup and --no-backup: " +
                         QCoreApplication::translate("zelctl", "give one of them")};
    // An empty path is also what backupPath holds when no --backup was given, so it has to be
    // refused while the two can still be told apart.
    if (p.isSet(kBackup) && o.backupPath.isEmpty())
        throw UsageError{"--backup: " + QCoreApplication::translate("zelctl", "give a FILE")};
    if (o.plan && p.isSet(kAddress))
        throw UsageError{"--plan: " +
                         QCoreApplication::translate(
                             "zelctl", "the plan's doors stand in for -a; give one of them")};
}

// Runs one profile over the listed readers, or hands over to RunApplyPlan when a plan is set.
// Either way the steps are the same: load the input, fill a request, let SiteRun drive the engine,
// and leave rows, report and exit code to PrintApply.
int RunApply(const CliOptions& o, Console& console) {
    if (o.plan)
        return RunApplyPlan(o, console);
    auto profile = LoadProfileOrSay(o.file, console);
    if (!profile)
        return ToInt(ExitCode::InvalidProfile);
    // Has to happen before the profile is copied into the request: TakeExposure takes the exposure
    // values out and returns them for the note. With --include-exposure they stay in and are
    // applied.
    if (!o.includeExposure)
        NoteExposureLeftAlone(TakeExposure(*profile), console);
    NoteNoBackup(o, console);
    ApplyRequest request;
    request.profile = *profile;
    // The request gets the absolute path, which still means the same file when read from another
    // directory; the printed rows and the report carry the path as typed.
    request.profilePath = QFileInfo(o.file).absoluteFilePath();
    request.numbers = o.addresses;
    // Filled by position: model, probe time limit, then whether advanced settings may be applied.
    request.settings = {o.model, o.timeoutMs, o.advanced};
    request.dryRun = o.dryRun;
    request.exportTo = o.backupPath;
    SiteRun run(o, console);
    run.SetPresent(PresentRecord);
    // As with a plan, a refused run prints no rows and writes no report, and its reason becomes
    // the exit code.
    if (!run.Run([&](SiteEngine& e) { return e.Apply(request); }))
        return ToInt(run.Refused());
    return PrintApply(o, console, run, o.file, profile->sha256,
                      {{"bus", "BUS"},
                       {"reader", "READER"},
                       {"model", "MODEL"},
                       {"status", "STATUS"},
                       {"changes", "CHANGES"},
                       {"error", "ERROR"}});
}

// QT_TRANSLATE_NOOP only marks the summary for translation and leaves the text as it is, since
// this constant is built before main() can install a translator. The text also states rules that
// the code above keeps, such as no -a beside --plan and nothing written for a plan that cannot be
// read, so the two have to change together.
const HelpPage kApplyHelp{
    QT_TRANSLATE_NOOP("HelpText", "apply a profile to many readers, verified"),
    "zelctl apply FILE -p PORT... -a LIST [--dry-run] [--yes] [--advanced]\n"
    "    [--include-exposure] [--report FILE] [--operator NAME] [--site NAME]\n"
    "zelctl apply --plan PLAN [--dry-run] [--yes] [--report FILE] [--operator NAME]",
    R"(    For each number of the list: probes it; reads the reader, compares it with the
    profile, and writes only when something differs (read-modify-write, never the reader
    number), then reads back and verifies all 64 bytes. One status per reader: unchanged,
    written, mismatch, failed or absent (with --dry-run: differs), then a summary. On a
    terminal it asks before writing unless --yes; off a terminal it needs --yes and else
    writes nothing (exit 2). --dry-run sends no write at all. Advanced settings of the profile
    are applied only with --advanced; its EXP_BRIGHTNESS and EXP_GAIN (each reader's own
    auto-exposure result) only with --include-exposure, else a note names them as left
    alone. --report writes a report with each reader's settings before and after and the
    verification result (see report), also when a signal stops the run.
    Before its first write, apply records every reader it is about to change, whole, in the
    site journal ($XDG_DATA_HOME/zel-setup/journal.sqlite, see history): the entry is
    committed before anything is sent, its number is printed, and zelctl undo brings the
    readers back from it. When it cannot be recorded (a full disk, a read-only directory, a
    journal locked for over 5 s), nothing is written (exit 1). --backup FILE also exports the
    readers as a backup file (see backup); --no-backup writes no such file (the journal
    records them all the same). A bus another run is working on is refused (exit 7), naming
    that run.
    --plan PLAN applies by group: each door of the site plan gets its own group's profile
    (its advanced settings where the group allows them), on the plan's buses (no -p) and at
    the doors' numbers (no -a); one question, one journal entry recording the plan and its
    SHA-256, and each row names its door and group. Readers at numbers no door has are not
    written. A plan that cannot be read is refused (exit 8), nothing written.
)",
    R"(    zelctl apply site.json -p COM1 -a 1-40 --dry-run
    zelctl apply site.json -p COM1 -p 10.0.0.7:4444 -a 1-40 --yes --report site.html
    zelctl apply site.json -p COM1 -a 1-40 --yes --backup before-site.json
    zelctl apply --plan harbour.zelsite --dry-run
)"};

} // namespace zel::cli
