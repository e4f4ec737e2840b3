#pragma once
// The reader's command set as both sides of the wire know it: command codes, the blocks they
// carry and how long the tool waits for each reply. The reader object and the simulated reader
// both take them from here.

#include <cstddef>
#include <cstdint>

namespace zel::reader {

enum Command : uint8_t {
    cmdPingT = 0x88,
    cmdPing = 0x49,
    cmdReadParams = 0xF0,
    cmdWriteParams = 0xF1,
    cmdSetReaderNo = 0x35,
    cmdAutoExposure = 0xF2,
};

// Reply time limits, before the link's wait factor.
constexpr uint32_t kPingMs = 500;
constexpr uint32_t kReadParamsMs = 1000;
constexpr uint32_t kWriteParamsMs = 10000;
constexpr uint32_t kSetReaderNoMs = 1000;
constexpr uint32_t kAutoExposureMs = 20000;

// The parameter block: 32 little-endian words, word 0 the layout type.
constexpr int16_t kLayoutType = 2;
constexpr size_t kParamsSize = 64;
// The scan block of an auto exposure: layout type, brightness, unmapped, gain.
constexpr size_t kScanSize = 8;
constexpr size_t kScanBrightnessAt = 2;
constexpr size_t kScanGainAt = 6;

// The result byte of a write or renumbering reply that confirms it.
constexpr uint8_t kResultAccepted = 0xFF;

} // namespace zel::reader
