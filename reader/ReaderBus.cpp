/*
 * Joins a port, the link opened on it and a ReaderSession into one bus, and turns a failed opening
 * into a verdict with words. The link hangs on the TZEL object that the session also works with,
 * so both see the same connection. Open comes first: without an active link the queries answer
 * false, 0 or empty, and Listen returns at once. Traffic reaches the sink by two ways, through the
 * reader's hook and, while listening passively, through a splitter local to Listen.
 */
#include "reader/ReaderBus.h"

#include "comm/EventPump.h"
#include "comm/LinkCause.h"
#include "comm/LinkCode.h"
#include "comm/TComm.h"
#include "comm/TelnetComPort.h"
#include "comm/TickCount.h"
#include "ports/PortDiagnosis.h"
#include "ports/PortDiscovery.h"
#include "ports/PortObserver.h"
#include "protocol/FrameSplitter.h"
#include "protocol/TZEL.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace zel::commission {

// The session keeps a reference to the reader, so FReader must stay declared before FSession.
// Destruction then runs the other way round, and the session can still clear its hook in a living
// reader.
ReaderBus::ReaderBus(PortSpec port)
    : FPort(std::move(port)), FReader(std::make_unique<TZEL>()),
      FSession(std::make_unique<ReaderSession>(*FReader)) {
    // The session keeps the link's error text and uses it to explain a lost link that has no down
    // code.
    FReader->FErrorTextProc = [this](const Bytes& text) {
        FSession->NoteLinkText(QString::fromStdString(text));
    };
}

// Defined here because the header only forward-declares TZEL, and unique_ptr needs the complete
// type to delete it.
ReaderBus::~ReaderBus() = default;

// An empty log has to clear the hook: wrapped in the lambda, it would throw std::bad_function_call
// at the first frame.
void ReaderBus::SetFrameLog(std::function<void(const QString&)> log) {
    if (!log) {
        FReader->FOnLog = {};
        return;
    }
    FReader->FOnLog = [log = std::move(log)](const Bytes& line) {
        log(QString::fromStdString(line));
    };
}

void ReaderBus::SetTraffic(std::function<void(const TrafficEvent&)> sink) {
    // The copy for Listen is taken before the sink is moved into the reader's hook; in the other
    // order FTraffic could end up empty.
    FTraffic = sink;
    FReader->SetTrafficHook(std::move(sink));
}

void ReaderBus::Listen(const std::function<bool()>& stop) {
    TComm* link = FReader->FActive;
    if (!link)
        return;
    frame::Splitter splitter;
    const auto report = [this](const std::vector<TrafficEvent>& events) {
        if (FTraffic)
            for (const TrafficEvent& e : events)
                FTraffic(e);
    };
    bool arrived = false;
    // The listener refers to locals of this method, so it must be taken off the link before the
    // method returns, as the last line does.
    link->SetStreamListener([&](const Bytes& chunk) {
        report(splitter.Feed(chunk));
        arrived = true;
    });
    while (!stop()) {
        arrived = false;
        // Every chunk ends this wait and starts a new one, so the quiet time counts from the last
        // bytes: chunks at 0 and 60 ms followed by silence are flushed at about 160 ms.
        WaitUntil([&] { return arrived || stop(); }, kQuietMs);
        if (!arrived && splitter.Pending())
            report(splitter.Flush());
    }
    // Hands over what is left of an unfinished frame when listening is stopped in the middle of
    // it.
    report(splitter.Flush());
    link->SetStreamListener({});
}

bool ReaderBus::CanSetLine() const {
    const TComm* link = FReader->FActive;
    return link && link->CanSetLine();
}

bool ReaderBus::SetLine(const TLineSettings& line) {
    TComm* link = FReader->FActive;
    return link && link->SetLine(line);
}

int ReaderBus::FramesSent() const {
    const TComm* link = FReader->FActive;
    return link ? link->FTxCount : 0;
}

