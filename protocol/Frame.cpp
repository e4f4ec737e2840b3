#include "protocol/Frame.h"

#include "protocol/ReplyCode.h"

namespace zel::frame {

uint8_t Checksum(const Bytes& bytes) {
    uint8_t x = 0;
    for (char c : bytes)
        x ^= static_cast<uint8_t>(c);
    return x;
}

Bytes Build(const Bytes& header, uint8_t address, uint8_t command, const Bytes& payload,
            const Bytes& trailer) {
    const auto n = static_cast<uint16_t>(payload.size());
    Bytes core;
    core.reserve(kPayloadAt - kReservedAt + payload.size());
    core += '\0';
    core += static_cast<char>(address);
    core += static_cast<char>(command);
    core += static_cast<char>(n >> 8);
    core += static_cast<char>(n & 0xFF);
    core += payload;
    return header + core + static_cast<char>(Checksum(core)) + trailer;
}

Scan Examine(const Bytes& buffer, const Bytes& header, const Bytes& trailer) {
    if (buffer.size() < header.size() || buffer.compare(0, header.size(), header) != 0)
        return Scan::Incomplete;
    if (buffer.size() < trailer.size() ||
        buffer.compare(buffer.size() - trailer.size(), trailer.size(), trailer) != 0)
        return Scan::Incomplete;
    if (buffer.size() < kOverhead)
        return Scan::LengthMismatch;
    const size_t length = DecodeLength(buffer.data() + kLengthAt);
    return buffer.size() == length + kOverhead ? Scan::Complete : Scan::LengthMismatch;
}

int CommandOf(const Bytes& buffer, const Bytes& header) {
    const size_t at = header.size() + kBodyCommand;
    if (buffer.size() <= at || buffer.compare(0, header.size(), header) != 0)
        return -1;
    return static_cast<uint8_t>(buffer[at]);
}

Body CheckBody(const Bytes& body) {
    Body b;
    const size_t len = body.size();
    if (len < kBodyPayload) { // the fixed fields are not all there
        b.error = kReplyTooShort;
        return b;
    }
    b.reserved = static_cast<uint8_t>(body[InBody(kReservedAt)]);
    b.address = static_cast<uint8_t>(body[InBody(kAddressAt)]);
    b.command = static_cast<uint8_t>(body[InBody(kCommandAt)]);
    b.length = DecodeLength(body.data() + InBody(kLengthAt));
    b.headerRead = true;
    const size_t checksumAt = kBodyPayload + b.length;
    if (len != checksumAt + 1) {
        b.error = kReplyIncomplete;
        return b;
    }
    if (Checksum(body.substr(0, checksumAt)) != static_cast<uint8_t>(body[checksumAt])) {
        b.error = kReplyBadChecksum;
        return b;
    }
    return b;
}

} // namespace zel::frame
