// zelctl through a converter whose serial side is at the wrong speed: Debian's ser2net with its
// serial connector at 19200 8N1 in front of a zel-sim pseudo-terminal that behaves like the
// readers' 9600 8N2 UART. Through rfc2217:// the tool sets the line and everything works;
// through the same converter's raw TCP port the replies are garbage, and doctor says why.
#include "CliHarness.h"
#include "ComPortServer.h"
#include "Ser2net.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Replies are paced like 9600 8N2 and pass through a second program, so the limit is wider than
// for plain loopback.
const QString kProbeLimit = "--timeout=200";
// Differs from the readers' line both in speed and in stop bits.
const QString kWrongLine = "19200n81";

class CliRfc2217 : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Ser2net::Installed())
            GTEST_SKIP() << Ser2net::kMissing;
        ASSERT_TRUE(sim.ok());
        // The converter needs the path of the simulator's terminal, so it can only be made once
        // the simulator is up.
        converter = std::make_unique<Ser2net>(sim.Pty(), kWrongLine);
        ASSERT_TRUE(converter->ok()) << converter->Error();
        // Drops what the start of the converter left in the log, so the counts cover the test's
        // own runs.
        sim.Clear();
    }
    static QJsonObject Reader(const CliResult& r, int n) {
        for (const QJsonValue& v : r.Json().value("readers").toArray())
            if (v.toObject().value("reader").toInt() == n)
                return v.toObject();
        return {};
    }
    // The simulator logs the line it reads with tcgetattr on its side of the terminal whenever
    // it changed: every request crossed the readers' line, none the converter's own.
    void ExpectOnlyTheReadersLineOnTheTerminal() {
        const QString log = sim.Log();
        EXPECT_GE(log.count("pty line 9600 8N2"), 1) << log.toStdString();
        EXPECT_EQ(log.count("not 9600 8N2"), 0) << log.toStdString();
    }

    // Declared before the converter and therefore destroyed after it, so ser2net lets go of the
    // terminal while the simulator still has it.
    SimServer sim{{"--pty", "--line-timing", "--reader", "3", "--reader", "5:std"}};
    std::unique_ptr<Ser2net> converter;
};

} // namespace

TEST_F(CliRfc2217, ScanReadAndApplySetTheConvertersLineAndWork) {
    const QString bus = converter->Rfc2217Address();
    // -v brings the lines about the converter to stderr, which are checked below.
    const CliResult scan = Zelctl({"scan", "-p", bus, "-a", "1-6", kProbeLimit, "-v"});
    ASSERT_EQ(scan.code, 0) << scan.err.toStdString();
    EXPECT_EQ(scan.Json().value("readers").toArray().size(), 2) << scan.out.toStdString();
    EXPECT_EQ(Reader(scan, 3).value("model").toString(), "KR300T");
    EXPECT_EQ(Reader(scan, 5).value("bus").toString(), bus) << "the scheme names the bus";
    EXPECT_TRUE(scan.err.contains(bus + ": converter line: 9600 baud 8N2"))
        << scan.err.toStdString();
    EXPECT_TRUE(scan.err.contains(bus + ": converter: ser2net")) << scan.err.toStdString();
    ExpectOnlyTheReadersLineOnTheTerminal();

    const CliResult read = Zelctl({"read", "-p", bus, "-a", "3"});
    ASSERT_EQ(read.code, 0) << read.err.toStdString();
    EXPECT_EQ(Reader(read, 3).value("parameters").toObject().size(), 19);

    QTemporaryDir dir;
    const QString profile = dir.filePath("site.json");
    QFile file(profile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"format": "zel-profile", "schemaVersion": 1,
                   "parameters": {"SECURITY_LEVEL": 7}})");
    file.close();
    // A separate process with a connection of its own, so the converter's line has to be set again
    // for it.
    const CliResult apply =
        Zelctl({"apply", profile, "-p", bus, "-a", "3,5", kProbeLimit, "--yes"});
    ASSERT_EQ(apply.code, 0) << apply.err.toStdString();
    for (int n : {3, 5})
        EXPECT_EQ(Reader(apply, n).value("verification").toString(), "verified") << n;
    // The log was not cleared in between, so this covers the scan, the read and the apply
    // together.
    ExpectOnlyTheReadersLineOnTheTerminal();
}

