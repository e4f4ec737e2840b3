/*
 * Reads CSV bytes into records in one pass over the decoded text. The separator is guessed first,
 * because the pass needs it to split fields. Two small helpers close a field and a record, and the
 * flag for an open quote decides whether a separator or line break ends something or is content.
 */
#include "plan/CsvTable.h"

#include <QStringDecoder>

namespace zel::commission {

namespace {

// The separator the first record uses more often outside quotes; a comma when neither.
QChar GuessSeparator(const QString& text) {
    // A doubled quote flips the flag twice and so changes nothing. For the header a;b;c,d the
    // count is 2 to 1 and the semicolon wins; at 1 to 1 the comma does.
    int commas = 0, semicolons = 0;
    bool quoted = false;
    for (QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u',')
            ++commas;
        else if (!quoted && c == u';')
            ++semicolons;
    }
    return semicolons > commas ? u';' : u',';
}

} // namespace

std::optional<CsvTable> ReadCsv(const QByteArray& bytes, int maxRecords, QString& error) {
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(bytes);
    if (decode.hasError()) {
        // Name the row the first bad byte lies in.
        const qsizetype good = QString::fromUtf8(bytes).indexOf(QChar::ReplacementCharacter);
        const qsizetype row = bytes.left(good < 0 ? 0 : good).count('\n') + 1;
        error = QStringLiteral("row %1: not UTF-8 text").arg(row);
        return std::nullopt;
    }
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    CsvTable table;
    table.separator = GuessSeparator(text);
    QStringList record;
    QString field;
    bool quoted = false, wasQuoted = false;
    int row = 0;
    // Unquoted fields lose the spaces around them and quoted ones keep theirs, so wasQuoted has to
    // outlast the closing quote.
    const auto endField = [&] {
        record.append(wasQuoted ? field : field.trimmed());
        field.clear();
        wasQuoted = false;
    };
    // Blank rows raise the row count but are not stored: a header, a blank row and a door give two
    // records with rows 1 and 3. The header counts towards maxRecords; false means one record too
    // many.
    const auto endRecord = [&]() -> bool {
        endField();
        ++row;
        const bool blank = record.size() == 1 && record[0].isEmpty();
        if (!blank) {
            table.records.push_back(record);
            table.rows.push_back(row);
        }
        record.clear();
        return int(table.records.size()) <= maxRecords;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                continue; // a line break in a cell is one, however the file ends its lines
            if (c != u'"')
                field += c;
            else if (i + 1 < n && text[i + 1] == u'"')
                field += text[++i];
            else
                quoted = false;
        } else if (c == u'"' && field.trimmed().isEmpty()) {
            // Blanks before an opening quote are dropped. A quote after other text does not open a
            // quoted field and stays as content.
            field.clear();
            quoted = wasQuoted = true;
        } else if (c == table.separator) {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            // CRLF ends one row, not two.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            if (!endRecord()) {
                error = QStringLiteral("more than %1 rows").arg(maxRecords);
                return std::nullopt;
            }
        } else {
            field += c;
        }
    }
    if (quoted) {
        error = QStringLiteral("row %1: a quoted field is not closed").arg(row + 1);
        return std::nullopt;
    }
    // Closes a last row that has no line break. After a final line break it only meets a blank
    // record, which is dropped.
    if (!endRecord()) {
        error = QStringLiteral("more than %1 rows").arg(maxRecords);
        return std::nullopt;
    }
    if (table.records.empty()) {
        error = "the file is empty";
        return std::nullopt;
    }
    return table;
}

} // namespace zel::commission
