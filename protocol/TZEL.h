#pragma once
// The reader object: probes, the 64-byte parameter block, renumbering and auto exposure.

#include "protocol/TPacketMach.h"

#include <array>
#include <cstdint>

namespace zel {

class TZEL : public TPacketMach {
public:
    enum Command : uint8_t {
        cmdPingT = 0x88,
        cmdPing = 0x49,
        cmdReadParams = 0xF0,
        cmdWriteParams = 0xF1,
        cmdSetReaderNo = 0x35,
        cmdAutoExposure = 0xF2,
    };
    static constexpr uint32_t kPingMs = 500;
    static constexpr uint32_t kReadParamsMs = 1000;
    static constexpr uint32_t kWriteParamsMs = 10000;
    static constexpr uint32_t kSetReaderNoMs = 1000;
    static constexpr uint32_t kAutoExposureMs = 20000;
    static constexpr int16_t kLayoutType = 2;
    static constexpr size_t kParamsSize = 64;
    static constexpr size_t kScanSize = 8;

    TZEL();

    bool PingT(uint8_t reader);
    bool PingStd(uint8_t reader);
    void ReadParams();
    void WriteParams();
    void SetReaderNo(int32_t number);
    void AutoExposure();
    // The last exchange's answer came in time and passed both acceptance stages.
    bool Responded();

    void FrameReceived(const Bytes& body, int32_t len) override;

    // Little-endian words of the blocks, as the reader holds them.
    uint16_t ParamWord(size_t offset) const { return Word(FParams.data(), offset); }
    void SetParamWord(size_t offset, uint16_t value);
    uint16_t ScanWord(size_t offset) const { return Word(FScan.data(), offset); }

    int16_t FType = 1;
    std::array<uint8_t, kParamsSize> FParams{};
    std::array<uint8_t, kScanSize> FScan{};
    uint8_t FResult = 0;
    // The last auto exposure stored a whole scan block (an empty or short reply does not).
    bool FScanComplete = false;
    // Changes whenever FParams is cleared by a read or filled by a reply: a block taken from a
    // read is still that read's block while this is unchanged.
    uint32_t FParamsSerial = 0;

private:
    bool Ping(uint8_t reader, uint8_t command);
    static uint16_t Word(const uint8_t* block, size_t offset) {
        return static_cast<uint16_t>(block[offset] | (block[offset + 1] << 8));
    }
};

// The payload of a renumbering: as many low-order bytes of the number as it has decimal digits.
Bytes ReaderNoPayload(int32_t number);

} // namespace zel
