#pragma once
// zelctl's face of the site engine: one run of one command. The engine works every bus on a
// thread of its own; the main thread keeps the terminal: Ctrl-C (and SIGTERM, SIGHUP), the
// progress bar, the question before a bulk write, the rows (printed at once for jsonl), the
// capture and the exit code.

#include "cli/CliOptions.h"
#include "cli/Console.h"
#include "cli/ExitCode.h"
#include "engine/SiteEngine.h"
#include "files/PcapWriter.h"
#include "reports/Report.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace zel::cli {

class SiteRun : private commission::SiteListener {
public:
    // What a command makes of one reader's outcome: its row (and error lines), or nothing.
    using Present = std::function<void(SiteRun& run, const commission::SiteEvent& event)>;

    SiteRun(const CliOptions& options, Console& console);
    ~SiteRun() override;

    commission::SiteEngine& Engine() { return FEngine; }
    const CliOptions& Options() const { return FOptions; }
    Console& Out() { return FConsole; }
    void SetPresent(Present present) { FPresent = std::move(present); }
    // What a watch makes of a bus's round: every bus's counters so far, and this round's.
    using Watching = std::function<void(const std::vector<commission::WatchTick>& all,
                                        const commission::WatchTick& tick)>;
    void SetWatching(Watching watching) { FWatching = std::move(watching); }
    // Something the face itself could not do (a file): the run exits 1.
    void FaceFailed() { ++FFaceFailures; }

    // Starts the operation with `start` and waits for its end, the progress bar drawn when
    // the run has a total. False, said on stderr, when it did not start.
    bool Run(const std::function<commission::Started(commission::SiteEngine&)>& start);
    // What the run has come to (nothing before it started).
    const commission::SiteOutcome& Outcome() const;
    // Why the run did not start, as an exit code, and as the engine said it.
    ExitCode Refused() const { return FRefusedCode; }
    const commission::SiteRefusal& Refusal() const { return FRefusal; }

    // Keeps a row of the event's bus (and prints it at once for jsonl).
    void Row(const commission::SiteEvent& event, QJsonObject row);
    // "BUS: reader 003: text" on stderr.
    void ReaderError(const commission::SiteEvent& event, const QString& text);
    // The rows, bus by bus in the order given, each bus's by number.
    QJsonArray Rows() const;
    bool Interrupted() const;
    // The signal that stopped a run (SIGINT, SIGTERM, SIGHUP), or 0.
    int StopSignal() const { return FStopSignal; }
    // " before Ctrl-C" (or SIGTERM, SIGHUP) when a signal stopped the run, else empty.
    QString StopNote() const;
    int Answered() const { return Outcome().answered; }
    // Open failure, then a lost link, then a refusal, then mismatch, then failure (a write the
    // journal could not record among them), then a capture that could not be written, then the
    // signal that stopped the run, then nobody answered.
    ExitCode Exit(bool needsReaders = true) const;

    // Who, where and when, the list asked for, each bus reached or not (and why not), and the
    // operations the run recorded, from the journal.
    commission::ReportMeta MetaFor(const QString& command);
    // Every reader's final outcome as the report keeps it.
    std::vector<commission::ReaderRecord> Records() const;

private:
    void Note(commission::NoteLevel level, const QString& text) override;
    void Reader(const commission::SiteEvent& event) override;
    // Asks on the terminal once the engine's slot has returned, and answers the run.
    void AtGate(commission::OperationRun& run, const commission::WritePlan& plan) override;
    void Watched(const commission::WatchTick& tick) override;
    void Finished(const commission::SiteOutcome& outcome) override;
    bool ShowProgress() const;
    // A frame of bus `index`: into the capture, and printed for monitor (stdout) or -vv.
    void Traffic(size_t index, const TrafficEvent& e);
    bool WantsTraffic() const;

    const CliOptions FOptions; // a copy: callers pass options made for the run (a plan's buses)
    Console& FConsole;
    commission::SiteEngine FEngine;
    QPointer<commission::OperationRun> FRun;
    Present FPresent;
    Watching FWatching;
    std::vector<std::pair<QString, QJsonObject>> FRows; // (bus, row)
    std::unique_ptr<commission::PcapWriter> FPcap;
    std::atomic<bool> FCaptureFailed{false};
    int FStopSignal = 0;
    int FFaceFailures = 0;
    ExitCode FRefusedCode = ExitCode::Ok;
    commission::SiteRefusal FRefusal;
    std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
};

// Before a bulk write, on the main thread: on a terminal, unless --yes, shows what every bus
// would write and asks. False when nothing is pending or the answer is no.
bool AskToWrite(const CliOptions& o, Console& console, const QStringList& pending);

} // namespace zel::cli
