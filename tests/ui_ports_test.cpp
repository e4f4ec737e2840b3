// The window and the serial ports: the device behind each COM entry, why a port will not open,
// the "Serial ports…" dialog and its remembered choices, and what the window remembers.
#include "PtyPair.h"
#include "TempDir.h"
#include "WindowDriver.h"
#include "comm/PortMap.h"
#include "ports/PortChoices.h"
#include "ports/PortWatcher.h"
#include "ui/main/PortsDialog.h"
#include "ui/SpinField.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Positions in the dialog's lstPorts tree. Row() searches the first one and the tests read the
// others by number, so a column moved in the dialog has to be moved here too.
constexpr int kPortColumn = 0;
constexpr int kComColumn = 1;
constexpr int kStateColumn = 2;
constexpr int kStableColumn = 3;

// COM1 points at a symlink to a live pseudo-terminal and COM2 at a path nothing creates, both
// through the environment. The tests build their windows in the body, after SetUp has set those
// variables and emptied the port map and the settings file. A test about remembering builds two
// windows in turn on the same settings path, the first in its own scope so that it is gone before
// the second starts.
class PortsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(adapter.ok());
        // A link left by an aborted run has to go first: create_symlink throws when the name
        // exists, while remove accepts a missing one.
        fs::remove(link);
        fs::create_symlink(adapter.path(), link);
        ::setenv("ZEL_COM1", link.c_str(), 1);
        ::setenv("ZEL_COM2", missing.c_str(), 1);
        // The map belongs to the process, not to a window, so a device chosen in one test would
        // otherwise still hold in the next.
        zel::TPortMap::Clear();
        QFile::remove(settings);
    }
    void TearDown() override {
        ::unsetenv("ZEL_COM1");
        ::unsetenv("ZEL_COM2");
        zel::TPortMap::Clear();
        // Removes the symlink itself, not the terminal it points to.
        fs::remove(link);
    }

    // Entries count from 0: item 0 is COM1 and item 1 is COM2.
    static QString Tip(const WindowDriver& ui, int item) {
        return ui.Find<QComboBox>("cbxComm")->itemData(item, Qt::ToolTipRole).toString();
    }
    // Opens "Serial ports…" with a right click on the port list, as a user would.
    static zel::PortsDialog* OpenPortsDialog(WindowDriver& ui) {
        auto* combo = ui.Find<QComboBox>("cbxComm");
        const QPoint at(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, combo->mapToGlobal(at));
        QApplication::sendEvent(combo, &event);
        auto* menu = ui.Find<QMenu>("popComm");
        // The action's rectangle, used for the click below, is reliable only once the menu is laid
        // out on screen. A menu that stays hidden for a second gives nullptr, which the callers
        // assert on.
        if (!WindowDriver::WaitFor([&] { return menu->isVisible(); }, 1000))
            return nullptr;
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(ui.Find<QAction>("SerialPorts")).center());
        zel::PortsDialog* dialog = nullptr;
        // The lookup is repeated on each poll because the dialog need not exist yet when the click
        // returns.
        WindowDriver::WaitFor(
            [&] {
                dialog = ui.Window().findChild<zel::PortsDialog*>("frmPorts");
                return dialog && dialog->isVisible();
            },
            1000);
        return dialog;
    }
    // Matches the whole text of the port column and gives nullptr when no row has it, so the
    // result also serves as a condition to wait for.
    static QTreeWidgetItem* Row(QTreeWidget* list, const std::string& port) {
        const auto found =
            list->findItems(QString::fromStdString(port), Qt::MatchExactly, kPortColumn);
        return found.isEmpty() ? nullptr : found.first();
    }

    PtyPair adapter;
    const std::string link = TestTempPath("ui-com1");
    const std::string missing = TestTempPath("no-such-adapter");
    const QString settings = QString::fromStdString(TestTempPath("ui-settings/zel-setup.conf"));
};

