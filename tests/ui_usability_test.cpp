// What makes the window easier to use without changing what it does: the log while its panel is
// disabled, where the page's values came from, what is not written yet, advanced mode shown and
// the window's size on a small screen.
#include "WindowDriver.h"
#include "sim/SimBus.h"
#include "ui/main/MessageLog.h"
#include "ui/main/ParamPage.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using zel::sim::Model;
using zel::sim::SimBus;

namespace {

constexpr int kSteadyReader = 3;
constexpr int kMisstoringReader = 4;     // confirms a write but stores one byte changed
constexpr int kRegisterQualityByte = 24; // edt02_10's word

// Runs the real main window against two simulated readers over TCP, one that stores what it is
// sent and one that does not. Tests that need a reader call ConnectAndFind first; the others use
// the window as it opens.
class UsabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        bus.AddReader({.number = kSteadyReader, .model = Model::PingT, .faults = {}});
        bus.AddReader({.number = kMisstoringReader,
                       .model = Model::PingT,
                       .faults = {.wrongStore = kRegisterQualityByte}});
        // Port 0 lets the system choose a free port, so test runs do not collide; ConnectAndFind
        // asks the bus which one it got.
        ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
    }
    // Searches a range of one number, so the reader found is the one asked for. A failed assertion
    // in here leaves only this helper, and the calling test goes on to its next line.
    void ConnectAndFind(int reader) {
        ui.ConnectTcp(bus.TcpPort());
        ui.Search(reader, reader);
        ASSERT_TRUE(ui.Enabled("Panel2"));
    }
    zel::ParamPage* Page() const { return ui.Find<zel::ParamPage>("tabZEL02"); }
    zel::MessageLog* Log() const { return ui.Find<zel::MessageLog>("FingerMess"); }
    QString Source() const { return ui.Find<QLabel>("lblSource")->text(); }
    // Returns the field numbers, counted from 1 and in ascending order, so that tests can compare
    // them with a plain list. Bold is how the page marks a value not yet written.
    std::vector<int> BoldFields() const {
        std::vector<int> bold;
        for (int i = 1; i <= zel::ParamPage::kFields; ++i)
            if (Page()->Field(i)->font().bold())
                bold.push_back(i);
        return bold;
    }
    // A line that is only partly visible counts as in view, since the rectangles need to touch and
    // not contain one another.
    bool LastLineInView() const {
        const QModelIndex last = Log()->model()->index(Log()->Count() - 1, 0);
        return Log()->viewport()->rect().intersects(Log()->visualRect(last));
    }

    // Members are destroyed in reverse order, so the window and its connection go before the bus
    // they talk to. Keep the bus declared first.
    SimBus bus;
    WindowDriver ui;
};

TEST_F(UsabilityTest, LogCanBeScrolledAndCopiedWhileItsPanelIsStillDisabled) {
    ui.SelectComm(WindowDriver::kTcpItem);
    ui.Type("edtIP", "10.1.1.7"); // no port: refused, with lines saying why
    for (int i = 0; i < 30; ++i)  // more lines than the log shows at once
        ui.Click("btnConnect");
    ASSERT_FALSE(ui.Enabled("Panel2"));
    ASSERT_FALSE(ui.Enabled("GroupBox3"));
    EXPECT_TRUE(Log()->isEnabled());
    ASSERT_TRUE(WindowDriver::WaitFor([&] { return LastLineInView(); }, 2000));

    QScrollBar* bar = Log()->verticalScrollBar();
    // Makes sure there is something to scroll; with a log that fits its view, moving to the top
    // would leave the last line visible and prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    ASSERT_TRUE(bar->isEnabled());
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_FALSE(LastLineInView());
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_TRUE(LastLineInView());
    // Emptied first, so that text left over from earlier cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    // The test selects no line itself, yet Ctrl+C has to copy the newest one.
    QTest::keyClick(Log(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), ui.Log().last());
}

TEST_F(UsabilityTest, LogSitsInItsGroupAndTakesTheHeightAMaximisedWindowAdds) {
    QWidget& window = ui.Window();
    // Both rectangles are mapped to the window's coordinates so that they can be compared, and are
    // worked out anew on each call because the layout changes during the test.
    const auto logRect = [&] { return QRect(Log()->mapTo(&window, QPoint()), Log()->size()); };
    const auto groupRect = [&] {
        auto* group = ui.Find<QWidget>("GroupBox3");
        return QRect(group->mapTo(&window, QPoint()), group->size());
    };
    ASSERT_TRUE(WindowDriver::WaitFor([&] { return groupRect().contains(logRect()); }, 2000));
    const int before = Log()->height();

    window.resize(window.width() + 200, window.height() + 200);
    // The log must gain at least the 200 pixels the window grew by, so nothing else on the page
    // may take a share of them.
    ASSERT_TRUE(WindowDriver::WaitFor([&] { return Log()->height() >= before + 200; }, 2000))
        << Log()->height();
    EXPECT_TRUE(groupRect().contains(logRect()));
    auto* pages = ui.Find<QTabWidget>("pgZEL");
    EXPECT_EQ(pages->height(), zel::TfrmMain::kPageHeight);
    // QRect's bottom is the last row inside it, top + height - 1, so height - 1 means that the
    // pages end flush with the window.
    EXPECT_EQ(pages->geometry().bottom(), window.height() - 1); // no empty band below either

    const QString longLine = "Fix: " + QString(400, 'x');
    // At 405 characters the line is wider than the log can show, so its full text has to be
    // available as the tooltip.
    ui.Window().AddMessage(longLine);
    EXPECT_EQ(Log()->model()->index(Log()->Count() - 1, 0).data(Qt::ToolTipRole), longLine);
}

