// Links that go away under the window, the connection text's mistakes, and the window through a
// real serial-to-TCP converter (ser2net) in front of a line-timed simulated bus.
#include "ComPortServer.h"
#include "Ser2net.h"
#include "TestSupport.h"
#include "WindowDriver.h"
#include "protocol/Frame.h"
#include "protocol/ReaderCommands.h"
#include "sim/SimBus.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <termios.h>
#include <unistd.h>
#include <vector>

using zel::sim::Model;
using zel::sim::SimBus;
using zel::test::LeWord;
using zel::test::SetLeWord;

namespace {

constexpr int kReader = 3;
constexpr size_t kCommSpeed = 10;
constexpr size_t kSecurityLevel = 6;
constexpr size_t kUnmapped = 4;

// A simulated bus on loopback TCP that a test can kill or replace, and the window on it.
class LinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        bus = StartBus(0);
        ASSERT_NE(bus, nullptr);
        port = bus->TcpPort();
        ui.ConnectTcp(port);
        ASSERT_EQ(ui.Log(), QStringList{"Open TCP/IP (TCP) .."});
    }
    void TearDown() override {
        EXPECT_TRUE(ui.ErrorBoxes().isEmpty()) << ui.ErrorBoxes().join(", ").toStdString();
    }
    static std::unique_ptr<SimBus> StartBus(uint16_t onPort) {
        auto b = std::make_unique<SimBus>();
        b->AddReader({.number = kReader, .model = Model::PingT, .faults = {}});
        if (!b->ListenTcp("127.0.0.1", onPort)) {
            ADD_FAILURE() << b->ErrorText();
            return nullptr;
        }
        return b;
    }
    // Kills the bus and waits for the window's link to hear of it.
    void KillBus() {
        const int before = ui.LogCount();
        bus.reset();
        ASSERT_TRUE(WindowDriver::WaitFor([&] { return ui.LogCount() > before; }, 3000));
        ASSERT_EQ(ui.Log().last(), Link() + kReset) << "the link's own code line, in words";
    }
    QString Link() const { return QString("[TCP] 127.0.0.1:%1").arg(port); }
    static constexpr const char* kReset = ", 104: connection reset by the converter";
    static constexpr const char* kRefused = "connection refused (nothing listens there)";
    QStringList NewLines() {
        const QStringList lines = ui.LogSince(mark);
        mark = ui.LogCount();
        return lines;
    }

    std::unique_ptr<SimBus> bus;
    uint16_t port = 0;
    WindowDriver ui;
    int mark = 0;
};

uint16_t FreeLoopbackPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

} // namespace

// Killed during a search over nobody: before, the search went on logging the refused reconnect
// every half second with minutes promised.
TEST_F(LinkTest, ASearchWhoseLinkDropsStopsAtOnceWithOneLine) {
    mark = ui.LogCount();
    WindowDriver::After(1200, [&] { bus.reset(); });
    ui.Search(10, 255);
    const QStringList lines = NewLines();
    ASSERT_EQ(lines.size(), 2) << lines.join(" | ").toStdString();
    EXPECT_EQ(lines[0], Link() + kReset);
    const QRegularExpression stopped(
        "^Link down: \\[TCP\\] 127\\.0\\.0\\.1:\\d+: connection reset by the "
        "converter, search stopped at \\[01[0-2]\\]$");
    EXPECT_TRUE(stopped.match(lines[1]).hasMatch()) << lines[1].toStdString();
    EXPECT_FALSE(ui.Find("SearchProgress")->isVisible());
    EXPECT_TRUE(ui.Enabled("TestMach")) << "the link stays the window's until Disconnect";
}

TEST_F(LinkTest, ASearchOnALinkAlreadyDownStopsAfterItsFirstReconnectIsRefused) {
    KillBus();
    mark = ui.LogCount();
    ui.Search(1, 255);
    EXPECT_EQ(NewLines(),
              (QStringList{Link() + ", 111: " + kRefused, "Link down: " + Link() + ": " + kRefused +
                                                              ", search stopped at [001]"}));
}

