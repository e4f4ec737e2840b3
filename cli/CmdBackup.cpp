// backup and backup list: what readers hold, kept whole.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "files/BackupFile.h"
#include "files/BackupStore.h"
#include "files/ProfileFile.h"

#include <QCoreApplication>

namespace zel::cli {

using namespace commission;

namespace {

// Runs one Backup read over the requested numbers and turns its outcome into both printed rows and
// a file. The callback only feeds the table as events arrive; the file is built afterwards from
// run.Outcome(), so changing what is shown does not change what is kept. The exit code is taken
// from the run before the file is attempted, and each early return below hands it on.
int BackupSave(const CliOptions& o, Console& console) {
    SiteRun run(o, console);
    run.SetPresent([](SiteRun& run, const SiteEvent& e) {
        // Other outcomes get no row, so a wide list such as 1-255 with three readers on the line
        // does not print a row for each silent number.
        if (e.r.status != ReaderStatus::Read && e.r.status != ReaderStatus::Failed)
            return;
        QJsonObject row{{"reader", e.r.reader},
                        {"model", ModelName(e.r.model.value_or(Model::T))},
                        {"status", ReaderStatusName(e.r.status)}};
        if (e.r.status == ReaderStatus::Failed) {
            row.insert("error", e.r.error);
            run.ReaderError(e, e.r.error);
        }
        run.Row(e, row);
    });
    // Every number that answers, read whole; a reader that answered only after a short
    // --timeout is probed again with the protocol's limit.
    ReadRequest request;
    request.numbers = o.addresses;
    request.model = o.model;
    request.probeMs = o.timeoutMs;
    if (!run.Run([&](SiteEngine& e) { return e.Read(request, SiteOp::Backup); }))
        return ToInt(run.Refused());
    PrintRows(o, console, ReadColumns(), run.Rows(), "readers",
              {{"backup", o.output}, {"interrupted", run.Interrupted()}});
    // Held as an int because three later paths return it. A reader that failed does not stop the
    // file from being written: the readers that were read are kept, and this code still reports
    // the failure.
    int code = ToInt(run.Exit());
    // Half a site under the name of a whole one could replace a good file: nothing is written.
    if (run.Interrupted()) {
        console.Note("backup: stopped" + run.StopNote() + "; no file written");
        return code;
    }
    // The values are positional, so they must follow the member order of Backup. The last two,
    // buses and readers, start empty and are filled from the outcome below.
    Backup backup{UtcNow(), QCoreApplication::applicationVersion(), o.operatorName, o.site, {}, {}};
    // A bus that opened is listed even when no reader on it was read; one that failed to open is
    // left out, so the file names only buses that were really reached.
    for (const BusEnd& b : run.Outcome().buses)
        if (!b.openFailure)
            backup.buses << b.bus;
    // Both conditions are needed: the status says the read succeeded, and after is an optional
    // that is dereferenced for the block.
    for (const SiteEvent& e : run.Outcome().readers)
        if (e.r.status == ReaderStatus::Read && e.r.after)
            backup.readers.push_back({.bus = e.bus,
                                      .reader = e.r.reader,
                                      .model = e.r.model.value_or(Model::T),
                                      .block = *e.r.after});
    // Tested after the loop, so a run in which every reader failed or stayed silent ends here
    // without touching a file already at the output path.
    if (backup.readers.empty()) {
        console.Note("backup: no reader read; no file written");
        return code;
    }
    if (const QString error = WriteBackup(o.output, backup); !error.isEmpty()) {
        console.Error("backup: " + error);
        // A failed write must not exit with 0. If the run had already failed, its own code is
        // kept, as it came first: 0 becomes SomeFailed, anything else passes through.
        return code == 0 ? ToInt(ExitCode::SomeFailed) : code;
    }
    console.Note(QStringLiteral("backup of %1 reader(s) written to %2")
                     .arg(backup.readers.size())
                     .arg(o.output));
    return code;
}

// Gives one of two row shapes. A file that could not be read as a backup has only its path and the
// reason, so it still shows up in the list; a readable one has no error key. The operator is put
// in the row although BackupList names no column for it.
QJsonObject ListRow(const KeptBackup& k) {
    if (!k.backup)
        return {{"file", k.path}, {"error", k.error}};
    // The cast on the reader count settles which of QJsonValue's number constructors is used; a
    // bare size could be ambiguous.
    return {{"time", k.backup->createdAt},
            {"site", k.backup->site},
            {"operator", k.backup->operatorName},
            {"buses", k.backup->buses.join(", ")},
            {"readers", static_cast<int>(k.backup->readers.size())},
            {"file", k.path}};
}

int BackupList(const CliOptions& o, Console& console) {
    const QString dir = BackupDirectory();
    QJsonArray rows;
    for (const KeptBackup& k : ListBackups(dir))
        rows.append(ListRow(k));
    PrintRows(o, console,
              {{"time", "TIME"},
               {"site", "SITE"},
               {"buses", "BUSES"},
               {"readers", "READERS"},
               {"file", "FILE"},
               {"error", "ERROR"}},
              rows, "backups", {{"directory", dir}}, false);
    // The count is of rows, so files that are no valid backup are included: four good files and
    // one broken one give 5. The command still returns 0 then, as the broken file's row carries
    // its error.
    console.Note(QStringLiteral("%1 backup file(s) in %2").arg(rows.size()).arg(dir));
    console.Note("the operations that wrote readers, and what undo takes back: zelctl history");
    return 0;
}

} // namespace

int RunBackup(const CliOptions& o, Console& console) {
    // Only the exact word "list" selects the listing; any other subcommand value, the empty one
    // included, goes on to read the buses.
    return o.subcommand == "list" ? BackupList(o, console) : BackupSave(o, console);
}

const HelpPage kBackupHelp{
    QT_TRANSLATE_NOOP("HelpText", "keep what readers hold, whole, in a file"),
    "zelctl backup -p PORT... -a LIST -o FILE [--operator NAME] [--site NAME]\n"
    "    zelctl backup --plan PLAN [-a LIST] -o FILE [--operator NAME] [--site NAME]\n"
    "    zelctl backup list",
    R"(    Reads every reader of the list that answers and writes (atomically, flushed to disk)
    a backup file {"format": "zel-backup", "schemaVersion": 1, "createdAt", "tool",
    "operator", "site", "buses", "readers": [{"bus", "reader", "model", "layoutType",
    "block", "parameters"}]} (docs/backup.schema.json). The block is all 64 bytes in hex,
    the words no setting names included; "parameters" repeats the nineteen settings by
    name. A run stopped by a signal writes no file. With --plan PLAN the plan's buses are read
    (no -p) at its doors' numbers unless -a says otherwise.
    list   shows the backups kept in $XDG_DATA_HOME/zel-setup/backups/ (those earlier
           versions' applies wrote; the journal holds what apply records now, see history),
           oldest first: time, site, buses, number of readers, file; a file that is no
           backup shows why. None is ever deleted.
)",
    R"(    zelctl backup -p COM1 -p 10.0.0.7:4444 -a all -o depot4.json --site "Depot 4"
    zelctl backup list
)"};

} // namespace zel::cli
