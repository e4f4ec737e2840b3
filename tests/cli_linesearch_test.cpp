// zelctl scan --line auto: readers set to another line are found at it, over a pseudo-terminal
// and over an RFC 2217 converter, and the line is put back; a plain TCP converter is refused
// before anything is sent; only probes ever go out. The simulated bus runs in this process.
#include "CliHarness.h"
#include "LineConverter.h"
#include "Ser2net.h"
#include "journal/BusLock.h"
#include "ports/PortSpec.h"
#include "protocol/ReaderCommands.h"
#include "reader/LineSearch.h"
#include "sim/SimBus.h"
#include "sim/UartLine.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <set>

using namespace zel;
using zel::sim::LineFormat;
using zel::sim::Model;
using zel::sim::SimBus;

namespace {

// Runs given --model t should put only kPingT on the bus, while runs without a model send both.
constexpr uint8_t kPingT = 0x88, kPing = 0x49;

// Every request the bus took was a probe: nothing that writes or renumbers a reader.
std::set<int> CommandsHeard(SimBus& bus) {
    std::set<int> commands;
    // Byte 4 of a request is its command, so each request must hold at least five bytes. The cast
    // keeps 0x88 at 136 whether or not the byte type is signed. The set drops order and repeats,
    // but stays empty if nothing was heard, so comparing it with the probes also proves that some
    // went out.
    for (const Bytes& r : bus.Requests())
        commands.insert(static_cast<uint8_t>(r[4]));
    return commands;
}

// An entry without a "line" gives an empty string instead of being skipped, so a malformed report
// fails the comparison with AllSettings.
QStringList Lines(const QJsonArray& tried) {
    QStringList lines;
    for (const QJsonValue& t : tried)
        lines << t.toObject().value("line").toString();
    return lines;
}

QStringList Texts(const QJsonArray& a) {
    QStringList out;
    for (const QJsonValue& v : a)
        out << v.toString();
    return out;
}

// The expected order comes from the program's own search order, so comparing with it shows that a
// run follows the order, not that the order is right. The counts in the tests pin some places:
// 9600 8N2 is 1st, 38400 8N2 9th, 57600 8N2 13th.
QStringList AllSettings() {
    QStringList all;
    for (const TLineSettings& l : commission::LineSearchOrder())
        all << commission::LineText(l);
    return all;
}

} // namespace

TEST(LineSearchOverAPseudoTerminal, FindsTheReadersAtTheirLineAndPutsTheLineBack) {
    const struct {
        // The simulator's spelling has a comma, "19200,8E1", where zelctl reports a space, "19200
        // 8E1"; hence the separate found column.
        const char* readers; // the simulated readers' line
        int expect;          // --expect, 0: none
        const char* found;
        // Counts the settings tried from the start of the order, including the one that answers:
        // 13 means twelve silent settings before 57600 8N2. Without --expect the search goes on
        // through all 32 even after a hit.
        int tried;
    } cases[] = {
        {"19200,8E1", 0, "19200 8E1", 32},
        {"9600,8N2", 1, "9600 8N2", 1}, // stops at the first setting once asked to
        // A receiver checks one stop bit: readers at 8N1 answer at 8N2 too, which comes first.
        {"57600,8N1", 1, "57600 8N2", 13},
        {"4800,8O1", 1, "4800 8O1", 24},
        // Slow readers after fast settings: the probes at 115200 must not queue up at them.
        {"2400,8N1", 1, "2400 8N2", 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.readers);
        SimBus bus;
        bus.AddReader({5, Model::Both, {}});
        bus.AddReader({7, Model::PingStd, {}});
        ASSERT_TRUE(bus.OpenPty()) << bus.ErrorText();
        bus.SetLineTiming(true);
        bus.SetReaderLine(*sim::ParseLine(c.readers));
        // Address 6 has no reader, so it stays silent at every setting and must not appear among
        // the rows compared below.
        QStringList args{"scan",   "-p",       QString::fromStdString(bus.PtyPath()),
                         "--line", "auto",     "-a",
                         "5-7",    "--format", "json"};
        // A 1 in the table becomes --expect 2, the number of simulated readers, so finding only
        // one of 5 and 7 is not enough to end the search.
        if (c.expect)
            args << "--expect" << QString::number(c.expect == 1 ? 2 : c.expect);
        const CliResult r = RunServing(args);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QJsonObject result = r.Json().value("buses").toArray().at(0).toObject();
        EXPECT_EQ(Texts(result.value("answeredAt").toArray()), QStringList{c.found});
        const QJsonArray tried = result.value("tried").toArray();
        // Comparing with a prefix of the order checks two things at once: that no setting was
        // skipped or swapped, and that the search stopped exactly where it should.
        EXPECT_EQ(Lines(tried), AllSettings().mid(0, c.tried)) << "likeliest first, in order";
        QStringList readers;
        for (const QJsonValue& v : r.Json().value("readers").toArray())
            readers << QString::number(v.toObject().value("reader").toInt()) + " " +
                           v.toObject().value("model").toString() + " " +
                           v.toObject().value("line").toString();
        // Sorted so that the order in which rows are reported does not matter. Each row must carry
        // the line where the reader answered, which for readers at 57600 8N1 is 57600 8N2.
        readers.sort();
        EXPECT_EQ(readers, (QStringList{QStringLiteral("5 KR300T ") + c.found,
                                        QStringLiteral("7 KR300/KR500 ") + c.found}));
        EXPECT_TRUE(result.value("restored").toBool());
        EXPECT_EQ(CommandsHeard(bus), (std::set<int>{kPingT, kPing})) << "probes only";
        // The line returns to 9600 8N2 whichever setting answered, so the text is the same for
        // every case.
        EXPECT_TRUE(r.err.contains(QStringLiteral("the line is back at 9600 8N2")))
            << r.err.toStdString();
    }
}

