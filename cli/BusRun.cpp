/*
 * Runs a job for each bus on a worker thread while the main thread stays in an event loop, then
 * merges the outcomes into rows and one exit code. Run locks the buses, builds the workers and
 * starts them; a worker opens its bus and hands the job a BusContext, which leads to that bus's
 * own BusOutcome. A job about to write blocks in ReachGate until GateReached, on the main thread,
 * finds all buses at the gate or finished and passes on a single decision. FMutex guards the gate
 * marks and rows, FJournalMutex the opening of the journal.
 */
#include "cli/BusRun.h"

#include "cli/Output.h"
#include "cli/StopSignals.h"
#include "helpers/SafeText.h"
#include "reader/BusWorker.h"
#include "records/BackupStore.h"
#include "records/TrafficText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <memory>
#include <pthread.h>
#include <unistd.h>

namespace zel::cli {

using cli::ExitCode;

namespace {
constexpr int kProgressIntervalMs = 100;
}

const CliOptions& BusContext::Options() const {
    return FRun.FOptions;
}

Console& BusContext::Out() const {
    return FRun.FConsole;
}

commission::RunControl& BusContext::Control() const {
    return FRun.FControl;
}

BusOutcome& BusContext::Outcome() const {
    return FRun.FOutcomes[FIndex];
}

QString BusContext::Bus() const {
    return FRun.FOutcomes[FIndex].label;
}

bool BusContext::LinkLost() const {
    return FBus && FBus->LinkLost();
}

// Asking has a side effect: a stop request marks this bus as interrupted. A lost link is tested
// first, so a bus that ended for that reason is not marked as stopped by a signal.
bool BusContext::Stopped() const {
    if (LinkLost())
        return true;
    if (!FRun.FControl.StopRequested())
        return false;
    Outcome().interrupted = true;
    return true;
}

void BusContext::Row(QJsonObject row) {
    row.insert("bus", Bus());
    // Printed from the bus's own thread, so jsonl lines of several buses mix in the order they
    // come; Rows() sorts the kept copies later.
    if (FRun.FOptions.format == Format::Jsonl)
        FRun.FConsole.Out(JsonLine(row));
    const std::lock_guard lock(FRun.FMutex);
    Outcome().rows.push_back(row);
}

bool BusContext::ReachGate(const QStringList& pending,
                           std::vector<commission::BackupReader> toBackUp,
                           std::map<int, commission::Block> toSend) {
    {
        // The lock ends with this block, before the wait below. GateReached needs the same mutex
        // on the main thread, and holding it while waiting would leave both stuck.
        const std::lock_guard lock(FRun.FMutex);
        Outcome().atGate = true;
        Outcome().pending = pending;
        Outcome().toBackUp = std::move(toBackUp);
        Outcome().toSend = std::move(toSend);
    }
    // Queued to the main thread because the decision may put a question to the operator, and the
    // terminal belongs to that thread.
    QMetaObject::invokeMethod(
        &FRun.FMain, [run = &FRun] { run->GateReached(); }, Qt::QueuedConnection);
    return FRun.FControl.AwaitGo();
}

std::optional<int64_t> BusContext::RecordWrite(commission::JournalKind kind, int reader,
                                               const QString& model,
                                               const commission::Block& before,
                                               const std::optional<commission::Block>& sent,
                                               int renumberedTo) {
    commission::Journal* journal = FRun.Journal();
    // Journal() has already given the reason, so the write is just counted as failed, which Exit
    // turns into a failure code.
    if (!journal) {
        ++Outcome().failed;
        return std::nullopt;
    }
    commission::JournalEntry entry = FRun.NewEntry(kind);
    entry.buses = {Bus()};
    entry.advanced = FRun.FOptions.advanced;
    entry.readers.push_back({Bus(), reader, model, before, sent, {}, renumberedTo, {}});
    if (const QString why = journal->Record(entry); !why.isEmpty()) {
        ++Outcome().failed;
        Out().Error(Bus() + ": " + QStringLiteral("reader %1").arg(reader) +
                    ": not written: the journal cannot record it: " + why);
        return std::nullopt;
    }
    return entry.id;
}

commission::Journal* BusContext::Journal() const {
    return FRun.Journal();
}

commission::JournalEntry BusContext::NewEntry(commission::JournalKind kind) const {
    return FRun.NewEntry(kind);
}

void BusContext::FinishWrite(int64_t id, int reader, const std::optional<commission::Block>& after,
                             const QString& status, bool done) {
    commission::Journal* journal = FRun.Journal();
    if (!journal)
        return;
    commission::JournalReader r;
    r.bus = Bus();
    r.reader = reader;
    r.after = after;
    r.status = status;
    const QString why = journal->Finish(
        id, {r}, done ? commission::JournalState::Done : commission::JournalState::Partial);
    // The write has been made by now, so a journal that cannot take the outcome is reported
    // without changing the bus's counts.
    if (!why.isEmpty())
        Out().Error("journal: the outcome is not recorded: " + why);
}

commission::Journal* BusRun::Journal() {
    // Bus threads can ask at the same moment. The lock is held through the opening, so they end up
    // sharing one journal. A failure is not remembered: the next call tries again and reports
    // again.
    const std::lock_guard lock(FJournalMutex);
    if (FJournal)
        return FJournal.get();
    QString error, warning;
    auto journal = commission::Journal::OpenSite(error, warning);
    if (!journal) {
        FConsole.Error("journal: " + error + "; nothing is written without it");
        return nullptr;
    }
    if (!warning.isEmpty())
        FConsole.Error("journal: " + warning);
    FJournal = std::move(journal);
    return FJournal.get();
}

commission::JournalEntry BusRun::NewEntry(commission::JournalKind kind) const {
    commission::JournalEntry e;
    e.kind = kind;
    e.tool = QCoreApplication::applicationVersion();
    e.operatorName = FOptions.operatorName;
    e.site = FOptions.site;
    e.face = "zelctl";
    return e;
}

// One bus in use stops the whole run before a thread starts. Locks taken so far stay in FLocks for
// as long as the run object lives.
bool BusRun::LockBuses() {
    // monitor only listens; a run that sends takes its buses for itself.
    if (FOptions.command == "monitor")
        return true;
    for (size_t i = 0; i < FOptions.ports.size(); ++i) {
        const commission::PortSpec& p = FOptions.ports[i];
        commission::BusLock lock;
        const QString why =
            lock.Take(p.identity.isEmpty() ? p.label : p.identity, "zelctl " + FOptions.command);
        if (!why.isEmpty() && !lock.InUse()) {
            // Without its lock file a run still reads; a write stops at the journal anyway.
            FConsole.Detail(p.label + ": no lock: " + why);
            continue;
        }
        if (!why.isEmpty()) {
            FConsole.Error(p.label + ": not opened: " + why);
            // Exit reads this verdict, so a busy bus ends with the same kind of code as a port
            // that failed to open.
            FOutcomes[i].openFailure = commission::OpenFailure{commission::PortVerdict::Busy, why};
            return false;
        }
        FLocks.push_back(std::move(lock));
    }
    return true;
}

BusRun::BusRun(const CliOptions& options, Console& console) : FOptions(options), FConsole(console) {
    // Outcome i belongs to port i. The vector gets its full size here and must not grow later,
    // because bus threads hold indexes and references into it.
    for (const commission::PortSpec& p : options.ports) {
        FOutcomes.emplace_back();
        FOutcomes.back().label = p.label;
    }
    if (!options.pcap.isEmpty()) {
        FPcap = std::make_unique<commission::PcapWriter>(options.pcap);
        if (!FPcap->IsOpen()) {
            FConsole.Error("--pcap: " + FPcap->Error() + "; going on without a capture");
            FPcap.reset();
            // The run goes on, but Exit will report SomeFailed if nothing worse happened.
            FCaptureFailed = true;
        }
    }
}

BusRun::~BusRun() = default;

bool BusRun::WantsTraffic() const {
    return FPcap || FOptions.command == "monitor" || FOptions.verbosity >= Verbosity::Frames;
}

void BusRun::Traffic(size_t index, const TrafficEvent& e) {
    // The exchange lets one thread through, so a capture that breaks under several buses is
    // reported once.
    if (FPcap && !FPcap->Write(e, static_cast<uint8_t>(index)) && !FCaptureFailed.exchange(true))
        FConsole.Error("--pcap: " + FPcap->Error() + "; no capture is kept, the run goes on");
    // Times count from the making of the BusRun, not from the start of the bus.
    const double ms = std::chrono::duration<double, std::milli>(e.monotonic - FStart).count();
    // Lines name their bus only when there are several.
    const QString bus = FOutcomes.size() > 1 ? TerminalText(FOutcomes[index].label) : QString();
    // Other commands keep stdout for their results, so their frames go out as detail.
    if (FOptions.command != "monitor") {
        if (FOptions.verbosity >= Verbosity::Frames)
            FConsole.Detail(commission::TrafficLine(e, ms, bus), Verbosity::Frames);
        return;
    }
    switch (FOptions.format) {
    case Format::Hex:
        FConsole.Out(commission::TrafficHexLine(e, bus) + '\n');
        break;
    case Format::Jsonl:
        FConsole.Out(JsonLine(commission::TrafficJson(e, ms, FOutcomes[index].label)));
        break;
    default:
        FConsole.Out(commission::TrafficLine(e, ms, bus) + '\n');
        break;
    }
}

bool BusRun::ShowProgress() const {
    switch (FOptions.progress) {
    case ProgressMode::Always:
        return true;
    case ProgressMode::Never:
        return false;
    case ProgressMode::Auto:
        // The bar is drawn on stderr, so redirecting stdout does not hide it.
        return ::isatty(STDERR_FILENO) && FOptions.verbosity != Verbosity::Quiet;
    }
    return false;
}

void BusRun::GateReached() {
    // This is called from the gate and again when a bus ends, and the decision must fall once.
    if (FDecided)
        return;
    std::vector<BusOutcome> snapshot;
    {
        const std::lock_guard lock(FMutex);
        // With two of three buses at the gate and the third still reading, this returns; the
        // third's arrival or end brings the next call.
        for (const BusOutcome& o : FOutcomes)
            if (!o.atGate && !o.finished)
                return;
        // A copy, so that the mutex is free while the operator thinks about the answer.
        snapshot = FOutcomes;
    }
    FDecided = true;
    // Without a decider the buses go ahead. With one, it is asked even when all buses ended before
    // the gate, so it must cope with nothing pending.
    FControl.Decide(FDecide ? FDecide(snapshot) : true);
}

void BusRun::Run(const Job& job, int perBus, Decide decide) {
    FDecide = std::move(decide);
    if (!LockBuses())
        return;
    // The progress total covers all buses: 255 numbers on three buses make 765.
    FControl.AddTotal(perBus * static_cast<int>(FOutcomes.size()));
    QEventLoop loop;
    StopSignals stopSignals([this](int signal) {
        FStopSignal = signal;
        FConsole.ClearProgress();
        FConsole.Note(signal == SIGINT
                          ? QStringLiteral("stopping after the current exchange (Ctrl-C again to "
                                           "quit at once)")
                          : QStringLiteral("%1: stopping after the current exchange (a second "
                                           "signal quits at once)")
                                .arg(StopName(signal)));
        FControl.RequestStop();
    });

    std::vector<std::unique_ptr<commission::BusWorker>> workers;
    // Counted down in a handler that runs on the main thread, so it needs no lock.
    size_t running = FOutcomes.size();
    for (size_t i = 0; i < FOutcomes.size(); ++i) {
        auto work = [this, i, &job](commission::ReaderBus& bus) {
            BusContext context(*this, i, &bus);
            // Set before Open, so that traffic during the opening is not missed.
            if (WantsTraffic())
                bus.SetTraffic([this, i](const TrafficEvent& e) { Traffic(i, e); });
            if (auto failure = bus.Open()) {
                FConsole.Error(failure->message);
                FOutcomes[i].openFailure = failure;
                // The thread ends here without calling the job; the finished handler below still
                // counts the bus.
                return;
            }
            FConsole.Detail(FOutcomes[i].label + ": connected");
            for (const QString& line : bus.ConverterReport())
                FConsole.Detail(FOutcomes[i].label + ": " + line);
            job(bus, context);
            // Asked after the job returns, since a job that sees the link go down stops early. The
            // reason kept here makes Exit answer PortUnreachable.
            if (const auto lost = bus.LinkLost()) {
                FOutcomes[i].linkLost = *lost;
                FConsole.Error(FOutcomes[i].label + ": " + FOutcomes[i].linkLost);
            }
        };
        workers.push_back(std::make_unique<commission::BusWorker>(FOptions.ports[i], work));
        // FMain as context brings this to the main thread. A bus that ends without reaching the
        // gate must still be counted there, or the buses waiting at it would not be released.
        QObject::connect(workers.back().get(), &QThread::finished, &FMain, [&, i] {
            {
                const std::lock_guard lock(FMutex);
                FOutcomes[i].finished = true;
            }
            GateReached();
            if (--running == 0)
                loop.quit();
        });
    }

    QElapsedTimer clock;
    clock.start();
    QTimer progress;
    const bool bar = ShowProgress() && FControl.Total() > 0;
    QObject::connect(&progress, &QTimer::timeout, &FMain, [&] {
        FConsole.DrawProgress(FControl.Done(), FControl.Total(), FControl.FoundCount(),
                              static_cast<double>(clock.elapsed()) / 1000.0);
    });
    if (bar)
        progress.start(kProgressIntervalMs);
    // The stop signals are the main thread's to take: the bus threads start with them blocked,
    // so a prompt waiting on the terminal is interrupted and no signal lands mid-exchange.
    sigset_t stop, previous;
    sigemptyset(&stop);
    for (const int signal : StopSignals::kSignals)
        sigaddset(&stop, signal);
    // A new thread inherits the mask of the one that starts it, so blocking comes before the
    // starts and the old mask returns right after them.
    pthread_sigmask(SIG_BLOCK, &stop, &previous);
    for (auto& w : workers)
        w->start();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // With no bus at all, no finished signal would come to quit the loop.
    if (running > 0)
        loop.exec();
    progress.stop();
    if (bar)
        FConsole.ClearProgress();
    // The workers must be gone before the capture is closed, as their traffic goes into it. They
    // also use locals of this function by reference.
    workers.clear(); // joined
    if (FPcap) {
        const QString why = FPcap->Close();
        if (!why.isEmpty() && !FCaptureFailed.exchange(true))
            FConsole.Error("--pcap: " + why);
    }
}

QJsonArray BusRun::Rows() const {
    QJsonArray rows;
    for (const BusOutcome& o : FOutcomes) {
        std::vector<QJsonObject> sorted = o.rows;
        // Buses stay in port order and readers are sorted within each. The sort is stable, so two
        // rows of one reader keep their order: 7, 3, 3 becomes 3, 3, 7. A row without a reader
        // number counts as 0 and comes first.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const QJsonObject& a, const QJsonObject& b) {
                             return a.value("reader").toInt() < b.value("reader").toInt();
                         });
        for (const QJsonObject& r : sorted)
            rows.append(r);
    }
    return rows;
}

