/*
 * Picks a language code from an explicit wish and the environment. ChooseLanguage tries the wish,
 * then the entries of LANGUAGE, then the locale, and ends at English; LanguageOf reduces each
 * candidate to a listed code or to nothing.
 */
#include "helpers/Language.h"

namespace zel {

QStringList Languages() {
    return {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("es")};
}

QString LanguageName(const QString& code) {
    if (code == QLatin1String("de"))
        return QStringLiteral("Deutsch");
    if (code == QLatin1String("fr"))
        return QStringLiteral("Fran\u00e7ais");
    if (code == QLatin1String("es"))
        return QStringLiteral("Espa\u00f1ol");
    return QStringLiteral("English");
}

QString LanguageOf(const QString& name) {
    // ll[_CC][.codeset][@modifier]; the language part alone decides.
    QString code = name.trimmed().toLower();
    // "de_AT.UTF-8" is lowered and cut at '_' to "de"; "it_IT" becomes "it", which is not listed,
    // and gives an empty string.
    for (const QChar stop : {QChar('_'), QChar('-'), QChar('.'), QChar('@')})
        code = code.section(stop, 0, 0);
    return Languages().contains(code) ? code : QString();
}

QString ChooseLanguage(const QString& asked, const EnvLookup& env) {
    const QString wanted = LanguageOf(asked);
    if (!wanted.isEmpty())
        return wanted;
    QString locale;
    // The first variable that is not empty decides, even if its language is not listed:
    // LC_ALL=it_IT hides LANG=de_DE.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = QString::fromLocal8Bit(env(name));
        if (!locale.isEmpty())
            break;
    }
    const QString english = QStringLiteral("en");
    // Only the plain C locale, as glibc's gettext has it: C.UTF-8 is a locale of its own.
    if (locale.isEmpty() || locale == QLatin1String("C") || locale == QLatin1String("POSIX"))
        return english;
    // Read only after the C locale check, so LANGUAGE=de with LANG=C still gives English. Unlisted
    // entries are passed over: "it:fr" gives "fr".
    const QStringList list =
        QString::fromLocal8Bit(env("LANGUAGE")).split(QChar(':'), Qt::SkipEmptyParts);
    for (const QString& entry : list)
        if (const QString code = LanguageOf(entry); !code.isEmpty())
            return code;
    const QString own = LanguageOf(locale);
    return own.isEmpty() ? english : own;
}

} // namespace zel
