// Searching a range of reader numbers through the window, against the simulated bus over TCP.
#include "WindowDriver.h"
#include "protocol/Frame.h"
#include "protocol/ReaderCommands.h"
#include "sim/SimBus.h"
#include "ui/main/SearchProgress.h"

#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using zel::sim::Model;
using zel::sim::SimBus;

namespace {

// Positions within a request frame, used by Probes() to pick the two bytes it compares.
constexpr size_t kAddressByte = zel::frame::kAddressAt;
constexpr size_t kCommandByte = zel::frame::kCommandAt;
constexpr int kPingT = zel::reader::cmdPingT;
constexpr int kPingStd = zel::reader::cmdPing;

using Probe = std::pair<int, int>; // address, command

// A simulated bus with two readers listens on a local TCP port and the window connects to it
// before each test. The tests run a search and compare the log lines since the mark with the
// probes the bus received, in order. The bus is declared before the window and is therefore
// destroyed after it, so the link does not drop while the window is still alive.
class SearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Number 4 answers only the second probe and number 7 the first, so one bus covers both
        // outcomes.
        bus.AddReader({.number = 4, .model = Model::PingStd, .faults = {}});
        bus.AddReader({.number = 7, .model = Model::PingT, .faults = {}});
        ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
        ui.ConnectTcp(bus.TcpPort());
        ASSERT_EQ(ui.Log(), QStringList{"Open TCP/IP (TCP) .."});
        // Connecting has logged a line already; the mark and the cleared requests leave only what
        // the search itself adds.
        mark = ui.LogCount();
        bus.ClearRequests();
    }
    // Checked after every test: a search must not raise an error box, whatever it finds.
    void TearDown() override { EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(", ").toStdString(); }
    QStringList Boxes() const { return ui.ErrorBoxes(); }

    // The casts keep bytes of 0x80 and above positive when they widen to int; otherwise they would
    // not match the expected pairs.
    std::vector<Probe> Probes() const {
        std::vector<Probe> probes;
        for (const auto& r : bus.Requests())
            probes.emplace_back(static_cast<uint8_t>(r[kAddressByte]),
                                static_cast<uint8_t>(r[kCommandByte]));
        return probes;
    }

    QString ModelText() const { return ui.Find<QComboBox>("cbxModel")->currentText(); }

    SimBus bus;
    WindowDriver ui;
    int mark = 0;
};

} // namespace

// The search stops at the first find: 7 answers its first probe, so neither its second nor numbers
// 8 and 9 are tried.
TEST_F(SearchTest, FindsFirstModelReaderAndOpensTheReaderPanel) {
    ui.Search(7, 9);
    EXPECT_EQ(ui.LogSince(mark), QStringList{"Find KR300T [007] !!"});
    EXPECT_EQ(ui.Spin("edtMNO"), 7);
    EXPECT_EQ(ModelText(), "KR300T");
    EXPECT_TRUE(ui.Enabled("Panel2"));
    EXPECT_EQ(Probes(), (std::vector<Probe>{{7, kPingT}}));
}

TEST_F(SearchTest, ReaderAnsweringOnly49IsFoundAfterBothProbesOfEveryNumberBefore) {
    ui.Search(1, 10);
    EXPECT_EQ(ui.LogSince(mark), QStringList{"Find KR300/KR500 [004] !!"});
    EXPECT_EQ(ui.Spin("edtMNO"), 4);
    EXPECT_EQ(ModelText(), "KR300/KR500");
    // Numbers 1 to 3 stay silent and cost two probes each, and 4 answers its second: eight in all.
    // Reader 7 is in range but not reached.
    const std::vector<Probe> expected{{1, kPingT}, {1, kPingStd}, {2, kPingT}, {2, kPingStd},
                                      {3, kPingT}, {3, kPingStd}, {4, kPingT}, {4, kPingStd}};
    EXPECT_EQ(Probes(), expected);
}

