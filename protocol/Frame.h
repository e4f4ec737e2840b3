#pragma once
// The reader frame: header, 00, address, command, length (big-endian), payload, XOR checksum,
// trailer. Pure functions shared by the packet machine and the simulated reader.

#include "helpers/ByteStr.h"

#include <cstdint>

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

// First-stage verdict over a receive buffer.
enum class Scan {
    Incomplete,     // header or trailer missing: keep collecting
    LengthMismatch, // header and trailer present, size disagrees with the length field
    Complete,       // one whole frame: the body lies between header and trailer
};
Scan Examine(const Bytes& buffer, const Bytes& header, const Bytes& trailer);
inline Scan Examine(const Bytes& buffer) {
    return Examine(buffer, kHeader, kTrailer);
}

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

// The command byte of a frame, or of a buffer that begins with the header; -1 when it has none.
int CommandOf(const Bytes& buffer, const Bytes& header);

} // namespace zel::frame
