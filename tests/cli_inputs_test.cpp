// zelctl's own inputs and outputs: profiles, output files, ports and settings given twice, the
// question before writing, signals, devices that are no serial port, and values a reader
// reports outside their ranges. zelctl runs as a process against zel-sim, or against a
// simulated bus in this process when the test sets up a reader's state and reads it back.
#include "CliHarness.h"
#include "FloodServer.h"
#include "FullDisk.h"
#include "PtyPair.h"
#include "protocol/Frame.h"
#include "protocol/ParamTable.h"
#include "sim/SimBus.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A shorter limit for runs in which numbers stay silent: in a scan of 1-20 with two readers, 18
// numbers have to run into it.
const QString kFast = "--timeout=40";
// Bounds both waits of the terminal tests, the one for the question and the one for the end of the
// process, so a hanging zelctl fails the test.
constexpr int kRunLimitMs = 60000;

// The simulated reader starts with SECURITY_LEVEL 5, EXP_BRIGHTNESS 200 and EXP_GAIN 40, so
// against a fresh reader only the first of these is a change. A test about exposure has to move
// the reader's values away first.
const char* const kProfile = R"({"format": "zel-profile", "schemaVersion": 1,
    "parameters": {"SECURITY_LEVEL": 7, "EXP_BRIGHTNESS": 200, "EXP_GAIN": 40}})";

// Each test gets a fresh fixture and with it an empty directory of its own, which is removed again
// at the end. Files of one test cannot be met by another.
class CliInputs : public ::testing::Test {
protected:
    QString File(const QString& name) const { return dir.filePath(name); }
    // An existing file is truncated, so a test can write the same name again for its next case. A
    // failed ASSERT leaves only this helper, not the test that called it.
    void Write(const QString& name, const QByteArray& content) const {
        QFile f(File(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QTemporaryDir dir;
};

// A reader of the in-process bus, and zelctl run against it while this thread serves the bus.
class CliAgainstBus : public CliInputs {
protected:
    void SetUp() override {
        // The one reader has number 1, and the helpers below have that number built in. A test
        // that adds another reader has to reach its parameters itself.
        bus.AddReader({1, zel::sim::Model::Both, {}});
        ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
    }
    QString Tcp() const { return QStringLiteral("127.0.0.1:%1").arg(bus.TcpPort()); }
    // Reads a setting straight from the simulated reader's memory, so a test sees what was really
    // stored and not what zelctl says about it. The name must be one of the parameter table, as
    // the pointer found is used directly.
    uint16_t Word(const char* name) {
        const size_t at = zel::FindParam(name)->offset;
        const auto& block = *bus.Params(1);
        // Settings are 16-bit words with the low byte first: the bytes D2 04 give 0x04D2, which is
        // 1234.
        return static_cast<uint16_t>(block[at] | block[at + 1] << 8);
    }
    // Sets up the reader's state without a request on the line, low byte first as Word reads it.
    // The bytes are stored as given, with no range check, which lets tests plant values that
    // zelctl has to refuse.
    void SetWord(const char* name, uint16_t value) {
        const size_t at = zel::FindParam(name)->offset;
        (*bus.Params(1))[at] = static_cast<uint8_t>(value & 0xFF);
        (*bus.Params(1))[at + 1] = static_cast<uint8_t>(value >> 8);
    }
    // Counts write requests, not changed settings: one request carries a whole block, so a single
    // write may change several settings.
    int Writes() const { return static_cast<int>(WrittenBlocks().size()); }
    // The blocks that went over the line in write requests (F1), in order.
    std::vector<zel::Bytes> WrittenBlocks() const {
        std::vector<zel::Bytes> blocks;
        // The cast matters where char is signed: there the byte F1 reads as -15 and would not
        // equal 0xF1, which is 241.
        for (const zel::Bytes& r : bus.Requests())
            if (static_cast<uint8_t>(r[zel::frame::kCommandAt]) == 0xF1)
                blocks.push_back(r.substr(zel::frame::kPayloadAt, 64));
        return blocks;
    }
    // A copy of all 64 bytes as the reader holds them now. Taken before a run, it can be edited
    // into the block the run is expected to send.
    zel::Bytes Block() {
        return zel::Bytes(reinterpret_cast<const char*>(bus.Params(1)->data()), 64);
    }
    // Tests of this fixture go through here and not through Zelctl, because the bus lives in this
    // process and needs to be served while zelctl waits for replies.
    CliResult Run(const QStringList& args) { return RunServing(args); }
    zel::sim::SimBus bus;
};

// A file that is missing or holds no JSON object gives an empty object, so the checks on its
// values fail instead of the helper.
QJsonObject FileJson(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object()
                                       : QJsonObject();
}

} // namespace

TEST_F(CliInputs, AProfileThatIsNoSmallRegularFileIsRefusedBeforeItIsRead) {
    SimServer sim({"--tcp", "127.0.0.1:0", "--reader", "1"});
    ASSERT_TRUE(sim.ok());
    // Reading this to its end would never finish, so only a look at the kind of file before
    // reading can refuse it in time.
    ASSERT_TRUE(QFile::link("/dev/zero", File("zero.json")));
    // Nobody writes to this FIFO, and opening one for reading normally waits for a writer. A
    // zelctl that simply opened it would hang here.
    ASSERT_EQ(::mkfifo(File("fifo.json").toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.json"));
    // The document stays valid with its trailing blanks, so its size is the one thing left to
    // refuse.
    QByteArray big = kProfile;
    big += QByteArray(1024 * 1024, ' '); // well-formed JSON, one MiB of blanks too long
    Write("big.json", big);
    const struct {
        const char* file;
        const char* why;
    } cases[] = {
        {"zero.json", "not a regular file (a character device)"},
        {"fifo.json", "not a regular file (a FIFO)"},
        {"folder.json", "not a regular file (a directory)"},
        {"big.json", "larger than 1 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each file goes through a command that talks to a bus and one that only reads the
        // profile, and both must give the same answer.
        for (const QStringList& args :
             {QStringList{"apply", File(c.file), "-p", sim.Tcp(), "-a", "1", "--yes"},
              QStringList{"profile", "show", File(c.file)}}) {
            const CliResult r = Zelctl(args);
            // In these tests 8 is the exit code for a profile that cannot be used, as against 2
            // for a usage error.
            EXPECT_EQ(r.code, 8) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(File(c.file) + ": " + c.why)) << r.err.toStdString();
        }
    }
    EXPECT_EQ(sim.Log(), "") << "a refused profile sends nothing";
}

TEST_F(CliInputs, AKeyGivenTwiceOrHoldingANulIsNamedReadably) {
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"format": "zel-profile", "schemaVersion": 1,
             "parameters": {"SECURITY_LEVEL": 3, "SECURITY_LEVEL": 9}})",
         "parameters.SECURITY_LEVEL: given twice"},
        {R"({"format": "zel-profile", "format": "zel-profile", "schemaVersion": 1,
             "parameters": {}})",
         "format: given twice"},
        {R"({"format": "zel-profile", "schemaVersion": 1,
             "parameters": {"SECURITY\u0000LEVEL": 5}})",
         R"(parameters.SECURITY\u0000LEVEL: unknown setting)"},
    };
    for (const auto& c : cases) {
        Write("p.json", c.json);
        const CliResult r = Zelctl({"profile", "show", File("p.json")});
        EXPECT_EQ(r.code, 8) << c.json;
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        // The message has to show the NUL in its escaped form, as the third case expects, so that
        // the key can be recognised.
        EXPECT_FALSE(r.err.contains(QChar(0))) << "no raw NUL reaches the terminal";
    }
}

