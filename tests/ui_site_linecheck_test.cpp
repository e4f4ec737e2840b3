// The site view's Line check… on a bus: readers at another line found over a pseudo-terminal
// with the window live meanwhile, and a plain TCP converter refused before anything is sent.
#include "SiteFixture.h"
#include "WindowDriver.h"
#include "sim/SimBus.h"
#include "ui/site/SiteView.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

using zel::SiteView;
using zel::sim::Model;
using zel::sim::SimBus;

namespace {

// Drives the site view's line check and judges it from two sides: the last line of the view's log,
// and the requests the simulated bus recorded. The two tests that need a serial line build their
// own SimBus on a pseudo-terminal, while the refusal of plain TCP uses the fixture's bus.
class SiteLineCheckTest : public site_test::SiteTest {};

// Takes the byte at index 4 as the command, so a recorded request must hold at least five bytes.
// The cast keeps 0x88 at 136 even where the byte type is signed. A set drops repeats, so the
// number of probes is not tested.
std::set<int> CommandsHeard(SimBus& bus) {
    std::set<int> commands;
    for (const zel::Bytes& r : bus.Requests())
        commands.insert(static_cast<uint8_t>(r[4]));
    return commands;
}

// QStringList::last() must not be called on an empty list, hence the guard for a log without
// lines.
QString LastLine(const SiteView& site) {
    const QStringList lines = site.LogLines();
    return lines.isEmpty() ? QString() : lines.last();
}

} // namespace

TEST_F(SiteLineCheckTest, FindsTheReadersAtTheirLineFromTheBusListsMenuAndKeepsTheWindowLive) {
    SimBus serial;
    serial.AddReader({.number = 6, .model = Model::Both, .faults = {}});
    ASSERT_TRUE(serial.OpenPty()) << serial.ErrorText();
    serial.SetLineTiming(true);
    serial.SetReaderLine(*zel::sim::ParseLine("38400,8O1"));
    const QString device = QString::fromStdString(serial.PtyPath());
    SiteView& site = Open({device});
    // No reader was added at 5, so the log line must name 6 alone.
    site.findChild<QLineEdit*>("siteNumbers")->setText("5-6");
    auto* check = site.findChild<QAction*>("siteLineCheck");
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(site.findChild<QListWidget*>("siteBuses")->actions().contains(check))
        << "on the bus list's menu";
    check->trigger();
    EXPECT_TRUE(site.Working());
    // Asked before AwaitIdle, while the check still holds the view; afterwards a scan could start.
    EXPECT_FALSE(site.StartScan()) << "one job at a time";
    EXPECT_TRUE(AwaitIdle(site));
    EXPECT_EQ(LastLine(site), "Line check of " + device +
                                  ": reader 6 answers at 38400 8O1; the line is back at 9600 8N2");
    // Equality rather than inclusion: a single request with any other command fails the test.
    EXPECT_EQ(CommandsHeard(serial), (std::set<int>{0x88, 0x49})) << "probes only";
}

TEST_F(SiteLineCheckTest, RefusesAPlainTcpConverterAndSaysToUseRfc2217) {
    SiteView& site = Open();
    site.findChild<QLineEdit*>("siteNumbers")->setText("3");
    EXPECT_FALSE(site.StartLineCheck(Port()));
    EXPECT_FALSE(site.Working());
    EXPECT_TRUE(LastLine(site).contains("Line check refused: " + Port() +
                                        ": a plain TCP connection cannot set the converter's "
                                        "serial line"))
        << LastLine(site).toStdString();
    EXPECT_TRUE(LastLine(site).contains("rfc2217://127.0.0.1:" + QString::number(bus.TcpPort())));
    EXPECT_TRUE(bus.Requests().empty()) << "nothing sent";
}

TEST_F(SiteLineCheckTest, RefusesTheWholeRangeOfNumbersThatWouldTakeMinutes) {
    SimBus serial;
    ASSERT_TRUE(serial.OpenPty()) << serial.ErrorText();
    const QString device = QString::fromStdString(serial.PtyPath());
    SiteView& site = Open({device});
    site.findChild<QLineEdit*>("siteNumbers")->setText("1-255");
    // 255 numbers at 32 settings would be 8160 probes; the limit of 20 numbers caps it at 640.
    EXPECT_FALSE(site.StartLineCheck(device));
    EXPECT_EQ(LastLine(site),
              "Line check refused: give at most 20 numbers (each is probed at all 32 settings)");
    EXPECT_TRUE(serial.Requests().empty());
}
