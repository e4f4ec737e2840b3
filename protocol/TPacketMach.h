#pragma once
// Request/reply machine: frames a command, sends it on the active link, recognises the reply in
// the received bytes and lets the caller wait for it while events keep flowing.

#include "comm/TCommManager.h"
#include "protocol/LinkEvent.h"
#include "protocol/ReplyCode.h"
#include "protocol/TrafficEvent.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace zel {

class TPacketMach : public TCommManager {
public:
    TPacketMach();
    ~TPacketMach() override;

    void SetFrameMarks(const Bytes& header, const Bytes& trailer);
    static uint8_t Checksum(const Bytes& bytes);
    void WaitReply(uint32_t ms);
    // As WaitReply(limitMs), but a reply that has begun by then is waited for to its frame's
    // end at the line's pace: while part of a frame is in, until byteUs for each byte it still
    // lacks and marginMs have passed since its last byte, at most kMaxOverrunMs past the limit.
    // A reply cut short even so names its reader among the late ones (the number asked when
    // the frame's own is not in yet). Times as WaitReply's.
    void WaitReplyPaced(uint32_t limitMs, uint32_t byteUs, uint32_t marginMs);
    static constexpr uint32_t kMaxOverrunMs = 500;
    // The last wait ended while a reply was on its way.
    bool ReplyCut() const { return FReplyCut; }
    void SetTarget(int16_t target) { FTarget = target; }
    bool TimedOut() const { return FTimedOut; }
    // The frame that answers the last request has arrived: the request's command, from the
    // addressed reader (or one that leaves the number byte 0), while the request still waited.
    bool Answered() const { return FAnswered; }
    // The readers whose whole, well-formed frames arrived answering no request since the last
    // call (late or repeated replies), oldest first; at most kMaxLate are kept.
    std::vector<uint8_t> TakeLateReaders();
    static constexpr size_t kMaxLate = 255;

    // Ends every running wait at once; an owner that destroys the object from a pumped event
    // hands it to DisposeAfterWaits.
    void Abort() { FDestroying = true; }
    // A reply from this number answers the request in flight as well (a renumbering: the
    // reader may answer under its new number). Set after SendCommand.
    void AlsoAnswersFrom(uint8_t reader) { FAlsoFrom = reader; }

    using TrafficHook = std::function<void(const TrafficEvent&)>;
    using LinkEventHook = std::function<void(const LinkEvent&)>;
    // Every frame sent or received and every run of bytes that did not become a frame. Unset,
    // nothing is built for it.
    void SetTrafficHook(TrafficHook hook) { FOnTraffic = std::move(hook); }
    // What became of each request and of every byte received (link statistics). Called on the
    // object's thread; unset, nothing is built for it.
    void SetLinkEventHook(LinkEventHook hook) { FOnLinkEvent = std::move(hook); }
    const LinkEventHook& LinkEvents() const { return FOnLinkEvent; }

    void Send(const Bytes& data) override;
    void SendHex(const Bytes& text) override;
    void DataArrived(Bytes& buffer) override;
    virtual void FrameReceived(const Bytes& body, int32_t len);
    virtual void SendCommand(uint8_t address, uint8_t command, const Bytes& payload);

    int32_t FRxFrames = 0;
    int32_t FTxFrames = 0;
    Bytes FHeader, FTrailer;
    int32_t FHeaderLen = 0, FTrailerLen = 0;
    bool FWaiting = false;
    bool FDestroying = false;
    int16_t FTarget = 0;
    bool FTimedOut = false;
    uint8_t FHdrReserved = 0, FHdrAddress = 0, FHdrCommand = 0;
    uint16_t FHdrLength = 0;

    // Kept for the packet machine's design: only FOnFrameRx and FOnFrameTx are set (the
    // window's lamps); nothing here sets the others.
    std::function<void()> FFrameRxProc;
    std::function<void(int32_t)> FFrameRxCountProc;
    std::function<void()> FOnFrameRx;
    std::function<void(int32_t)> FOnFrameRxCount;
    std::function<void()> FFrameTxProc;
    std::function<void(int32_t)> FFrameTxCountProc;
    std::function<void()> FOnFrameTx;
    std::function<void(int32_t)> FOnFrameTxCount;

protected:
    // Sets the last error for a reply, unless this exchange's answer has already been taken:
    // what trails the answer (a stray byte, a second frame) does not undo it.
    void SetReplyError(int32_t code) {
        if (!FAnswered)
            SetLastError(code);
    }

private:
    void Report(TrafficEvent::Direction direction, TrafficEvent::Kind kind, const Bytes& bytes,
                bool late = false);
    // The frame answers the request in flight; then it is delivered and the wait ends.
    bool Answers(const Bytes& frameBytes) const;
    // Ends the wait for the request in flight: time out unless it was answered.
    void EndWait();
    void TakeAnswer(const Bytes& frameBytes);
    Bytes BodyOf(const Bytes& frameBytes) const;
    void NoteLate(const Bytes& frameBytes, int32_t verdict);
    void Note(LinkEvent::Kind kind, uint8_t address, uint8_t command, int32_t verdict,
              size_t size) const;

    TrafficHook FOnTraffic;
    LinkEventHook FOnLinkEvent;
    std::vector<uint8_t> FLateReaders;
    int FRequestCommand = -1; // -1: the request was no frame, any reply answers it
    int FRequestAddress = -1;
    int FAlsoFrom = -1;
    bool FAnswered = false;
    bool FReplyCut = false;
    uint32_t FSentDrops = 0; // the active link's drop count when the request went out
};

} // namespace zel
