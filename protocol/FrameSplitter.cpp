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
    while (FAt < FBuffer.size() && TakeOne(out)) {
    }
    FBuffer.erase(0, FAt); // once per chunk, however many frames it held
    FAt = 0;
    return out;
}

std::vector<TrafficEvent> Splitter::Flush() {
    // The line went quiet in the middle of a frame: what is left never became one.
    std::vector<TrafficEvent> out;
    if (FAt < FBuffer.size())
        Emit(out, TrafficEvent::Kind::Stray, FBuffer.size() - FAt);
    FBuffer.clear();
    FAt = 0;
    return out;
}

void Splitter::Emit(std::vector<TrafficEvent>& out, TrafficEvent::Kind kind, size_t size) {
    out.push_back(DescribeTraffic(FDirection, kind, FBuffer.substr(FAt, size)));
    FAt += size;
}

bool Splitter::TakeOne(std::vector<TrafficEvent>& out) {
    const std::string_view rest = std::string_view(FBuffer).substr(FAt);
    const Piece p = NextPiece(rest, kHeader, kTrailer, kMaxPending);
    switch (p.kind) {
    case Piece::Kind::Need:
        return false;
    case Piece::Kind::Stray:
        // A run of noise is one event: it ends where a header begins (or at the cap).
        if (rest.compare(p.size, kHeader.size(), kHeader) != 0 && rest.size() <= kMaxPending)
            return false;
        Emit(out, TrafficEvent::Kind::Stray, p.size);
        return true;
    case Piece::Kind::Frame:
        Emit(out, TrafficEvent::Kind::Frame, p.size);
        return true;
    }
    return false;
}

} // namespace zel::frame
