/*
 * Turns each reader operation into a short exchange over one link: address the reader, send the
 * command, wait, then judge the reply through ReplyProblem. The reader object is shared state,
 * since its parameters, type and result fields hold the last exchange only, so each method must
 * use or copy them before the next command. Open must come first because it records the link's
 * drop count; LinkLost compares against it, and the operations that send check it before sending.
 * Listen is the exception: it takes over the link's data hook and gives it back when it ends.
 */
#include "commission/ReaderBus.h"

#include "comm/EventPump.h"
#include "comm/TcpComponent.h"
#include "comm/TickCount.h"
#include "commission/PortDiagnosis.h"
#include "commission/PortDiscovery.h"
#include "commission/PortObserver.h"
#include "protocol/FrameSplitter.h"
#include "protocol/TZEL.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace zel::commission {

namespace {

constexpr uint8_t kWriteConfirmed = reader::kResultAccepted;
constexpr size_t kExposureBrightness = reader::kScanBrightnessAt;
constexpr size_t kExposureGain = reader::kScanGainAt;
constexpr const char* kLinkLost = "connection lost";

// The mask keeps the text at two digits: 5 gives "05" and 0x1F5 gives "F5".
std::string Hex2(unsigned v) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", v & 0xFF);
    return text;
}

} // namespace

const char* ModelName(Model model) {
    return model == Model::T ? "KR300T" : "KR300/KR500";
}

const char* ProbeCode(Model model) {
    return model == Model::T ? "88" : "49";
}

ReaderBus::ReaderBus(PortSpec port) : FPort(std::move(port)), FReader(std::make_unique<TZEL>()) {
    // The callback holds this object's address, which stays valid because the class cannot be
    // copied and owns the reader object. LinkLost adds the stored text to its message.
    FReader->FErrorTextProc = [this](const Bytes& text) { FLinkText = text; };
}

// Defined here because the header only forward-declares TZEL, and unique_ptr needs the complete
// type to delete it.
ReaderBus::~ReaderBus() = default;

void ReaderBus::SetFrameLog(std::function<void(const std::string&)> log) {
    FReader->FOnLog = std::move(log);
}

void ReaderBus::SetTraffic(std::function<void(const TrafficEvent&)> sink) {
    // The sink is kept twice: the reader object reports the frames of commands, and Listen reports
    // through FTraffic, as it bypasses the reader object. The copy must come before the move,
    // which may leave the argument empty.
    FTraffic = sink;
    FReader->FOnTraffic = std::move(sink);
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
    // The link's data hook is the packet machine's reply rule; a listener takes the bytes as a
    // stream instead, and the link's buffer is emptied so that it never fills up.
    link->FOnData = [&](Bytes& buffer) {
        // One chunk may end a frame, start another or do neither, so the splitter keeps the
        // unfinished rest between calls.
        report(splitter.Feed(buffer));
        buffer.clear();
        arrived = true;
    };
    while (!stop()) {
        arrived = false;
        // Ends on new bytes, on stop or after 100 ms. The flag is cleared before each wait, so
        // still finding it false means this wait brought nothing, and a half-received frame is
        // then flushed.
        WaitUntil([&] { return arrived || stop(); }, kQuietMs);
        if (!arrived && splitter.Pending())
            report(splitter.Flush());
    }
    report(splitter.Flush());
    // The listening hook refers to local variables of this function, so it must be replaced before
    // they go out of scope. This also gives replies back to the packet machine, without which
    // later commands would see no answer.
    link->FOnData = [this](Bytes& b) { FReader->DataArrived(b); };
}

std::vector<int> ReaderBus::TakeLateReaders() {
    std::vector<int> late;
    // A linear search instead of a set keeps the order of arrival: 5, 3, 5 becomes 5, 3.
    for (uint8_t n : FReader->TakeLateReaders())
        if (std::find(late.begin(), late.end(), n) == late.end())
            late.push_back(n);
    return late;
}

void ReaderBus::WaitQuiet(uint32_t quietMs, uint32_t limitMs) {
    const TComm* link = FReader->FActive;
    const uint32_t start = GetTickCount();
    // Each pass sleeps in the event loop for what is left of the quiet gap; bytes that arrive
    // meanwhile move the gap's start.
    while (link && !LinkLost() && GetTickCount() - start < limitMs) {
        // The unsigned difference stays right when the tick counter wraps: a last byte at
        // 0xFFFFFFF0 and a current tick of 0x10 give 32 ms of quiet.
        const uint32_t quiet = GetTickCount() - link->FLastRxTick;
        if (quiet >= quietMs)
            return;
        // The condition is never true, so this waits out the remaining time while events are
        // handled. With quietMs 100 and 30 ms already quiet it waits 70 ms, then measures again in
        // case bytes came in.
        WaitUntil([] { return false; }, std::min(quietMs - quiet, limitMs));
    }
}

uint32_t ReaderBus::LineByteUs() const {
    return FPort.kind == PortSpec::Kind::Tcp ? 0 : kSerialByteUs;
}