TEST_F(CliInputs, EveryOutputIsCheckedBeforeAnythingIsSent) {
    SimServer sim({"--tcp", "127.0.0.1:0", "--reader", "1"});
    ASSERT_TRUE(sim.ok());
    Write("p.json", kProfile);
    // An old report for the cases that name an existing output, followed by links to a file, to a
    // directory and to the profile. Each of them looks like an ordinary name on the command line.
    Write("old.json", "{}");
    ASSERT_TRUE(QFile::link(File("old.json"), File("alias.pcap")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.json"));
    ASSERT_TRUE(QFile::link(File("folder.json"), File("dir-link.json")));
    ASSERT_TRUE(QFile::link(File("p.json"), File("p-link.json")));
    // The complete commands that the cases extend. Without the added output options they would be
    // valid, so each refusal comes from the output alone.
    const QStringList apply{"apply", File("p.json"), "-p", sim.Tcp(), "-a", "1", "--yes"};
    const QStringList report{"report", "-p", sim.Tcp(), "-a", "1"};
    // The message is a fragment of stderr. Where two options could be at fault it includes the
    // option's name, so blaming the wrong one fails the case.
    const struct {
        QStringList args;
        QString message;
    } cases[] = {
        {report + QStringList{"-o", File("none/r.json")},
         "-o: cannot write '" + File("none/r.json") + "': no directory " + File("none")},
        {report + QStringList{"-o", File("folder.json")}, "it is a directory"},
        {report + QStringList{"-o", File("r.json"), "--pcap", dir.path() + "/./r.json"},
         "-o and --pcap name the same file"},
        {report + QStringList{"-o", File("old.json"), "--pcap", File("alias.pcap")},
         "--pcap: cannot write '" + File("alias.pcap") + "': it is a symbolic link"},
        {report + QStringList{"-o", File("dir-link.json")}, "it is a symbolic link"},
        {report + QStringList{"-o", File("r.json"), "--pcap", "/dev/null"},
         "--pcap: cannot write '/dev/null': it is a device"},
        {report + QStringList{"-o", File("r.json"), "--pcap", "/dev/full"}, "it is a device"},
        // /proc takes no new file: caught by making one, before a reader is written.
        {apply + QStringList{"--report", "/proc/r.html"}, "--report: cannot write '/proc/r.html'"},
        {apply + QStringList{"--report", File("p.json")},
         "--report: '" + File("p.json") + "' is the profile being read"},
        {apply + QStringList{"--pcap", File("p.json")}, "is the profile being read"},
        // The same file spelled another way, or read through a link, is the profile all the same.
        {apply + QStringList{"--report", dir.path() + "/./p.json"},
         "--report: '" + dir.path() + "/./p.json' is the profile being read"},
        {QStringList{"apply", File("p-link.json"), "-p", sim.Tcp(), "-a", "1", "--yes", "--report",
                     File("p.json")},
         "--report: '" + File("p.json") + "' is the profile being read"},
        {QStringList{"profile", "diff", "-p", sim.Tcp(), "-a", "1", File("p.json"), "--pcap",
                     File("p.json")},
         "is the profile being read"},
        {QStringList{"profile", "save", "-p", sim.Tcp(), "-a", "1", "-o", File("folder.json")},
         "it is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliResult r = Zelctl(c.args);
        // Every refusal here is a usage error, even when the file system is the one that says no.
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }

    // A directory this user may not write to (root may write anywhere: run as nobody then).
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    ::chmod(dir.path().toLocal8Bit().constData(), 0755);
    ::chmod(File("locked").toLocal8Bit().constData(), 0555);
    // The temporary directory is created for its owner alone, so it was opened to 0755 above:
    // otherwise another user could not even reach "locked", and the error would be about the wrong
    // directory.
    QStringList locked = report + QStringList{"-o", File("locked/r.json")};
    // Root is not held back by permission bits. Under root the same command therefore runs through
    // setpriv as nobody, with the supplementary groups dropped as well.
    if (::geteuid() == 0)
        locked = QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", ZELCTL_PATH} +
                 locked;
    const CliResult r = RunProgram(::geteuid() == 0 ? "setpriv" : ZELCTL_PATH, locked);
    EXPECT_EQ(r.code, 2) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("directory " + File("locked") + " is not writable"))
        << r.err.toStdString();

    // One check after all cases is enough, since the log gathers whatever any of the runs sent.
    EXPECT_EQ(sim.Log(), "") << "nothing is sent before every output is known to be writable";
    // Several cases named the profile as their output, so it must still be readable as a profile.
    EXPECT_EQ(FileJson(File("p.json")).value("format").toString(), "zel-profile");
}

TEST_F(CliInputs, ACaptureThatCannotBeWrittenIsReportedAndFailsTheRun) {
    SimServer sim({"--tcp", "127.0.0.1:0", "--reader", "2", "--reader", "7"});
    ASSERT_TRUE(sim.ok());
    // Two readers among twenty numbers give the capture enough traffic to pass its size limit
    // while the scan is still running.
    const QString scan =
        QStringLiteral("%1 scan -p %2 -a 1-20 %3").arg(ZELCTL_PATH, sim.Tcp(), kFast);
    // The shell sets the limit for itself and exec puts zelctl in its place, so the exit code is
    // zelctl's own. XFSZ is ignored because the signal would otherwise kill the process. Ignored
    // signals stay ignored across exec, and the write then fails with an error zelctl can report.
    const struct {
        const char* name;
        QString shell; // zelctl as the shell runs it
        const char* why;
    } cases[] = {
        // Half a kilobyte of file, then the size limit: the capture fails in mid-run.
        {"a file that hits its size limit",
         "trap '' XFSZ; ulimit -f 1; exec " + scan + " --pcap " + File("cut.pcap"),
         "File too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult r = RunProgram("sh", {"-c", c.shell});
        EXPECT_EQ(r.code, 1) << r.err.toStdString();
        // Exactly one message: the capture fails once and later frames must not repeat the
        // complaint.
        EXPECT_EQ(r.err.count("--pcap: "), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.why)) << r.err.toStdString();
        QList<int> found;
        // The size limit holds for files and not for the pipe on stdout, so the scan's result
        // still arrives whole.
        for (const QJsonValue& v : r.Json().value("readers").toArray())
            found << v.toObject().value("reader").toInt();
        EXPECT_EQ(found, (QList<int>{2, 7})) << "the run goes on without its capture";
        EXPECT_FALSE(QFile::exists(File("cut.pcap"))) << "no cut capture is left";
    }
}

TEST_F(CliInputs, AFullDiskIsCaughtBeforeAnyReaderIsWrittenAndTheOldReportKept) {
    FullDisk disk;
    // Where the small full disk cannot be set up the test is skipped with the reason, not failed.
    if (!disk.Skip().isEmpty())
        GTEST_SKIP() << disk.Skip().toStdString();
    SimServer sim({"--tcp", "127.0.0.1:0", "--reader", "1"});
    ASSERT_TRUE(sim.ok());
    Write("p.json", kProfile);
    // These stand for reports of an earlier run. Each output below has one of these names, so a
    // case would destroy something if zelctl emptied the file before it knew there was room.
    for (const char* name : {"site.json", "site.csv", "p.json"})
        ASSERT_TRUE(disk.Put(name, "the good file"));
    // The profile that apply reads comes from the ordinary temporary directory. Only its report
    // goes to the full disk.
    const struct {
        QStringList args;
        QString file;
    } cases[] = {
        {{"report", "-p", sim.Tcp(), "-a", "1", "-o", disk.File("site.json")}, "site.json"},
        {{"report", "-p", sim.Tcp(), "-a", "1", "-o", disk.File("site.csv")}, "site.csv"},
        {{"profile", "save", "-p", sim.Tcp(), "-a", "1", "-o", disk.File("p.json")}, "p.json"},
        {{"apply", File("p.json"), "-p", sim.Tcp(), "-a", "1", "--yes", "--report",
          disk.File("site.json")},
         "site.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliResult r = Zelctl(c.args);
        EXPECT_EQ(r.code, 2) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(disk.File(c.file) + "': No space left on device"))
            << r.err.toStdString();
        // The old content has to be there byte for byte: neither emptied nor partly overwritten by
        // the attempt.
        QFile f(disk.File(c.file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "the good file");
    }
    EXPECT_EQ(sim.Log(), "") << "nothing is sent before every output is known to be writable";
}

TEST_F(CliInputs, CsvCellsFromTheUserNeverStartAFormula) {
    SimServer sim({"--tcp", "127.0.0.1:0", "--reader", "1", "--reader", "2"});
    ASSERT_TRUE(sim.ok());
    // Both texts begin with a character that makes a spreadsheet take the cell for a formula. They
    // reach the file from the command line, through the site and the operator.
    const CliResult r =
        Zelctl({"report", "-p", sim.Tcp(), "-a", "1-2", kFast, "--site", "=cmd|' /C calc'!A0",
                "--operator", "@SUM(1+1)", "-o", File("site.csv")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // A real CSV reader undoes the quoting, so the check sees the cells as a spreadsheet would. In
    // strict mode it also rejects malformed quoting. Each cell is printed on a line of its own.
    const CliResult cells = RunProgram("python3", {"-c", R"(
import csv, sys
for row in csv.reader(open(sys.argv[1], newline=""), strict=True):
    for cell in row:
        print(cell)
)",
                                                   File("site.csv")});
    ASSERT_EQ(cells.code, 0) << cells.err.toStdString();
    // Dropping the empty lines is needed for the loop below, which takes the first character of
    // each cell.
    const QStringList all = cells.out.split('\n', Qt::SkipEmptyParts);
    // The apostrophe in front turns the cell into plain text for a spreadsheet, and the user's
    // text follows it unchanged.
    EXPECT_TRUE(all.contains("'=cmd|' /C calc'!A0"));
    EXPECT_TRUE(all.contains("'@SUM(1+1)"));
    // No cell may start with =, +, @, a tab or a carriage return. A minus is allowed only before a
    // digit, so a number such as -5 passes and a text such as -A1 does not.
    for (const QString& cell : all)
        EXPECT_FALSE(QStringLiteral("=+@\t\r").contains(cell.front()) ||
                     (cell.startsWith('-') && !QRegularExpression("^-\\d").match(cell).hasMatch()))
            << cell.toStdString();

    // zelctl's own CSV: a bus named like a formula is neutralised there too.
    const CliResult scan = Zelctl({"scan", "-p", sim.Tcp(), "-a", "1", kFast, "--format", "csv"});
    ASSERT_EQ(scan.code, 0) << scan.err.toStdString();
    EXPECT_TRUE(scan.out.startsWith("bus,reader,model,probe,rttMs\r\n")) << scan.out.toStdString();
}

TEST_F(CliInputs, TextFromAFileReachesTheTerminalEscaped) {
    // XDG_DATA_HOME is pointed here below, so zelctl lists this one planted backup and not those
    // of whoever runs the tests.
    const QString data = File("data");
    const QString backups = data + "/zel-setup/backups";
    ASSERT_TRUE(QDir().mkpath(backups));
    // The backslashes are doubled, so the file holds JSON escapes in plain ASCII and the control
    // characters arise only when zelctl parses it. Decoded, they would set the window title, clear
    // the screen, start a line of their own and, with U+009B, begin a colour sequence without an
    // escape character.
    const QByteArray evil = "\\u001b]0;owned\\u0007\\u001b[2J\\r\\nfake line\\u009b31m";
    QFile f(backups + "/20260301T073000Z_COM1.json");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The same text goes into the operator and the site, the two free texts of a backup.
    f.write(R"({"format": "zel-backup", "schemaVersion": 1, "createdAt": "2026-03-01T07:30:00Z",
                "tool": {"name": "zelctl", "version": "1"}, "operator": ")" +
            evil + R"(", "site": ")" + evil + R"(", "buses": [], "readers": []})");
    f.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", data);
    for (const QStringList& args : {QStringList{"backup", "list", "--format", "table"},
                                    QStringList{"backup", "list", "--format", "json"},
                                    QStringList{"backup", "list", "--format", "csv"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliResult r = Zelctl(args, env);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // Both streams are looked at, since either may end up on the terminal.
        for (const QString& text : {r.out, r.err}) {
            EXPECT_FALSE(text.contains(QChar(0x1b)) || text.contains(QChar(0x07)) ||
                         text.contains(QChar(0x9b)) || text.contains("\r\nfake"))
                << text.toStdString();
            if (!args.contains("csv")) { // CSV keeps a line feed as data, in a quoted field
                EXPECT_FALSE(text.contains("\nfake line")) << "no line is faked";
            }
        }
    }
    // Each control character appears as \x and two hex digits, so ESC becomes \x1b and CR LF
    // becomes \x0d\x0a, while the printable rest stays as it was.
    const CliResult table = Zelctl({"backup", "list", "--format", "table"}, env);
    EXPECT_TRUE(table.out.contains("\\x1b]0;owned\\x07\\x1b[2J\\x0d\\x0afake line\\x9b31m"))
        << table.out.toStdString();
    // An error naming a file with an escape in its name.
    const CliResult missing = Zelctl({"profile", "show", File("\x1b[2Jp.json")});
    EXPECT_NE(missing.code, 0);
    EXPECT_FALSE(missing.err.contains(QChar(0x1b))) << missing.err.toStdString();
    EXPECT_TRUE(missing.err.contains("\\x1b[2Jp.json")) << missing.err.toStdString();
}

TEST_F(CliInputs, AScanOnAFloodedBusEndsByItsLimitAndStopsAtOnceOnCtrlC) {
    FloodServer flood;
    ASSERT_TRUE(flood.Ready());
    const QString bus = QStringLiteral("127.0.0.1:%1").arg(flood.Port());
    // Generous bounds under sanitizers; the tight figures are the benchmark's.
    constexpr int kEndsWithinMs = 20000;
    constexpr int kStopsWithinMs = 5000;
    {
        QElapsedTimer clock;
        clock.start();
        // The five numbers must be given up one after the other although the line does not fall
        // silent. The same bound also limits the process, so a scan that never ended would be
        // stopped by the harness.
        const CliResult r =
            RunProgram(ZELCTL_PATH, {"scan", "-a", "1-5", "--timeout", "5", "-p", bus},
                       QProcessEnvironment::systemEnvironment(), kEndsWithinMs);
        EXPECT_EQ(r.code, 4) << "no reader: " << r.err.toStdString();
        EXPECT_LT(clock.elapsed(), kEndsWithinMs);
    }
    QProcess p;
    // With 255 numbers and the longer timeout the scan is still far from its end when the signal
    // is sent.
    p.start(ZELCTL_PATH, {"scan", "-a", "1-255", "--timeout", "200", "-p", bus});
    ASSERT_TRUE(p.waitForStarted());
    // The flood already counted frames in the first run, so progress is measured from here: only
    // 10 000 more frames show that this second process is being flooded too.
    const long before = flood.Frames();
    for (int i = 0; i < 2000 && flood.Frames() <= before + 10000; ++i) // 10 s at most
        ::usleep(5000);
    ASSERT_GT(flood.Frames(), before + 10000) << "the flood reached zelctl";
    QElapsedTimer clock;
    clock.start();
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    // Waits first and then collects exit code and output, whether or not the process ended in
    // time.
    const CliResult r = Finished(p, p.waitForFinished(kStopsWithinMs));
    EXPECT_EQ(r.code, 130) << r.err.toStdString();
    EXPECT_LT(clock.elapsed(), kStopsWithinMs);
    // The signal is taken between exchanges, so even on a flooded line the current exchange has to
    // come to an end.
    EXPECT_TRUE(r.err.contains("stopping after the current exchange")) << r.err.toStdString();
}

TEST_F(CliInputs, SigtermAndSighupStopAfterTheExchangeAndStillWriteTheReport) {
    // Twenty readers, each reply 40 ms late: an apply that takes seconds.
    QStringList readers{"--tcp", "127.0.0.1:0"};
    // Adds twenty readers and gives each its own delay fault, so the arguments grow by four for
    // every number.
    for (int n = 1; n <= 20; ++n)
        readers << "--reader" << QString::number(n) << "--fault"
                << QStringLiteral("%1:delay=40").arg(n);
    SimServer sim(readers);
    ASSERT_TRUE(sim.ok());
    Write("p.json", R"({"format": "zel-profile", "schemaVersion": 1,
                        "parameters": {"SECURITY_LEVEL": 7}})");
    // The exit codes are 128 plus the signal's number: 15 gives 143 and 1 gives 129.
    const struct {
        int signal;
        int code;
        const char* name;
    } cases[] = {{SIGTERM, 143, "SIGTERM"}, {SIGHUP, 129, "SIGHUP"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each signal has its own report file, so the second run cannot pass on the report of the
        // first.
        const QString report = File(QStringLiteral("stop-%1.json").arg(c.signal));
        QProcess p;
        p.start(ZELCTL_PATH, {"apply", File("p.json"), "-p", sim.Tcp(), "-a", "1-20", "--yes",
                              "--format", "jsonl", "--report", report});
        QString out;
        // JSON lines appear reader by reader, so the first "written" proves that one reader has
        // been changed while most are still to come. A signal sent earlier could leave nothing
        // written and fail the count below. The loop gives up after about 30 s.
        for (int waited = 0; waited < 30000 && !out.contains("\"written\""); waited += 20)
            if (p.waitForReadyRead(20))
                out += QString::fromUtf8(p.readAllStandardOutput());
        ASSERT_TRUE(out.contains("\"written\"")) << out.toStdString();
        ::kill(static_cast<pid_t>(p.processId()), c.signal);
        ASSERT_TRUE(p.waitForFinished(10000)) << "stops after the exchange in progress";
        // The process has to end by itself: had the signal killed it, the status would be
        // CrashExit and there would be no report.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), c.code);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(
            err.contains(QStringLiteral("%1: stopping after the current exchange").arg(c.name)))
            << err.toStdString();
        EXPECT_TRUE(err.contains("apply: ")) << "the summary is printed";
        EXPECT_TRUE(err.contains("report written to " + report)) << err.toStdString();
        int written = 0, notDone = 0;
        // Every comparison adds 0 or 1. "written" marks readers already changed, and "differs"
        // those the run did not get to.
        for (const QJsonValue& v : FileJson(report).value("readers").toArray()) {
            written += v.toObject().value("status").toString() == "written";
            notDone += v.toObject().value("status").toString() == "differs";
        }
        EXPECT_GE(written, 1) << "the readers changed before the signal are on record";
        EXPECT_GE(notDone, 1) << "and those left undone";
        // The next run starts from the readers as they are now.
        sim.Clear();
        // After the first run some readers hold 7 and the others still 5. Asking for 8 makes all
        // twenty differ again, so the second run has as much to do as the first.
        Write("p.json", QStringLiteral(R"({"format": "zel-profile", "schemaVersion": 1,
                                           "parameters": {"SECURITY_LEVEL": %1}})")
                            .arg(c.signal == SIGTERM ? 8 : 9)
                            .toUtf8());
    }
}

TEST_F(CliInputs, UsageErrorsThatSendNothing) {
    SimServer sim({"--tcp", "127.0.0.1:0", "--reader", "1"});
    // This simulator sits on a pseudo-terminal and is reachable through a link in the test's
    // directory, which gives the same port a second name.
    SimServer pty({"--pty-link", File("com"), "--reader", "1"});
    ASSERT_TRUE(sim.ok() && pty.ok());
    Write("p.json", kProfile);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Gives the port a third name: COM9 leads to the link, and the link to the pseudo-terminal.
    env.insert("ZEL_COM9", File("com"));
    // The part after the colon, so the cases can spell the simulator's address in other ways with
    // its real port.
    const QString port = sim.Tcp().section(':', 1);
    // The "same bus" cases name one bus in two spellings: with a scheme, through a link, by a COM
    // name, with a comma for the colon or with an IPv6 zone. The file b.json is never created, so
    // the cases that use it also show that the usage check comes before the file is opened.
    const struct {
        QStringList args;
        QString message;
    } cases[] = {
        {{"scan", "-p", sim.Tcp(), "-p", "tcp://" + sim.Tcp()}, "are the same bus"},
        {{"scan", "-p", File("com"), "-p", pty.Pty()}, "are the same bus"},
        {{"read", "-p", "COM9", "-p", pty.Pty(), "-a", "1"}, "are the same bus"},
        {{"write", "-p", sim.Tcp(), "-a", "1", "--set", "SECURITY_LEVEL=5", "--set",
          "SECURITY_LEVEL=6"},
         "SECURITY_LEVEL given twice with different values (5 and 6)"},
        {{"scan", "-p", sim.Tcp(), "--timeout", "40", "--timeout", "50"},
         "--timeout given twice with different values ('40' and '50')"},
        {{"renumber", "-p", sim.Tcp(), "-a", "1", "--to", "1"}, "reader 1 has number 1 already"},
        {{"scan", "-p", "127.0.0.1," + port, "-p", sim.Tcp()}, "are the same bus"},
        {{"scan", "-p", "[::1]:" + port, "-p", "[::1%lo]:" + port}, "are the same bus"},
        {{"apply", File("p.json"), "-p", sim.Tcp(), "-a", "1"}, "not a terminal: use --yes"},
        {{"apply", File("p.json"), "-p", sim.Tcp(), "-a", "1", "--yes", "--no-backup", "--backup",
          File("b.json")},
         "--backup and --no-backup: give one of them"},
        {{"restore", File("b.json")}, "not a terminal: use --yes"},
        {{"undo"}, "not a terminal: use --yes"},
        {{"undo", "--yes", "-p", sim.Tcp()}, "undo works on the buses the journal names"},
        {{"undo", "--yes", "--to", "x"}, "--to: expected a journal entry's number"},
        {{"history", "-p", sim.Tcp()}, "history works on the buses the journal names"},
        {{"restore", File("b.json"), "--yes", "--from", "7"}, "--from and --to go together"},
        {{"restore", File("b.json"), "--yes", "--from", "7", "--to", "12", "-a", "7"},
         "--from and --to name the readers; give no -a"},
        {{"backup", "-p", sim.Tcp(), "-a", "1"}, "--output is required"},
        {{"backup", "list", "-p", sim.Tcp()}, "backup list shows the kept backups"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliResult r = Zelctl(c.args, env);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
    // Both simulators must have stayed silent, as a refused command may not have sent its first
    // request yet.
    EXPECT_EQ(sim.Log(), "");
    EXPECT_EQ(pty.Log(), "");

    // The counterpart of the refused pair 5 and 6: repeating an option is allowed as long as the
    // values agree, and the write then goes through.
    const CliResult same = Zelctl({"write", "-p", sim.Tcp(), "-a", "1", "--set", "SECURITY_LEVEL=6",
                                   "--set", "SECURITY_LEVEL=6"});
    EXPECT_EQ(same.code, 0) << "the same value twice is no contradiction\n"
                            << same.err.toStdString();
}

TEST_F(CliInputs, HostileTextInAUsageErrorReachesTheTerminalEscaped) {
    // The literal is split because a hex escape takes all hex digits that follow it: without the
    // break, the 3 and the 1 would become part of the character \x9b.
    const QString evil = QStringLiteral("\x1b]0;PWNED\x07\x1b[2J\r\nzelctl: fake\x9b"
                                        "31m");
    const QString shown =
        QStringLiteral("\\x1b]0;PWNED\\x07\\x1b[2J\\x0d\\x0azelctl: fake\\x9b31m");
    // The same text is placed wherever a command line can carry it: as a reader number, a
    // setting's name, its value, an option, a command, a format, a port and a stray argument.
    const QStringList cases[] = {
        {"scan", "-p", "127.0.0.1:1", "-a", evil},
        {"write", "-p", "127.0.0.1:1", "-a", "1", "--set", evil + "=1"},
        {"write", "-p", "127.0.0.1:1", "-a", "1", "--set", "SECURITY_LEVEL=" + evil},
        {"scan", "-p", "127.0.0.1:1", "--" + evil},
        {evil},
        {"scan", "-p", "127.0.0.1:1", "--format", evil},
        {"scan", "-p", evil},
        {"read", "-p", "127.0.0.1:1", "-a", "1", evil},
    };
    for (const QStringList& args : cases) {
        // The arguments are traced as hex, so a failing test does not itself send the control
        // characters to the terminal.
        SCOPED_TRACE(QString(args.join(' ')).toUtf8().toHex().toStdString());
        const CliResult r = Zelctl(args);
        EXPECT_EQ(r.code, 2) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QChar(0x1b)) || r.err.contains(QChar(0x07)) ||
                     r.err.contains(QChar(0x9b)) || r.err.contains('\r'))
            << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("\nzelctl: fake")) << "no line is faked";
        // Escaping must not drop anything: the complete text, with its control characters spelled
        // out, has to be in the message.
        EXPECT_TRUE(r.err.contains(shown)) << "what was typed is shown: " << r.err.toStdString();
    }
}

TEST_F(CliInputs, ADeviceThatIsNoSerialPortIsNamedSoByEveryCommand) {
    Write("p.json", kProfile);
    // A character device like a serial port, but no terminal. It returns zeros without end, so a
    // command that took it for a line would have data and never a valid reply.
    const QStringList port{"-p", "/dev/zero"};
    // One entry for each command that opens a port, with just the arguments it needs to get that
    // far. A new command of this kind belongs in the list.
    const QStringList commands[] = {
        {"scan"},
        {"read", "-a", "1"},
        {"write", "-a", "1", "--set", "SECURITY_LEVEL=5"},
        {"renumber", "-a", "1", "--to", "2"},
        {"exposure", "-a", "1"},
        {"profile", "save", "-a", "1", "-o", File("s.json")},
        {"profile", "diff", "-a", "1", File("p.json")},
        {"apply", File("p.json"), "-a", "1", "--yes"},
        {"report", "-a", "1", "-o", File("r.json")},
        {"assign", "--from", "1", "--numbers", "2"},
        {"monitor"},
        {"doctor", "--format", "table"},
    };
    for (const QStringList& c : commands) {
        SCOPED_TRACE(c.join(' ').toStdString());
        const CliResult r = Zelctl(c + port);
        EXPECT_EQ(r.code, 5);
        // Both streams are joined because the commands do not all put the message in the same
        // place.
        EXPECT_TRUE((r.err + r.out).contains("/dev/zero is not a serial port"))
            << r.err.toStdString() << r.out.toStdString();
        EXPECT_FALSE(r.err.contains("busy")) << r.err.toStdString();
    }
}

TEST_F(CliAgainstBus, ExposureSaveNeverWritesAValueOutsideItsRange) {
    // In each case only one of the two values is out of range: 350 and 28 are valid, 65535 and 64
    // are not. The message must therefore name exactly the setting at fault.
    const struct {
        uint16_t brightness, gain;
        const char* message;
    } cases[] = {
        {65535, 28, "EXP_BRIGHTNESS: 65535 is out of range (0 - 1000)"},
        {350, 64, "EXP_GAIN: 64 is out of range (0 - 63)"},
    };
    // A short simulated exposure keeps the test quick.
    bus.exposureDelayMs = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Sets what the reader reports as its result. Its stored settings are left alone, so the
        // checks at the end can tell whether anything was saved.
        bus.SetExposureResult(1, c.brightness, c.gain);
        const CliResult r = Run({"exposure", "-p", Tcp(), "-a", "1", "--save"});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        const QJsonObject row = r.Json().value("readers").toArray()[0].toObject();
        EXPECT_EQ(row.value("status").toString(), "failed");
        EXPECT_EQ(row.value("brightness").toInt(), c.brightness) << "what it reported is shown";
    }
    // One value in range is no reason to save half a result: no write request may go out at all.
    EXPECT_EQ(Writes(), 0);
    EXPECT_EQ(Word("EXP_BRIGHTNESS"), 200);
    EXPECT_EQ(Word("EXP_GAIN"), 40);
}

TEST_F(CliAgainstBus, ProfileSaveLeavesOutWhatWouldNotLoadAndTheReadersOwnExposure) {
    // Two values outside their ranges, 1 - 9 and 30 - 100, and one valid brightness that differs
    // from the start value. The first two must be left out in both cases, the third only without
    // --include-exposure.
    SetWord("SECURITY_LEVEL", 12);
    SetWord("REGISTER_QUALITY", 5);
    SetWord("EXP_BRIGHTNESS", 350);
    const struct {
        QStringList more;
        bool exposure;
    } cases[] = {{{}, false}, {{"--include-exposure"}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.more.join(' ').toStdString());
        const CliResult save = Run(
            QStringList{"profile", "save", "-p", Tcp(), "-a", "1", "-o", File("s.json")} + c.more);
        ASSERT_EQ(save.code, 0) << save.err.toStdString();
        for (const char* note : {"SECURITY_LEVEL: 12 is out of range (1 - 9); left out",
                                 "REGISTER_QUALITY: 5 is out of range (30 - 100); left out"})
            EXPECT_TRUE(save.err.contains(note)) << save.err.toStdString();
        // The note about exposure has to appear exactly when the two settings are missing from the
        // file.
        EXPECT_EQ(save.err.contains("EXP_BRIGHTNESS and EXP_GAIN left out"), !c.exposure);

        const QJsonObject saved = FileJson(File("s.json")).value("parameters").toObject();
        EXPECT_FALSE(saved.contains("SECURITY_LEVEL"));
        EXPECT_FALSE(saved.contains("REGISTER_QUALITY"));
        EXPECT_EQ(saved.value("VERIFY_QUALITY").toInt(), 30);
        EXPECT_EQ(saved.contains("EXP_BRIGHTNESS"), c.exposure);
        // The default of 350 lets this pass when the key is absent. When it is present, the
        // reader's own value has to be in the file.
        EXPECT_EQ(saved.value("EXP_BRIGHTNESS").toInt(350), 350);
        // The two cases differ by exactly EXP_BRIGHTNESS and EXP_GAIN.
        EXPECT_EQ(saved.size(), c.exposure ? 17 : 15);
        // Loading the file again is the real purpose of leaving values out: one setting out of
        // range would make the whole profile unusable.
        const CliResult show = Run({"profile", "show", File("s.json")});
        EXPECT_EQ(show.code, 0) << "every saved profile loads: " << show.err.toStdString();
    }
}

TEST_F(CliAgainstBus, ApplyLeavesEachReadersExposureAloneUnlessAskedTo) {
    Write("p.json", kProfile);
    // Both values must differ from the 200 and 40 of the profile. With the start values there
    // would be nothing to leave alone and the test would show nothing.
    SetWord("EXP_BRIGHTNESS", 350);
    SetWord("EXP_GAIN", 28);
    const CliResult keep = Run({"apply", File("p.json"), "-p", Tcp(), "-a", "1", "--yes"});
    ASSERT_EQ(keep.code, 0) << keep.err.toStdString();
    EXPECT_TRUE(keep.err.contains("the profile's EXP_BRIGHTNESS 200, EXP_GAIN 40 left alone"))
        << keep.err.toStdString();
    // The list of changes names the security level alone, so the report does not claim a change of
    // exposure that was not made.
    EXPECT_EQ(keep.Json().value("readers").toArray()[0].toObject().value("changes").toString(),
              "SECURITY_LEVEL 5 -> 7");
    EXPECT_EQ(Word("SECURITY_LEVEL"), 7);
    EXPECT_EQ(Word("EXP_BRIGHTNESS"), 350) << "the reader's own calibration survives";
    EXPECT_EQ(Word("EXP_GAIN"), 28);

    // The same profile on the same reader: the level is 7 by now, so only the two exposure
    // settings are left to change.
    const CliResult take =
        Run({"apply", File("p.json"), "-p", Tcp(), "-a", "1", "--yes", "--include-exposure"});
    ASSERT_EQ(take.code, 0) << take.err.toStdString();
    EXPECT_FALSE(take.err.contains("left alone"));
    EXPECT_EQ(Word("EXP_BRIGHTNESS"), 200);
    EXPECT_EQ(Word("EXP_GAIN"), 40);

    Write("q.json", R"({"format": "zel-profile", "schemaVersion": 1,
                        "parameters": {"SECURITY_LEVEL": 3}})");
    const CliResult none = Run({"apply", File("q.json"), "-p", Tcp(), "-a", "1", "--yes"});
    EXPECT_FALSE(none.err.contains("left alone")) << "a profile without them needs no note";
}

