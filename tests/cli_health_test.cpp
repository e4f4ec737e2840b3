// zelctl health against zel-sim, both as processes: each fault of the line a bus shows is
// judged with its cause and its readers, the formats carry the keys scripts read, the exit
// codes say good, not good or nobody, and Ctrl-C still prints what was measured.
#include "CliHarness.h"
#include "TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <set>

namespace {

// This has to stay above the 40 ms delay of the slow-reader case below, where the reader must
// still count as answering with a measured round trip.
constexpr const char* kLimit = "--timeout=60"; // the simulated replies come at once

// The bus, the readers and the common options come first and a test's own are appended, so a test
// adds --rounds or --format without repeating the rest.
QStringList Health(const QString& bus, const QString& readers, const QStringList& more = {}) {
    return QStringList{"health", "-p", bus, "-a", readers, kLimit, "--progress", "never"} + more;
}

// Output that is no JSON array gives an empty array here, so a failed run shows up as a wrong size
// in the test and not as a crash.
QJsonArray Array(const CliResult& r) {
    return QJsonDocument::fromJson(r.out.toUtf8()).array();
}

// The bus's object: the one without a reader.
QJsonObject BusOf(const QJsonArray& a) {
    // The bus is told apart by the missing key and not by its place, so this works for a run over
    // any number of readers.
    for (const QJsonValue& v : a)
        if (!v.toObject().contains("reader"))
            return v.toObject();
    // With no bus object the caller gets an empty one, whose advice reads as an empty string and
    // then fails the text checks.
    return {};
}

// Collects every reader whose verdict is anything but "good", so "marginal" and "bad" count alike,
// and so does a missing verdict, which reads as an empty string. The bus object has a verdict too
// and is kept out by its missing reader key.
std::set<int> NotGood(const QJsonArray& a) {
    std::set<int> out;
    for (const QJsonValue& v : a) {
        const QJsonObject o = v.toObject();
        if (o.contains("reader") && o.value("verdict").toString() != "good")
            out.insert(o.value("reader").toInt());
    }
    return out;
}

} // namespace

TEST(CliHealth, EachFaultOfTheLineIsJudgedWithItsCauseAndItsReaders) {
    // Each row gives the extra zel-sim arguments, the exit code of zelctl and what the verdicts
    // must say. Readers 1-20 are simulated in all rows, so a row differs from the clean bus only
    // by its fault.
    const struct {
        const char* name;
        QStringList faults;
        int code;
        std::set<int> notGood; // {-1}: not looked at
        // A fragment, looked up anywhere in the bus's advice. "round trip 4" therefore accepts 40
        // as well as 43 ms, which leaves room for the time the loopback adds.
        const char* advice;
    } cases[] = {
        {"a clean bus", {}, 0, {}, "20 reader(s) answer every request"},
        {"losses past reader 16",
         {"--fault", "17-:loss=0.2"},
         1,
         {17, 18, 19, 20},
         "1\u201316 none: check the cable and the terminator after reader 16"},
        {"corruption everywhere",
         {"--fault", "1-:corrupt=0.15"},
         1,
         {-1},
         "the line's format may differ: is the converter set to 9600 baud 8N2?"},
        {"one slow reader",
         {"--fault", "5:delay=40"},
         1,
         {5},
         "reader 5: round trip 4"}, // 40 ms, and the loopback's share
        {"two readers at one number",
         {"--fault", "7:twin"},
         1,
         {7},
         "several readers may answer at 7"},
    };
    for (const auto& c : cases) {
        // Each case has its own simulator, so no fault carries over into the next. Port 0 lets the
        // system choose a free port, and sim.Tcp() gives the address that came of it.
        SimServer sim(QStringList{"--tcp", "127.0.0.1:0", "--reader", "1-20"} + c.faults);
        ASSERT_TRUE(sim.ok()) << c.name;
        const CliResult r = Zelctl(Health(sim.Tcp(), "1-20", {"--format", "json"}));
        const QJsonArray a = Array(r);
        const QString advice = BusOf(a).value("advice").toString();
        EXPECT_EQ(r.code, c.code) << c.name << ": " << r.err.toStdString();
        // Twenty readers and the one object for the bus.
        EXPECT_EQ(a.size(), 21) << c.name;
        // The expected text holds an en dash outside ASCII, so it is decoded as UTF-8 before the
        // comparison.
        EXPECT_TRUE(advice.contains(QString::fromUtf8(c.advice)))
            << c.name << ": " << advice.toStdString();
        // An empty set is a real expectation, namely that all readers are good, so skipping the
        // check needs a value no reader can have: -1.
        if (c.notGood != std::set<int>{-1}) {
            EXPECT_EQ(NotGood(a), c.notGood) << c.name << ": " << advice.toStdString();
        }
    }
}

