// Arbitrary bytes, cut into arbitrary chunks, through a link's receive path into the reader
// object's two acceptance stages, while one request (PingT to reader 1) waits. What the
// protocol keeps, whatever arrives:
//  - at most one frame answers the request, and it is the request's command from the addressed
//    reader (or one that leaves the number 0); every other frame is late, every other byte stray;
//  - every byte received is judged once (the answer, a late frame or stray) or still waits as
//    the start of a frame: what waits is never a piece that could already be judged, and never
//    longer than a frame may be;
//  - a corrupt body is never stored.
// A chunk holding several replies leaves what follows the answer to be judged as late or stray.
//
// Input: flags byte, then records of [chunk length][chunk bytes].
// flags bit 0: the whole chunk stream is first wrapped into a well-formed reply frame
//              (command = first data byte), so checksum and length checks are passed and the
//              storing paths are reached; bit 1: flip the checksum of that frame.

#include "comm/TComm.h"
#include "protocol/Frame.h"
#include "protocol/TZEL.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace zel;

namespace {

struct Snapshot {
    std::array<uint8_t, 64> params;
    std::array<uint8_t, 8> scan;
    uint8_t result;
    int16_t type;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const TZEL& z) {
    return {z.FParams, z.FScan, z.FResult, z.FType};
}

void Check(bool ok) {
    if (!ok)
        std::abort();
}

std::vector<Bytes> Chunks(const uint8_t* data, size_t size) {
    std::vector<Bytes> chunks;
    size_t i = 0;
    while (i < size) {
        const size_t n = std::min<size_t>(data[i] + 1u, size - i - 1);
        chunks.emplace_back(reinterpret_cast<const char*>(data + i + 1), n);
        i += 1 + n;
    }
    return chunks;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const uint8_t flags = data[0];
    std::vector<Bytes> chunks = Chunks(data + 1, size - 1);

    if (flags & 1) {
        Bytes all;
        for (const Bytes& c : chunks)
            all += c;
        const uint8_t command = all.empty() ? 0x88 : static_cast<uint8_t>(all[0]);
        Bytes reply = frame::Build(1, command, all.size() > 1 ? all.substr(1) : Bytes());
        if (flags & 2)
            reply[reply.size() - 3] ^= 0x5A;
        // Re-cut the frame at the original chunk boundaries.
        std::vector<Bytes> recut;
        size_t pos = 0;
        for (const Bytes& c : chunks) {
            if (pos >= reply.size())
                break;
            recut.push_back(reply.substr(pos, std::max<size_t>(c.size(), 1)));
            pos += std::max<size_t>(c.size(), 1);
        }
        if (pos < reply.size())
            recut.push_back(reply.substr(pos));
        chunks = std::move(recut);
    }

    TZEL reader;
    TComm link;
    link.FOnData = [&](Bytes& buffer) { reader.DataArrived(buffer); };
    size_t judged = 0; // bytes the traffic hook was told of
    int answers = 0;   // received frames that answered the request
    reader.SetTrafficHook([&](const TrafficEvent& e) {
        if (e.direction != TrafficEvent::Direction::Received)
            return;
        judged += e.bytes.size();
        if (e.kind == TrafficEvent::Kind::Frame && !e.late) {
            ++answers;
            Check(e.command == 0x88 && (e.address == 1 || e.address == 0));
        }
    });
    reader.SendCommand(1, 0x88, {}); // no link: only marks the machine waiting

    size_t fed = 0;
    for (const Bytes& chunk : chunks) {
        const Snapshot before = Take(reader);
        const int32_t framesBefore = reader.FRxFrames;
        const bool overflow = link.FRxBuffer.size() > static_cast<size_t>(link.FMaxBuffer);
        link.Receive(chunk);
        fed += chunk.size();
        Check(reader.FRxFrames - framesBefore <= 1);
        if (reader.FRxFrames != framesBefore && reader.FLastError == 3)
            Check(Take(reader) == before); // a corrupt body is never stored
        // What waits is the start of a frame still arriving, never more than a frame.
        Check(frame::NextPiece(link.FRxBuffer).kind == frame::Piece::Kind::Need);
        Check(link.FRxBuffer.size() < frame::kMaxFrame);
        if (!overflow) // the link drops an overlong buffer unjudged; otherwise nothing is lost
            Check(judged + link.FRxBuffer.size() == fed);
        else
            fed = judged + link.FRxBuffer.size();
    }
    Check(answers <= 1 && reader.FRxFrames <= 1);
    return 0;
}
