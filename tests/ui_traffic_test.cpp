// The traffic monitor window and the parameter page's profiles, on the real window against the
// simulated reader bus.
#include "WindowDriver.h"
#include "protocol/Frame.h"
#include "sim/SimBus.h"
#include "ui/traffic/LinkStatsModel.h"
#include "ui/traffic/LinkStatsPane.h"
#include "ui/traffic/TrafficModel.h"
#include "ui/traffic/TrafficMonitor.h"

#include <QAction>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using zel::TrafficEvent;
using zel::TrafficModel;
using zel::TrafficMonitor;
using zel::sim::Model;
using zel::sim::SimBus;

namespace {

// Traffic with three simulated readers is turned into monitor rows, statistics and saved files,
// which the tests compare as text; the last two tests use the same window for profile files.
// Reader 3 answers cleanly, reader 4 sends its reply in pieces, and reader 5 spoils the checksum.
// The monitor has to be open before the traffic starts, because a closed one records nothing.
// Searches make the traffic, and Flush then brings the frames into the rows before they are
// counted.
class TrafficTest : public ::testing::Test {
protected:
    void SetUp() override {
        bus.AddReader({.number = 3, .model = Model::PingT, .faults = {}});
        bus.AddReader(
            {.number = 4, .model = Model::PingT, .faults = {.splitChunk = 3, .splitGapMs = 5}});
        bus.AddReader({.number = 5, .model = Model::Both, .faults = {.badChecksum = true}});
        // Port 0 lets the system pick a free port, so runs do not collide. The tests ask the bus
        // which one it got.
        ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
    }
    TrafficMonitor* OpenMonitor() {
        ui.Window().TrafficMonitorClick();
        TrafficMonitor* m = ui.Window().Monitor();
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a pointer.
        EXPECT_TRUE(m && m->isVisible());
        return m;
    }
    // Direction, reader, command, length and verdict of each row shown.
    static QStringList Rows(const TrafficMonitor& m) {
        QStringList out;
        // Five cells are taken from the direction column on, which leaves out the time, as it
        // differs from run to run. A row then reads like "-> 3 PingT 0 ok".
        for (int r = 0; r < m.ShownRows(); ++r)
            out << m.ShownRow(r).mid(TrafficModel::ColDirection, 5).join(' ');
        return out;
    }
    // A failed ASSERT leaves only this helper, not the calling test. The file is closed and
    // written out when f goes out of scope.
    void WriteFile(const QString& name, const QByteArray& content) const {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // Members are destroyed in reverse order, so the window goes first, while the bus it talks to
    // and the directory still exist.
    QTemporaryDir dir;
    SimBus bus;
    WindowDriver ui;
};

} // namespace

TEST_F(TrafficTest, FramesOfACleanASplitAndACorruptExchangeBecomeRows) {
    TrafficMonitor* m = OpenMonitor();
    ui.ConnectTcp(bus.TcpPort());
    for (int reader : {3, 4, 5}) // a search ends at the first reader found
        ui.Search(reader, reader);
    m->Flush();
    // Each exchange gives two rows, request and reply, so three searches make six. Neither the
    // pieces nor the bad checksum changes that number.
    EXPECT_EQ(Rows(*m), (QStringList{
                            "-> 3 PingT 0 ok",
                            "<- 3 PingT 0 ok",
                            "-> 4 PingT 0 ok",
                            "<- 4 PingT 0 ok", // arrived in chunks of 3 bytes
                            "-> 5 PingT 0 ok",
                            "<- 5 PingT 0 bad checksum",
                        }));
    EXPECT_EQ(m->ShownRow(0)[TrafficModel::ColTime], "0.0");
    // The ten bytes came in pieces of 3, 3, 3 and 1 and are shown as one frame. Its checksum is 04
    // + 88 = 8C. The reply of reader 5 would need 8D but carries 72.
    EXPECT_EQ(m->ShownRow(3)[TrafficModel::ColBytes], "A3 A4 00 04 88 00 00 8C E3 E4");
    // Times may be equal, since two frames can fall within the same millisecond, but they must not
    // run backwards.
    for (int r = 1; r < m->ShownRows(); ++r)
        EXPECT_GE(m->Model().Ms(r), m->Model().Ms(r - 1));

    // The filter stays on for both files saved below, so each of them holds only reader 5's two
    // frames out of the six.
    m->SetReaderFilter(5);
    EXPECT_EQ(m->ShownRows(), 2);
    const QString csv = dir.filePath("t.csv");
    ASSERT_TRUE(m->SaveAs(csv, nullptr));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file ends with a line break. Dropping empty parts leaves the heading and two rows, which
    // makes three.
    const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "ms,Dir,Reader,Command,Length,Verdict,Bytes");
    EXPECT_TRUE(lines[2].contains(",<-,5,PingT,0,bad checksum,A3 A4 00 05 88 00 00 72 E3 E4"))
        << lines[2].toStdString();

