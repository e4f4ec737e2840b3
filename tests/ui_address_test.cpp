// One address form everywhere: both windows take host,port, host:port, [v6]:port and tcp://; a
// changed address replaces the link; a name that does not resolve is said at once.
#include "SiteFixture.h"
#include "WindowDriver.h"
#include "ports/HostLookup.h"
#include "sim/SimBus.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

using zel::sim::Model;
using zel::sim::SimBus;

namespace {

constexpr const char* kRefusedWords = ": connection refused (nothing listens there)";

uint16_t FreeLoopbackPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

class AddressTest : public ::testing::Test {
protected:
    void SetUp() override {
        bus.AddReader({.number = 3, .model = Model::PingT, .faults = {}});
        ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
        ui.SelectComm(WindowDriver::kTcpItem);
    }
    void TearDown() override {
        EXPECT_TRUE(ui.ErrorBoxes().isEmpty()) << ui.ErrorBoxes().join(", ").toStdString();
    }
    // Types the address, presses Enter in the field and returns what the log gained.
    QStringList EnterAddress(const QString& address) {
        const int mark = ui.LogCount();
        ui.Type("edtIP", address);
        QTest::keyClick(ui.Find("edtIP"), Qt::Key_Return);
        return ui.LogSince(mark);
    }
    bool Finds(int reader) {
        const int mark = ui.LogCount();
        ui.Search(reader, reader);
        return ui.LogSince(mark) == QStringList{QString::asprintf("Find KR300T [%03d] !!", reader)};
    }

    SimBus bus;
    WindowDriver ui;
};

} // namespace

TEST_F(AddressTest, TheMainWindowTakesEveryFormOfAnAddress) {
    SimBus v6;
    v6.AddReader({.number = 4, .model = Model::PingT, .faults = {}});
    const bool haveV6 = v6.ListenTcp("::1", 0);
    const QString port = QString::number(bus.TcpPort());
    struct Case {
        QString address;
        int reader;
    };
    std::vector<Case> cases = {{"127.0.0.1," + port, 3},
                               {"127.0.0.1:" + port, 3},
                               {"tcp://127.0.0.1:" + port, 3},
                               {"TCP://localhost:" + port, 3}};
    if (haveV6)
        cases.push_back({QString("[::1]:%1").arg(v6.TcpPort()), 4});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        EXPECT_EQ(EnterAddress(c.address).last(), "Open TCP/IP (TCP) ..");
        EXPECT_TRUE(Finds(c.reader)) << ui.Log().join(" | ").toStdString();
        ui.Click("btnDisconnect");
    }
}

// Before, the window kept its first link and searched the refused address again.
TEST_F(AddressTest, ACorrectedAddressAfterARefusalReplacesTheLinkAndTheSameOneDoesNothing) {
    const QString refused = QString("127.0.0.1:%1").arg(FreeLoopbackPort());
    EXPECT_EQ(EnterAddress(QString(refused).replace(':', ',')),
              (QStringList{"[TCP] " + refused + ", 111" + kRefusedWords, "Open TCP/IP (TCP) .."}));
    EXPECT_EQ(EnterAddress(QString("127.0.0.1,%1").arg(bus.TcpPort())),
              (QStringList{"TCP/IP (TCP) is Free!!", "Open TCP/IP (TCP) .."}));
    EXPECT_TRUE(Finds(3));
    EXPECT_TRUE(ui.Enabled("Panel2"));

    // The same bus in the other form is the same address: nothing happens, the reader stays.
    EXPECT_TRUE(EnterAddress(QString("127.0.0.1:%1").arg(bus.TcpPort())).isEmpty());
    ui.Click("btnConnect");
    EXPECT_TRUE(ui.Enabled("Panel2"));
    EXPECT_EQ(ui.Log().last(), "Find KR300T [003] !!");
}

TEST_F(AddressTest, AHostThatDoesNotResolveIsSaidAtOnceAndNothingIsOpened) {
    for (const char* address : {"bus-a.invalid,4600", "bus-a.invalid:4600"}) {
        SCOPED_TRACE(address);
        QElapsedTimer clock;
        clock.start();
        const QStringList lines = EnterAddress(address);
        EXPECT_LT(clock.elapsed(), zel::commission::kHostLookupLimitMs + 1000);
        ASSERT_EQ(lines.size(), 2) << lines.join(" | ").toStdString();
        EXPECT_TRUE(lines[0].startsWith("'bus-a.invalid' does not resolve: "))
            << lines[0].toStdString();
        EXPECT_EQ(lines[1], "TCP/IP (TCP) is Opened!!");
        EXPECT_TRUE(ui.Enabled("cbxComm")) << "not connected";
    }
}

namespace site_test {

// The bus field takes the main window's form too, knows it for the same bus, and its refusals
// name the forms it takes in the window's words, not zelctl's.
TEST_F(SiteTest, TheBusFieldTakesBothFormsAndRefusesInTheWindowsWords) {
    SiteView& site = Open({QString("127.0.0.1,%1").arg(bus.TcpPort())});
    EXPECT_EQ(site.Buses(), QStringList{QString("127.0.0.1,%1").arg(bus.TcpPort())});
    EXPECT_FALSE(site.AddBus(Port())) << "host:port is the same bus";
    for (const char* bad : {"bus-a", "10.0.0.7,4444,hello", "host,port"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(site.AddBus(bad));
        const QString line = site.LogLines().last();
        EXPECT_TRUE(line.contains("host:port or host,port")) << line.toStdString();
        EXPECT_FALSE(line.contains("zelctl")) << line.toStdString();
        EXPECT_FALSE(line.contains("-p")) << line.toStdString();
    }
    site.findChild<QLineEdit*>("siteNumbers")->setText("1-9");
    ASSERT_TRUE(site.StartScan());
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_EQ(site.Model().Readers().size(), 4u) << "3, 5, 7 and 9 answer on the comma-form bus";
}

// A bus that is refused or does not resolve says why in words, never a bare code.
TEST_F(SiteTest, ABusThatCannotBeReachedSaysWhyInWords) {
    const QString refused = QString("127.0.0.1:%1").arg(FreeLoopbackPort());
    SiteView& site = Open({refused});
    // A name that does not resolve is said when it is added, not at the first scan.
    EXPECT_FALSE(site.AddBus("bus-a.invalid:4600"));
    EXPECT_TRUE(site.LogLines().last().startsWith("No bus: 'bus-a.invalid' does not resolve"))
        << site.LogLines().last().toStdString();
    EXPECT_EQ(site.Buses(), QStringList{refused});
    site.findChild<QLineEdit*>("siteNumbers")->setText("1-2");
    ASSERT_TRUE(site.StartScan());
    ASSERT_TRUE(AwaitIdle(site));
    const QString log = site.LogLines().join('\n');
    EXPECT_TRUE(log.contains(refused + ": no connection: connection refused")) << log.toStdString();
}

} // namespace site_test
