/*
 * Turns a spreadsheet's door schedule into a checked door plan. The CSV reader splits the bytes,
 * the header is matched to the known fields by the user's mapping or by usual names, and each
 * further record becomes one door on top of a base plan. Buses and groups come from the base, or
 * are made from the rows when the base has none. The finished plan goes through CheckPlan, and its
 * faults are traced back to a row and column of the schedule. A preview shares the reading and
 * guessing but builds no plan.
 */
#include "plan/DoorSchedule.h"

#include "files/LoadFile.h"
#include "helpers/SafeText.h"

#include <QHash>

namespace zel::commission {

namespace {

// Index casts a ScheduleField straight to a position, so this list and kUsualHeaders must both
// keep the enum's order. An entry left out would still compile.
constexpr std::array<const char*, kScheduleFieldCount> kFieldNames{
    "door", "building", "floor", "area", "bus", "number", "group", "model", "notes", "port"};

// The headers each field is usually found under, lower case.
const std::array<QStringList, kScheduleFieldCount> kUsualHeaders{{
    {"door", "door name", "name"},
    {"building"},
    {"floor", "level", "storey"},
    {"area", "zone", "room"},
    {"bus", "riser", "line"},
    {"number", "reader number", "reader no", "reader no.", "reader #", "no", "no.", "address"},
    {"group", "security class", "class", "profile"},
    {"model", "reader type", "reader model", "type"},
    {"notes", "note", "comment", "comments", "remarks"},
    {"port", "bus address", "connection"},
}};

// A schedule must have a column for each of these. Port joins them only when the base plan has no
// buses.
constexpr std::array kRequired{ScheduleField::Door, ScheduleField::Bus, ScheduleField::Number,
                               ScheduleField::Group};

size_t Index(ScheduleField f) {
    return static_cast<size_t>(f);
}

// One record seen through the column indexes. It refers to the record without copying it, so the
// table must outlive it. A field without a column and a row too short to reach it both read as
// empty text.
struct Cells {
    const QStringList& record;
    std::array<int, kScheduleFieldCount> column;
    QString At(ScheduleField f) const {
        const int c = column[Index(f)];
        return c < 0 || c >= record.size() ? QString() : record[c];
    }
};

} // namespace

const char* ScheduleFieldName(ScheduleField field) {
    return kFieldNames[Index(field)];
}

std::optional<ScheduleField> ScheduleFieldFromName(const QString& name) {
    for (size_t i = 0; i < kScheduleFieldCount; ++i)
        if (name.trimmed().compare(QLatin1String(kFieldNames[i]), Qt::CaseInsensitive) == 0)
            return static_cast<ScheduleField>(i);
    return std::nullopt;
}

// Takes text such as "door=Name,bus=Riser". Commas separate the pairs, so a column whose header
// holds a comma cannot be named here. Empty text gives an empty mapping, which leaves every field
// to the guess.
std::optional<ColumnMapping> ParseColumns(const QString& text, QString& error) {
    ColumnMapping mapping;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        // The first = splits the pair, so a column name may hold another one. Without any,
        // left(-1) gives the whole part, and the test on eq refuses it even if it is a field's
        // name.
        const qsizetype eq = part.indexOf(u'=');
        const auto field = ScheduleFieldFromName(part.left(eq));
        if (eq < 0 || !field) {
            error = "'" + TerminalText(part) +
                    "': expected FIELD=COLUMN, FIELD one of door, "
                    "building, floor, area, bus, number, group, model, notes, port";
            return std::nullopt;
        }
        QString& column = mapping[Index(*field)];
        if (!column.isEmpty()) {
            error = QStringLiteral("%1: given twice").arg(ScheduleFieldName(*field));
            return std::nullopt;
        }
        column = part.mid(eq + 1).trimmed();
    }
    return mapping;
}

// The order of kUsualHeaders decides, not that of the header: with the columns Name and Door, the
// door field takes Door, as "door" is tried first. No usual name stands under two fields, so a
// column is guessed for one field at most.
ColumnMapping GuessColumns(const QStringList& header) {
    ColumnMapping mapping;
    for (size_t f = 0; f < kScheduleFieldCount; ++f)
        for (const QString& name : kUsualHeaders[f]) {
            const auto it = std::find_if(header.begin(), header.end(), [&](const QString& h) {
                return h.trimmed().compare(name, Qt::CaseInsensitive) == 0;
            });
            if (it != header.end()) {
                mapping[f] = *it;
                break;
            }
        }
    return mapping;
}

