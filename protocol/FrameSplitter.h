#pragma once
// Cuts a received byte stream into frames and the runs of bytes between them, by the frame's
// marks and length field: what a passive listener on a line sees. Pure; no I/O.

#include "protocol/TrafficEvent.h"

#include <vector>

namespace zel::frame {

// A traffic event for bytes as they passed, with the frame fields and verdict when `kind` is a
// frame; times are now.
TrafficEvent DescribeTraffic(TrafficEvent::Direction direction, TrafficEvent::Kind kind,
                             const Bytes& bytes);

class Splitter {
public:
    // Longer than any frame the readers send; bytes that pile up beyond it are no frame.
    static constexpr size_t kMaxPending = 2048;

    explicit Splitter(TrafficEvent::Direction direction = TrafficEvent::Direction::Received)
        : FDirection(direction) {}

    // The frames and stray runs that the chunk completes, oldest first. A frame is cut by its
    // length field; a header whose frame does not end in the trailer is stray.
    std::vector<TrafficEvent> Feed(const Bytes& chunk);
    // What is left, as one stray run: the line went quiet in the middle of a frame.
    std::vector<TrafficEvent> Flush();
    bool Pending() const { return !FBuffer.empty(); }

private:
    // Takes one event off the front of the buffer; false when more bytes are needed.
    bool TakeOne(std::vector<TrafficEvent>& out);
    void Emit(std::vector<TrafficEvent>& out, TrafficEvent::Kind kind, size_t size);

    TrafficEvent::Direction FDirection;
    Bytes FBuffer;
    size_t FAt = 0; // where the bytes not yet taken begin, while a chunk is cut
};

} // namespace zel::frame