TEST_F(UsabilityTest, WindowFitsA1366By768Screen) {
    const QSize frame = ui.Window().frameGeometry().size();
    EXPECT_LE(frame.width(), 1366);
    EXPECT_LE(frame.height(), 768);
    // The size hint is checked as well as the present size: a layout whose minimum is larger could
    // not be shrunk to fit the screen.
    EXPECT_LE(ui.Window().minimumSizeHint().width(), 1366);
    EXPECT_LE(ui.Window().minimumSizeHint().height(), 768);

    // The page's status line fits below its fields, in the page's fixed height.
    ui.Window().lblTxDblClick(); // the lamp is on a panel still disabled
    ASSERT_TRUE(WindowDriver::WaitFor(
        [&] { return ui.Find<QLabel>("lblAdvancedMode")->isVisible(); }, 2000));
    // Lets the pending layout work finish, so that the geometries read below are the final ones.
    QApplication::processEvents();
    for (const char* name : {"lblSource", "lblAdvancedMode"}) {
        // geometry() is relative to the parent widget. Comparing it with the page's rectangle and
        // the fields' geometry makes sense only while they share the page as their parent.
        const QRect line = ui.Find<QLabel>(name)->geometry();
        EXPECT_TRUE(Page()->rect().contains(line)) << name;
        for (int i = 1; i <= zel::ParamPage::kFields; ++i)
            EXPECT_FALSE(line.intersects(Page()->Field(i)->geometry())) << name << " " << i;
    }
}

TEST_F(UsabilityTest, AdvancedModeShowsThatItIsOnAndLogsEachSwitch) {
    auto* indicator = ui.Find<QLabel>("lblAdvancedMode");
    // isHidden looks at the label's own flag, whereas isVisible would also be false merely because
    // a parent is not shown.
    EXPECT_TRUE(indicator->isHidden());
    ConnectAndFind(kSteadyReader);
    ui.DoubleClick("lblTx");
    EXPECT_FALSE(indicator->isHidden());
    EXPECT_EQ(indicator->text(), "Advanced mode on");
    EXPECT_EQ(ui.Log().last(), "Advanced mode on");
    ui.DoubleClick("lblTx");
    EXPECT_TRUE(indicator->isHidden());
    EXPECT_EQ(ui.Log().last(), "Advanced mode off");
}

TEST_F(UsabilityTest, DefaultAndBothProfileCommandsEachLogALine) {
    const QTemporaryDir dir;
    const QString profile = dir.filePath("site.json");
    ConnectAndFind(kSteadyReader);
    int mark = ui.LogCount();
    ui.Click("btnDefault");
    EXPECT_EQ(ui.LogSince(mark),
              QStringList{"Default values on the page (advanced fields left as they are), not "
                          "written yet"});
    ui.DoubleClick("lblTx");
    // Taken again because switching to advanced mode logs a line of its own, which would otherwise
    // be counted with the one from the button.
    mark = ui.LogCount();
    ui.Click("btnDefault");
    EXPECT_EQ(ui.LogSince(mark), QStringList{"Default values on the page, not written yet"});

    mark = ui.LogCount();
    ASSERT_TRUE(ui.Window().SaveProfileTo(profile));
    ASSERT_TRUE(ui.Window().LoadProfileFrom(profile));
    // The failed load is part of the count: three commands, three lines, the last of them the
    // refusal.
    EXPECT_FALSE(ui.Window().LoadProfileFrom(dir.filePath("missing.json")));
    const QStringList lines = ui.LogSince(mark);
    ASSERT_EQ(lines.size(), 3) << lines.join(" | ").toStdString();
    EXPECT_TRUE(lines[0].startsWith("Profile saved: " + profile));
    EXPECT_TRUE(lines[1].startsWith("Profile loaded: " + profile));
    EXPECT_TRUE(lines[2].startsWith("Profile refused: ")) << lines[2].toStdString();
}

