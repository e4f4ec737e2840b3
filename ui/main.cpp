// ZEL Setup: commissions fingerprint readers over a serial line or TCP.
#include "helpers/Language.h"
#include "helpers/Translations.h"
#include "helpers/Version.h"
#include "ports/PortChoices.h"
#include "ui/Help.h"
#include "ui/LanguageMenu.h"
#include "ui/WindowSettings.h"
#include "ui/ZelApplication.h"
#include "ui/main/TfrmMain.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <set>
#include <string>
#include <vector>

namespace {

// The window's one option is --lang; --help and --version answer and end the program.
// Qt's own options (-platform, -style, ...) are taken by the application object first.
// Returns the language asked for (empty: none).
QString ParseArguments(const QCoreApplication& app) {
    QCommandLineParser parser;
    const QCommandLineOption lang(
        QStringLiteral("lang"),
        QStringLiteral("The window's language: en, de, fr or es (default: the one chosen in the "
                       "window, else the locale's)."),
        QStringLiteral("LANG"));
    parser.addOption(lang);
    parser.setApplicationDescription(
        QStringLiteral("Commissions fingerprint readers of the ZEL family over a serial line "
                       "(COM1/COM2, 9600 8N2) or TCP."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);
    return parser.value(lang);
}

void SetNames() {
    QCoreApplication::setApplicationName(QStringLiteral("zel-setup"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(zel::kVersion));
}

// --help and --version need no display: they are answered before any window system is opened.
// The GUI application's own options (and their values) are taken out first, as it would.
bool AnswerWithoutDisplay(int argc, char** argv) {
    static const std::set<std::string> kWithValue{"-platform",
                                                  "-platformpluginpath",
                                                  "-platformtheme",
                                                  "-plugin",
                                                  "-qwindowgeometry",
                                                  "-qwindowicon",
                                                  "-qwindowtitle",
                                                  "-style",
                                                  "-stylesheet",
                                                  "-display",
                                                  "-geometry",
                                                  "-session",
                                                  "-name",
                                                  "-title",
                                                  "-qmljsdebugger"};
    static const std::set<std::string> kFlags{"-reverse", "-nograb", "-dograb", "-sync",
                                              "-widgetcount"};
    std::vector<char*> rest{argv[0]};
    bool asks = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (kWithValue.count(a)) {
            ++i;
            continue;
        }
        if (kFlags.count(a))
            continue;
        asks = asks || a == "--help" || a == "-h" || a == "-?" || a == "--help-all" ||
               a == "--version" || a == "-v";
        rest.push_back(argv[i]);
    }
    if (!asks)
        return false;
    int restCount = static_cast<int>(rest.size());
    QCoreApplication app(restCount, rest.data());
    SetNames();
    ParseArguments(app); // answers and ends the program
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (AnswerWithoutDisplay(argc, argv))
        return 0;
    zel::ZelApplication app(argc, argv);
    SetNames();
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.zelsetup.ZelSetup"));
    const QString settings = zel::commission::DefaultSettingsFile();
    QString asked = ParseArguments(app);
    if (asked.isEmpty())
        asked = zel::LoadLanguage(settings);
    const zel::Translations translations(zel::ChooseLanguage(asked));
    zel::TfrmMain window(nullptr, settings);
    zel::InstallHelp(&window, translations.Language());
    zel::InstallLanguageMenu(&window, settings, translations.Language());
    window.show();
    return app.exec();
}
