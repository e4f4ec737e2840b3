// profile: save a reader's settings to a profile, show one, diff one with a reader.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "reader/Apply.h"
#include "records/ProfileFile.h"
#include "records/SaveFile.h"

namespace zel::cli {

using namespace commission;

namespace {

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
    const auto profile = LoadProfileOrSay(o.file, console);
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
    const auto profile = LoadProfileOrSay(o.file, console);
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

} // namespace

int RunProfile(const CliOptions& o, Console& console) {
    if (o.subcommand == "save")
        return ProfileSave(o, console);
    if (o.subcommand == "show")
        return ProfileShow(o, console);
    return ProfileDiff(o, console);
}

const HelpPage kProfileHelp{
    "save, show and compare profiles of settings",
    "zelctl profile save -p PORT -a N -o FILE [--include-exposure]\n"
    "    zelctl profile show FILE\n"
    "    zelctl profile diff -p PORT -a N FILE",
    R"(    A profile is a JSON file {"format": "zel-profile", "schemaVersion": 1, "createdAt",
    "source": {"reader", "model"}, "parameters": {"SECURITY_LEVEL": 5, ...}} holding settings
    by name (docs/profile.schema.json). A setting it does not name stays as the reader has it;
    it never holds the reader number. An unknown key or setting, a key given twice, a value
    out of range or a newer schema version is refused (exit 8) with a message naming the key;
    only a regular file of at most 1 MiB is read.
    save   reads reader N and writes its settings (atomically) to FILE: a value outside its
           range is left out with a note, so the profile loads; EXP_BRIGHTNESS and EXP_GAIN,
           the reader's own auto-exposure result, only with --include-exposure
    show   checks FILE and prints its settings
    diff   prints the settings in which reader N differs from FILE
)",
    R"(    zelctl profile save -p COM1 -a 1 -o site.json
    zelctl profile diff -p COM1 -a 7 site.json
)"};

} // namespace zel::cli