TEST_F(UsabilityTest, PageNamesItsReaderAndMarksWhatIsNotWrittenUntilAWriteOrReadClearsIt) {
    EXPECT_EQ(Source(), "Not read from a reader");
    EXPECT_FALSE(Page()->Unwritten());
    ConnectAndFind(kSteadyReader);
    ui.Type("edt02_10", "55");
    EXPECT_TRUE(Page()->Unwritten());
    EXPECT_EQ(BoldFields(), std::vector<int>{10});

    ui.Click("btnWrite");
    ASSERT_EQ(ui.Log().last(), "Verified");
    // The page was never read with the Read button here; the write that was verified is enough to
    // name reader 003 as its source.
    EXPECT_EQ(Source(), "From reader 003");
    EXPECT_FALSE(Page()->Unwritten());
    EXPECT_TRUE(BoldFields().empty());

    ui.Type("edt02_05", "999"); // not what a scan measures
    ui.Type("edt02_06", "1");
    ui.Click("btnFPS");
    ASSERT_EQ(ui.Log().last(), "Success !!!");
    // A scan that succeeds does not count as a write, so the two fields stay marked until the read
    // below replaces them with the reader's values.
    EXPECT_TRUE(Page()->Unwritten());
    EXPECT_EQ(BoldFields(), (std::vector<int>{5, 6}));

    ui.Click("btnRead");
    ASSERT_EQ(ui.Log().last(), "Read Parameter Completed");
    EXPECT_FALSE(Page()->Unwritten());
    EXPECT_TRUE(BoldFields().empty());

    ui.StepSpinTo("SpinEdit1", 9); // the same values, now under the reader's new number
    ui.Click("btSetRMNo");
    ASSERT_EQ(ui.Log().last(), "Setting Completed!!");
    // The source follows the reader to its new number without another read.
    EXPECT_EQ(Source(), "From reader 009");
}

TEST_F(UsabilityTest, ASavedProfileNamesTheReaderThePageWasReadFromAndNoneForTypedValues) {
    const QTemporaryDir dir;
    // Saves the page and returns the file's JSON. An unreadable file gives an empty object, which
    // would satisfy the checks for a missing source, so the save is checked in here too.
    const auto saved = [&](const char* name) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(ui.Window().SaveProfileTo(path));
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object()
                                           : QJsonObject();
    };
    ui.Type("edt02_02", "7");
    EXPECT_FALSE(saved("typed.json").contains("source")) << "typed, not connected";
    ConnectAndFind(kSteadyReader);
    EXPECT_FALSE(saved("found.json").contains("source")) << "the reader found, its block not read";
    ui.Click("btnRead");
    ASSERT_EQ(Source(), "From reader 003");
    const QJsonObject read = saved("read.json").value("source").toObject();
    EXPECT_EQ(read.value("reader").toInt(), kSteadyReader);
    EXPECT_FALSE(read.value("model").toString().isEmpty());
    ui.Search(kMisstoringReader, kMisstoringReader); // the panel moves on; the page does not
    // The values are still those of reader 3 although the panel now shows reader 4. The number is
    // kept with the page, and the model is dropped rather than taken from the wrong reader.
    const QJsonObject moved = saved("moved.json").value("source").toObject();
    EXPECT_EQ(moved.value("reader").toInt(), kSteadyReader);
    EXPECT_FALSE(moved.contains("model")) << "the panel's model is another reader's";
}

TEST_F(UsabilityTest, WriteTheReaderStoresDifferentlyStaysMarkedAndALoadedProfileIsMarked) {
    const QTemporaryDir dir;
    const QString profile = dir.filePath("p.json");
    ConnectAndFind(kMisstoringReader);
    ui.Click("btnRead");
    EXPECT_EQ(Source(), "From reader 004");
    ui.Type("edt02_10", "60");
    ui.Click("btnWrite");
    ASSERT_TRUE(ui.Log().last().startsWith("Read back: ")) << ui.Log().last().toStdString();
    EXPECT_TRUE(Page()->Unwritten());
    // The reader confirmed the write but holds something other than 60, so the field must not lose
    // its mark just because the write was answered.
    EXPECT_EQ(BoldFields(), std::vector<int>{10});

    ui.Click("btnRead");
    ASSERT_FALSE(Page()->Unwritten());
    ui.Type("edt02_11", "77");
    ASSERT_TRUE(ui.Window().SaveProfileTo(profile));
    // 77 was saved to the file but never written, so this read puts the reader's own value back in
    // field 11. Loading the file then differs in that one field, and the others in the profile
    // stay unmarked.
    ui.Click("btnRead");
    ASSERT_FALSE(Page()->Unwritten());
    ASSERT_TRUE(ui.Window().LoadProfileFrom(profile));
    EXPECT_TRUE(Page()->Unwritten());
    EXPECT_EQ(BoldFields(), std::vector<int>{11});
}

} // namespace
