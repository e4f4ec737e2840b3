#pragma once
// One connection of the bus: cuts its request stream into frames, asks the bus for the replies
// and sends them when due, optionally at the pace of a 9600 baud 8N2 line. What it holds is
// bounded: a paced line has a small FIFO each way that drops what overruns it, and replies
// waiting on their delay have a ceiling too.

#include "helpers/ByteStr.h"
#include "sim/RequestParser.h"
#include "sim/SimReader.h"
#include "sim/Timeline.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace zel::sim {

class SimChannel {
public:
    using Clock = Timeline::Clock;
    // 1 start, 8 data and 2 stop bits at 9600 baud.
    static constexpr std::chrono::nanoseconds kByteTime{11'000'000'000LL / 9600};
    // Bytes a paced line holds each way: received and not yet across, or replied and not yet
    // sent. Room for the largest request and reply several times over.
    static constexpr size_t kLineFifoBytes = 256;
    // Reply bytes an unpaced channel holds for their delay.
    static constexpr size_t kMaxBacklogBytes = 64 * 1024;

    // The replies to one intact request frame.
    std::function<std::vector<Reply>(const Bytes& request)> onRequest;
    std::function<void(const Bytes& bytes)> onWrite;
    // The reply's fault asks to drop the connection; the channel has already forgotten its work.
    std::function<void()> onDrop;

    void SetLineTiming(bool on) { FLineTiming = on; }
    // How long a reply's byte takes on the paced line: kByteTime unless the readers' line is
    // another; and a received byte, at the pace of the far end's own line.
    void SetByteTime(std::chrono::nanoseconds t) { FByteTime = t; }
    void SetRxByteTime(std::chrono::nanoseconds t) { FRxByteTime = t; }
    std::chrono::nanoseconds ByteTime() const { return FByteTime; }
    void Receive(const Bytes& chunk);
    // Forgets a partial request and everything scheduled.
    void Reset();

    // Reply bytes accepted for sending and not yet handed to onWrite.
    size_t Backlog() const { return FBacklog; }
    // Received bytes the paced line's FIFO had no room for.
    uint64_t Overruns() const { return FOverruns; }
    // Replies dropped because the reply backlog was full.
    uint64_t RefusedReplies() const { return FRefusedReplies; }
    // Received bytes still crossing the paced line.
    size_t RxFifoBytes() const { return FRxFifo; }

private:
    void Consume(const Bytes& bytes, Clock::time_point at);
    void Send(const Reply& reply, Clock::time_point received);
    void SendPiece(const Bytes& piece, Clock::time_point due, bool dropAfter);
    void Drop();
    void ReceivePaced(const Bytes& chunk, Clock::time_point now);
    void Written(size_t n) { FBacklog -= std::min(n, FBacklog); }

    RequestParser FParser;
    Timeline FTimeline;
    bool FLineTiming = false;
    std::chrono::nanoseconds FByteTime = kByteTime;
    std::chrono::nanoseconds FRxByteTime = kByteTime;
    Clock::time_point FRxLine{}; // modelled arrival of the last received byte
    Clock::time_point FTxLine{}; // modelled departure of the last sent byte
    size_t FRxFifo = 0;
    size_t FBacklog = 0;
    uint64_t FOverruns = 0;
    uint64_t FRefusedReplies = 0;
};

} // namespace zel::sim
