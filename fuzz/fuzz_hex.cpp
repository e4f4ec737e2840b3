// Hex text and byte strings convert into each other without loss; splitting and joining agree.

#include "helpers/ByteStr.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace zel;

namespace {
void Check(bool ok) {
    if (!ok)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Bytes input(reinterpret_cast<const char*>(data), size);

    Bytes digits;
    for (char c : input)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Clearing the lowest bit drops an unpaired last digit, as HexTextToBytes does: "ABC" leaves
    // "AB".
    digits.resize(digits.size() & ~size_t{1});
    const Bytes bytes = HexTextToBytes(input);
    Check(bytes.size() * 2 == digits.size());
    Check(BytesToHexText(bytes) == digits);

    for (const char* sep : {"", " ", ", ", "-"}) {
        const Bytes text = BytesToHexText(input, sep);
        // The separator follows each byte, the last included, hence one separator length per byte.
        Check(text.size() == input.size() * (std::strlen(sep) + 2));
        // None of these separators holds a hex digit, so the reader skips them.
        Check(HexTextToBytes(text) == input);
    }

    const StrList pieces = SplitText(input, ",");
    Bytes joined;
    for (size_t i = 0; i < pieces.size(); ++i)
        joined += (i ? "," : "") + pieces[i];
    // SplitText gives no empty piece after a final separator: "a," yields only "a", so the comma
    // is added back before comparing.
    Check(joined == input || joined + "," == input);
    return 0;
}
