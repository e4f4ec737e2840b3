// Help where a person looks for it: the guide in the window's language where one exists, F1 and
// the log's menu, an About box with the version; and the window itself in each language.
#include "TempDir.h"
#include "WindowDriver.h"
#include "helpers/Translations.h"
#include "helpers/Version.h"
#include "sim/SimBus.h"
#include "ui/Help.h"
#include "ui/LanguageMenu.h"
#include "ui/WindowSettings.h"
#include "ui/traffic/TrafficMonitor.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks which guide file the lookup picks, that the help and About actions are reachable from the
// window, that a connect, search and read session logs in each of four languages, and that a
// language choice is stored and announced. The guide test builds its own tree of empty files,
// which is enough because only paths are compared. The other tests drive a real window through
// WindowDriver and look widgets up by object name, so a renamed widget fails there.
void Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(Help, TheGuideIsTheTranslatedOneWhereItExistsElseTheEnglishOne) {
    const QString root = QString::fromStdString((TestTempDir() / "guide").string());
    const QString installed = root + "/installed", source = root + "/source";
    Touch(installed + "/installer-guide.md");
    Touch(source + "/installer-guide.md");
    Touch(source + "/installer-guide.de.md");
    // The first case has an English guide in the first directory and a German one in the second,
    // and the German one wins: language counts before directory order. Order decides only between
    // guides of the same language, which the second and third cases show by swapping the
    // directories.
    const struct {
        const char* language;
        QStringList dirs;
        QString guide;
    } cases[] = {
        {"de", {installed, source}, source + "/installer-guide.de.md"}, // translated anywhere
        {"fr", {installed, source}, installed + "/installer-guide.md"}, // else English, first
        {"en", {source, installed}, source + "/installer-guide.md"},
        {"de", {root + "/none"}, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zel::GuideFile(c.language, c.dirs), QFileInfo(c.guide).absoluteFilePath())
            << c.language << " " << c.dirs.join(';').toStdString();
    EXPECT_FALSE(zel::GuideFile("en", zel::GuideDirs()).isEmpty())
        << "the source tree's guide is found from the build tree";
}

TEST(Help, F1AndTheLogsMenuOpenTheGuideAndTheAboutBox) {
    WindowDriver ui;
    zel::InstallHelp(&ui.Window(), "en");
    auto* guide = ui.Window().findChild<QAction*>("InstallerGuide");
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->shortcut(), QKeySequence(Qt::Key_F1));
    // Qt fires a shortcut only for an action attached to a widget of the window; an entry in a
    // popup menu alone would leave F1 dead.
    EXPECT_TRUE(ui.Window().actions().contains(guide));
    auto* menu = ui.Window().findChild<QMenu*>("popMenu1");
    ASSERT_NE(menu, nullptr);
    auto* about = ui.Window().findChild<QAction*>("About");
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(menu->actions().contains(guide));
    EXPECT_TRUE(menu->actions().contains(about));
}

TEST(WindowLanguage, TheWindowInEachLanguageConnectsAndSaysItsClassicLinesInIt) {
    const struct {
        const char* language;
        const char* completed; // "Read Parameter Completed"
        const char* monitor;   // the traffic monitor's title
        const char* found;     // the search's "Find ... !!" line
        const char* range;     // the "Search Range" group
        const char* read;      // the Read Parameter button's hint and name
    } cases[] = {
        {"en", "Read Parameter Completed", "Traffic monitor", "Find KR300T [003] !!",
         "Search Range", "Read Parameter"},
        {"de", "Lesen der Parameter abgeschlossen", "Verkehrsmonitor", "KR300T [003] gefunden !!",
         "Suchbereich", "Parameter lesen"},
        {"fr", "Lecture des paramètres terminée", "Moniteur de trafic", "KR300T [003] trouvé !!",
         "Plage de recherche", "Lire les paramètres"},
        {"es", "Lectura de parámetros completada", "Monitor de tráfico",
         "¡¡Encontrado KR300T [003]!!", "Rango de búsqueda", "Leer parámetros"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Declared before the window, so the translation is in place while the window is built and
        // is removed only after it is destroyed.
        const zel::Translations translations(c.language);
        ASSERT_EQ(translations.Language(), c.language);
        // Also outlives the window, since locals are destroyed in reverse order, so no lost-link
        // line can get into the log.
        zel::sim::SimBus bus;
        bus.AddReader({.number = 3, .model = zel::sim::Model::PingT, .faults = {}});
        // Port 0 lets the system pick a free port, which TcpPort() then reports.
        ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
        WindowDriver ui;
        ui.ConnectTcp(bus.TcpPort());
        ui.Search(3, 3);
        EXPECT_EQ(ui.Log().last(), QString::fromUtf8(c.found));
        EXPECT_EQ(ui.Window().findChild<QGroupBox*>("GroupBox1")->title(),
                  QString::fromUtf8(c.range));
        const auto* read = ui.Window().findChild<QToolButton*>("btnRead");
        EXPECT_EQ(read->toolTip(), QString::fromUtf8(c.read));
        // Screen readers announce the accessible name, so it has to be translated along with the
        // hint.
        EXPECT_EQ(read->accessibleName(), QString::fromUtf8(c.read));
        ui.Click("btnRead");
        EXPECT_EQ(ui.Log().last(), QString::fromUtf8(c.completed));
        ui.Window().TrafficMonitorClick();
        ASSERT_NE(ui.Window().Monitor(), nullptr);
        EXPECT_EQ(ui.Window().Monitor()->windowTitle(), QString::fromUtf8(c.monitor));
    }
}

TEST(WindowLanguage, TheLanguageChoiceIsKeptAndSaysItTakesEffectAtTheNextStart) {
    const QString settings = QString::fromStdString((TestTempDir() / "language.ini").string());
    // A file left by an earlier run would bring its own stored choice along.
    QFile::remove(settings);
    WindowDriver ui;
    QMenu* menu = zel::InstallLanguageMenu(&ui.Window(), settings, "en");
    ASSERT_NE(menu, nullptr);
    // ASSERT_NE returns from the lambda only: a missing action is reported by name and the test
    // goes on.
    const auto choose = [&](const char* name) {
        auto* a = menu->findChild<QAction*>(QString("Language_") + name);
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
        WindowDriver::Pump(100); // the box is read and closed
    };
    choose("de");
    EXPECT_EQ(zel::LoadLanguage(settings), "de");
    EXPECT_EQ(ui.ErrorBoxes(), QStringList{"The window speaks Deutsch from its next start."});
    choose("en"); // the one it runs in: nothing to say
    EXPECT_EQ(zel::LoadLanguage(settings), "en");
    // The boxes accumulate over the test, so a count still at 1 means that choosing "en" added
    // none.
    EXPECT_EQ(ui.ErrorBoxes().size(), 1);
    choose("system");
    // Following the system is read back as an empty language, which keeps it apart from an
    // explicit "en".
    EXPECT_EQ(zel::LoadLanguage(settings), "");
}
