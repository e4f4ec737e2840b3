// Door plan benchmarks: the import of a 10 000-row door schedule in-process; zelctl plan check
// of 255 planned doors on two simulated buses against zelctl scan of the same buses; and apply by
// group of 40 doors in two groups on a paced 9600-baud line against the single-profile apply of
// the same readers, side by side in one run.

#include "SimProcess.h"
#include "Stats.h"
#include "ZelctlRun.h"
#include "plan/DoorSchedule.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace zel::commission;

namespace {

// Each case builds its own input, times repeated runs and reports their median, so that one slow
// run does not decide a figure. The import is called as a plain function; the other two cases
// describe their doors in JSON in a temporary directory, start simulated readers and run zelctl
// against them as a process. Where two commands are compared, their runs alternate and a ratio is
// reported too, which depends less on the machine than the seconds do. The cases share only
// constants and helpers, but a failed set-up step ends the whole program with code 1.
constexpr int kScheduleRows = 10000;
constexpr int kScheduleBuses = 40; // 250 doors each
constexpr int kImportRuns = 5;
constexpr int kDoorsA = 128, kDoorsB = 127; // 255 planned doors
constexpr int kCheckRuns = 3;
// Two minutes, applied to each zelctl run and not to a whole series.
constexpr int kRunLimitMs = 120000;
constexpr int kApplyDoors = 40, kLastEntrance = 20;
constexpr int kApplyRuns = 3;

// The schedule text and the base plan are built once, before the clock starts, so the figure holds
// the import alone.
void ImportSchedule() {
    DoorPlan base;
    for (int b = 1; b <= kScheduleBuses; ++b)
        base.buses.push_back({QStringLiteral("Riser %1").arg(b), QStringLiteral("COM%1").arg(b)});
    base.groups.push_back({"Entrance", {}, false});
    base.groups.push_back({"Office", {}, false});
    QByteArray csv =
        "Door;Building;Floor;Area;Riser;Reader no;Security class;Reader type;Notes\r\n";
    // This must divide evenly: 10000 / 40 = 250, so row 9999 gets riser 9999 / 250 + 1 = 40 and
    // reader 9999 % 250 + 1 = 250. With a remainder the last rows would name a riser that the base
    // plan does not have.
    const int perBus = kScheduleRows / kScheduleBuses;
    // The quoted note contains a line break, so each door spans two lines of text and cannot be
    // split at line ends alone. Row 0 and every third row after it go to Entrance, the others to
    // Office.
    for (int i = 0; i < kScheduleRows; ++i)
        csv += QStringLiteral("Door %1;Main;%2;\"Wing %3\";Riser %4;%5;%6;KR300T;\"note\r\nsecond "
                              "line\"\r\n")
                   .arg(i)
                   .arg(i % 12)
                   .arg(i % 4)
                   .arg(i / perBus + 1)
                   .arg(i % perBus + 1)
                   .arg(i % 3 ? "Office" : "Entrance")
                   .toUtf8();
    std::vector<double> runs;
    for (int r = 0; r < kImportRuns; ++r) {
        QString error;
        const double t = NowMs();
        const auto plan = zel::commission::ImportSchedule(csv, {}, base, error);
        runs.push_back(NowMs() - t);
        // The door count is compared as well, since an import that dropped rows or split them at
        // the note's line break would otherwise pass for a fast one.
        if (!plan || int(plan->doors.size()) != kScheduleRows) {
            std::fprintf(stderr, "import: %s\n", error.toLocal8Bit().constData());
            std::exit(1);
        }
    }
    Figure("plan_import_ms", Median(runs), 1);
}

// The file is closed when f goes out of scope, so a caller may start zelctl on it as soon as this
// returns.
void WriteJson(const QString& path, const QJsonObject& json) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(json).toJson()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
        std::exit(1);
    }
}

double TimeZelctl(const QStringList& args, const QProcessEnvironment& env, int expectedCode) {
    return TimeZelctlRun(ZELCTL_PATH, args, expectedCode, kRunLimitMs, env);
}

QStringList Readers(int first, int last) {
    return {"--reader", QStringLiteral("%1-%2").arg(first).arg(last)};
}

