// history: what the journal holds, newest first.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "files/BackupStore.h"
#include "journal/Journal.h"
#include "reports/ReportDoors.h"

namespace zel::cli {

using namespace commission;

namespace {

// The door the entry recorded for a reader, else the one the plan given has there.
QString DoorName(const JournalEntry& e, const JournalReader& r, const DoorNames* names) {
    // The door kept in the entry is asked for first, so a plan that has changed since cannot
    // rename what the journal already recorded.
    if (QString door = DoorOf(e, r.bus, r.reader); !door.isEmpty())
        return door;
    // names is null when no plan was given, and At may find no door at that number; both end in an
    // empty string, which EntryRow takes to mean that there is no door to show.
    const Door* d = names ? names->At(r.bus, r.reader) : nullptr;
    return d ? d->name : QString();
}

// One row serves the table and the JSON forms. Keys that do not apply are left out instead of
// being set empty, and RunHistory relies on that: it looks for the key "doors" to decide whether
// the table gets that column.
QJsonObject EntryRow(const JournalEntry& e, const DoorNames* names) {
    QJsonArray readers;
    QStringList doors; // "Server room (27)"
    for (const JournalReader& r : e.readers) {
        // A reader without a status gets an empty string here, so "status" and "before" are
        // present in every reader object, unlike the optional keys added below.
        QJsonObject o{{"bus", r.bus},
                      {"reader", r.reader},
                      {"status", r.status ? QString(ReaderStatusName(*r.status)) : QString()},
                      {"before", BlockHex(r.before)}};
        if (const QString door = DoorName(e, r, names); !door.isEmpty()) {
            o.insert("door", door);
            doors << QStringLiteral("%1 (%2)").arg(door).arg(r.reader);
        }
        // The blocks sent and read back are optional; a missing key says that the entry holds no
        // such block, which an empty hex string would leave unclear.
        if (r.sent)
            o.insert("sent", BlockHex(*r.sent));
        if (r.after)
            o.insert("after", BlockHex(*r.after));
        // Only a number above zero counts as a new reader number, so an entry that renumbered
        // nothing has no "to".
        if (r.renumberedTo > 0)
            o.insert("to", r.renumberedTo);
        readers.append(o);
    }
    // The braces in qint64{e.id} make the compiler refuse a narrowing conversion. The cast on the
    // size is needed because QJsonValue has no constructor for size_t and the call would be
    // ambiguous.
    QJsonObject row{{"id", qint64{e.id}},
                    {"kind", JournalKindName(e.kind)},
                    {"startedAt", e.startedAt},
                    {"face", e.face},
                    {"operator", e.operatorName},
                    {"site", e.site},
                    {"buses", e.buses.join(", ")},
                    {"count", static_cast<int>(e.readers.size())},
                    {"state", JournalStateName(e.state)},
                    {"undone", UndoneText(e)},
                    {"readers", readers}};
    if (!e.profilePath.isEmpty())
        row.insert("profile", e.profilePath);
    if (!e.profileSha256.isEmpty())
        row.insert("sha256", e.profileSha256);
    if (!e.source.isEmpty())
        row.insert("source", e.source);
    // Left out at zero, so that a 0 is not taken for the number of an entry.
    if (e.undoes > 0)
        row.insert("undoes", qint64{e.undoes});
    // The path decides for both values: a hash without a path is not shown.
    if (!e.planPath.isEmpty())
        row.insert("plan", QJsonObject{{"path", e.planPath}, {"sha256", e.planSha256}});
    // Two named readers give, for example, "Server room (27), Entrance (3)".
    if (!doors.isEmpty())
        row.insert("doors", doors.join(", "));
    return row;
}

} // namespace

int RunHistory(const CliOptions& o, Console& console) {
    QString openError, warning;
    // A null journal is a failure and ends the command, while a warning comes with a usable
    // journal and is only printed.
    const auto opened = Journal::OpenSite(openError, warning);
    if (!opened) {
        console.Error("history: " + openError);
        return ToInt(ExitCode::SomeFailed);
    }
    if (!warning.isEmpty())
        console.Error("history: " + warning);
    Journal& journal = *opened;
    QString error;
    const std::vector<JournalEntry> entries = journal.History(0, error);
    // Failure is told by the error text and not by an empty list, because an empty journal is a
    // valid result.
    if (!error.isEmpty()) {
        console.Error("history: " + error);
        return ToInt(ExitCode::SomeFailed);
    }
    QJsonArray rows;
    // The lookup is built once, inside the optional, and must outlive the loop: EntryRow gets a
    // plain pointer to it, or null without a plan.
    const std::optional<DoorNames> names =
        o.plan ? std::optional<DoorNames>(std::in_place, *o.plan) : std::nullopt;
    bool anyDoor = false;
    for (const JournalEntry& e : entries) {
        rows.append(EntryRow(e, names ? &*names : nullptr));
        anyDoor = anyDoor || rows.last().toObject().contains("doors");
    }
    // The first name in each pair must match a key that EntryRow writes.
    std::vector<Column> columns{{"id", "ID"},       {"kind", "KIND"},       {"startedAt", "WHEN"},
                                {"face", "BY"},     {"buses", "BUSES"},     {"count", "READERS"},
                                {"state", "STATE"}, {"undone", "UNDONE BY"}};
    // The doors come only where some entry names one: without a plan the table is as it was.
    if (anyDoor)
        columns.push_back({"doors", "DOORS"});
    PrintRows(o, console, columns, rows, "entries", {{"journal", journal.Path()}}, false);
    if (entries.empty())
        console.Note("the journal holds nothing yet: " + journal.Path());
    return 0;
}

// QT_TRANSLATE_NOOP only marks the summary for extraction and leaves the literal as it is, so the
// translation has to happen where the text is shown. The raw strings keep their line breaks and
// indentation exactly as typed here.
const HelpPage kHistoryHelp{
    QT_TRANSLATE_NOOP("HelpText", "list the operations the journal holds"),
    "zelctl history [--plan PLAN] [--format FORMAT]",
    R"(    Lists every operation that wrote readers, newest first: its number (for undo --to),
    what it was, when, which face ran it, its buses, how many readers it recorded, its state
    (recorded before the writes, then done or partial) and the undo that took it back. With
    --format json each entry also holds every reader's block before, sent and read back, in
    hex. The journal is $XDG_DATA_HOME/zel-setup/journal.sqlite (~/.local/share/...), an
    SQLite database; backups kept by earlier versions are imported into it once.
    An operation run with a door plan keeps the plan (path and SHA-256) and each reader's
    door: a DOORS column names each door with its number, Server room (27), and each
    reader's "door" in JSON. With --plan PLAN the readers of entries that kept no door are
    named by the plan's door at their number on their bus.
)",
    R"(    zelctl history
    zelctl history --format json
)"};

} // namespace zel::cli
