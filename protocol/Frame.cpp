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
    core.reserve(5 + payload.size());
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
    const size_t length = BytesToWordBE(buffer.data() + 5);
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
    if (len <= 4) {
        b.error = kReplyTooShort;
        return b;
    }
    b.reserved = static_cast<uint8_t>(body[0]);
    b.address = static_cast<uint8_t>(body[1]);
    b.command = static_cast<uint8_t>(body[2]);
    unsigned char lengthBytes[2] = {static_cast<unsigned char>(body[3]),
                                    static_cast<unsigned char>(body[4])};
    ReverseBytes(lengthBytes, 2); // wire order is big-endian
    b.length = static_cast<uint16_t>(lengthBytes[0] | (lengthBytes[1] << 8));
    b.headerRead = true;
    if (len != static_cast<size_t>(b.length) + 6) {
        b.error = kReplyIncomplete;
        return b;
    }
    if (Checksum(body.substr(0, len - 1)) != static_cast<uint8_t>(body[b.length + 5])) {
        b.error = kReplyBadChecksum;
        return b;
    }
    return b;
}

} // namespace zel::frame