TEST(LineSearchOverAPseudoTerminal, SaysSoWhenNoReaderAnswersAtAnySetting) {
    SimBus bus;
    bus.AddReader({5, Model::Both, {}});
    ASSERT_TRUE(bus.OpenPty()) << bus.ErrorText();
    bus.SetLineTiming(true);
    bus.SetReaderLine(*sim::ParseLine("19200,8E1"));
    // The only reader is number 5 but number 9 is asked, so even the readers' true setting, 19200
    // 8E1, brings no answer and the search runs to its end.
    const CliResult r = RunServing({"scan", "-p", QString::fromStdString(bus.PtyPath()), "--line",
                                    "auto", "-a", "9", "--model", "t"});
    EXPECT_EQ(r.code, 4) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("no reader answered at any of the 32 settings tried"))
        << r.err.toStdString();
}

TEST(LineSearchOverRfc2217, FindsTheReadersBehindAConverterAndAsksItForTheReadersLineAfter) {
    SimBus bus;
    bus.AddReader({3, Model::Both, {}});
    ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0));
    // The converter needs the bus's port, which is known only after ListenTcp because port 0 lets
    // the system choose. zelctl is then given the converter's own port, not the bus's.
    LineConverter converter(bus.TcpPort(), *sim::ParseLine("38400,8E1"));
    ASSERT_TRUE(converter.ok());
    const CliResult r =
        RunServing({"scan", "-p", QStringLiteral("rfc2217://127.0.0.1:%1").arg(converter.Port()),
                    "--line", "auto", "-a", "3", "--model", "t", "--format", "json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject result = r.Json().value("buses").toArray().at(0).toObject();
    EXPECT_EQ(Texts(result.value("answeredAt").toArray()), QStringList{"38400 8E1"});
    EXPECT_EQ(Lines(result.value("tried").toArray()), AllSettings());
    EXPECT_TRUE(result.value("restored").toBool());
    // Stops the test here if nothing was recorded, since back() on an empty container is
    // undefined.
    ASSERT_FALSE(converter.Lines().empty());
    // The last request is for 9600 8N2, not the 38400 8E1 at which the reader was found.
    EXPECT_EQ(converter.Lines().back().Text(), "9600 8N2") << "asked for the readers' line last";
    EXPECT_EQ(converter.Lines().size(), 1u + 32u + 1u) << "the open, each setting, the way back";
    EXPECT_EQ(CommandsHeard(bus), std::set<int>{kPingT}) << "probes only";
}

TEST(LineSearchOverRfc2217, FindsAReaderAtAnotherSpeedBehindSer2net) {
    if (!Ser2net::Installed())
        GTEST_SKIP() << Ser2net::kMissing;
    SimServer sim({"--pty", "--line-timing", "--line", "38400,8N1", "--reader", "3"});
    ASSERT_FALSE(sim.Pty().isEmpty());
    Ser2net converter(sim.Pty());
    ASSERT_TRUE(converter.ok()) << converter.Error();
    sim.Clear(); // also lets ser2net put down the device its start check opened
    const CliResult r = Zelctl({"scan", "-p", converter.Rfc2217Address(), "--line", "auto", "-a",
                                "3", "--model", "t", "--expect", "1", "--format", "json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject result = r.Json().value("buses").toArray().at(0).toObject();
    // One stop bit is read as well at two: 8N2, tried first, is where it answers.
    EXPECT_EQ(Texts(result.value("answeredAt").toArray()), QStringList{"38400 8N2"});
    EXPECT_EQ(Lines(result.value("tried").toArray()), AllSettings().mid(0, 9));
    EXPECT_TRUE(result.value("restored").toBool());
    const QString log = sim.Log();
    // The simulator is reached through SimServer here, not a SimBus in this test, so the commands
    // are read from its log, as two hex digits after the reader's number.
    const QRegularExpression request("reader \\d+: ([0-9A-F]{2}) len");
    int requests = 0;
    for (auto m = request.globalMatch(log); m.hasNext(); ++requests)
        EXPECT_EQ(m.next().captured(1), "88") << "probes only";
    // Without this count, a log with no matching line would pass the loop above unchecked.
    EXPECT_GT(requests, 0) << log.toStdString();
}

TEST(LineSearchOverPlainTcp, IsRefusedBeforeAnythingIsSentAndNamesTheRfc2217Way) {
    SimBus bus;
    bus.AddReader({1, Model::Both, {}});
    ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0));
    const QString port = QStringLiteral("127.0.0.1:%1").arg(bus.TcpPort());
    // The refusal must reach stderr with the same exit code in either output format.
    for (const QString& format : {QStringLiteral("table"), QStringLiteral("json")}) {
        const CliResult r =
            RunServing({"scan", "-p", port, "--line", "auto", "-a", "1", "--format", format});
        EXPECT_EQ(r.code, 2) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("a plain TCP connection cannot set the converter's serial line"))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("rfc2217://127.0.0.1:" + QString::number(bus.TcpPort())));
        EXPECT_TRUE(bus.Requests().empty()) << "nothing sent";
        EXPECT_EQ(bus.TcpClientCount(), 0) << "not even connected";
    }
    const struct {
        QStringList args;
        const char* error;
    } usage[] = {
        {{"--line", "19200"}, "--line: expected auto, got '19200'"},
        {{"--line", "auto", "--timeout", "20"}, "--timeout: not with --line auto"},
    };
    for (const auto& u : usage) {
        const CliResult bad = RunServing(QStringList{"scan", "-p", port} + u.args);
        EXPECT_EQ(bad.code, 2);
        EXPECT_TRUE(bad.err.contains(u.error)) << bad.err.toStdString();
    }
    // The bus's requests are not cleared in this test, so this covers the refused scans and the
    // usage errors together.
    EXPECT_TRUE(bus.Requests().empty());
}

TEST(LineSearchOnABusInUse, IsRefusedAsPortBusyNamingTheOtherRunAndSendsNothing) {
    SimBus bus;
    bus.AddReader({5, Model::Both, {}});
    ASSERT_TRUE(bus.OpenPty()) << bus.ErrorText();
    const QString device = QString::fromStdString(bus.PtyPath());
    QString error;
    // The lock name is built from the parsed port, so the test's lock and zelctl's meet on the
    // same name for this device.
    const auto port = commission::ParsePort(device, error);
    ASSERT_TRUE(port) << error.toStdString();
    commission::BusLock held;
    // Take returns an empty string on success and the reason otherwise. The lock has to be held
    // before zelctl starts and stay held until it ends, so held lives in the test's own scope.
    ASSERT_EQ(held.Take(commission::LockName(*port), "the other run"), "");
    const CliResult r = RunServing({"scan", "-p", device, "--line", "auto", "-a", "5"});
    // A busy port has its own exit code, 7, apart from 2 for a refused command line or port and 4
    // for no reader answering.
    EXPECT_EQ(r.code, 7) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("is in use by the other run")) << r.err.toStdString();
    EXPECT_TRUE(bus.Requests().empty()) << "nothing sent";
}
