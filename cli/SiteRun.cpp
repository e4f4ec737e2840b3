/*
 * Drives one run of the site engine and turns what it reports into terminal output, a capture,
 * rows and an exit code. Run starts the operation and waits for it; in the meantime the engine
 * calls the listener methods, and Reader passes its events to the command's presenter, which can
 * keep rows through Row. Afterwards Rows, Records, MetaFor and Exit read the result through
 * Outcome, which is empty when nothing started. Frames take a path of their own through Traffic,
 * and a failed capture is remembered in a flag that Exit reads.
 */
#include "cli/SiteRun.h"

#include "cli/Output.h"
#include "cli/StopSignals.h"
#include "files/TrafficText.h"
#include "helpers/SafeText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace zel::cli {

using namespace commission;

namespace {

constexpr int kProgressIntervalMs = 100;

} // namespace

SiteRun::SiteRun(const CliOptions& options, Console& console)
    : FOptions(options), FConsole(console),
      FEngine({QStringLiteral("zelctl"), "zelctl " + options.command,
               QCoreApplication::applicationVersion(), options.operatorName, options.site}) {
    FEngine.SetListener(this);
    for (const PortSpec& p : options.ports)
        if (const QString why = FEngine.AddBus(p); !why.isEmpty())
            FConsole.Error(why); // the command line refused the same bus twice already
    if (!options.pcap.isEmpty()) {
        FPcap = std::make_unique<PcapWriter>(options.pcap);
        if (!FPcap->IsOpen()) {
            FConsole.Error(QCoreApplication::translate("zelctl", "--pcap: ") + FPcap->Error() +
                           QCoreApplication::translate("zelctl", "; going on without a capture"));
            // Without a writer, Traffic and Run skip the capture, while the flag still keeps Exit
            // from returning Ok.
            FPcap.reset();
            FCaptureFailed = true;
        }
    }
    // Must follow the opening of the capture, because WantsTraffic looks at FPcap.
    if (WantsTraffic())
        FEngine.SetTraffic([this](size_t bus, const TrafficEvent& e) { Traffic(bus, e); });
}

SiteRun::~SiteRun() {
    // The members declared after FEngine, FPresent and FRows among them, are destroyed before it,
    // so the engine must not call the listener from here on.
    FEngine.SetListener(nullptr);
}

bool SiteRun::WantsTraffic() const {
    return FPcap || FOptions.command == "monitor" || FOptions.verbosity >= Verbosity::Frames;
}

void SiteRun::Traffic(size_t index, const TrafficEvent& e) {
    // The flag is exchanged only after a failed write, and just the first failure finds it false:
    // one message, however many frames fail after it.
    if (FPcap && !FPcap->Write(e, static_cast<uint8_t>(index)) && !FCaptureFailed.exchange(true))
        FConsole.Error(
            QCoreApplication::translate("zelctl", "--pcap: ") + FPcap->Error() +
            QCoreApplication::translate("zelctl", "; no capture is kept, the run goes on"));
    // Counted from the construction of this object, not from the start of the operation.
    const double ms = std::chrono::duration<double, std::milli>(e.monotonic - FStart).count();
    const std::vector<PortSpec>& ports = FOptions.ports;
    const QString label = index < ports.size() ? ports[index].label : QString();
    // Lines name their bus only when there are several.
    const QString bus = ports.size() > 1 ? TerminalText(label) : QString();
    // With --pcap alone, frames come here at a lower verbosity and no line is built for them.
    if (FOptions.command != "monitor") {
        if (FOptions.verbosity >= Verbosity::Frames)
            FConsole.Detail(TrafficLine(e, ms, bus), Verbosity::Frames);
        return;
    }
    switch (FOptions.format) {
    case Format::Hex:
        FConsole.Out(TrafficHexLine(e, bus) + '\n');
        break;
    case Format::Jsonl:
        // JSON carries the plain label even with a single bus, where the text forms leave the bus
        // out.
        FConsole.Out(JsonLine(TrafficJson(e, ms, label)));
        break;
    default:
        FConsole.Out(TrafficLine(e, ms, bus) + '\n');
        break;
    }
}

// Quiet and a redirected stderr turn the bar off only in Auto; Always draws it regardless.
bool SiteRun::ShowProgress() const {
    switch (FOptions.progress) {
    case ProgressMode::Always:
        return true;
    case ProgressMode::Never:
        return false;
    case ProgressMode::Auto:
        return ::isatty(STDERR_FILENO) && FOptions.verbosity != Verbosity::Quiet;
    }
    return false;
}