TEST_F(CliAgainstBus, AReadBackThatDiffersInAnyByteOfTheSecondHalfIsAMismatch) {
    Write("p.json", R"({"format": "zel-profile", "schemaVersion": 1,
                        "parameters": {"SECURITY_LEVEL": 7}})");
    // The first byte, one from the middle and the last byte of the second half of the 64-byte
    // block. A comparison that stopped at byte 31, or one byte early, would miss at least one of
    // them.
    for (const int stored : {32, 46, 63}) {
        SCOPED_TRACE(stored);
        // The simulated reader stores this one byte wrongly, while the rest of the write is kept
        // as sent.
        bus.SetFaults(1, {.wrongStore = stored});
        // Brings the level back to 5, so that each command has a change to write. If it were still
        // 7, apply would have nothing to do and would not read back.
        SetWord("SECURITY_LEVEL", 5);
        const CliResult w =
            Run({"write", "-p", Tcp(), "-a", "1", "--set", "SECURITY_LEVEL=7", "--format", "json"});
        EXPECT_EQ(w.code, 3) << w.err.toStdString();
        // The message names the byte by its offset in the block, so the fault can be found even
        // where no named setting lies.
        EXPECT_TRUE(w.err.contains(QStringLiteral("byte %1: sent").arg(stored)))
            << w.err.toStdString();
        SetWord("SECURITY_LEVEL", 5);
        const CliResult a = Run({"apply", File("p.json"), "-p", Tcp(), "-a", "1", "--yes"});
        EXPECT_EQ(a.code, 3) << a.err.toStdString();
        EXPECT_EQ(a.Json().value("readers").toArray()[0].toObject().value("status").toString(),
                  "mismatch");
    }
}

