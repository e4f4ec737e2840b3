// The window's own controls: spin fields, lamps, advanced mode, defaults, the log and the error
// box, on a window connected to a simulated reader so that every panel is enabled.
#include "TempDir.h"
#include "WindowDriver.h"
#include "helpers/ZelError.h"
#include "sim/SimBus.h"
#include "ui/main/MessageLog.h"
#include "ui/SpinField.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <set>

using zel::sim::Model;
using zel::sim::SimBus;

namespace {

// The edit fields and labels of parameters 3, 4, 8, 9 and 14, which are enabled only in advanced
// mode.
constexpr const char* kAdvanced[] = {"edt02_03", "edt02_04", "edt02_08", "edt02_09", "edt02_14",
                                     "lbl02_03", "lbl02_04", "lbl02_08", "lbl02_09", "lbl02_14"};

class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        bus.AddReader({.number = 3, .model = Model::PingT, .faults = {}});
        ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
    }
    // Kept out of SetUp because some tests begin with a disabled panel. A failed ASSERT here ends
    // this helper only, and the calling test runs on.
    void ConnectAndFind() {
        ui.ConnectTcp(bus.TcpPort());
        ui.Search(3, 3);
        ASSERT_TRUE(ui.Enabled("Panel2"));
    }
    QTimer* Timer1() const { return ui.Find<QTimer>("Timer1"); }

    // The bus must outlive the window connected to it; members are destroyed in reverse order, so
    // it stays first.
    SimBus bus;
    WindowDriver ui;
};

// Asks the style where it draws the button and clicks its centre, so the test depends on no fixed
// pixel position. The option has to name both buttons and the frame, since the style computes the
// rectangle from them.
void ClickSpinButton(zel::SpinField* spin, QStyle::SubControl button) {
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.frame = true;
    const QRect r = spin->style()->subControlRect(QStyle::CC_SpinBox, &option, button, spin);
    QTest::mouseClick(spin, Qt::LeftButton, {}, r.center());
}

} // namespace

