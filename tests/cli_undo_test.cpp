// Undo and the journal through zelctl: an undo that finds nothing to change, one that does not
// reach every reader, renumberings taken back, a journal that refuses an entry or is none of
// ours. zelctl runs as a process against a bus served in this process, so what each reader
// really holds is read from the bus itself; every test keeps its journal in its own
// $XDG_DATA_HOME.
#include "CliHarness.h"
#include "TestSupport.h"
#include "journal/Journal.h"
#include "protocol/Frame.h"
#include "protocol/ParamTable.h"
#include "sim/SimBus.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <map>

using namespace zel;
using zel::sim::Model;
using zel::sim::SimBus;
using zel::test::LeWord;
using zel::test::SetLeWord;

namespace {

const QString kFast = "--timeout=40";
using Block = std::array<uint8_t, reader::kParamsSize>;

size_t At(const char* setting) {
    return FindParam(setting)->offset;
}

class Undo : public ::testing::Test {
protected:
    void SetUp() override { UseData("data"); }
    // A journal of its own for each case of a table.
    void UseData(const QString& name) { env.insert("XDG_DATA_HOME", dir.filePath(name)); }
    QString JournalPath() const { return env.value("XDG_DATA_HOME") + "/zel-setup/journal.sqlite"; }
    void Serve(std::initializer_list<int> numbers) {
        for (const int n : numbers)
            bus.AddReader({n, Model::Both, {}});
        ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
    }
    QString Port() const { return QStringLiteral("127.0.0.1:%1").arg(bus.TcpPort()); }
    CliResult Run(const QStringList& args, QProcess** running = nullptr) {
        return RunServing(args, env, {}, running);
    }
    // zelctl killed (SIGKILL) as the bus takes the request whose log line starts with `at`.
    CliResult RunKilledAt(const QStringList& args, const std::string& at) {
        QProcess* running = nullptr;
        bool killed = false;
        bus.onLog = [&](const std::string& line) {
            if (!killed && running && line.rfind(at, 0) == 0) {
                killed = true;
                running->kill();
            }
        };
        CliResult r = Run(args, &running);
        bus.onLog = nullptr;
        EXPECT_TRUE(killed) << "never reached " << at;
        return r;
    }
    QString Profile(int securityLevel) const {
        const QString path = dir.filePath(QStringLiteral("p%1.json").arg(securityLevel));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral(R"({"format": "zel-profile", "schemaVersion": 1, )"
                               R"("parameters": {"SECURITY_LEVEL": %1}})")
                    .arg(securityLevel)
                    .toUtf8());
        return path;
    }
    qint64 Apply(int securityLevel, const QString& numbers) {
        const CliResult r = Run({"apply", Profile(securityLevel), "-p", Port(), "-a", numbers,
                                 kFast, "--yes", "--format", "json"});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return r.Json().value("journalEntry").toInteger();
    }
    std::map<int, Block> Blocks(std::initializer_list<int> numbers) {
        std::map<int, Block> blocks;
        for (const int n : numbers)
            blocks[n] = *bus.Params(n);
        return blocks;
    }
    void Put(const std::map<int, Block>& blocks) {
        for (const auto& [n, block] : blocks)
            *bus.Params(n) = block;
    }
    // The journal's entries by id, as history gives them.
    std::map<qint64, QJsonObject> History() {
        std::map<qint64, QJsonObject> out;
        const CliResult r = Run({"history", "--format", "json"});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        for (const QJsonValue& v : r.Json().value("entries").toArray())
            out[v["id"].toInteger()] = v.toObject();
        return out;
    }
    int Requests(uint8_t command) const {
        int n = 0;
        for (const Bytes& r : bus.Requests())
            n += static_cast<uint8_t>(r[frame::kCommandAt]) == command;
        return n;
    }

    SimBus bus;
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

constexpr uint8_t kWrite = 0xF1, kRenumber = 0x35;

} // namespace