std::optional<std::string> ReaderBus::LinkLost() const {
    const TComm* link = FReader->FActive;
    // Before Open has found a link there is nothing to lose. After that, a missing link or a
    // changed drop count means lost, so a link that has reconnected by itself is still reported as
    // lost until the next Open takes a new count.
    if (!FOpened || (link && link->FDrops == FOpenDrops))
        return std::nullopt;
    return FLinkText.empty() ? std::string(kLinkLost) : std::string(kLinkLost) + ": " + FLinkText;
}

std::optional<OpenFailure> ReaderBus::Open() {
    const bool opened = FReader->OpenLink(FPort.connection, 1) > 0;
    if (const TComm* link = FReader->FActive) {
        // Taken after the attempt, so drops counted during opening are not mistaken for a later
        // loss.
        FOpenDrops = link->FDrops;
        FOpened = true;
    }
    if (FPort.kind != PortSpec::Kind::Tcp)
        return opened ? std::nullopt : std::optional(ClassifySerialFailure());
    // A TCP link stays open after a failed attempt (the next send tries again); a bus is
    // reachable only when the connection is up.
    const TComm* link = FReader->FActive;
    if (opened && link && link->FTcp && link->FTcp->IsActive())
        return std::nullopt;
    return OpenFailure{ExitCode::PortUnreachable,
                       FPort.label + ": no connection (refused, unreachable or timed out)"};
}

// The link reports only that the serial port failed to open; the device itself tells why.
OpenFailure ReaderBus::ClassifySerialFailure() const {
    const std::string& path = FPort.device;
    const std::string name = FPort.label + (path != FPort.label ? " (" + path + ")" : "");
    // Runs only after the open has failed, so it examines the port as it is now, which may differ
    // from the moment of failure.
    const Diagnosis d = Diagnose(ObservePort(path, PortPaths(DiscoverPorts())));
    const ExitCode code = ExitCodeOf(d.verdict);
    const char* headline = code == ExitCode::PermissionDenied ? "permission denied"
                           : code == ExitCode::PortBusy       ? "port is busy"
                                                              : "cannot open";
    // Needs its own return, because the exit code that belongs to an Ok verdict would not describe
    // the failed open being reported here.
    if (d.verdict == PortVerdict::Ok) // it opens: held in this program, or the line refused
        return {ExitCode::PortBusy, name + ": port is busy (open in this or another program)"};
    return {code, name + ": " + headline + ": " + d.cause + "; fix: " + d.fix};
}

// True means that the wait ended without a timeout; the content of the answer is not examined. A
// lost link gives false without sending, so callers that read false as "nobody there" have to
// check the link themselves.
bool ReaderBus::ProbeWith(int reader, uint8_t command, uint32_t timeoutMs) {
    if (LinkLost())
        return false;
    // The probe of the reader object with the caller's time limit: only a scan shortens it.
    FReader->SendCommand(static_cast<uint8_t>(reader), command, {});
    FReader->WaitReply(timeoutMs);
    return !FReader->TimedOut();
}

// With Both, a silent number costs two full waits, 1000 ms at the default limit. The clock
// restarts for the second probe, so the round trip covers only the probe that was answered:
// 12,500,000 ns is reported as 12.5 ms.
std::optional<ProbeHit> ReaderBus::Probe(int reader, ModelChoice choice, uint32_t timeoutMs) {
    QElapsedTimer clock;
    if (choice != ModelChoice::Std) {
        clock.start();
        if (ProbeWith(reader, TZEL::cmdPingT, timeoutMs))
            return ProbeHit{Model::T, static_cast<double>(clock.nsecsElapsed()) / 1e6};
    }
    if (choice != ModelChoice::T) {
        clock.start();
        if (ProbeWith(reader, TZEL::cmdPing, timeoutMs))
            return ProbeHit{Model::Std, static_cast<double>(clock.nsecsElapsed()) / 1e6};
    }
    return std::nullopt;
}

// Returns an empty string when the reader answered properly. The order matters: a lost link also
// looks like a missing reply, so it is ruled out first, and the error code is consulted only when
// neither loss nor timeout explains the failure.
std::string ReaderBus::ReplyProblem(const char* what) {
    if (auto lost = LinkLost())
        return *lost;
    if (FReader->Responded())
        return {};
    if (FReader->TimedOut())
        return std::string("no reply to ") + what;
    const int32_t code = FReader->TakeLastError();
    // Put back at once, so that building the message does not use up the code for whoever asks
    // next.
    FReader->SetLastError(code);
    if (code == kReplyAccepted)
        return std::string("no valid reply to ") + what;
    if (code == kReplyWrongSize)
        return std::string("reply to ") + what + " refused: reply of " +
               std::to_string(FReader->FHdrLength) + " bytes, expected " +
               std::to_string(TZEL::kParamsSize);
    return std::string("reply to ") + what + " refused: " + ReplyCodeText(code);
}