namespace {

ExitCode RefusedCode(RefusalKind kind) {
    switch (kind) {
    case RefusalKind::InUse:
        return ExitCode::PortBusy;
    case RefusalKind::InvalidFile:
        return ExitCode::InvalidProfile;
    case RefusalKind::Journal:
        return ExitCode::SomeFailed;
    default:
        return ExitCode::Usage;
    }
}

} // namespace

// FRun is a QPointer: it is null before the start and again if the run object is deleted. The
// static empty outcome gives the returned reference something to refer to in both cases.
const SiteOutcome& SiteRun::Outcome() const {
    static const SiteOutcome kNone;
    return FRun ? FRun->Outcome() : kNone;
}

bool SiteRun::Run(const std::function<Started(SiteEngine&)>& start) {
    // In place before `start` and gone when Run returns. The signal is stored before the engine is
    // told to stop, so that Exit and StopNote can name it afterwards.
    StopSignals stopSignals([this](int signal) {
        FStopSignal = signal;
        FConsole.ClearProgress();
        FConsole.Note(signal == SIGINT
                          ? QStringLiteral("stopping after the current exchange (Ctrl-C again to "
                                           "quit at once)")
                          : QStringLiteral("%1: stopping after the current exchange (a second "
                                           "signal quits at once)")
                                .arg(StopName(signal)));
        FEngine.Stop();
    });
    const Started started = start(FEngine);
    if (!started) {
        FRefusal = started.refusal();
        FRefusedCode = RefusedCode(FRefusal.kind);
        if (!started.refusal().why.isEmpty())
            FConsole.Error(started.refusal().why);
        return false;
    }
    FRun = started.run();
    QElapsedTimer clock;
    clock.start();
    QTimer progress;
    const bool bar = ShowProgress() && FRun->Progress().total > 0;
    QObject::connect(&progress, &QTimer::timeout, [&] {
        const RunProgress p = FRun->Progress();
        FConsole.DrawProgress(p.done, p.total, p.found,
                              static_cast<double>(clock.elapsed()) / 1000.0);
    });
    if (bar)
        progress.start(kProgressIntervalMs);
    // The redraws come from a timer, so they depend on this thread's events being handled during
    // the wait.
    FRun->Wait();
    progress.stop();
    if (bar)
        FConsole.ClearProgress();
    // Closing can fail too. The exchange then sets the flag for Exit, and keeps quiet if an
    // earlier failure was already reported.
    if (FPcap) {
        const QString failure = FPcap->Close();
        if (!failure.isEmpty() && !FCaptureFailed.exchange(true))
            FConsole.Error(QCoreApplication::translate("zelctl", "--pcap: ") + failure);
    }
    return true;
}

void SiteRun::Note(NoteLevel level, const QString& text) {
    switch (level) {
    case NoteLevel::Error:
        FConsole.Error(text);
        break;
    case NoteLevel::Note:
        FConsole.Note(text);
        break;
    case NoteLevel::Detail:
        FConsole.Detail(text);
        break;
    case NoteLevel::Frames:
        FConsole.Detail(text, Verbosity::Frames);
        break;
    }
}

void SiteRun::Reader(const SiteEvent& event) {
    if (FPresent)
        FPresent(*this, event);
}

// For jsonl the row goes out in the order of arrival; the kept copy is put in order later by Rows.
void SiteRun::Row(const SiteEvent& event, QJsonObject row) {
    row.insert("bus", event.bus);
    if (FOptions.format == Format::Jsonl)
        FConsole.Out(JsonLine(row));
    FRows.emplace_back(event.bus, std::move(row));
}

void SiteRun::ReaderError(const SiteEvent& event, const QString& text) {
    FConsole.Error(event.bus + ": " + ReaderName(event.r.reader) + ": " + text);
}

void SiteRun::AtGate(OperationRun& run, const WritePlan& plan) {
    // The question blocks on stdin, so it is put off to the event loop instead of being asked
    // inside the engine's call. The lines are copied because `plan` is only a reference, and with
    // `run` as context the question is dropped if the run is deleted first.
    QTimer::singleShot(0, &run, [this, run = &run, lines = plan.lines] {
        if (AskToWrite(FOptions, FConsole, lines))
            run->Proceed();
        else
            run->Decline();
    });
}

void SiteRun::Watched(const WatchTick& tick) {
    if (FWatching)
        FWatching(Outcome().watched, tick);
}

// Nothing to do: Run itself waits for the end.
void SiteRun::Finished(const SiteOutcome&) {}

// Buses follow the outcome's order, and a row whose bus is not in the outcome is left out. With
// buses A and B, rows arriving as B 2, A 5, A 1 come out as A 1, A 5, B 2. Rows with the same
// number keep their order of arrival.
QJsonArray SiteRun::Rows() const {
    QJsonArray rows;
    QStringList buses;
    for (const BusEnd& b : Outcome().buses)
        buses << b.bus;
    for (const QString& bus : buses) {
        std::vector<QJsonObject> mine;
        for (const auto& [b, row] : FRows)
            if (b == bus)
                mine.push_back(row);
        std::stable_sort(mine.begin(), mine.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a.value("reader").toInt() < b.value("reader").toInt();
        });
        for (const QJsonObject& r : mine)
            rows.append(r);
    }
    return rows;
}

