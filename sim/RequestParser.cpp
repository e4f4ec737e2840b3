#include "sim/RequestParser.h"

#include "protocol/Frame.h"

namespace zel::sim {

namespace {

constexpr size_t kLengthOffset = 5;
constexpr size_t kLengthEnd = 7; // bytes needed to read the length field

bool IsIntact(const Bytes& candidate) {
    if (frame::Examine(candidate) != frame::Scan::Complete)
        return false;
    const size_t bodySize = candidate.size() - frame::kHeader.size() - frame::kTrailer.size();
    return frame::CheckBody(candidate.substr(frame::kHeader.size(), bodySize)).error == 0;
}

// Size of the intact frame starting at `at`, or 0.
size_t IntactFrameAt(const Bytes& buffer, size_t at) {
    if (buffer.size() < at + kLengthEnd)
        return 0;
    const size_t size = BytesToWordBE(buffer.data() + at + kLengthOffset) + frame::kOverhead;
    return buffer.size() >= at + size && IsIntact(buffer.substr(at, size)) ? size : 0;
}

} // namespace

std::vector<Bytes> RequestParser::Feed(const Bytes& chunk) {
    FBuffer += chunk;
    std::vector<Bytes> frames;
    while (Step(frames)) {
    }
    return frames;
}

bool RequestParser::Step(std::vector<Bytes>& frames) {
    const size_t start = FBuffer.find(frame::kHeader);
    if (start == Bytes::npos) {
        // Keep a last byte that may begin a header completed by the next chunk.
        const bool headerBegins = !FBuffer.empty() && FBuffer.back() == frame::kHeader[0];
        FBuffer.erase(0, headerBegins ? FBuffer.size() - 1 : FBuffer.size());
        return false;
    }
    FBuffer.erase(0, start);
    if (FBuffer.size() < kLengthEnd)
        return false;
    const size_t length = BytesToWordBE(FBuffer.data() + kLengthOffset);
    const size_t size = length + frame::kOverhead;
    if (length <= kMaxPayload && FBuffer.size() < size)
        return SkipToLaterFrame();
    if (length <= kMaxPayload && IntactFrameAt(FBuffer, 0) == size) {
        frames.push_back(FBuffer.substr(0, size));
        FBuffer.erase(0, size);
        return true;
    }
    // Not a frame after all: resynchronise on the next header after this one.
    FBuffer.erase(0, 1);
    return true;
}

// While a frame is incomplete, a whole intact frame behind it shows the first was a stray header.
bool RequestParser::SkipToLaterFrame() {
    for (size_t at = FBuffer.find(frame::kHeader, 1); at != Bytes::npos;
         at = FBuffer.find(frame::kHeader, at + 1))
        if (IntactFrameAt(FBuffer, at) > 0) {
            FBuffer.erase(0, at);
            return true;
        }
    return false;
}

} // namespace zel::sim
