#pragma once
// Several readers answering one request on one half-duplex line: each reply starts after its
// own delay, and where two overlap the line holds the wired AND of their bytes (a driver that
// sends a 0 wins), which the receiver reads as garbage. Replies that do not overlap stay apart.
// Pure.

#include "sim/SimReader.h"

#include <chrono>
#include <vector>

namespace zel::sim {

// The replies as the line carries them, in the order they begin. Silent replies take no part;
// a merged reply leaves whole (not split) at the first one's delay.
std::vector<Reply> ShareLine(std::vector<Reply> replies, std::chrono::nanoseconds byteTime);

// `later` laid over `first` from byte `offset` on: ANDed where both send, either alone elsewhere.
Bytes Overlay(const Bytes& first, const Bytes& later, size_t offset);

} // namespace zel::sim