// After the last operation's readers are found as they were before it, the undo still counts:
// the entry is marked undone by an undo entry of its own, and the undo after it (or the same
// undo --to) goes back further.
TEST_F(Undo, AnUndoThatFindsEveryReaderAsRecordedMarksTheEntryUndoneAndGoesOn) {
    Serve({1, 2});
    const auto original = Blocks({1, 2});
    const struct {
        const char* name;
        bool to; // one undo --to the first apply
        std::function<void(const std::map<int, Block>& afterFirst)> meanwhile;
    } cases[] = {
        {"the last apply stored nothing", false,
         [this](const std::map<int, Block>& afterFirst) { Put(afterFirst); }},
        {"the last apply stored nothing, undone --to the first", true,
         [this](const std::map<int, Block>& afterFirst) { Put(afterFirst); }},
        {"an undo killed between its writes and its outcome", true,
         [this](const std::map<int, Block>& afterFirst) {
             const CliResult killed = RunKilledAt({"undo", "--yes", kFast}, "reader 2: F1");
             EXPECT_EQ(killed.code, -1);
             EXPECT_EQ(Blocks({1, 2}), afterFirst) << "its writes were made";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseData(c.name);
        Put(original);
        const qint64 first = Apply(7, "1-2");
        const auto afterFirst = Blocks({1, 2});
        const qint64 second = Apply(3, "1-2");
        c.meanwhile(afterFirst);

        const QStringList to = c.to ? QStringList{"--to", QString::number(first)} : QStringList{};
        const CliResult undo = Run(QStringList{"undo", "--yes", kFast, "--format", "json"} + to);
        ASSERT_EQ(undo.code, 0) << undo.err.toStdString();
        EXPECT_TRUE(undo.err.contains(
            QStringLiteral("every reader of entry %1 is as it was before").arg(second)))
            << undo.err.toStdString();
        std::map<qint64, QJsonObject> history = History();
        const QString undoneBy = history[second]["undone"].toString();
        ASSERT_TRUE(undoneBy.startsWith("#")) << undoneBy.toStdString();
        const QJsonObject mark = history[undoneBy.mid(1).toLongLong()];
        EXPECT_EQ(mark["kind"].toString(), "undo");
        EXPECT_EQ(mark["undoes"].toInteger(), second);
        EXPECT_EQ(mark["state"].toString(), "done");
        if (!c.to) {
            EXPECT_EQ(Blocks({1, 2}), afterFirst) << "nothing written";
            ASSERT_EQ(Run({"undo", "--yes", kFast}).code, 0);
        }
        EXPECT_EQ(Blocks({1, 2}), original) << "the first apply is undone too";
        EXPECT_FALSE(History()[first]["undone"].toString().isEmpty());
        EXPECT_EQ(Run({"undo", "--yes"}).code, 2) << "nothing left to undo";
    }
}

// A reader the undo cannot reach keeps its entry to be undone again; undo --to stops there.
TEST_F(Undo, AnUndoThatDoesNotReachEveryReaderLeavesItsEntryToUndoAndGoesNoFurther) {
    Serve({1, 2});
    const auto original = Blocks({1, 2});
    const qint64 first = Apply(7, "1-2");
    const auto afterFirst = Blocks({1, 2});
    const qint64 second = Apply(3, "1-2");
    const Block second2 = *bus.Params(2);
    bus.SetFaults(2, {.silent = true});

    const CliResult partly =
        Run({"undo", "--to", QString::number(first), "--yes", kFast, "--format", "json"});
    EXPECT_EQ(partly.code, 1) << partly.err.toStdString();
    EXPECT_EQ(*bus.Params(1), afterFirst.at(1)) << "the second apply undone, not the first";
    EXPECT_EQ(*bus.Params(2), second2);
    std::map<qint64, QJsonObject> history = History();
    EXPECT_EQ(history[second]["undone"].toString(), "") << "reader 2 is still to be brought back";
    EXPECT_EQ(history[first]["undone"].toString(), "");

    bus.SetFaults(2, {});
    const CliResult rest = Run({"undo", "--yes", kFast, "--format", "json"});
    EXPECT_EQ(rest.code, 0) << rest.err.toStdString();
    EXPECT_EQ(Blocks({1, 2}), afterFirst);
    EXPECT_FALSE(History()[second]["undone"].toString().isEmpty());
    ASSERT_EQ(Run({"undo", "--yes", kFast}).code, 0);
    EXPECT_EQ(Blocks({1, 2}), original);
}

// The number goes back only to the reader that was renumbered, known by its own words, and a
// reader found back at its old number already counts as taken back.
TEST_F(Undo, ARenumberingIsTakenBackOnlyOntoTheReaderRenumbered) {
    Serve({3, 5});
    ASSERT_EQ(Run({"renumber", "-p", Port(), "-a", "3", "--to", "4", kFast}).code, 0);
    const Block renumbered = *bus.Params(4);
    *bus.Params(4) = *bus.Params(5); // another reader's block at 4 now
    const int before = Requests(kRenumber);
    const CliResult refused = Run({"undo", "--yes", kFast, "--format", "json"});
    EXPECT_EQ(refused.code, 1) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("reader 4 is not the reader renumbered from 3"))
        << refused.err.toStdString();
    EXPECT_EQ(Requests(kRenumber), before) << "no number given to another reader";
    EXPECT_TRUE(bus.HasReader(4));
    EXPECT_FALSE(bus.HasReader(3));

    *bus.Params(4) = renumbered;
    // Killed once the reader has its old number back, before the outcome is recorded.
    const CliResult killed = RunKilledAt({"undo", "--yes", kFast}, "reader 4: 35");
    EXPECT_EQ(killed.code, -1);
    ASSERT_TRUE(bus.HasReader(3));
    const CliResult again = Run({"undo", "--yes", kFast, "--format", "json"});
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
    const QJsonArray rows = again.Json()["readers"].toArray();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["status"].toString(), "unchanged");
    EXPECT_EQ(rows[0]["to"].toInt(), 3);
    EXPECT_EQ(Run({"undo", "--yes"}).code, 2) << "the renumbering counts as undone";
}

