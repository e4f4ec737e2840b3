// The connection panel against the simulated reader bus: over loopback TCP and a
// pseudo-terminal standing in for COM1.
#include "StalledListener.h"
#include "WindowDriver.h"
#include "sim/SimBus.h"

#include <QComboBox>
#include <cstdlib>
#include <gtest/gtest.h>

using zel::sim::Model;
using zel::sim::SimBus;

namespace {

// Each test gets a new window and a bus where only reader 3 answers, so log positions count from
// an empty log. The bus listens but the window starts unconnected; a test picks its own way in,
// over TCP or a pseudo-terminal.
class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        bus.AddReader({.number = 3, .model = Model::PingT, .faults = {}});
        ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
    }

    // Without a connection the port choice is open while both the search group and the reader
    // panel are closed.
    void ExpectDisconnectedState() {
        EXPECT_TRUE(ui.Enabled("cbxComm"));
        EXPECT_FALSE(ui.Enabled("GroupBox1"));
        EXPECT_FALSE(ui.Enabled("Panel2"));
    }

    // Declared before the window, so it is destroyed after it and the window never sees this bus
    // vanish during teardown.
    SimBus bus;
    WindowDriver ui;
};

} // namespace

TEST_F(ConnectionTest, ConnectAndDisconnectSwitchTheControlsAndReport) {
    EXPECT_EQ(ui.Find<QComboBox>("cbxComm")->currentText(), "COM1");
    EXPECT_FALSE(ui.Enabled("edtIP"));
    EXPECT_EQ(ui.Text("edtIP"), "127.0.0.1,4444");
    ExpectDisconnectedState();

    // Disconnecting with nothing open still logs its line. That line takes position 0, which is
    // why the next check reads from 1.
    ui.Click("btnDisconnect");
    EXPECT_EQ(ui.Log(), QStringList{"COM1 is Free!!"});

    ui.SelectComm(WindowDriver::kTcpItem);
    EXPECT_TRUE(ui.Enabled("edtIP"));
    ui.ConnectTcp(bus.TcpPort());
    EXPECT_EQ(ui.LogSince(1), QStringList{"Open TCP/IP (TCP) .."});
    EXPECT_FALSE(ui.Enabled("cbxComm"));
    EXPECT_TRUE(ui.Enabled("GroupBox1"));
    // Connecting opens only the search group; the reader panel waits until a search has found a
    // reader.
    EXPECT_FALSE(ui.Enabled("Panel2"));
    EXPECT_TRUE(ui.Enabled("edtIP")) << "only the port choice enables or disables it";

    ui.Click("btnConnect");
    EXPECT_EQ(ui.LogCount(), 2) << "Connect while connected does nothing";

    ui.Search(3, 3);
    EXPECT_TRUE(ui.Enabled("Panel2"));
    ui.Click("btnDisconnect");
    EXPECT_EQ(ui.Log().last(), "TCP/IP (TCP) is Free!!");
    ExpectDisconnectedState();
}

// The address lacks a port, so it is refused for its form. The line ending in "is Opened!!" is the
// one logged when a port could not be opened; success reads "Open", the port's name and two dots.
TEST_F(ConnectionTest, TcpAddressWithoutPortFailsToOpen) {
    ui.SelectComm(WindowDriver::kTcpItem);
    ui.Type("edtIP", "10.1.1.7");
    ui.Click("btnConnect");
    // What is wrong comes before the failure line.
    EXPECT_EQ(ui.Log(),
              (QStringList{"The TCP address is written host,port or host:port, as 127.0.0.1,4444",
                           "TCP/IP (TCP) is Opened!!"}));
    ExpectDisconnectedState();
}

TEST_F(ConnectionTest, SerialPortOpensThroughPseudoTerminalAndFindsReader) {
    ASSERT_TRUE(bus.OpenPty()) << bus.ErrorText();
    // These variables name the devices behind COM1 and COM2. The last argument overwrites a value
    // that an earlier test in the same process may have left.
    setenv("ZEL_COM1", bus.PtyPath().c_str(), 1);
    setenv("ZEL_COM2", "/nonexistent/zel-com2", 1);

    // Item 1 is COM2, whose path does not exist; item 0 below is COM1, the pseudo-terminal.
    ui.SelectComm(1);
    ui.Click("btnConnect");
    const QStringList failed = ui.Log();
    // One failed opening gives four lines: the failure, the system's error, the cause and the fix.
    // The later LogSince(4) skips exactly these.
    ASSERT_EQ(failed.size(), 4);
    EXPECT_EQ(
        failed.mid(0, 3),
        (QStringList{"COM2 is Opened!!", "COM2 (/nonexistent/zel-com2): No such file or directory",
                     "Cause: /nonexistent/zel-com2 does not exist"}));
    EXPECT_TRUE(failed[3].startsWith("Fix: plug in the adapter, or choose another port"))
        << failed[3].toStdString();
    // The fix must name the port that would work, here the pseudo-terminal set for COM1.
    EXPECT_TRUE(failed[3].contains(QString::fromStdString(bus.PtyPath())))
        << failed[3].toStdString();
    EXPECT_TRUE(ui.Enabled("cbxComm"));

    ui.SelectComm(0);
    ui.Click("btnConnect");
    EXPECT_EQ(ui.LogSince(4), QStringList{"Open COM1 .."});
    ui.Search(3, 3);
    EXPECT_EQ(ui.Log().last(), "Find KR300T [003] !!");
    ui.Click("btnDisconnect");
    EXPECT_EQ(ui.Log().last(), "COM1 is Free!!");
}