TEST_F(CliRfc2217, RawTcpThroughTheSameConverterGetsGarbageAndDoctorSaysWhy) {
    // The address has no scheme, so the same converter is reached as plain TCP and its serial side
    // stays at 19200 8N1.
    const CliResult read = Zelctl({"read", "-p", converter->Address(), "-a", "3", "-vv"});
    EXPECT_NE(read.code, 0);
    EXPECT_TRUE(read.err.contains("stray"))
        << "bytes came back, none a reply: " << read.err.toStdString();
    EXPECT_GE(sim.Count("reader 3: 88"), 1) << "the request reached the reader";
    EXPECT_GE(sim.Count("pty line 19200 8N1, not 9600 8N2"), 1) << sim.Log().toStdString();

    const CliResult doctor =
        Zelctl({"doctor", converter->Address(), "-a", "3", "--format", "json"});
    // Bytes did come back, so this is not the silence that gives exit status 4. It counts as a
    // fault of the connection, with 5.
    EXPECT_EQ(doctor.code, 5) << doctor.out.toStdString();
    const QJsonObject f = doctor.Json().value("ports").toArray().at(0).toObject();
    EXPECT_EQ(f.value("verdict").toString(), "wrong-line");
    EXPECT_TRUE(f.value("cause").toString().contains("probably at another speed or format"))
        << f.value("cause").toString().toStdString();
    // The suggested fix is the address just used with the scheme put in front, ready to be typed.
    EXPECT_TRUE(f.value("fix").toString().contains("rfc2217://" + converter->Address()))
        << f.value("fix").toString().toStdString();
}

// Replies garbled by the converter's line reach the tool as bytes in each reader's turn: the
// line is named, not readers without power, and the numbers that brought nothing stay absent.
TEST_F(CliRfc2217, HealthOverRawTcpBlamesTheLineNotTheReaders) {
    const CliResult r = Zelctl({"health", "-p", converter->Address(), "-a", "1-6", kProbeLimit,
                                "--rounds", "3", "--format", "json", "--progress", "never"});
    EXPECT_EQ(r.code, 4) << "nobody answered: " << r.err.toStdString();
    const QJsonArray a = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_EQ(a.size(), 7) << r.out.toStdString();
    const QString bus = a.last().toObject().value("advice").toString();
    EXPECT_TRUE(bus.startsWith("garbled turns at 3, 5 (")) << bus.toStdString();
    EXPECT_TRUE(bus.contains("bytes arrived that are no reply: the line's speed or format is "
                             "probably not 9600 8N2; `zelctl doctor` / Line check\u2026"))
        << bus.toStdString();
    EXPECT_FALSE(bus.contains("no reader answers")) << bus.toStdString();
    for (const QJsonValue& v : a) {
        const QJsonObject o = v.toObject();
        if (!o.contains("reader"))
            continue;
        const int n = o.value("reader").toInt();
        const QString advice = o.value("advice").toString();
        if (n == 3 || n == 5)
            EXPECT_TRUE(advice.startsWith("its turns brought bytes that are no reply"))
                << n << ": " << advice.toStdString();
        else
            EXPECT_TRUE(advice.startsWith("does not answer")) << n << ": " << advice.toStdString();
    }
}

// The commonest fault on site: the converter added as plain host:port while its serial side runs
// at another speed. The readers answer, garbled; the scan says so without -v, and the report
// does not call the bus reached.
TEST_F(CliRfc2217, PlainTcpScanSaysTheBytesWereNoReplyAndTheReportDoesNotCallTheBusReached) {
    const QString bus = converter->Address();
    const CliResult scan = Zelctl({"scan", "-p", bus, "-a", "1-6", kProbeLimit});
    EXPECT_EQ(scan.code, 4) << scan.err.toStdString();
    EXPECT_TRUE(scan.err.contains(bus + ": bytes arrived that are no reply: the line's speed or "
                                        "format is probably not 9600 8N2; `zelctl doctor`"))
        << scan.err.toStdString();
    const QJsonArray noReply = scan.Json().value("noReply").toArray();
    ASSERT_EQ(noReply.size(), 1) << scan.out.toStdString();
    const QJsonObject b = noReply.at(0).toObject();
    EXPECT_EQ(b.value("bus").toString(), bus);
    EXPECT_GE(b.value("bytes").toInt(), 1);
    EXPECT_TRUE(b.value("turns").toArray().contains(3)) << "reader 3 answered, garbled";
    EXPECT_TRUE(b.value("turns").toArray().contains(5)) << "reader 5 answered, garbled";
    EXPECT_FALSE(b.value("turns").toArray().contains(1)) << "nobody answered at 1";
    EXPECT_TRUE(scan.err.contains(QStringLiteral("bytes in the turns of 3, 5)")))
        << scan.err.toStdString();

    QTemporaryDir dir;
    const QString html = dir.filePath("site.html");
    const CliResult report = Zelctl({"report", "-p", bus, "-a", "1-6", kProbeLimit, "-o", html});
    QFile file(html);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << report.err.toStdString();
    const QString page = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(page.contains(bus + ": bytes but no reply: line at another speed?"))
        << page.toStdString();
    EXPECT_FALSE(page.contains(bus + ": reached")) << page.toStdString();
}