// A replaced reader's own words are not the recorded ones: undo writes only its settings when
// asked to.
TEST_F(Undo, UndoSettingsOnlyWritesTheSettingsOntoAReplacedReader) {
    Serve({7, 12});
    const Block former = *bus.Params(7);
    Apply(8, "7");
    Block fresh = *bus.Params(12); // new hardware at 7, its own words and other settings
    SetLeWord(fresh, At("VERIFY_QUALITY"), 61);
    *bus.Params(7) = fresh;

    const CliResult whole = Run({"undo", "--yes", kFast, "--format", "json"});
    EXPECT_EQ(whole.code, 1) << whole.err.toStdString();
    EXPECT_TRUE(whole.err.contains("is not the reader backed up as 7")) << whole.err.toStdString();
    EXPECT_EQ(*bus.Params(7), fresh);

    const CliResult settings = Run({"undo", "--settings-only", "--yes", kFast, "--format", "json"});
    EXPECT_EQ(settings.code, 0) << settings.err.toStdString();
    EXPECT_TRUE(settings.Json()["settingsOnly"].toBool());
    Block want = fresh;
    for (const char* s : {"SECURITY_LEVEL", "VERIFY_QUALITY"})
        SetLeWord(want, At(s), LeWord(former, At(s)));
    EXPECT_EQ(*bus.Params(7), want) << "the settings as before, its own words its own";
    EXPECT_EQ(Run({"undo", "--yes"}).code, 2);
}

