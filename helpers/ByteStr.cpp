/*
 * Converts between raw bytes, hex text, separated lists and typed integers. Hex reading is lenient
 * and skips characters that are not hex digits, while TextToInt refuses the whole text at the
 * first character that does not fit. Failure shows as an empty result, false or nullopt, not as an
 * exception of its own. Both hex readers share IsHexDigit and HexDigitValue, and must test a
 * character before taking its value.
 */
#include "helpers/ByteStr.h"

#include <cstring>
#include <utility>

namespace zel {

void ReverseBytes(void* area, int n) {
    auto* b = static_cast<unsigned char*>(area);
    // Swaps inwards from both ends; with n = 5 two swaps leave the middle byte alone, and n below
    // 2 changes nothing.
    for (int i = 1; i <= n / 2; ++i)
        std::swap(b[i - 1], b[n - i]);
}

// The caller must supply two readable bytes; 0x12, 0x34 gives 0x1234.
uint16_t BytesToWordBE(const void* p) {
    const auto* b = static_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(b[0] * 256 + b[1]);
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // The same result as for '0', so callers must filter with IsHexDigit first.
    return 0;
}

static bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

Bytes HexTextToBytes(const Bytes& text) {
    Bytes digits;
    for (char c : text)
        if (IsHexDigit(c))
            digits += c;
    Bytes out;
    out.reserve(digits.size() / 2);
    // Stops before an unpaired last digit: "A-1B" gives the single byte 0xA1.
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out += static_cast<char>(HexDigitValue(digits[i]) * 16 + HexDigitValue(digits[i + 1]));
    return out;
}

Bytes BytesToHexText(const void* p, int n, const Bytes& separator) {
    static const char kDigits[] = "0123456789ABCDEF";
    const auto* b = static_cast<const unsigned char*>(p);
    Bytes out;
    if (n <= 0 || !p)
        return out;
    out.reserve(static_cast<size_t>(n) * (separator.size() + 2));
    for (int i = 0; i < n; ++i) {
        out += kDigits[b[i] >> 4];
        out += kDigits[b[i] & 0x0F];
        out += separator;
    }
    return out;
}

Bytes BytesFromMemory(const void* p, int n) {
    if (!p || n <= 0)
        return {};
    return Bytes(static_cast<const char*>(p), static_cast<size_t>(n));
}

bool IsDigitsOnly(const Bytes& text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

StrList SplitText(const Bytes& text, const Bytes& separator, StrList list) {
    if (separator.empty())
        return list;
    size_t pos = 0;
    // Adjacent separators give an empty piece ("a,,b" has three), but a separator at the very end
    // adds none.
    while (pos < text.size()) {
        size_t hit = text.find(separator, pos);
        if (hit == Bytes::npos) {
            list.push_back(text.substr(pos));
            break;
        }
        list.push_back(text.substr(pos, hit - pos));
        pos = hit + separator.size();
    }
    return list;
}

std::optional<int32_t> TextToInt(const Bytes& text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i == text.size())
        return std::nullopt;

    bool hex = false;
    if (text[i] == '$' || text[i] == 'x' || text[i] == 'X') {
        hex = true;
        ++i;
    } else if (text[i] == '0' && i + 1 < text.size() &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }

    if (hex) {
        if (i == text.size())
            return std::nullopt;
        uint64_t v = 0;
        for (; i < text.size(); ++i) {
            if (!IsHexDigit(text[i]))
                return std::nullopt;
            v = v * 16 + static_cast<uint64_t>(HexDigitValue(text[i]));
            // Testing after each digit keeps v far from overflowing 64 bits, however long the
            // text, and lets leading zeros pass.
            if (v > 0xFFFFFFFFull)
                return std::nullopt;
        }
        return static_cast<int32_t>(static_cast<uint32_t>(v));
    }

    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        v = v * 10 + (text[i] - '0');
        // The limit is one above INT32_MAX so that "-2147483648" gets through; the sign is applied
        // later, and the range test below then refuses the positive 2147483648.
        if (v > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        v = -v;
    if (v > INT32_MAX || v < INT32_MIN)
        return std::nullopt;
    return static_cast<int32_t>(v);
}

} // namespace zel
