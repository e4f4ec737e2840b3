// Nothing cut off: the main window and the site view at the sizes a 1366 x 768 screen gives them,
// run at scales 1, 1.25, 1.5 and 2 (QT_SCALE_FACTOR) in each language (LANGUAGE), where no label
// or button may be narrower than its own size hint says its text needs (a wrapped one not lower).
// The site view's table shows 40 readers on a 1080-pixel-high screen.
#include "SiteFixture.h"
#include "WindowDriver.h"
#include "helpers/Language.h"
#include "helpers/Translations.h"
#include "ui/site/PlanPane.h"
#include "ui/traffic/TrafficMonitor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The run's language, from the locale as the window takes it, for every test of the run.
class InLanguage : public ::testing::Environment {
public:
    void SetUp() override {
        FTranslations = std::make_unique<zel::Translations>(zel::ChooseLanguage({}));
        ASSERT_EQ(FTranslations->Language(), zel::ChooseLanguage({}))
            << "no translation loaded for the locale";
    }
    void TearDown() override { FTranslations.reset(); }

private:
    std::unique_ptr<zel::Translations> FTranslations;
};
const auto* const kInLanguage = ::testing::AddGlobalTestEnvironment(new InLanguage);

// Every visible label and button under `root` that its size cuts, named.
QStringList Clipped(const QWidget& root) {
    QStringList out;
    const auto name = [](const QWidget* w, const QString& text) {
        return (w->objectName().isEmpty() ? QString() : w->objectName() + " ") + "'" + text + "'";
    };
    for (const QLabel* l : root.findChildren<QLabel*>()) {
        if (!l->isVisibleTo(&root) || l->text().isEmpty() || !l->pixmap().isNull())
            continue;
        const bool cut = l->wordWrap() ? l->height() < l->heightForWidth(l->width())
                                       : l->width() < l->sizeHint().width();
        if (cut)
            out << name(l, l->text()) + QString(" %1x%2 < %3x%4")
                                            .arg(l->width())
                                            .arg(l->height())
                                            .arg(l->sizeHint().width())
                                            .arg(l->heightForWidth(l->width()));
    }
    for (const QAbstractButton* b : root.findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(&root) || b->text().isEmpty())
            continue;
        // A push button's hint holds the style's least width besides its text (80 pixels in
        // Fusion): its text and margins are what it needs. A check box's hint is its box and text.
        const QStyle* st = b->style();
        const int textNeeds = b->fontMetrics().horizontalAdvance(QString(b->text()).remove('&')) +
                              st->pixelMetric(QStyle::PM_ButtonMargin) +
                              2 * st->pixelMetric(QStyle::PM_DefaultFrameWidth);
        const int needs = qobject_cast<const QPushButton*>(b)
                              ? std::min(b->sizeHint().width(), textNeeds)
                              : b->sizeHint().width();
        if (b->width() < needs)
            out << name(b, b->text()) + QString(" %1 < %2").arg(b->width()).arg(needs);
    }
    // A column heading narrower than its text (and the sort mark) reads "Numbe".
    for (const QHeaderView* h : root.findChildren<QHeaderView*>()) {
        if (!h->isVisibleTo(&root) || h->orientation() != Qt::Horizontal || !h->model())
            continue;
        for (int c = 0; c < h->count(); ++c) {
            const QString text = h->model()->headerData(c, Qt::Horizontal).toString();
            if (!h->isSectionHidden(c) && h->sectionSize(c) < h->sectionSizeHint(c))
                out << name(h, text) +
                           QString(" %1 < %2").arg(h->sectionSize(c)).arg(h->sectionSizeHint(c));
        }
    }
    return out;
}

void Settle(QWidget& w, QSize size) {
    w.resize(size);
    QApplication::processEvents();
    QTest::qWait(50); // the layouts' posted events
}

