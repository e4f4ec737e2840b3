/*
 * Works out what a receiver sees when several replies share a line. ShareLine sorts them by delay
 * and folds each into the last one on the line if it starts before that one ends; Overlay merges
 * the bytes.
 */
#include "sim/SharedLine.h"

#include <algorithm>

namespace zel::sim {

Bytes Overlay(const Bytes& first, const Bytes& later, size_t offset) {
    Bytes out = first;
    // FF leaves the other side of an AND unchanged, so bytes past the end of `first` come out as
    // `later` sent them.
    if (out.size() < offset + later.size())
        out.resize(offset + later.size(), '\xFF'); // an idle line is high
    for (size_t i = 0; i < later.size(); ++i)
        out[offset + i] = static_cast<char>(out[offset + i] & later[i]);
    return out;
}

std::vector<Reply> ShareLine(std::vector<Reply> replies, std::chrono::nanoseconds byteTime) {
    std::erase_if(replies, [](const Reply& r) { return r.silent; });
    std::stable_sort(replies.begin(), replies.end(),
                     [](const Reply& a, const Reply& b) { return a.delayMs < b.delayMs; });
    std::vector<Reply> line;
    for (Reply& r : replies) {
        if (!line.empty()) {
            Reply& on = line.back();
            const auto gap = std::chrono::milliseconds(r.delayMs - on.delayMs);
            // Rounded down to whole bytes: with 2 ms a byte, a 5 ms gap gives offset 2, which hits
            // a 3-byte reply but not a 2-byte one.
            const auto offset = static_cast<size_t>(gap / byteTime);
            if (offset < on.bytes.size()) {
                on.bytes = Overlay(on.bytes, r.bytes, offset);
                on.chunk = 0;
                continue;
            }
        }
        line.push_back(std::move(r));
    }
    return line;
}

} // namespace zel::sim