    const QString pcap = dir.filePath("t.pcap");
    ASSERT_TRUE(m->SaveAs(pcap, nullptr));
    QProcess tshark;
    tshark.start("tshark",
                 {"-X", "lua_script:" ZEL_SOURCE_DIR "/tools/wireshark/zel.lua", "-r", pcap, "-T",
                  "fields", "-e", "zel.reader", "-e", "zel.command_name", "-e", "zel.checksum_ok"});
    // This is also false if tshark cannot be started, so the test needs it installed.
    ASSERT_TRUE(tshark.waitForFinished(30000));
    // One line for each frame. The dissector works out the checksum from the raw bytes by itself
    // and agrees with the monitor: good for the request, bad for the reply.
    EXPECT_EQ(QString::fromUtf8(tshark.readAllStandardOutput()), "5\tPingT\t1\n5\tPingT\t0\n");
}

TEST_F(TrafficTest, PausedOrClosedTheMonitorTakesNothingAndClearStartsAfresh) {
    TrafficMonitor* m = OpenMonitor();
    ui.ConnectTcp(bus.TcpPort());
    ui.Search(3, 3);
    m->Flush();
    EXPECT_EQ(m->ShownRows(), 2);
    m->SetPaused(true);
    // The search itself still runs over the bus while the monitor is paused. Only the recording
    // stops.
    ui.Search(3, 3);
    m->Flush();
    EXPECT_EQ(m->ShownRows(), 2) << "paused";
    m->SetPaused(false);
    m->close();
    ui.Search(3, 3);
    // Closing only hides the monitor and keeps its rows, so m still points to the same window
    // after reopening.
    OpenMonitor()->Flush();
    EXPECT_EQ(m->ShownRows(), 2) << "closed: nobody listens";
    m->Clear();
    ui.Search(4, 4);
    m->Flush();
    EXPECT_EQ(Rows(*m), (QStringList{"-> 4 PingT 0 ok", "<- 4 PingT 0 ok"}));
    EXPECT_EQ(m->ShownRow(0)[TrafficModel::ColTime], "0.0") << "time counts from the first frame";
}

