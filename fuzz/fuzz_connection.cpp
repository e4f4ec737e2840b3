// Connection strings as far as a transport would be opened, and the integer-text rule.

#include "comm/TComm.h"
#include "comm/TCommManager.h"
#include "helpers/ByteStr.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace zel;

namespace {

// Aborting is how a broken rule reaches the fuzzer: libFuzzer records the input that made the
// process die.
void Check(bool ok) {
    if (!ok)
        std::abort();
}

// The value must read back as the text did, whatever form it was written in.
void CheckInteger(const Bytes& text) {
    const auto v = TextToInt(text);
    if (!v)
        return;
    size_t i = text.find_first_not_of(' ');
    Check(i != Bytes::npos);
    Bytes rest = text.substr(i);
    bool hex = false;
    if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X') {
        rest.erase(0, 1);
        hex = true;
    } else if (rest.size() > 1 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        rest.erase(0, 2);
        hex = true;
    }
    if (hex) {
        // All-zero digits make the search return npos, which min turns into the text's length,
        // leaving no significant digits. Leading zeros do not count towards the limit of eight.
        const size_t firstSignificant = std::min(rest.find_first_not_of('0'), rest.size());
        Check(!rest.empty() && rest.size() - firstSignificant <= 8);
        // Compared unsigned because large hex wraps: "$FFFFFFFF" is read as -1, which casts back
        // to 4294967295.
        Check(std::stoull(rest, nullptr, 16) == static_cast<uint32_t>(*v));
    } else {
        Check(std::stoll(rest) == *v);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Bytes text(reinterpret_cast<const char*>(data), size);
    CheckInteger(text);

    TConnection c;
    const int32_t code = ParseConnection(text, c);
    Check(code == 0 || code == 1 || code == 2);
    if (code != 0)
        return 0;
    // Indexed by kind, so the range check below must come before the first lookup.
    const size_t needed[] = {4, 3, 2, 0, 5}; // no text names kNoTransport
    Check(c.kind >= TComm::kSerial && c.kind <= TComm::kRfc2217 && c.kind != TComm::kNoTransport);
    Check(c.params.size() >= needed[c.kind]);
    // With the minimum above, this makes the count exact for kinds other than TCP, which may carry
    // up to three.
    Check(c.params.size() <= (c.kind == TComm::kTcp ? 3u : needed[c.kind]));
    for (const Bytes& p : c.params) {
        CheckInteger(p);
        Check(p.find(',') == Bytes::npos);
    }
    if (c.kind == TComm::kTcp || c.kind == TComm::kRfc2217)
        (void)TComm::IsNumericHost(c.params[0]);
    return 0;
}