TEST_F(PortsTest, EachComEntryHintNamesTheDeviceBehindIt) {
    WindowDriver ui;
    const QString com1 = Tip(ui, 0);
    EXPECT_TRUE(com1.startsWith(QString::fromStdString("COM1: " + link + " = " + adapter.path())))
        << com1.toStdString();
    EXPECT_TRUE(com1.contains("set by $ZEL_COM1")) << com1.toStdString();
    EXPECT_TRUE(Tip(ui, 1).startsWith(QString::fromStdString("COM2: " + missing + ", not present")))
        << Tip(ui, 1).toStdString();
    EXPECT_FALSE(com1.contains("Will not open")) << com1.toStdString();
    // The log is disabled while disconnected, so the hint carries the fix too.
    EXPECT_TRUE(Tip(ui, 1).contains(
        QString::fromStdString("\nWill not open: " + missing + " does not exist\nFix: plug in")))
        << Tip(ui, 1).toStdString();
    // The closed combo box shows the hint of the selected entry, so it has to change along with
    // the selection.
    EXPECT_EQ(ui.Find<QComboBox>("cbxComm")->toolTip(), com1);
    ui.SelectComm(1);
    EXPECT_EQ(ui.Find<QComboBox>("cbxComm")->toolTip(), Tip(ui, 1));
}

// Two ways to fail, a path that does not exist and an ordinary file, each with its own cause and
// advice. Both start from a fresh window, so the log holds this connect alone.
TEST_F(PortsTest, AFailedSerialConnectLogsTheCauseAndTheFix) {
    struct Case {
        std::string device;
        QString cause;
        QString fix;
    };
    const std::string notes = TestTempPath("notes.txt");
    // Opening for writing creates the empty file, and the temporary QFile closes it again at the
    // end of the statement.
    QFile(QString::fromStdString(notes)).open(QIODevice::WriteOnly);
    // The fix texts are only beginnings: the list of existing ports that follows depends on the
    // machine. The loop looks for just one name in it, the fixture's link.
    const Case cases[] = {
        {missing, QString::fromStdString("Cause: " + missing + " does not exist"),
         "Fix: plug in the adapter, or choose another port (ports that exist: "},
        {notes, QString::fromStdString("Cause: " + notes + " is not a device"),
         "Fix: choose a serial port (ports that exist: "},
    };
    for (const Case& c : cases) {
        ::setenv("ZEL_COM2", c.device.c_str(), 1);
        WindowDriver ui;
        ui.SelectComm(1);
        ui.Click("btnConnect");
        const QStringList log = ui.Log();
        // Stops the test here on a wrong count, since the checks below index four lines.
        ASSERT_EQ(log.size(), 4) << log.join('|').toStdString();
        EXPECT_EQ(log[0], "COM2 is Opened!!");
        EXPECT_TRUE(log[1].startsWith(QString::fromStdString("COM2 (" + c.device + "): ")));
        EXPECT_EQ(log[2], c.cause);
        EXPECT_TRUE(log[3].startsWith(c.fix)) << log[3].toStdString();
        EXPECT_TRUE(log[3].contains(QString::fromStdString(link))) << log[3].toStdString();
    }
}

