#pragma once
// Byte strings and the text helpers every layer shares. Pure functions: no state, no I/O.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zel {

// Any byte values, explicit length. Wire data and the window's texts use the same type.
using Bytes = std::string;
using StrList = std::vector<Bytes>;

void ReverseBytes(void* area, int n);
uint16_t BytesToWordBE(const void* p);
int HexDigitValue(char c);
Bytes HexTextToBytes(const Bytes& text);
Bytes BytesToHexText(const void* p, int n, const Bytes& separator);
inline Bytes BytesToHexText(const Bytes& b, const Bytes& separator = {}) {
    return BytesToHexText(b.data(), static_cast<int>(b.size()), separator);
}
Bytes BytesFromMemory(const void* p, int n);
bool IsDigitsOnly(const Bytes& text);
// Appends the pieces of text between separators to list; an empty separator leaves it untouched.
StrList SplitText(const Bytes& text, const Bytes& separator, StrList list = {});

// The one rule for numbers typed as text: leading spaces, then [+-]decimal or $/x/X/0x/0X hex,
// nothing after. Decimal must fit int32; hex must fit 32 bits (and wraps into int32).
std::optional<int32_t> TextToInt(const Bytes& text);

} // namespace zel
