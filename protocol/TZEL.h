#pragma once
// The reader object: probes, the 64-byte parameter block, renumbering and auto exposure.

#include "protocol/ReaderCommands.h"
#include "protocol/TPacketMach.h"

#include <array>
#include <cstdint>

namespace zel {

class TZEL : public TPacketMach {
public:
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
    std::array<uint8_t, reader::kParamsSize> FParams{};
    std::array<uint8_t, reader::kScanSize> FScan{};
    uint8_t FResult = 0;

    // The last auto exposure stored a whole scan block (an empty or short reply does not).
    bool ScanComplete() const { return FScanComplete; }
    // Changes whenever FParams is cleared by a read or filled by a reply: a block taken from a
    // read is still that read's block while this is unchanged.
    uint32_t ParamsSerial() const { return FParamsSerial; }

private:
    bool FScanComplete = false;
    uint32_t FParamsSerial = 0;
    bool Ping(uint8_t reader, uint8_t command);
    static uint16_t Word(const uint8_t* block, size_t offset) {
        return static_cast<uint16_t>(block[offset] | (block[offset + 1] << 8));
    }
};

// The payload of a renumbering: as many low-order bytes of the number as it has decimal digits.
Bytes ReaderNoPayload(int32_t number);

} // namespace zel
