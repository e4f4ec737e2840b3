#pragma once
// One connection of the bus: cuts its request stream into frames, asks the bus for the replies
// and sends them when due, optionally at the pace of a 9600 baud 8N2 line.

#include "helpers/ByteStr.h"
#include "sim/RequestParser.h"
#include "sim/SimReader.h"
#include "sim/Timeline.h"

#include <chrono>
#include <functional>
#include <vector>

namespace zel::sim {

class SimChannel {
public:
    using Clock = Timeline::Clock;
    // 1 start, 8 data and 2 stop bits at 9600 baud.
    static constexpr std::chrono::nanoseconds kByteTime{11'000'000'000LL / 9600};

    // The replies to one intact request frame.
    std::function<std::vector<Reply>(const Bytes& request)> onRequest;
    std::function<void(const Bytes& bytes)> onWrite;
    // The reply's fault asks to drop the connection; the channel has already forgotten its work.
    std::function<void()> onDrop;

    void SetLineTiming(bool on) { FLineTiming = on; }
    void Receive(const Bytes& chunk);
    // Forgets a partial request and everything scheduled.
    void Reset();

private:
    void Consume(const Bytes& bytes, Clock::time_point at);
    void Send(const Reply& reply, Clock::time_point received);
    void SendPiece(const Bytes& piece, Clock::time_point due, bool dropAfter);
    void Drop();

    RequestParser FParser;
    Timeline FTimeline;
    bool FLineTiming = false;
    Clock::time_point FRxLine{}; // modelled arrival of the last received byte
    Clock::time_point FTxLine{}; // modelled departure of the last sent byte
};

} // namespace zel::sim
