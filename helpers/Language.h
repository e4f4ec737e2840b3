#pragma once
// Which language a person reads: the one asked for, else the one the system's locale names.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace zel {

// English is the source; the others have a translation in translations/.
QStringList Languages();
// A language code ("de") for a --lang value, a setting or a locale name ("de_DE.UTF-8@euro");
// empty when it names none of Languages().
QString LanguageOf(const QString& name);

// A language by its own name ("Deutsch"), as a person looking for theirs reads it.
QString LanguageName(const QString& code);

using EnvLookup = std::function<QByteArray(const char*)>;

// `asked` (--lang, the window's setting) when it names a language we have; else the locale's
// messages language as gettext picks it: the first set of LC_ALL, LC_MESSAGES, LANG is the
// locale; a C or POSIX locale (or none) means English and LANGUAGE is then ignored (C.UTF-8
// is no C locale here, as for glibc); otherwise
// the first of LANGUAGE's colon list that we have, else the locale's own; else English.
QString ChooseLanguage(const QString& asked, const EnvLookup& env = qgetenv);

} // namespace zel
