/*
 * Loads the program's translation for one language and keeps it, with Qt's own where there is one,
 * installed while a Translations object lives; gInstalled holds the language in effect, which the
 * constructor sets, InstalledLanguage reports and the destructor puts back.
 */
#include "helpers/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace zel {

namespace {

const char* const kResourceDir = ":/i18n";

} // namespace

std::unique_ptr<QTranslator> ProgramTranslator(const QString& language) {
    if (language.isEmpty() || language == QLatin1String("en"))
        return nullptr;
    auto t = std::make_unique<QTranslator>();
    if (!t->load(QStringLiteral("zelsetup_") + language, QString::fromLatin1(kResourceDir)))
        return nullptr;
    return t;
}

namespace {
QString gInstalled = QStringLiteral("en");
} // namespace

QString InstalledLanguage() {
    return gInstalled;
}

Translations::Translations(const QString& language)
    : FLanguage(QStringLiteral("en")), FBefore(gInstalled) {
    FProgram = ProgramTranslator(language);
    // A language whose file did not load counts as "en" here, so InstalledLanguage names what is
    // really shown.
    gInstalled = FProgram ? language : FLanguage;
    if (!FProgram)
        return;
    FLanguage = language;
    QCoreApplication::installTranslator(FProgram.get());
    FQt = std::make_unique<QTranslator>();
    // Qt's own are a separate package; without it only Qt's dialogs stay English.
    if (FQt->load(QStringLiteral("qtbase_") + language,
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(FQt.get());
    else
        FQt.reset();
}

Translations::~Translations() {
    // Goes back to what was in effect at construction, so nested objects have to go in reverse
    // order.
    gInstalled = FBefore;
    if (FQt)
        QCoreApplication::removeTranslator(FQt.get());
    if (FProgram)
        QCoreApplication::removeTranslator(FProgram.get());
}

} // namespace zel