TEST_F(CliAgainstBus, ApplyWithoutAdvancedNeverSendsAnAdvancedSettingThatDiffers) {
    Write("p.json", R"({"format": "zel-profile", "schemaVersion": 1,
                        "parameters": {"SECURITY_LEVEL": 7, "WIEGAND_SITE_CODE": 1234}})");
    // The expected block is taken from the reader before the run, so every byte the profile does
    // not name has to go back exactly as it was.
    zel::Bytes expected = Block();
    // The low byte of the level lies at offset 6. Its high byte is 0 before and after, so one
    // assignment is enough.
    expected[6] = 7; // SECURITY_LEVEL; the site code stays 0
    const CliResult basic = Run({"apply", File("p.json"), "-p", Tcp(), "-a", "1", "--yes"});
    ASSERT_EQ(basic.code, 0) << basic.err.toStdString();
    // This has to be an ASSERT, as the first written block is used right after it.
    ASSERT_EQ(Writes(), 1);
    // Comparing the whole block shows that the site code was not sent, which the stored value
    // alone would not prove. As hex text a difference can be read in the failure message.
    EXPECT_EQ(zel::BytesToHexText(WrittenBlocks()[0]), zel::BytesToHexText(expected))
        << "the block that went over the line";
    EXPECT_TRUE(basic.err.contains("advanced settings left alone without --advanced: "
                                   "WIEGAND_SITE_CODE 0 -> 1234"))
        << basic.err.toStdString();
    EXPECT_EQ(Word("WIEGAND_SITE_CODE"), 0);

    // The level already matches after the first run, so this one has only the site code to write.
    const CliResult advanced =
        Run({"apply", File("p.json"), "-p", Tcp(), "-a", "1", "--yes", "--advanced"});
    ASSERT_EQ(advanced.code, 0) << advanced.err.toStdString();
    EXPECT_EQ(Word("WIEGAND_SITE_CODE"), 1234);
}