// The same readers through rfc2217:// answer; the scan says, without -v, what the converter held
// before and that the access-control system will meet that line again.
TEST_F(CliRfc2217, AScanOverRfc2217SaysWhatTheConverterHeldAndThatTheSettingIsForThisConnection) {
    const QString bus = converter->Rfc2217Address();
    const CliResult scan = Zelctl({"scan", "-p", bus, "-a", "1-6", kProbeLimit});
    ASSERT_EQ(scan.code, 0) << scan.err.toStdString();
    EXPECT_TRUE(scan.err.contains(bus + ": the converter holds 19200 8N1; set to 9600 8N2 for this "
                                        "connection; set its serial side to 9600 8N2 so that the "
                                        "access-control system finds the readers too"))
        << scan.err.toStdString();
    EXPECT_FALSE(scan.err.contains("no reply")) << scan.err.toStdString();
    EXPECT_EQ(scan.Json().value("noReply").toArray().size(), 0);

    // The next connection, at once, meets the converter's own line again.
    const CliResult verbose = Zelctl({"scan", "-p", bus, "-a", "3", kProbeLimit, "-v"});
    EXPECT_TRUE(verbose.err.contains(bus + ": converter line before: 19200 baud 8N1"))
        << verbose.err.toStdString();
}

// The converter's RFC 2217 port given as plain host:port: its Telnet negotiation names it.
TEST_F(CliRfc2217, APlainAddressThatSpeaksTelnetIsToldToUseRfc2217) {
    const QString plain = QStringLiteral("127.0.0.1:%1").arg(converter->Rfc2217Port());
    const QString words = "this port speaks RFC 2217: use `rfc2217://" + plain + "`";
    const CliResult scan = Zelctl({"scan", "-p", plain, "-a", "3", kProbeLimit});
    EXPECT_TRUE(scan.err.contains(plain + ": " + words)) << scan.err.toStdString();
    EXPECT_TRUE(scan.Json().value("noReply").toArray().at(0).toObject().value("telnet").toBool())
        << scan.out.toStdString();

    const CliResult doctor = Zelctl({"doctor", plain, "-a", "3", "--format", "json"});
    EXPECT_EQ(doctor.code, 5) << doctor.out.toStdString();
    const QJsonObject f = doctor.Json().value("ports").toArray().at(0).toObject();
    EXPECT_EQ(f.value("verdict").toString(), "wrong-line");
    EXPECT_EQ(f.value("cause").toString(), words);

    // The converter's raw port speaks no Telnet: not named so.
    const CliResult raw = Zelctl({"doctor", converter->Address(), "-a", "3", "--format", "json"});
    EXPECT_FALSE(raw.out.contains("speaks RFC 2217")) << raw.out.toStdString();
}

TEST_F(CliRfc2217, DoctorShowsTheConvertersAnswersAndThatTheyNowSuit) {
    // Doctor connects more than once: each connection meets the converter's own line.
    const CliResult r =
        Zelctl({"doctor", converter->Rfc2217Address(), "-a", "3", "--format", "table"});
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    const struct {
        const char* check;
        const char* seen;
    } rows[] = {{"rfc2217", "takes Com Port Control: ser2net"},
                {"line", "9600 baud 8N2, suits the readers"},
                {"modem lines", "none"},
                {"probe", "reader 3 answered"}};
    for (const auto& row : rows) {
        const QRegularExpression line(
            QStringLiteral("\\n  %1 +%2 +OK\\n")
                .arg(QRegularExpression::escape(row.check), QRegularExpression::escape(row.seen)));
        EXPECT_TRUE(line.match(r.out).hasMatch()) << row.check << "\n" << r.out.toStdString();
    }
    // Before it was set: the line the access-control system meets once this connection ends.
    EXPECT_TRUE(r.out.contains(QRegularExpression(
        "\\n  line before +19200 baud 8N1, set for this connection only +fix: set its serial "
        "side to 9600 8N2 so that the access-control system finds the readers too\\n")))
        << r.out.toStdString();
    EXPECT_LT(r.out.indexOf("line before"), r.out.indexOf("  line  ")) << "before, then after";
}

