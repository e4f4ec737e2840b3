#pragma once
// Cuts a stream of request bytes into whole frames: skips bytes before a header, waits for a
// frame split across chunks and drops a frame whose trailer or checksum is wrong. Pure: no I/O.

#include "helpers/ByteStr.h"
#include "protocol/Frame.h"

#include <cstddef>
#include <vector>

namespace zel::sim {

class RequestParser {
public:
    // The tool's largest request carries 64 bytes; a longer length field is taken as noise so a
    // stray header cannot make the parser wait for a frame that never comes.
    static constexpr size_t kMaxPayload = 255;
    // The most a Feed leaves behind: one frame still incomplete.
    static constexpr size_t kMaxPending = kMaxPayload + frame::kOverhead;

    // Appends a chunk; returns the whole, intact frames it completes, oldest first. Costs time
    // in proportion to the chunk, whatever it holds.
    std::vector<Bytes> Feed(const Bytes& chunk);
    void Reset() { FBuffer.clear(); }
    // Bytes held back for a frame still incomplete; at most kMaxPending.
    size_t Pending() const { return FBuffer.size(); }

private:
    // One step from FAt: false when it must wait for more bytes.
    bool Step(std::vector<Bytes>& frames);
    bool SkipToLaterFrame();

    Bytes FBuffer;
    size_t FAt = 0; // bytes before this are done with; erased once at the end of a Feed
};

} // namespace zel::sim
