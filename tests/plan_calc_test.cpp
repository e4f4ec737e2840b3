// The door plan against a real spreadsheet: a schedule Calc saved as CSV imports, and the
// as-built workbook the tool writes holds every value when Calc reads it back.
#include "Calc.h"
#include "files/LoadFile.h"
#include "plan/AsBuilt.h"
#include "plan/DoorSchedule.h"
#include "plan/PlanFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zel;
using namespace zel::commission;

namespace {

// EXPECT, not ASSERT, because gtest's ASSERT macros return without a value and cannot stand in a
// function with a result. After a failed load the test is marked failed but goes on with what
// bytes holds.
QByteArray Read(const QString& path) {
    QByteArray bytes;
    EXPECT_EQ(LoadRegularFile(path, 16 << 20, bytes), "") << path.toStdString();
    return bytes;
}

// A table that does not parse gives an empty vector, so the caller's size check fails instead of
// an empty optional being dereferenced.
std::vector<QStringList> Records(const QByteArray& csv) {
    QString error;
    const auto table = ReadCsv(csv, 1000, error);
    EXPECT_TRUE(table) << error.toStdString();
    return table ? table->records : std::vector<QStringList>{};
}

const QString kSample = QStringLiteral(ZEL_SOURCE_DIR "/docs/sample-door-schedule.csv");

} // namespace

TEST(PlanWithCalc, AScheduleCalcSavedAsCsvImportsWithEitherSeparator) {
    QTemporaryDir dir;
    Calc calc;
    // The sample opened in Calc and kept as its own file, then saved as CSV the two usual ways.
    const QString source = dir.filePath("door-schedule.csv");
    ASSERT_TRUE(QFile::copy(kSample, source));
    ASSERT_EQ(calc.Convert(source, "ods", dir.path(), "CSV:59,34,76,1"), "");
    QString error;
    // The expected plan comes straight from the sample, which Calc has not touched, so a value
    // altered on the way through Calc shows up as a difference.
    const auto expected = ImportScheduleFile(kSample, {}, {}, error);
    ASSERT_TRUE(expected) << error.toStdString();
    for (const int separator : {44, 59}) {
        // Both conversions write the same file name, so a directory per separator keeps the second
        // from finding the first one's output.
        const QString out = dir.filePath(QStringLiteral("calc-%1").arg(separator));
        ASSERT_TRUE(QDir().mkpath(out));
        ASSERT_EQ(calc.Convert(dir.filePath("door-schedule.ods"), Calc::CsvFilter(separator), out),
                  "");
        const QString saved = out + "/door-schedule-door-schedule.csv";
        // The saved file may carry the sheet's name after the document's or not, so both spellings
        // are accepted.
        const QString csv = QFile::exists(saved) ? saved : out + "/door-schedule.csv";
        const QByteArray bytes = Read(csv);
        // Proves that the requested separator was really used. Otherwise two identical files could
        // pass as two cases.
        EXPECT_TRUE(bytes.contains(separator == 44 ? "Door,Building" : "Door;Building"))
            << bytes.left(80).toStdString();
        const auto plan = ImportScheduleFile(csv, {}, {}, error);
        ASSERT_TRUE(plan) << separator << ": " << error.toStdString();
        EXPECT_EQ(PlanJson(*plan), PlanJson(*expected)) << "separator " << separator;
    }
    EXPECT_EQ(Read(kSample), Read(source)) << "the schedule is only read";
}

TEST(PlanWithCalc, TheAsBuiltWorkbookHoldsEveryValueWhenCalcReadsItBack) {
    QString error;
    auto plan = ImportScheduleFile(kSample, {}, {}, error);
    ASSERT_TRUE(plan) << error.toStdString();
    // Two doors found, one verified by an apply, the others missing, and one unplanned reader.
    Block block{};
    // The sum wraps at 256, so byte 20 is 261 - 256 = 5. The settings are written after this
    // pattern, or it would overwrite them.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = uint8_t(i * 13 + 1);
    block[0] = 2;
    block[1] = 0;
    for (const ParamSpec& p : kParamSpecs)
        SetSetting(block, p, p.min + 1);
    PlanFindings found;
    found.readers.push_back({"Riser A", 1, Model::T, block, false, {}});
    found.readers.push_back({"Riser B", 27, Model::T, block, false, {}});
    found.readers.push_back({"Riser B", 99, Model::Std, std::nullopt, false, {}});
    JournalEntry entry;
    entry.id = 12;
    entry.finishedAt = "2027-01-04T10:00:05Z";
    entry.operatorName = "A. Fitter";
    JournalReader written;
    // The journal knows a bus by its address, not its planned name, so this has to be the address
    // the sample gives for the first reader's bus.
    written.bus = "COM1";
    written.reader = 1;
    written.after = block;
    written.status = ReaderStatus::Written;
    entry.readers.push_back(written);
    const DoorCheck check = JudgeDoors(*plan, found, {entry});
    // Without a door that is done, the verification columns would be empty and the comparison
    // below would not exercise them.
    ASSERT_EQ(check.Count(DoorState::Done), 1);

    QTemporaryDir dir;
    const QString xlsx = dir.filePath("as-built.xlsx");
    ASSERT_EQ(SaveAsBuilt(xlsx, check), "");
    Calc calc;
    ASSERT_EQ(calc.Convert(xlsx, Calc::CsvFilter(44), dir.path()), "");
    const struct {
        const char* file;
        AsBuiltSheet sheet;
    } sheets[] = {{"as-built-Doors.csv", DoorsSheet(check)},
                  {"as-built-Punch list.csv", PunchSheet(check)}};
    for (const auto& s : sheets) {
        const std::vector<QStringList> back = Records(Read(dir.filePath(s.file)));
        // The extra record is the heading row.
        ASSERT_EQ(back.size(), s.sheet.rows.size() + 1) << s.file;
        EXPECT_EQ(back[0], s.sheet.header) << s.file;
        for (size_t r = 0; r < s.sheet.rows.size(); ++r) {
            QStringList want;
            for (const AsBuiltCell& c : s.sheet.rows[r])
                want << c.text;
            QStringList got = back[r + 1];
            // Padding goes one way: a record with more cells than expected still fails the
            // comparison.
            while (got.size() < want.size()) // Calc drops a row's empty cells at its end
                got.append(QString());
            // Rows are numbered as the spreadsheet shows them, so r = 0 is row 2, below the
            // heading.
            EXPECT_EQ(got, want) << s.file << " row " << r + 2;
        }
    }
}
