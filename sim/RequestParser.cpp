#include "sim/RequestParser.h"

namespace zel::sim {

namespace {

// Size of the intact frame whose header starts at `at`, or 0. The trailer is looked at before
// anything is copied, so a stray header costs next to nothing.
size_t IntactFrameAt(const Bytes& buffer, size_t at) {
    if (buffer.size() < at + frame::kPayloadAt)
        return 0;
    const size_t length = frame::DecodeLength(buffer.data() + at + frame::kLengthAt);
    const size_t size = length + frame::kOverhead;
    if (length > RequestParser::kMaxPayload || buffer.size() < at + size ||
        buffer.compare(at + size - frame::kMarkSize, frame::kMarkSize, frame::kTrailer) != 0)
        return 0;
    const Bytes body = buffer.substr(at + frame::kMarkSize, size - 2 * frame::kMarkSize);
    return frame::CheckBody(body).error == 0 ? size : 0;
}

} // namespace

std::vector<Bytes> RequestParser::Feed(const Bytes& chunk) {
    FBuffer += chunk;
    FAt = 0;
    std::vector<Bytes> frames;
    while (Step(frames)) {
    }
    FBuffer.erase(0, FAt);
    FAt = 0;
    return frames;
}

bool RequestParser::Step(std::vector<Bytes>& frames) {
    const size_t start = FBuffer.find(frame::kHeader, FAt);
    if (start == Bytes::npos) {
        // Keep a last byte that may begin a header completed by the next chunk.
        const bool headerBegins = FBuffer.size() > FAt && FBuffer.back() == frame::kHeader[0];
        FAt = headerBegins ? FBuffer.size() - 1 : FBuffer.size();
        return false;
    }
    FAt = start;
    if (FBuffer.size() - FAt < frame::kPayloadAt)
        return false;
    const size_t length = frame::DecodeLength(FBuffer.data() + FAt + frame::kLengthAt);
    const size_t size = length + frame::kOverhead;
    if (length <= kMaxPayload && FBuffer.size() - FAt < size)
        return SkipToLaterFrame();
    if (IntactFrameAt(FBuffer, FAt) == size) {
        frames.push_back(FBuffer.substr(FAt, size));
        FAt += size;
        return true;
    }
    // Not a frame after all: resynchronise on the next header after this one.
    ++FAt;
    return true;
}

// While a frame is incomplete, a whole intact frame behind it shows the first was a stray header.
bool RequestParser::SkipToLaterFrame() {
    for (size_t at = FBuffer.find(frame::kHeader, FAt + 1); at != Bytes::npos;
         at = FBuffer.find(frame::kHeader, at + 1))
        if (IntactFrameAt(FBuffer, at) > 0) {
            FAt = at;
            return true;
        }
    return false;
}

} // namespace zel::sim
