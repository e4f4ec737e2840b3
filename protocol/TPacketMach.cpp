#include "protocol/TPacketMach.h"

#include "comm/EventPump.h"
#include "helpers/Hooks.h"
#include "protocol/Frame.h"
#include "protocol/FrameSplitter.h"
#include "protocol/ReplyCode.h"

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
    FWaiting = true;
    FTimedOut = false;
    FAnswered = false;
    FRequestCommand = frame::CommandOf(data, FHeader);
    FSentDrops = FActive ? FActive->FDrops : 0;
    if (FOnTraffic) {
        // What the link still holds was never a frame: the send is about to drop it.
        if (FActive && !FActive->FRxBuffer.empty())
            Report(TrafficEvent::Direction::Received, TrafficEvent::Kind::Stray,
                   FActive->FRxBuffer);
        Report(TrafficEvent::Direction::Sent, TrafficEvent::Kind::Frame, data);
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
    FSentDrops = FActive ? FActive->FDrops : 0;
    TCommManager::SendHex(text);
}

void TPacketMach::DataArrived(Bytes& buffer) {
    switch (frame::Examine(buffer, FHeader, FTrailer)) {
    case frame::Scan::Incomplete:
        SetReplyError(kReplyIncomplete);
        return;
    case frame::Scan::Complete: {
        const int command = frame::CommandOf(buffer, FHeader);
        if (FOnTraffic)
            Report(TrafficEvent::Direction::Received, TrafficEvent::Kind::Frame, buffer);
        const Bytes body =
            buffer.substr(FHeader.size(), buffer.size() - FHeader.size() - FTrailer.size());
        FrameReceived(body, static_cast<int32_t>(body.size()));
        buffer.clear();
        // A frame of another command (a late reply to an earlier request) is stored, but the
        // wait goes on for the answer to this one.
        if (!Answers(command))
            return;
        FAnswered = true;
        break;
    }
    case frame::Scan::LengthMismatch:
        break;
    }
    FWaiting = false;
}

void TPacketMach::Report(TrafficEvent::Direction direction, TrafficEvent::Kind kind,
                         const Bytes& bytes) {
    FOnTraffic(frame::DescribeTraffic(direction, kind, bytes));
}

void TPacketMach::FrameReceived(const Bytes&, int32_t) {
    ++FRxFrames;
    FirePair(FFrameRxProc, FFrameRxCountProc, FRxFrames);
    FirePair(FOnFrameRx, FOnFrameRxCount, FRxFrames);
}

void TPacketMach::WaitReply(uint32_t ms) {
    const int32_t factor = FActive ? FActive->FWaitFactor : 1;
    const TComm* link = FActive;
    const uint32_t limit = ms * static_cast<uint32_t>(factor);
    // Ends with the reply, on Abort, when the link it waited on was closed (Disconnect), or when
    // its transport went down (the peer closed, the device vanished): no reply can come then.
    const auto linkLost = [&] { return link && (FActive != link || link->FDrops != FSentDrops); };
    WaitUntil([&] { return FDestroying || !FWaiting || linkLost(); }, limit);
    if (!FDestroying && FWaiting)
        FTimedOut = true;
}

} // namespace zel
