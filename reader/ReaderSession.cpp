/*
 * Carries out the reader operations over one TZEL object: probing, reading, writing with
 * read-back, renumbering and auto exposure. An operation first asks LinkLost, sends its command,
 * and has ReplyProblem turn the state left in the reader object into text, where an empty string
 * means success; this must happen before another command goes out. The link event hook runs
 * alongside, feeding the statistics and FModelAt, so what is known of a model can change during a
 * wait. LinkLost reports nothing until WatchLink has been called.
 */
#include "reader/ReaderSession.h"

#include "comm/EventPump.h"
#include "comm/LinkCause.h"
#include "comm/TComm.h"
#include "comm/TickCount.h"
#include "protocol/Frame.h"
#include "protocol/TZEL.h"

#include <QElapsedTimer>

#include <algorithm>

namespace zel::commission {

namespace {

// Writing and renumbering both count as done only with this result; any other value in a valid
// reply is reported as a refusal.
constexpr uint8_t kWriteConfirmed = reader::kResultAccepted;
constexpr size_t kExposureBrightness = reader::kScanBrightnessAt;
constexpr size_t kExposureGain = reader::kScanGainAt;
constexpr const char* kLinkLost = "connection lost";

// The mask keeps the text at two digits: 5 becomes "05", and anything above the low byte is
// dropped.
QString Hex2(unsigned v) {
    return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

// Each setting that differs by name, then each other word, as the operator reads them.
QStringList DifferenceLines(const std::vector<WordDifference>& words) {
    QStringList named, others;
    for (const WordDifference& d : words) {
        const QString what =
            d.param ? QString::fromLatin1(d.param->name) : "word " + QString::number(d.offset);
        (d.param ? named : others) << what + " sent " + QString::number(d.sent) +
                                          ", reader holds " + QString::number(d.held);
    }
    return named + others;
}

} // namespace

// ModelFromName compares against these same strings, so changing one here also changes which text
// is recognised.
const char* ModelName(Model model) {
    return model == Model::T ? "KR300T" : "KR300/KR500";
}

// The match is exact, letter case included; any other text gives no model.
std::optional<Model> ModelFromName(const QString& name) {
    for (const Model m : {Model::T, Model::Std})
        if (name == QLatin1String(ModelName(m)))
            return m;
    return std::nullopt;
}

QString ModelText(const std::optional<Model>& model) {
    return model ? QString(ModelName(*model)) : QString();
}

const char* ProbeCode(Model model) {
    return model == Model::T ? "88" : "49";
}

ReaderSession::ReaderSession(TZEL& reader, Waits waits)
    : FReader(reader), FWaits(waits), FStats(std::make_shared<LinkStats>()) {
    // Runs for each link event, also for frames that arrive while a method of this session is
    // waiting. ModelAfterLost88 counts on that to learn of a late reply.
    FReader.SetLinkEventHook([this](const LinkEvent& e) {
        // A whole reply to 88, however late, shows the model of the reader that sent it.
        if (e.kind == LinkEvent::Kind::Frame && e.command == reader::cmdPingT &&
            e.verdict == kReplyAccepted)
            FModelAt[e.address] = Model::T;
        FStats->Record(e);
        for (LinkStats* also : FAlso)
            if (also)
                also->Record(e);
    });
}

// The hook captures this session, and the reader object is only referenced, not owned. Left in
// place, the hook would call into a destroyed session at the next event.
ReaderSession::~ReaderSession() {
    FReader.SetLinkEventHook(nullptr);
}

// Drops repeats and keeps the order of first appearance: 5, 7, 5 becomes 5, 7.
std::vector<int> ReaderSession::TakeLateReaders() {
    std::vector<int> late;
    for (uint8_t n : FReader.TakeLateReaders())
        if (std::find(late.begin(), late.end(), n) == late.end())
            late.push_back(n);
    return late;
}

void ReaderSession::WaitQuiet(uint32_t quietMs, uint32_t limitMs) {
    const TComm* link = FReader.FActive;
    const uint32_t start = GetTickCount();
    // Each pass sleeps in the event loop for what is left of the quiet gap; bytes that arrive
    // meanwhile move the gap's start.
    while (link && !LinkLost() && GetTickCount() - start < limitMs) {
        // Unsigned subtraction keeps the gap right when the tick counter wraps. With a quiet time
        // of 20 ms and the last byte 5 ms ago, the sleep below lasts 15 ms.
        const uint32_t quiet = GetTickCount() - link->FLastRxTick;
        if (quiet >= quietMs)
            return;
        WaitUntil([] { return false; }, std::min(quietMs - quiet, limitMs));
    }
}

// Waits in two steps: first for what remains of the protocol's limit since the last probe, which
// ProbeWith notes in FLastProbeTick, then for the line to go quiet. A lost link ends both early.
void ReaderSession::WaitLastReplies() {
    const uint32_t since = TicksSince(FLastProbeTick);
    if (since < kProtocolProbeMs)
        WaitUntil([&] { return LinkLost().has_value(); }, kProtocolProbeMs - since);
    // A reply still arriving ends within a frame's line time; a line that never goes quiet (a
    // stream of frames) holds the scan no longer than that.
    WaitQuiet(kPacedMarginMs, kLastReplyTailMs);
}

// Gives a reply that has begun the time to become a whole frame, but no longer than the protocol's
// limit counted from the sending of its request.
void ReaderSession::LetCutReplyEnd(uint32_t sentAt) {
    const TComm* link = FReader.FActive;
    // The pointer comparison comes first on purpose: if the active link was replaced during the
    // wait, the old one may be gone and must not be read.
    const auto ended = [&] {
        return FReader.FActive != link ||
               frame::Lacking(link->FRxBuffer, FReader.FHeader, FReader.FTrailer) == 0;
    };
    const uint32_t since = TicksSince(sentAt);
    if (link && since < kProtocolProbeMs)
        WaitUntil(ended, kProtocolProbeMs - since);
}

// Calling this again takes the present count as the new mark, so earlier drops no longer count as
// a loss.
void ReaderSession::WatchLink() {
    if (const TComm* link = FReader.FActive) {
        FWatchedDrops = link->Drops();
        FWatching = true;
    }
}

// Empty while the link holds or is not being watched. A changed drop count is a loss whatever
// state the link is in now, and so is a watched link that no longer exists.
std::optional<QString> ReaderSession::LinkLost() const {
    const TComm* link = FReader.FActive;
    if (!FWatching || (link && link->Drops() == FWatchedDrops))
        return std::nullopt;
    // The cause in words: the code the link went down with, else what it said last (a
    // converter that refused the line again).
    if (link && link->DownCode() != 0)
        return kLinkLost + (": " + QString::fromStdString(link->Label() + ": " +
                                                          LinkCauseText(link->DownCode())));
    if (FLinkText.isEmpty())
        return QString(kLinkLost);
    return kLinkLost + (": " + QString::fromStdString(WithCauseWords(FLinkText.toStdString())));
}

// True means that the wait did not time out, which includes a reply that was refused; LastAnswer
// tells the two apart. False also stands for a lost link, in which case nothing is sent.
bool ReaderSession::ProbeWith(int reader, uint8_t command, const ProbeWait& wait) {
    if (LinkLost())
        return false;
    // The probe of the reader object with the caller's time limit for the reply to begin.
    const uint32_t sentAt = GetTickCount();
    // WaitLastReplies measures from this tick, so it has to be set for every probe sent.
    FLastProbeTick = sentAt;
    FReader.SendCommand(static_cast<uint8_t>(reader), command, {});
    // In protocol mode the caller's byte time and margin are dropped and only the limit is passed
    // on.
    if (FWaits == Waits::Protocol)
        FReader.WaitReplyPaced(wait.limitMs, 0, 0);
    else
        FReader.WaitReplyPaced(wait.limitMs, wait.byteUs, wait.marginMs);
    // Waiting here keeps the tail of a cut reply from running into the next request on the line.
    if (FReader.ReplyCut())
        LetCutReplyEnd(sentAt);
    return !FReader.TimedOut();
}

std::optional<ProbeHit> ReaderSession::Probe(int reader, ModelChoice choice,
                                             const ProbeWait& wait) {
    std::optional<ProbeHit> found = Answering(reader, choice, wait);
    // Only a 49 answer after an unanswered 88 leaves the model open. With the choice narrowed to
    // one model the result stands as it is. The round trip in the hit remains that of the probe
    // that was answered.
    if (found && found->model == Model::Std && choice == ModelChoice::Both)
        found->model = ModelAfterLost88(reader, wait);
    return found;
}

// Tries 88 before 49, because an answer to 88 settles the model while one to 49 does not. The
// clock is restarted for the second probe, so the time never includes the wait for the first.
std::optional<ProbeHit> ReaderSession::Answering(int reader, ModelChoice choice,
                                                 const ProbeWait& wait) {
    QElapsedTimer clock;
    const auto hit = [&](Model model) {
        return ProbeHit{model, static_cast<double>(clock.nsecsElapsed()) / 1e6};
    };
    if (choice != ModelChoice::Std) {
        clock.start();
        if (ProbeWith(reader, reader::cmdPingT, wait)) {
            FModelAt[reader] = Model::T;
            return hit(Model::T);
        }
        // A reply on its way answers 88: that reader is asked again, not sent another probe
        // over its reply's tail.
        if (FReader.ReplyCut())
            return std::nullopt;
    }
    if (choice != ModelChoice::T) {
        clock.start();
        if (ProbeWith(reader, reader::cmdPing, wait))
            return hit(Model::Std);
    }
    return std::nullopt;
}

// Readers of either group answer 49, so an 88 that went unanswered says nothing of the model:
// what this session knows of the number stands (a late reply to 88 included), else 88 is asked
// once more. Under a short limit its reply may come after it: it is given the time its request
// and reply take on the readers' line, and the margin.
Model ReaderSession::ModelAfterLost88(int reader, const ProbeWait& wait) {
    // Looks the number up afresh at each call, since the event hook may add an entry during the
    // waits below.
    const auto known = [&]() -> std::optional<Model> {
        const auto at = FModelAt.find(reader);
        return at != FModelAt.end() ? std::optional(at->second) : std::nullopt;
    };
    if (const auto model = known())
        return *model;
    const uint32_t sentAt = GetTickCount();
    if (ProbeWith(reader, reader::cmdPingT, wait))
        return FModelAt[reader] = Model::T;
    // Time for two frames without data, rounded up to whole milliseconds: 11460 us gives (11460 +
    // 999) / 1000 = 12 ms, to which the margin is added. With a byte time of 0 only the margin
    // remains.
    const auto lineMs =
        static_cast<uint32_t>((2 * frame::kOverhead * wait.byteUs + 999) / 1000) + wait.marginMs;
    if (wait.limitMs < kProtocolProbeMs && TicksSince(sentAt) < lineMs)
        WaitUntil([&] { return known().has_value() || LinkLost(); }, lineMs - TicksSince(sentAt));
    // The fallback is remembered as well, so later probes of this number do not repeat the extra
    // 88. A late reply to 88 still overwrites it, and renumbering erases it.
    return FModelAt[reader] = known().value_or(Model::Std);
}

ReaderSession::Answer ReaderSession::LastAnswer() {
    if (FReader.TimedOut())
        return Answer::None;
    return FReader.Responded() ? Answer::Valid : Answer::Refused;
}

// Judges the last exchange and returns an empty string for a valid reply. The lost link is asked
// about first, so that its cause is given instead of a bare "no reply".
QString ReaderSession::ReplyProblem(const char* what) {
    if (auto lost = LinkLost())
        return *lost;
    if (FReader.Responded())
        return {};
    if (FReader.TimedOut())
        return QStringLiteral("no reply to ") + what;
    // Taking the code removes it from the reader object, so it is put back for whoever asks next.
    const int32_t code = FReader.TakeLastError();
    FReader.SetLastError(code);
    if (code == kReplyAccepted)
        return QStringLiteral("no valid reply to ") + what;
    if (code == kReplyWrongSize)
        return QStringLiteral("reply to ") + what + " refused: reply of " +
               QString::number(FReader.FHdrLength) + " bytes, expected " +
               QString::number(reader::kParamsSize);
    return QStringLiteral("reply to ") + what + " refused: " + ReplyCodeText(code);
}

ReadOutcome ReaderSession::Read(int reader) {
    ReadOutcome out;
    if (auto lost = LinkLost()) {
        out.error = *lost;
        return out;
    }
    FReader.SetTarget(static_cast<int16_t>(reader));
    FReader.ReadParams();
    out.error = ReplyProblem("read (F0)");
    // A valid reply can still carry a block of another layout; it counts as an error, and the
    // block is not handed out.
    if (out.error.isEmpty() && FReader.FType != reader::kLayoutType)
        out.error = "layout type " + QString::number(FReader.FType) + ", expected " +
                    QString::number(reader::kLayoutType);
    out.ok = out.error.isEmpty();
    if (out.ok)
        out.block = FReader.FParams;
    return out;
}

// Success needs both steps: the reader's confirmation of the write, and a read-back that equals
// what was sent byte for byte.
WriteOutcome ReaderSession::WriteVerified(int reader, const Block& block) {
    WriteOutcome out;
    out.error = SendWrite(reader, block);
    if (!out.error.isEmpty())
        return out;
    return ReadBack(reader, FReader.FParams); // as sent: the write puts the layout type in
}

QString ReaderSession::SendWrite(int reader, const Block& block) {
    if (auto lost = LinkLost())
        return *lost;
    FReader.SetTarget(static_cast<int16_t>(reader));
    FReader.FParams = block;
    // Set after the block is copied in, so the layout type sent is this constant even if the
    // caller's block holds another.
    FReader.FType = reader::kLayoutType;
    FReader.WriteParams();
    if (QString problem = ReplyProblem("write (F1)"); !problem.isEmpty())
        return problem;
    if (FReader.FResult != kWriteConfirmed)
        return "write refused (result " + Hex2(FReader.FResult) + ")";
    return {};
}

// `sent` must be a copy: the caller passes FReader.FParams, which the read below fills anew. By
// reference, the block read back would be compared with itself and no mismatch could show.
WriteOutcome ReaderSession::ReadBack(int reader, Block sent) {
    WriteOutcome out;
    const ReadOutcome back = Read(reader);
    if (!back.ok) {
        out.error = "read-back: " + back.error;
        return out;
    }
    // Kept for a mismatch too, so the caller can see what the reader really holds.
    out.readBack = back.block;
    if (back.block == sent) {
        out.status = WriteOutcome::Status::Written;
        return out;
    }
    out.status = WriteOutcome::Status::Mismatch;
    out.error = MismatchText(sent, back.block);
    out.words = WordDifferences(sent, back.block);
    out.differences = DifferenceLines(out.words);
    return out;
}

// Uses Answering instead of Probe because the model does not matter here, which saves the extra 88
// after an answer to 49.
bool ReaderSession::AnyAnswers(int reader) {
    return Answering(reader, ModelChoice::Both, ProbeWait{}).has_value();
}

// Only probes; no number is changed. Renumbered as the result means that nothing stands in the
// way, and RenumberChecked may follow.
RenumberOutcome ReaderSession::CheckRenumber(int reader, int to, ModelChoice choice) {
    using Status = RenumberOutcome::Status;
    // Two readers must never share a number: whatever answers at `to`, by either probe, stops it.
    if (AnyAnswers(to))
        return {Status::Occupied, "reader " + QString::number(to) + " already answers"};
    if (QString several = SeveralAt(reader, choice); !several.isEmpty())
        return {Status::Several, several};
    // Asked after the probes, because a lost link makes them fail in the same way as a free number
    // and would otherwise pass for a go-ahead.
    if (auto lost = LinkLost())
        return {Status::Failed, *lost};
    return {Status::Renumbered, {}};
}

// Relies on CheckRenumber having passed and does not repeat its probes. A failure from the second
// step comes after the reader has confirmed the change, so it may already be at the new number.
RenumberOutcome ReaderSession::RenumberChecked(int reader, int to, ModelChoice choice) {
    using Status = RenumberOutcome::Status;
    if (QString problem = SendRenumber(reader, to); !problem.isEmpty())
        return {Status::Failed, problem};
    if (QString problem = ConfirmRenumber(reader, to, choice); !problem.isEmpty())
        return {Status::Failed, problem};
    return {Status::Renumbered, {}};
}

QString ReaderSession::SeveralAt(int reader, ModelChoice choice) {
    TakeLateReaders(); // what came before is not this probe's
    // Two readers at one number may collide or answer together, so a single clean round proves
    // little. A round without any answer ends the check with no finding.
    for (int round = 0; round < kSeveralProbes; ++round) {
        if (!Probe(reader, choice))
            return {};
        // A second reader's reply follows the first one's; on a shared line it may be late.
        WaitQuiet(kSecondReplyQuietMs, kProtocolProbeMs);
        // The probe has already used up one reply, so a further one under the same number points
        // to a second reader.
        const std::vector<int> late = TakeLateReaders();
        if (std::find(late.begin(), late.end(), reader) != late.end())
            return QStringLiteral("several readers answer at %1: connect one at a time")
                .arg(reader);
    }
    return {};
}

QString ReaderSession::SendRenumber(int reader, int to) {
    if (auto lost = LinkLost())
        return *lost;
    FReader.SetTarget(static_cast<int16_t>(reader));
    // Both numbers are about to change hands. Without this, ModelAfterLost88 would return the
    // model of whichever reader was known there before.
    FModelAt.erase(reader);
    FModelAt.erase(to);
    FReader.SetReaderNo(to);
    if (QString problem = ReplyProblem("renumbering (35)"); !problem.isEmpty())
        return problem;
    if (FReader.FResult != kWriteConfirmed)
        return "renumbering refused (result " + Hex2(FReader.FResult) + ")";
    return {};
}

// Checks both sides of the move: going from 5 to 12, something must answer at 12 and nothing at 5.
// An answer at 5 means the number was not given up or another reader shares it.
QString ReaderSession::ConfirmRenumber(int reader, int to, ModelChoice choice) {
    if (!Probe(to, choice))
        return LinkLost() ? *LinkLost() : "no answer at the new number " + QString::number(to);
    if (AnyAnswers(reader))
        return "reader still answers at its old number " + QString::number(reader) + " too";
    return {};
}

ExposureOutcome ReaderSession::AutoExposure(int reader) {
    ExposureOutcome out;
    if (auto lost = LinkLost()) {
        out.error = *lost;
        return out;
    }
    FReader.SetTarget(static_cast<int16_t>(reader));
    FReader.AutoExposure();
    out.error = ReplyProblem("auto exposure (F2)");
    // The two words below are taken from the scan block, so a valid reply is not enough; the block
    // has to be complete.
    if (out.error.isEmpty() && !FReader.ScanComplete())
        out.error = "auto exposure (F2) answered without a whole scan block";
    out.ok = out.error.isEmpty();
    // On failure brightness and gain keep their initial values, so callers must look at ok first.
    if (out.ok) {
        out.brightness = FReader.ScanWord(kExposureBrightness);
        out.gain = FReader.ScanWord(kExposureGain);
    }
    return out;
}

// The switch has no default, which lets a compiler warn when a Status is added and not handled;
// until then such a value counts as Failed.
ReaderStatus WriteOutcome::Result() const {
    switch (status) {
    case Status::Written:
        return ReaderStatus::Written;
    case Status::Mismatch:
        return ReaderStatus::Mismatch;
    case Status::Failed:
        break;
    }
    return ReaderStatus::Failed;
}

} // namespace zel::commission