TEST(CliHealth, EachFormatCarriesTheKeysScriptsReadAndNobodyAnsweringIsFour) {
    // Readers 1 and 2 exist and 3 does not, though it is asked for below: one run then holds good
    // readers, a silent one and the bus.
    SimServer sim({"--tcp", "127.0.0.1:0", "--reader", "1", "--reader", "2:std"});
    ASSERT_TRUE(sim.ok());
    // Three rounds keep the counts small enough to write down: a reader that answers everything
    // has sent 3 and answered 3.
    const QStringList more{"--rounds", "3"};
    const CliResult json = Zelctl(Health(sim.Tcp(), "1-3", more + QStringList{"--format", "json"}));
    EXPECT_EQ(json.code, 1) << "reader 3 never answers";
    const QJsonArray a = Array(json);
    ASSERT_EQ(a.size(), 4);
    const QJsonObject one = a[0].toObject();
    // Qt returns the keys of an object sorted, so the expected list is alphabetical whatever order
    // zelctl prints them in. A key added to the output has to be added here.
    EXPECT_EQ(one.keys(),
              (QStringList{"advice", "answered", "bad_checksum", "bus", "garbled", "late",
                           "lost_margin_pct", "lost_pct", "reader", "rtt_ms", "sent", "verdict"}));
    // The figure agrees with the upper end of a Wilson interval at z = 1.96: with no loss in n
    // probes it is z²/(n + z²), here 3.8416/6.8416 = 56.15 %, rounded to 56.2.
    EXPECT_EQ(one.value("lost_margin_pct").toObject().value("high").toDouble(), 56.2)
        << "0 of 3 lost: up to 56 % at 95 % confidence";
    EXPECT_EQ(one.value("rtt_ms").toObject().keys(), (QStringList{"max", "median", "p95"}));
    EXPECT_EQ(one.value("sent").toInt(), 3);
    EXPECT_EQ(one.value("verdict").toString(), "good");
    EXPECT_EQ(a[1].toObject().value("answered").toInt(), 3) << "a reader of the 49 probe";
    // Reader 3 has no reply to time: the key stays and its value is null, so scripts find the same
    // keys for each reader.
    EXPECT_TRUE(a[2].toObject().value("rtt_ms").isNull());
    EXPECT_EQ(a[2].toObject().value("verdict").toString(), "bad");
    // The bus comes after its readers and carries no reader key, which is what BusOf and NotGood
    // rely on.
    EXPECT_EQ(a[3].toObject().keys(), (QStringList{"advice", "bus", "verdict"}));
    // The objects are those a report's Bus quality section holds: its schema takes them.
    QTemporaryDir dir;
    QFile file(dir.filePath("health.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(json.out.toUtf8());
    file.close();
    // The script builds a small schema around the report schema's definitions: a non-empty array
    // in which each item matches exactly one of the two health objects. It exits non-zero on the
    // first mismatch, and also when Python lacks the jsonschema module.
    const CliResult valid =
        RunProgram("python3", {"-c", R"(
import json, sys, jsonschema
schema = json.load(open(sys.argv[1]))
items = {"$defs": schema["$defs"], "type": "array", "minItems": 1,
         "items": {"oneOf": [{"$ref": "#/$defs/healthReader"}, {"$ref": "#/$defs/healthBus"}]}}
jsonschema.validate(json.load(open(sys.argv[2])), items, cls=jsonschema.Draft202012Validator)
)",
                               ZEL_SOURCE_DIR "/docs/report.schema.json", file.fileName()});
    EXPECT_EQ(valid.code, 0) << valid.err.toStdString();

    const CliResult jsonl =
        Zelctl(Health(sim.Tcp(), "1-3", more + QStringList{"--format", "jsonl"}));
    const QStringList lines = jsonl.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    // This is a second run, so its timings differ from those of the first. Only what must be the
    // same in both is compared: keys, reader and verdict, in the same order.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QJsonObject line = QJsonDocument::fromJson(lines[i].toUtf8()).object();
        EXPECT_EQ(line.keys(), a[i].toObject().keys()) << i;
        // For the bus line the key is missing on both sides, and two undefined values compare
        // equal.
        EXPECT_EQ(line.value("reader"), a[i].toObject().value("reader")) << i;
        EXPECT_EQ(line.value("verdict"), a[i].toObject().value("verdict")) << i;
    }

    const CliResult csv = Zelctl(Health(sim.Tcp(), "1-3", more + QStringList{"--format", "csv"}));
    const QStringList rows = csv.out.split("\r\n", Qt::SkipEmptyParts);
    // The header, three readers and the bus.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0], "bus,reader,sent,answered,lost_pct,bad_checksum,garbled,late,median,p95,"
                       "max,verdict,advice");
    // The compared prefix ends after the late column, since the round trips that follow change
    // from run to run.
    EXPECT_TRUE(rows[1].startsWith(sim.Tcp() + ",1,3,3,0,0,0,0,")) << rows[1].toStdString();

    // Reader 3 is left out this time, so all readers asked are good and the exit code can be 0.
    const CliResult table =
        Zelctl(Health(sim.Tcp(), "1-2", more + QStringList{"--format", "table"}));
    EXPECT_EQ(table.code, 0);
    EXPECT_TRUE(table.out.contains(sim.Tcp() + ": good: 2 reader(s) answer every request"))
        << table.out.toStdString();
    EXPECT_TRUE(table.err.contains("health: 2 reader(s) on 1 bus(es): 2 good, 0 marginal, 0 bad"))
        << table.err.toStdString();

    // Neither number is simulated. No --format is given either, and the output sent into a pipe
    // still has to parse as JSON.
    const CliResult nobody = Zelctl(Health(sim.Tcp(), "30-31", more));
    EXPECT_EQ(nobody.code, 4);
    EXPECT_TRUE(BusOf(Array(nobody)).value("advice").toString().startsWith("no reader answers"));
}

