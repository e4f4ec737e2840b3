#include "protocol/TPacketMach.h"

#include "comm/EventPump.h"
#include "comm/TComm.h"
#include "comm/TickCount.h"
#include "helpers/Hooks.h"
#include "protocol/Frame.h"
#include "protocol/FrameSplitter.h"
#include "protocol/ReplyCode.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace zel {

TPacketMach::TPacketMach() {
    SetFrameMarks({}, {});
}

TPacketMach::~TPacketMach() {
    FDestroying = true;
}

void TPacketMach::SetFrameMarks(const Bytes& header, const Bytes& trailer) {
    FHeader = header;
    FTrailer = trailer;
    FHeaderLen = static_cast<int32_t>(header.size());
    FTrailerLen = static_cast<int32_t>(trailer.size());
}

uint8_t TPacketMach::Checksum(const Bytes& bytes) {
    return frame::Checksum(bytes);
}

void TPacketMach::SendCommand(uint8_t address, uint8_t command, const Bytes& payload) {
    FHdrReserved = 0;
    FHdrAddress = address;
    FHdrCommand = command;
    FHdrLength = static_cast<uint16_t>(payload.size());
    const Bytes f = frame::Build(FHeader, address, command, payload, FTrailer);
    if (FOnLog) {
        const size_t inner = f.size() - FHeader.size() - FTrailer.size();
        Log("Send: " + BytesToHexText(f.data() + FHeader.size(), static_cast<int>(inner), {}));
    }
    Send(f);
}

void TPacketMach::Send(const Bytes& data) {
    // Whatever the transport holds now (a late reply, a repeat) came before this request and
    // can never answer it: it is taken in and judged under the previous request first.
    if (FActive)
        FActive->Poll();
    FWaiting = true;
    FTimedOut = false;
    FAnswered = false;
    FRequestCommand = frame::CommandOf(data, FHeader);
    FRequestAddress = frame::AddressOf(data, FHeader);
    FAlsoFrom = -1;
    FSentDrops = FActive ? FActive->Drops() : 0;
    // What the link still holds was never a frame: the send is about to drop it.
    const bool dropping = FActive && !FActive->FRxBuffer.empty();
    if (FOnTraffic) {
        if (dropping)
            Report(TrafficEvent::Direction::Received, TrafficEvent::Kind::Stray,
                   FActive->FRxBuffer);
        Report(TrafficEvent::Direction::Sent, TrafficEvent::Kind::Frame, data);
    }
    if (FOnLinkEvent) {
        if (dropping)
            Note(LinkEvent::Kind::Stray, 0, 0, 0, FActive->FRxBuffer.size());
        if (FRequestCommand >= 0)
            Note(LinkEvent::Kind::Sent, static_cast<uint8_t>(FRequestAddress),
                 static_cast<uint8_t>(FRequestCommand), kReplyAccepted, data.size());
    }
    ++FTxFrames;
    FirePair(FFrameTxProc, FFrameTxCountProc, FTxFrames);
    FirePair(FOnFrameTx, FOnFrameTxCount, FTxFrames);
    TCommManager::Send(data);
}

void TPacketMach::SendHex(const Bytes& text) {
    FWaiting = true;
    FAnswered = false;
    FRequestCommand = -1;
    FRequestAddress = -1;
    FAlsoFrom = -1;
    FSentDrops = FActive ? FActive->Drops() : 0;
    TCommManager::SendHex(text);
}

bool TPacketMach::Answers(const Bytes& f) const {
    if (!FWaiting || FTimedOut || FAnswered)
        return false; // nothing waits for it: late or a repeat
    if (FRequestCommand < 0)
        return true;
    const int address = frame::AddressOf(f, FHeader);
    const bool fromAddressed =
        address == FRequestAddress || address == 0 || (FAlsoFrom >= 0 && address == FAlsoFrom);
    return fromAddressed && frame::CommandOf(f, FHeader) == FRequestCommand;
}

void TPacketMach::TakeAnswer(const Bytes& f) {
    if (FOnTraffic)
        Report(TrafficEvent::Direction::Received, TrafficEvent::Kind::Frame, f);
    const Bytes body = BodyOf(f);
    FrameReceived(body, static_cast<int32_t>(body.size()));
    // The verdict is the one both stages left for this answer.
    if (FOnLinkEvent && FRequestCommand >= 0)
        Note(LinkEvent::Kind::Answered, static_cast<uint8_t>(FRequestAddress),
             static_cast<uint8_t>(FRequestCommand), FLastError, f.size());
    FAnswered = true;
    FWaiting = false;
}

void TPacketMach::Note(LinkEvent::Kind kind, uint8_t address, uint8_t command, int32_t verdict,
                       size_t size) const {
    LinkEvent e;
    e.kind = kind;
    e.address = address;
    e.command = command;
    e.verdict = verdict;
    e.size = static_cast<uint32_t>(size);
    FOnLinkEvent(e);
}

