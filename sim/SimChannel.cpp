#include "sim/SimChannel.h"

#include <algorithm>

namespace zel::sim {

using std::chrono::milliseconds;

void SimChannel::Receive(const Bytes& chunk) {
    const auto now = Clock::now();
    if (FLineTiming)
        ReceivePaced(chunk, now);
    else
        Consume(chunk, now);
    FTimeline.RunDue();
}

// A byte counts as received once it would have crossed the line: one byte time after it
// started, and not before the byte ahead of it has crossed. Bytes that find the FIFO full are
// lost, as on a line whose receiver cannot keep up.
void SimChannel::ReceivePaced(const Bytes& chunk, Clock::time_point now) {
    for (char c : chunk) {
        if (FRxFifo >= kLineFifoBytes) {
            ++FOverruns;
            continue;
        }
        ++FRxFifo;
        FRxLine = std::max(now, FRxLine) + FRxByteTime;
        FTimeline.At(FRxLine, [this, c](Clock::time_point due) {
            --FRxFifo;
            Consume(Bytes(1, c), due);
        });
    }
}

void SimChannel::Reset() {
    FParser.Reset();
    FTimeline.Clear();
    FRxFifo = 0;
    FBacklog = 0;
}

void SimChannel::Consume(const Bytes& bytes, Clock::time_point at) {
    for (const Bytes& request : FParser.Feed(bytes))
        if (onRequest)
            for (const Reply& reply : onRequest(request))
                Send(reply, at);
}

void SimChannel::Send(const Reply& reply, Clock::time_point received) {
    if (reply.silent)
        return;
    Bytes bytes = reply.bytes;
    const bool drop = reply.dropAfter >= 0;
    if (drop && bytes.size() > static_cast<size_t>(reply.dropAfter))
        bytes.resize(static_cast<size_t>(reply.dropAfter));
    // A reply larger than the ceiling still goes out alone, so no fault makes a reader mute.
    const size_t ceiling = FLineTiming ? kLineFifoBytes : kMaxBacklogBytes;
    if (FBacklog > 0 && FBacklog + bytes.size() > ceiling) {
        ++FRefusedReplies;
        return;
    }
    FBacklog += bytes.size();
    const bool paced = reply.paceUs > 0;
    const size_t chunk = paced             ? 1
                         : reply.chunk > 0 ? reply.chunk
                                           : std::max<size_t>(bytes.size(), 1);
    const std::chrono::microseconds gap =
        paced ? std::chrono::microseconds(reply.paceUs) : milliseconds(reply.gapMs);
    auto due = received + milliseconds(reply.delayMs);
    size_t at = 0;
    do {
        const Bytes piece = bytes.substr(at, chunk);
        at += chunk;
        // The last piece carries the drop, so the connection goes only after its bytes.
        const bool last = at >= bytes.size();
        FTimeline.At(due, [this, piece, dropAfter = drop && last](Clock::time_point t) {
            SendPiece(piece, t, dropAfter);
        });
        due += gap;
    } while (at < bytes.size());
}

void SimChannel::SendPiece(const Bytes& piece, Clock::time_point due, bool dropAfter) {
    if (!FLineTiming) {
        Written(piece.size());
        if (onWrite && !piece.empty())
            onWrite(piece);
        if (dropAfter)
            Drop();
        return;
    }
    // Byte by byte at the line rate: each reaches the far end one byte time after it started.
    for (char c : piece) {
        FTxLine = std::max(due, FTxLine) + FByteTime;
        FTimeline.At(FTxLine, [this, c](Clock::time_point) {
            Written(1);
            if (onWrite)
                onWrite(Bytes(1, c));
        });
    }
    if (dropAfter) // equal deadlines run in order: after the last byte
        FTimeline.At(std::max(due, FTxLine), [this](Clock::time_point) { Drop(); });
}

void SimChannel::Drop() {
    Reset();
    if (onDrop)
        onDrop();
}

} // namespace zel::sim