// A reader that sends each reply a second time: on a bus of one its copies fall into its own
// next turns, and the last one comes after the last probe: the check waits for it.
TEST(CliHealth, ALoneReaderSendingEachReplyTwiceIsNotGood) {
    SimServer sim({"--tcp", "127.0.0.1:0", "--reader", "7", "--fault", "7:twice=20"});
    ASSERT_TRUE(sim.ok());
    const CliResult r = Zelctl(Health(sim.Tcp(), "7", {"--format", "json"}));
    const QJsonArray a = Array(r);
    const QString advice = BusOf(a).value("advice").toString();
    EXPECT_EQ(r.code, 1) << advice.toStdString();
    // The copies must count against the verdict even though each probe of reader 7 does get its
    // reply.
    EXPECT_EQ(NotGood(a), std::set<int>{7}) << advice.toStdString();
    EXPECT_TRUE(advice.contains("reader 7 sends its replies twice")) << advice.toStdString();
}

TEST(CliHealth, CtrlCPrintsWhatWasMeasured) {
    // Replies 5 ms late: the 30 000 probes would take minutes, so the run is surely cut short.
    SimServer sim({"--tcp", "127.0.0.1:0", "--reader", "1-3", "--fault", "1-3:delay=5"});
    ASSERT_TRUE(sim.ok());
    // The process is started by hand because the signal has to reach it in the middle of the run.
    QProcess p;
    p.start(ZELCTL_PATH, Health(sim.Tcp(), "1-3", {"--rounds", "10000", "--format", "json"}));
    // Reader 3 is the last of each round, so more than 20 log entries for it mean that several
    // rounds are complete before the signal goes out.
    ASSERT_TRUE(zel::test::WaitFor([&] { return sim.Count("reader 3:") > 20; }, 10000, 20));
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(5000));
    // 128 plus 2, the number of SIGINT, as shells report it.
    EXPECT_EQ(p.exitCode(), 130);
    const QJsonArray a = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    ASSERT_EQ(a.size(), 4);
    const int sent = a[0].toObject().value("sent").toInt();
    // The lower bound shows that measured probes are kept, the upper one that the run was really
    // cut short.
    EXPECT_GT(sent, 5);
    EXPECT_LT(sent, 10000);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("before Ctrl-C"));
}

