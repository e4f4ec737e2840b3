// profile and apply: the commands around profiles.
#include "cli/ApplyBackup.h"
#include "cli/Commands.h"
#include "reader/Apply.h"
#include "records/ProfileFile.h"
#include "records/Report.h"
#include "records/SaveFile.h"

#include <QFileInfo>

namespace zel::cli {

using namespace commission;

namespace {

std::optional<Profile> LoadOrSay(const QString& path, Console& console) {
    QString error;
    auto profile = LoadProfile(path, error);
    if (!profile)
        console.Error("invalid profile: " + error);
    return profile;
}

// Notes what profile save leaves out: values outside their range (a profile with one would not
// load) and, unless asked for, the reader's own exposure result.
void NoteLeftOut(BusContext& c, int n, const QStringList& outOfRange) {
    const QString who = c.Bus() + ": " + ReaderName(n) + ": ";
    for (const QString& why : outOfRange)
        c.Out().Note(who + why + "; left out of the profile");
    if (!c.Options().includeExposure)
        c.Out().Note(who + "EXP_BRIGHTNESS and EXP_GAIN left out: they are this reader's own " +
                     "auto-exposure result (--include-exposure keeps them)");
}

int ProfileSave(const CliOptions& o, Console& console) {
    BusRun run(o, console);
    run.Run(
        [](ReaderBus& bus, BusContext& c) {
            const int n = c.Options().addresses.front();
            const auto hit = ProbeReader(bus, c, n);
            if (!hit)
                return;
            const ReadOutcome read = bus.Read(n);
            if (!read.ok) {
                ++c.Outcome().failed;
                c.Out().Error(c.Bus() + ": " + ReaderName(n) + ": " + read.error);
                return;
            }
            QStringList outOfRange;
            const auto settings =
                ProfileSettings(read.block, c.Options().includeExposure, outOfRange);
            NoteLeftOut(c, n, outOfRange);
            const QByteArray json = ProfileJson(settings, n, ModelName(hit->model), UtcNow());
            const QString error = SaveFile(c.Options().output, json);
            if (!error.isEmpty()) {
                ++c.Outcome().failed;
                c.Out().Error(error);
                return;
            }
            c.Row({{"reader", n}, {"model", ModelName(hit->model)}, {"file", c.Options().output}});
        },
        0);
    PrintRows(o, console,
              {{"bus", "BUS"}, {"reader", "READER"}, {"model", "MODEL"}, {"file", "FILE"}},
              run.Rows(), "profiles");
    return ToInt(run.Exit());
}

int ProfileShow(const CliOptions& o, Console& console) {
    const auto profile = LoadOrSay(o.file, console);
    if (!profile)
        return ToInt(ExitCode::InvalidProfile);
    QJsonArray rows;
    for (const SettingChange& s : profile->settings)
        rows.append(
            QJsonObject{{"name", s.param->name},
                        {"value", s.value},
                        {"range", QStringLiteral("%1 - %2").arg(s.param->min).arg(s.param->max)},
                        {"advanced", s.param->advanced}});
    PrintRows(o, console,
              {{"name", "NAME"}, {"value", "VALUE"}, {"range", "RANGE"}, {"advanced", "ADVANCED"}},
              rows, "settings",
              {{"file", o.file},
               {"createdAt", profile->createdAt},
               {"source",
                QJsonObject{{"reader", profile->sourceReader}, {"model", profile->sourceModel}}},
               {"sha256", profile->sha256}},
              false);
    return 0;
}

int ProfileDiff(const CliOptions& o, Console& console) {
    const auto profile = LoadOrSay(o.file, console);
    if (!profile)
        return ToInt(ExitCode::InvalidProfile);
    BusRun run(o, console);
    run.Run(
        [&profile](ReaderBus& bus, BusContext& c) {
            const int n = c.Options().addresses.front();
            if (!ProbeReader(bus, c, n))
                return;
            const ReadOutcome read = bus.Read(n);
            if (!read.ok) {
                ++c.Outcome().failed;
                c.Out().Error(c.Bus() + ": " + ReaderName(n) + ": " + read.error);
                return;
            }
            for (const Difference& d : ProfileDifferences(read.block, *profile, true))
                c.Row({{"reader", n},
                       {"name", d.param->name},
                       {"readerValue", d.have},
                       {"profileValue", d.want},
                       {"advanced", d.param->advanced}});
        },
        0);
    const QJsonArray rows = run.Rows();
    PrintRows(o, console,
              {{"name", "NAME"},
               {"readerValue", "READER"},
               {"profileValue", "PROFILE"},
               {"advanced", "ADVANCED"}},
              rows, "differences", {{"file", o.file}, {"equal", rows.isEmpty()}});
    if (run.Answered() > 0)
        console.Note(rows.isEmpty() ? QStringLiteral("the reader matches the profile")
                                    : QStringLiteral("%1 setting(s) differ").arg(rows.size()));
    return ToInt(run.Exit());
}

// The core's outcome of one reader as the report and the rows keep it; counted for the exit.
void EmitApplied(BusContext& c, const ReaderApply& a) {
    ReaderRecord r = NewRecord(c, a.reader, a.model ? QString(ModelName(*a.model)) : QString(),
                               a.rttMs, a.status);
    r.before = a.before;
    r.after = a.after;
    r.changes = a.changes;
    r.verification = a.verification;
    r.error = a.error;
    if (a.model) { // each reader that answered has one final outcome
        ++c.Outcome().answered;
        c.Control().Found();
    }
    if (a.status == ApplyStatus::Failed)
        ++c.Outcome().failed;
    if (a.status == ApplyStatus::Mismatch)
        ++c.Outcome().mismatched;
    EmitRecord(c, r);
}

ApplyHooks HooksFor(BusContext& c) {
    ApplyHooks hooks;
    hooks.stop = [&c] { return c.Stopped(); };
    hooks.probed = [&c](int) { c.Control().Step(); };
    hooks.outcome = [&c](const ReaderApply& a) { EmitApplied(c, a); };
    hooks.note = [&c](const QString& text) { c.Out().Note(c.Bus() + ": " + text); };
    return hooks;
}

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

int RunProfile(const CliOptions& o, Console& console) {
    if (o.subcommand == "save")
        return ProfileSave(o, console);
    if (o.subcommand == "show")
        return ProfileShow(o, console);
    return ProfileDiff(o, console);
}

int RunApply(const CliOptions& o, Console& console) {
    auto profile = LoadOrSay(o.file, console);
    if (!profile)
        return ToInt(ExitCode::InvalidProfile);
    if (!o.includeExposure)
        NoteExposureLeftAlone(TakeExposure(*profile), console);
    ApplyBackup backup(o, console, JournalKind::Apply);
    backup.Entry().profilePath = QFileInfo(o.file).absoluteFilePath();
    backup.Entry().profileSha256 = profile->sha256;
    if (o.noBackup)
        console.Note("apply: --no-backup: no backup file; the journal records the readers all "
                     "the same, for undo");
    BusRun run(o, console);
    run.Run(
        [&profile](ReaderBus& bus, BusContext& c) {
            const CliOptions& o = c.Options();
            const ApplyHooks hooks = HooksFor(c);
            const ApplySettings settings{o.model, o.timeoutMs, o.advanced};
            const std::vector<ReaderApply> plan =
                PlanApply(bus, o.addresses, *profile, settings, hooks);
            if (o.dryRun) {
                ExecuteApply(bus, plan, false, hooks);
                return;
            }
            QStringList pending;
            std::vector<BackupReader> toBackUp;
            std::map<int, Block> toSend;
            for (const ReaderApply& p : plan) {
                pending << c.Bus() + ": " + ReaderName(p.reader) + ": " + ChangesText(p.changes);
                toBackUp.push_back({c.Bus(), p.reader,
                                    p.model ? QString(ModelName(*p.model)) : QString(), *p.before});
                toSend[p.reader] = WithDifferences(*p.before, p.changes);
            }
            ExecuteApply(bus, plan, c.ReachGate(pending, std::move(toBackUp), std::move(toSend)),
                         hooks);
        },
        static_cast<int>(o.addresses.size()),
        [&o, &console, &backup, &run](const std::vector<BusOutcome>& buses) {
            return AskToWrite(o, console, buses) && backup.Keep(run, buses);
        });
    backup.Finish(run, RecordsOf(run));
    QJsonObject summary;
    const QString counts = SummaryText(run.Rows(), summary);
    PrintRows(o, console,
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
               {"backup", backup.Path().isEmpty() ? QJsonValue() : backup.Path()},
               {"journalEntry", backup.Id() > 0 ? QJsonValue(qint64{backup.Id()}) : QJsonValue()},
               {"summary", summary}});
    console.Note("apply: " + counts + (o.dryRun ? " (dry run: nothing written)" : ""));
    int code = ToInt(run.Exit());
    if (backup.Failed() && code == 0)
        code = ToInt(ExitCode::SomeFailed);
    if (!o.reportPath.isEmpty()) {
        ReportMeta meta = ReportMetaFor(o, run, "apply");
        meta.profilePath = o.file;
        meta.profileSha256 = profile->sha256;
        meta.backupPath = !backup.Path().isEmpty() ? backup.Path()
                          : backup.Id() > 0 ? QStringLiteral("journal entry %1").arg(backup.Id())
                                            : QString();
        if (!WriteReportOrSay(o.reportPath, meta, RecordsOf(run), console) && code == 0)
            code = ToInt(ExitCode::SomeFailed);
    }
    return code;
}

} // namespace zel::cli