ReadOutcome ReaderBus::Read(int reader) {
    ReadOutcome out;
    if (auto lost = LinkLost()) {
        out.error = *lost;
        return out;
    }
    FReader->SetTarget(static_cast<int16_t>(reader));
    FReader->ReadParams();
    out.error = ReplyProblem("read (F0)");
    // The type is checked only after a good reply, since otherwise the field may still hold the
    // value of an earlier one. A block with another layout would be misread setting by setting, so
    // it is refused and the outcome's block stays zeroed.
    if (out.error.empty() && FReader->FType != TZEL::kLayoutType)
        out.error = "layout type " + std::to_string(FReader->FType) + ", expected " +
                    std::to_string(TZEL::kLayoutType);
    out.ok = out.error.empty();
    if (out.ok)
        out.block = FReader->FParams;
    return out;
}

WriteOutcome ReaderBus::WriteVerified(int reader, const Block& block) {
    WriteOutcome out;
    if (auto lost = LinkLost()) {
        out.error = *lost;
        return out;
    }
    FReader->SetTarget(static_cast<int16_t>(reader));
    FReader->FParams = block;
    // An earlier reply may have left another layout type here, so it is set together with the
    // block.
    FReader->FType = TZEL::kLayoutType;
    FReader->WriteParams();
    // Copied before the read-back overwrites FParams. The comparison is thus with the block as the
    // reader object holds it after sending, not with the argument.
    const Block sent = FReader->FParams;
    out.error = ReplyProblem("write (F1)");
    if (out.error.empty() && FReader->FResult != kWriteConfirmed)
        out.error = "write refused (result " + Hex2(FReader->FResult) + ")";
    if (!out.error.empty())
        return out;
    // The status is still Failed here, so a failed read-back is reported as a failure even though
    // the reader confirmed the write and may already hold the new block.
    const ReadOutcome back = Read(reader);
    if (!back.ok) {
        out.error = "read-back: " + back.error;
        return out;
    }
    out.readBack = back.block;
    if (back.block == sent) {
        out.status = WriteOutcome::Status::Written;
        return out;
    }
    out.status = WriteOutcome::Status::Mismatch;
    // Positions count from 0 in decimal and values are in hex: if byte 5 was sent as 30 and came
    // back as 31, the text is "byte 5: sent 1E, read 1F". Further differences follow after commas.
    for (size_t i = 0; i < kBlockSize; ++i)
        if (back.block[i] != sent[i])
            out.error += (out.error.empty() ? "byte " : ", byte ") + std::to_string(i) + ": sent " +
                         Hex2(sent[i]) + ", read " + Hex2(back.block[i]);
    return out;
}

bool ReaderBus::AnyAnswers(int reader) {
    return Probe(reader, ModelChoice::Both).has_value();
}

// Asking for the number the reader already has ends as Occupied, because the reader itself answers
// there.
RenumberOutcome ReaderBus::Renumber(int reader, int to, ModelChoice choice) {
    using Status = RenumberOutcome::Status;
    const auto fail = [](Status status, std::string why) {
        return RenumberOutcome{status, std::move(why)};
    };
    // Two readers must never share a number: whatever answers at `to`, by either probe, stops it.
    if (AnyAnswers(to))
        return fail(Status::Occupied, "reader " + std::to_string(to) + " already answers");
    // Silence at the new number proves that it is free only while the link is up, so this check
    // has to follow the probe and precede the command.
    if (auto lost = LinkLost())
        return fail(Status::Failed, *lost);
    FReader->SetTarget(static_cast<int16_t>(reader));
    FReader->SetReaderNo(to);
    if (std::string problem = ReplyProblem("renumbering (35)"); !problem.empty())
        return fail(Status::Failed, problem);
    if (FReader->FResult != kWriteConfirmed)
        return fail(Status::Failed, "renumbering refused (result " + Hex2(FReader->FResult) + ")");
    // The command was confirmed from the old number, so only a fresh probe shows that the reader
    // now listens at the new one.
    if (!Probe(to, choice))
        return fail(Status::Failed, "no answer at the new number " + std::to_string(to));
    if (AnyAnswers(reader))
        return fail(Status::Failed,
                    "reader still answers at its old number " + std::to_string(reader) + " too");
    return {Status::Renumbered, {}};
}

ExposureOutcome ReaderBus::AutoExposure(int reader) {
    ExposureOutcome out;
    if (auto lost = LinkLost()) {
        out.error = *lost;
        return out;
    }
    FReader->SetTarget(static_cast<int16_t>(reader));
    FReader->AutoExposure();
    out.error = ReplyProblem("auto exposure (F2)");
    // A proper reply may still lack part of the scan block. Brightness and gain are read from that
    // block, so they stay 0 unless it is complete.
    if (out.error.empty() && !FReader->FScanComplete)
        out.error = "auto exposure (F2) answered without a whole scan block";
    out.ok = out.error.empty();
    if (out.ok) {
        out.brightness = FReader->ScanWord(kExposureBrightness);
        out.gain = FReader->ScanWord(kExposureGain);
    }
    return out;
}

} // namespace zel::commission
