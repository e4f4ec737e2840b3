// undo: the last operation that wrote readers taken back, from the journal.
#include "cli/ApplyBackup.h"
#include "cli/CommandOptions.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/RestoreRun.h"
#include "reader/Restore.h"
#include "records/BackupStore.h"
#include "records/Journal.h"

#include <atomic>

namespace zel::cli {

using namespace commission;

namespace {

// Gives each reader an entry renumbered its old number back, once its block shows it is the
// reader that was renumbered.
int UndoRenumber(const CliOptions& o, Console& console, Journal& journal,
                 const JournalEntry& entry) {
    console.Note(QStringLiteral("undo: entry %1, the %2 of %3 on %4")
                     .arg(entry.id)
                     .arg(JournalKindName(entry.kind))
                     .arg(entry.startedAt)
                     .arg(entry.buses.join(", ")));
    CliOptions on = o;
    on.ports.clear();
    for (const QString& b : entry.buses) {
        QString error;
        auto port = ParsePort(b, error);
        if (!port) {
            console.Error("undo: " + error);
            return ToInt(ExitCode::InvalidBackup);
        }
        ResolvePort(*port, error);
        on.ports.push_back(*port);
    }
    std::atomic<int> back{0}, moved{0};
    std::atomic<int64_t> lastUndo{0};
    BusRun run(on, console);
    run.Run(
        [&](ReaderBus& bus, BusContext& c) {
            for (const JournalReader& r : entry.readers) {
                if (r.bus != c.Bus() || r.status != "renumbered" || c.Stopped())
                    continue;
                ++moved;
                QJsonObject row{{"reader", r.renumberedTo}, {"to", r.reader}};
                const ReadOutcome read =
                    ProbeReader(bus, c, r.renumberedTo) ? bus.Read(r.renumberedTo) : ReadOutcome{};
                QString error = read.ok ? QString() : read.error;
                if (read.ok && !SameReader(read.block, r.before))
                    error = QStringLiteral("reader %1 is not the reader renumbered from %2: not "
                                           "renumbered back")
                                .arg(r.renumberedTo)
                                .arg(r.reader);
                std::optional<int64_t> id;
                if (error.isEmpty() && !o.dryRun) {
                    id = c.RecordWrite(JournalKind::Undo, r.renumberedTo, r.model, read.block,
                                       std::nullopt, r.reader);
                    if (!id)
                        error = "not renumbered back: the journal cannot record it";
                }
                if (error.isEmpty() && id) {
                    const RenumberOutcome out = bus.Renumber(r.renumberedTo, r.reader, o.model);
                    const bool ok = out.status == RenumberOutcome::Status::Renumbered;
                    c.FinishWrite(*id, r.renumberedTo, std::nullopt, ok ? "renumbered" : "failed",
                                  ok);
                    error = out.error;
                    if (ok) {
                        ++back;
                        lastUndo = *id;
                    }
                }
                row.insert("status", !error.isEmpty() ? "failed"
                                     : o.dryRun       ? "differs"
                                                      : "renumbered");
                if (!error.isEmpty()) {
                    ++c.Outcome().failed;
                    row.insert("error", error);
                    c.Out().Error(c.Bus() + ": " + ReaderName(r.renumberedTo) + ": " + error);
                }
                c.Row(row);
            }
        },
        static_cast<int>(entry.readers.size()));
    PrintRows(on, console,
              {{"bus", "BUS"},
               {"reader", "READER"},
               {"to", "TO"},
               {"status", "STATUS"},
               {"error", "ERROR"}},
              run.Rows(), "readers");
    int code = ToInt(run.Exit(false));
    if (!o.dryRun && moved == 0 && code == 0) {
        console.Note(QStringLiteral("undo: entry %1 renumbered no reader; nothing to take back")
                         .arg(entry.id));
        if (const QString why = journal.MarkUndone(entry.id, entry.id); !why.isEmpty())
            console.Error("undo: " + why);
    } else if (!o.dryRun && back == moved && lastUndo > 0) {
        if (const QString why = journal.MarkUndone(entry.id, lastUndo); !why.isEmpty()) {
            console.Error("undo: " + why);
            code = ToInt(ExitCode::SomeFailed);
        }
    } else if (!o.dryRun && code == 0)
        code = ToInt(ExitCode::SomeFailed);
    return code;
}

// Takes one journal entry back: its readers' blocks from before it, onto the same numbers of
// the same buses. Marks it undone once every reader is back.
int UndoEntry(const CliOptions& o, Console& console, Journal& journal, const JournalEntry& entry) {
    if (entry.kind == JournalKind::Renumber || entry.kind == JournalKind::Assign)
        return UndoRenumber(o, console, journal, entry);
    console.Note(QStringLiteral("undo: entry %1, the %2 of %3 on %4")
                     .arg(entry.id)
                     .arg(JournalKindName(entry.kind))
                     .arg(entry.startedAt)
                     .arg(entry.buses.join(", ")));
    ApplyBackup record(o, console, JournalKind::Undo);
    record.Entry().undoes = entry.id;
    record.Entry().source = QStringLiteral("journal entry %1").arg(entry.id);
    record.Entry().advanced = entry.advanced;
    CliOptions undo = o;
    undo.settingsOnly = o.settingsOnly;
    const RestoreRun run = RestoreFrom(undo, console, UndoBackup(entry), record.Entry().source,
                                       entry.advanced, record);
    if (run.complete && record.Id() > 0)
        if (const QString why = journal.MarkUndone(entry.id, record.Id()); !why.isEmpty()) {
            console.Error("undo: " + why);
            return ToInt(ExitCode::SomeFailed);
        }
    return run.code;
}

} // namespace

// --settings-only, and --to ID: a journal entry's number.
void ParseUndo(const CommandArgs& p, CliOptions& o) {
    o.settingsOnly = p.isSet(kUndoSettingsOnly);
    if (p.isSet(kUndoTo)) {
        bool ok = false;
        o.undoTo = p.value(kUndoTo).toLongLong(&ok);
        if (!ok || o.undoTo < 1)
            throw UsageError{"--to: expected a journal entry's number (zelctl history), got '" +
                             p.value(kUndoTo) + "'"};
    }
}

int RunUndo(const CliOptions& o, Console& console) {
    QString openError, warning;
    const auto opened = Journal::OpenSite(openError, warning);
    if (!opened) {
        console.Error("undo: " + openError);
        return ToInt(ExitCode::SomeFailed);
    }
    if (!warning.isEmpty())
        console.Error("undo: " + warning);
    Journal& journal = *opened;
    if (o.undoTo > 0) {
        QString error;
        const auto target = journal.Entry(o.undoTo, error);
        if (!target) {
            console.Error(error.isEmpty() ? QStringLiteral("undo --to %1: no such entry (zelctl "
                                                           "history lists them)")
                                                .arg(o.undoTo)
                                          : "undo: " + error);
            return ToInt(ExitCode::Usage);
        }
        if (target->undoneBy != 0 || target->kind == JournalKind::Undo) {
            console.Error(
                QStringLiteral("undo --to %1: that entry is %2; nothing to go back to")
                    .arg(o.undoTo)
                    .arg(target->kind == JournalKind::Undo ? "an undo" : "undone already"));
            return ToInt(ExitCode::Usage);
        }
    }
    // Newest first, one entry at a time, until --to's entry is undone (or the first one is).
    for (int step = 0;; ++step) {
        QString why, error;
        const auto entry = journal.LastUndoable(why, error);
        if (!error.isEmpty()) {
            console.Error("undo: " + error);
            return ToInt(ExitCode::SomeFailed);
        }
        if (!entry || (o.undoTo > 0 && entry->id < o.undoTo)) {
            if (step == 0) {
                console.Error("nothing to undo: " + why);
                return ToInt(ExitCode::Usage);
            }
            return 0;
        }
        const int code = UndoEntry(o, console, journal, *entry);
        if (code != 0 || o.undoTo == 0 || o.dryRun)
            return code;
    }
}

const HelpPage kUndoHelp{
    "take back the last operation that wrote readers",
    "zelctl undo [--dry-run] [--yes] [--to ID] [--settings-only]",
    R"(    Takes back the newest operation of the journal (see history) that wrote readers and is
    not undone yet, whichever face ran it (zelctl or the window): apply, restore, write,
    exposure --save, or a renumbering (renumber, assign; the reader gets its old number
    back). Every bus it touched is worked; each reader gets the block it held before (see
    restore for what is shown, asked and verified). Run again, undo goes back one more
    operation; --to ID goes back over every operation from entry ID on, newest first. The
    undo is itself an entry of the journal. A reader whose own words (those no setting names)
    differ from the recorded block is not the reader recorded: it is not written ("reader 3
    is not the reader backed up as 3"), unless --settings-only, which writes only the
    nineteen settings. Once every reader is back the operation counts as undone; a reader
    not reached leaves it to be undone again (exit 1). With nothing left to undo it says so
    (exit 2).
)",
    R"(    zelctl undo --dry-run
    zelctl undo --yes
    zelctl undo --to 12 --yes
)"};

} // namespace zel::cli