TEST_F(CliAgainstBus, AnExposureWithoutAWholeScanBlockFailsAndSavesNothing) {
    bus.exposureDelayMs = 20;
    // Both values are in range, so the truncated scan block is the only thing that can make this
    // run fail.
    bus.SetExposureResult(1, 350, 28);
    bus.SetFaults(1, {.shortScan = 4});
    const CliResult r = Run({"exposure", "-p", Tcp(), "-a", "1", "--save", "--format", "json"});
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("answered without a whole scan block")) << r.err.toStdString();
    EXPECT_EQ(r.Json().value("readers").toArray()[0].toObject().value("status").toString(),
              "failed");
    // Without a whole block there is nothing to trust, so the start values 200 and 40 must still
    // be there.
    EXPECT_EQ(Writes(), 0);
    EXPECT_EQ(Word("EXP_BRIGHTNESS"), 200);
    EXPECT_EQ(Word("EXP_GAIN"), 40);
}

TEST_F(CliAgainstBus, AReadOfAnotherLayoutTypeIsRefusedAndNothingIsWritten) {
    Write("p.json", R"({"format": "zel-profile", "schemaVersion": 1,
                        "parameters": {"SECURITY_LEVEL": 7}})");
    (*bus.Params(1))[0] = 1; // layout type 1
    bus.exposureDelayMs = 20;
    // Three of the four would write. Each has to read the block first and stop at its type,
    // because offsets of another layout would put the value into the wrong bytes.
    const QStringList commands[] = {
        {"read"},
        {"write", "--set", "SECURITY_LEVEL=7"},
        {"apply", File("p.json"), "--yes"},
        {"exposure", "--save"},
    };
    for (const QStringList& c : commands) {
        SCOPED_TRACE(c.join(' ').toStdString());
        const CliResult r = Run(c + QStringList{"-p", Tcp(), "-a", "1", "--format", "json"});
        EXPECT_EQ(r.code, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("layout type 1, expected 2")) << r.err.toStdString();
    }
    // The log covers all four commands together, and the level must still be the 5 the reader
    // started with.
    EXPECT_EQ(Writes(), 0);
    EXPECT_EQ(Word("SECURITY_LEVEL"), 5);
}