bool BusRun::Interrupted() const {
    return FControl.StopRequested();
}

QString BusRun::StopNote() const {
    return Interrupted() ? QStringLiteral(" before ") + StopName(FStopSignal) : QString();
}

int BusRun::Answered() const {
    int n = 0;
    for (const BusOutcome& o : FOutcomes)
        n += o.answered;
    return n;
}

// The order of the checks is the priority, so one port that failed to open outweighs the success
// of the others. With several, the first in port order gives the code.
ExitCode BusRun::Exit(bool needsReaders) const {
    for (const BusOutcome& o : FOutcomes)
        if (o.openFailure)
            return ExitCodeOf(o.openFailure->verdict);
    for (const BusOutcome& o : FOutcomes)
        if (!o.linkLost.isEmpty())
            return ExitCode::PortUnreachable;
    for (const BusOutcome& o : FOutcomes)
        if (o.refused)
            return ExitCode::Usage;
    int failed = 0, mismatched = 0;
    for (const BusOutcome& o : FOutcomes) {
        failed += o.failed;
        mismatched += o.mismatched;
    }
    // Two failed readers and one mismatched give Mismatch, not SomeFailed.
    if (mismatched > 0)
        return ExitCode::Mismatch;
    if (failed > 0 || FCaptureFailed)
        return ExitCode::SomeFailed;
    if (Interrupted())
        return StopCode(FStopSignal);
    // A stopped run has returned above, so silence here means a completed run in which nobody
    // answered.
    if (needsReaders && Answered() == 0)
        return ExitCode::NoReader;
    return ExitCode::Ok;
}

} // namespace zel::cli
