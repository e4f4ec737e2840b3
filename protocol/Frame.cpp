#include "protocol/Frame.h"

#include "protocol/ReplyCode.h"

#include <algorithm>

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

namespace {

// Where the length field of a frame starting at `at` lies: after the header and three bytes.
constexpr size_t kFieldsBeforeLength = kLengthAt - kMarkSize;

size_t WholeSize(std::string_view b, size_t at, const Bytes& header, const Bytes& trailer) {
    const size_t length = DecodeLength(b.data() + at + header.size() + kFieldsBeforeLength);
    return header.size() + (kPayloadAt - kMarkSize) + length + 1 + trailer.size();
}

// A whole frame, trailer in place, starts at `at`.
bool WholeFrameAt(std::string_view b, size_t at, const Bytes& header, const Bytes& trailer) {
    if (b.size() < at + header.size() + kFieldsBeforeLength + 2)
        return false;
    const size_t whole = WholeSize(b, at, header, trailer);
    return at + whole <= b.size() &&
           b.compare(at + whole - trailer.size(), trailer.size(), trailer) == 0;
}

// How many last bytes of `b` could be the start of a header still arriving.
size_t PartialHeaderAtEnd(std::string_view b, const Bytes& header) {
    for (size_t k = std::min(header.size() - 1, b.size()); k > 0; --k)
        if (b.compare(b.size() - k, k, header, 0, k) == 0)
            return k;
    return 0;
}

// Stray bytes from the front up to the next header after `from`, or all that cannot begin one.
Piece StrayUntilHeader(std::string_view b, size_t from, const Bytes& header) {
    const size_t next = b.find(header, from);
    return {Piece::Kind::Stray, next != std::string_view::npos
                                    ? next
                                    : b.size() - PartialHeaderAtEnd(b.substr(from), header)};
}

} // namespace

Piece NextPiece(std::string_view b, const Bytes& header, const Bytes& trailer, size_t maxFrame) {
    if (b.empty() || header.empty())
        return {};
    const size_t start = b.find(header);
    if (start == std::string_view::npos) {
        const size_t keep = PartialHeaderAtEnd(b, header);
        return b.size() > keep ? Piece{Piece::Kind::Stray, b.size() - keep} : Piece{};
    }
    if (start > 0)
        return {Piece::Kind::Stray, start};
    if (b.size() < header.size() + kFieldsBeforeLength + 2)
        return {}; // the length field is not in yet
    const size_t whole = WholeSize(b, 0, header, trailer);
    if (whole <= b.size())
        return WholeFrameAt(b, 0, header, trailer) ? Piece{Piece::Kind::Frame, whole}
                                                   : StrayUntilHeader(b, 1, header);
    // Not all in. A later header that already holds a whole frame shows this one was none (a
    // noise byte pair that looked like a header, with a length field of its own).
    for (size_t at = b.find(header, 1); at != std::string_view::npos; at = b.find(header, at + 1))
        if (WholeFrameAt(b, at, header, trailer))
            return {Piece::Kind::Stray, at};
    if (whole > maxFrame)
        return StrayUntilHeader(b, 1, header);
    return {};
}

size_t Lacking(std::string_view b, const Bytes& header, const Bytes& trailer) {
    if (b.empty() || header.empty())
        return 0;
    const size_t marks = std::min(b.size(), header.size());
    if (b.compare(0, marks, header, 0, marks) != 0)
        return 0;
    const size_t least = header.size() + (kPayloadAt - kMarkSize) + 1 + trailer.size();
    const size_t whole = b.size() < header.size() + kFieldsBeforeLength + 2
                             ? least
                             : std::min(WholeSize(b, 0, header, trailer), kMaxFrame);
    return whole > b.size() ? whole - b.size() : 0;
}

int AddressOf(const Bytes& buffer, const Bytes& header) {
    const size_t at = header.size() + InBody(kAddressAt);
    if (buffer.size() <= at || buffer.compare(0, header.size(), header) != 0)
        return -1;
    return static_cast<uint8_t>(buffer[at]);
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