TEST_F(PortsTest, TheDialogListsThePortsWithTheirStateAndSaysThatZelComWins) {
    WindowDriver ui;
    auto* popMenu1 = ui.Find<QMenu>("popMenu1");
    EXPECT_EQ(popMenu1->actions().first()->text(), "&Clear All");
    EXPECT_TRUE(popMenu1->actions().contains(ui.Find<QAction>("SerialPorts")));
    EXPECT_EQ(ui.Find<QAction>("SerialPorts")->text(), "Serial ports…");

    zel::PortsDialog* dialog = OpenPortsDialog(ui);
    ASSERT_NE(dialog, nullptr);
    auto* list = dialog->findChild<QTreeWidget*>("lstPorts");
    EXPECT_EQ(list->headerItem()->text(kComColumn), "COM");
    EXPECT_EQ(list->headerItem()->text(kStateColumn), "State");
    EXPECT_EQ(list->headerItem()->text(kStableColumn), "Stable name");
    // COM1's row goes by the link's path, as $ZEL_COM1 gives it, not by the terminal behind it.
    const QTreeWidgetItem* row = Row(list, link);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(kComColumn), "COM1");
    EXPECT_EQ(row->text(kStateColumn), "OK");
    const auto* note = dialog->findChild<QLabel*>("lblCom1Environment");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text().toStdString(),
              "$ZEL_COM1 is set to " + link + ": COM1 uses it, whatever is chosen here.");
    dialog->reject();
}

// $ZEL_COM2 is removed first because a variable would win over the choice. The choice must then
// show in three places: the port map at once, the settings file after the window is gone, and a
// second window's map.
TEST_F(PortsTest, ADeviceChosenForComTwoIsUsedAndRememberedByTheNextWindow) {
    ::unsetenv("ZEL_COM2");
    {
        WindowDriver ui(settings);
        zel::PortsDialog* dialog = OpenPortsDialog(ui);
        ASSERT_NE(dialog, nullptr);
        auto* choice = dialog->findChild<QComboBox*>("cbxCom2Device");
        // findData compares the device path stored with the item, not the text shown, and gives -1
        // when the device is not offered.
        const int item = choice->findData(QString::fromStdString(link));
        ASSERT_GE(item, 0);
        choice->setCurrentIndex(item);
        dialog->accept();
        EXPECT_EQ(zel::TPortMap::Get(2), link);
        EXPECT_TRUE(Tip(ui, 1).contains("as chosen under Serial ports…"))
            << Tip(ui, 1).toStdString();
    }
    // Only COM2 is stored: COM1's device came from the environment and was not chosen.
    EXPECT_EQ(zel::commission::LoadPortChoices(settings),
              (zel::commission::PortChoices{{2, QString::fromStdString(link)}}));

    zel::TPortMap::Clear(); // a new run
    WindowDriver next(settings);
    EXPECT_EQ(zel::TPortMap::Get(2), link);
    next.SelectComm(1);
    next.Click("btnConnect");
    EXPECT_EQ(next.Log(), QStringList{"Open COM2 .."});
    next.Click("btnDisconnect");
}

// The dialog is built without a window, on a private folder in place of the system's serial
// directory, so the test can plug in a device by adding a link under by-id.
TEST_F(PortsTest, TheDialogFollowsAnAdapterPluggedInAndKeepsTheChoicesMade) {
    const fs::path serial = TestTempPath("ui-serial");
    fs::create_directories(serial / "by-id");
    zel::commission::DiscoveryOptions options;
    options.serialDir = QString::fromStdString(serial.string());
    zel::PortsDialog dialog(options, nullptr);
    auto* list = dialog.findChild<QTreeWidget*>("lstPorts");
    auto* com1 = dialog.findChild<QComboBox*>("cbxCom1Device");
    // Chosen before the new device appears, so that the refilled list has a choice to lose.
    com1->setCurrentIndex(com1->findData(QString::fromStdString(link)));

    PtyPair plugged;
    ASSERT_TRUE(plugged.ok());
    const std::string byId = (serial / "by-id" / "usb-ZEL_Plugged_0042-if00-port0").string();
    fs::create_symlink(plugged.path(), byId);
    // Two rescan periods, because a device that arrives just after one scan is seen only by the
    // next.
    const bool listed = WindowDriver::WaitFor([&] { return Row(list, plugged.path()); },
                                              zel::commission::PortWatcher::kRescanMs * 2);
    // Cleaned up before the assertion, so a failure leaves no folder behind. The checks below do
    // not wait, so they see the list as it was last filled.
    fs::remove_all(serial);
    ASSERT_TRUE(listed);
    EXPECT_EQ(Row(list, plugged.path())->text(kStableColumn), "usb-ZEL_Plugged_0042-if00-port0");
    EXPECT_EQ(com1->currentData().toString().toStdString(), link);
    // A device with a stable name is chosen by it, so the choice survives re-plugging.
    auto* com2 = dialog.findChild<QComboBox*>("cbxCom2Device");
    com2->setCurrentIndex(com2->findData(QString::fromStdString(byId)));
    // Catches both -1, when findData found nothing, and the first entry.
    EXPECT_GE(com2->currentIndex(), 1);
    EXPECT_EQ(dialog.Choices(), (zel::commission::PortChoices{{1, QString::fromStdString(link)},
                                                              {2, QString::fromStdString(byId)}}));
}

