#pragma once
// The program's translations (built into the resources) and Qt's own, for one language.

#include <QString>
#include <QTranslator>

#include <memory>

namespace zel {

// The program's own words in `language`; null for English (the source) or one we lack.
std::unique_ptr<QTranslator> ProgramTranslator(const QString& language);

// Installs the program's and Qt's translations for `language` into the application for as long
// as it lives (standard dialogs then match the window). English installs nothing.
// The language the newest living Translations installed: what the application speaks now.
QString InstalledLanguage();

class Translations {
public:
    explicit Translations(const QString& language);
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // The language installed: English when `language` was or had no translation.
    QString Language() const { return FLanguage; }

private:
    QString FLanguage;
    QString FBefore; // the language installed before this one, again when this one goes
    std::unique_ptr<QTranslator> FProgram;
    std::unique_ptr<QTranslator> FQt;
};

} // namespace zel
