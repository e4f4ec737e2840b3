// The site view's Watch through the real window: the selected readers probed a round every
// interval until Stop, their counters moving in the watch pane, a lossy reader's loss shown
// with a margin that holds it, and the plot drawing the reader chosen in the pane's table.
#include "SiteFixture.h"
#include "ui/site/LinkPlot.h"
#include "ui/site/WatchPane.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>

using site_test::SiteTest;
using zel::SiteView;
using zel::WatchPane;

namespace {

// The pane's last counters of `reader`.
std::optional<zel::commission::WatchReader> Counters(const WatchPane& pane, int reader) {
    for (const zel::commission::WatchTick& t : pane.Last())
        for (const zel::commission::WatchReader& r : t.readers)
            if (r.reader == reader)
                return r;
    return std::nullopt;
}

double MostLost(const zel::LinkPlot& plot) {
    double most = 0;
    for (const zel::LinkPoint& p : plot.Points())
        most = std::max(most, p.lostPct);
    return most;
}

} // namespace

TEST_F(SiteTest, WatchCountsTheSelectedReadersUntilStopAndPlotsTheChosenOne) {
    constexpr int kRounds = 16;
    SiteView& site = Scanned("1-12");
    bus.SetFaults(5, {.seed = 3, .loss = 0.5}); // its cable goes bad after the scan
    site.SelectReaders({3, 5});
    WatchPane& pane = site.WatchView();
    pane.findChild<QSpinBox*>("watchInterval")->setValue(100);
    auto* watch = site.findChild<QPushButton*>("siteWatchButton");
    ASSERT_TRUE(watch && watch->isEnabled());
    QTest::mouseClick(watch, Qt::LeftButton);
    ASSERT_TRUE(site.Working());
    EXPECT_EQ(site.findChild<QTabWidget*>("sitePanes")->currentWidget(), &pane);
    EXPECT_TRUE(pane.StopButton().isEnabled());
    ASSERT_TRUE(WindowDriver::WaitFor(
        [&] {
            const auto lossy = Counters(pane, 5);
            return lossy && lossy->sent >= kRounds;
        },
        site_test::kJobLimitMs));
    EXPECT_FALSE(Counters(pane, 7)) << "not selected, not watched";
    const auto sound = Counters(pane, 3);
    const auto lossy = Counters(pane, 5);
    ASSERT_TRUE(sound && lossy);
    EXPECT_EQ(sound->Lost(), 0u);
    EXPECT_GT(lossy->Lost(), 0u);
    EXPECT_LE(lossy->Margin().lowPct, 50);
    EXPECT_GE(lossy->Margin().highPct, 50);
    EXPECT_EQ(pane.Table().rowCount(), 2);

    // The plot draws a point a round for the reader chosen in the table: 3 loses none, 5 some.
    zel::LinkPlot& plot = pane.Plot();
    EXPECT_GE(plot.Points().size(), static_cast<size_t>(kRounds) - 1);
    EXPECT_EQ(MostLost(plot), 0);
    pane.Table().selectRow(1);
    EXPECT_GT(MostLost(plot), 0);
    EXPECT_FALSE(plot.grab().isNull());

    QTest::mouseClick(&pane.StopButton(), Qt::LeftButton);
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_FALSE(pane.StopButton().isEnabled());
    EXPECT_TRUE(site.Summary().startsWith("Watch: ")) << site.Summary().toStdString();
    EXPECT_TRUE(site.Summary().endsWith("(stopped)")) << site.Summary().toStdString();
    const QString log = site.LogLines().join('\n');
    EXPECT_TRUE(log.contains(QStringLiteral("reader 005: sent %1").arg(Counters(pane, 5)->sent)))
        << log.toStdString();
    EXPECT_TRUE(watch->isEnabled());
}

TEST_F(SiteTest, WatchWithNothingScannedIsRefusedAndSaysWhy) {
    SiteView& site = Open();
    EXPECT_FALSE(site.findChild<QPushButton*>("siteWatchButton")->isEnabled());
    EXPECT_FALSE(site.StartWatch());
    EXPECT_TRUE(site.LogLines().join('\n').contains("Watch refused: scan first"));
    EXPECT_FALSE(site.Working());
}
