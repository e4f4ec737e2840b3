// write, renumber, exposure and assign: the commands that change one reader.
#include "cli/Commands.h"
#include "reader/Apply.h"
#include "reader/ParamBlock.h"
#include "records/Journal.h"
#include "records/JournalWrites.h"

#include <QThread>

namespace zel::cli {

using namespace commission;

namespace {

// The wait follows a probe that found nobody, on top of that probe's own timeout. The stop request
// is looked at once per pass, so a longer gap also delays the end after Ctrl-C.
constexpr int kPollGapMs = 200;          // between two polls of assign's --from number
// A success sets the count back to zero and an occupied number leaves it alone: fail, fail,
// assigned, fail counts as 1, not 3.
constexpr int kAssignFailuresInARow = 3; // then assign gives up on a reader that refuses
// SaveExposure picks these by index, brightness at 0 and gain at 1, so the order must match the
// values it pairs with them. Both names must be known to FindParam, whose result is dereferenced.
const char* const kSavedSettings[] = {"EXP_BRIGHTNESS", "EXP_GAIN"};

// The same word goes into the printed row and into the journal. The last return is reached only by
// a value outside the enumeration.
const char* StatusName(WriteOutcome::Status s) {
    switch (s) {
    case WriteOutcome::Status::Written:
        return "written";
    case WriteOutcome::Status::Mismatch:
        return "mismatch";
    case WriteOutcome::Status::Failed:
        return "failed";
    }
    return "failed";
}

// Reads the block, changes the given settings, writes, reads back. Fills the row.
void ChangeSettings(ReaderBus& bus, BusContext& c, int n, const std::vector<SettingChange>& sets,
                    QJsonObject& row, JournalKind kind = JournalKind::Write) {
    // The device is written a whole block at a time, so the current one is read first and the
    // settings not named in `sets` are carried over from it. The order is read, compare, record,
    // write, finish the record; each early return before the write leaves the reader untouched.
    const ReadOutcome read = bus.Read(n);
    if (!read.ok) {
        ++c.Outcome().failed;
        row.insert("status", "failed");
        row.insert("error", read.error);
        return;
    }
    // Compared before anything is recorded, so a request that changes nothing costs neither a
    // journal entry nor a write: asking for gain 12 where the block already holds 12 ends as
    // "unchanged" and is not counted as a failure.
    const auto differences = Differences(read.block, sets);
    row.insert("changes", ChangesText(differences));
    if (differences.empty()) {
        row.insert("status", "unchanged");
        return;
    }
    // A copy, because read.block must keep the old contents: the journal takes both the block
    // before and the block to be sent.
    Block block = read.block;
    for (const SettingChange& s : sets)
        SetSetting(block, *s.param, s.value);
    // Recorded before the write, so that a run broken off halfway still leaves the old block in
    // the journal. Without an entry nothing is sent.
    const auto entry = c.RecordWrite(kind, n, row.value("model").toString(), read.block, block);
    if (!entry) {
        row.insert("status", "failed");
        row.insert("error", "not written: the journal cannot record it");
        return;
    }
    const WriteOutcome w = bus.WriteVerified(n, block);
    row.insert("status", StatusName(w.status));
    // Closes the entry opened above. A failed write has no read-back block to trust, so none is
    // passed; a mismatch does pass its block, which shows what the reader really holds. The last
    // argument is true for a verified write alone.
    c.FinishWrite(*entry, n,
                  w.status == WriteOutcome::Status::Failed ? std::nullopt
                                                           : std::optional<Block>(w.readBack),
                  StatusName(w.status), w.status == WriteOutcome::Status::Written);
    // A mismatch is counted apart from a failure: the reader did return a block, but not the one
    // that was sent.
    if (w.status == WriteOutcome::Status::Mismatch)
        ++c.Outcome().mismatched;
    if (w.status == WriteOutcome::Status::Failed)
        ++c.Outcome().failed;
    if (!w.error.isEmpty())
        row.insert("error", w.error);
}

// Writes what an auto exposure found, unless a value is outside its setting's range: a reader
// that reports one is not believed, and nothing is written.
void SaveExposure(ReaderBus& bus, BusContext& c, int n, const ExposureOutcome& e,
                  QJsonObject& row) {
    // FindParam must find both settings, since the loop below dereferences what it returns.
    const std::vector<SettingChange> found{{FindParam(kSavedSettings[0]), e.brightness},
                                           {FindParam(kSavedSettings[1]), e.gain}};
    // Both values are checked before either is written, as they go out together in one block. With
    // a valid brightness and a gain out of range, neither is saved.
    for (const SettingChange& s : found)
        if (const QString why = CheckValue(*s.param, s.value); !why.isEmpty()) {
            // Inserting "status" replaces the "measured" that RunExposure put there; the measured
            // brightness and gain stay in the row.
            ++c.Outcome().failed;
            row.insert("status", "failed");
            row.insert("error", why + "; nothing written");
            return;
        }
    // The row's status becomes the result of the write, so a saved exposure reads "written" or
    // "unchanged" and no longer "measured".
    ChangeSettings(bus, c, n, found, row, JournalKind::Exposure);
}

// A renumbering recorded in the journal first (see RecordedRenumber); `recorded` false when the
// journal could not take it and nothing was sent.
RenumberOutcome Renumber(ReaderBus& bus, BusContext& c, JournalKind kind, int from, int to,
                         bool& recorded) {
    // Set first, so that the early return below leaves it false whatever the caller passed in.
    // RunAssign depends on it to tell a journal problem from a reader that refuses.
    recorded = false;
    commission::Journal* journal = c.Journal();
    if (!journal)
        return {RenumberOutcome::Status::Failed, "not renumbered: the journal cannot be opened"};
    return RecordedRenumber(bus, *journal, c.NewEntry(kind), c.Bus(), from, to, c.Options().model,
                            recorded);
}

// `n` is the number the reader was addressed by, which in assign is the --from number and not the
// row's "reader". A row without an error prints nothing.
void ReportRowError(BusContext& c, int n, const QJsonObject& row) {
    if (row.contains("error"))
        c.Out().Error(c.Bus() + ": " + ReaderName(n) + ": " + row.value("status").toString() +
                      ": " + row.value("error").toString());
}

// The keys must be those the rows are filled with; "status", "changes" and "error" come from
// ChangeSettings.
const std::vector<Column> kChangeColumns{{"bus", "BUS"},
                                         {"reader", "READER"},
                                         {"status", "STATUS"},
                                         {"changes", "CHANGES"},
                                         {"error", "ERROR"}};

} // namespace

// The lambda does the bus work and collects rows through the context; the table is printed once,
// after run.Run returns, and the exit code comes from the counters the lambda raised. The other
// commands here have the same shape.
int RunWrite(const CliOptions& o, Console& console) {
    BusRun run(o, console);
    run.Run(
        [](ReaderBus& bus, BusContext& c) {
            // Takes the first address only, so the list must not be empty by the time the command
            // runs.
            const int n = c.Options().addresses.front();
            // When the probe says no, the command ends without a row and without touching the
            // reader's settings.
            if (!ProbeReader(bus, c, n))
                return;
            QJsonObject row{{"reader", n}};
            ChangeSettings(bus, c, n, c.Options().sets, row);
            ReportRowError(c, n, row);
            c.Row(row);
        },
        0);
    PrintRows(o, console, kChangeColumns, run.Rows(), "readers");
    return ToInt(run.Exit());
}

int RunRenumber(const CliOptions& o, Console& console) {
    BusRun run(o, console);
    run.Run(
        [](ReaderBus& bus, BusContext& c) {
            const int n = c.Options().addresses.front();
            const int to = c.Options().to;
            if (!ProbeReader(bus, c, n))
                return;
            QJsonObject row{{"reader", n}, {"to", to}};
            bool recorded = false;
            // `recorded` is not looked at here: a journal that cannot be opened comes back as
            // Failed with its own text, and the switch reports it like any other failure.
            const RenumberOutcome r = Renumber(bus, c, JournalKind::Renumber, n, to, recorded);
            switch (r.status) {
            case RenumberOutcome::Status::Renumbered:
                row.insert("status", "renumbered");
                break;
            // Both are refusals and not failures: they set the refused flag and leave the failure
            // count alone.
            case RenumberOutcome::Status::Occupied:
            case RenumberOutcome::Status::Several:
                // Two readers would share one number: refused before anything is sent.
                c.Outcome().refused = true;
                row.insert("status", "refused");
                row.insert("error", r.error + ": not renumbered");
                break;
            case RenumberOutcome::Status::Failed:
                ++c.Outcome().failed;
                row.insert("status", "failed");
                row.insert("error", r.error);
                break;
            }
            ReportRowError(c, n, row);
            c.Row(row);
        },
        0);
    PrintRows(o, console,
              {{"bus", "BUS"},
               {"reader", "READER"},
               {"to", "TO"},
               {"status", "STATUS"},
               {"error", "ERROR"}},
              run.Rows(), "readers");
    return ToInt(run.Exit());
}

int RunExposure(const CliOptions& o, Console& console) {
    BusRun run(o, console);
    run.Run(
        [](ReaderBus& bus, BusContext& c) {
            const int n = c.Options().addresses.front();
            if (!ProbeReader(bus, c, n))
                return;
            c.Out().Detail(c.Bus() + ": " + ReaderName(n) + ": auto exposure (up to 20 s)");
            const ExposureOutcome e = bus.AutoExposure(n);
            QJsonObject row{{"reader", n}};
            if (!e.ok) {
                ++c.Outcome().failed;
                row.insert("status", "failed");
                row.insert("error", e.error);
            } else {
                row.insert("brightness", e.brightness);
                row.insert("gain", e.gain);
                // Holds only while nothing is saved; with --save, SaveExposure replaces it by the
                // outcome of the write.
                row.insert("status", "measured");
                if (c.Options().save)
                    SaveExposure(bus, c, n, e, row);
            }
            ReportRowError(c, n, row);
            c.Row(row);
        },
        0);
    PrintRows(o, console,
              {{"bus", "BUS"},
               {"reader", "READER"},
               {"brightness", "BRIGHTNESS"},
               {"gain", "GAIN"},
               {"status", "STATUS"},
               {"error", "ERROR"}},
              run.Rows(), "readers");
    return ToInt(run.Exit());
}

// Polls the --from number until a reader appears there, moves it to the next number of the list
// and goes on to the next one. With 5, 6, 7 and number 6 already in use, the first reader becomes
// 5; the second is refused 6, is found again at --from on the next pass and becomes 7.
int RunAssign(const CliOptions& o, Console& console) {
    BusRun run(o, console);
    console.Note(QStringLiteral("waiting for readers at %1; connect them one at a time "
                                "(Ctrl-C ends)")
                     .arg(o.from));
    run.Run(
        [](ReaderBus& bus, BusContext& c) {
            const CliOptions& o = c.Options();
            // Index of the number to give out. It advances on a success or an occupied number;
            // after a failure it stays, so the same number is tried again.
            size_t next = 0;
            int failuresInARow = 0;
            while (next < o.numbers.size() && !c.Stopped()) {
                const auto hit = bus.Probe(o.from, o.model, o.timeoutMs);
                // Nobody at the number is the normal state between two readers, so it is neither
                // counted nor reported.
                if (!hit) {
                    QThread::msleep(kPollGapMs);
                    continue;
                }
                const int to = o.numbers[next];
                bool recorded = false;
                const RenumberOutcome r =
                    Renumber(bus, c, JournalKind::Assign, o.from, to, recorded);
                // Tested before the statuses, because without a journal entry nothing was sent.
                // The loop ends here instead of trying the next reader, and no row is added.
                if (!recorded) {
                    ++c.Outcome().failed;
                    c.Out().Error(c.Bus() + ": " + ReaderName(o.from) + ": " + r.error);
                    break;
                }
                if (r.status == RenumberOutcome::Status::Several) {
                    // All of them would take the number: nothing is sent until one is left.
                    c.Outcome().refused = true;
                    c.Out().Error(c.Bus() + ": " + r.error);
                    break;
                }
                if (r.status == RenumberOutcome::Status::Occupied) {
                    // Numbers somebody already answers to, by either probe, are passed over.
                    c.Out().Note(QStringLiteral("%1: %2 already answers; skipped")
                                     .arg(c.Bus(), ReaderName(to)));
                    // A skipped number counts as a step too, since the total given to run.Run is
                    // the length of the list, not the number of readers.
                    c.Control().Step();
                    ++next;
                    continue;
                }
                // By now the occupied and several cases are dealt with, and an empty text means
                // the reader took its number.
                const QString& error = r.error;
                // "reader" is the number meant for it, also in a row that failed; "from" is where
                // it was addressed.
                QJsonObject row{{"reader", to}, {"from", o.from}, {"model", ModelName(hit->model)}};
                if (error.isEmpty()) {
                    ++c.Outcome().answered;
                    c.Control().Found();
                    c.Control().Step();
                    ++next;
                    failuresInARow = 0;
                    row.insert("status", "assigned");
                } else {
                    row.insert("status", "failed");
                    row.insert("error", error);
                    ++c.Outcome().failed;
                    ReportRowError(c, o.from, row);
                }
                c.Row(row);
                // The row is stored before this test so that the last failure is listed as well.
                // The counter is raised only when there is an error: the third in a row makes it 3
                // and ends the loop.
                if (!error.isEmpty() && ++failuresInARow >= kAssignFailuresInARow)
                    break;
            }
            // True only when the list ran out: each break, and a stop request during the loop,
            // leaves `next` below the size.
            if (next == o.numbers.size())
                c.Out().Note("every number of the list is used");
        },
        static_cast<int>(o.numbers.size()));
    PrintRows(o, console,
              {{"bus", "BUS"},
               {"reader", "READER"},
               {"from", "FROM"},
               {"model", "MODEL"},
               {"status", "STATUS"},
               {"error", "ERROR"}},
              run.Rows(), "readers");
    // Ctrl-C (or SIGTERM, SIGHUP) is how assign normally ends.
    const ExitCode code = run.Exit(false);
    // Only a stop code is turned into Ok; other codes pass through unchanged.
    return ToInt(IsStopCode(code) ? ExitCode::Ok : code);
}

} // namespace zel::cli