TEST_F(CliInputs, EachSettingsBoundsAreAcceptedInAProfileAndOneBeyondIsRefused) {
    // Builds a profile from name and value pairs. The values are 64 bits wide so that one below a
    // minimum or one above a maximum can be written as it is.
    const auto profile = [](const std::vector<std::pair<const char*, int64_t>>& settings) {
        QStringList parameters;
        for (const auto& [name, value] : settings)
            parameters << QStringLiteral("\"%1\": %2").arg(name).arg(value);
        return R"({"format": "zel-profile", "schemaVersion": 1, "parameters": {)" +
               parameters.join(", ").toUtf8() + "}}";
    };
    // Every setting at its minimum in one profile, at its maximum in another.
    for (const bool atMax : {false, true}) {
        SCOPED_TRACE(atMax ? "max" : "min");
        std::vector<std::pair<const char*, int64_t>> all;
        // The pairs follow the order of the table, and the loop further down relies on zelctl
        // showing the settings in that same order.
        for (const zel::ParamSpec& s : zel::kParamSpecs)
            all.emplace_back(s.name, atMax ? s.max : s.min);
        Write("p.json", profile(all));
        const CliResult r = Zelctl({"profile", "show", File("p.json"), "--format", "json"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QJsonArray shown = r.Json().value("settings").toArray();
        // This has to be an ASSERT too: the loop below uses the index of a shown setting to look
        // into the expected list.
        ASSERT_EQ(shown.size(), zel::kParamCount);
        for (qsizetype i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i].toObject().value("value").toInteger(), all[size_t(i)].second)
                << all[size_t(i)].first;
    }
    // Each value beyond a bound gets a profile of its own, so the error can only be about that
    // setting. For SECURITY_LEVEL with its range 1 - 9 these are 0 and 10. The bound is widened
    // before the subtraction or addition, so it cannot wrap round.
    for (const zel::ParamSpec& s : zel::kParamSpecs)
        for (const int64_t beyond : {int64_t{s.min} - 1, int64_t{s.max} + 1}) {
            SCOPED_TRACE(std::string(s.name) + "=" + std::to_string(beyond));
            Write("p.json", profile({{s.name, beyond}}));
            const CliResult r = Zelctl({"profile", "show", File("p.json")});
            EXPECT_EQ(r.code, 8) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(
                QStringLiteral("parameters.%1: %2 is out of range").arg(s.name).arg(beyond)))
                << r.err.toStdString();
        }
}

