#pragma once
// One simulated reader: its number, model group, parameter block and exposure result, and the
// reply it gives to a request with its faults applied. Pure: the bus does the sending.

#include "helpers/ByteStr.h"
#include "protocol/Frame.h"
#include "protocol/ReaderCommands.h"
#include "sim/ReaderConfig.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>

namespace zel::sim {

// A reply as it is to leave the reader.
struct Reply {
    Bytes bytes;          // garbage prefix, frame, extra suffix
    uint32_t delayMs = 0; // after the request has been received
    size_t chunk = 0;     // > 0: leaves in pieces of this many bytes...
    uint32_t gapMs = 0;   // ...this far apart
    uint32_t paceUs = 0;  // > 0: leaves byte by byte, this many microseconds apart
    int dropAfter = -1;   // >= 0: the connection is dropped after this many bytes
    bool silent = false;  // built but withheld
};

// The fields of a request frame (address, command, length), with the frame's verdict.
frame::Body RequestFields(const Bytes& request);

class SimReader {
public:
    static constexpr uint16_t kDefaultBrightness = 350;
    static constexpr uint16_t kDefaultGain = 28;
    static constexpr uint8_t kRefused = 0x00;
    static constexpr uint8_t kOversizeFill = 0xEE;
    static constexpr uint8_t kForeignFill = 0x5A;
    static constexpr uint32_t kChaosLateMs = 150; // past the tool's limit
    static constexpr int kNoiseMaxBytes = 4;      // a burst of line noise: 1 to this many bytes

    using Params = std::array<uint8_t, reader::kParamsSize>;

    explicit SimReader(const ReaderConfig& config);

    int Number() const { return FNumber; }
    // Requests to this number reach the reader: its own, and another where a fault says so.
    bool AnswersTo(int address) const;
    Model GetModel() const { return FModel; }
    // Its replies share the line with those of other readers at its number.
    bool Collides() const { return FFaults.collide; }
    Params& Block() { return FParams; }
    const Params& Block() const { return FParams; }
    void SetFaults(const Faults& faults);
    void SetExposureResult(uint16_t brightness, uint16_t gain);
    const std::map<std::string, int>& FaultCounts() const { return FFaultCounts; }
    int CorruptedStores() const { return FCorrupted; }

    // The answer to a whole, intact request frame; none when it is not addressed to this
    // reader or asks for a command this reader does not answer.
    std::optional<Reply> Answer(const Bytes& request, uint32_t exposureDelayMs);

    // Layout type 2, the window's defaults, and unmapped words that differ from each other and
    // from those of every other reader number.
    static Params DefaultParams(int number = 1);

private:
    // What the line does to one reply, drawn before it is built.
    struct LineDraw {
        bool lost = false;
        int64_t corruptBit = -1; // counted from the first byte after the header, wrapping
        uint32_t jitterMs = 0;
        Bytes noise;
    };
    LineDraw DrawLine();
    bool Chance(double share);
    std::optional<Bytes> Respond(uint8_t command, const Bytes& payload, const Faults& f);
    Faults ChaosFaults(uint8_t command);
    static Bytes Foreign(Bytes payload);
    Bytes Renumber(const Bytes& payload);
    Bytes Scan() const;
    Faults FaultsForNextReply();
    Reply Shape(uint8_t command, Bytes payload, const Faults& f, int address, const LineDraw& line);

    int FNumber;
    int FOldNumber = -1; // before the last renumbering
    Bytes FLastFrame;    // the last reply frame sent
    std::map<std::string, int> FFaultCounts;
    int FCorrupted = 0;
    Model FModel;
    Faults FFaults;
    std::mt19937 FRandom;
    Params FParams;
    uint16_t FBrightness = kDefaultBrightness;
    uint16_t FGain = kDefaultGain;
};

} // namespace zel::sim
