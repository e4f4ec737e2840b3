// profile: save a reader's settings to a profile, show one, diff one with a reader.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "files/ProfileFile.h"
#include "files/SaveFile.h"
#include "reader/Apply.h"

namespace zel::cli {

using namespace commission;

namespace {

// Notes what profile save leaves out: values outside their range (a profile with one would not
// load) and, unless asked for, the reader's own exposure result.
void NoteLeftOut(SiteRun& run, const SiteEvent& e, const QStringList& outOfRange) {
    const QString who = e.bus + ": " + ReaderName(e.r.reader) + ": ";
    // Each value outside its range gets a line of its own, so the user can see exactly which
    // settings the saved profile lacks.
    for (const QString& why : outOfRange)
        run.Out().Note(who + why + "; left out of the profile");
    if (!run.Options().includeExposure)
        run.Out().Note(who + "EXP_BRIGHTNESS and EXP_GAIN left out: they are this reader's own " +
                       "auto-exposure result (--include-exposure keeps them)");
}

// The one reader of -a, read now; `read` follows with its block.
bool ReadOne(SiteRun& run, const std::function<void(SiteRun&, const SiteEvent&)>& read) {
    // Only the first address is used, so the list must not be empty when this is called.
    const CliOptions& o = run.Options();
    // The handler has to be set before the run, as it receives the reader events. It copies read
    // instead of keeping the reference, because run holds on to the handler after this function
    // has returned. Events with a status other than these three are passed over.
    run.SetPresent([read](SiteRun& run, const SiteEvent& e) {
        if (e.r.status == ReaderStatus::Absent)
            run.Out().Error(e.bus + ": " + ReaderName(e.r.reader) + " does not answer");
        else if (e.r.status == ReaderStatus::Failed)
            run.ReaderError(e, e.r.error);
        else if (e.r.status == ReaderStatus::Read)
            read(run, e);
    });
    ReadRequest request;
    request.numbers = {o.addresses.front()};
    request.model = o.model;
    // False means that the run was refused. A reader that is absent or failed still gives true,
    // and shows up in the run's exit code instead.
    return run.Run([&](SiteEngine& e) { return e.Read(request, SiteOp::Read); });
}

// The profile is written from within the read handler, once the block is there; what follows the
// run only prints the rows and picks the exit code.
int ProfileSave(const CliOptions& o, Console& console) {
    SiteRun run(o, console);
    if (!ReadOne(run, [](SiteRun& run, const SiteEvent& e) {
            QStringList outOfRange;
            // The block may be dereferenced because ReadOne calls this only for readers with
            // status Read. The call also fills outOfRange with the values it had to drop.
            const auto settings =
                ProfileSettings(*e.r.after, run.Options().includeExposure, outOfRange);
            NoteLeftOut(run, e, outOfRange);
            const QString model = ModelName(e.r.model.value_or(Model::T));
            const QByteArray json = ProfileJson(settings, e.r.reader, model, UtcNow());
            if (const QString error = SaveFile(run.Options().output, json); !error.isEmpty()) {
                // The reader itself was read without trouble, so the run has to be told of the
                // failed save. Returning before Row keeps the output from naming a file that was
                // not written.
                run.FaceFailed();
                run.Out().Error(error);
                return;
            }
            run.Row(e, {{"reader", e.r.reader}, {"model", model}, {"file", run.Options().output}});
        }))
        return ToInt(run.Refused());
    PrintRows(o, console,
              {{"bus", "BUS"}, {"reader", "READER"}, {"model", "MODEL"}, {"file", "FILE"}},
              run.Rows(), "profiles");
    return ToInt(run.Exit());
}

// Needs no bus: it opens no port and works from the file alone, so a profile can be checked away
// from the site.
int ProfileShow(const CliOptions& o, Console& console) {
    const auto profile = LoadProfileOrSay(o.file, console);
    if (!profile)
        return ToInt(ExitCode::InvalidProfile);
    QJsonArray rows;
    // The range comes from the parameter's definition and not from the file, as text such as "1 -
    // 5" for a minimum of 1 and a maximum of 5.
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
    // Loaded before the run is created, so a bad profile is refused without touching the bus. It
    // must also stay declared before run, whose handler keeps a reference to it.
    const auto profile = LoadProfileOrSay(o.file, console);
    if (!profile)
        return ToInt(ExitCode::InvalidProfile);
    SiteRun run(o, console);
    if (!ReadOne(run, [&profile](SiteRun& run, const SiteEvent& e) {
            // Each difference becomes a row, with have as the reader's side and want as the
            // profile's; a setting that agrees leaves no row.
            for (const Difference& d : ProfileDifferences(*e.r.after, *profile, true))
                run.Row(e, {{"reader", e.r.reader},
                            {"name", d.param->name},
                            {"readerValue", d.have},
                            {"profileValue", d.want},
                            {"advanced", d.param->advanced}});
        }))
        return ToInt(run.Refused());
    const QJsonArray rows = run.Rows();
    PrintRows(o, console,
              {{"name", "NAME"},
               {"readerValue", "READER"},
               {"profileValue", "PROFILE"},
               {"advanced", "ADVANCED"}},
              rows, "differences", {{"file", o.file}, {"equal", rows.isEmpty()}});
    // Without an answer there are no rows either, and the note would then claim a match that
    // nobody checked.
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
    // Anything other than save or show is treated as diff, so a new subcommand has to be tested
    // for above this line.
    return ProfileDiff(o, console);
}

// The usage lines are adjacent literals that the compiler joins into one string, so each needs its
// own line break and indentation. The raw text below holds quotes and braces of a sample profile,
// which need no escaping there.
const HelpPage kProfileHelp{
    QT_TRANSLATE_NOOP("HelpText", "save, show and compare profiles of settings"),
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
