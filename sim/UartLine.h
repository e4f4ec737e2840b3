#pragma once
// A UART line's settings and what a receiver set differently makes of the bytes a sender puts
// on it: the simulated readers answer at 9600 8N2 whatever the far end of the terminal chose.
// Pure functions, apart from reading a terminal's settings.

#include "helpers/ByteStr.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zel::sim {

struct LineFormat {
    uint32_t baud = 9600;
    int dataBits = 8;
    char parity = 'N'; // 'N', 'E' or 'O'
    int stopBits = 2;

    bool operator==(const LineFormat&) const = default;
    std::string Text() const; // "19200 8N1"
    int Bits() const { return 1 + dataBits + (parity == 'N' ? 0 : 1) + stopBits; }
};

// "19200,8E1" or "19200 8E1": a speed a terminal can hold, 5-8 data bits, N, E or O, 1 or 2
// stop bits. Nothing for anything else.
std::optional<LineFormat> ParseLine(const std::string& text);

// The readers' line.
inline constexpr LineFormat kReaderLine{};

// The settings a terminal's descriptor holds now; nothing when it is no terminal or its speed
// has no number. (A pseudo-terminal always holds 8 data bits and no parity: Linux keeps them.
// Its receiver's parity check and odd parity stay set, so the far end's parity is read there.)
std::optional<LineFormat> TerminalLine(int fd);

// The bytes a receiver set to `heard` reads from `sent` sent back to back at `sender`: it
// waits for a falling edge, samples each bit in its middle at its own rate, and reads a byte
// whose stop bit is low as 0 (a framing error, as a raw terminal passes it on). A receiver with
// parity checks it and drops a byte of the wrong parity. The same settings give the bytes back
// unchanged.
Bytes Resample(const Bytes& sent, const LineFormat& sender, const LineFormat& heard);

} // namespace zel::sim
