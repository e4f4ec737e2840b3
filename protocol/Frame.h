#pragma once
// The reader frame: header, 00, address, command, length (big-endian), payload, XOR checksum,
// trailer. Pure functions shared by the packet machine and the simulated reader.

#include "helpers/ByteStr.h"

#include <cstdint>
#include <string_view>

namespace zel::frame {

inline const Bytes kHeader("\xA3\xA4", 2);
inline const Bytes kTrailer("\xE3\xE4", 2);
constexpr size_t kMarkSize = 2;  // header and trailer each
constexpr size_t kOverhead = 10; // header 2, fixed fields 5, checksum 1, trailer 2

// Where each field lies, counted from the frame's first header byte.
constexpr size_t kReservedAt = 2;
constexpr size_t kAddressAt = 3;
constexpr size_t kCommandAt = 4;
constexpr size_t kLengthAt = 5; // two bytes, high byte first
constexpr size_t kPayloadAt = 7;

// The same field's offset inside a body, which starts after the header.
constexpr size_t InBody(size_t frameOffset) {
    return frameOffset - kMarkSize;
}

// The payload length held in the two length bytes at `field` (big-endian on the wire).
inline uint16_t DecodeLength(const char* field) {
    return BytesToWordBE(field);
}

uint8_t Checksum(const Bytes& bytes);

// The full request or reply frame for the given fields.
Bytes Build(const Bytes& header, uint8_t address, uint8_t command, const Bytes& payload,
            const Bytes& trailer);
inline Bytes Build(uint8_t address, uint8_t command, const Bytes& payload = {}) {
    return Build(kHeader, address, command, payload, kTrailer);
}

// The longest frame a receive buffer can hold (the link drops a longer buffer): a length field
// promising more is no frame.
constexpr size_t kMaxFrame = 2048;

// The next piece at the front of a received byte stream. A frame is cut by its length field:
// once the header and length are in, it ends L + 10 bytes after its start and its trailer must
// lie there, so marks inside a payload never end it early. Bytes before a header, and a header
// whose frame does not end in the trailer, are stray.
struct Piece {
    enum class Kind {
        Need,  // a frame has begun: wait for the rest
        Stray, // `size` bytes that are no frame
        Frame, // `size` bytes: one whole frame
    };
    Kind kind = Kind::Need;
    size_t size = 0;
};
// `buffer` is a view so that a chunk of many frames is cut without copying what is left.
Piece NextPiece(std::string_view buffer, const Bytes& header, const Bytes& trailer,
                size_t maxFrame = kMaxFrame);
inline Piece NextPiece(const Bytes& buffer) {
    return NextPiece(buffer, kHeader, kTrailer);
}

// How many bytes the frame begun at the front of `buffer` still lacks: by its length field
// once that is in, else at least what a frame without payload lacks; 0 when none has begun.
size_t Lacking(std::string_view buffer, const Bytes& header, const Bytes& trailer);

// Second-stage verdict over a body (reserved, address, command, length, payload, checksum).
struct Body {
    uint8_t reserved = 0, address = 0, command = 0;
    uint16_t length = 0; // host order
    int32_t error = 0;   // a ReplyCode: accepted, too short, length disagrees, bad checksum
    bool headerRead = false;
};
Body CheckBody(const Bytes& body);

// Offsets inside a body.
constexpr size_t kBodyCommand = InBody(kCommandAt);
constexpr size_t kBodyPayload = InBody(kPayloadAt);

// The address and command bytes of a frame, or of a buffer that begins with the header; -1 when
// it has none.
int AddressOf(const Bytes& buffer, const Bytes& header);
int CommandOf(const Bytes& buffer, const Bytes& header);

} // namespace zel::frame