constexpr QSize kPartWindow(752, 506);     // the main window's own size
constexpr QSize kMaximised(1366, 740);     // 1366 x 768 less a title bar
constexpr QSize kSiteDefault(1100, 720);   // the site view as it opens
constexpr QSize kFullHdWindow(1920, 1040); // a 1080-pixel screen less a title bar
constexpr int kReadersOnAFullHdScreen = 40;

} // namespace

TEST(FitTest, NothingInTheMainWindowIsCutAtItsSizeOrMaximised) {
    WindowDriver ui;
    ui.Window().AddMessage("SECURITY_LEVEL: 12 is out of range (1 - 9)");
    for (const QSize size : {kPartWindow, kMaximised}) {
        SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        Settle(ui.Window(), size);
        EXPECT_EQ(Clipped(ui.Window()), QStringList{});
    }
}

// On the laptop's screen (ZEL_FIT_SCREEN names its size, as the run's platform was given it),
// the main window and the traffic monitor open within the screen, nothing in them cut.
TEST(FitTest, TheMainWindowAndTheMonitorOpenWithinALaptopScreen) {
    const QSize laptop = QSize(1366, 768);
    if (qgetenv("ZEL_FIT_SCREEN") != "1366x768")
        GTEST_SKIP() << "this run has no 1366x768 screen";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(screen.size(), laptop / QGuiApplication::primaryScreen()->devicePixelRatio());
    WindowDriver ui;
    ui.Window().TrafficMonitorClick();
    ASSERT_NE(ui.Window().Monitor(), nullptr);
    for (QWidget* w : std::vector<QWidget*>{&ui.Window(), ui.Window().Monitor()}) {
        SCOPED_TRACE(w->objectName().toStdString());
        QApplication::processEvents();
        EXPECT_LE(w->frameGeometry().width(), screen.width());
        EXPECT_LE(w->frameGeometry().height(), screen.height());
        EXPECT_EQ(Clipped(*w), QStringList{});
    }
}

TEST(FitTest, NothingInTheTrafficMonitorIsCutAtItsSize) {
    WindowDriver ui;
    ui.Window().TrafficMonitorClick();
    ASSERT_NE(ui.Window().Monitor(), nullptr);
    QWidget& monitor = *ui.Window().Monitor();
    Settle(monitor, monitor.size());
    EXPECT_EQ(Clipped(monitor), QStringList{});
}

