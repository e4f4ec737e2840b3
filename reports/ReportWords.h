#pragma once
// A report's words in the language chosen for it, apart from the application's own: a French
// report can be written from a German window. The facts (numbers, names, statuses) stay as
// they are; only headings, labels and the date's form follow the language.

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTranslator>

#include <memory>

namespace zel::commission {

class ReportWords {
public:
    ReportWords() = default; // English, the source
    // An unknown language gives English.
    explicit ReportWords(const QString& language);

    QString Language() const { return FLanguage; }
    // `source`, marked with QT_TRANSLATE_NOOP("Report", ...), in the report's language.
    QString Text(const char* source) const;
    // The report's date and time: ISO in English, the language's long date otherwise.
    QString DateTime(const QDateTime& t) const;

private:
    QString FLanguage = QStringLiteral("en");
    std::shared_ptr<const QTranslator> FWords; // null: English
};

} // namespace zel::commission