// The whole file is read and only then cut, so a quote left open far below the shown rows still
// fails the preview. The + 1 in the limit is the header.
std::optional<SchedulePreview> PreviewSchedule(const QByteArray& bytes, QString& error) {
    auto table = ReadCsv(bytes, kMaxScheduleRows + 1, error);
    if (!table)
        return std::nullopt;
    // Keeps the header and up to kPreviewRows records. Both vectors are cut alike, since an index
    // must mean the same record in each. There is at least one record, as ReadCsv refuses an empty
    // file.
    const size_t keep = std::min(table->records.size(), size_t(kPreviewRows) + 1);
    table->records.resize(keep);
    table->rows.resize(keep);
    SchedulePreview preview{*table, GuessColumns(table->records[0])};
    return preview;
}

namespace {

// Each field's column index in the header, -1 when not in the schedule.
std::optional<std::array<int, kScheduleFieldCount>>
Columns(const QStringList& header, const ColumnMapping& mapping, QString& error) {
    const ColumnMapping guessed = GuessColumns(header);
    std::array<int, kScheduleFieldCount> column;
    column.fill(-1);
    for (size_t f = 0; f < kScheduleFieldCount; ++f) {
        // The user's choice goes field by field: naming one column leaves the others to the guess.
        const QString& name = mapping[f].isEmpty() ? guessed[f] : mapping[f];
        if (name.isEmpty())
            continue;
        // Of two columns with the same header, the first is used.
        for (int c = 0; c < header.size(); ++c)
            if (header[c].trimmed().compare(name, Qt::CaseInsensitive) == 0) {
                column[f] = c;
                break;
            }
        // A column that was named but is not there is an error even for an optional field; a field
        // with no name at all was passed over above.
        if (column[f] < 0) {
            error = QStringLiteral("row 1: no column '%1' for %2")
                        .arg(TerminalText(name), kFieldNames[f]);
            return std::nullopt;
        }
    }
    for (ScheduleField f : kRequired)
        if (column[Index(f)] < 0) {
            error = QStringLiteral("row 1: no column for %1 (name it with --columns %1=COLUMN)")
                        .arg(ScheduleFieldName(f));
            return std::nullopt;
        }
    return column;
}

// A bus address is reported under the bus column and a setting under the group column, since that
// is where a door's row refers to them. Whatever has no closer column goes to the door's name.
ScheduleField FieldOf(PlanFault::Field field) {
    using F = PlanFault::Field;
    switch (field) {
    case F::Bus:
    case F::Address:
        return ScheduleField::Bus;
    case F::Number:
        return ScheduleField::Number;
    case F::Group:
    case F::Setting:
        return ScheduleField::Group;
    case F::Model:
        return ScheduleField::Model;
    case F::None:
    case F::Name:
        break;
    }
    return ScheduleField::Door;
}

} // namespace