// Not ser2net: a converter whose serial side is fixed, served by the test.
TEST(CliConverterRefusal, AConverterThatKeepsItsLineStopsTheRunWithWhatItHoldsAndExit5) {
    ComPortServer converter; // holds 19200 8N1
    ASSERT_TRUE(converter.ok());
    const QString bus = QStringLiteral("rfc2217://127.0.0.1:%1").arg(converter.Port());
    // The converter is served by this thread, so RunServing is needed to keep it answering while
    // zelctl runs.
    const CliResult r = RunServing({"read", "-p", bus, "-a", "3"});
    EXPECT_EQ(r.code, 5) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("the converter keeps 19200 baud 8N1 and refuses changes: set its "
                               "serial side to 9600 8N2"))
        << r.err.toStdString();
    // An empty list: the run ends at the converter, before a reader is asked.
    EXPECT_EQ(r.Json().value("readers").toArray().size(), 0);

    const CliResult doctor = RunServing({"doctor", "-p", bus, "--format", "json"});
    EXPECT_EQ(doctor.code, 5);
    const QJsonObject f = doctor.Json().value("ports").toArray().at(0).toObject();
    EXPECT_EQ(f.value("verdict").toString(), "wrong-line");
    EXPECT_EQ(f.value("cause").toString(),
              "the converter keeps 19200 baud 8N1 and refuses changes");
}

// A converter that acknowledges 9600 8N2 while its serial side runs at another speed: what comes
// back is garbage, and doctor says the line is wrong, not that it suits the readers.
TEST(CliConverterRefusal, AConverterThatSays9600ButDeliversGarbageGetsTheWrongLineVerdict) {
    ComPortServer converter(9600, 2, QByteArray("\x80\x00\xF8\x80\x78\x00", 6));
    ASSERT_TRUE(converter.ok());
    const QString bus = QStringLiteral("rfc2217://127.0.0.1:%1").arg(converter.Port());
    const CliResult doctor = RunServing({"doctor", "-p", bus, "-a", "3", "--format", "json"});
    EXPECT_EQ(doctor.code, 5) << doctor.out.toStdString();
    const QJsonObject f = doctor.Json().value("ports").toArray().at(0).toObject();
    EXPECT_EQ(f.value("verdict").toString(), "wrong-line");
    EXPECT_TRUE(f.value("cause").toString().startsWith("the converter answers 9600 8N2, but the "))
        << f.value("cause").toString().toStdString();
    for (const QJsonValue& v : f.value("checks").toArray()) {
        const QJsonObject c = v.toObject();
        if (c.value("name").toString() != "line")
            continue;
        EXPECT_FALSE(c.value("ok").toBool());
        EXPECT_EQ(c.value("seen").toString(), "9600 baud 8N2 acknowledged, but no reply comes");
    }
}

// A converter that takes the option and hangs up: one cause, in the same words, in both.
TEST(CliConverterRefusal, AConverterThatClosesAfterAgreeingIsAResetInDoctorAsInScan) {
    ComPortServer converter(9600, 2);
    converter.CloseOnceAsked();
    ASSERT_TRUE(converter.ok());
    const QString where = QStringLiteral("127.0.0.1:%1").arg(converter.Port());
    const QString bus = "rfc2217://" + where;
    const CliResult scan = RunServing({"scan", "-p", bus, "-a", "3", "--timeout=50"});
    EXPECT_TRUE(scan.err.contains("connection reset by the converter")) << scan.err.toStdString();
    const CliResult doctor = RunServing({"doctor", "-p", bus, "--format", "json"});
    const QJsonObject f = doctor.Json().value("ports").toArray().at(0).toObject();
    EXPECT_EQ(f.value("cause").toString(),
              "no connection to " + where + ": connection reset by the converter")
        << doctor.out.toStdString();
}

// A converter set right that never acknowledges the flow control: noted at -v, and the run
// goes on to the readers (none answer behind this one).
TEST(CliConverterRefusal, AnUnacknowledgedFlowControlIsNotedAndTheRunGoesOn) {
    // Already at 9600 baud with two stop bits, so the one thing left open is the answer about flow
    // control.
    ComPortServer converter(9600, 2);
    ASSERT_TRUE(converter.ok());
    const QString bus = QStringLiteral("rfc2217://127.0.0.1:%1").arg(converter.Port());
    const CliResult r = RunServing({"scan", "-p", bus, "-a", "3", "--timeout=50", "-v"});
    // Status 4 means that the link was usable and no reader answered. A refused line would have
    // given 5.
    EXPECT_EQ(r.code, 4) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(bus + ": converter flow control: not acknowledged, left as it is"))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(bus + ": converter line: 9600 baud 8N2")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("refuses")) << r.err.toStdString();
    // The length is given because the third byte is zero, at which a plain C string would end. The
    // frame starts with the marks A3 A4, then 00, reader 3 and the probe 88.
    EXPECT_TRUE(converter.Heard().contains(QByteArray("\xA3\xA4\x00\x03\x88", 5)))
        << "the probe went out after the line was set";
}
