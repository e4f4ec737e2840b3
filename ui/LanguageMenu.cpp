/*
 * Adds a submenu of checkable languages to the log's menu, where an empty code stands for the
 * system's choice. A trigger saves the code first, then works out which language it leads to and
 * compares that with the running one, so the box appears only when the two differ.
 */
#include "ui/LanguageMenu.h"

#include "helpers/Language.h"
#include "ui/WindowSettings.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>
#include <QWidget>

namespace zel {

namespace {

class LanguageMenu {
    Q_DECLARE_TR_FUNCTIONS(LanguageMenu)

public:
    static QString Name(const QString& code) { return LanguageName(code); }
};

} // namespace

QMenu* InstallLanguageMenu(QWidget* window, const QString& settingsFile, const QString& current) {
    auto* log = window->findChild<QMenu*>(QStringLiteral("popMenu1"));
    if (!log)
        return nullptr;
    auto* menu = log->addMenu(LanguageMenu::tr("Language"));
    menu->setObjectName("LanguageMenu");
    // The group is exclusive by default: ticking one entry unticks the others.
    auto* group = new QActionGroup(menu);
    const QString saved = LoadLanguage(settingsFile);
    QStringList codes{QString()};
    codes << Languages();
    for (const QString& code : codes) {
        auto* a = menu->addAction(code.isEmpty() ? LanguageMenu::tr("The system's")
                                                 : LanguageMenu::Name(code));
        a->setObjectName("Language_" + (code.isEmpty() ? QStringLiteral("system") : code));
        a->setCheckable(true);
        a->setChecked(code == saved);
        group->addAction(a);
        // Captured by copy, since the lambda outlives the loop variable and the reference
        // parameters.
        QObject::connect(a, &QAction::triggered, window, [=] {
            // Without a saved choice the box below would promise something the next start does not
            // know of.
            if (!SaveLanguage(settingsFile, code))
                return;
            const QString next = ChooseLanguage(code);
            if (next != current)
                QMessageBox::information(
                    window, LanguageMenu::tr("Language"),
                    LanguageMenu::tr("The window speaks %1 from its next start.")
                        .arg(LanguageMenu::Name(next)));
        });
    }
    return menu;
}

} // namespace zel
