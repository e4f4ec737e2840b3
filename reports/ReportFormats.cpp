// The report written for a person or a program: JSON and CSV (HTML beside it).
#include "reports/ReportFormats.h"

#include "files/SaveFile.h"
#include "helpers/SafeText.h"
#include "reports/HealthRecord.h"
#include "reports/ReportFacts.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace zel::commission {

namespace {

QJsonArray Numbers(const std::vector<int>& numbers) {
    QJsonArray a;
    for (int n : numbers)
        a.append(n);
    return a;
}

// A key is written only when there is something to say, so a program reading the record must treat
// a missing key as "none". `door` may be null: no plan, or no door planned here.
QJsonObject ReaderJson(const ReaderRecord& r, const ReportDoor* door) {
    QJsonObject o{{"bus", r.bus}, {"reader", r.reader}, {"status", ReaderStatusName(r.status)}};
    if (door)
        o.insert("door", door->door);
    if (r.model) {
        o.insert("model", ModelName(*r.model));
        // Rounded to three decimals: 12.34567 becomes 12346 thousandths, then 12.346. It is
        // written only with a model, so an absent reader shows no misleading 0.
        o.insert("rttMs", qRound(r.rttMs * 1000.0) / 1000.0);
    }
    if (r.after) {
        // "parameters" are the settings the reader holds now; the ones from before a write go
        // under "before".
        o.insert("layoutType", LayoutType(*r.after));
        o.insert("parameters", SettingsJson(*r.after));
    }
    if (r.before)
        o.insert("before", SettingsJson(*r.before));
    // These are the profile's wishes, from the value found to the value wanted; status and
    // verification tell whether they took effect.
    if (!r.changes.empty()) {
        QJsonArray changes;
        for (const Difference& d : r.changes)
            changes.append(QJsonObject{{"name", d.param->name}, {"from", d.have}, {"to", d.want}});
        o.insert("changes", changes);
    }
    if (r.verification != Verification::None)
        o.insert("verification", VerificationName(r.verification));
    if (!r.error.isEmpty())
        o.insert("error", r.error);
    return o;
}

QJsonObject BusJson(const BusPicture& b) {
    QJsonObject o{{"bus", b.state.bus},
                  {"state", BusReachName(b.state.reach)},
                  {"absent", Numbers(b.absent)},
                  {"notProbed", Numbers(b.notProbed)}};
    // A bus has a cause or a noReply, never both: bytes without a reply are reported only for a
    // bus that was reached. The two lists above are always present, empty if need be.
    if (b.state.reach == BusReach::Unreachable)
        o.insert("cause", b.state.cause);
    else if (b.state.noReply.Seen())
        o.insert("noReply", QJsonObject{{"bytes", qint64{b.state.noReply.bytes}},
                                        {"turns", Numbers(b.state.noReply.turns)},
                                        {"telnet", b.state.noReply.telnet}});
    return o;
}

QJsonObject OperationJson(const ReportOperation& op) {
    QJsonArray readers;
    for (const ReportOperation::Row& r : op.readers) {
        QJsonObject row{
            {"bus", r.bus}, {"reader", r.reader}, {"status", ReaderStatusName(r.status)}};
        // Zero stands for "not renumbered" and is left out, as zero is for `undoes` below.
        if (r.renumberedTo > 0)
            row.insert("renumberedTo", r.renumberedTo);
        if (!r.changes.empty()) {
            QJsonArray changes;
            for (const Difference& d : r.changes)
                changes.append(
                    QJsonObject{{"name", d.param->name}, {"from", d.have}, {"to", d.want}});
            row.insert("changes", changes);
        }
        readers.append(row);
    }
    QJsonObject o{
        {"entry", qint64{op.entry}},           {"kind", JournalKindName(op.kind)},
        {"startedAt", op.startedAt},           {"face", op.face},
        {"operator", op.operatorName},         {"buses", QJsonArray::fromStringList(op.buses)},
        {"state", JournalStateName(op.state)}, {"readers", readers}};
    // Left out while empty, so an operation without an end time can be told from a finished one.
    if (!op.finishedAt.isEmpty())
        o.insert("finishedAt", op.finishedAt);
    if (!op.profileSha256.isEmpty())
        o.insert("profile", QJsonObject{{"path", op.profilePath}, {"sha256", op.profileSha256}});
    if (!op.source.isEmpty())
        o.insert("source", op.source);
    if (op.undoes > 0)
        o.insert("undoes", qint64{op.undoes});
    return o;
}

QJsonObject CountsJson(const ReportCounts& c) {
    return {{"answered", c.answered}, {"verified", c.verified}, {"unchanged", c.unchanged},
            {"mismatch", c.mismatch}, {"failed", c.failed},     {"absent", c.absent},
            {"notDone", c.notDone}};
}

QString CsvLine(const QStringList& fields) {
    // Fields are quoted before they are joined; afterwards a comma inside a text could not be told
    // from one between columns. Lines end in CR LF, as RFC 4180 has it.
    QStringList quoted;
    for (const QString& f : fields)
        quoted << CsvField(f);
    return quoted.join(',') + "\r\n";
}

// The report's facts, repeated on every row so that a spreadsheet keeps them.
const QStringList kCsvFactColumns{"site",        "operator", "time",          "tool",
                                  "connections", "profile",  "profileSha256", "backup"};

// A run with a plan: each row's door, and the doors done of the doors planned.
const QStringList kCsvDoorColumns{"door",     "location", "group",    "doorState",
                                  "verified", "reason",   "doorsDone"};

// Six values for the first six of the seven door columns. The caller must add the plan's summary
// as the seventh, "doorsDone", or the row comes out one cell short.
QStringList CsvDoorFields(const ReportDoor& d) {
    return {d.door, d.location, d.group, DoorStateName(d.state), VerifiedText(d), d.reason};
}

// Eight values in the order of kCsvFactColumns. Several buses share one cell, parted by
// semicolons.
QStringList CsvFacts(const ReportMeta& meta) {
    QStringList buses;
    for (const BusState& b : meta.buses)
        buses << BusText(b);
    return {meta.site,          meta.operatorName, LocalText(meta.created),
            meta.toolVersion,   buses.join("; "),  QFileInfo(meta.profilePath).fileName(),
            meta.profileSha256, meta.backupPath};
}

} // namespace