TEST_F(TrafficTest, TheStatisticsPaneCountsEachReadersExchangesLiveAndResetsOnDemand) {
    TrafficMonitor* m = OpenMonitor();
    zel::LinkStatsPane& pane = m->Stats();
    ASSERT_TRUE(pane.isVisible());
    EXPECT_EQ(pane.Model().rowCount(), 0);
    ui.ConnectTcp(bus.TcpPort());
    ui.Search(3, 3);
    ui.Search(5, 5); // its reply's checksum is wrong
    // Live: the pane takes a snapshot by itself while it shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.Model().rowCount() == 2; },
                                3 * zel::LinkStatsPane::kRefreshMs));
    // Joins the nine counting columns from reader to number. Round-trip times vary and are looked
    // at separately.
    const auto row = [&](int r) {
        QStringList cells;
        for (int c = zel::LinkStatsModel::ColReader; c <= zel::LinkStatsModel::ColNumber; ++c)
            cells << pane.Model().Text(r, c);
        return cells.join(' ');
    };
    // Reader, sent, in time, late, no reply, refused by checksum, length, command, number.
    EXPECT_EQ(row(0), "3 1 1 0 0 0 0 0 0");
    // A reply with a bad checksum has its own column. It counts neither as in time nor as missing.
    EXPECT_EQ(row(1), "5 1 0 0 0 1 0 0 0");
    EXPECT_FALSE(pane.Model().Text(0, zel::LinkStatsModel::ColRttMedian).isEmpty());
    EXPECT_TRUE(pane.Model().Text(1, zel::LinkStatsModel::ColRttMedian).isEmpty())
        << "a refused reply is no round trip";
    EXPECT_TRUE(pane.BusLine().contains("frames/s")) << pane.BusLine().toStdString();

    QTest::mouseClick(pane.findChild<QPushButton*>("btnResetStats"), Qt::LeftButton);
    // The reset empties the table at once, without waiting for the next refresh.
    EXPECT_EQ(pane.Model().rowCount(), 0);
    ui.Search(4, 4);
    pane.Refresh();
    ASSERT_EQ(pane.Model().rowCount(), 1);
    EXPECT_EQ(row(0), "4 1 1 0 0 0 0 0 0") << "a reply split in pieces is one reply";
}

TEST_F(TrafficTest, TheMonitorKeepsTheLastTenThousandRows) {
    TrafficMonitor* m = OpenMonitor();
    // The loop runs to kMaxRows inclusive and so adds one frame more than the model keeps.
    // Addresses go from 1 to 255 and start over, so none is 0.
    for (int i = 0; i <= TrafficModel::kMaxRows; ++i) {
        TrafficEvent e;
        e.monotonic = std::chrono::steady_clock::now();
        e.bytes = zel::frame::Build(static_cast<uint8_t>(i % 255 + 1), 0x88);
        e.address = static_cast<uint8_t>(i % 255 + 1);
        m->Add(e);
    }
    m->Flush();
    ASSERT_EQ(m->Model().rowCount(), TrafficModel::kMaxRows);
    // The first frame had address 1 and was pushed out, so the second one, with address 2, now
    // leads.
    EXPECT_EQ(m->Model().Event(0).address, 2) << "the oldest went first";
    // The last frame was added with i equal to kMaxRows. For ten thousand rows that is 10000 % 255
    // + 1 = 56.
    EXPECT_EQ(m->Model().Event(TrafficModel::kMaxRows - 1).address,
              TrafficModel::kMaxRows % 255 + 1);
}

TEST_F(TrafficTest, OpenedFromTheLogMenuAndTheRxLampWhileTxStillSwitchesAdvancedMode) {
    ui.ConnectTcp(bus.TcpPort());
    // The lamps react only once their panel is enabled, and finding a reader does that.
    ui.Search(3, 3);
    ui.DoubleClick("lblRx");
    ASSERT_NE(ui.Window().Monitor(), nullptr);
    EXPECT_TRUE(ui.Window().Monitor()->isVisible());
    ui.Window().Monitor()->close();
    ui.Find<QAction>("TrafficMonitor")->trigger();
    EXPECT_TRUE(ui.Window().Monitor()->isVisible());
    // Still greyed, so the double click on the Rx lamp opened the monitor and did not switch
    // advanced mode.
    EXPECT_FALSE(ui.Enabled("edt02_03"));
    ui.DoubleClick("lblTx");
    EXPECT_TRUE(ui.Enabled("edt02_03"));
}

