/*
 * Turns rows of JSON objects into the text of an output format. A table and CSV share one path for
 * a cell: Member finds the value by the column's key and CellText makes it text, which then goes
 * through TerminalText or CsvField. The JSON forms ignore the columns and write the rows whole,
 * with JsonText as the last step over the finished text. Nothing is kept between calls.
 */
#include "cli/Output.h"

#include "helpers/SafeText.h"

#include <QJsonDocument>

#include <algorithm>

namespace zel::cli {

namespace {

// Works in two passes, since a column's width is known only once its last cell is read. Without
// rows the title line still comes out.
QString Table(const std::vector<Column>& columns, const QJsonArray& rows) {
    std::vector<qsizetype> width;
    for (const Column& c : columns)
        width.push_back(c.title.size());
    std::vector<QStringList> cells;
    for (const QJsonValue& r : rows) {
        QStringList line;
        for (size_t i = 0; i < columns.size(); ++i) {
            // Measured after TerminalText, so the width is that of the text as printed.
            line << TerminalText(CellText(Member(r.toObject(), columns[i].key)));
            width[i] = std::max(width[i], line.back().size());
        }
        cells.push_back(line);
    }
    const auto format = [&](const QStringList& line) {
        QString out;
        for (size_t i = 0; i < columns.size(); ++i) {
            const bool last = i + 1 == columns.size();
            // A column is padded to its widest cell plus two spaces: cells of 3 and 6 characters
            // both take 8. The last one needs no padding.
            out += last ? line[static_cast<qsizetype>(i)]
                        : line[static_cast<qsizetype>(i)].leftJustified(width[i] + 2);
        }
        return out.trimmed() + "\n";
    };
    QStringList titles;
    for (const Column& c : columns)
        titles << c.title;
    QString out = format(titles);
    for (const QStringList& line : cells)
        out += format(line);
    return out;
}

// JSON escapes C0 itself but writes DEL and C1 as they are; a terminal may act on those.
QString JsonText(const QByteArray& json) {
    QString out = QString::fromUtf8(json);
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out[i].unicode();
        if (c >= 0x7F && c <= 0x9F) {
            const QString escape =
                QStringLiteral("\\u%1").arg(unsigned(c), 4, 16, QLatin1Char('0'));
            out.replace(i, 1, escape);
            // With the loop's own ++i this steps over the whole escape.
            i += escape.size() - 1;
        }
    }
    return out;
}

} // namespace

QJsonValue Member(const QJsonObject& row, const QString& key) {
    const qsizetype dot = key.indexOf('.');
    if (dot < 0)
        return row.value(key);
    // Splits at the first dot only. When the outer member is missing or no object, toObject() is
    // empty and the result is undefined, which CellText shows as an empty cell.
    return row.value(key.left(dot)).toObject().value(key.mid(dot + 1));
}

QString CellText(const QJsonValue& v) {
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Whole numbers lose their decimals and others keep one: 3.0 gives "3", 2.46 gives "2.5".
        return d == static_cast<double>(static_cast<qint64>(d)) ? QString::number(v.toInteger())
                                                                : QString::number(d, 'f', 1);
    }
    if (v.isBool())
        return v.toBool() ? "yes" : "no";
    // Null, undefined, arrays and objects all end here as empty text.
    return v.toString();
}

QString JsonLine(const QJsonObject& row) {
    return JsonText(QJsonDocument(row).toJson(QJsonDocument::Compact)) + "\n";
}

QString JsonArrayText(const QJsonArray& rows) {
    return JsonText(QJsonDocument(rows).toJson(QJsonDocument::Indented));
}

QString FormatRows(Format format, const std::vector<Column>& columns, const QJsonArray& rows,
                   const QString& listKey, const QJsonObject& extra) {
    switch (format) {
    case Format::Table:
    case Format::Hex: // the monitor's alone; rows have no bytes to show
        return Table(columns, rows);
    case Format::Json: {
        QJsonObject root = extra;
        // Inserted last, so the rows win over an extra member of the same name.
        root.insert(listKey, rows);
        return JsonText(QJsonDocument(root).toJson(QJsonDocument::Indented));
    }
    case Format::Jsonl:
        return {};
    case Format::Csv: {
        QStringList titles;
        // The header is the key's last part: "a.b" gives "b". Without a dot lastIndexOf is -1 and
        // mid(0) keeps the whole key.
        for (const Column& c : columns)
            titles << CsvField(c.key.mid(c.key.lastIndexOf(QLatin1Char('.')) + 1));
        QString out = titles.join(',') + "\r\n";
        for (const QJsonValue& r : rows) {
            QStringList line;
            for (const Column& c : columns)
                line << CsvField(CellText(Member(r.toObject(), c.key)));
            out += line.join(',') + "\r\n";
        }
        return out;
    }
    }
    return {};
}

} // namespace zel::cli