// Renumberings and writes taken back in one undo: one table, every row with its numbers.
TEST_F(Undo, TheTableOfAnUndoOverRenumberingsShowsFromAndTo) {
    Serve({3, 5});
    const qint64 first = Apply(7, "5");
    ASSERT_EQ(Run({"renumber", "-p", Port(), "-a", "3", "--to", "4", kFast}).code, 0);
    const CliResult r =
        Run({"undo", "--to", QString::number(first), "--yes", kFast, "--format", "table"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].contains(QRegularExpression("^BUS +READER +FROM +TO +MODEL +STATUS")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(
        QRegularExpression(QRegularExpression::escape(Port()) + " +4 +4 +3 +\\S+ +renumbered")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(
        QRegularExpression(QRegularExpression::escape(Port()) + " +5 +\\S+ +written")))
        << r.out.toStdString();
}

// No record, no write: a journal that takes no entry stops every command that writes.
TEST_F(Undo, ACommandWhoseEntryTheJournalRefusesWritesNothing) {
    Serve({1});
    ASSERT_EQ(Run({"history"}).code, 0); // the journal made
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(JournalPath()).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER full BEFORE INSERT ON entries "
                           "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const Block held = *bus.Params(1);
    const QStringList commands[] = {
        {"apply", Profile(7), "-p", Port(), "-a", "1", kFast, "--yes"},
        {"write", "-p", Port(), "-a", "1", "--set", "SECURITY_LEVEL=7", kFast},
        {"renumber", "-p", Port(), "-a", "1", "--to", "2", kFast},
    };
    for (const QStringList& args : commands) {
        SCOPED_TRACE(args.first().toStdString());
        const CliResult r = Run(args);
        EXPECT_EQ(r.code, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("database or disk is full")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("not written") || r.err.contains("nothing written") ||
                    r.err.contains("not renumbered"))
            << r.err.toStdString();
    }
    EXPECT_EQ(Requests(kWrite) + Requests(kRenumber), 0);
    EXPECT_EQ(*bus.Params(1), held);
}

// A bus that cannot be opened ends its part at once: the gate opens for the buses that can.
TEST_F(Undo, AnApplyOverSeveralBusesWritesTheOnesThatOpenWhenOneCannot) {
    Serve({1});
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString nowhere = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close(); // nothing listens there: refused at once
    const CliResult r = RunServing({"apply", Profile(7), "-p", nowhere, "-p", Port(), "-a", "1",
                                    kFast, "--yes", "--format", "json"},
                                   env, {}, nullptr, 20000);
    ASSERT_NE(r.code, -1) << "the run ended: " << r.err.toStdString();
    EXPECT_NE(r.code, 0) << "a bus was not opened";
    EXPECT_EQ(LeWord(*bus.Params(1), At("SECURITY_LEVEL")), 7) << r.err.toStdString();
}

// history and undo on a file that is no journal of this version say so and leave it as it was;
// history reads while another run holds the journal's write lock.
TEST_F(Undo, HistoryAndUndoRefuseAFileThatIsNoJournalOfOursAndTouchNothingOfIt) {
    const struct {
        const char* name;
        const char* sql;
        QString says;
    } cases[] = {
        {"another program's", "CREATE TABLE entries(x);", "not a journal of this tool"},
        {"a newer version's",
         "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT); "
         "INSERT INTO meta VALUES('schema', '3');",
         "written by a newer version (schema 3)"},
        {"a schema that is no number",
         "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT); "
         "INSERT INTO meta VALUES('schema', '2x');",
         "not a journal of this tool"},
    };
    const auto hash = [this] {
        QFile f(JournalPath());
        return f.open(QIODevice::ReadOnly)
                   ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                   : QByteArray();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseData(c.name);
        QDir().mkpath(QFileInfo(JournalPath()).absolutePath());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(JournalPath()).constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        const QByteArray before = hash();
        for (const QStringList& args : {QStringList{"history"}, QStringList{"undo", "--yes"}}) {
            const CliResult r = Run(args);
            EXPECT_NE(r.code, 0) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(JournalPath() + ": " + c.says)) << r.err.toStdString();
            EXPECT_FALSE(r.err.contains("holds nothing yet")) << r.err.toStdString();
        }
        EXPECT_EQ(hash(), before) << "not a byte changed";
        EXPECT_FALSE(QFile::exists(JournalPath() + "-wal"));
    }
}

TEST_F(Undo, HistoryReadsWhileAnotherRunHoldsTheJournalsWriteLock) {
    Serve({1});
    const qint64 id = Apply(7, "1");
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(JournalPath()).constData(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE; INSERT INTO meta VALUES('held', 'x')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK); // as an apply recording its entry
    const CliResult r = Run({"history", "--format", "json"});
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray entries = r.Json()["entries"].toArray();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0]["id"].toInteger(), id);
}

