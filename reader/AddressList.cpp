#include "reader/AddressList.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace zel::commission {

namespace {

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// A reader number in decimal, 1-255.
std::optional<int> ToReader(const std::string& text) {
    int v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || p != end || v < kFirstReader || v > kLastReader)
        return std::nullopt;
    return v;
}

} // namespace

std::optional<std::vector<int>> ParseAddressList(const std::string& text, std::string& error) {
    if (Trim(text) == "all") {
        std::vector<int> every(kLastReader);
        for (int i = 0; i < kLastReader; ++i)
            every[i] = i + 1;
        return every;
    }
    std::set<int> numbers;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string piece = Trim(text.substr(start, comma - start));
        start = comma + 1;
        const size_t dash = piece.find('-');
        const auto first = ToReader(piece.substr(0, dash));
        const auto last = dash == std::string::npos ? first : ToReader(piece.substr(dash + 1));
        if (!first || !last || *last < *first) {
            error = "'" + piece + "' is not a reader number or range (1-255, e.g. 3 or 1-10)";
            return std::nullopt;
        }
        for (int n = *first; n <= *last; ++n)
            numbers.insert(n);
    }
    return std::vector<int>(numbers.begin(), numbers.end());
}

} // namespace zel::commission
