// ZEL Setup: commissions fingerprint readers over a serial line or TCP.
#include "commission/PortChoices.h"
#include "helpers/Version.h"
#include "ui/TfrmMain.h"
#include "ui/ZelApplication.h"

#include <QCommandLineParser>

namespace {

// The window takes no arguments of its own; --help and --version answer and end the program.
// Qt's own options (-platform, -style, ...) are taken by the application object first.
void ParseArguments(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Commissions fingerprint readers of the ZEL family over a serial line "
                       "(COM1/COM2, 9600 8N2) or TCP."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);
}

} // namespace

int main(int argc, char** argv) {
    zel::ZelApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zel-setup"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(zel::kVersion));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.zelsetup.ZelSetup"));
    ParseArguments(app);
    zel::TfrmMain window(nullptr, zel::commission::DefaultSettingsFile());
    window.show();
    return app.exec();
}