TEST_F(ConnectionTest, SerialDeviceThatVanishedIsReportedInTheErrorBoxAndTheWindowGoesOn) {
    // A bus of its own, so the test can destroy it midway while the fixture's bus stays.
    auto doomed = std::make_unique<SimBus>();
    ASSERT_TRUE(doomed->OpenPty()) << doomed->ErrorText();
    // The window already exists, so this works only because the path is looked up when the port is
    // opened. COM1 is the choice at start and needs no selecting.
    setenv("ZEL_COM1", doomed->PtyPath().c_str(), 1);
    ui.Click("btnConnect");
    ASSERT_EQ(ui.Log(), QStringList{"Open COM1 .."});

    doomed.reset(); // the device node goes with it: reopening it for the next send fails
    // The link notices the hang-up, closes the port and says so.
    ASSERT_TRUE(WindowDriver::WaitFor([&] { return ui.LogCount() > 1; }, 3000));
    EXPECT_TRUE(ui.Log().last().startsWith("COM1 (") && ui.Log().last().endsWith("): device gone"))
        << ui.Log().last().toStdString();
    // The loss alone only wrote to the log; it takes a search over the lost port to raise the
    // error box.
    ui.Search(3, 3);
    ASSERT_EQ(ui.ErrorBoxes().size(), 1);
    EXPECT_TRUE(ui.ErrorBoxes()[0].startsWith("COM1")) << ui.ErrorBoxes()[0].toStdString();

    ui.Click("btnDisconnect");
    EXPECT_EQ(ui.Log().last(), "COM1 is Free!!");
    ui.Search(3, 3);
    EXPECT_EQ(ui.ErrorBoxes().size(), 1) << "the search range is closed again";
}

TEST_F(ConnectionTest, DroppedTcpConnectionIsReportedInTheLog) {
    auto doomed = std::make_unique<SimBus>();
    ASSERT_TRUE(doomed->ListenTcp("127.0.0.1", 0));
    // Kept in a variable because the bus is gone by the time the expected prefix is built.
    const uint16_t port = doomed->TcpPort();
    ui.ConnectTcp(port);
    ASSERT_EQ(ui.Log(), QStringList{"Open TCP/IP (TCP) .."});

    doomed.reset();
    const QString prefix = QString("[TCP] 127.0.0.1:%1, ").arg(port);
    EXPECT_TRUE(WindowDriver::WaitFor([&] { return ui.LogCount() > 1; }, 2000));
    // Exactly one line may follow the opening line, so a drop reported twice fails here. Only its
    // start is compared, which leaves the reason open.
    ASSERT_EQ(ui.LogCount(), 2);
    EXPECT_TRUE(ui.Log().last().startsWith(prefix)) << ui.Log().last().toStdString();
}

TEST_F(ConnectionTest, DisconnectWhileTheLinkOpensIsCarriedOutAfterwards) {
    const StalledListener stalled;
    ASSERT_TRUE(stalled.Ready());
    // Queued before ConnectTcp, which returns only when the opening is over; a click made after
    // that call would no longer fall into it.
    WindowDriver::After(200, [&] { ui.Click("btnDisconnect"); });
    ui.ConnectTcp(stalled.Port());
    // The order shows that the click was held back: the opening finishes and logs first, then the
    // disconnect runs.
    EXPECT_EQ(ui.Log(), (QStringList{"Open TCP/IP (TCP) ..", "TCP/IP (TCP) is Free!!"}));
    ExpectDisconnectedState();

    // Connecting again to the fixture's bus shows that no held-back disconnect remains to close
    // the new link.
    ui.Type("edtIP", QString("127.0.0.1,%1").arg(bus.TcpPort()));
    ui.Click("btnConnect");
    ui.Search(3, 3);
    EXPECT_EQ(ui.Log().last(), "Find KR300T [003] !!");
}