void TPacketMach::DataArrived(Bytes& buffer) {
    // The pieces are cut first and the buffer shortened once: a chunk of thousands of frames
    // costs its length, not its length times the number of frames.
    std::vector<std::pair<frame::Piece::Kind, Bytes>> pieces;
    size_t at = 0;
    for (;;) {
        const std::string_view rest = std::string_view(buffer).substr(at);
        const frame::Piece p = frame::NextPiece(rest, FHeader, FTrailer);
        if (p.kind == frame::Piece::Kind::Need)
            break;
        pieces.emplace_back(p.kind, Bytes(rest.substr(0, p.size)));
        at += p.size;
    }
    buffer.erase(0, at);
    bool answered = false;
    for (const auto& [kind, piece] : pieces) {
        if (kind == frame::Piece::Kind::Frame && Answers(piece)) {
            TakeAnswer(piece);
            answered = true;
        } else {
            const bool whole = kind == frame::Piece::Kind::Frame;
            if (whole)
                NoteLate(piece, frame::CheckBody(BodyOf(piece)).error);
            else if (FOnLinkEvent)
                Note(LinkEvent::Kind::Stray, 0, 0, 0, piece.size());
            if (FOnTraffic)
                Report(TrafficEvent::Direction::Received,
                       whole ? TrafficEvent::Kind::Frame : TrafficEvent::Kind::Stray, piece, whole);
        }
    }
    if (!answered)
        SetReplyError(kReplyIncomplete);
}

Bytes TPacketMach::BodyOf(const Bytes& f) const {
    return f.substr(FHeader.size(), f.size() - FHeader.size() - FTrailer.size());
}

void TPacketMach::NoteLate(const Bytes& f, int32_t verdict) {
    const auto address = static_cast<uint8_t>(frame::AddressOf(f, FHeader));
    if (verdict == kReplyAccepted && FLateReaders.size() < kMaxLate)
        FLateReaders.push_back(address);
    if (FOnLinkEvent)
        Note(LinkEvent::Kind::Frame, address, static_cast<uint8_t>(frame::CommandOf(f, FHeader)),
             verdict, f.size());
}

std::vector<uint8_t> TPacketMach::TakeLateReaders() {
    std::vector<uint8_t> late;
    late.swap(FLateReaders);
    return late;
}

void TPacketMach::Report(TrafficEvent::Direction direction, TrafficEvent::Kind kind,
                         const Bytes& bytes, bool late) {
    TrafficEvent e = frame::DescribeTraffic(direction, kind, bytes);
    e.late = late;
    FOnTraffic(e);
}

void TPacketMach::FrameReceived(const Bytes&, int32_t) {
    ++FRxFrames;
    FirePair(FFrameRxProc, FFrameRxCountProc, FRxFrames);
    FirePair(FOnFrameRx, FOnFrameRxCount, FRxFrames);
}

void TPacketMach::WaitReply(uint32_t ms) {
    WaitReplyPaced(ms, 0, 0);
}

void TPacketMach::WaitReplyPaced(uint32_t limitMs, uint32_t byteUs, uint32_t marginMs) {
    const auto factor = static_cast<uint32_t>(FActive ? FActive->FWaitFactor : 1);
    const TComm* link = FActive;
    const uint32_t limit = limitMs * factor;
    const uint32_t start = GetTickCount();
    FReplyCut = false;
    // Ends with the reply, on Abort, when the link it waited on was closed (Disconnect), or when
    // its transport went down (the peer closed, the device vanished): no reply can come then.
    const auto over = [&] {
        return FDestroying || !FWaiting ||
               (link && (FActive != link || link->Drops() != FSentDrops));
    };
    if (link && limit > 0 && !over())
        FActive->AwaitQuickly(); // while not over, FActive is the link waited on
    WaitUntil(over, limit);
    if (byteUs == 0) { // the protocol's own wait: the limit is all
        EndWait();
        return;
    }
    // Not over, FActive is the link waited on: the buffer holds what has come of the reply. A
    // frame begun under another number (a stream of some other reader's frames) is no reply to
    // wait out.
    const auto lacking = [&]() -> size_t {
        if (!link || over())
            return 0;
        const int address = frame::AddressOf(link->FRxBuffer, FHeader);
        if (address > 0 && address != FRequestAddress)
            return 0;
        return frame::Lacking(link->FRxBuffer, FHeader, FTrailer);
    };
    const uint32_t cap = limit + kMaxOverrunMs * factor;
    while (lacking() > 0) {
        const uint64_t lineUs = uint64_t{lacking()} * byteUs * factor;
        const uint64_t due = (lineUs + 999) / 1000 + uint64_t{marginMs} * factor;
        const uint32_t quiet = TicksSince(link->FLastRxTick);
        const uint32_t elapsed = TicksSince(start);
        if (quiet >= due || elapsed >= cap)
            break;
        WaitUntil(over, static_cast<uint32_t>(std::min<uint64_t>(due - quiet, cap - elapsed)));
    }
    // A reply cut short is late, not absent: its number is kept with the late ones so that the
    // caller may ask that reader again.
    if (lacking() > 0) {
        FReplyCut = true;
        int address = frame::AddressOf(link->FRxBuffer, FHeader);
        if (address < 0)
            address = FRequestAddress;
        if (address >= 0 && FLateReaders.size() < kMaxLate)
            FLateReaders.push_back(static_cast<uint8_t>(address));
    }
    EndWait();
}

void TPacketMach::EndWait() {
    if (FDestroying || !FWaiting)
        return;
    FTimedOut = true;
    if (FOnLinkEvent && FRequestCommand >= 0)
        Note(LinkEvent::Kind::TimedOut, static_cast<uint8_t>(FRequestAddress),
             static_cast<uint8_t>(FRequestCommand), kReplyAccepted, 0);
}

} // namespace zel
