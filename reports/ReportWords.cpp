/*
 * Looks up a report's words in its own translator and falls back to the English source when there
 * is no translator or no translation.
 */
#include "reports/ReportWords.h"

#include "helpers/Language.h"
#include "helpers/Translations.h"

namespace zel::commission {

ReportWords::ReportWords(const QString& language) {
    const QString code = LanguageOf(language);
    FWords = ProgramTranslator(code);
    // Set only with a translator in hand, so Language never names a language the words are not in.
    if (FWords)
        FLanguage = code;
}

QString ReportWords::Text(const char* source) const {
    if (FWords) {
        const QString t = FWords->translate("Report", source);
        if (!t.isEmpty())
            return t;
    }
    return QString::fromUtf8(source);
}

QString ReportWords::DateTime(const QDateTime& t) const {
    if (!FWords)
        return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QLocale locale(FLanguage);
    return locale.toString(t.date(), QLocale::LongFormat) + ", " +
           locale.toString(t.time(), QStringLiteral("HH:mm:ss"));
}

} // namespace zel::commission