std::optional<DoorPlan> ImportSchedule(const QByteArray& bytes, const ColumnMapping& mapping,
                                       const DoorPlan& base, QString& error) {
    const auto table = ReadCsv(bytes, kMaxScheduleRows + 1, error);
    if (!table)
        return std::nullopt;
    const QStringList& header = table->records[0];
    const auto column = Columns(header, mapping, error);
    if (!column)
        return std::nullopt;
    // Uses the row number the spreadsheet shows, which differs from the record index once blank
    // rows were left out. For a field without a column, value(-1) gives an empty name where
    // indexing would be out of range.
    const auto at = [&](size_t record, ScheduleField f) {
        return QStringLiteral("row %1, column '%2': ")
            .arg(table->rows[record])
            .arg(TerminalText(header.value((*column)[Index(f)])));
    };
    // The base gives site, buses and groups; its doors are replaced, not added to. Buses and
    // groups are each taken whole from the base or made whole from the rows, so a base with one
    // bus gains no others.
    DoorPlan plan = base;
    plan.doors.clear();
    const bool makeBuses = base.buses.empty();
    const bool makeGroups = base.groups.empty();
    if (makeBuses && (*column)[Index(ScheduleField::Port)] < 0) {
        error = "row 1: no column for port: the base plan has no buses, so the schedule must "
                "give each bus's address";
        return std::nullopt;
    }
    QHash<QString, QString> portOf;
    std::vector<size_t> recordOf; // each door's record
    plan.doors.reserve(table->records.size());
    for (size_t r = 1; r < table->records.size(); ++r) {
        const Cells cells{table->records[r], *column};
        // Every mapped cell is tested before any of them is used. Only notes may hold line breaks
        // and tabs; a field without a column is empty and passes.
        for (size_t f = 0; f < kScheduleFieldCount; ++f) {
            const auto field = static_cast<ScheduleField>(f);
            const QString why = HostileText(cells.At(field), field == ScheduleField::Notes);
            if (!why.isEmpty()) {
                error = at(r, field) + why + " is not taken";
                return std::nullopt;
            }
        }
        Door d;
        d.name = cells.At(ScheduleField::Door);
        d.location = {cells.At(ScheduleField::Building), cells.At(ScheduleField::Floor),
                      cells.At(ScheduleField::Area)};
        d.bus = cells.At(ScheduleField::Bus);
        bool whole = false;
        const QString number = cells.At(ScheduleField::Number);
        // "3.5" and a number too large for an int both fail here. A 0 gets through, and CheckPlan
        // refuses it by its range.
        d.number = number.toInt(&whole);
        if (!whole) {
            error =
                at(r, ScheduleField::Number) + "'" + TerminalText(number) + "' is no whole number";
            return std::nullopt;
        }
        d.group = cells.At(ScheduleField::Group);
        if (const QString model = cells.At(ScheduleField::Model); !model.isEmpty()) {
            d.model = ModelFromName(model);
            if (!d.model) {
                error = at(r, ScheduleField::Model) + "'" + TerminalText(model) +
                        "': expected KR300T or KR300/KR500";
                return std::nullopt;
            }
        }
        d.notes = cells.At(ScheduleField::Notes);
        // The first row that names a bus sets its port, and later rows must repeat it exactly. An
        // empty bus name makes no bus, so CheckPlan reports it at the door's own row as unknown.
        if (makeBuses && !d.bus.isEmpty()) {
            const QString port = cells.At(ScheduleField::Port);
            auto known = portOf.constFind(d.bus);
            if (known == portOf.cend()) {
                portOf.insert(d.bus, port);
                plan.buses.push_back({d.bus, port});
            } else if (*known != port) {
                error = at(r, ScheduleField::Port) + "bus '" + TerminalText(d.bus) +
                        "' has the port '" + TerminalText(*known) + "' in an earlier row";
                return std::nullopt;
            }
        }
        // A made group starts with an empty profile and no advanced settings; the schedule gives
        // only its name.
        if (makeGroups && !d.group.isEmpty() && !plan.Group(d.group))
            plan.groups.push_back({d.group, {}, false});
        plan.doors.push_back(std::move(d));
        // Pushed together with the door, so that a door index from CheckPlan leads back to its
        // record.
        recordOf.push_back(r);
    }
    if (plan.doors.empty()) {
        error = "row 2: the schedule has no doors";
        return std::nullopt;
    }
    if (auto fault = CheckPlan(plan)) {
        if (fault->door >= 0) {
            ScheduleField f = FieldOf(fault->field);
            error = at(recordOf[size_t(fault->door)], f) + fault->text;
        } else if (fault->bus >= 0 && makeBuses) {
            // A made bus comes from the first row that names it.
            const QString& name = plan.buses[size_t(fault->bus)].name;
            // The search always finds a door, because a bus is made only from a row that names it.
            // If riser B repeats the line of riser A, the message points to the first row of B.
            const auto first = std::find_if(plan.doors.begin(), plan.doors.end(),
                                            [&](const Door& d) { return d.bus == name; });
            error =
                at(recordOf[size_t(first - plan.doors.begin())], ScheduleField::Port) + fault->text;
        } else {
            error = "base plan: " + fault->text;
        }
        return std::nullopt;
    }
    return plan;
}

std::optional<DoorPlan> ImportScheduleFile(const QString& path, const ColumnMapping& mapping,
                                           const DoorPlan& base, QString& error) {
    QByteArray bytes;
    if (const QString why = LoadRegularFile(path, kMaxScheduleBytes, bytes); !why.isEmpty()) {
        error = path + ": " + why;
        return std::nullopt;
    }
    // ImportSchedule's messages begin with a row or the base plan; the path goes in front here,
    // where it is known.
    auto plan = ImportSchedule(bytes, mapping, base, error);
    if (!plan)
        error = path + ": " + error;
    return plan;
}

} // namespace zel::commission