// Every operation after the bus went away logs its own failure line as ever, then names the
// link as the cause, and sends nothing more than the reconnect it tried.
TEST_F(LinkTest, AnOperationOnALinkThatIsDownLogsItsOwnLineThenTheLinkAsTheCause) {
    ui.Search(kReader, kReader);
    ASSERT_EQ(ui.Log().last(), "Find KR300T [003] !!");
    KillBus();
    const std::pair<const char*, QString> cases[] = {
        {"btnRead", "[003] no Responded !!"},
        {"btnWrite", "[003] no Responded !!"},
        {"btSetRMNo", "[003] No Responded!!"},
        {"btnFPS", "[003] no Responded !!"},
    };
    for (const auto& [button, line] : cases) {
        SCOPED_TRACE(button);
        mark = ui.LogCount();
        ui.Click(button);
        EXPECT_EQ(NewLines(), (QStringList{Link() + ", 111: " + kRefused, line,
                                           "Link down: " + Link() + ": " + kRefused}));
    }
}

// The converter comes back with another bus behind it: the block read before the drop belongs
// to a reader that may no longer be there, so the write reads this one's first.
TEST_F(LinkTest, AfterADropTheHeldBlockIsForgottenAndTheWriteReadsFirst) {
    ui.Search(kReader, kReader);
    ui.Click("btnRead");
    ASSERT_EQ(ui.Log().last(), "Read Parameter Completed");
    KillBus();
    bus = StartBus(port);
    ASSERT_NE(bus, nullptr);
    SetLeWord(*bus->Params(kReader), kUnmapped, 0xBEEF);
    SetLeWord(*bus->Params(kReader), kCommSpeed, 96);

    ui.Type("edt02_02", "7");
    mark = ui.LogCount();
    ui.Click("btnWrite");
    EXPECT_EQ(NewLines(), (QStringList{"Write ZEL Parameter", "Read ZEL Parameter...",
                                       "Read Parameter Completed", "Write Parameter Completed",
                                       "Write Parameter !!", "Verified"}));
    const auto& block = *bus->Params(kReader);
    EXPECT_EQ(LeWord(block, kSecurityLevel), 7);
    EXPECT_EQ(LeWord(block, kUnmapped), 0xBEEF) << "this reader's own unmapped word";
    EXPECT_EQ(LeWord(block, kCommSpeed), 96) << "advanced mode off: this reader's own speed";
}

// A connection the system refuses at once fails the open at once, with the cause; one refused
// later by the far end is said as it comes, the link opened.
TEST(ConnectionTextTest, AnAddressWithoutAPortAndARefusedConnectionAreSaidInWords) {
    const uint16_t closed = FreeLoopbackPort();
    const QString refused = QString("127.0.0.1:%1").arg(closed);
    struct Case {
        QString address;
        QStringList lines;
    };
    const Case cases[] = {
        {"10.1.1.7",
         {"The TCP address is written host,port or host:port, as 127.0.0.1,4444",
          "TCP/IP (TCP) is Opened!!"}},
        {"reader.invalid:port",
         {"The TCP address is written host,port or host:port, as 127.0.0.1,4444",
          "TCP/IP (TCP) is Opened!!"}},
        {QString("127.0.0.1,%1").arg(closed),
         {"[TCP] " + refused + ", 111: connection refused (nothing listens there)",
          "Open TCP/IP (TCP) .."}},
        // No route: the system refuses a TCP connection to a multicast address before anything
        // is sent, and the open fails there and then.
        {"224.0.0.1,4444",
         {"TCP/IP (TCP) is Opened!!", "[TCP] 224.0.0.1:4444: network unreachable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        WindowDriver ui;
        ui.SelectComm(WindowDriver::kTcpItem);
        ui.Type("edtIP", c.address);
        ui.Click("btnConnect");
        EXPECT_EQ(ui.Log(), c.lines);
    }
}

// Sites reach their buses through serial-to-TCP converters: ser2net in raw mode in front of a
// pseudo-terminal that carries bytes at 9600 baud, as the readers' line does.
TEST(ConverterTest, TheWindowConnectsSearchesAndReadsThroughSer2net) {
    SimBus bus;
    bus.AddReader({.number = kReader, .model = Model::PingT, .faults = {}});
    SetLeWord(*bus.Params(kReader), 12, 777); // EXP_BRIGHTNESS
    bus.SetLineTiming(true);
    ASSERT_TRUE(bus.OpenPty()) << bus.ErrorText();
    if (!Ser2net::Installed())
        GTEST_SKIP() << Ser2net::kMissing;
    Ser2net converter(QString::fromStdString(bus.PtyPath()));
    ASSERT_TRUE(converter.ok()) << converter.Error();
    bus.ClearRequests();

    WindowDriver ui;
    ui.ConnectTcp(converter.Port());
    ui.Search(1, kReader);
    ui.Click("btnRead");
    EXPECT_EQ(ui.Log(), (QStringList{"Open TCP/IP (TCP) ..", "Find KR300T [003] !!",
                                     "Read ZEL Parameter...", "Read Parameter Completed"}));
    EXPECT_EQ(ui.Text("edt02_05"), "777");
    // The requests crossed the converter onto the serial line, in order.
    std::vector<std::pair<int, int>> seen;
    for (const auto& r : bus.Requests())
        seen.emplace_back(static_cast<uint8_t>(r[zel::frame::kAddressAt]),
                          static_cast<uint8_t>(r[zel::frame::kCommandAt]));
    const int pingT = zel::reader::cmdPingT;
    const int ping = zel::reader::cmdPing;
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, pingT},
                                                      {1, ping},
                                                      {2, pingT},
                                                      {2, ping},
                                                      {3, pingT},
                                                      {3, pingT},
                                                      {3, zel::reader::cmdReadParams}}));
    EXPECT_TRUE(ui.ErrorBoxes().isEmpty()) << ui.ErrorBoxes().join(", ").toStdString();
}