bool SiteRun::Interrupted() const {
    return FStopSignal != 0 || Outcome().stopped;
}

QString SiteRun::StopNote() const {
    return FStopSignal != 0 ? QStringLiteral(" before ") + StopName(FStopSignal) : QString();
}

// The order of the tests is the order of precedence. Open failures have a loop of their own, so
// one on the second bus wins over a lost link on the first. A failed reader also wins over the
// signal: Ctrl-C after one failure gives SomeFailed, not the signal's code.
ExitCode SiteRun::Exit(bool needsReaders) const {
    const SiteOutcome& o = Outcome();
    for (const BusEnd& b : o.buses)
        if (b.openFailure)
            return ExitCodeOf(b.openFailure->verdict);
    for (const BusEnd& b : o.buses)
        if (!b.linkLost.isEmpty())
            return ExitCode::PortUnreachable;
    if (o.Count(ReaderStatus::Refused) > 0)
        return ExitCode::Usage;
    if (o.Count(ReaderStatus::Mismatch) > 0)
        return ExitCode::Mismatch;
    if (o.Count(ReaderStatus::Failed) > 0 || o.unrecorded || FCaptureFailed || FFaceFailures > 0)
        return ExitCode::SomeFailed;
    if (FStopSignal != 0)
        return StopCode(FStopSignal);
    if (needsReaders && o.answered == 0)
        return ExitCode::NoReader;
    return ExitCode::Ok;
}

ReportMeta SiteRun::MetaFor(const QString& command) {
    commission::ReportMeta meta;
    meta.toolVersion = QCoreApplication::applicationVersion();
    meta.created = LocalNow();
    meta.operatorName = FOptions.operatorName;
    meta.site = FOptions.site;
    meta.command = command;
    meta.addresses = FOptions.addresses;
    for (const BusEnd& b : Outcome().buses) {
        BusState state{.bus = b.bus, .noReply = b.noReply};
        if (b.openFailure) {
            state.reach = BusReach::Unreachable;
            state.cause = b.openFailure->Beside(b.bus); // the report says it beside the bus
        } else if (!b.linkLost.isEmpty()) {
            state.reach = BusReach::Unreachable; // reached, then lost mid-run
            state.cause = b.linkLost;
        }
        meta.buses.push_back(state);
    }
    meta.dryRun = FOptions.dryRun;
    QString missing;
    // A gap in the recorded operations is said on stderr, and the meta is returned all the same.
    meta.operations = FEngine.RecordedOperations(missing);
    if (!missing.isEmpty())
        FConsole.Error(QCoreApplication::translate("zelctl", "report: ") + missing);
    return meta;
}

// In the order of the outcome's readers, not sorted by bus and number as Rows does.
std::vector<ReaderRecord> SiteRun::Records() const {
    std::vector<ReaderRecord> records;
    for (const SiteEvent& e : Outcome().readers) {
        ReaderRecord r;
        r.bus = e.bus;
        r.reader = e.r.reader;
        r.model = e.r.model;
        r.rttMs = e.r.rttMs;
        r.status = e.r.status;
        r.before = e.r.before;
        r.after = e.r.after;
        r.changes = e.r.changes;
        r.verification = e.r.verification;
        r.error = e.r.error;
        records.push_back(std::move(r));
    }
    return records;
}

bool AskToWrite(const CliOptions& o, Console& console, const QStringList& pending) {
    // Tested before --yes, so with nothing pending the answer is no even then.
    if (pending.isEmpty())
        return false;
    if (o.yes)
        return true;
    if (!::isatty(STDIN_FILENO)) // refused before the run already; nobody could answer
        return false;
    console.ClearProgress();
    for (const QString& line : pending)
        console.Note(line);
    // The count is the number of pending lines, so each reader must have exactly one. The prompt
    // goes to stderr, which keeps it out of redirected output.
    std::fprintf(stderr, "Write these changes to %lld reader(s)? [y/N] ",
                 static_cast<long long>(pending.size()));
    std::fflush(stderr);
    char answer[16] = {};
    if (!std::fgets(answer, sizeof answer, stdin)) {
        std::fputs("\n", stderr); // Ctrl-C or end of input: no
        return false;
    }
    // Only the first character counts: "yes" and "Y" agree, while a bare Enter or a leading space
    // means no.
    return answer[0] == 'y' || answer[0] == 'Y';
}

} // namespace zel::cli
