#pragma once
// The as-built list the site manager keeps: every door with where it is, the reader that
// answers there (its model, its own identity words and every setting), its state and who
// verified it when; and the punch list of doors not done, each with its reason. As CSV (cells
// neutralised for a spreadsheet) or as an .xlsx workbook of two sheets.

#include "plan/DoorStates.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zel::commission {

struct AsBuiltCell {
    QString text;
    std::optional<double> number; // a number stays one in the workbook
};

struct AsBuiltSheet {
    QString name; // "Doors", "Punch list"
    QStringList header;
    std::vector<std::vector<AsBuiltCell>> rows;
};

AsBuiltSheet DoorsSheet(const DoorCheck& check);
AsBuiltSheet PunchSheet(const DoorCheck& check);

enum class AsBuiltFormat { Csv, Xlsx };
// By the file's extension (.csv, .xlsx, in any case); nothing for another.
std::optional<AsBuiltFormat> AsBuiltFormatOf(const QString& path);

// The doors sheet as CSV, every cell through the one escaper.
QByteArray AsBuiltCsv(const DoorCheck& check);
// Writes the list in the path's format, whole or not at all. Empty on success, else why.
QString SaveAsBuilt(const QString& path, const DoorCheck& check);

} // namespace zel::commission