// The converter's serial side is at 19200: rfc2217:// in the address field sets it to the
// readers' line, the window says what the converter held and answered, that the setting is for
// this connection only and what to set on the converter, and search and read work.
TEST(ConverterTest, TheWindowSetsTheConvertersLineThroughRfc2217) {
    SimBus bus;
    bus.AddReader({.number = kReader, .model = Model::PingT, .faults = {}});
    SetLeWord(*bus.Params(kReader), 12, 777); // EXP_BRIGHTNESS
    bus.SetLineTiming(true);
    ASSERT_TRUE(bus.OpenPty()) << bus.ErrorText();
    if (!Ser2net::Installed())
        GTEST_SKIP() << Ser2net::kMissing;
    Ser2net converter(QString::fromStdString(bus.PtyPath()), "19200n81");
    ASSERT_TRUE(converter.ok()) << converter.Error();

    WindowDriver ui;
    ui.SelectComm(WindowDriver::kTcpItem);
    ui.Type("edtIP", converter.Rfc2217Address());
    ui.Click("btnConnect");
    ui.Search(kReader, kReader);
    ui.Click("btnRead");
    EXPECT_EQ(
        ui.Log(),
        (QStringList{"Open TCP/IP (TCP) ..", "converter: ser2net",
                     "converter line before: 19200 baud 8N1", "converter line: 9600 baud 8N2",
                     "converter flow control: none", "converter modem lines: none",
                     "the converter holds 19200 8N1; set to 9600 8N2 for this connection; set its "
                     "serial side to 9600 8N2 so that the access-control system finds the readers "
                     "too",
                     "Find KR300T [003] !!", "Read ZEL Parameter...", "Read Parameter Completed"}));
    EXPECT_EQ(ui.Text("edt02_05"), "777");
    const int fd = ::open(bus.PtyPath().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios t{};
    ASSERT_EQ(::tcgetattr(fd, &t), 0);
    ::close(fd);
    EXPECT_EQ(::cfgetospeed(&t), speed_t{B9600});
    EXPECT_TRUE(t.c_cflag & CSTOPB);
}

TEST(ConverterTest, TheWindowNamesTheLineARefusingConverterKeeps) {
    ComPortServer converter; // holds 19200 8N1
    ASSERT_TRUE(converter.ok());
    WindowDriver ui;
    ui.SelectComm(WindowDriver::kTcpItem);
    ui.Type("edtIP", QString("rfc2217://127.0.0.1:%1").arg(converter.Port()));
    ui.Click("btnConnect");
    EXPECT_EQ(ui.Log(), (QStringList{"TCP/IP (TCP) is Opened!!",
                                     QString("[RFC2217] 127.0.0.1:%1: the converter keeps 19200 "
                                             "baud 8N1 and refuses changes: set its serial side "
                                             "to 9600 8N2")
                                         .arg(converter.Port())}));
    EXPECT_TRUE(ui.ErrorBoxes().isEmpty()) << ui.ErrorBoxes().join(", ").toStdString();
}
