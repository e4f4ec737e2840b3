#pragma once
// Rows of data in the format asked for: an aligned table, JSON, JSON lines or CSV (RFC 4180).

#include "cli/CliOptions.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <vector>

namespace zel::cli {

struct Column {
    QString key; // a member of the row; "a.b" reaches into a nested object
    QString title;
};

// One row as a JSON line.
QString JsonLine(const QJsonObject& row);
// Rows as one JSON array, indented.
QString JsonArrayText(const QJsonArray& rows);
// The rows (and, for JSON, the extra members beside them under `listKey`) in `format`.
// Jsonl prints nothing here: its rows are printed as they come.
QString FormatRows(Format format, const std::vector<Column>& columns, const QJsonArray& rows,
                   const QString& listKey, const QJsonObject& extra = {});

QString CellText(const QJsonValue& v);
QJsonValue Member(const QJsonObject& row, const QString& key);

} // namespace zel::cli
