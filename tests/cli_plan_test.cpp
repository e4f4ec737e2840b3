// zelctl plan end to end: the 40-door site on two simulated buses, commissioned group by group,
// checked door by door, exported; and a schedule imported into a plan.
#include "CliHarness.h"
#include "DoorScenario.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kFast = "--timeout=40"; // a probe limit plenty for loopback
// A check scans every number: one probe each (the site has only KR300T), the limit the bus shows.
const QStringList kCheck{"--model", "t", "--format", "json"};

// Port 0 lets the system pick a free port, so two simulators can run side by side. The address
// really in use is known only once the server is up; the tests read it from the server's Tcp().
QStringList Tcp(const QStringList& readers) {
    return QStringList{"--tcp", "127.0.0.1:0"} + readers;
}

// The framework builds a fresh fixture for each test, so each has its own directory and no plan or
// schedule carries over to the next. The directory goes when the fixture does.
class CliPlan : public ::testing::Test {
protected:
    QString File(const QString& name) const { return dir.filePath(name); }
    // Replaces whatever the file held. ASSERT_TRUE needs a function returning void; when it fails
    // it leaves only Write, and the calling test goes on with the failure recorded. The file
    // closes on return, so the tool started next reads all of it.
    void Write(const QString& name, const QByteArray& content) const {
        QFile f(File(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Reads raw bytes with no line-end translation, which the \r\n count of the export relies on.
    // A file that can't be opened comes back empty, so a missing export fails the counts made on
    // it.
    QByteArray Content(const QString& name) const {
        QFile f(File(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

// The first door of that name wins. With no match the empty object reads as "" and 0 for whatever
// field is asked, so the expectation on that field fails instead of the lookup.
QJsonObject DoorNamed(const QJsonArray& doors, const QString& name) {
    for (const QJsonValue& d : doors)
        if (d.toObject().value("door").toString() == name)
            return d.toObject();
    return {};
}

} // namespace

TEST_F(CliPlan, TheFortyDoorSiteEndsWithEachDoorsStateAndTheCounts) {
    using namespace door_scenario;
    // Both servers must be up before the plan is written, because the plan holds their addresses.
    SimServer a(Tcp(SimReadersA())), b(Tcp(SimReadersB()));
    ASSERT_TRUE(a.ok() && b.ok());
    Write("site.zelsite", PlanJson(a.Tcp(), b.Tcp()));
    Write("entrance.json", ProfileJson(EntranceSettings()));
    Write("office.json", ProfileJson(OfficeSettings()));

    // This check fixes the starting point: done is 0 here, so the done doors counted after the two
    // applies come from those applies. Code 9 means that some door isn't done.
    const CliResult before = Zelctl(QStringList{"plan", "check", File("site.zelsite")} + kCheck);
    EXPECT_EQ(before.code, 9) << before.err.toStdString();
    EXPECT_EQ(before.Json().value("counts").toObject().value("done").toInt(), 0);
    // The site has 40 doors, 20 on each bus. With none done, those that aren't missing must all
    // differ.
    EXPECT_EQ(before.Json().value("counts").toObject().value("differs").toInt(),
              2 * kDoorsPerBus - kMissing)
        << "every reader found at its door still has the factory settings";
    // An apply leaves F1 entries in the simulator's log, one ": F1 len 64" for each reader it
    // writes to. None here means that the check wrote nothing on this bus.
    EXPECT_EQ(a.Count(": F1"), 0) << "a check only reads";

    // The first element spells out std::pair so that the list's type can be deduced; the second
    // converts to it. Together the ranges cover numbers 1 to 20 on both buses. The exit codes are
    // dropped here, and the check that follows judges the result door by door.
    for (const auto& [profile, list] : {std::pair{"entrance.json", "1-5"}, {"office.json", "6-20"}})
        Zelctl({"apply", File(profile), "-p", a.Tcp(), "-p", b.Tcp(), "-a", list, "--yes", kFast,
                "--operator", "A. Fitter"});

    const CliResult after = Zelctl(QStringList{"plan", "check", File("site.zelsite")} + kCheck);
    EXPECT_EQ(after.code, 9) << "not every door is done";
    const QJsonObject out = after.Json();
    const QJsonObject counts = out.value("counts").toObject();
    EXPECT_EQ(counts.value("done").toInt(), kDone);
    EXPECT_EQ(counts.value("missing").toInt(), kMissing);
    EXPECT_EQ(counts.value("differs").toInt(), kDiffers);
    EXPECT_EQ(out.value("unplanned").toArray().size(), kUnplanned);
    // The summary appears in the JSON and again on the error stream, which leaves standard output
    // as pure JSON for Json() to parse.
    EXPECT_EQ(out.value("summary").toString(), kSummary);
    EXPECT_TRUE(after.err.contains(kSummary)) << after.err.toStdString();

    const QJsonArray doors = out.value("doors").toArray();
    ASSERT_EQ(doors.size(), 2 * kDoorsPerBus);
    const QJsonObject done = DoorNamed(doors, "Riser B door 3");
    EXPECT_EQ(done.value("state").toString(), "done");
    // The name was given to an earlier run of the tool, not to this check, so it must have been
    // kept between runs.
    EXPECT_EQ(done.value("verifiedBy").toString(), "A. Fitter");
    // A field that isn't there reads as 0, so a number above 0 also proves that the door has an
    // entry.
    EXPECT_GT(done.value("entry").toInt(), 0);
    EXPECT_EQ(DoorNamed(doors, "Riser B door 12").value("state").toString(), "missing");
    const QJsonObject differs = DoorNamed(doors, "Riser A door 15");
    EXPECT_EQ(differs.value("state").toString(), "differs");
    // The space after the name stops a longer parameter name from matching. The values that follow
    // are left open.
    EXPECT_TRUE(differs.value("reason").toString().startsWith("SECURITY_LEVEL "))
        << differs.value("reason").toString().toStdString();

    // The export ends with 0 although some doors aren't done, where the check of the same site
    // ends with 9.
    const CliResult csv = Zelctl(
        {"plan", "export", File("site.zelsite"), "-o", File("as-built.csv"), "--model", "t"});
    EXPECT_EQ(csv.code, 0) << csv.err.toStdString();
    const QByteArray list = Content("as-built.csv");
    // One heading line and one line per door: 20 doors on each of two buses give 41 line ends.
    EXPECT_EQ(list.count("\r\n"), 2 * kDoorsPerBus + 1);
    // The commas on both sides match the state as a whole field, so the word inside a longer text
    // isn't counted.
    EXPECT_EQ(list.count(",done,"), kDone);
}

TEST_F(CliPlan, ACheckOfAnUnreachableBusSaysSoAndCountsItsDoorsNotReached) {
    using namespace door_scenario;
    SimServer a(Tcp(SimReadersA()));
    ASSERT_TRUE(a.ok());
    // Nothing is expected to listen on port 1 of the loopback, so the second bus refuses the
    // connection at once instead of costing a long wait.
    Write("site.zelsite", PlanJson(a.Tcp(), "127.0.0.1:1"));
    const CliResult r = Zelctl(QStringList{"plan", "check", File("site.zelsite")} + kCheck);
    // The doors on the first bus still have factory settings, which alone would give 9. A bus that
    // can't be reached takes precedence with 5.
    EXPECT_EQ(r.code, 5) << r.err.toStdString();
    EXPECT_EQ(r.Json().value("counts").toObject().value("not reached").toInt(), kDoorsPerBus);
}

TEST_F(CliPlan, ImportWritesThePlanAndBadInputLeavesItAsItWas) {
    // This schedule uses semicolons and headings of its own, and the import takes them without
    // --columns. No simulator runs in this test: the addresses are only written into the plan, not
    // connected to.
    Write("schedule.csv", "Door;Riser;Reader no;Security class;Port\r\n"
                          "Main entrance;Riser A;1;Entrance;127.0.0.1:4001\r\n"
                          "Server room;Riser B;27;Office;127.0.0.1:4002\r\n");
    const CliResult ok =
        Zelctl({"plan", "import", File("schedule.csv"), "-o", File("site.zelsite")});
    ASSERT_EQ(ok.code, 0) << ok.err.toStdString();
    const QJsonObject plan = QJsonDocument::fromJson(Content("site.zelsite")).object();
    EXPECT_EQ(plan.value("format").toString(), "zel-site");
    EXPECT_EQ(plan.value("doors").toArray().size(), 2);
    // An independent validator holds the written plan against the published schema. After -c,
    // argv[1] is the schema and argv[2] the plan, while validate() wants the plan first, hence the
    // swapped order. The machine needs python3 with the jsonschema package.
    const CliResult valid = RunProgram(
        "python3",
        {"-c",
         "import json, sys, jsonschema\n"
         "jsonschema.validate(json.load(open(sys.argv[2])), json.load(open(sys.argv[1])),"
         " cls=jsonschema.Draft202012Validator)",
         ZEL_SOURCE_DIR "/docs/site.schema.json", File("site.zelsite")});
    EXPECT_EQ(valid.code, 0) << valid.err.toStdString();

    // The plan now holds the buses and groups: a schedule of its doors goes onto them.
    const QByteArray saved = Content("site.zelsite");
    // Rows are counted with the heading as row 1, so Lift is row 2 and Gate, with the unknown bus,
    // is row 3. Lift is valid by itself, which shows that one bad row keeps the good ones out too.
    Write("more.csv", "Door,Bus,Number,Group\nLift,Riser A,3,Office\nGate,Riser C,4,Office\n");
    const CliResult bad = Zelctl({"plan", "import", File("more.csv"), "-o", File("site.zelsite")});
    EXPECT_EQ(bad.code, 8);
    EXPECT_TRUE(bad.err.contains("row 3, column 'Bus': unknown bus 'Riser C'"))
        << bad.err.toStdString();
    EXPECT_EQ(Content("site.zelsite"), saved) << "a refused schedule changes nothing";

    // The file has a Door column, but --columns sends the tool to look for Name instead. The
    // heading is row 1, so the error names that row, and it comes before the unknown bus in row 3.
    const CliResult columns = Zelctl(
        {"plan", "import", File("more.csv"), "-o", File("site.zelsite"), "--columns", "door=Name"});
    EXPECT_EQ(columns.code, 8);
    EXPECT_TRUE(columns.err.contains("row 1: no column 'Name' for door"))
        << columns.err.toStdString();

    // These are errors in how the command is put together and end with 2, unlike the 8 for a
    // schedule whose content is refused. Each case pairs the arguments with a part of the message
    // they must bring.
    const struct {
        QStringList args;
        const char* error;
    } usages[] = {
        {{"plan", "check", File("site.zelsite"), "-p", "COM1"},
         "plan works on the buses its plan names; it takes no -p"},
        {{"plan", "export", File("site.zelsite"), "-o", File("a.ods")},
         "-o: the extension names the format: .csv or .xlsx"},
        {{"plan", "export", File("site.zelsite")}, "--output is required"},
        {{"plan", "import", File("more.csv"), "-o", File("more.csv")},
         "is the schedule being read"},
        {{"plan", "check", File("site.zelsite"), "--columns", "door=Name"},
         "--columns and --base are for plan import"},
        {{"plan", "check", File("site.zelsite"), "-o", File("x.csv")},
         "plan check prints its doors; plan export -o FILE writes them"},
    };
    for (const auto& u : usages) {
        const CliResult r = Zelctl(u.args);
        EXPECT_EQ(r.code, 2) << u.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(u.error)) << r.err.toStdString();
    }
    // One case above names the schedule as its own output; the refusal has to come before that
    // file is opened for writing.
    EXPECT_EQ(Content("more.csv"),
              "Door,Bus,Number,Group\nLift,Riser A,3,Office\nGate,Riser C,4,Office\n");
}

// One apply of the plan takes every door whose reader answers at it to its own group's settings:
// one question, one journal entry, the readers at no door left alone; the door whose reader
// stores something else stays as it differs.
TEST_F(CliPlan, AnApplyOfThePlanTakesTheDifferingDoorsToDoneInOneRecordedRun) {
    using namespace door_scenario;
    SimServer a(Tcp(SimReadersA())), b(Tcp(SimReadersB()));
    ASSERT_TRUE(a.ok() && b.ok());
    Write("site.zelsite", PlanJson(a.Tcp(), b.Tcp()));

    // No bus and no numbers are given: both come from the plan, and each door's group decides its
    // settings.
    const CliResult apply = Zelctl({"apply", "--plan", File("site.zelsite"), "--yes", kFast,
                                    "--operator", "A. Fitter", "--format", "json"});
    EXPECT_EQ(apply.code, 3) << "the reader that stores something else is a mismatch; "
                             << apply.err.toStdString();
    const QJsonObject out = apply.Json();
    EXPECT_GT(out.value("journalEntry").toInt(), 0);
    EXPECT_EQ(out.value("plan").toString(), File("site.zelsite"));
    EXPECT_EQ(out.value("sha256").toString().size(), 64);
    const QJsonArray rows = out.value("readers").toArray();
    // Doors whose reader doesn't answer get a row too, so this is the full 40, more than the
    // number of readers written.
    EXPECT_EQ(rows.size(), 2 * kDoorsPerBus) << "each planned number, answered or not";
    // Rows follow the order of the plan, so index 2 is the third door of the first bus.
    const QJsonObject entrance = rows[2].toObject();
    EXPECT_EQ(entrance.value("door").toString(), "Riser A door 3");
    EXPECT_EQ(entrance.value("group").toString(), "Entrance");
    EXPECT_EQ(entrance.value("status").toString(), "written");
    EXPECT_EQ(entrance.value("changes").toString(),
              "SECURITY_LEVEL 5 -> 7, VERIFY_QUALITY 30 -> 45")
        << "the group's own settings";
    // Of 20 doors on each bus, one on the first and two on the second have no reader answering at
    // their number. That leaves 19 and 18 writes.
    const int foundA = kDoorsPerBus - 1, foundB = kDoorsPerBus - 2;
    EXPECT_EQ(a.Count(": F1 len 64"), foundA) << "not the unplanned reader at 30";
    EXPECT_EQ(b.Count(": F1 len 64"), foundB) << "not the reader at the wrong number";

    // The counts and summary must equal those of the test that applied group by group: both ways
    // lead to the same site.
    const CliResult after = Zelctl(QStringList{"plan", "check", File("site.zelsite")} + kCheck);
    const QJsonObject counts = after.Json().value("counts").toObject();
    EXPECT_EQ(counts.value("done").toInt(), kDone) << after.err.toStdString();
    EXPECT_EQ(counts.value("missing").toInt(), kMissing);
    EXPECT_EQ(counts.value("differs").toInt(), kDiffers);
    EXPECT_EQ(after.Json().value("summary").toString(), kSummary);
    EXPECT_EQ(
        DoorNamed(after.Json().value("doors").toArray(), "Riser B door 3").value("entry").toInt(),
        out.value("journalEntry").toInt())
        << "verified by the one entry of the apply";
}

TEST_F(CliPlan, AnApplyOfAPlanThatCannotBeTakenWritesNothingAndSaysWhy) {
    using namespace door_scenario;
    SimServer a(Tcp(SimReadersA()));
    ASSERT_TRUE(a.ok());
    // Both buses get the same address, which the last case expects to be refused.
    Write("site.zelsite", PlanJson(a.Tcp(), a.Tcp()));
    Write("bad.zelsite", "{\"format\": \"zel-site\"}");
    Write("good.zelsite", PlanJson(a.Tcp(), "127.0.0.1:1"));
    struct Case {
        QStringList args;
        int code;
        const char* says;
    };
    // Code 2 is for options that clash with --plan, 8 for a plan whose content can't be used.
    // Indexes in the message start at 0, so buses[1] is the second bus, the one that repeats the
    // first.
    const Case cases[] = {
        {{"--plan", File("good.zelsite"), "-p", a.Tcp()}, 2, "--plan: the plan's buses stand in"},
        {{"--plan", File("good.zelsite"), "-a", "1-5"}, 2, "--plan: the plan's doors stand in"},
        {{"--plan", File("bad.zelsite")}, 8, "bad.zelsite"},
        {{"--plan", File("site.zelsite")}, 8, "buses[1].address: the bus of 'Riser A' again"},
    };
    for (const Case& c : cases) {
        // With --yes no question can hold the run back, so only the refusal itself keeps the
        // readers unwritten.
        const CliResult r = Zelctl(QStringList{"apply", "--yes", kFast} + c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
    // Counted after all the cases, so a write by any one of them would show.
    EXPECT_EQ(a.Count(": F1"), 0);
}

// The plan's doors walked in order: each reader connected at the factory number on its door's
// bus gets the door's number and its group's settings, verified, so that plan check finds every
// door done; a second walk finds them done in the journal and sends nothing.
TEST_F(CliPlan, AssignByPlanGivesEachDoorItsNumberAndGroupAndResumesFromTheJournal) {
    using namespace door_scenario;
    // Each bus has one reader, at number 1, and the plan below has one door on each bus. So the
    // right reader is already waiting when its door comes up, and nobody has to swap readers
    // during the walk.
    SimServer a(Tcp({"--reader", "1"})), b(Tcp({"--reader", "1"}));
    ASSERT_TRUE(a.ok() && b.ok());
    QJsonObject plan = QJsonDocument::fromJson(PlanJson(a.Tcp(), b.Tcp())).object();
    // Inserting under an existing key replaces it: the buses and groups of the full plan stay, and
    // these two doors take the place of the forty. Neither number is 1, so both readers have to be
    // renumbered.
    plan.insert("doors", QJsonArray{QJsonObject{{"name", "Main entrance"},
                                                {"bus", "Riser A"},
                                                {"number", 12},
                                                {"group", "Entrance"}},
                                    QJsonObject{{"name", "Server room"},
                                                {"location", QJsonObject{{"floor", "Floor 2"}}},
                                                {"bus", "Riser B"},
                                                {"number", 27},
                                                {"group", "Office"}}});
    Write("two.zelsite", QJsonDocument(plan).toJson());

    const CliResult walk = Zelctl({"assign", "--plan", File("two.zelsite"), "--from", "1", "--yes",
                                   kFast, "--format", "json"});
    ASSERT_EQ(walk.code, 0) << walk.err.toStdString();
    EXPECT_TRUE(walk.err.contains("Connect the reader at Door 1 — Main entrance, planned 12"))
        << walk.err.toStdString();
    EXPECT_TRUE(
        walk.err.contains("Connect the reader at Door 2 — Server room (Floor 2), planned 27"));
    const QJsonArray rows = walk.Json().value("doors").toArray();
    ASSERT_EQ(rows.size(), 2);
    for (const QJsonValue& row : rows) {
        EXPECT_EQ(row.toObject().value("status").toString(), "written");
        EXPECT_FALSE(row.toObject().value("identity").toString().isEmpty())
            << "the reader named by its own words";
    }
    EXPECT_EQ(rows[1].toObject().value("reader").toInt(), 27);

    // Code 0 needs every door done, which a check from outside the walk now confirms at the new
    // numbers 12 and 27.
    const CliResult check = Zelctl(QStringList{"plan", "check", File("two.zelsite")} + kCheck);
    EXPECT_EQ(check.code, 0) << check.err.toStdString();
    EXPECT_EQ(check.Json().value("counts").toObject().value("done").toInt(), 2);

    // The first walk talked to number 1 on both buses; without clearing the logs, the count at the
    // end would include it.
    a.Clear();
    b.Clear();
    const CliResult again =
        Zelctl({"assign", "--plan", File("two.zelsite"), "--from", "1", "--yes", kFast});
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(again.err.contains("every door of the plan has its reader"))
        << again.err.toStdString();
    // The colon ends the number, so traffic to 12 isn't counted as traffic to 1.
    EXPECT_EQ(a.Count("addr 1:") + b.Count("addr 1:"), 0) << "no door walked again";
}
