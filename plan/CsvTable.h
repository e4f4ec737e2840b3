#pragma once
// CSV as spreadsheets write it: comma or semicolon (whichever the first record uses more),
// UTF-8 with or without a byte-order mark, CRLF or LF, fields quoted with "" for a quote and line
// breaks inside. Pure functions.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zel::commission {

struct CsvTable {
    QChar separator = u',';
    std::vector<QStringList> records; // the first is the header; blank rows left out
    std::vector<int> rows;            // each record's row as a spreadsheet numbers it, from 1
};

// Nothing, with `error` ("row 4: a quoted field is not closed"), for bytes that are not UTF-8,
// an empty file, a quote left open, or more than `maxRecords` records. Rows count as a
// spreadsheet shows them: the header is row 1.
std::optional<CsvTable> ReadCsv(const QByteArray& bytes, int maxRecords, QString& error);

} // namespace zel::commission
