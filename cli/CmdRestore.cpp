// restore and undo: readers brought back to a backup, verified.
#include "cli/ApplyBackup.h"
#include "cli/Commands.h"
#include "reader/Apply.h"
#include "reader/Restore.h"
#include "records/BackupStore.h"
#include "records/Journal.h"
#include "records/ProfileFile.h"

#include <QFileInfo>

#include <algorithm>
#include <atomic>

namespace zel::cli {

using namespace commission;

namespace {

// "46-47, 50"
QString OffsetsText(const std::vector<int>& offsets) {
    QStringList runs;
    for (size_t i = 0; i < offsets.size();) {
        size_t j = i;
        while (j + 1 < offsets.size() && offsets[j + 1] == offsets[j] + 1)
            ++j;
        runs << (i == j ? QString::number(offsets[i])
                        : QStringLiteral("%1-%2").arg(offsets[i]).arg(offsets[j]));
        i = j + 1;
    }
    return runs.join(", ");
}

QString StepChanges(const RestoreStep& s) {
    QStringList parts;
    if (!s.changes.empty())
        parts << ChangesText(s.changes);
    if (!s.otherBytes.empty())
        parts << "bytes " + OffsetsText(s.otherBytes) + " (no setting)";
    return parts.join(", ");
}

const char* Verification(RestoreStatus status) {
    switch (status) {
    case RestoreStatus::Written:
        return "verified";
    case RestoreStatus::Mismatch:
        return "mismatch";
    case RestoreStatus::Unchanged:
        return "not needed";
    case RestoreStatus::Absent:
        return "";
    default:
        return "not done";
    }
}

void EmitStep(BusContext& c, const RestoreStep& s) {
    QJsonObject row{{"reader", s.reader}, {"status", RestoreStatusName(s.status)}};
    if (s.source && s.source->reader != s.reader)
        row.insert("from", s.source->reader);
    if (!s.model.isEmpty())
        row.insert("model", s.model);
    if (const QString changes = StepChanges(s); !changes.isEmpty())
        row.insert("changes", changes);
    if (const QString v = Verification(s.status); !v.isEmpty())
        row.insert("verification", v);
    if (s.after)
        c.Outcome().readBack[s.reader] = *s.after;
    if (s.status == RestoreStatus::Failed)
        ++c.Outcome().failed;
    if (s.status == RestoreStatus::Mismatch)
        ++c.Outcome().mismatched;
    if (!s.error.isEmpty()) {
        row.insert("error", s.error);
        c.Out().Error(c.Bus() + ": " + ReaderName(s.reader) + ": " + RestoreStatusName(s.status) +
                      ": " + s.error);
    }
    c.Row(row);
}

void NoteKept(BusContext& c, const RestoreStep& s) {
    if (s.advancedKept.empty())
        return;
    QStringList kept;
    for (const Difference& d : s.advancedKept)
        kept << QStringLiteral("%1 %2 (backup %3)").arg(d.param->name).arg(d.have).arg(d.want);
    c.Out().Note(c.Bus() + ": " + ReaderName(s.reader) + ": advanced settings kept as the " +
                 "reader holds them without --advanced: " + kept.join(", "));
}

// The rows' outcomes as the journal keeps them.
std::vector<ReaderRecord> RowsAsRecords(const BusRun& run) {
    std::vector<ReaderRecord> records;
    for (const BusOutcome& b : run.Outcomes())
        for (const QJsonObject& row : b.rows) {
            ReaderRecord r;
            r.bus = b.label;
            r.reader = row.value("reader").toInt();
            r.status =
                ReaderStatusFromName(row.value("status").toString()).value_or(ReaderStatus::Failed);
            if (const auto after = b.readBack.find(r.reader); after != b.readBack.end())
                r.after = after->second;
            records.push_back(std::move(r));
        }
    return records;
}

struct RestoreRun {
    int code = 0;
    bool complete = false; // every reader written or already as backed up
};

// One bus of a restore: plan, the gate (unless a dry run), the writes, the rows.
void RestoreBusJob(ReaderBus& bus, BusContext& c, const RestoreBus& mine,
                   const RestoreChoice& choice, int perBus) {
    const auto stopped = [&c] { return c.Stopped(); };
    RestoreHooks hooks{stopped, [&c](bool answered) {
                           c.Control().Step();
                           if (answered) {
                               ++c.Outcome().answered;
                               c.Control().Found();
                           }
                       }};
    std::vector<RestoreStep> steps = PlanRestore(bus, mine.targets, choice, hooks);
    // The progress bar counts as many numbers on every bus.
    for (size_t i = mine.targets.size(); i < static_cast<size_t>(perBus); ++i)
        c.Control().Step();
    for (const RestoreStep& s : steps)
        NoteKept(c, s);
    if (!c.Options().dryRun) {
        QStringList pending;
        std::vector<BackupReader> toBackUp;
        std::map<int, Block> toSend;
        for (const RestoreStep& s : steps)
            if (s.status == RestoreStatus::Differs) {
                pending << c.Bus() + ": " + ReaderName(s.reader) + ": " + StepChanges(s);
                toBackUp.push_back({c.Bus(), s.reader, s.model, s.before});
                toSend[s.reader] = s.want;
            }
        ExecuteRestore(bus, steps, c.ReachGate(pending, std::move(toBackUp), std::move(toSend)),
                       stopped);
    }
    for (const RestoreStep& s : steps)
        EmitStep(c, s);
}

// A setting outside its range is never written: a hand-edited backup is refused whole. An undo
// writes back what the readers held, which may be such a value; `undo` lets it through.
QString OutOfRange(const Backup& backup) {
    for (const BackupReader& r : backup.readers)
        for (const ParamSpec& p : kParamSpecs)
            if (const QString why = CheckValue(p, SettingValue(r.block, p)); !why.isEmpty())
                return QStringLiteral("reader %1 of %2: %3").arg(r.reader).arg(r.bus, why);
    return {};
}

RestoreRun RestoreFrom(const CliOptions& o, Console& console, const Backup& backup,
                       const QString& file, bool advanced, ApplyBackup& record) {
    QString error;
    const auto buses = ChooseRestore(backup, {o.ports, o.addresses, o.from, o.to}, error);
    if (!buses) {
        console.Error(o.command + ": " + error);
        return {ToInt(ExitCode::Usage), false};
    }
    CliOptions on = o; // the buses chosen, each named as its rows will be
    on.ports.clear();
    int perBus = 0;
    for (const RestoreBus& b : *buses) {
        on.ports.push_back(b.port);
        perBus = std::max(perBus, static_cast<int>(b.targets.size()));
    }
    const RestoreChoice choice{advanced, o.settingsOnly || o.from > 0, o.model, o.timeoutMs};
    for (commission::PortSpec& p : on.ports)
        if (QString ignored; p.identity.isEmpty())
            ResolvePort(p, ignored);
    BusRun run(on, console);
    run.Run(
        [&](ReaderBus& bus, BusContext& c) {
            const auto mine = std::find_if(buses->begin(), buses->end(), [&c](const RestoreBus& b) {
                return b.port.label == c.Bus();
            });
            RestoreBusJob(bus, c, *mine, choice, perBus);
        },
        perBus,
        [&o, &console, &record, &run](const std::vector<BusOutcome>& outcomes) {
            return AskToWrite(o, console, outcomes) && record.Keep(run, outcomes);
        });
    record.Finish(run, RowsAsRecords(run));
    QJsonObject summary;
    const QString counts = SummaryText(run.Rows(), summary);
    PrintRows(on, console,
              {{"bus", "BUS"},
               {"reader", "READER"},
               {"from", "FROM"},
               {"model", "MODEL"},
               {"status", "STATUS"},
               {"changes", "CHANGES"},
               {"error", "ERROR"}},
              run.Rows(), "readers",
              {{"backup", file},
               {"dryRun", o.dryRun},
               {"advanced", choice.advanced},
               {"settingsOnly", choice.settingsOnly},
               {"interrupted", run.Interrupted()},
               {"summary", summary}});
    console.Note(o.command + ": " + counts + (o.dryRun ? " (dry run: nothing written)" : ""));
    const int done = summary.value("written").toInt() + summary.value("unchanged").toInt();
    int code = ToInt(run.Exit());
    const bool complete = code == 0 && !o.dryRun && done == run.Rows().size();
    // A backed-up reader that was not reached is not restored: that is no success.
    if (code == 0 && !o.dryRun && !complete) {
        console.Error(QStringLiteral("%1: %2 of %3 backed-up reader(s) not brought back")
                          .arg(o.command)
                          .arg(run.Rows().size() - done)
                          .arg(run.Rows().size()));
        code = ToInt(ExitCode::SomeFailed);
    }
    if (record.Failed() && code == 0)
        code = ToInt(ExitCode::SomeFailed);
    return {code, complete};
}

} // namespace

int RunRestore(const CliOptions& o, Console& console) {
    QString error;
    const auto backup = LoadBackup(o.file, error);
    if (!backup) {
        console.Error("invalid backup: " + error);
        return ToInt(ExitCode::InvalidBackup);
    }
    if (const QString why = OutOfRange(*backup); !why.isEmpty()) {
        console.Error("invalid backup: " + o.file + ": " + why + "; nothing written");
        return ToInt(ExitCode::InvalidBackup);
    }
    ApplyBackup record(o, console, JournalKind::Restore);
    record.Entry().source = QFileInfo(o.file).absoluteFilePath();
    record.Entry().advanced = o.advanced;
    return RestoreFrom(o, console, *backup, o.file, o.advanced, record).code;
}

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

} // namespace zel::cli
