#pragma once
// One frame sent or received, or a run of received bytes that never became a frame: what a
// traffic monitor or a capture file shows.

#include "helpers/ByteStr.h"

#include <chrono>
#include <cstdint>

namespace zel {

struct TrafficEvent {
    enum class Direction { Sent, Received };
    enum class Kind { Frame, Stray };

    std::chrono::steady_clock::time_point monotonic;
    std::chrono::system_clock::time_point wall;
    Direction direction = Direction::Sent;
    Kind kind = Kind::Frame;
    Bytes bytes; // the whole frame, marks included, or the stray bytes
    // Frames only:
    uint8_t address = 0;
    uint8_t command = 0;
    uint16_t length = 0; // the payload length field
    int32_t verdict = 0; // a ReplyCode from the second stage (sent frames: accepted)
    // A whole frame that answered no request: late, a repeat, or another reader's.
    bool late = false;
};

} // namespace zel
