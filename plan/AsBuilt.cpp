/*
 * Turns a door check into a list to keep, as a CSV file or a workbook. The doors table and the
 * punch list are first built in memory as rows of cells, each holding text and, for figures, the
 * number too. The CSV writer takes the text, the workbook writer prefers the number. The file's
 * extension picks the writer; CSV holds the doors table alone, the workbook both. Failures travel
 * back as text, and an empty string means success.
 */
#include "plan/AsBuilt.h"

#include "files/LoadFile.h"
#include "files/SaveFile.h"
#include "helpers/SafeText.h"

#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace zel::commission {

namespace {

// A workbook of a few hundred doors is far below this.
constexpr qint64 kMaxWorkbookBytes = 64 * 1024 * 1024;

AsBuiltCell Text(const QString& text) {
    return {text, std::nullopt};
}

// Keeps both forms of a figure: 12 is the text "12" in CSV and a true number in the workbook.
AsBuiltCell Number(double n) {
    return {QString::number(n), n};
}

// The model that answered wins over the planned one. With neither, the cell stays blank.
QString ModelOf(const DoorVerdict& v) {
    if (v.reader)
        return ModelName(v.reader->model);
    return v.door.model ? QString(ModelName(*v.door.model)) : QString();
}

QString Cleared(const QString& text) {
    return TerminalText(text); // no control character reaches a cell
}

} // namespace

