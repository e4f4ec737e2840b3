// apply: one profile onto many readers, recorded first, verified.
#include "cli/CommandArgs.h"
#include "cli/CommandOptions.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "reader/Apply.h"
#include "reports/Report.h"

#include <QFileInfo>

namespace zel::cli {

using namespace commission;

namespace {

// A reader's exposure result is its own: the profile's values of it go only where asked for.
void NoteExposureLeftAlone(const std::vector<SettingChange>& taken, Console& console) {
    QStringList names;
    for (const SettingChange& s : taken)
        names << QStringLiteral("%1 %2").arg(s.param->name).arg(s.value);
    if (!names.isEmpty())
        console.Note("the profile's " + names.join(", ") + " left alone: each reader keeps its " +
                     "own auto-exposure result (--include-exposure writes them)");
}

} // namespace

// --backup FILE or --no-backup, never both.
void ParseApply(const CommandArgs& p, CliOptions& o) {
    o.noBackup = p.isSet(kNoBackup);
    o.backupPath = p.value(kBackup);
    if (o.noBackup && p.isSet(kBackup))
        throw UsageError{"--backup and --no-backup: give one of them"};
    if (p.isSet(kBackup) && o.backupPath.isEmpty())
        throw UsageError{"--backup: give a FILE"};
}

int RunApply(const CliOptions& o, Console& console) {
    auto profile = LoadProfileOrSay(o.file, console);
    if (!profile)
        return ToInt(ExitCode::InvalidProfile);
    if (!o.includeExposure)
        NoteExposureLeftAlone(TakeExposure(*profile), console);
    if (o.noBackup)
        console.Note("apply: --no-backup: no backup file; the journal records the readers all "
                     "the same, for undo");
    ApplyRequest request;
    request.profile = *profile;
    request.profilePath = QFileInfo(o.file).absoluteFilePath();
    request.numbers = o.addresses;
    request.settings = {o.model, o.timeoutMs, o.advanced};
    request.dryRun = o.dryRun;
    request.exportTo = o.backupPath;
    SiteRun run(o, console);
    run.SetPresent(PresentRecord);
    if (!run.Run([&](SiteEngine& e) { return e.Apply(request); }))
        return ToInt(run.Refused());
    const SiteOutcome& outcome = run.Outcome();
    const QJsonObject summary = StatusCounts(outcome);
    PrintRows(
        o, console,
        {{"bus", "BUS"},
         {"reader", "READER"},
         {"model", "MODEL"},
         {"status", "STATUS"},
         {"changes", "CHANGES"},
         {"error", "ERROR"}},
        run.Rows(), "readers",
        {{"profile", o.file},
         {"sha256", profile->sha256},
         {"dryRun", o.dryRun},
         {"interrupted", run.Interrupted()},
         {"backup", outcome.exported.isEmpty() ? QJsonValue() : outcome.exported},
         {"journalEntry", outcome.entry > 0 ? QJsonValue(qint64{outcome.entry}) : QJsonValue()},
         {"summary", summary}});
    console.Note("apply: " + OutcomeSentence(outcome) +
                 (o.dryRun ? " (dry run: nothing written)" : ""));
    int code = ToInt(run.Exit());
    if (!o.reportPath.isEmpty()) {
        ReportMeta meta = run.MetaFor("apply");
        meta.profilePath = o.file;
        meta.profileSha256 = profile->sha256;
        meta.backupPath = !outcome.exported.isEmpty() ? outcome.exported
                          : outcome.entry > 0
                              ? QStringLiteral("journal entry %1").arg(outcome.entry)
                              : QString();
        if (!WriteReportOrSay(o.reportPath, meta, run.Records(), console, o.reportLanguage) &&
            code == 0)
            code = ToInt(ExitCode::SomeFailed);
    }
    return code;
}

const HelpPage kApplyHelp{
    QT_TRANSLATE_NOOP("HelpText", "apply a profile to many readers, verified"),
    "zelctl apply FILE -p PORT... -a LIST [--dry-run] [--yes] [--advanced]\n"
    "    [--include-exposure] [--report FILE] [--operator NAME] [--site NAME]",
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
)",
    R"(    zelctl apply site.json -p COM1 -a 1-40 --dry-run
    zelctl apply site.json -p COM1 -p 10.0.0.7:4444 -a 1-40 --yes --report site.html
    zelctl apply site.json -p COM1 -a 1-40 --yes --backup before-site.json
)"};

} // namespace zel::cli