// With a plan the plan's bus is checked (no -p, no -a: its doors' numbers) and a verdict names
// the door: where it is and the number beside it.
TEST(CliHealth, WithAPlanAVerdictNamesTheDoor) {
    SimServer sim({"--tcp", "127.0.0.1:0", "--reader", "26-27", "--fault", "27:loss=0.5"});
    ASSERT_TRUE(sim.ok());
    QTemporaryDir dir;
    QFile plan(dir.filePath("site.zelsite"));
    ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
    // The plan is written at run time because the simulator's port is known only once it is
    // listening.
    plan.write(
        QJsonDocument(
            QJsonObject{
                {"format", "zel-site"},
                {"schemaVersion", 1},
                {"site", QJsonObject{{"name", "Depot 4"}}},
                {"buses", QJsonArray{QJsonObject{{"name", "Riser B"}, {"address", sim.Tcp()}}}},
                {"groups",
                 QJsonArray{QJsonObject{{"name", "Office"}, {"parameters", QJsonObject{}}}}},
                {"doors", QJsonArray{QJsonObject{{"name", "Lift lobby"},
                                                 {"bus", "Riser B"},
                                                 {"number", 26},
                                                 {"group", "Office"}},
                                     QJsonObject{{"name", "Server room"},
                                                 {"bus", "Riser B"},
                                                 {"number", 27},
                                                 {"group", "Office"}}}}})
            .toJson());
    plan.close();
    const QStringList args{"health", "--plan", plan.fileName(), kLimit, "--progress", "never"};

    const CliResult table = Zelctl(args + QStringList{"--format", "table"});
    EXPECT_EQ(table.code, 1) << table.err.toStdString();
    // The loss is random, so any whole percentage will do. The leading line feed demands that the
    // door's name starts the line.
    EXPECT_TRUE(
        table.out.contains(QRegularExpression("\nServer room \\(Riser B, 27\\) loses \\d+ %")))
        << table.out.toStdString();
    EXPECT_FALSE(table.out.contains("Lift lobby (Riser B, 26)")) << "a good reader gets no verdict";

    const QJsonArray json = Array(Zelctl(args + QStringList{"--format", "json"}));
    ASSERT_EQ(json.size(), 3) << "26 and 27, then the bus";
    EXPECT_EQ(json[0].toObject().value("door").toString(), "Lift lobby");
    EXPECT_EQ(json[1].toObject().value("door").toString(), "Server room");
    // Reader 26 shares the bus but not the fault, so it must stay out of the set.
    EXPECT_EQ(NotGood(json), std::set<int>{27});

    // Naming the bus a second time is a usage error even when the address is the one in the plan.
    const CliResult both = Zelctl({"health", "--plan", plan.fileName(), "-p", sim.Tcp()});
    EXPECT_EQ(both.code, 2);
    EXPECT_TRUE(both.err.contains("--plan: the plan's buses stand in for -p"))
        << both.err.toStdString();
}
