#include "cli/Output.h"

#include "records/Report.h"

#include <QJsonDocument>

#include <algorithm>

namespace zel::cli {

namespace {

QString Table(const std::vector<Column>& columns, const QJsonArray& rows) {
    std::vector<qsizetype> width;
    for (const Column& c : columns)
        width.push_back(c.title.size());
    std::vector<QStringList> cells;
    for (const QJsonValue& r : rows) {
        QStringList line;
        for (size_t i = 0; i < columns.size(); ++i) {
            line << CellText(Member(r.toObject(), columns[i].key));
            width[i] = std::max(width[i], line.back().size());
        }
        cells.push_back(line);
    }
    const auto format = [&](const QStringList& line) {
        QString out;
        for (size_t i = 0; i < columns.size(); ++i) {
            const bool last = i + 1 == columns.size();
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

} // namespace

QJsonValue Member(const QJsonObject& row, const QString& key) {
    const qsizetype dot = key.indexOf('.');
    if (dot < 0)
        return row.value(key);
    return row.value(key.left(dot)).toObject().value(key.mid(dot + 1));
}

QString CellText(const QJsonValue& v) {
    if (v.isDouble()) {
        const double d = v.toDouble();
        return d == static_cast<double>(static_cast<qint64>(d)) ? QString::number(v.toInteger())
                                                                : QString::number(d, 'f', 1);
    }
    if (v.isBool())
        return v.toBool() ? "yes" : "no";
    return v.toString();
}

QString JsonLine(const QJsonObject& row) {
    return QString::fromUtf8(QJsonDocument(row).toJson(QJsonDocument::Compact)) + "\n";
}

QString FormatRows(Format format, const std::vector<Column>& columns, const QJsonArray& rows,
                   const QString& listKey, const QJsonObject& extra) {
    switch (format) {
    case Format::Table:
    case Format::Hex: // the monitor's alone; rows have no bytes to show
        return Table(columns, rows);
    case Format::Json: {
        QJsonObject root = extra;
        root.insert(listKey, rows);
        return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
    }
    case Format::Jsonl:
        return {};
    case Format::Csv: {
        QStringList titles;
        for (const Column& c : columns)
            titles << commission::CsvField(c.key.mid(c.key.lastIndexOf(QLatin1Char('.')) + 1));
        QString out = titles.join(',') + "\r\n";
        for (const QJsonValue& r : rows) {
            QStringList line;
            for (const Column& c : columns)
                line << commission::CsvField(CellText(Member(r.toObject(), c.key)));
            out += line.join(',') + "\r\n";
        }
        return out;
    }
    }
    return {};
}

} // namespace zel::cli