QJsonObject ReportJson(const ReportMeta& meta, const std::vector<ReaderRecord>& readers) {
    QStringList connections;
    QJsonArray buses;
    // Taken from the pictures rather than from meta.buses, so a bus that only the records name is
    // listed too, and "connections" and "buses" keep the same order.
    for (const BusPicture& b : BusPictures(meta, readers)) {
        connections << b.state.bus;
        buses.append(BusJson(b));
    }
    QJsonObject root{{"format", kReportFormat},
                     {"schemaVersion", kReportSchemaVersion},
                     {"tool", QJsonObject{{"name", meta.toolName}, {"version", meta.toolVersion}}},
                     {"createdAt", UtcText(meta.created)},
                     {"localTime", LocalText(meta.created)},
                     {"operator", meta.operatorName},
                     {"site", meta.site},
                     {"command", meta.command},
                     {"connections", QJsonArray::fromStringList(connections)},
                     {"buses", buses},
                     {"counts", CountsJson(CountReaders(meta, readers))}};
    if (!meta.profileSha256.isEmpty())
        root.insert("profile", QJsonObject{{"path", meta.profilePath},
                                           {"sha256", meta.profileSha256},
                                           {"dryRun", meta.dryRun}});
    if (!meta.backupPath.isEmpty())
        root.insert("backup", meta.backupPath);
    // Always written, as an empty array when the run has no operations, unlike the optional
    // sections around it.
    QJsonArray operations;
    for (const ReportOperation& op : meta.operations)
        operations.append(OperationJson(op));
    root.insert("operations", operations);
    QJsonArray rows, absent;
    for (const ReaderRecord& r : readers) {
        // The top-level "absent" holds bare numbers, so the same number missing on two buses
        // appears twice; which bus it was stands in each bus's own list. Every other status gets a
        // full object.
        if (r.status == ReaderStatus::Absent)
            absent.append(r.reader);
        else
            rows.append(ReaderJson(r, meta.plan ? meta.plan->DoorAt(r.bus, r.reader) : nullptr));
    }
    root.insert("readers", rows);
    root.insert("absent", absent);
    if (!meta.health.empty())
        root.insert("busQuality", HealthJson(meta.health));
    // Covers all planned doors, including those for which no reader has an object above.
    if (meta.plan)
        root.insert("plan", ReportPlanJson(*meta.plan));
    return root;
}

