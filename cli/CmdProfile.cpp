// profile and apply: the commands around profiles.
#include "cli/Commands.h"
#include "commission/Apply.h"
#include "commission/Profile.h"
#include "commission/Report.h"
#include "commission/SaveFile.h"

#include <cstdio>
#include <unistd.h>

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

// The core's outcome of one reader as the report and the rows keep it; counted for the exit.
void EmitApplied(BusContext& c, const ReaderApply& a) {
    ReaderRecord r = NewRecord(c, a.reader, a.model ? ModelName(*a.model) : std::string(), a.rttMs,
                               ApplyStatusName(a.status));
    r.before = a.before;
    r.after = a.after;
    r.changes = a.changes;
    r.verification = VerificationName(a.verification);
    r.error = a.error.toStdString();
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

// On a terminal, unless --yes: show what would be written and ask.
bool AskToWrite(const CliOptions& o, Console& console, const std::vector<BusOutcome>& buses) {
    QStringList pending;
    for (const BusOutcome& b : buses)
        pending += b.pending;
    if (pending.isEmpty())
        return false;
    if (o.yes)
        return true;
    if (!::isatty(STDIN_FILENO)) // refused before the run already; nobody could answer
        return false;
    console.ClearProgress();
    for (const QString& line : pending)
        console.Note(line);
    std::fprintf(stderr, "Write these changes to %lld reader(s)? [y/N] ",
                 static_cast<long long>(pending.size()));
    std::fflush(stderr);
    char answer[16] = {};
    if (!std::fgets(answer, sizeof answer, stdin)) {
        std::fputs("\n", stderr); // Ctrl-C or end of input: no
        return false;
    }
    return answer[0] == 'y' || answer[0] == 'Y';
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
            for (const ReaderApply& p : plan)
                pending << c.Bus() + ": " + ReaderName(p.reader) + ": " + ChangesText(p.changes);
            ExecuteApply(bus, plan, c.ReachGate(pending), hooks);
        },
        static_cast<int>(o.addresses.size()),
        [&o, &console](const std::vector<BusOutcome>& buses) {
            return AskToWrite(o, console, buses);
        });
    std::map<QString, int> counts;
    for (const QJsonValue& r : run.Rows())
        ++counts[r.toObject().value("status").toString()];
    QJsonObject summary;
    QStringList words;
    for (const char* s :
         {"written", "unchanged", "differs", "mismatch", "failed", "absent", "not done"}) {
        summary.insert(s, counts[s]);
        if (counts[s] > 0)
            words << QStringLiteral("%1 %2").arg(counts[s]).arg(s);
    }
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
               {"summary", summary}});
    console.Note(
        "apply: " + (words.isEmpty() ? QStringLiteral("nothing to do") : words.join(", ")) +
        (o.dryRun ? " (dry run: nothing written)" : ""));
    int code = ToInt(run.Exit());
    if (!o.reportPath.isEmpty()) {
        ReportMeta meta = ReportMetaFor(o, run, "apply");
        meta.profilePath = o.file;
        meta.profileSha256 = profile->sha256;
        if (!WriteReportOrSay(o.reportPath, meta, RecordsOf(run), console) && code == 0)
            code = ToInt(ExitCode::SomeFailed);
    }
    return code;
}

} // namespace zel::cli
