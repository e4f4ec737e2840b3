#include "protocol/FrameSplitter.h"

#include "protocol/Frame.h"

namespace zel::frame {

TrafficEvent DescribeTraffic(TrafficEvent::Direction direction, TrafficEvent::Kind kind,
                             const Bytes& bytes) {
    TrafficEvent e;
    e.monotonic = std::chrono::steady_clock::now();
    e.wall = std::chrono::system_clock::now();
    e.direction = direction;
    e.kind = kind;
    e.bytes = bytes;
    if (kind == TrafficEvent::Kind::Frame && bytes.size() >= 2 * kMarkSize) {
        const Body b = CheckBody(bytes.substr(kMarkSize, bytes.size() - 2 * kMarkSize));
        e.address = b.address;
        e.command = b.command;
        e.length = b.length;
        e.verdict = b.error;
    }
    return e;
}

std::vector<TrafficEvent> Splitter::Feed(const Bytes& chunk) {
    FBuffer += chunk;
    std::vector<TrafficEvent> out;
    while (!FBuffer.empty() && TakeOne(out)) {
    }
    return out;
}

std::vector<TrafficEvent> Splitter::Flush() {
    std::vector<TrafficEvent> out;
    while (!FBuffer.empty()) {
        // A header and a trailer make a frame even when its length field promised more.
        const size_t trailer = FBuffer.find(kTrailer, kPayloadAt);
        if (FBuffer.compare(0, kMarkSize, kHeader) == 0 && trailer != Bytes::npos)
            Emit(out, TrafficEvent::Kind::Frame, trailer + kMarkSize);
        else
            Emit(out, TrafficEvent::Kind::Stray, FBuffer.size());
    }
    return out;
}

void Splitter::Emit(std::vector<TrafficEvent>& out, TrafficEvent::Kind kind, size_t size) {
    out.push_back(DescribeTraffic(FDirection, kind, FBuffer.substr(0, size)));
    FBuffer.erase(0, size);
}

bool Splitter::TakeOne(std::vector<TrafficEvent>& out) {
    const size_t header = FBuffer.find(kHeader);
    if (header == Bytes::npos) {
        // Keep a last byte that may begin a header; the rest waits for a header or the cap.
        if (FBuffer.size() <= kMaxPending)
            return false;
        Emit(out, TrafficEvent::Kind::Stray, FBuffer.size() - 1);
        return true;
    }
    if (header > 0) {
        Emit(out, TrafficEvent::Kind::Stray, header);
        return true;
    }
    if (FBuffer.size() < kPayloadAt)
        return false;
    const size_t whole = DecodeLength(FBuffer.data() + kLengthAt) + kOverhead;
    if (whole <= FBuffer.size() && FBuffer.compare(whole - kMarkSize, kMarkSize, kTrailer) == 0) {
        Emit(out, TrafficEvent::Kind::Frame, whole);
        return true;
    }
    if (whole > FBuffer.size() && whole <= kMaxPending)
        return false; // the rest of the frame is on its way
    // The length field is wrong: the frame ends at the first trailer, as the first stage sees it.
    const size_t trailer = FBuffer.find(kTrailer, kPayloadAt);
    if (trailer != Bytes::npos) {
        Emit(out, TrafficEvent::Kind::Frame, trailer + kMarkSize);
        return true;
    }
    const size_t next = FBuffer.find(kHeader, kMarkSize);
    if (next != Bytes::npos) {
        Emit(out, TrafficEvent::Kind::Stray, next);
        return true;
    }
    if (FBuffer.size() > kMaxPending) {
        Emit(out, TrafficEvent::Kind::Stray, FBuffer.size());
        return true;
    }
    return false;
}

} // namespace zel::frame
