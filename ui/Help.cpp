/*
 * Puts two actions on a window and in its log menu, and finds the guide that one of them opens.
 * The file is looked for at each trigger, so a guide installed while the program runs is found.
 * The menu is looked up once by object name, so it must exist before InstallHelp runs.
 */
#include "ui/Help.h"

#include "helpers/Version.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>
#include <QWidget>

namespace zel {

namespace {

const char* const kGuideName = "installer-guide";

class Help {
    Q_DECLARE_TR_FUNCTIONS(Help)

public:
    static void About(QWidget* parent) {
        QMessageBox::about(parent, tr("About ZEL Setup"),
                           tr("<b>ZEL Setup</b> %1<br>Commissions fingerprint readers of the ZEL "
                              "family over a serial line or TCP.")
                               .arg(QString::fromLatin1(kVersion)));
    }
    static void Guide(QWidget* parent, const QString& language) {
        const QString file = GuideFile(language, GuideDirs());
        // An empty path is never handed to the desktop; a missing file and a refused open end in
        // the same box.
        if (file.isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
            QMessageBox::information(parent, tr("Installer's guide"),
                                     tr("The installer's guide is not installed here."));
    }
};

} // namespace

QString GuideFile(const QString& language, const QStringList& dirs) {
    const QStringList names{QStringLiteral("%1.%2.md").arg(kGuideName, language),
                            QStringLiteral("%1.md").arg(kGuideName)};
    // Names are the outer loop, so language outranks place: for "de", installer-guide.de.md in the
    // last folder wins over installer-guide.md in the first.
    for (const QString& name : names)
        for (const QString& dir : dirs)
            if (const QFileInfo f(QDir(dir).filePath(name)); f.isFile())
                return f.absoluteFilePath();
    return {};
}

QStringList GuideDirs() {
    return {QCoreApplication::applicationDirPath() + "/../share/doc/zel-setup",
            QStringLiteral(ZEL_DOCS_DIR)};
}

void InstallHelp(QWidget* window, const QString& language) {
    auto* guide = new QAction(Help::tr("Installer's guide"), window);
    guide->setObjectName("InstallerGuide");
    guide->setShortcut(QKeySequence::HelpContents);
    guide->setShortcutContext(Qt::ApplicationShortcut);
    // With the window as context, the connection ends when the window goes, so the captured
    // pointer is not used after that.
    QObject::connect(guide, &QAction::triggered, window,
                     [window, language] { Help::Guide(window, language); });
    // A shortcut works only while its action is on a widget; this keeps it alive even when no log
    // menu is found.
    window->addAction(guide);
    auto* about = new QAction(Help::tr("About ZEL Setup\u2026"), window);
    about->setObjectName("About");
    QObject::connect(about, &QAction::triggered, window, [window] { Help::About(window); });
    window->addAction(about);
    // The window's own menu is the log's; help goes at its end.
    if (auto* menu = window->findChild<QMenu*>(QStringLiteral("popMenu1"))) {
        menu->addSeparator();
        menu->addAction(guide);
        menu->addAction(about);
    }
}

} // namespace zel