// A plan of one bus, "Riser B" at `port`, operated by "P. Planner", whose group "Office" wants
// SECURITY_LEVEL 7, with a door per (name, number).
void WritePlan(const QString& path, const QString& port,
               const std::vector<std::pair<QString, int>>& doors) {
    QJsonArray list;
    for (const auto& [name, number] : doors)
        list.append(QJsonObject{
            {"name", name}, {"bus", "Riser B"}, {"number", number}, {"group", "Office"}});
    const QJsonObject plan{
        {"format", "zel-site"},
        {"schemaVersion", 1},
        {"site", QJsonObject{{"name", "Depot 4"}, {"operator", "P. Planner"}}},
        {"buses", QJsonArray{QJsonObject{{"name", "Riser B"}, {"address", port}}}},
        {"groups", QJsonArray{QJsonObject{{"name", "Office"},
                                          {"parameters", QJsonObject{{"SECURITY_LEVEL", 7}}}}}},
        {"doors", list}};
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(plan).toJson());
}

// history names each reader's door: the one the journal recorded, else the one the plan given
// with --plan has at its number; without either the table is as it always was.
TEST_F(Undo, HistoryNamesTheDoorBesideTheNumber) {
    Serve({26, 27});
    const qint64 apply = Apply(7, "26-27");
    {
        commission::Journal journal(JournalPath());
        ASSERT_EQ(journal.Open(), "");
        commission::JournalEntry e;
        e.kind = commission::JournalKind::Write;
        e.buses = {Port()};
        e.readers.push_back({.bus = Port(), .reader = 26, .model = commission::Model::T});
        e.planPath = "/site/depot4.zelsite";
        e.planSha256 = QString(64, 'd');
        e.doors[{Port(), 26}] = "Lift lobby";
        ASSERT_EQ(journal.Record(e), "");
    }
    const QString plan = dir.filePath("site.zelsite");
    WritePlan(plan, Port(), {{"Server room", 27}});

    const CliResult bare = Run({"history", "--format", "table"});
    EXPECT_TRUE(bare.out.contains("Lift lobby (26)")) << "the door the journal keeps";
    EXPECT_FALSE(bare.out.contains("Server room")) << bare.out.toStdString();

    const CliResult json = Run({"history", "--plan", plan, "--format", "json"});
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    const QJsonArray entries = json.Json().value("entries").toArray();
    ASSERT_EQ(entries.size(), 2);
    const QJsonObject written = entries[0].toObject(), applied = entries[1].toObject();
    EXPECT_EQ(written.value("plan").toObject().value("path").toString(), "/site/depot4.zelsite");
    EXPECT_EQ(applied.value("id").toInteger(), apply);
    EXPECT_FALSE(applied.contains("plan")) << "it ran without one";
    const QJsonArray readers = applied.value("readers").toArray();
    ASSERT_EQ(readers.size(), 2);
    EXPECT_FALSE(readers[0].toObject().contains("door")) << "no door is planned at 26";
    EXPECT_EQ(readers[1].toObject().value("door").toString(), "Server room");
    EXPECT_EQ(applied.value("doors").toString(), "Server room (27)");

    const CliResult table = Run({"history", "--plan", plan, "--format", "table"});
    EXPECT_TRUE(table.out.contains("DOORS")) << table.out.toStdString();
    EXPECT_TRUE(table.out.contains("Server room (27)")) << table.out.toStdString();
    EXPECT_TRUE(table.out.contains("Lift lobby (26)")) << table.out.toStdString();
}