// A noise byte before a reply's header or after its trailer, as a bus picks one up, does not
// hide the reader.
TEST_F(SearchTest, ANoiseByteAroundTheReplyDoesNotHideTheReader) {
    const struct {
        const char* name;
        zel::sim::Faults faults;
    } cases[] = {
        {"00 before the header", {.garbagePrefix = zel::Bytes(1, '\0')}},
        {"FF after the trailer", {.extraSuffix = zel::Bytes("\xFF")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bus.SetFaults(7, c.faults);
        // Taken anew in each round because the log keeps the lines of the round before.
        const int before = ui.LogCount();
        ui.Search(7, 7);
        EXPECT_EQ(ui.LogSince(before), QStringList{"Find KR300T [007] !!"});
    }
}

TEST_F(SearchTest, ReversedRangeDoesNothing) {
    ui.Search(5, 3);
    EXPECT_EQ(ui.LogCount(), mark);
    EXPECT_TRUE(Probes().empty());
    EXPECT_FALSE(ui.Enabled("Panel2"));
}

// The second search fails, yet the number, the model and the enabled panel from the first remain.
TEST_F(SearchTest, NothingFoundIsReportedAndTheEarlierFindIsKept) {
    ui.Search(7, 7);
    ui.Search(5, 5);
    EXPECT_EQ(ui.LogSince(mark), (QStringList{"Find KR300T [007] !!", "Reader not Found !!"}));
    EXPECT_EQ(ui.Spin("edtMNO"), 7);
    EXPECT_EQ(ModelText(), "KR300T");
    EXPECT_TRUE(ui.Enabled("Panel2"));
}

TEST_F(SearchTest, ExitEndsTheSearchSilentlyAfterBothProbesOfTheCurrentNumber) {
    ui.StepSpinTo("schstr", 8);
    ui.StepSpinTo("schend", 255);
    // Scheduled first because the click on TestMach returns only when the search ends. After 100
    // ms the search is still on number 8, which has no reader; its second probe still goes out,
    // but 9 is not tried.
    WindowDriver::After(100, [&] { ui.Click("btnStop"); });
    ui.Click("TestMach");
    EXPECT_EQ(ui.LogCount(), mark);
    EXPECT_EQ(Probes(), (std::vector<Probe>{{8, kPingT}, {8, kPingStd}}));
    EXPECT_FALSE(ui.Enabled("Panel2"));
}

TEST_F(SearchTest, ProgressShowsWhereTheSearchIsAndGoesAwayAfter) {
    auto* progress = ui.Find("SearchProgress");
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->isVisible());
    // Captured during the search, since the progress display is hidden again by the time Search
    // returns.
    QString during;
    bool visible = false;
    WindowDriver::After(1200, [&] { // the second number's probes
        visible = progress->isVisible();
        during = ui.Find<QLabel>("SearchProgressText")->text();
    });
    ui.Search(20, 22);
    EXPECT_TRUE(visible);
    // Only the beginning is compared: the time left varies from run to run.
    EXPECT_TRUE(during.startsWith("Searching 21 (20-22) \u00b7 found 0 \u00b7 about "))
        << during.toStdString();
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(ui.LogSince(mark), QStringList{"Reader not Found !!"}) << "the log's texts stay";
}

// Times round up to whole seconds: 59001 ms counts as 60 s and reads "1 min 0 s", and 400 ms reads
// "1 s". 255000 ms is 4 times 60 plus 15 seconds. The minutes are left out when there are none.
TEST(SearchProgressText, SaysNumberRangeFoundAndTimeLeft) {
    const struct {
        int number, first, last, found;
        qint64 leftMs;
        const char* text;
    } cases[] = {
        {1, 1, 255, 0, 255000, "Searching 1 (1-255) \u00b7 found 0 \u00b7 about 4 min 15 s left"},
        {17, 1, 255, 0, 59001, "Searching 17 (1-255) \u00b7 found 0 \u00b7 about 1 min 0 s left"},
        {5, 5, 5, 0, 400, "Searching 5 (5-5) \u00b7 found 0 \u00b7 about 1 s left"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zel::SearchProgress::Describe(c.number, c.first, c.last, c.found, c.leftMs),
                  QString::fromUtf8(c.text));
}