namespace site_test {

TEST_F(SiteTest, NothingInTheSiteViewIsCutAndFortyReadersFitAFullHdScreen) {
    for (int n = 10; n < 10 + kReadersOnAFullHdScreen - 4; ++n)
        bus.AddReader({.number = n, .model = Model::Both, .faults = {}});
    SiteView& site = Scanned("1-60");
    ASSERT_TRUE(site.LoadProfileFrom(ProfileFile()));
    site.SelectKeys({{Port(), 9}});
    for (const QSize size : {kSiteDefault, kMaximised}) {
        SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        Settle(site, size);
        EXPECT_EQ(Clipped(site), QStringList{});
    }
    Settle(site, kFullHdWindow);
    auto* table = site.findChild<QTableView*>("siteReaders");
    ASSERT_EQ(table->model()->rowCount(), kReadersOnAFullHdScreen);
    const QRect last = table->visualRect(table->model()->index(kReadersOnAFullHdScreen - 1, 0));
    table->scrollToTop();
    EXPECT_LE(table->visualRect(table->model()->index(kReadersOnAFullHdScreen - 1, 0)).bottom(),
              table->viewport()->height())
        << "row height " << last.height();
}

// On the laptop's screen the site view opens within it, as it opens and not resized by the test,
// with its whole row of buttons and nothing in it cut.
TEST_F(SiteTest, TheSiteViewOpensWithinALaptopScreenWithNothingCut) {
    if (qgetenv("ZEL_FIT_SCREEN") != "1366x768")
        GTEST_SKIP() << "this run has no 1366x768 screen";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    SiteView& site = Scanned();
    ASSERT_TRUE(site.LoadProfileFrom(ProfileFile()));
    QApplication::processEvents();
    QTest::qWait(50); // the layouts' posted events
    EXPECT_LE(site.frameGeometry().width(), screen.width());
    EXPECT_LE(site.frameGeometry().height(), screen.height());
    EXPECT_TRUE(screen.contains(site.frameGeometry())) << "placed within the screen";
    // Where the view is larger than the screen it scrolls: every control is brought in whole.
    auto* scroll = site.findChild<QScrollArea*>("siteScroll");
    ASSERT_NE(scroll, nullptr);
    for (const char* name : {"siteScan", "siteApply", "siteReport", "siteReportLanguage"}) {
        QWidget* w = site.findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << name;
        scroll->ensureWidgetVisible(w, 0, 0);
        QApplication::processEvents();
        const QRect shown(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << name << " out of reach";
    }
    EXPECT_EQ(Clipped(site), QStringList{});
}

// Every setting's name, range, field and reader's value side by side: the rows scroll up and
// down, never sideways.
TEST_F(SiteTest, NothingInTheProfileEditorIsCutOrNeedsScrollingSideways) {
    SiteView& site = Scanned();
    ASSERT_TRUE(site.LoadProfileFrom(ProfileFile()));
    site.findChild<QCheckBox*>("siteAdvanced")->setChecked(true);
    auto* panes = site.findChild<QTabWidget*>("sitePanes");
    panes->setCurrentWidget(site.findChild<QWidget*>("siteProfileEditor"));
    for (const QSize size : {kSiteDefault, kMaximised}) {
        SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        Settle(site, size);
        EXPECT_EQ(Clipped(site), QStringList{});
        const auto* rows = site.findChild<QWidget*>("siteProfileEditor")->findChild<QScrollArea*>();
        ASSERT_NE(rows, nullptr);
        EXPECT_FALSE(rows->horizontalScrollBar()->isVisible())
            << rows->widget()->minimumSizeHint().width() << " > " << rows->viewport()->width();
    }
}

TEST_F(SiteTest, NothingInTheDoorsPaneIsCutWithAPlanOpen) {
    const QString plan = dir.filePath("site.zelsite");
    {
        QFile f(plan);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString(R"({"format": "zel-site", "schemaVersion": 1, "site": {"name": "Harbour"},
  "buses": [{"name": "Riser A", "address": "%1"}], "groups": [{"name": "Office", "parameters": {}}],
  "doors": [{"name": "Main entrance", "location": {"building": "A", "floor": "0"},
             "bus": "Riser A", "number": 3, "group": "Office"},
            {"name": "Store", "bus": "Riser A", "number": 12, "group": "Office"}]})")
                    .arg(Port())
                    .toUtf8());
    }
    SiteView& site = Scanned("1-12");
    ASSERT_TRUE(site.OpenPlan(plan));
    site.findChild<QTabWidget*>("sitePanes")->setCurrentWidget(&site.PlanView());
    for (const QSize size : {kSiteDefault, kMaximised}) {
        SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        Settle(site, size);
        EXPECT_EQ(Clipped(site), QStringList{});
    }
}

// The assign dialog grows with what it says: the summary of a step is read whole.
TEST_F(SiteTest, TheAssignDialogShowsItsWholeText) {
    SiteView& site = Open();
    ui.AnswerQuestions(QMessageBox::Yes);
    QTest::mouseClick(site.findChild<QAbstractButton*>("siteAssign"), Qt::LeftButton);
    auto* dialog = site.findChild<QDialog*>("siteAssignDialog");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(Clipped(*dialog), QStringList{});
    QAbstractButton* next = nullptr;
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (b->text() == zel::SiteView::tr("Next reader")) // in the run's language
            next = b;
    ASSERT_NE(next, nullptr);
    QTest::mouseClick(next, Qt::LeftButton);
    ASSERT_TRUE(AwaitIdle(site));
    QTest::qWait(50);
    EXPECT_EQ(Clipped(*dialog), QStringList{}) << site.Summary().toStdString();
}

} // namespace site_test
