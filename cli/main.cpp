// zelctl: commission ZEL readers from the command line.
#include "cli/CommandLine.h"
#include "cli/CommandTable.h"
#include "cli/Console.h"
#include "cli/ExitCode.h"
#include "helpers/Language.h"
#include "helpers/SafeText.h"
#include "helpers/Translations.h"
#include "helpers/Version.h"
#include "ports/PortChoices.h"
#include "reports/Report.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>

using namespace zel::cli;

namespace {

// A PDF needs fonts, and fonts need the GUI application object; it runs offscreen, so zelctl
// works over SSH without a display. Every other command makes do with the core one.
std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (zel::commission::ReportFormatOf(QString::fromLocal8Bit(argv[i])) ==
            zel::commission::ReportFormat::Pdf) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            return std::make_unique<QGuiApplication>(argc, argv);
        }
    return std::make_unique<QCoreApplication>(argc, argv);
}

// --lang, read before the parser runs, since its words (help, errors) are already translated.
// Null when not given; the value itself is checked by the caller.
std::optional<QString> AskedLanguage(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--")
            break;
        if (arguments[i].startsWith("--lang="))
            return arguments[i].mid(7);
        if (arguments[i] == "--lang")
            return arguments.value(i + 1);
    }
    return std::nullopt;
}

Console* gConsole = nullptr;

// Qt's own warnings (a missing runtime directory for the offscreen platform, say) are noise to
// an operator; they show with -v.
void QtMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg || (gConsole && gConsole->Level() >= Verbosity::Verbose))
        std::fprintf(stderr, "zelctl: qt: %s\n", zel::TerminalText(text).toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(QtMessage);
    const auto app = MakeApplication(argc, argv);
    QCoreApplication::setApplicationName("zelctl");
    QCoreApplication::setApplicationVersion(QString::fromLatin1(zel::kVersion));
    // COMn means what it means in the window: the device chosen there, unless $ZEL_COMn is set.
    using namespace zel::commission;
    ApplyPortChoices(LoadPortChoices(DefaultSettingsFile()));
    const std::optional<QString> asked = AskedLanguage(QCoreApplication::arguments());
    if (asked && zel::LanguageOf(*asked).isEmpty()) {
        std::fprintf(stderr, "zelctl: --lang: '%s' is none of %s\n",
                     zel::TerminalText(*asked).toLocal8Bit().constData(),
                     zel::Languages().join(", ").toLocal8Bit().constData());
        return ToInt(ExitCode::Usage);
    }
    const zel::Translations translations(zel::ChooseLanguage(asked.value_or(QString())));
    ParseResult parsed = ParseCommandLine(QCoreApplication::arguments(), ::isatty(STDOUT_FILENO),
                                          ::isatty(STDIN_FILENO));
    if (!parsed.options) {
        std::fputs(parsed.text.toLocal8Bit().constData(), parsed.exitCode == 0 ? stdout : stderr);
        if (parsed.exitCode != 0)
            std::fputs("\n", stderr);
        return parsed.exitCode;
    }
    // Without --report-lang a report speaks as zelctl does.
    if (parsed.options->reportLanguage.isEmpty())
        parsed.options->reportLanguage = translations.Language();
    Console console;
    console.SetVerbosity(parsed.options->verbosity);
    gConsole = &console;
    // The parser knows only the table's commands; an unknown one never gets this far.
    const CommandEntry* command = FindCommand(parsed.options->command);
    return command ? command->run(*parsed.options, console) : ToInt(ExitCode::Usage);
}
