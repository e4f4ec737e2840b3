// Arbitrary text through the one escaper: what reaches a terminal or the window holds no control
// character, and a CSV field never starts a formula, whatever the text held.

#include "helpers/SafeText.h"

#include <QRegularExpression>
#include <QString>

#include <cstdint>
#include <cstdlib>

using namespace zel;

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

bool IsControl(QChar c) {
    return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
}

bool HasControl(const QString& text, const QString& allowed = {}) {
    for (const QChar c : text)
        if (IsControl(c) && !allowed.contains(c))
            return true;
    return false;
}

// The cell a spreadsheet reads from one field: quotes taken off and doubled quotes made one.
// Empty optional when the field is not written as RFC 4180 says.
bool Unquote(const QString& field, QString& cell) {
    if (!field.startsWith('"')) {
        cell = field;
        return !field.contains('"') && !field.contains(',') && !field.contains('\n');
    }
    if (field.size() < 2 || !field.endsWith('"'))
        return false;
    const QString inner = field.mid(1, field.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i)
        if (inner[i] == '"' && (i + 1 == inner.size() || inner[++i] != '"'))
            return false; // a lone quote inside
    cell = QString(inner).replace("\"\"", "\"");
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const QString terminal = TerminalText(text);
    Check(!HasControl(terminal));
    Check(HasControl(text) || terminal == text); // text without controls is shown as it is
    Check(!HasControl(VisibleText(text)));

    QString cell;
    Check(Unquote(CsvField(text), cell));
    Check(!HasControl(cell, QStringLiteral("\t\n")));
    static const QRegularExpression number(
        QStringLiteral(R"(\A[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?\z)"));
    if (!cell.isEmpty() && QStringLiteral("=+-@\t\r").contains(cell.front()))
        Check(number.match(cell).hasMatch()); // only a number may start so
    return 0;
}