// A report run with a plan reads the plan's bus and holds each door's state from what the
// readers hold and what the journal verified, in JSON and in the PDF the site manager signs.
TEST_F(Undo, AReportWithAPlanHoldsEachDoorsStateAndTheDoorsDone) {
    Serve({26, 27, 40});
    Apply(7, "26");
    const QString plan = dir.filePath("site.zelsite");
    WritePlan(plan, Port(), {{"Lift lobby", 26}, {"Server room", 27}, {"Store", 30}});
    const QString json = dir.filePath("doors.json"), pdf = dir.filePath("doors.pdf");
    for (const QString& out : {json, pdf}) {
        const CliResult r = Run({"report", "--plan", plan, "-o", out, kFast, "--format", "json"});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
    }
    QFile file(json);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject report = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(report.value("site").toString(), "Depot 4") << "the plan's site when none is given";
    EXPECT_EQ(report.value("connections").toArray(), QJsonArray{Port()}) << "the plan's bus";
    const QJsonObject doors = report.value("plan").toObject();
    std::map<QString, QString> states;
    for (const QJsonValue& d : doors.value("doors").toArray())
        states[d.toObject().value("door").toString()] = d.toObject().value("state").toString();
    EXPECT_EQ(states,
              (std::map<QString, QString>{
                  {"Lift lobby", "done"}, {"Server room", "differs"}, {"Store", "missing"}}));
    EXPECT_EQ(doors.value("unplanned").toArray().size(), 1) << "40 answers where no door is";
    EXPECT_EQ(doors.value("sha256").toString().size(), 64);

    const CliResult text = RunProgram("pdftotext", {pdf, "-"});
    const QString page = text.out.simplified();
    for (const char* s : {"Door schedule", "Punch list", "1 of 3 doors done", "Lift lobby",
                          "Server room", "no reader answers at 30", "Site manager"})
        EXPECT_TRUE(page.contains(s)) << s;
}

// The plan names who commissions the site: a --plan run without --operator records and reports
// that name; one given on the command line wins.
TEST_F(Undo, APlanRunTakesThePlansOperatorUnlessOneIsGiven) {
    Serve({26, 27});
    const QString plan = dir.filePath("site.zelsite");
    const struct {
        int door; // a reader still to be written, so that the run records an entry
        QStringList extra;
        QString who;
    } cases[] = {{26, {}, "P. Planner"}, {27, {"--operator", "A. Fitter"}, "A. Fitter"}};
    for (const auto& c : cases) {
        WritePlan(plan, Port(), {{"Lift lobby", c.door}});
        const QString report = dir.filePath("doors.json");
        const CliResult apply = Run(QStringList{"apply", "--plan", plan, kFast, "--yes", "--report",
                                                report, "--format", "json"} +
                                    c.extra);
        ASSERT_EQ(apply.code, 0) << apply.err.toStdString();
        QFile file(report);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object().value("operator").toString(),
                  c.who);
        const qint64 id = apply.Json().value("journalEntry").toInteger();
        ASSERT_GT(id, 0);
        QString recorded;
        for (const QJsonValue& e :
             Run({"history", "--format", "json"}).Json().value("entries").toArray())
            if (e.toObject().value("id").toInteger() == id)
                recorded = e.toObject().value("operator").toString();
        EXPECT_EQ(recorded, c.who) << "the journal's entry " << id;
    }
}

// Undo says the doors of the entry it takes back, and its own entry keeps them.
TEST_F(Undo, AnUndoNamesTheDoorsItTakesBackAndKeepsThem) {
    Serve({26});
    {
        commission::Journal journal(JournalPath());
        ASSERT_EQ(journal.Open(), "");
        commission::JournalEntry e;
        e.kind = commission::JournalKind::Write;
        e.buses = {Port()};
        Block before = *bus.Params(26); // as the write found it: undo puts it back
        SetLeWord(before, At("VERIFY_QUALITY"), 61);
        e.readers.push_back(
            {.bus = Port(), .reader = 26, .model = commission::Model::T, .before = before});
        e.doors[{Port(), 26}] = "Lift lobby";
        ASSERT_EQ(journal.Record(e), "");
    }
    const CliResult undo = Run({"undo", "--yes", kFast});
    EXPECT_EQ(undo.code, 0) << undo.err.toStdString();
    EXPECT_TRUE(undo.err.contains(QRegularExpression("undo: entry 1, the write of \\S+ on " +
                                                     QRegularExpression::escape(Port()) +
                                                     "; doors Lift lobby \\(26\\)")))
        << undo.err.toStdString();
    const QJsonArray entries =
        Run({"history", "--format", "json"}).Json().value("entries").toArray();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries[0].toObject().value("kind").toString(), "undo");
    EXPECT_EQ(entries[0].toObject().value("doors").toString(), "Lift lobby (26)");
}
