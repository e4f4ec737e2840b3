/*
 * Turns line settings, from text or from a terminal's descriptor, into a LineFormat, and works out
 * what a receiver with other settings reads from a run of bytes. ParseLine and TerminalLine look
 * speeds up in one table, so both give nothing for a speed outside it. Resample lays the sent
 * bytes out as a SentLine, one level per bit, then steps from falling edge to falling edge,
 * sampling at the receiver's own rate. Nothing is kept between calls.
 */
#include "sim/UartLine.h"

#include <termios.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace zel::sim {

namespace {

// Speeds a terminal can hold, as their codes.
constexpr std::pair<speed_t, uint32_t> kSpeeds[] = {
    {B300, 300},     {B600, 600},       {B1200, 1200},     {B2400, 2400},
    {B4800, 4800},   {B9600, 9600},     {B19200, 19200},   {B38400, 38400},
    {B57600, 57600}, {B115200, 115200}, {B230400, 230400},
};

int ParityBits(const LineFormat& f) {
    return f.parity == 'N' ? 0 : 1;
}

// The bit that makes the count of ones even for 'E' and odd otherwise: 0x07 has three ones, so 'E'
// gives 1 and 'O' gives 0.
bool ParityBit(uint8_t value, int dataBits, char parity) {
    int ones = 0;
    for (int i = 0; i < dataBits; ++i)
        ones += (value >> i) & 1;
    return parity == 'E' ? ones % 2 == 1 : ones % 2 == 0;
}

// The line as the sender drives it: one level per bit, back to back, idle high after the end.
class SentLine {
public:
    // Data bits go out lowest first: 0x41 at 8N1 becomes 0, 1 0 0 0 0 0 1 0, 1.
    SentLine(const Bytes& bytes, const LineFormat& f) : FBitTime(1.0 / f.baud) {
        for (char c : bytes) {
            const auto v = static_cast<uint8_t>(c);
            FBits.push_back(false); // start
            for (int i = 0; i < f.dataBits; ++i)
                FBits.push_back((v >> i) & 1);
            if (f.parity != 'N')
                FBits.push_back(ParityBit(v, f.dataBits, f.parity));
            for (int i = 0; i < f.stopBits; ++i)
                FBits.push_back(true);
        }
    }
    bool Level(double t) const {
        if (t < 0)
            return true;
        const auto bit = static_cast<size_t>(t / FBitTime);
        return bit >= FBits.size() || FBits[bit];
    }
    // The first high-to-low change after t, or a negative time when there is none.
    double NextFall(double t) const {
        // The search starts in the bit that holds t, whose own start is not after t, so a fall
        // already used is not found again. With t = -1 the first start bit, at time 0, counts.
        for (auto bit = static_cast<size_t>(std::max(0.0, t / FBitTime)); bit < FBits.size();
             ++bit) {
            const double at = static_cast<double>(bit) * FBitTime;
            if (at > t && !FBits[bit] && (bit == 0 || FBits[bit - 1]))
                return at;
        }
        return -1;
    }

private:
    double FBitTime;
    std::vector<bool> FBits;
};

} // namespace

// The sum starts from a std::string, so parity is appended as a character and not added as a
// number.
std::string LineFormat::Text() const {
    return std::to_string(baud) + " " + std::to_string(dataBits) + parity +
           std::to_string(stopBits);
}

std::optional<LineFormat> ParseLine(const std::string& text) {
    // Exactly three characters must follow the first comma or space: "19200,8E1" has its cut at 5
    // and size 9, while "19200, 8E1" is refused.
    const size_t cut = text.find_first_of(", ");
    if (cut == std::string::npos || text.size() != cut + 4)
        return std::nullopt;
    const std::string speed = text.substr(0, cut), format = text.substr(cut + 1);
    // At most seven digits, so stoul cannot throw and the value fits 32 bits.
    if (speed.empty() || speed.find_first_not_of("0123456789") != std::string::npos ||
        speed.size() > 7)
        return std::nullopt;
    LineFormat f;
    f.baud = static_cast<uint32_t>(std::stoul(speed));
    // A character that is no digit gives a number outside the ranges checked below.
    f.dataBits = format[0] - '0';
    f.parity = format[1];
    f.stopBits = format[2] - '0';
    const bool known = std::any_of(std::begin(kSpeeds), std::end(kSpeeds),
                                   [&](const auto& s) { return s.second == f.baud; });
    if (!known || f.dataBits < 5 || f.dataBits > 8 ||
        (f.parity != 'N' && f.parity != 'E' && f.parity != 'O') ||
        (f.stopBits != 1 && f.stopBits != 2))
        return std::nullopt;
    return f;
}

std::optional<LineFormat> TerminalLine(int fd) {
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return std::nullopt;
    LineFormat f;
    // Cleared from its default of 9600, so that 0 can mean the speed is not in the table.
    f.baud = 0;
    for (const auto& [code, rate] : kSpeeds)
        if (::cfgetospeed(&tio) == code)
            f.baud = rate;
    if (f.baud == 0)
        return std::nullopt;
    switch (tio.c_cflag & CSIZE) {
    case CS5:
        f.dataBits = 5;
        break;
    case CS6:
        f.dataBits = 6;
        break;
    case CS7:
        f.dataBits = 7;
        break;
    default:
        f.dataBits = 8;
        break;
    }
    const bool parity = (tio.c_cflag & PARENB) || (tio.c_iflag & INPCK);
    f.parity = !parity ? 'N' : (tio.c_cflag & PARODD) ? 'O' : 'E';
    f.stopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
    return f;
}

Bytes Resample(const Bytes& sent, const LineFormat& sender, const LineFormat& heard) {
    if (sender == heard)
        return sent;
    const SentLine line(sent, sender);
    // Times are in seconds from the first start bit. A lone 0x00 sent at 9600 8N1 and heard at
    // 19200 8N1 has its stop sample at 9.5 short bits, or 4.75 sent bits: still low, so it reads
    // as 0.
    const double bit = 1.0 / heard.baud;
    Bytes out;
    for (double start = line.NextFall(-1); start >= 0;) {
        uint8_t value = 0;
        for (int i = 0; i < heard.dataBits; ++i)
            if (line.Level(start + (1.5 + i) * bit))
                value |= static_cast<uint8_t>(1u << i);
        // Only the first stop bit is checked, as UARTs do; parity is not (no INPCK).
        const double stop = start + (1.5 + heard.dataBits + ParityBits(heard)) * bit;
        const bool parityOk =
            heard.parity == 'N' || line.Level(start + (1.5 + heard.dataBits) * bit) ==
                                       ParityBit(value, heard.dataBits, heard.parity);
        if (parityOk)
            out += static_cast<char>(line.Level(stop) ? value : 0);
        // The search resumes from the middle of the stop bit, not its end, so a start bit that
        // comes early is still caught. If the line is low there, it must rise before another byte
        // can begin.
        start = line.NextFall(stop);
    }
    return out;
}

} // namespace zel::sim