void CheckAgainstScan() {
    uint16_t portA = 0, portB = 0;
    // ServeTcp fills in the port, so the bus addresses can be put together only after both calls.
    const auto a = SimProcess::ServeTcp(Readers(1, kDoorsA), portA);
    const auto b = SimProcess::ServeTcp(Readers(1, kDoorsB), portB);
    const QString busA = QStringLiteral("127.0.0.1:%1").arg(portA);
    const QString busB = QStringLiteral("127.0.0.1:%1").arg(portB);
    QTemporaryDir dir;
    QJsonArray doors;
    // Reader numbers start again at 1 on each bus: Riser A has 1 to 128 and Riser B 1 to 127, so a
    // door is identified by bus and number together.
    for (const auto& [bus, count] : {std::pair{"Riser A", kDoorsA}, {"Riser B", kDoorsB}})
        for (int n = 1; n <= count; ++n)
            doors.append(QJsonObject{{"name", QStringLiteral("%1 door %2").arg(bus).arg(n)},
                                     {"bus", bus},
                                     {"number", n},
                                     {"group", "Office"}});
    const QJsonObject plan{
        {"format", "zel-site"},
        {"schemaVersion", 1},
        {"buses", QJsonArray{QJsonObject{{"name", "Riser A"}, {"address", busA}},
                             QJsonObject{{"name", "Riser B"}, {"address", busB}}}},
        {"groups", QJsonArray{QJsonObject{{"name", "Office"},
                                          {"parameters", QJsonObject{{"SECURITY_LEVEL", 5}}}}}},
        {"doors", doors}};
    QFile f(dir.filePath("site.zelsite"));
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(plan).toJson()) < 0) {
        std::fprintf(stderr, "cannot write the plan\n");
        std::exit(1);
    }
    // f stays in scope for its name, so it has to be closed here: buffered text might otherwise
    // not be on disk when zelctl reads the plan.
    f.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", dir.filePath("data")); // a journal of its own: nothing verified
    // The exit code expected of the check: with no door verified in the fresh journal it cannot
    // end with 0 as the scan does.
    constexpr int kNotDone = 9;
    std::vector<double> checks, scans;
    for (int r = 0; r < kCheckRuns; ++r) {
        scans.push_back(TimeZelctl({"scan", "-p", busA, "-p", busB}, env, 0));
        checks.push_back(TimeZelctl({"plan", "check", f.fileName()}, env, kNotDone));
    }
    Figure("plan_check_s", Median(checks) / 1000.0, 2);
    // 1 means that a check takes as long as a scan; 3 s against 2 s would give 1.5.
    Figure("plan_check_ratio", Median(checks) / Median(scans));
}

// Each apply writes every reader: the two alternate between the groups' settings and a profile
// that differs from both in every reader, so both send the same frames but for the values.
void ApplyByGroupAgainstOne() {
    // The process id keeps two benchmarks running at once from using the same link.
    const std::string link = "/tmp/zel-bench-plan-" + std::to_string(getpid());
    SimProcess sim({"--pty-link", QString::fromStdString(link), "--line-timing", "--reader",
                    QStringLiteral("1-%1").arg(kApplyDoors)});
    if (!SimProcess::WaitForPath(link)) {
        std::fprintf(stderr, "zel-sim made no pseudo-terminal\n");
        std::exit(1);
    }
    const QString bus = QString::fromStdString(link);
    QTemporaryDir dir;
    QJsonArray doors;
    // Doors 1 to 20 are Entrance and 21 to 40 Office, so both groups have 20 readers on the one
    // line.
    for (int n = 1; n <= kApplyDoors; ++n)
        doors.append(QJsonObject{{"name", QStringLiteral("Door %1").arg(n)},
                                 {"bus", "Riser A"},
                                 {"number", n},
                                 {"group", n <= kLastEntrance ? "Entrance" : "Office"}});
    const QString plan = dir.filePath("site.zelsite"), profile = dir.filePath("other.json");
    WriteJson(plan, {{"format", "zel-site"},
                     {"schemaVersion", 1},
                     {"buses", QJsonArray{QJsonObject{{"name", "Riser A"}, {"address", bus}}}},
                     {"groups",
                      QJsonArray{QJsonObject{{"name", "Entrance"},
                                             {"parameters", QJsonObject{{"SECURITY_LEVEL", 7},
                                                                        {"VERIFY_QUALITY", 45}}}},
                                 QJsonObject{{"name", "Office"},
                                             {"parameters", QJsonObject{{"SECURITY_LEVEL", 4},
                                                                        {"VERIFY_QUALITY", 50}}}}}},
                     {"doors", doors}});
    // 2 and 35 match neither Entrance (7 and 45) nor Office (4 and 50). A value shared with a
    // group would leave that setting unchanged in its readers and make the two applies unequal
    // work.
    WriteJson(profile,
              {{"format", "zel-profile"},
               {"schemaVersion", 1},
               {"parameters", QJsonObject{{"SECURITY_LEVEL", 2}, {"VERIFY_QUALITY", 35}}}});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Applies record the readers in the journal before writing, so these runs get one in the
    // temporary directory, apart from the user's own.
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    std::vector<double> byGroup, single;
    for (int r = 0; r < kApplyRuns; ++r) {
        // Without --yes an apply started from a terminal would stop to ask before writing. The
        // order matters too: two plan applies in a row would find the second with nothing to
        // change.
        byGroup.push_back(TimeZelctl({"apply", "--plan", plan, "--yes"}, env, 0));
        single.push_back(TimeZelctl(
            {"apply", profile, "-p", bus, "-a", QStringLiteral("1-%1").arg(kApplyDoors), "--yes"},
            env, 0));
    }
    Figure("plan_apply_s", Median(byGroup) / 1000.0, 2);
    Figure("plan_apply_ratio", Median(byGroup) / Median(single));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ImportSchedule();
    CheckAgainstScan();
    ApplyByGroupAgainstOne();
    return 0;
}
