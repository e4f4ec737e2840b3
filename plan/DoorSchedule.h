#pragma once
// A door schedule from the site manager's spreadsheet, saved as CSV: one row per door, its
// columns mapped once to the plan's fields. Import makes a plan of the schedule's doors on the
// buses and groups of a base plan; every fault names its row and column and nothing is kept.

#include "plan/CsvTable.h"
#include "plan/DoorPlan.h"

#include <array>
#include <optional>

namespace zel::commission {

// A schedule is read whole into memory: far past any site, short of what a machine must not take.
inline constexpr qint64 kMaxScheduleBytes = 32 * 1024 * 1024;
inline constexpr int kMaxScheduleRows = 20000;
// Rows offered before the mapping is confirmed.
inline constexpr int kPreviewRows = 10;

enum class ScheduleField { Door, Building, Floor, Area, Bus, Number, Group, Model, Notes, Port };
inline constexpr size_t kScheduleFieldCount = 10;
// "door", "building", "floor", "area", "bus", "number", "group", "model", "notes", "port".
const char* ScheduleFieldName(ScheduleField field);
std::optional<ScheduleField> ScheduleFieldFromName(const QString& name);

// Each field's column header as the schedule spells it; empty for a field not in the schedule.
using ColumnMapping = std::array<QString, kScheduleFieldCount>;

// "door=Door,number=Reader no,...": nothing, with `error`, for an unknown field or a field
// given twice. Fields not named stay empty.
std::optional<ColumnMapping> ParseColumns(const QString& text, QString& error);
// The header each field most likely is, by its usual names in any case ("Reader no" for number).
ColumnMapping GuessColumns(const QStringList& header);

// What the window shows before the user confirms the mapping.
struct SchedulePreview {
    CsvTable table; // the header and at most kPreviewRows rows
    ColumnMapping guessed;
};
std::optional<SchedulePreview> PreviewSchedule(const QByteArray& bytes, QString& error);

// The plan of the schedule's doors: site, buses and groups from `base` (its doors replaced).
// A field `mapping` leaves empty takes the guessed column. When `base` has no buses, each bus is
// made from the schedule's port column; when it has no groups, each group named gets an empty
// profile. Nothing, with `error` ("row 7, column 'Reader no': number 300 is outside 1-255"), for
// any fault: a mapped column the schedule lacks, a required field (door, bus, number, group)
// without a column, a cell with control characters or a formula, and every fault CheckPlan
// finds.
std::optional<DoorPlan> ImportSchedule(const QByteArray& bytes, const ColumnMapping& mapping,
                                       const DoorPlan& base, QString& error);
// The same for a regular file of at most kMaxScheduleBytes; the file is only read.
std::optional<DoorPlan> ImportScheduleFile(const QString& path, const ColumnMapping& mapping,
                                           const DoorPlan& base, QString& error);

} // namespace zel::commission
