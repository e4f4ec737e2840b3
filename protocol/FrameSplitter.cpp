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
    // The line went quiet in the middle of a frame: what is left never became one.
    std::vector<TrafficEvent> out;
    if (!FBuffer.empty())
        Emit(out, TrafficEvent::Kind::Stray, FBuffer.size());
    return out;
}

void Splitter::Emit(std::vector<TrafficEvent>& out, TrafficEvent::Kind kind, size_t size) {
    out.push_back(DescribeTraffic(FDirection, kind, FBuffer.substr(0, size)));
    FBuffer.erase(0, size);
}

bool Splitter::TakeOne(std::vector<TrafficEvent>& out) {
    const Piece p = NextPiece(FBuffer, kHeader, kTrailer, kMaxPending);
    switch (p.kind) {
    case Piece::Kind::Need:
        return false;
    case Piece::Kind::Stray:
        // A run of noise is one event: it ends where a header begins (or at the cap).
        if (FBuffer.compare(p.size, kHeader.size(), kHeader) != 0 && FBuffer.size() <= kMaxPending)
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