namespace {

// The pseudo-terminal's line as a terminal has it: whole lines, and Ctrl-D at the start of one
// ends the input.
bool MakeLineTerminal(const std::string& path) {
    // O_NOCTTY keeps this terminal from becoming the controlling terminal of the test process.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return false;
    termios t{};
    const bool ok = ::tcgetattr(fd, &t) == 0;
    // In line mode a read returns only after a line feed, or at Ctrl-D. On an empty line Ctrl-D
    // gives a read of zero bytes, which a program takes for the end of input.
    t.c_lflag |= ICANON;
    t.c_cc[VEOF] = 0x04;
    // The settings belong to the terminal and not to this descriptor, so zelctl finds them when
    // the same path becomes its standard input.
    const bool set = ok && ::tcsetattr(fd, TCSANOW, &t) == 0;
    ::close(fd);
    return set;
}

} // namespace

TEST_F(CliInputs, OnATerminalOnlyYesWritesAndAnyOtherAnswerOrTheEndOfInputDoesNot) {
    Write("p.json", R"({"format": "zel-profile", "schemaVersion": 1,
                        "parameters": {"SECURITY_LEVEL": 7}})");
    // The answers are typed as a user would, with the line feed that completes a line. The last
    // one is Ctrl-D alone, with no line before it.
    const struct {
        const char* name;
        zel::Bytes answer;
        bool writes;
    } cases[] = {
        {"y", "y\n", true},
        {"Y", "Y\n", true},
        {"n", "n\n", false},
        {"an empty line", "\n", false},
        {"end of input", "\x04", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh reader for each case: after a case that writes, the level would be 7 and there
        // would be no question left to ask.
        SimServer sim({"--tcp", "127.0.0.1:0", "--reader", "1"});
        ASSERT_TRUE(sim.ok());
        PtyPair terminal;
        ASSERT_TRUE(terminal.ok());
        ASSERT_TRUE(MakeLineTerminal(terminal.path()));
        QProcess p;
        const QString tty = QString::fromStdString(terminal.path());
        // Input and error output are the terminal while stdout stays a pipe, so the question can
        // be asked and the JSON result is still read separately.
        p.setStandardInputFile(tty);
        p.setStandardErrorFile(tty);
        p.start(ZELCTL_PATH, {"apply", File("p.json"), "-p", sim.Tcp(), "-a", "1", kFast});
        std::string shown;
        // The answer is sent only once the question is on the screen. Each pass waits up to 50 ms
        // for more text, and the total is bounded.
        for (int waited = 0; waited < kRunLimitMs && shown.find("[y/N] ") == std::string::npos;
             waited += 50)
            shown += terminal.Read(1, 50);
        ASSERT_NE(shown.find("Write these changes to 1 reader(s)? [y/N] "), std::string::npos)
            << shown;
        EXPECT_NE(shown.find("SECURITY_LEVEL 5 -> 7"), std::string::npos) << shown;
        terminal.Write(c.answer);
        ASSERT_TRUE(p.waitForFinished(kRunLimitMs));
        const QJsonObject row = QJsonDocument::fromJson(p.readAllStandardOutput())
                                    .object()
                                    .value("readers")
                                    .toArray()[0]
                                    .toObject();
        // A refused change still yields a row for the reader, which keeps the status "differs".
        EXPECT_EQ(row.value("status").toString(), c.writes ? "written" : "differs");
        // The simulator's log is the independent witness: one F1 request after a yes and none
        // after any other answer.
        EXPECT_EQ(sim.Count(": F1 "), c.writes ? 1 : 0);
        if (c.writes) {
            EXPECT_EQ(p.exitCode(), 0);
        }
    }
}

