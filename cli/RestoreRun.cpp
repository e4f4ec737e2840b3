#include "cli/RestoreRun.h"

#include "cli/BulkWrite.h"
#include "cli/CommandSupport.h"
#include "reader/Apply.h"
#include "reader/Restore.h"

#include <algorithm>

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
            r.status = ReaderStatusFromName(row.value("status").toString())
                           .value_or(ReaderStatus::Failed);
            if (const auto after = b.readBack.find(r.reader); after != b.readBack.end())
                r.after = after->second;
            records.push_back(std::move(r));
        }
    return records;
}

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

} // namespace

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

} // namespace zel::cli
