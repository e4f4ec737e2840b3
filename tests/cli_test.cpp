// zelctl end to end: the program against zel-sim, both as processes, over loopback TCP and a
// pseudo-terminal; outputs read in their JSON form, the simulator's log shows what was sent.
#include "CliHarness.h"
#include "PtyPair.h"
#include "TestSupport.h"
#include "cli/HelpText.h"
#include "protocol/ParamTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

// Given in the "--timeout=" form, so it is one list item and can stand anywhere among a command's
// arguments.
const QString kFast = "--timeout=40"; // a probe limit plenty for loopback

// Repeats the option for each reader, so {"2:t", "5:std"} becomes --reader 2:t --reader 5:std. An
// empty list adds no arguments.
QStringList Readers(std::initializer_list<const char*> readers) {
    QStringList args;
    for (const char* r : readers)
        args << "--reader" << r;
    return args;
}

// Port 0 lets the system pick a free port, so simulators can run side by side. Tests must
// therefore take the address from the simulator's Tcp() and never write it down themselves.
QStringList Tcp(const QStringList& more) {
    return QStringList{"--tcp", "127.0.0.1:0", "--exposure-ms", "20"} + more;
}

// Output without a "readers" key gives an empty array, so a failed command shows up as a failed
// comparison in the test that called it.
QJsonArray ReadersOf(const CliResult& r) {
    return r.Json().value("readers").toArray();
}

// Keeps the order of the rows, so comparing the result with a list also checks the order in which
// the program printed the readers.
QList<int> Numbers(const QJsonArray& rows) {
    QList<int> out;
    for (const QJsonValue& v : rows)
        out << v.toObject().value("reader").toInt();
    return out;
}

// Returns the first row with that number. With no such row it returns an empty object, whose
// fields read as an empty string or 0, so a check for 0 alone would not notice an absent row. With
// two buses a number may occur twice, and the bus has to be compared as well.
QJsonObject RowOf(const QJsonArray& rows, int reader) {
    for (const QJsonValue& v : rows)
        if (v.toObject().value("reader").toInt() == reader)
            return v.toObject();
    return {};
}

// A Python one-liner's exit code and output: the real validator and parsers from Debian.
CliResult Python(const QString& code, const QStringList& args) {
    // With -c, sys.argv[0] is "-c" itself, so the first of args arrives as sys.argv[1].
    return RunProgram("python3", QStringList{"-c", code} + args);
}

// Takes the schema first and the document second. The schema is itself checked before it is used,
// so a malformed schema cannot pass by accepting whatever it is given. A failed step raises an
// exception, which Python turns into a nonzero exit code with the reason on stderr; that is what
// the tests look at.
const char* const kValidate = R"(
import json, sys, jsonschema
schema = json.load(open(sys.argv[1]))
jsonschema.Draft202012Validator.check_schema(schema)
jsonschema.validate(json.load(open(sys.argv[2])), schema,
                    cls=jsonschema.Draft202012Validator)
print("valid")
)";

// The path is joined from adjacent literals at compile time, so ZEL_SOURCE_DIR has to be defined
// as a quoted string.
QString SchemaPath(const char* name) {
    return QStringLiteral(ZEL_SOURCE_DIR "/docs/") + name;
}