// Each row must push its cells in the header's order: nine fixed columns, one for each entry of
// kParamSpecs, then four on state and verification. A column added on one side alone puts every
// later value under a wrong heading.
AsBuiltSheet DoorsSheet(const DoorCheck& check) {
    AsBuiltSheet sheet{
        "Doors",
        {"Door", "Building", "Floor", "Area", "Bus", "Number", "Group", "Model", "Identity"},
        {}};
    for (const ParamSpec& s : kParamSpecs)
        sheet.header << s.name;
    sheet.header << "State"
                 << "Verified at"
                 << "Verified by"
                 << "Journal entry";
    for (const DoorVerdict& v : check.doors) {
        const Door& d = v.door;
        // No reader, or a reader without a block, both end as an empty optional here; identity and
        // settings are then blank.
        const std::optional<Block> block = v.reader ? v.reader->block : std::nullopt;
        std::vector<AsBuiltCell> row{Text(d.name),
                                     Text(d.location.building),
                                     Text(d.location.floor),
                                     Text(d.location.area),
                                     Text(d.bus),
                                     Number(d.number),
                                     Text(d.group),
                                     Text(ModelOf(v)),
                                     Text(block ? IdentityText(*block) : QString())};
        // Blank cells are pushed even without a block, or the state would slide under the first
        // setting's heading.
        for (const ParamSpec& s : kParamSpecs)
            row.push_back(block ? Number(SettingValue(*block, s)) : Text({}));
        row.push_back(Text(DoorStateName(v.state)));
        row.push_back(Text(v.verifiedAt));
        row.push_back(Text(v.verifiedBy));
        // Entry 0 means there is no journal entry and gives a blank cell, not a 0.
        row.push_back(v.entry != 0 ? Number(double(v.entry)) : Text({}));
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

AsBuiltSheet PunchSheet(const DoorCheck& check) {
    AsBuiltSheet sheet{"Punch list",
                       {"Door", "Building", "Floor", "Area", "Bus", "Number", "State", "Reason"},
                       {}};
    for (const DoorVerdict& v : check.doors) {
        if (v.state == DoorState::Done)
            continue;
        const Door& d = v.door;
        sheet.rows.push_back({Text(d.name), Text(d.location.building), Text(d.location.floor),
                              Text(d.location.area), Text(d.bus), Number(d.number),
                              Text(DoorStateName(v.state)), Text(v.reason)});
    }
    // An unplanned reader has no door to describe, so its first four cells are blank, and bus and
    // number alone tell where it is.
    for (const UnplannedReader& u : check.unplanned)
        sheet.rows.push_back(
            {Text({}), Text({}), Text({}), Text({}), Text(u.bus), Number(u.number),
             Text("unplanned"),
             Text(
                 QStringLiteral("a %1 answers where no door is planned").arg(ModelName(u.model)))});
    return sheet;
}

// Only the end of the path counts: "List.CSV" is CSV, "list.csv.bak" is neither format.
std::optional<AsBuiltFormat> AsBuiltFormatOf(const QString& path) {
    if (path.endsWith(".csv", Qt::CaseInsensitive))
        return AsBuiltFormat::Csv;
    if (path.endsWith(".xlsx", Qt::CaseInsensitive))
        return AsBuiltFormat::Xlsx;
    return std::nullopt;
}

QByteArray AsBuiltCsv(const DoorCheck& check) {
    const AsBuiltSheet sheet = DoorsSheet(check);
    QStringList fields;
    for (const QString& h : sheet.header)
        fields << CsvField(h);
    QString out = fields.join(u',') + "\r\n";
    for (const auto& row : sheet.rows) {
        fields.clear();
        for (const AsBuiltCell& c : row)
            fields << CsvField(c.text);
        out += fields.join(u',') + "\r\n";
    }
    return out.toUtf8();
}

namespace {

// One sheet into the workbook; false on the library's first error.
bool WriteSheet(lxw_workbook* book, const AsBuiltSheet& sheet) {
    lxw_worksheet* ws = workbook_add_worksheet(book, sheet.name.toUtf8().constData());
    if (!ws)
        return false;
    for (int c = 0; c < sheet.header.size(); ++c)
        if (worksheet_write_string(ws, 0, lxw_col_t(c), sheet.header[c].toUtf8().constData(),
                                   nullptr) != LXW_NO_ERROR)
            return false;
    // Row 0 holds the header, so data row r lands on sheet row r + 1.
    for (size_t r = 0; r < sheet.rows.size(); ++r)
        for (size_t c = 0; c < sheet.rows[r].size(); ++c) {
            const AsBuiltCell& cell = sheet.rows[r][c];
            const auto row = lxw_row_t(r + 1);
            const auto col = lxw_col_t(c);
            // A number wins over its text, and an empty cell is skipped as a success. Other text
            // is written as a string, so one that starts with = is shown and not calculated.
            const lxw_error e =
                cell.number ? worksheet_write_number(ws, row, col, *cell.number, nullptr)
                : cell.text.isEmpty()
                    ? LXW_NO_ERROR
                    : worksheet_write_string(ws, row, col, Cleared(cell.text).toUtf8().constData(),
                                             nullptr);
            if (e != LXW_NO_ERROR)
                return false;
        }
    return true;
}

// The workbook is made in a directory of its own, then put in place by the one writer.
QString SaveWorkbook(const QString& path, const DoorCheck& check) {
    // The directory and the workbook in it are removed when this function returns, so the bytes
    // must be read before then.
    QTemporaryDir dir;
    if (!dir.isValid())
        return path + ": no temporary directory: " + dir.errorString();
    const QString made = dir.filePath("as-built.xlsx");
    lxw_workbook* book = workbook_new(made.toLocal8Bit().constData());
    if (!book)
        return path + ": the workbook could not be made";
    // The doors sheet becomes the first tab. If it fails, the punch list is not tried.
    const bool ok = WriteSheet(book, DoorsSheet(check)) && WriteSheet(book, PunchSheet(check));
    // Closing writes the file and frees the workbook, so it happens even after a failed sheet, and
    // book must not be used afterwards. The file can be read back only from here on.
    const lxw_error closed = workbook_close(book);
    if (!ok || closed != LXW_NO_ERROR)
        return path + ": the workbook could not be written" +
               (closed != LXW_NO_ERROR ? QString(": ") + lxw_strerror(closed) : QString());
    QByteArray bytes;
    if (const QString why = LoadRegularFile(made, kMaxWorkbookBytes, bytes); !why.isEmpty())
        return path + ": " + why;
    return SaveFile(path, bytes);
}

} // namespace

QString SaveAsBuilt(const QString& path, const DoorCheck& check) {
    // The format is settled before anything is built, so a path such as list.txt is refused at
    // once.
    const auto format = AsBuiltFormatOf(path);
    if (!format)
        return path + ": expected a .csv or .xlsx file";
    if (*format == AsBuiltFormat::Csv)
        return SaveFile(path, AsBuiltCsv(check));
    return SaveWorkbook(path, check);
}

} // namespace zel::commission
