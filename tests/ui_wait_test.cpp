// What the window does with clicks and closing while a reader operation waits for its reply.
#include "WindowDriver.h"
#include "sim/SimBus.h"
#include "ui/main/Lamp.h"

#include <gtest/gtest.h>

using zel::sim::Model;
using zel::sim::SimBus;

namespace {

constexpr int kReader = 3;
constexpr size_t kCommandByte = 4;

// Each test starts connected, with reader 3 found, an empty request list and mark set past the
// set-up lines, so LogSince(mark) and Commands() show only what the test caused.
class WaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        bus.AddReader({.number = kReader, .model = Model::PingT, .faults = {}});
        ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
        ui->ConnectTcp(bus.TcpPort());
        ui->Search(kReader, kReader);
        ASSERT_EQ(ui->Log().last(), "Find KR300T [003] !!");
        mark = ui->LogCount();
        bus.ClearRequests();
    }
    void TearDown() override { EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(", ").toStdString(); }
    // The last test resets ui itself, so TearDown has to cope with a null driver.
    QStringList Boxes() const { return ui ? ui->ErrorBoxes() : QStringList{}; }

    QStringList Commands() const {
        QStringList commands;
        // The cast keeps a byte of 0x80 or more positive, so 0x88 is listed as "88".
        for (const auto& r : bus.Requests())
            commands << QString::number(static_cast<uint8_t>(r[kCommandByte]), 16).toUpper();
        return commands;
    }

    // Declared before ui and so destroyed after it: the window goes while its peer still exists.
    SimBus bus;
    std::unique_ptr<WindowDriver> ui = std::make_unique<WindowDriver>();
    int mark = 0;
};

} // namespace

TEST_F(WaitTest, OtherOperationsAreIgnoredWhileOneWaitsButTheTimerStaysLive) {
    bus.exposureDelayMs = 1500;
    QColor rxDuringWait;
    // Queued before the Click below, because that call returns only when the operation has ended;
    // the callback runs inside its wait.
    WindowDriver::After(100, [&] {
        for (const char* button : {"btnRead", "btnWrite", "btSetRMNo", "btnFPS", "TestMach"})
            ui->Click(button);
    });
    // The probe's reply lit the receive lamp; the 1000 ms timer puts it out during the wait.
    WindowDriver::After(1300, [&] { rxDuringWait = ui->LampColor("lblRx"); });
    ui->Click("btnFPS");
    EXPECT_EQ(ui->LogSince(mark), (QStringList{"Auto-Exposure ...", "Success !!!"}));
    // The five clicks made during the wait added no request of their own.
    EXPECT_EQ(Commands(), (QStringList{"88", "F2"}));
    EXPECT_EQ(rxDuringWait, zel::kLampGreen);
}

TEST_F(WaitTest, DisconnectDuringFingerScanEndsTheWait) {
    bus.exposureDelayMs = 5000;
    WindowDriver::After(150, [&] { ui->Click("btnDisconnect"); });
    ui->Click("btnFPS");
    // The disconnect logs its line first; the interrupted handler adds "False !!!" once its wait
    // is over.
    EXPECT_EQ(ui->LogSince(mark),
              (QStringList{"Auto-Exposure ...", "TCP/IP (TCP) is Free!!", "False !!!"}));
    EXPECT_FALSE(ui->Enabled("Panel2"));

    // A second scan over a new link must succeed, which shows that the ended wait left nothing
    // blocked.
    bus.exposureDelayMs = 30;
    ui->Click("btnConnect");
    ui->Search(kReader, kReader);
    ui->Click("btnFPS");
    EXPECT_EQ(ui->Log().last(), "Success !!!");
}

TEST_F(WaitTest, DisconnectAndConnectDuringASearchEndItWithTheNewLinkUsable) {
    // Reader 3 lies outside 20 to 255, so no probe is answered and the search is still running at
    // 100 ms.
    ui->StepSpinTo("schstr", 20);
    ui->StepSpinTo("schend", 255);
    WindowDriver::After(100, [&] { ui->Click("btnDisconnect"); });
    WindowDriver::After(300, [&] { ui->Click("btnConnect"); });
    ui->Click("TestMach");
    EXPECT_EQ(ui->LogSince(mark), (QStringList{"TCP/IP (TCP) is Free!!", "Open TCP/IP (TCP) .."}));
    EXPECT_TRUE(ui->Enabled("GroupBox1"));

    ui->Search(kReader, kReader);
    EXPECT_EQ(ui->Log().last(), "Find KR300T [003] !!");
}

TEST_F(WaitTest, ClosingDuringFingerScanClosesTheWindowOnceTheHandlerHasReturned) {
    bus.exposureDelayMs = 10000;
    bool closedAtOnce = true;
    WindowDriver::After(150, [&] { closedAtOnce = ui->Window().close(); });
    ui->Click("btnFPS");
    EXPECT_FALSE(closedAtOnce) << "a waiting handler is still on the stack";
    EXPECT_EQ(ui->LogSince(mark), QStringList{"Auto-Exposure ..."});
    // close() was refused during the wait, so the window disappears later, from the event loop
    // that WaitFor keeps turning.
    EXPECT_TRUE(WindowDriver::WaitFor([&] { return !ui->Window().isVisible(); }, 1000));
    ui.reset();
}

// The window's probe keeps the reader object's 500 ms: a reply that has begun by then but ends
// after it is no answer there (zelctl and the site view wait such a reply out).
TEST_F(WaitTest, TheProbeWaitsItsFiveHundredMillisecondsAndNoMoreForABegunReply) {
    struct Case {
        uint32_t delayMs;
        QString line;
    };
    for (const Case& c : {Case{420, "Read ZEL Parameter..."}, Case{485, "[003] no Responded !!"}}) {
        // A probe's reply 5 ms a byte: begun at delayMs, it ends some 30 ms later.
        bus.SetFaults(kReader, {.delayMs = c.delayMs, .paceUs = 5000});
        const int at = ui->LogCount();
        ui->Click("btnRead");
        const QStringList lines = ui->LogSince(at);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first(), c.line) << "reply begun at " << c.delayMs << " ms";
        WindowDriver::Pump(300); // the late reply's tail passes before the next case
    }
}