// On a terminal, assign --plan asks at each door: s skips it, b goes back to the one before,
// Enter assigns the door shown.
TEST_F(CliInputs, OnATerminalAssignByPlanSkipsGoesBackAndAssignsAsAnswered) {
    // Two buses, each with a reader at number 1. Both doors can then be assigned from the same
    // number without meeting each other, and the writes of each are counted separately.
    SimServer a({"--tcp", "127.0.0.1:0", "--reader", "1"});
    SimServer b({"--tcp", "127.0.0.1:0", "--reader", "1"});
    ASSERT_TRUE(a.ok() && b.ok());
    Write("two.zelsite",
          QJsonDocument(
              QJsonObject{
                  {"format", "zel-site"},
                  {"schemaVersion", 1},
                  {"buses", QJsonArray{QJsonObject{{"name", "A"}, {"address", a.Tcp()}},
                                       QJsonObject{{"name", "B"}, {"address", b.Tcp()}}}},
                  {"groups",
                   QJsonArray{QJsonObject{{"name", "Office"},
                                          {"parameters", QJsonObject{{"SECURITY_LEVEL", 4}}}}}},
                  {"doors",
                   QJsonArray{
                       QJsonObject{
                           {"name", "Lobby"}, {"bus", "A"}, {"number", 12}, {"group", "Office"}},
                       QJsonObject{
                           {"name", "Lab"}, {"bus", "B"}, {"number", 13}, {"group", "Office"}}}}})
              .toJson());
    PtyPair terminal;
    ASSERT_TRUE(terminal.ok());
    ASSERT_TRUE(MakeLineTerminal(terminal.path()));
    QProcess p;
    const QString tty = QString::fromStdString(terminal.path());
    p.setStandardInputFile(tty);
    p.setStandardErrorFile(tty);
    p.start(ZELCTL_PATH, {"assign", "--plan", File("two.zelsite"), "--from", "1", kFast});
    // The end of the question, the same at every door, so finding it means that zelctl is now
    // waiting for an answer.
    const std::string ask = "q ends: ";
    std::string shown;
    // The place up to which the screen text has been dealt with. The search goes on from there,
    // since the earlier questions remain in the text and would be found again at once.
    size_t asked = 0;
    // The answers in turn: s skips Lobby, b at Lab goes back to Lobby, Enter assigns Lobby and
    // Enter assigns Lab. That makes four questions for two doors.
    for (const char* answer : {"s\n", "b\n", "\n", "\n"}) {
        for (int waited = 0; waited < kRunLimitMs && shown.find(ask, asked) == std::string::npos;
             waited += 50)
            shown += terminal.Read(1, 50);
        asked = shown.find(ask, asked);
        ASSERT_NE(asked, std::string::npos) << shown;
        asked += ask.size();
        terminal.Write(zel::Bytes(answer));
    }
    ASSERT_TRUE(p.waitForFinished(kRunLimitMs));
    EXPECT_EQ(p.exitCode(), 0);
    QStringList doors;
    // Only the door's name is captured. It is taken as a single word, which fits the two names of
    // this plan.
    const QRegularExpression prompt("Connect the reader at Door \\d+ — (\\w+), planned");
    for (auto m = prompt.globalMatch(QString::fromStdString(shown)); m.hasNext();)
        doors << m.next().captured(1);
    EXPECT_EQ(doors, (QStringList{"Lobby", "Lab", "Lobby", "Lab"})) << shown;
    const QJsonArray rows =
        QJsonDocument::fromJson(p.readAllStandardOutput()).object().value("doors").toArray();
    // One row for each door and not for each question, although both doors were asked twice.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toObject().value("door").toString(), "Lobby");
    EXPECT_EQ(rows[1].toObject().value("status").toString(), "written");
    // One write on each bus: skipping and going back sent no write of their own, and no door was
    // assigned twice.
    EXPECT_EQ(a.Count(": F1 "), 1);
    EXPECT_EQ(b.Count(": F1 "), 1);
}
