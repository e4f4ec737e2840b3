#pragma once
// What the packet machine decided about the bytes of one exchange, as it decided it: a request
// sent, the frame that answered it and its verdict, a whole frame that answered nothing, bytes
// that became no frame, a wait that ran out. Link statistics are kept from these above the
// protocol; nothing here allocates.

#include <cstdint>

namespace zel {

struct LinkEvent {
    enum class Kind {
        Sent,     // a request frame left: address, command, size
        Answered, // the frame that answered the request: its verdict after both stages
        Frame,    // a whole frame that answered no request: the number it carries, its verdict
        Stray,    // size bytes that never became a frame
        TimedOut, // the wait for the request's answer ran out
    };
    Kind kind = Kind::Sent;
    // Sent, Answered, TimedOut: the reader the request addressed; Frame: the number it carries.
    uint8_t address = 0;
    uint8_t command = 0;
    int32_t verdict = 0; // a ReplyCode: Answered, Frame
    uint32_t size = 0;   // bytes on the wire: Sent, Answered, Frame, Stray
};

} // namespace zel