TEST_F(WidgetsTest, SpinFieldsRefuseEditingAndStepWithinOneTo255) {
    ConnectAndFind();
    // A known clipboard text serves both ways: a paste that worked would change the field, and a
    // cut that worked would replace "77".
    QGuiApplication::clipboard()->setText("77");
    for (const char* name : {"schstr", "schend", "edtMNO", "SpinEdit1"}) {
        SCOPED_TRACE(name);
        auto* spin = ui.Find<zel::SpinField>(name);
        spin->SetValue(1);
        QTest::keyClicks(spin, "42");
        QTest::keyClick(spin, Qt::Key_Backspace);
        QTest::keyClick(spin, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(spin, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(spin->text(), "1");
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "77");

        // From 1 the value goes up to 2, then down to 1, and the second Down finds the lower limit
        // and changes nothing.
        QTest::keyClick(spin, Qt::Key_Up);
        EXPECT_EQ(spin->Value(), 2);
        QTest::keyClick(spin, Qt::Key_Down);
        QTest::keyClick(spin, Qt::Key_Down);
        EXPECT_EQ(spin->Value(), 1);
        ClickSpinButton(spin, QStyle::SC_SpinBoxUp);
        EXPECT_EQ(spin->Value(), 2);

        // Values set from code are clamped too: 300 becomes 255 and 0 becomes 1.
        spin->SetValue(300);
        EXPECT_EQ(spin->text(), "255");
        QTest::keyClick(spin, Qt::Key_Up);
        EXPECT_EQ(spin->Value(), 255);
        spin->SetValue(0);
        EXPECT_EQ(spin->Value(), 1);
    }
}

TEST_F(WidgetsTest, LampsToggleForEveryFrameAndTheTimerPutsThemOut) {
    // With the timer stopped nothing but traffic changes the lamps, so the colours checked below
    // do not depend on timing.
    Timer1()->stop();
    EXPECT_EQ(ui.LampColor("lblTx"), zel::kLampOlive);
    EXPECT_EQ(ui.LampColor("lblRx"), zel::kLampGreen);
    ConnectAndFind(); // one probe out, one reply in
    EXPECT_EQ(ui.LampColor("lblTx"), zel::kLampYellow);
    EXPECT_EQ(ui.LampColor("lblRx"), zel::kLampLime);

    // Starting the timer begins a full interval, so the first tick comes after about one kTimerMs;
    // the second period is slack for a slow machine.
    Timer1()->start();
    EXPECT_TRUE(WindowDriver::WaitFor([&] { return ui.LampColor("lblTx") == zel::kLampOlive; },
                                      2 * zel::TfrmMain::kTimerMs));
    EXPECT_EQ(ui.LampColor("lblRx"), zel::kLampGreen);

    Timer1()->stop();
    // Each frame toggles its lamp, so two frames take it from idle to lit and back to idle.
    ui.Click("btnRead"); // two frames each way: lit and out again
    EXPECT_EQ(ui.LampColor("lblTx"), zel::kLampOlive);
    EXPECT_EQ(ui.LampColor("lblRx"), zel::kLampGreen);
}

TEST_F(WidgetsTest, DoubleClickOnTransmitLampSwitchesAdvancedFieldsOnlyOnAnEnabledPanel) {
    // Not connected yet, so the panel is disabled and the double click must change nothing.
    ui.DoubleClick("lblTx");
    for (const char* name : kAdvanced)
        EXPECT_FALSE(ui.Enabled(name)) << name;

    ConnectAndFind();
    ui.DoubleClick("lblTx");
    for (const char* name : kAdvanced)
        EXPECT_TRUE(ui.Enabled(name)) << name;
    // Parameter 5 is not an advanced one and stays enabled in both modes.
    EXPECT_TRUE(ui.Enabled("edt02_05"));
    ui.DoubleClick("lblTx");
    for (const char* name : kAdvanced)
        EXPECT_FALSE(ui.Enabled(name)) << name;
    EXPECT_TRUE(ui.Enabled("edt02_05"));
}

TEST_F(WidgetsTest, DefaultButtonRestoresTheEditableFieldsAndLeavesGreyedOnesAlone) {
    ConnectAndFind();
    const auto field = [](int i) { return QString::asprintf("edt02_%.2d", i).toStdString(); };
    // Entry i - 1 belongs to field i: "200" is the default of edt02_05.
    const QStringList defaults{"0",  "5", "0", "17", "200", "40", "3", "300", "0", "40",
                               "30", "0", "0", "0",  "1",   "0",  "0", "0",   "0"};
    const std::set<int> advanced{3, 4, 8, 9, 14};
    // Advanced mode is needed while typing, as a disabled field takes no keys; it is switched off
    // again before the defaults are asked for.
    ui.DoubleClick("lblTx");
    for (int i = 1; i <= 19; ++i)
        ui.Type(field(i).c_str(), "9");
    ui.DoubleClick("lblTx");
    ui.Click("btnDefault");
    // Field 5 goes from "9" to "200", while field 3 is greyed and keeps its "9".
    for (int i = 1; i <= 19; ++i)
        EXPECT_EQ(ui.Text(field(i).c_str()), advanced.count(i) ? "9" : defaults[i - 1]) << i;
    EXPECT_FALSE(ui.Enabled("edt02_08"));

    // With the advanced fields enabled the same button restores all 19.
    ui.DoubleClick("lblTx");
    ui.Click("btnDefault");
    for (int i = 1; i <= 19; ++i)
        EXPECT_EQ(ui.Text(field(i).c_str()), defaults[i - 1]) << i;
}

TEST_F(WidgetsTest, LogKeepsTheLast10000LinesWithTheLastSelectedAndClearsFromItsMenu) {
    ConnectAndFind(); // the log lies on the right panel
    for (int i = 0; i <= zel::MessageLog::kMaxLines; ++i)
        ui.Window().AddMessage(QString("line %1").arg(i));
    auto* log = ui.Find<zel::MessageLog>("FingerMess");
    EXPECT_EQ(log->Count(), zel::MessageLog::kMaxLines);
    EXPECT_EQ(log->Line(0), "line 1");
    EXPECT_EQ(log->Line(log->Count() - 1), "line 10000");
    EXPECT_EQ(log->currentIndex().row(), zel::MessageLog::kMaxLines - 1);
    EXPECT_TRUE(log->selectionModel()->isRowSelected(log->Count() - 1));

    // A scroll area receives its mouse and menu events through the viewport, so the event goes
    // there, with the position in both local and global coordinates.
    const QPoint at(10, 10);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, log->viewport()->mapToGlobal(at));
    QApplication::sendEvent(log->viewport(), &menuEvent);
    auto* menu = ui.Find<QMenu>("popMenu1");
    ASSERT_TRUE(WindowDriver::WaitFor([&] { return menu->isVisible(); }, 1000));
    auto* clearAll = ui.Find<QAction>("C1");
    EXPECT_EQ(clearAll->text(), "&Clear All");
    // actionGeometry is in the menu's own coordinates, which are those mouseClick expects.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(clearAll).center());
    EXPECT_EQ(log->Count(), 0);
}

