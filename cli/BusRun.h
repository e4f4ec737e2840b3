#pragma once
// Runs one job per bus, each on its own thread, while the main thread keeps the terminal:
// Ctrl-C (and SIGTERM, SIGHUP), the progress bar, and the question before a bulk write.

#include "cli/CliOptions.h"
#include "cli/Console.h"
#include "cli/ExitCode.h"
#include "reader/Backup.h"
#include "reader/ReaderBus.h"
#include "reader/RunControl.h"
#include "records/BusLock.h"
#include "records/Journal.h"
#include "records/PcapWriter.h"
#include "records/Report.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace zel::cli {

// What one bus did. Written by its own thread, read by the main thread once it has ended.
struct BusOutcome {
    QString label;
    std::optional<commission::OpenFailure> openFailure;
    int answered = 0, failed = 0, mismatched = 0;
    bool interrupted = false;
    bool refused = false; // a request refused before anything was sent (exit 2)
    QString linkLost;     // why the link went down mid-run; the bus stopped there
    std::vector<QJsonObject> rows;
    std::vector<commission::ReaderRecord> records;
    bool atGate = false, finished = false;
    QStringList pending; // at the gate: what this bus would write, one line per reader
    std::vector<commission::BackupReader> toBackUp; // at the gate: those readers as they are
    std::map<int, commission::Block> readBack;      // restore: each written reader read back
    std::map<int, commission::Block> toSend;        // at the gate: what each reader will be sent
};

class BusRun;

// A job's view of its run.
class BusContext {
public:
    BusContext(BusRun& run, size_t index, const commission::ReaderBus* bus = nullptr)
        : FRun(run), FIndex(index), FBus(bus) {}
    const CliOptions& Options() const;
    Console& Out() const;
    commission::RunControl& Control() const;
    BusOutcome& Outcome() const;
    QString Bus() const;
    // Ctrl-C (or SIGTERM, SIGHUP), or this bus's link went down.
    bool Stopped() const;
    bool LinkLost() const;
    // Keeps the row (and prints it at once for jsonl).
    void Row(QJsonObject row);
    // Waits until every bus has planned; true when writing may go on. `toBackUp` holds the
    // readers about to be written, as read, for the backup made before the first write.
    bool ReachGate(const QStringList& pending, std::vector<commission::BackupReader> toBackUp = {},
                   std::map<int, commission::Block> toSend = {});
    // Records a write of one reader in the journal before it is made: the entry's id, or
    // nothing (said on stderr, counted failed) when it cannot be recorded and must not be made.
    std::optional<int64_t> RecordWrite(commission::JournalKind kind, int reader,
                                       const QString& model, const commission::Block& before,
                                       const std::optional<commission::Block>& sent,
                                       int renumberedTo = 0);
    // The run's journal (nullptr, said on stderr, when it cannot be opened) and a new entry of
    // this run.
    commission::Journal* Journal() const;
    commission::JournalEntry NewEntry(commission::JournalKind kind) const;
    // What became of it.
    void FinishWrite(int64_t id, int reader, const std::optional<commission::Block>& after,
                     const QString& status, bool done);

private:
    BusRun& FRun;
    size_t FIndex;
    const commission::ReaderBus* FBus;
};

class BusRun {
public:
    using Job = std::function<void(commission::ReaderBus&, BusContext&)>;
    // Asked on the main thread once every bus has reached the gate or ended.
    using Decide = std::function<bool(const std::vector<BusOutcome>&)>;

    BusRun(const CliOptions& options, Console& console);
    ~BusRun();

    // `perBus` numbers each bus will work through (0: no progress bar).
    void Run(const Job& job, int perBus, Decide decide = {});

    const std::vector<BusOutcome>& Outcomes() const { return FOutcomes; }
    // The site journal, opened on first use; nullptr, with the reason said, when it cannot be.
    commission::Journal* Journal();
    // A new entry of this run: who, where, when; the readers are the caller's.
    commission::JournalEntry NewEntry(commission::JournalKind kind) const;
    QJsonArray Rows() const;
    bool Interrupted() const;
    // " before Ctrl-C" (or SIGTERM, SIGHUP) when a signal stopped the run, else empty.
    QString StopNote() const;
    int Answered() const;
    // Open failure, then a lost link, then a refusal, then mismatch, then failure, then a
    // capture that could not be written, then the signal that stopped the run, then nobody
    // answered.
    ExitCode Exit(bool needsReaders = true) const;

private:
    friend class BusContext;
    void GateReached();
    bool ShowProgress() const;
    // A frame of bus `index`: into the capture, and printed for monitor (stdout) or -vv.
    void Traffic(size_t index, const TrafficEvent& e);
    bool WantsTraffic() const;

    const CliOptions& FOptions;
    Console& FConsole;
    commission::RunControl FControl;
    std::vector<BusOutcome> FOutcomes;
    std::mutex FMutex; // the outcomes' gate marks and the row lists while buses run
    Decide FDecide;
    bool FDecided = false;
    QObject FMain; // context of the main thread for queued calls from the buses
    std::unique_ptr<commission::PcapWriter> FPcap;
    std::atomic<bool> FCaptureFailed{false};
    int FStopSignal = 0; // main thread only
    std::unique_ptr<commission::Journal> FJournal;
    std::mutex FJournalMutex;
    std::vector<commission::BusLock> FLocks;
    // Locks every bus of the run; false, with the holder said, when one is in use.
    bool LockBuses();
    std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
};

} // namespace zel::cli