TEST_F(TrafficTest, AProfileSavedFromThePageLoadsBackIntoIt) {
    ui.DoubleClick("lblTx"); // Panel2 is disabled: the lamp does nothing yet
    // Calling the handler directly gets past the disabled panel, so no reader is needed for this
    // test.
    ui.Window().lblTxDblClick();
    ui.Type("edt02_02", "7");
    ui.Type("edt02_08", "26");
    const QString all = dir.filePath("all.json");
    ASSERT_TRUE(ui.Window().SaveProfileTo(all));
    // The defaults overwrite the typed 7 with 5, so a 7 seen after loading can only have come from
    // the file.
    ui.Window().btnDefaultClick();
    ASSERT_EQ(ui.Text("edt02_02"), "5");
    ASSERT_TRUE(ui.Window().LoadProfileFrom(all));
    EXPECT_EQ(ui.Text("edt02_02"), "7");
    EXPECT_EQ(ui.Text("edt02_08"), "26");
    EXPECT_EQ(ui.Log().last(),
              "Profile loaded: " + all + ", 17 settings on the page, not written yet");

    ui.Window().lblTxDblClick(); // advanced mode off: the advanced settings are left out
    const QString basic = dir.filePath("basic.json");
    ASSERT_TRUE(ui.Window().SaveProfileTo(basic));
    QFile f(basic);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    EXPECT_EQ(root.value("format").toString(), "zel-profile");
    const QJsonObject parameters = root.value("parameters").toObject();
    // The page held 17 settings in advanced mode, so 5 of them are advanced and missing here.
    EXPECT_EQ(parameters.size(), 12) << "neither advanced settings nor each reader's exposure";
    EXPECT_EQ(parameters.value("SECURITY_LEVEL").toInt(), 7);
    EXPECT_FALSE(parameters.contains("WIEGAND_FORMAT"));

    ui.Window().btnDefaultClick(); // greyed fields keep their text
    // Loading succeeds although the 5 advanced settings cannot be taken. The other 12 go onto the
    // page, and one message box names those left out.
    ASSERT_TRUE(ui.Window().LoadProfileFrom(all));
    EXPECT_EQ(ui.Text("edt02_02"), "7");
    EXPECT_EQ(ui.Text("edt02_08"), "26") << "a greyed field is left alone";
    ASSERT_EQ(ui.ErrorBoxes().size(), 1);
    EXPECT_TRUE(ui.ErrorBoxes()[0].contains("USING_RELAY, COMM_SPEED, WIEGAND_FORMAT"))
        << ui.ErrorBoxes()[0].toStdString();
    EXPECT_EQ(ui.Log().last(),
              "Profile loaded: " + all + ", 12 settings on the page, not written yet");
}

TEST_F(TrafficTest, ProfilesThatWillNotDoAreRefusedNamingTheKey) {
    // The first value is out of range and the second name is misspelt. The last case has no
    // parameters at all, so only its version can be at fault.
    const struct {
        const char* json;
        const char* key;
    } cases[] = {
        {R"({"format": "zel-profile", "schemaVersion": 1, "parameters": {"SECURITY_LEVEL": 12}})",
         "parameters.SECURITY_LEVEL"},
        {R"({"format": "zel-profile", "schemaVersion": 1, "parameters": {"SECURITY_LEVL": 2}})",
         "parameters.SECURITY_LEVL"},
        {R"({"format": "zel-profile", "schemaVersion": 2, "parameters": {}})", "schemaVersion"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        WriteFile("bad.json", c.json);
        // Message boxes pile up over the cases, so each case compares with the number there was
        // before it.
        const qsizetype boxes = ui.ErrorBoxes().size();
        EXPECT_FALSE(ui.Window().LoadProfileFrom(dir.filePath("bad.json")));
        ASSERT_EQ(ui.ErrorBoxes().size(), boxes + 1);
        EXPECT_TRUE(ui.ErrorBoxes().last().contains(c.key)) << ui.ErrorBoxes().last().toStdString();
        EXPECT_EQ(ui.Text("edt02_02"), "5") << "nothing is taken from a refused profile";
    }
}