// The backstop for a failure raised outside the window's handlers.
TEST_F(WidgetsTest, FailureEscapingAnEventIsShownInTheErrorBoxAndTheProgramGoesOn) {
    // Throws for every event it gets, so the exception leaves through the application's event
    // delivery and not through a handler of the window.
    class Failing : public QObject {
    public:
        bool event(QEvent*) override { throw zel::ZelError("boom"); }
    } failing;
    QEvent event(QEvent::User);
    QApplication::sendEvent(&failing, &event);
    // The second failure must get its own box, which shows that the first did not end event
    // handling.
    QApplication::sendEvent(&failing, &event);
    EXPECT_EQ(ui.ErrorBoxes(), (QStringList{"boom", "boom"}));
}

TEST_F(WidgetsTest, SavedLogHoldsEveryLineWithTheTimeItWasAdded) {
    ConnectAndFind();
    ui.Window().AddMessage("first");
    ui.Window().AddMessage("second, with ünïcode");
    auto* log = ui.Find<zel::MessageLog>("FingerMess");
    const QString path = QString::fromStdString(TestTempPath("log.txt"));
    ASSERT_TRUE(log->Save(path, nullptr));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // The line break after the last entry would give an empty piece; skipping it lets the line
    // count equal the log's.
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), log->Count());
    // A date, a time with milliseconds, two spaces, then the text, which is captured and compared
    // with the log's own line.
    const QRegularExpression stamped(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}  (.*)$)");
    for (int i = 0; i < lines.size(); ++i) {
        const auto m = stamped.match(lines[i]);
        ASSERT_TRUE(m.hasMatch()) << lines[i].toStdString();
        EXPECT_EQ(m.captured(1), log->Line(i));
    }
    // The stamp holds only single spaces, so the first double space is where the text begins, and
    // the part from there on must have come through UTF-8 unchanged.
    EXPECT_EQ(lines.last().section("  ", 1), QString("second, with ünïcode"));
    EXPECT_NE(ui.Find<QAction>("SaveLog"), nullptr);

    QString error;
    // A file that cannot be created must give false and a reason, not an exception.
    EXPECT_FALSE(log->Save("/nonexistent-dir/log.txt", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(WidgetsTest, HomeEndAndTheWheelStepSpinFieldsAndEnterPressesWhatHasTheFocus) {
    ui.SelectComm(WindowDriver::kTcpItem);
    // Address and port go into one field, separated by a comma.
    ui.Type("edtIP", QString("127.0.0.1,%1").arg(bus.TcpPort()));
    QTest::keyClick(ui.Find("edtIP"), Qt::Key_Return);
    // The choice of connection is locked while a link is open, so a disabled box shows that Return
    // in the address field connected.
    EXPECT_FALSE(ui.Enabled("cbxComm")); // connected

    for (const char* name : {"schstr", "schend"}) {
        SCOPED_TRACE(name);
        auto* spin = ui.Find<zel::SpinField>(name);
        QTest::keyClick(spin, Qt::Key_End);
        EXPECT_EQ(spin->Value(), 255);
        QTest::keyClick(spin, Qt::Key_Home);
        EXPECT_EQ(spin->Value(), 1);
        spin->setFocus();
        const QPointF at = spin->rect().center();
        // Qt counts wheel turns in eighths of a degree and 120 is one notch, so the value goes
        // from 1 to 2.
        QWheelEvent up(at, spin->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(spin, &up);
        EXPECT_EQ(spin->Value(), 2);
    }
    // Both fields stand at 2 here. The end moves first, so the range goes from 2-2 to 2-3 to 3-3
    // and the start never passes the end.
    ui.StepSpinTo("schend", 3);
    ui.StepSpinTo("schstr", 3);
    QWidget* start = ui.Find("TestMach");
    start->setFocus();
    // Return on the focused button must start the search just as a click does, and it finds reader
    // 3.
    QTest::keyClick(start, Qt::Key_Return);
    EXPECT_EQ(ui.Log().last(), "Find KR300T [003] !!");
}