// The header and the rows are built separately and must stay in step: the same blocks, in the same
// order, under the same conditions (profile applied, health checked, plan given). A column added
// to one alone shifts every cell after it.
QByteArray ReportCsv(const ReportMeta& meta, const std::vector<ReaderRecord>& readers) {
    const bool apply = !meta.profileSha256.isEmpty();
    QStringList header{"bus", "reader", "model", "status"};
    if (apply)
        header << "verification";
    // The settings' columns follow kParamSpecs, and the loops that fill the rows walk the same
    // table, so a new parameter gets its column and its value together.
    for (const ParamSpec& s : kParamSpecs)
        header << s.name;
    if (apply)
        for (const ParamSpec& s : kParamSpecs)
            header << QStringLiteral("%1 before").arg(s.name);
    header << "error" << kCsvFactColumns;
    if (!meta.health.empty())
        header << BusQualityCsvColumns();
    if (meta.plan)
        header << kCsvDoorColumns;
    QString out = CsvLine(header);
    const QStringList facts = CsvFacts(meta);
    // Remembers doors by their address inside meta.plan, which holds because the plan is not
    // changed while the CSV is written.
    QSet<const ReportDoor*> shown;
    for (const ReaderRecord* r : AnsweringReaders(readers)) {
        QStringList row{r->bus, QString::number(r->reader), ModelText(r->model),
                        ReaderStatusName(r->status)};
        if (apply)
            row << VerificationName(r->verification);
        for (const ParamSpec& s : kParamSpecs)
            row << AfterText(*r, s);
        if (apply)
            for (const ParamSpec& s : kParamSpecs)
                row << BeforeText(*r, s);
        row << r->error << facts;
        if (!meta.health.empty())
            row << BusQualityCsvFields(meta.health, r->bus, r->reader);
        if (meta.plan) {
            const ReportDoor* door = meta.plan->DoorAt(r->bus, r->reader);
            // A reader without a planned door still fills all six cells, with "unplanned" in the
            // fourth, the doorState column. The summary follows in both cases.
            row << (door ? CsvDoorFields(*door) : QStringList{"", "", "", "unplanned", "", ""})
                << meta.plan->summary;
            if (door)
                shown.insert(door);
        }
        out += CsvLine(row);
    }
    // The doors no answering reader stands for, each on a row of its own.
    if (meta.plan)
        for (const ReportDoor& d : meta.plan->doors)
            if (!shown.contains(&d)) {
                // Blanks for everything before the door columns, then the bus and number in the
                // first two cells. With a header of 30 columns that is 23 blanks, and the six door
                // fields and the summary bring the row back to 30.
                QStringList row(header.size() - kCsvDoorColumns.size(), QString());
                row[0] = d.bus;
                row[1] = QString::number(d.number);
                out += CsvLine(row << CsvDoorFields(d) << meta.plan->summary);
            }
    return out.toUtf8();
}

} // namespace zel::commission
