// A newcomer finds the way: the site view's button and the first start's hint in the main
// window, panels that keep their size when the window is maximised, and a site view that works
// from the keyboard (Tab follows the work, the table one stop, the map's cells by arrows) and
// whose tooltips say each thing once and hold what a cell cuts.
#include "SiteFixture.h"
#include "WindowDriver.h"
#include "ui/site/BusMapWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QHelpEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

TEST(FindableTest, TheFirstStartHintsAtTheSiteViewOnceAndItsButtonWorksBeforeAReaderIsFound) {
    const QTemporaryDir dir;
    const QString settings = dir.filePath("zel-setup.conf");
    {
        WindowDriver first(settings);
        EXPECT_EQ(first.Log(), QStringList{zel::TfrmMain::kFirstStartHint});
        auto* button = first.Find<QToolButton>("btnSite");
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(first.Enabled("Panel2"));
        EXPECT_TRUE(button->isVisible() && button->isEnabled());
        EXPECT_TRUE(button->toolTip().contains("Ctrl+B")) << button->toolTip().toStdString();
        // Beside the four operation buttons, after Default.
        QWidget& w = first.Window();
        const QRect site(button->mapTo(&w, QPoint()), button->size());
        auto* def = first.Find<QWidget>("btnDefault");
        const QRect defRect(def->mapTo(&w, QPoint()), def->size());
        EXPECT_EQ(site.top(), defRect.top());
        EXPECT_GT(site.left(), defRect.right());
        first.Click("btnSite");
        ASSERT_NE(first.Window().Site(), nullptr);
        EXPECT_TRUE(first.Window().Site()->isVisible());
    }
    WindowDriver again(settings);
    EXPECT_TRUE(again.Log().isEmpty()) << "only the first start";
}

TEST(FindableTest, AMaximisedWindowKeepsItsGroupsAtTheirHeightAndGivesTheRestToTheLog) {
    WindowDriver ui;
    const int log = ui.Find<QWidget>("FingerMess")->height();
    ui.Window().resize(1366, 740);
    ASSERT_TRUE(WindowDriver::WaitFor(
        [&] { return ui.Find<QWidget>("FingerMess")->height() > log + 200; }, 2000));
    for (const char* g : {"GroupBox1", "GroupBox2"}) {
        const QGroupBox* group = ui.Find<QGroupBox>(g);
        EXPECT_LE(group->height(), group->sizeHint().height()) << g;
    }
}

} // namespace

namespace site_test {

// Tab follows the work and the readers table is one stop; Save report is reached from Operator.
TEST_F(SiteTest, TabFollowsTheWorkAndTheReadersTableIsOneStop) {
    SiteView& site = Scanned();
    site.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&site));
    const auto focused = [] {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    };
    const QStringList work = {"siteBus",  "siteScan", "siteLoadProfile", "busMap",    "siteReaders",
                              "siteUndo", "siteName", "siteOperator",    "siteReport"};
    site.findChild<QWidget*>("siteBus")->setFocus();
    QStringList seen{focused()};
    for (int i = 0; i < 40 && seen.size() < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << focused();
    }
    qsizetype at = 0;
    for (const QString& name : work) {
        const qsizetype found = seen.indexOf(name, at);
        ASSERT_GE(found, at) << name.toStdString() << " in " << seen.join(" ").toStdString();
        at = found;
    }
    EXPECT_EQ(seen[seen.indexOf("siteOperator") + 1], "siteReport");
    const qsizetype table = seen.indexOf("siteReaders");
    EXPECT_NE(seen[table + 1], "siteReaders") << "Tab leaves the table at once";

    // Inside it, the arrows move from reader to reader.
    auto* view = site.findChild<QTableView*>("siteReaders");
    view->setFocus();
    view->setCurrentIndex(view->model()->index(0, 0));
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->currentIndex().row(), 1);
}

TEST_F(SiteTest, EveryButtonHasAKeyNamedInItsTooltip) {
    SiteView& site = Open();
    for (QAbstractButton* b : site.findChildren<QAbstractButton*>()) {
        if (b->text().isEmpty() || b->objectName().isEmpty())
            continue;
        SCOPED_TRACE(b->objectName().toStdString());
        const bool keyed = !b->shortcut().isEmpty() || b->text().contains('&');
        EXPECT_TRUE(keyed);
        const QString key = b->shortcut().isEmpty()
                                ? "Alt+" + b->text().mid(b->text().indexOf('&') + 1, 1).toUpper()
                                : b->shortcut().toString(QKeySequence::NativeText);
        EXPECT_TRUE(b->toolTip().contains(key)) << b->toolTip().toStdString();
    }
}

// The map takes the keyboard: arrows move its current cell, Space selects, Shift extends; the
// table follows as it does for a click.
TEST_F(SiteTest, TheMapIsWorkedFromTheKeyboard) {
    SiteView& site = Scanned();
    zel::BusMapWidget& map = site.Map();
    map.setFocus();
    QTest::keyClick(&map, Qt::Key_Right);
    QTest::keyClick(&map, Qt::Key_Right);
    QTest::keyClick(&map, Qt::Key_Space);
    EXPECT_EQ(map.Selection(), std::set<int>{3});
    EXPECT_EQ(Numbers(site.SelectedReaders()), std::set<int>{3});
    QTest::keyClick(&map, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&map, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(map.Selection(), (std::set<int>{3, 4, 5}));
    EXPECT_EQ(Numbers(site.SelectedReaders()), (std::set<int>{3, 5}));
    QTest::keyClick(&map, Qt::Key_Down);
    QTest::keyClick(&map, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(map.Selection(), (std::set<int>{3, 4, 5, 25}));
}

TEST_F(SiteTest, TheMapsTooltipSaysEachThingOnceAndACellsTooltipHoldsItsWholeText) {
    SiteView& site = Scanned();
    zel::BusMapWidget& map = site.Map();
    QHelpEvent help(QEvent::ToolTip, map.CentreOf(3), map.mapToGlobal(map.CentreOf(3)));
    QApplication::sendEvent(&map, &help);
    const QString tip = QToolTip::text();
    EXPECT_TRUE(tip.startsWith("003: KR300T")) << tip.toStdString();
    EXPECT_EQ(tip.count("KR300T"), 1) << tip.toStdString();

    const SiteModel& m = site.Model();
    for (int c = 0; c < SiteModel::ColumnCount; ++c) {
        const QModelIndex cell = m.index(m.RowOf(Port(), 9), c);
        const QString shown = m.data(cell, Qt::DisplayRole).toString();
        if (!shown.isEmpty()) {
            EXPECT_TRUE(m.data(cell, Qt::ToolTipRole).toString().contains(shown)) << c;
        }
    }
}

} // namespace site_test