uint32_t ReaderBus::LineByteUs() const {
    return IsNetwork(FPort) ? 0 : kSerialByteUs;
}

std::optional<OpenFailure> ReaderBus::Open() {
    const bool opened = FReader->OpenLink(FPort.connection.toStdString(), 1) > 0;
    // Done whether or not the opening succeeded: the drop count of this moment becomes the mark
    // against which LinkLost measures.
    FSession->WatchLink();
    if (!IsNetwork(FPort))
        return opened ? std::nullopt : std::optional(ClassifySerialFailure());
    // The link's own text already names the bus here, so `named` stays empty and Message returns
    // the cause alone.
    if (!opened && FReader->FLastError == kLinkComPortRefused)
        return OpenFailure{
            PortVerdict::WrongLine, {}, QString::fromStdString(FReader->LastErrorText())};
    // A TCP link stays open after a failed attempt (the next send tries again); a bus is
    // reachable only when the connection is up.
    const TComm* link = FReader->FActive;
    if (opened && link && link->IsUp())
        return std::nullopt;
    // Why, in words: refused, a name that does not resolve, or no answer in time.
    const Bytes cause = link && link->DownCode() != 0 ? LinkCauseText(link->DownCode())
                                                      : Bytes("no connection in time");
    return OpenFailure{PortVerdict::Unreachable, FPort.label,
                       "no connection: " + QString::fromStdString(cause)};
}

QStringList ReaderBus::ConverterReport() const {
    QStringList lines;
    const TComm* link = FReader->FActive;
    if (link && link->ComPort())
        for (const Bytes& line : link->ComPort()->Report())
            lines << QString::fromStdString(line);
    return lines;
}

bool ReaderBus::TelnetHeard() const {
    const TComm* link = FReader->FActive;
    return link && link->TelnetHeard();
}

QString ReaderBus::ConverterNote() const {
    const TComm* link = FReader->FActive;
    return link && link->ComPort() ? QString::fromStdString(link->ComPort()->SetForThisConnection())
                                   : QString();
}

// The link reports only that the serial port failed to open; the device itself tells why.
OpenFailure ReaderBus::ClassifySerialFailure() const {
    const QString& path = FPort.device;
    const QString name = FPort.label + (path != FPort.label ? " (" + path + ")" : "");
    // Looks at the device after the failed attempt, so the verdict describes the port as it is
    // now, not at the moment the opening failed.
    const Diagnosis d = Diagnose(ObservePort(path, PortPaths(DiscoverPorts())));
    const char* headline = IsPermissionVerdict(d.verdict)   ? "permission denied"
                           : d.verdict == PortVerdict::Busy ? "port is busy"
                                                            : "cannot open";
    if (d.verdict == PortVerdict::Ok) // it opens: held in this program, or the line refused
        return {PortVerdict::Busy, name, "port is busy (open in this or another program)"};
    // The parentheses build a string on the right first; two plain char pointers could not be
    // added.
    return {d.verdict, name, headline + (": " + d.cause + "; fix: " + d.fix)};
}

// With a lost link nothing is returned, since silence then says nothing about a single reader.
std::vector<int> ReaderBus::LateAmong(const std::vector<int>& missed, uint32_t usedMs) {
    if (missed.empty() || FSession->LinkLost())
        return {};
    // Under the protocol's limit only a reply cut short can have named its reader by now.
    std::vector<int> late = FSession->TakeLateReaders();
    if (usedMs < kProtocolProbeMs || !late.empty()) {
        FSession->WaitLastReplies();
        for (const int n : FSession->TakeLateReaders())
            late.push_back(n);
    }
    // Goes through `missed`, so its order is kept, and repeats or strangers among the late numbers
    // do no harm: missed 3, 7, 9 with late 9, 3, 12, 9 gives 3, 9.
    std::vector<int> found;
    for (const int n : missed)
        if (std::find(late.begin(), late.end(), n) != late.end())
            found.push_back(n);
    return found;
}

} // namespace zel::commission
