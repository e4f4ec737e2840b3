// profile and apply: the commands around profiles.
#include "cli/ApplyBackup.h"
#include "cli/Commands.h"
#include "commission/Profile.h"
#include "commission/Report.h"
#include "commission/SaveFile.h"

namespace zel::cli {

using namespace commission;

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

std::optional<Profile> LoadOrSay(const QString& path, Console& console) {
    QString error;
    auto profile = LoadProfile(path, error);
    if (!profile)
        console.Error("invalid profile: " + error);
    return profile;
}

// Notes what profile save leaves out: values outside their range (a profile with one would not
// load) and, unless asked for, the reader's own exposure result.
void NoteLeftOut(BusContext& c, int n, const std::vector<std::string>& outOfRange) {
    const QString who = c.Bus() + ": " + ReaderName(n) + ": ";
    for (const std::string& why : outOfRange)
        c.Out().Note(who + Q(why) + "; left out of the profile");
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
                c.Out().Error(c.Bus() + ": " + ReaderName(n) + ": " + Q(read.error));
                return;
            }
            std::vector<std::string> outOfRange;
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
                c.Out().Error(c.Bus() + ": " + ReaderName(n) + ": " + Q(read.error));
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

// One reader of an apply: what was read and what is to be written.
struct Planned {
    int reader;
    std::string model;
    double rttMs;
    Block before;
    std::vector<Difference> differences;
};

// Reads every reader of the list and sorts it: absent, failed, unchanged, or to be written.
std::vector<Planned> PlanApply(ReaderBus& bus, BusContext& c, const Profile& profile) {
    std::vector<Planned> plan;
    const std::vector<int>& list = c.Options().addresses;
    for (size_t i = 0; i < list.size(); ++i) {
        const int n = list[i];
        if (c.Stopped()) {
            EmitNotDone(c, i);
            break;
        }
        const auto hit = bus.Probe(n, c.Options().model, c.Options().timeoutMs);
        c.Control().Step();
        if (!hit) {
            if (c.LinkLost()) {
                EmitNotDone(c, i);
                break;
            }
            EmitRecord(c, NewRecord(c, n, {}, 0, "absent"));
            continue;
        }
        ++c.Outcome().answered;
        c.Control().Found();
        const std::string model = ModelName(hit->model);
        const ReadOutcome read = bus.Read(n);
        if (!read.ok) {
            ++c.Outcome().failed;
            ReaderRecord r = NewRecord(c, n, model, hit->rttMs, "failed");
            r.error = read.error;
            r.verification = "not done";
            EmitRecord(c, r);
            continue;
        }
        auto differences = ProfileDifferences(read.block, profile, c.Options().advanced);
        const auto all = ProfileDifferences(read.block, profile, true);
        if (all.size() > differences.size()) {
            std::vector<Difference> skipped;
            for (const Difference& d : all)
                if (d.param->advanced)
                    skipped.push_back(d);
            c.Out().Note(c.Bus() + ": " + ReaderName(n) + ": advanced settings left alone " +
                         "without --advanced: " + ChangesText(skipped));
        }
        if (differences.empty()) {
            ReaderRecord r = NewRecord(c, n, model, hit->rttMs, "unchanged");
            r.before = r.after = read.block;
            r.verification = "not needed";
            EmitRecord(c, r);
            continue;
        }
        plan.push_back({n, model, hit->rttMs, read.block, std::move(differences)});
    }
    return plan;
}

void ExecuteApply(ReaderBus& bus, BusContext& c, const std::vector<Planned>& plan, bool go) {
    for (const Planned& p : plan) {
        ReaderRecord r = NewRecord(c, p.reader, p.model, p.rttMs, "differs");
        r.before = p.before;
        r.changes = p.differences;
        r.verification = "not done";
        if (!go || c.Stopped()) {
            if (c.LinkLost())
                r.status = "not done";
            EmitRecord(c, r);
            continue;
        }
        const WriteOutcome w =
            bus.WriteVerified(p.reader, WithDifferences(p.before, p.differences));
        switch (w.status) {
        case WriteOutcome::Status::Written:
            r.status = "written";
            r.verification = "verified";
            r.after = w.readBack;
            break;
        case WriteOutcome::Status::Mismatch:
            ++c.Outcome().mismatched;
            r.status = "mismatch";
            r.verification = "mismatch";
            r.after = w.readBack;
            break;
        case WriteOutcome::Status::Failed:
            ++c.Outcome().failed;
            r.status = "failed";
            break;
        }
        r.error = w.error;
        EmitRecord(c, r);
    }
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
    ApplyBackup backup(o, console);
    BusRun run(o, console);
    run.Run(
        [&profile](ReaderBus& bus, BusContext& c) {
            const std::vector<Planned> plan = PlanApply(bus, c, *profile);
            if (c.Options().dryRun) {
                ExecuteApply(bus, c, plan, false);
                return;
            }
            QStringList pending;
            std::vector<BackupReader> toBackUp;
            for (const Planned& p : plan) {
                pending << c.Bus() + ": " + ReaderName(p.reader) + ": " +
                               ChangesText(p.differences);
                toBackUp.push_back({c.Bus(), p.reader, Q(p.model), p.before});
            }
            const bool go = c.ReachGate(pending, std::move(toBackUp));
            ExecuteApply(bus, c, plan, go);
        },
        static_cast<int>(o.addresses.size()),
        [&o, &console, &backup](const std::vector<BusOutcome>& buses) {
            return AskToWrite(o, console, buses) && backup.Keep(buses);
        });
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
               {"summary", summary}});
    console.Note("apply: " + counts + (o.dryRun ? " (dry run: nothing written)" : ""));
    int code = ToInt(run.Exit());
    if (backup.Failed() && code == 0)
        code = ToInt(ExitCode::SomeFailed);
    if (!o.reportPath.isEmpty()) {
        ReportMeta meta = ReportMetaFor(o, run, "apply");
        meta.profilePath = o.file;
        meta.profileSha256 = profile->sha256;
        meta.backupPath = backup.Path();
        if (!WriteReportOrSay(o.reportPath, meta, RecordsOf(run), console) && code == 0)
            code = ToInt(ExitCode::SomeFailed);
    }
    return code;
}

} // namespace zel::cli
