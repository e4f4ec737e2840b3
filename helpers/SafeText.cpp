#include "helpers/SafeText.h"

#include <QRegularExpression>

namespace zel {

namespace {

constexpr char16_t kDel = 0x7F;
constexpr char16_t kC1Last = 0x9F;
constexpr char16_t kControlPictures = 0x2400; // U+2400 SYMBOL FOR NULL, then one per C0 code
constexpr char16_t kDelPicture = 0x2421;

bool IsControl(char16_t c) {
    return c < 0x20 || (c >= kDel && c <= kC1Last);
}

QString Hex(char16_t c) {
    return QStringLiteral("\\x%1").arg(static_cast<unsigned>(c), 2, 16, QLatin1Char('0'));
}

// A cell a spreadsheet reads as a plain number: an optional sign, digits, an optional
// fraction and exponent.
bool IsNumber(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral(R"(\A[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?\z)"));
    return number.match(text).hasMatch();
}

bool StartsFormula(const QString& text) {
    if (text.isEmpty())
        return false;
    switch (text.front().unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return !IsNumber(text);
    }
    return false;
}

// Control characters as \xHH; tab and line feed kept when `keepTabAndLineFeed`.
QString Escaped(const QString& text, bool keepTabAndLineFeed) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (IsControl(c) && !(keepTabAndLineFeed && (c == '\t' || c == '\n')))
            out += Hex(c);
        else
            out += ch;
    }
    return out;
}

} // namespace

QString TerminalText(const QString& text) {
    return Escaped(text, false);
}

QString VisibleText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x20)
            out += QChar(static_cast<char16_t>(kControlPictures + c));
        else if (c == kDel)
            out += QChar(kDelPicture);
        else if (IsControl(c))
            out += Hex(c);
        else
            out += ch;
    }
    return out;
}

QString CsvField(const QString& text) {
    // Tab and line feed are data a spreadsheet keeps; every other control character is shown.
    QString out = Escaped(StartsFormula(text) ? QLatin1Char('\'') + text : text, true);
    if (!out.contains(QLatin1Char(',')) && !out.contains(QLatin1Char('"')) &&
        !out.contains(QLatin1Char('\n')))
        return out;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

} // namespace zel