TEST_F(PortsTest, TheWindowStartsAsItWasLeft) {
    {
        WindowDriver ui(settings);
        ui.SelectComm(WindowDriver::kTcpItem);
        ui.Type("edtIP", "10.0.0.9,4001");
        // The range is set while connected; its fields are disabled now.
        ui.Find<zel::SpinField>("schstr")->SetValue(5);
        // 5 and 12 both differ from the default of 1, so finding them again proves they were
        // restored.
        ui.Find<zel::SpinField>("schend")->SetValue(12);
        ui.Window().move(40, 30);
    }
    WindowDriver ui(settings);
    EXPECT_EQ(ui.Find<QComboBox>("cbxComm")->currentIndex(), WindowDriver::kTcpItem);
    EXPECT_TRUE(ui.Enabled("edtIP"));
    EXPECT_EQ(ui.Text("edtIP"), "10.0.0.9,4001");
    EXPECT_EQ(ui.Spin("schstr"), 5);
    EXPECT_EQ(ui.Spin("schend"), 12);
    EXPECT_EQ(ui.Window().pos(), QPoint(40, 30));
}

TEST_F(PortsTest, AMissingUnreadableOrCorruptSettingsFileGivesTheDefaults) {
    // One block of binary noise, one with readable keys but values out of reach, such as
    // searchEnd=999, and one with words where numbers belong. The noise needs an explicit length
    // because it starts with a zero byte, where a plain C string would end.
    const QByteArray contents[] = {
        QByteArray("\x00\x01\xff[window\nconnection=\x02\n\xfe", 24),
        "[window]\nconnection=7\ntcp=@ByteArray(x)\nsearchStart=0\nsearchEnd=999\n"
        "position=@Point(99999 99999)\n",
        "[window]\nconnection=two\nsearchStart=-3\nposition=here\n",
    };
    const auto expectDefaults = [&](const char* what) {
        SCOPED_TRACE(what);
        WindowDriver ui(settings);
        EXPECT_EQ(ui.Find<QComboBox>("cbxComm")->currentIndex(), 0);
        EXPECT_FALSE(ui.Enabled("edtIP"));
        EXPECT_EQ(ui.Text("edtIP"), zel::TfrmMain::kDefaultAddress);
        EXPECT_EQ(ui.Spin("schstr"), 1);
        EXPECT_EQ(ui.Spin("schend"), 1);
        EXPECT_TRUE(ui.ErrorBoxes().isEmpty());
    };
    // SetUp has deleted the file, so this first pass finds none.
    expectDefaults("missing");
    for (const QByteArray& content : contents) {
        QFile f(settings);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        // Closing flushes the content to disk before the window reads it.
        f.close();
        expectDefaults(content.constData());
    }
    // The file has to make way, since a directory cannot be created under a name that a file
    // holds.
    QFile::remove(settings);
    fs::create_directories(settings.toStdString()); // a folder where the file should be
    expectDefaults("unreadable");
    // QFile::remove in SetUp does not delete a folder, so it would stay in the way of later tests.
    fs::remove_all(settings.toStdString());
}

} // namespace