// googletest builds a new fixture for each test, so each has its own temporary directory. Files
// such as p.json or site.json can reuse a name in several tests without meeting, and they go when
// the fixture is destroyed.
class Cli : public ::testing::Test {
protected:
    QString File(const QString& name) const { return dir.filePath(name); }
    // Replaces what the file held, which lets a loop reuse one name. It returns void because
    // ASSERT_TRUE needs that; a failed open fails the test but leaves only this helper. The file
    // is closed when f goes out of scope, so the content is on disk before zelctl is started.
    void Write(const QString& name, const QByteArray& content) const {
        QFile f(File(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(Cli, ScanListsEachAnsweringReaderWithTheProbeThatFoundIt) {
    // Three kinds of reader: 2 and 5 each answer one of the two probes, 7 answers both. Reader 7
    // therefore shows which probe is tried first, and whether a reader that answers twice is
    // listed once.
    SimServer sim(Tcp(Readers({"2:t", "5:std", "7:both"})));
    ASSERT_TRUE(sim.ok());
    const CliResult all = Zelctl({"scan", "-p", sim.Tcp(), "-a", "1-8", kFast});
    EXPECT_EQ(all.code, 0) << all.err.toStdString();
    const QJsonArray rows = ReadersOf(all);
    EXPECT_EQ(Numbers(rows), (QList<int>{2, 5, 7}));
    EXPECT_EQ(RowOf(rows, 2).value("model").toString(), "KR300T");
    EXPECT_EQ(RowOf(rows, 5).value("model").toString(), "KR300/KR500");
    EXPECT_EQ(RowOf(rows, 5).value("probe").toString(), "49");
    EXPECT_EQ(RowOf(rows, 7).value("probe").toString(), "88") << "88 first, as the window";
    EXPECT_EQ(RowOf(rows, 7).value("bus").toString(), sim.Tcp());
    EXPECT_TRUE(RowOf(rows, 7).value("rttMs").isDouble());

    // Restricting the model drops reader 2 but keeps 7, because 7 answers the standard probe too.
    const CliResult std = Zelctl({"scan", "-p", sim.Tcp(), "-a", "1-8", "--model", "std", kFast});
    EXPECT_EQ(Numbers(ReadersOf(std)), (QList<int>{5, 7}));

    // The scans above already probed number 3. Without emptying the log here, the count of "addr
    // 3:" below could not be 0.
    sim.Clear();
    const CliResult one = Zelctl({"scan", "-p", sim.Tcp(), "-a", "all", "--expect", "1", kFast});
    // Numbers are tried upwards from 1, so reader 2 is the first to answer and meets --expect 1
    // before 3 is reached.
    EXPECT_EQ(Numbers(ReadersOf(one)), (QList<int>{2}));
    EXPECT_EQ(sim.Count("addr 3:"), 0) << "--expect stops the scan once enough are found";

    const CliResult lines =
        Zelctl({"scan", "-p", sim.Tcp(), "-a", "1-8", kFast, "--format", "jsonl"});
    // One line for each of the three readers and no header or summary line, so each line can be
    // parsed by itself.
    EXPECT_EQ(lines.out.count('\n'), 3);
    const CliResult csv = Zelctl({"scan", "-p", sim.Tcp(), "-a", "1-8", kFast, "--format", "csv"});
    // The header ends in CR LF, the line ending of RFC 4180, and its column order is part of what
    // is checked.
    EXPECT_TRUE(csv.out.startsWith("bus,reader,model,probe,rttMs\r\n")) << csv.out.toStdString();
}

TEST_F(Cli, SerialPortsByDevicePathAndByComMapping) {
    // The link lies in the fixture's directory, so its name is known before the simulator starts,
    // and two runs of the tests do not share it.
    const QString link = File("com");
    SimServer sim({"--pty-link", link, "--reader", "4"});
    ASSERT_TRUE(sim.ok());
    const CliResult byPath = Zelctl({"scan", "-p", link, "-a", "1-5", "--timeout=60"});
    EXPECT_EQ(byPath.code, 0) << byPath.err.toStdString();
    EXPECT_EQ(Numbers(ReadersOf(byPath)), QList<int>{4});

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // ZEL_COM9 maps the name COM9 to a device path. It is set only in the environment given to
    // this one call, so the test process and other tests do not see it.
    env.insert("ZEL_COM9", link);
    const CliResult byCom = Zelctl({"read", "-p", "COM9", "-a", "4"}, env);
    EXPECT_EQ(byCom.code, 0) << byCom.err.toStdString();
    // The row repeats the name the user typed, not the device path behind it.
    EXPECT_EQ(ReadersOf(byCom)[0].toObject().value("bus").toString(), "COM9");
}

TEST_F(Cli, EachExitCodeThatCanHappenHere) {
    SimServer sim(Tcp(Readers({"1", "2"})));
    // A second simulator for the busy-port case alone: its line is held by another process, while
    // the TCP cases need a port that is free.
    SimServer pty({"--pty", "--reader", "1"});
    ASSERT_TRUE(sim.ok() && pty.ok());
    // Well-formed JSON with the right format and version, so what gets it refused is the unknown
    // setting X.
    Write("bad.json", R"({"format": "zel-profile", "schemaVersion": 1, "parameters": {"X": 1}})");
    // Another zelctl holds the pseudo-terminal's line for as long as its monitor runs.
    QProcess holder;
    holder.start(ZELCTL_PATH, {"monitor", "-p", pty.Pty(), "-v"});
    QString held;
    // Waits for "connected", because until then the monitor may not hold the line and the busy
    // case could find it free. Each round counts as 20 ms even if data comes sooner, so the loop
    // ends after at most 250 rounds.
    for (int waited = 0; waited < 5000 && !held.contains("connected"); waited += 20) {
        holder.waitForReadyRead(20);
        held += QString::fromUtf8(holder.readAllStandardError());
    }
    ASSERT_TRUE(held.contains("connected")) << held.toStdString();
    // The codes expected here: 0 for success, 4 when no reader answers, 5 when the port cannot be
    // opened, 7 when another process holds it, 2 for a command line that is refused, and 8 for a
    // profile that is unreadable or invalid. Scripts can depend on these numbers, so a changed
    // code is a changed interface.
    const struct {
        QStringList args;
        int code;
    } cases[] = {
        {{"scan", "-p", sim.Tcp(), "-a", "1-2", kFast}, 0},
        {{"scan", "-p", sim.Tcp(), "-a", "10-12", kFast}, 4},
        {{"read", "-p", sim.Tcp(), "-a", "9"}, 4},
        {{"scan", "-p", "/dev/zel-no-such-port", "-a", "1"}, 5},
        {{"scan", "-p", "127.0.0.1:2", "-a", "1"}, 5}, // not the closed port other tests use
        {{"scan", "-p", pty.Pty(), "-a", "1"}, 7},
        {{"scan", "-p", sim.Tcp(), "-a", "0-3"}, 2},
        {{"scan", "-p", sim.Tcp(), "--bogus"}, 2},
        {{"frobnicate", "-p", sim.Tcp()}, 2},
        {{"scan", "-a", "1"}, 2},
        {{"write", "-p", sim.Tcp(), "-a", "1", "--set", "SECURITY_LEVEL=0"}, 2},
        {{"apply", File("bad.json"), "-p", sim.Tcp(), "-a", "1", "--yes"}, 8},
        {{"profile", "show", File("missing.json")}, 8},
    };
    // The holder has to stay alive for the whole loop, since the case that expects 7 needs the
    // line taken at that moment.
    for (const auto& c : cases) {
        const CliResult r = Zelctl(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
        if (c.code != 0) {
            EXPECT_FALSE(r.err.isEmpty()) << "a failure says why on stderr";
        }
    }
    ::kill(static_cast<pid_t>(holder.processId()), SIGINT);
    // Reaps the monitor before the QProcess is destroyed. A monitor that ignored SIGINT would fail
    // here after three seconds.
    EXPECT_TRUE(holder.waitForFinished(3000));
}

TEST_F(Cli, PermissionDeniedOnThePortExitsWithSix) {
    // Root may open the port whatever its mode, so the denial needs a process with another user
    // id, and only a privileged process can change to one. Elsewhere the test is skipped, not
    // passed.
    if (::geteuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty())
        GTEST_SKIP() << "needs root to run zelctl as another user";
    SimServer pty({"--pty", "--reader", "1"});
    ASSERT_TRUE(pty.ok());
    // The supplementary groups are dropped too; otherwise a group inherited from root could still
    // grant access to the device and the scan would succeed.
    const CliResult r = RunProgram("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups",
                                               ZELCTL_PATH, "scan", "-p", pty.Pty(), "-a", "1"});
    EXPECT_EQ(r.code, 6) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("permission denied")) << r.err.toStdString();
}

TEST_F(Cli, ReadGivesTheNineteenSettingsByNameAndTheRawBlock) {
    SimServer sim(Tcp(Readers({"3"})));
    const CliResult r = Zelctl({"read", "-p", sim.Tcp(), "-a", "3", "--raw"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject row = ReadersOf(r)[0].toObject();
    const QJsonObject p = row.value("parameters").toObject();
    EXPECT_EQ(p.size(), 19);
    EXPECT_EQ(p.value("SECURITY_LEVEL").toInt(), 5);
    EXPECT_EQ(p.value("WIEGAND_FORMAT").toInt(), 300);
    EXPECT_EQ(p.value("IDENTIRY_RANGE").toInt(), 0);
    EXPECT_EQ(row.value("layoutType").toInt(), 2);
    const QString raw = row.value("raw").toString();
    // Two hex digits for each byte: 128 digits are the 64 bytes of the settings block.
    EXPECT_EQ(raw.size(), 128);
    EXPECT_TRUE(raw.startsWith("0200")) << "layout type 2, low byte first";
}

TEST_F(Cli, WriteChangesOnlyTheNamedSettingsAndReadsBack) {
    SimServer sim(Tcp(Readers({"3"})));
    // The raw block before the write is the baseline. The expected result is built from it and not
    // from constants, so bytes that no setting names are compared as well.
    const QString before = ReadersOf(Zelctl({"read", "-p", sim.Tcp(), "-a", "3", "--raw"}))[0]
                               .toObject()
                               .value("raw")
                               .toString();
    // Removes the baseline read from the log, so the two reads counted below belong to the write
    // command.
    sim.Clear();
    const CliResult w = Zelctl({"write", "-p", sim.Tcp(), "-a", "3", "--set", "SECURITY_LEVEL=7",
                                "--set", "EXP_BRIGHTNESS=1000"});
    ASSERT_EQ(w.code, 0) << w.err.toStdString();
    EXPECT_EQ(ReadersOf(w)[0].toObject().value("status").toString(), "written");
    const QString log = sim.Log();
    // Both --set options travel in a single write of the full 64-byte block. The reader takes no
    // single settings, which is why the current block has to be read first.
    EXPECT_EQ(log.count(": F1 len 64"), 1) << log.toStdString();
    EXPECT_EQ(log.count(": F0 len 0"), 2) << "read, then read back";
    // Together with the next check this fixes the order read, write, read back. Writing before
    // reading would have no current values to keep for the other bytes.
    EXPECT_LT(log.indexOf(": F0"), log.indexOf(": F1"));
    EXPECT_GT(log.lastIndexOf(": F0"), log.indexOf(": F1"));

    const QString after = ReadersOf(Zelctl({"read", "-p", sim.Tcp(), "-a", "3", "--raw"}))[0]
                              .toObject()
                              .value("raw")
                              .toString();
    QString expected = before;
    // Byte n starts at digit 2n, so byte 6 is at digit 12. Four digits cover the two-byte word,
    // low byte first: 7 is 0x0007 and is written 0700.
    expected.replace(12, 4, "0700"); // SECURITY_LEVEL at byte 6
    // Byte 12 is at digit 24, and 1000 is 0x03E8, which low byte first reads E803.
    expected.replace(24, 4, "E803"); // EXP_BRIGHTNESS at byte 12: 1000
    EXPECT_EQ(after, expected) << "every other byte, unmapped ones included, as it was";

    sim.Clear();
    const CliResult again =
        Zelctl({"write", "-p", sim.Tcp(), "-a", "3", "--set", "SECURITY_LEVEL=7"});
    // The value is already 7 from the first write, so the block to send equals the block just
    // read. The command reports that and leaves out the write.
    EXPECT_EQ(ReadersOf(again)[0].toObject().value("status").toString(), "unchanged");
    EXPECT_EQ(sim.Count(": F1"), 0);
}

TEST_F(Cli, BadSettingsAreRefusedBeforeAnythingIsSent) {
    SimServer sim(Tcp(Readers({"3"})));
    // The values sit just outside each range, such as 0 and 10 for 1 - 9, to catch a limit that is
    // off by one. 99999999999 does not fit in 32 bits, and the message must quote it in full, not
    // as a wrapped number. COMM_SPEED=65536 comes with --advanced so that it reaches the range
    // check. In the last case the first --set is good, yet the command is refused as a whole.
    const struct {
        QStringList sets;
        const char* message;
    } cases[] = {
        {{"--set", "NO_SUCH_SETTING=1"}, "unknown setting 'NO_SUCH_SETTING'"},
        {{"--set", "SECURITY_LEVEL=0"}, "SECURITY_LEVEL: 0 is out of range (1 - 9)"},
        {{"--set", "SECURITY_LEVEL=10"}, "out of range (1 - 9)"},
        {{"--set", "IDENTIRY_RANGE=256"}, "IDENTIRY_RANGE: 256 is out of range (0 - 255)"},
        {{"--set", "EXP_BRIGHTNESS=99999999999"}, "EXP_BRIGHTNESS: 99999999999 is out of range"},
        {{"--advanced", "--set", "COMM_SPEED=65536"},
         "COMM_SPEED: 65536 is out of range (0 - 65535)"},
        {{"--set", "COMM_SPEED=19"}, "advanced setting: add --advanced"},
        {{"--set", "VERIFY_QUALITY=-3"}, "not a whole number"},
        {{"--set", "SECURITY_LEVEL=5", "--set", "SECURITY_LEVEL"}, "expected SECURITY_LEVEL=VALUE"},
    };
    for (const auto& c : cases) {
        const CliResult r = Zelctl(QStringList{"write", "-p", sim.Tcp(), "-a", "3"} + c.sets);
        EXPECT_EQ(r.code, 2) << c.sets.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
    // The log is never cleared in the loop, so this one check covers all the cases above. It runs
    // before the valid write below, which does send requests.
    EXPECT_EQ(sim.Log(), "") << "no request at all, not even a probe";

    // The highest allowed value is accepted, the counterpart of 65536 being refused above.
    const CliResult ok =
        Zelctl({"write", "-p", sim.Tcp(), "-a", "3", "--advanced", "--set", "COMM_SPEED=65535"});
    EXPECT_EQ(ok.code, 0) << ok.err.toStdString();
}

TEST_F(Cli, RenumberMovesTheReaderAndRefusesATakenNumber) {
    SimServer sim(Tcp(Readers({"3", "8"})));
    const CliResult r = Zelctl({"renumber", "-p", sim.Tcp(), "-a", "3", "--to", "200"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(ReadersOf(r)[0].toObject().value("status").toString(), "renumbered");
    // The request goes to the old number 3 and carries the new one; its length of 3 is the length
    // of the number sent.
    EXPECT_EQ(sim.Count("reader 3: 35 len 3"), 1) << "200 travels as three bytes";
    // All three numbers are asked, so the scan shows both that 200 answers and that 3 no longer
    // does.
    EXPECT_EQ(Numbers(ReadersOf(Zelctl({"scan", "-p", sim.Tcp(), "-a", "3,8,200", kFast}))),
              (QList<int>{8, 200}));

    // Drops the successful renumbering from the log; the count of 35 requests below then speaks
    // only of the refused one.
    sim.Clear();
    const CliResult taken = Zelctl({"renumber", "-p", sim.Tcp(), "-a", "200", "--to", "8"});
    // A taken number gives the same code as a bad command line. It is found only by asking number
    // 8 first, so this refusal, unlike a syntax error, does cause traffic.
    EXPECT_EQ(taken.code, 2);
    EXPECT_TRUE(taken.err.contains("reader 8 already answers: not renumbered"))
        << taken.err.toStdString();
    EXPECT_EQ(sim.Count(": 35 "), 0) << "two readers never share a number";
}

TEST_F(Cli, ExposureReportsAndSavesBrightnessAndGain) {
    SimServer sim(Tcp(Readers({"1"})));
    // The plain command only reports the values the simulator's exposure run ends with. The stored
    // settings must not change, which the count of F1 requests confirms.
    const CliResult look = Zelctl({"exposure", "-p", sim.Tcp(), "-a", "1"});
    ASSERT_EQ(look.code, 0) << look.err.toStdString();
    EXPECT_EQ(ReadersOf(look)[0].toObject().value("brightness").toInt(), 350);
    EXPECT_EQ(ReadersOf(look)[0].toObject().value("gain").toInt(), 28);
    EXPECT_EQ(sim.Count(": F1"), 0) << "without --save nothing is written";

    const CliResult save = Zelctl({"exposure", "-p", sim.Tcp(), "-a", "1", "--save"});
    ASSERT_EQ(save.code, 0) << save.err.toStdString();
    // Read by a separate command, so the values come from the reader's stored block and not from
    // what the save reported.
    const QJsonObject p = ReadersOf(Zelctl({"read", "-p", sim.Tcp(), "-a", "1"}))[0]
                              .toObject()
                              .value("parameters")
                              .toObject();
    EXPECT_EQ(p.value("EXP_BRIGHTNESS").toInt(), 350);
    EXPECT_EQ(p.value("EXP_GAIN").toInt(), 28);
}

TEST_F(Cli, ProfileRoundTripValidatesAndReachesAnotherReader) {
    SimServer sim(Tcp(Readers({"1", "2"})));
    // Makes reader 1 differ from reader 2 in exactly three settings. The number of differences
    // expected below depends on this, so a change here has to be carried over there.
    ASSERT_EQ(Zelctl({"write", "-p", sim.Tcp(), "-a", "1", "--set", "SECURITY_LEVEL=8", "--set",
                      "REGISTER_QUALITY=77", "--advanced", "--set", "WIEGAND_FORMAT=26"})
                  .code,
              0);
    const CliResult save =
        Zelctl({"profile", "save", "-p", sim.Tcp(), "-a", "1", "-o", File("site.json")});
    ASSERT_EQ(save.code, 0) << save.err.toStdString();
    const CliResult valid =
        Python(kValidate, {SchemaPath("profile.schema.json"), File("site.json")});
    EXPECT_EQ(valid.code, 0) << valid.err.toStdString();

    QFile f(File("site.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject saved = QJsonDocument::fromJson(f.readAll()).object();
    EXPECT_EQ(saved.value("format").toString(), "zel-profile");
    EXPECT_EQ(saved.value("schemaVersion").toInt(), 1);
    // The profile records which reader it came from, but that stands under "source", apart from
    // the parameters, so applying it elsewhere does not carry the number along.
    EXPECT_EQ(saved.value("source").toObject().value("reader").toInt(), 1);
    EXPECT_EQ(saved.value("parameters").toObject().value("SECURITY_LEVEL").toInt(), 8);

    EXPECT_FALSE(saved.value("parameters").toObject().contains("EXP_BRIGHTNESS"))
        << "the reader's own auto-exposure result stays with it";

    const CliResult show = Zelctl({"profile", "show", File("site.json")});
    EXPECT_EQ(show.code, 0);
    // Two fewer than the 19 settings a read gives; EXP_BRIGHTNESS, checked above, is one of those
    // left out.
    EXPECT_EQ(show.Json().value("settings").toArray().size(), 17);

    const CliResult diff =
        Zelctl({"profile", "diff", "-p", sim.Tcp(), "-a", "2", File("site.json")});
    EXPECT_EQ(diff.code, 0);
    // Reader 2 still has the simulator's starting values, so it differs in just the three settings
    // written to reader 1.
    EXPECT_EQ(diff.Json().value("differences").toArray().size(), 3);

    // The profile holds WIEGAND_FORMAT, which was written to reader 1 under --advanced, so apply
    // is given the flag too. --yes stands in for the confirmation that nobody is there to give.
    const CliResult apply = Zelctl(
        {"apply", File("site.json"), "-p", sim.Tcp(), "-a", "2", "--advanced", "--yes", kFast});
    ASSERT_EQ(apply.code, 0) << apply.err.toStdString();
    EXPECT_EQ(RowOf(ReadersOf(apply), 2).value("status").toString(), "written");
    const CliResult after =
        Zelctl({"profile", "diff", "-p", sim.Tcp(), "-a", "2", File("site.json")});
    // Closes the circle: the same comparison that found three differences now finds none.
    EXPECT_TRUE(after.Json().value("equal").toBool()) << after.out.toStdString();
}

TEST_F(Cli, ProfilesThatAreNotValidAreRefusedNamingTheKey) {
    SimServer sim(Tcp(Readers({"1"})));
    // Each profile breaks one rule, and the message has to name the place: a plain key at the top
    // level, "parameters.NAME" inside the settings. A newer schemaVersion is refused even though
    // its content is empty, and an unknown key is an error, not ignored, so a mistyped name cannot
    // drop out unnoticed. READER_NO is not accepted as a setting.
    const struct {
        const char* json;
        const char* key;
    } cases[] = {
        {R"({"format": "zel-profile", "schemaVersion": 2, "parameters": {}})",
         "schemaVersion: 2 is newer"},
        {R"({"format": "other", "schemaVersion": 1, "parameters": {}})", "format"},
        {R"({"format": "zel-profile", "schemaVersion": 1, "parameters": {"READER_NO": 4}})",
         "parameters.READER_NO: unknown setting"},
        {R"({"format": "zel-profile", "schemaVersion": 1, "parameters": {"SECURITY_LEVEL": 12}})",
         "parameters.SECURITY_LEVEL: 12 is out of range (1 - 9)"},
        {R"({"format": "zel-profile", "schemaVersion": 1, "parameters": {"EXP_GAIN": 4.5}})",
         "parameters.EXP_GAIN: expected a whole number"},
        {R"({"format": "zel-profile", "schemaVersion": 1, "colour": 1, "parameters": {}})",
         "colour: unknown key"},
        {R"({"format": "zel-profile", "schemaVersion": 1})", "parameters"},
        {R"({"format": "zel-profile", )", "not JSON"},
    };
    for (const auto& c : cases) {
        Write("p.json", c.json);
        const CliResult r = Zelctl({"apply", File("p.json"), "-p", sim.Tcp(), "-a", "1", "--yes"});
        EXPECT_EQ(r.code, 8) << c.json;
        EXPECT_TRUE(r.err.contains(c.key)) << r.err.toStdString();
    }
    // The log gathers requests over all the cases, so an empty one shows that each profile was
    // checked before the bus was used.
    EXPECT_EQ(sim.Log(), "") << "a refused profile sends nothing";
}

TEST_F(Cli, ApplyWritesOnlyWhatDiffersAndNamesEveryReadersStatus) {
    // The three readers cover the three outcomes: 1 is changed below so that it differs, 2 keeps
    // starting values that equal the profile, and 3 is present but never answers.
    SimServer sim(Tcp(Readers({"1", "2", "3"}) + QStringList{"--fault", "3:silent"}));
    Write("p.json", R"({"format": "zel-profile", "schemaVersion": 1,
                        "parameters": {"SECURITY_LEVEL": 5, "VERIFY_QUALITY": 30}})");
    ASSERT_EQ(Zelctl({"write", "-p", sim.Tcp(), "-a", "1", "--set", "SECURITY_LEVEL=9"}).code, 0);

    sim.Clear();
    const CliResult dry =
        Zelctl({"apply", File("p.json"), "-p", sim.Tcp(), "-a", "1-3", kFast, "--dry-run"});
    EXPECT_EQ(dry.code, 0) << dry.err.toStdString();
    EXPECT_EQ(RowOf(ReadersOf(dry), 1).value("status").toString(), "differs");
    // VERIFY_QUALITY is in the profile too, but it already matches, so only the setting that
    // differs is listed, from the reader's value to the profile's.
    EXPECT_EQ(RowOf(ReadersOf(dry), 1).value("changes").toString(), "SECURITY_LEVEL 9 -> 5");
    EXPECT_EQ(sim.Count(": F1"), 0) << "--dry-run writes nothing";
    // One read and no more: with nothing written there is nothing to read back.
    EXPECT_EQ(sim.Count("reader 1: F0"), 1);

    sim.Clear();
    const CliResult r =
        Zelctl({"apply", File("p.json"), "-p", sim.Tcp(), "-a", "1-3", kFast, "--yes"});
    // A number in the range that does not answer is reported as absent and is no failure, so a
    // wide range can be given without knowing which numbers are in use.
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray rows = ReadersOf(r);
    EXPECT_EQ(RowOf(rows, 1).value("status").toString(), "written");
    EXPECT_EQ(RowOf(rows, 1).value("verification").toString(), "verified");
    EXPECT_EQ(RowOf(rows, 2).value("status").toString(), "unchanged");
    EXPECT_EQ(RowOf(rows, 3).value("status").toString(), "absent");
    const QJsonObject summary = r.Json().value("summary").toObject();
    EXPECT_EQ(summary.value("written").toInt(), 1);
    EXPECT_EQ(summary.value("unchanged").toInt(), 1);
    EXPECT_EQ(summary.value("absent").toInt(), 1);
    EXPECT_EQ(sim.Count("reader 1: F1 len 64"), 1);
    // The reader number is left out of the pattern, so this counts the writes to the whole bus.
    // Together with the check above it shows that the one write went to reader 1.
    EXPECT_EQ(sim.Count(": F1"), 1) << "the equal and the silent reader get no write";
}

TEST_F(Cli, AReaderThatStoresOtherValuesIsAMismatchNamingTheWordItStoredOtherwise) {
    // The fault makes a reader store another value at the given byte, one less than was sent in
    // the cases here: 07 becomes 06 and A5 becomes A4. Byte 6 belongs to a setting; byte 47
    // belongs to none, so comparing settings by name alone would miss it.
    SimServer sim(Tcp(Readers({"1", "2", "3"}) +
                      QStringList{"--fault", "2:wrongstore=6", "--fault", "3:wrongstore=47"}));
    Write("p.json", R"({"format": "zel-profile", "schemaVersion": 1,
                        "parameters": {"SECURITY_LEVEL": 7}})");
    const CliResult r = Zelctl({"apply", File("p.json"), "-p", sim.Tcp(), "-a", "1-3", kFast,
                                "--yes", "--report", File("r.csv")});
    // One reader with a mismatch decides the exit code, although reader 1 was written and verified
    // in the same run.
    EXPECT_EQ(r.code, 3) << r.err.toStdString();
    EXPECT_EQ(RowOf(ReadersOf(r), 1).value("status").toString(), "written");
    const struct {
        int reader;
        QString error;
    } mismatches[] = {{2, "SECURITY_LEVEL (byte 6: sent 07, read 06)"},
                      {3, "a word no setting names (byte 47: sent A5, read A4)"}};
    QFile report(File("r.csv"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(report.readAll());
    for (const auto& m : mismatches) {
        SCOPED_TRACE(m.reader);
        const QJsonObject row = RowOf(ReadersOf(r), m.reader);
        EXPECT_EQ(row.value("status").toString(), "mismatch");
        EXPECT_EQ(row.value("error").toString(), m.error);
        EXPECT_TRUE(r.err.contains(m.error)) << r.err.toStdString();
        // The text contains a comma, so the CSV field has to be quoted, but it has no quote marks
        // to be doubled, and the plain text can be searched for as it is.
        EXPECT_TRUE(csv.contains(m.error)) << csv.toStdString();
    }

    // The write command makes the same comparison after its own read-back: 3 is sent and 2 comes
    // back.
    const CliResult w = Zelctl({"write", "-p", sim.Tcp(), "-a", "2", "--set", "SECURITY_LEVEL=3"});
    EXPECT_EQ(w.code, 3);
    EXPECT_TRUE(w.err.contains("SECURITY_LEVEL (byte 6: sent 03, read 02)")) << w.err.toStdString();
}

TEST_F(Cli, ReportsInEachFormatHoldEveryReader) {
    // The range asked for below is 3, 4, 5, 17, 199 and 200. Three of these answer, which leaves
    // 3, 5 and 199 as the absent ones the reports must list.
    SimServer sim(Tcp(Readers({"4", "17:t", "200:std"})));
    QProcessEnvironment india = QProcessEnvironment::systemEnvironment();
    india.insert("TZ", "Asia/Kolkata"); // +05:30 all year: the offset is not the hour's
    for (const char* ext : {"json", "csv", "html", "pdf"}) {
        // Only the file name changes from run to run, so its extension selects the format. The
        // operator's name has a comma and quote marks on purpose: they have to be quoted in CSV
        // and escaped in HTML.
        const CliResult r = Zelctl({"report", "-p", sim.Tcp(), "-a", "3-5,17,199-200", kFast, "-o",
                                    File(QStringLiteral("site.") + ext), "--operator",
                                    "A. Fitter, \"night shift\"", "--site", "Depot 4"},
                                   india);
        EXPECT_EQ(r.code, 0) << ext << r.err.toStdString();
    }
    const CliResult valid =
        Python(kValidate, {SchemaPath("report.schema.json"), File("site.json")});
    EXPECT_EQ(valid.code, 0) << valid.err.toStdString();
    QFile json(File("site.json"));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const QJsonObject report = QJsonDocument::fromJson(json.readAll()).object();
    EXPECT_EQ(report.value("site").toString(), "Depot 4");
    EXPECT_TRUE(report.value("localTime").toString().endsWith("+05:30"))
        << report.value("localTime").toString().toStdString();
    // The report keeps both times: this one in UTC, marked Z, and the local one with its offset.
    EXPECT_TRUE(report.value("createdAt").toString().endsWith("Z"));
    const QJsonObject bus = report.value("buses").toArray()[0].toObject();
    EXPECT_EQ(bus.value("state").toString(), "reached");
    EXPECT_EQ(bus.value("absent").toArray(), (QJsonArray{3, 5, 199}));

    // strict=True makes the csv module raise on bad quoting, which it would otherwise accept, and
    // newline="" hands it the line endings unchanged. The operator's name must come back exactly
    // as typed. A failed assert ends Python with a nonzero code, which is checked next.
    const CliResult csv = Python(R"(
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1], newline=""), strict=True))
assert all(r["operator"] == 'A. Fitter, "night shift"' and r["site"] == "Depot 4" for r in rows)
print(" ".join(r["reader"] + ":" + r["SECURITY_LEVEL"] for r in rows))
print(rows[0]["tool"], rows[0]["time"][-6:], rows[0]["connections"])
)",
                                 {File("site.csv")});
    EXPECT_EQ(csv.code, 0) << csv.err.toStdString();
    // The version is taken from the program and not written here, so a release does not break the
    // test. The cut at the first space removes the program's name.
    const QString version = Zelctl({"--version"}).out.trimmed().section(' ', 1);
    EXPECT_EQ(csv.out, "4:5 17:5 200:5\n" + version + " +05:30 " + sim.Tcp() + ": reached\n");

    // The trailing "-" sends the text to stdout, and -layout keeps columns in place, so a phrase
    // on one line of the page stays on one line here.
    const CliResult pdf = RunProgram("pdftotext", {"-layout", File("site.pdf"), "-"});
    ASSERT_EQ(pdf.code, 0) << pdf.err.toStdString();
    for (const char* n : {"Reader 004", "Reader 017", "Reader 200", "night shift", "Depot 4",
                          "Page 1 of", "UTC+05:30", "absent: 3, 5, 199", "Installer"})
        EXPECT_TRUE(pdf.out.contains(n)) << n << "\n" << pdf.out.toStdString();

    const CliResult tidy = RunProgram("tidy", {"-q", "-e", File("site.html")});
    // tidy exits with 1 for warnings and 2 for errors, so 0 demands a page without either.
    EXPECT_EQ(tidy.code, 0) << tidy.err.toStdString();
    QFile html(File("site.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(html.readAll());
    EXPECT_TRUE(page.contains("A. Fitter, &quot;night shift&quot;"));
    // Had a line-break hint been escaped along with the data around it, it would appear in this
    // form and be seen by the reader of the page.
    EXPECT_FALSE(page.contains("&lt;wbr&gt;")) << "no markup shown as text";
    // With neither attribute the page fetches nothing, so a copy of the file alone shows the whole
    // report.
    EXPECT_FALSE(page.contains("src=") || page.contains("href=")) << "self-contained";
}

TEST_F(Cli, ABusThatCannotBeReachedIsInTheReportWithItsCause) {
    SimServer sim(Tcp(Readers({"2"})));
    const QString closed = "127.0.0.1:1"; // nobody listens on port 1
    // The working bus and the closed one are given in the same run, so the failure of one must
    // neither stop the other nor prevent the report.
    for (const char* ext : {"json", "html"}) {
        const CliResult r = Zelctl({"report", "-p", sim.Tcp(), "-p", closed, "-a", "1-3", kFast,
                                    "-o", File(QStringLiteral("site.") + ext)});
        // Reader 2 was found and the report was written, yet the code still tells a script that
        // one port could not be opened.
        EXPECT_EQ(r.code, 5) << "the port's exit code, as without a report";
        EXPECT_TRUE(r.err.contains("report written")) << r.err.toStdString();
    }
    const CliResult valid =
        Python(kValidate, {SchemaPath("report.schema.json"), File("site.json")});
    EXPECT_EQ(valid.code, 0) << valid.err.toStdString();
    QFile json(File("site.json"));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const QJsonObject report = QJsonDocument::fromJson(json.readAll()).object();
    const QJsonArray buses = report.value("buses").toArray();
    ASSERT_EQ(buses.size(), 2);
    EXPECT_EQ(buses[0].toObject().value("state").toString(), "reached");
    const QJsonObject down = buses[1].toObject();
    EXPECT_EQ(down.value("bus").toString(), closed);
    EXPECT_EQ(down.value("state").toString(), "unreachable");
    EXPECT_TRUE(down.value("cause").toString().contains("no connection"))
        << down.value("cause").toString().toStdString();
    // These numbers were never asked, which is different from absent: an absent reader had its
    // chance to answer. The range 1-3 gives three, and the count of what was not done agrees.
    EXPECT_EQ(down.value("notProbed").toArray(), (QJsonArray{1, 2, 3}));
    EXPECT_EQ(report.value("counts").toObject().value("notDone").toInt(), 3);

    QFile html(File("site.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        QString::fromUtf8(html.readAll()).contains(closed + ": unreachable (no connection"));
}

TEST_F(Cli, ApplyReportHoldsBeforeAfterAndTheProfileHash) {
    SimServer sim(Tcp(Readers({"1"})));
    Write("p.json", R"({"format": "zel-profile", "schemaVersion": 1,
                        "parameters": {"SECURITY_LEVEL": 7}})");
    const CliResult r = Zelctl({"apply", File("p.json"), "-p", sim.Tcp(), "-a", "1-2", kFast,
                                "--yes", "--report", File("apply.json")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const CliResult valid =
        Python(kValidate, {SchemaPath("report.schema.json"), File("apply.json")});
    EXPECT_EQ(valid.code, 0) << valid.err.toStdString();
    QFile f(File("apply.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject report = QJsonDocument::fromJson(f.readAll()).object();
    const CliResult sha = RunProgram("sha256sum", {File("p.json")});
    // sha256sum prints the hash, then the file name; the part before the first space is the hash.
    // It is taken over the bytes of the file, so the report identifies the exact profile used,
    // layout included.
    EXPECT_EQ(report.value("profile").toObject().value("sha256").toString(),
              sha.out.section(' ', 0, 0));
    const QJsonObject reader = report.value("readers").toArray()[0].toObject();
    // "before" holds the settings as read ahead of the write and "parameters" those after it. The
    // change from 5 to 7 must agree with both.
    EXPECT_EQ(reader.value("before").toObject().value("SECURITY_LEVEL").toInt(), 5);
    EXPECT_EQ(reader.value("parameters").toObject().value("SECURITY_LEVEL").toInt(), 7);
    EXPECT_EQ(reader.value("changes").toArray(),
              (QJsonArray{QJsonObject{{"name", "SECURITY_LEVEL"}, {"from", 5}, {"to", 7}}}));
    EXPECT_EQ(reader.value("verification").toString(), "verified");
    EXPECT_EQ(report.value("absent").toArray(), QJsonArray{2});

    // The same run again, as a PDF: the summary says what changed and what was found.
    Write("p.json", R"({"format": "zel-profile", "schemaVersion": 1,
                        "parameters": {"SECURITY_LEVEL": 3}})");
    // The simulator still runs and kept the 7 from the first apply, so this change reads 7 to 3,
    // not 5 to 3.
    const CliResult again = Zelctl({"apply", File("p.json"), "-p", sim.Tcp(), "-a", "1-2", kFast,
                                    "--yes", "--report", File("apply.pdf"), "--site", "Depot 4"});
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    const CliResult pdf = RunProgram("pdftotext", {File("apply.pdf"), "-"});
    // Text in a PDF is broken wherever the page needs it. Turning each run of white space into one
    // space lets a phrase be found even when it crosses a line.
    const QString text = pdf.out.simplified();
    for (const char* s : {"p.json", "SHA-256 ", "1 answered, 1 written and verified, 0 unchanged",
                          "1 absent", "SECURITY_LEVEL 7 \u2192 3", "absent: 2", "Page 1 of"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
}

TEST_F(Cli, ProgressGoesToStderrOnlyWhenItIsATerminal) {
    SimServer sim(Tcp(Readers({"1"})));
    // Here stderr is captured and not a terminal, so nothing that redraws a line may appear: no
    // carriage return and no remaining time.
    const CliResult quiet = Zelctl({"scan", "-p", sim.Tcp(), "-a", "1-8", kFast});
    EXPECT_FALSE(quiet.err.contains('\r') || quiet.err.contains("left")) << quiet.err.toStdString();
    // The option overrides the terminal check, which makes the progress text testable without a
    // pseudo-terminal.
    const CliResult forced =
        Zelctl({"scan", "-p", sim.Tcp(), "-a", "1-8", kFast, "--progress", "always"});
    EXPECT_TRUE(forced.err.contains("found 1")) << forced.err.toStdString();
    EXPECT_FALSE(forced.out.contains("found 1")) << "never on stdout";
}

TEST_F(Cli, TwoBusesWorkAtOnceAndRowsNameTheirBus) {
    // Reader 5 exists on both buses on purpose: its number alone does not tell which one is meant,
    // so the rows are compared as bus and number together.
    SimServer a(Tcp(Readers({"1", "5"})));
    SimServer b(Tcp(Readers({"2", "5"})));
    const CliResult scan = Zelctl({"scan", "-p", a.Tcp(), "-p", b.Tcp(), "-a", "1-6", kFast});
    ASSERT_EQ(scan.code, 0) << scan.err.toStdString();
    QStringList seen;
    for (const QJsonValue& v : ReadersOf(scan))
        seen << v.toObject().value("bus").toString() + "/" +
                    QString::number(v.toObject().value("reader").toInt());
    // The buses are worked in parallel, but the rows come in the order of the -p options and by
    // number within each, whichever bus finished first.
    EXPECT_EQ(seen, (QStringList{a.Tcp() + "/1", a.Tcp() + "/5", b.Tcp() + "/2", b.Tcp() + "/5"}));

    Write("p.json", R"({"format": "zel-profile", "schemaVersion": 1,
                        "parameters": {"VERIFY_QUALITY": 55}})");
    const CliResult apply = Zelctl(
        {"apply", File("p.json"), "-p", a.Tcp(), "-p", b.Tcp(), "-a", "1-6", kFast, "--yes"});
    ASSERT_EQ(apply.code, 0) << apply.err.toStdString();
    EXPECT_EQ(apply.Json().value("summary").toObject().value("written").toInt(), 4);
    // Counted on each simulator separately: four writes in all could also have come from writing
    // one bus twice.
    EXPECT_EQ(a.Count(": F1"), 2);
    EXPECT_EQ(b.Count(": F1"), 2);
}

TEST_F(Cli, CtrlCStopsAfterTheExchangeAndStillPrintsWhatWasFound) {
    SimServer sim(Tcp(Readers({"1"})));
    QProcess p;
    // With jsonl a row is printed as soon as its reader is found, which lets the test see reader 1
    // while the scan still runs. The longer timeout keeps each unanswered probe open for 200 ms,
    // time enough for the signal to arrive during one.
    p.start(ZELCTL_PATH,
            {"scan", "-p", sim.Tcp(), "-a", "all", "--timeout=200", "--format", "jsonl"});
    QString out;
    for (int waited = 0; waited < 5000 && !out.contains('\n'); waited += 20)
        if (p.waitForReadyRead(20))
            out += QString::fromUtf8(p.readAllStandardOutput());
    ASSERT_TRUE(out.contains("\"reader\":1")) << out.toStdString();
    // The signal lands while a later number's probe is waiting for its answer.
    ASSERT_TRUE(zel::test::WaitFor([&] { return sim.Count("addr 3:") > 0; }, 5000));
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(3000)) << "stops after the exchange in progress";
    // The shell's convention for a process ended by SIGINT: 128 plus signal 2. Here the user cut
    // short a scan that had an end, unlike assign and monitor, where Ctrl-C is the normal way out
    // and gives 0.
    EXPECT_EQ(p.exitCode(), 130);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(err.contains("1 reader(s) found before Ctrl-C")) << err.toStdString();
}

TEST_F(Cli, AssignGivesNewReadersTheFreeNumbersOfTheList) {
    SimServer sim(Tcp(Readers({"1", "12"})));
    // Reader 1 stands for a newly connected one at the number given by --from. The list has only
    // 12 and 13: 12 is taken and 13 is used up by this reader, so the command ends by itself.
    const CliResult r =
        Zelctl({"assign", "-p", sim.Tcp(), "--from", "1", "--numbers", "12-13", kFast});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray rows = ReadersOf(r);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject().value("reader").toInt(), 13) << "12 already answers";
    EXPECT_EQ(rows[0].toObject().value("status").toString(), "assigned");
    // The scan also asks number 1, which must be free again so that the next new reader can be
    // connected.
    EXPECT_EQ(Numbers(ReadersOf(Zelctl({"scan", "-p", sim.Tcp(), "-a", "1,12,13", kFast}))),
              (QList<int>{12, 13}));
}

TEST_F(Cli, AssignWaitsForReadersUntilCtrlC) {
    // Reader 30 is not at number 1, so no new reader ever appears and the command has nothing to
    // do but wait. It lies within the list 10-40, and it must not be renumbered either.
    SimServer sim(Tcp(Readers({"30"})));
    QProcess p;
    p.start(ZELCTL_PATH, {"assign", "-p", sim.Tcp(), "--from", "1", "--numbers", "10-40", kFast});
    ASSERT_TRUE(p.waitForStarted());
    EXPECT_TRUE(zel::test::WaitFor([&] { return sim.Count("addr 1:") >= 3; }, 5000))
        << "it keeps polling the number new readers answer at";
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(3000));
    EXPECT_EQ(p.exitCode(), 0) << "Ctrl-C is how assign ends";
    EXPECT_EQ(sim.Count(": 35 "), 0);
}

TEST_F(Cli, HelpExplainsEveryCommandAndTheExitCodes) {
    const CliResult top = Zelctl({"--help"});
    EXPECT_EQ(top.code, 0);
    const CliResult unknown = Zelctl({"frobnicate", "-p", "COM1"});
    EXPECT_EQ(unknown.code, 2) << "an unknown command never runs another";
    EXPECT_TRUE(unknown.err.contains("unknown command 'frobnicate'")) << unknown.err.toStdString();
    for (const char* s : {"scan", "apply", "report", "backup", "restore", "undo", "EXIT STATUS",
                          "permission denied", "--format"})
        EXPECT_TRUE(top.out.contains(s)) << s;
    // Every command of the table is listed on the first page, and nothing else.
    const QStringList commands = zel::cli::Commands();
    ASSERT_FALSE(commands.isEmpty());
    const qsizetype from = top.out.indexOf("\nCOMMANDS\n");
    ASSERT_GE(from, 0) << top.out.toStdString();
    // "\nCOMMANDS\n" is 10 characters long, so from + 10 is the start of the first command's line,
    // and the section runs to the next empty line. The first word of each line is taken as a
    // command, so a description that wraps onto a second line would be read as one and fail the
    // comparison.
    const QString section = top.out.mid(from + 10, top.out.indexOf("\n\n", from + 10) - from - 10);
    QStringList listed;
    for (const QString& line : section.split('\n'))
        listed << line.simplified().section(' ', 0, 0);
    QStringList sorted = commands;
    // Both lists are sorted because only the content matters here, not the order on the page. A
    // command listed twice still shows, since the lengths would differ.
    listed.sort();
    sorted.sort();
    EXPECT_EQ(listed, sorted);
    // Each has a page of its own that names it, says how it is called and shows it in use.
    for (const QString& c : commands) {
        SCOPED_TRACE(c.toStdString());
        const CliResult r = Zelctl({c, "--help"});
        EXPECT_EQ(r.code, 0);
        // These patterns include the line break and the four-space indent, so a change to the
        // layout of the help pages has to be made here too.
        EXPECT_TRUE(r.out.contains("NAME\n    zelctl " + c + " - ")) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains("SYNOPSIS\n    zelctl " + c)) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains("EXAMPLES\n    zelctl " + c)) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains("OPTIONS\n")) << r.out.toStdString();
    }
    const struct {
        const char* command;
        const char* option;
    } options[] = {{"scan", "--expect"},     {"read", "--raw"},
                   {"write", "--advanced"},  {"renumber", "--to"},
                   {"assign", "--numbers"},  {"exposure", "--save"},
                   {"profile", "--output"},  {"apply", "--dry-run"},
                   {"report", "--operator"}, {"report", "--site"},
                   {"apply", "--site"},      {"apply", "--no-backup"},
                   {"backup", "--output"},   {"restore", "--settings-only"},
                   {"undo", "--yes"}};
    for (const auto& o : options)
        EXPECT_TRUE(Zelctl({o.command, "--help"}).out.contains(o.option)) << o.command;
}

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// tshark with the project's dissector: one line per packet, the fields joined by '|'.
QStringList Dissect(const QString& capture, const QStringList& fields) {
    // The dissector is loaded from the source tree by its path, so the version under test is used,
    // not one installed for the user.
    QStringList args{"-X", "lua_script:" ZEL_SOURCE_DIR "/tools/wireshark/zel.lua",
                     "-r", capture,
                     "-T", "fields",
                     "-E", "separator=|"};
    // The order of the -e options is the order of the columns, and the callers rely on it when
    // they index or compare a row.
    for (const QString& f : fields)
        args << "-e" << f;
    const CliResult r = RunProgram("tshark", args);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // tshark can go on after a script fails and still exit with 0, so the output is searched for
    // the error as well.
    EXPECT_FALSE(r.out.contains("Lua Error")) << r.out.toStdString();
    // Drops the empty piece after the last line break. A packet with empty fields still has its
    // separators and is kept.
    return r.out.split('\n', Qt::SkipEmptyParts);
}

} // namespace

TEST_F(Cli, CaptureOfAReadIsDecodedByTheDissectorBadChecksumFlagged) {
    // Reader 4 sends its answers with a wrong checksum, next to the sound reader 3, so both cases
    // end up in one capture.
    SimServer sim(Tcp(Readers({"3", "4"}) + QStringList{"--fault", "4:badsum"}));
    ASSERT_TRUE(sim.ok());
    const CliResult r =
        Zelctl({"read", "-p", sim.Tcp(), "-a", "3,4", "--pcap", File("read.pcap"), "-vv"});
    EXPECT_EQ(r.code, 1) << "reader 4's block is refused";
    // -vv: the monitor's lines on stderr.
    EXPECT_TRUE(r.err.contains(
        QRegularExpression(R"(<-\s+3\s+ReadParams\s+64\s+ok\s+A3 A4 00 03 F0 00 40)")))
        << r.err.toStdString();
    // The monitor names the frame and its length even though the checksum is wrong, so the user
    // sees which answer was refused.
    EXPECT_TRUE(r.err.contains(QRegularExpression(R"(<-\s+4\s+ReadParams\s+64\s+bad checksum)")))
        << r.err.toStdString();

    const QStringList rows =
        Dissect(File("read.pcap"), {"zel.direction", "zel.reader", "zel.command_name", "zel.length",
                                    "zel.param.SECURITY_LEVEL", "zel.param.EXP_BRIGHTNESS",
                                    "zel.checksum_ok", "_ws.expert.message"});
    // The checksum is the XOR of the bytes between the A3 A4 start and the checksum itself. For
    // reader 4's answer to PingT that is 00, 04, 88, 00, 00, which gives 8C; the fault sends the
    // complement, 73. The block is still asked for after that answer, as the last row shows.
    const QStringList expected = {
        "sent|3|PingT|0||||",      "received|3|PingT|0|||1|",
        "sent|3|ReadParams|0||||", "received|3|ReadParams|64|5|200|1|",
        "sent|4|PingT|0||||",      "received|4|PingT|0|||0|Checksum 0x73, expected 0x8C",
        "sent|4|ReadParams|0||||",
    };
    // Seven rows are compared in full and the eighth by its start, so at least eight are needed
    // before rows[7] may be read. Further packets are allowed.
    ASSERT_GE(rows.size(), expected.size() + 1) << rows.join('\n').toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // A request's own checksum is good too; its column is left out of the comparison.
        QStringList got = rows[i].split('|');
        if (got[0] == "sent")
            got[6] = "";
        EXPECT_EQ(got.join('|'), expected[i]) << i;
    }
    // Only the start is compared, because the checksum values in the message depend on the whole
    // 64-byte block. The settings are decoded even though the checksum is wrong.
    EXPECT_TRUE(rows[7].startsWith("received|4|ReadParams|64|5|200|0|Checksum"))
        << rows[7].toStdString();
}

TEST_F(Cli, MonitorPrintsEveryFrameAndStrayRunThatPassesOnALine) {
    PtyPair line;
    ASSERT_TRUE(line.ok());
    QProcess p;
    p.start(ZELCTL_PATH, {"monitor", "-p", QString::fromStdString(line.path()), "-v", "--format",
                          "jsonl", "--pcap", File("line.pcap")});
    QString err;
    // The frames may be written only once the monitor has the line open, or the first of them
    // could be lost.
    for (int waited = 0; waited < 5000 && !err.contains("connected"); waited += 20) {
        p.waitForReadyRead(20);
        err += QString::fromUtf8(p.readAllStandardError());
    }
    ASSERT_TRUE(err.contains("connected")) << err.toStdString();
    const zel::Bytes request = zel::HexTextToBytes("A3A4000188000089E3E4");
    const zel::Bytes reply = zel::HexTextToBytes("A3A40007350001FFCCE3E4");
    zel::Bytes corrupt = zel::HexTextToBytes("A3A4000149000048E3E4");
    // Index 7 is the checksum: two start bytes, two for the reader number, one for the command and
    // two for the length come before it. The right value is 01 XOR 49 = 48, so 47 makes this frame
    // fail by the checksum alone.
    corrupt[7] = '\x47';
    line.Write(request);
    // Four bytes end right after the reader number, before the length is known, so the monitor has
    // to keep the beginning and wait for the rest without reporting it as stray.
    line.Write(reply.substr(0, 4)); // split: the rest comes later
    QThread::msleep(30);            // on purpose: the two parts arrive apart
    line.Write(reply.substr(4));
    // The stray bytes come directly before the start of a frame in the same write, so the monitor
    // must find the start itself and not go by pauses on the line.
    line.Write(zel::HexTextToBytes("0102") + corrupt);
    QString out;
    // Four rows are expected: two good frames, the stray run and the corrupt frame. Waiting for
    // all of them before the signal is sent keeps the stop from cutting off the last one.
    for (int waited = 0; waited < 5000 && out.count('\n') < 4; waited += 20) {
        p.waitForReadyRead(20);
        out += QString::fromUtf8(p.readAllStandardOutput());
    }
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(3000));
    EXPECT_EQ(p.exitCode(), 0) << "Ctrl-C is how a monitor ends";
    QStringList seen;
    for (const QString& l : out.split('\n', Qt::SkipEmptyParts)) {
        const QJsonObject o = QJsonDocument::fromJson(l.toUtf8()).object();
        // The one arg() call replaces all five places at once, so a percent sign inside a value
        // would not be taken for another place. A stray run has no reader and no command, which
        // gives the 0 and the two spaces in the expected text.
        seen << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(o.value("kind").toString(), QString::number(o.value("reader").toInt()),
                         o.value("command").toString(), o.value("verdict").toString(),
                         o.value("bytes").toString());
    }
    EXPECT_EQ(seen,
              (QStringList{"frame 1 PingT ok A3A4000188000089E3E4",
                           "frame 7 SetReaderNo ok A3A40007350001FFCCE3E4", "stray 0  stray 0102",
                           "frame 1 Ping bad checksum A3A4000149000047E3E4"}));
    const QStringList packets =
        Dissect(File("line.pcap"), {"zel.direction", "zel.stray", "zel.command_name", "zel.result",
                                    "zel.checksum_ok"});
    // Every packet is marked as received, requests included, because a monitor only listens and
    // sends nothing itself. The frame with the bad checksum is still named and marked 0, while the
    // stray run has neither a command nor a checksum to show.
    EXPECT_EQ(packets, (QStringList{"received|0|PingT||1", "received|0|SetReaderNo|0xff|1",
                                    "received|1|||", "received|0|Ping||0"}));
}

TEST_F(Cli, DissectorKnowsEverySettingOfTheTableAtItsOffset) {
    QFile lua(ZEL_SOURCE_DIR "/tools/wireshark/zel.lua");
    ASSERT_TRUE(lua.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(lua.readAll());
    // The script is searched as text for entries such as {"SECURITY_LEVEL", 6}, so the spacing and
    // the closing comma count. A setting that is added to the table or moved has to be changed in
    // the script in the same way, or captures would show the wrong bytes under its name.
    for (const zel::ParamSpec& s : zel::kParamSpecs)
        EXPECT_TRUE(text.contains(QStringLiteral("{\"%1\", %2},").arg(s.name).arg(s.offset)))
            << s.name;
}
