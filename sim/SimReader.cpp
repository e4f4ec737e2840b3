#include "sim/SimReader.h"

#include "protocol/Frame.h"

#include <algorithm>
#include <utility>

namespace zel::sim {

using namespace reader;

namespace {

constexpr size_t kMaxNumberBytes = 3;
constexpr int kMaxNumber = 255;
// + 64 * (reader - 1) + offset: a different value in every unmapped word of every reader, so a
// block written to the wrong reader shows.
constexpr uint16_t kUnmappedMark = 0xA500;
constexpr uint16_t kUnmappedReaderStep = 64;

// Word offsets and the window's default values.
constexpr std::pair<size_t, uint16_t> kDefaults[] = {
    {2, 0},    {6, 5},  {8, 0},   {10, 17}, {12, 200}, {16, 40}, {18, 3},
    {20, 300}, {22, 0}, {24, 40}, {26, 30}, {28, 0},   {30, 0},  {34, 0},
    {36, 1},   {38, 0}, {40, 0},  {42, 0},  {44, 0},
};
constexpr size_t kUnmapped[] = {4, 14, 32, 46, 48, 50, 52, 54, 56, 58, 60, 62};

template <size_t N> void PutWord(std::array<uint8_t, N>& block, size_t offset, uint16_t value) {
    block[offset] = static_cast<uint8_t>(value & 0xFF);
    block[offset + 1] = static_cast<uint8_t>(value >> 8);
}

bool CarriesRegion(uint8_t command) {
    return command == cmdReadParams || command == cmdWriteParams || command == cmdSetReaderNo ||
           command == cmdAutoExposure;
}

} // namespace

frame::Body RequestFields(const Bytes& request) {
    const size_t marks = frame::kHeader.size() + frame::kTrailer.size();
    if (request.size() < marks)
        return frame::CheckBody({});
    return frame::CheckBody(request.substr(frame::kHeader.size(), request.size() - marks));
}

SimReader::SimReader(const ReaderConfig& config)
    : FNumber(config.number), FModel(config.model), FParams(DefaultParams(config.number)) {
    SetFaults(config.faults);
}

SimReader::Params SimReader::DefaultParams(int number) {
    Params block{};
    PutWord(block, 0, kLayoutType);
    for (const auto& [offset, value] : kDefaults)
        PutWord(block, offset, value);
    for (size_t offset : kUnmapped)
        PutWord(block, offset,
                static_cast<uint16_t>(kUnmappedMark + kUnmappedReaderStep * (number - 1) + offset));
    return block;
}

void SimReader::SetFaults(const Faults& faults) {
    FFaults = faults;
    FRandom.seed(faults.seed);
}

void SimReader::SetExposureResult(uint16_t brightness, uint16_t gain) {
    FBrightness = brightness;
    FGain = gain;
}

std::optional<Reply> SimReader::Answer(const Bytes& request, uint32_t exposureDelayMs) {
    const frame::Body fields = RequestFields(request);
    if (fields.error != 0 || fields.address != FNumber)
        return std::nullopt;
    const auto payload = Respond(fields.command, request.substr(frame::kPayloadAt, fields.length));
    if (!payload)
        return std::nullopt;
    const Faults faults = FaultsForNextReply();
    Reply reply = Shape(fields.command, *payload, faults);
    if (faults.echo)
        reply.bytes = request;
    if (fields.command == cmdAutoExposure)
        reply.delayMs += exposureDelayMs;
    return reply;
}

std::optional<Bytes> SimReader::Respond(uint8_t command, const Bytes& payload) {
    switch (command) {
    case cmdPingT:
        return FModel != Model::PingStd ? std::optional<Bytes>(Bytes()) : std::nullopt;
    case cmdPing:
        return FModel != Model::PingT ? std::optional<Bytes>(Bytes()) : std::nullopt;
    case cmdReadParams:
        return BytesFromMemory(FParams.data(), kParamsSize);
    case cmdWriteParams:
        if (payload.size() != kParamsSize)
            return Bytes(1, static_cast<char>(kRefused));
        std::copy(payload.begin(), payload.end(), FParams.begin());
        if (FFaults.wrongStore >= 0 && static_cast<size_t>(FFaults.wrongStore) < kParamsSize)
            FParams[static_cast<size_t>(FFaults.wrongStore)] ^= 0x01;
        return Bytes(1, static_cast<char>(kResultAccepted));
    case cmdSetReaderNo:
        return Renumber(payload);
    case cmdAutoExposure:
        return Scan();
    default:
        return std::nullopt;
    }
}

// The new number travels as 1 to 3 little-endian bytes.
Bytes SimReader::Renumber(const Bytes& payload) {
    int number = 0;
    for (size_t i = payload.size(); i-- > 0;)
        number = number << 8 | static_cast<uint8_t>(payload[i]);
    const bool valid = !payload.empty() && payload.size() <= kMaxNumberBytes && number >= 1 &&
                       number <= kMaxNumber;
    if (!valid)
        return Bytes(1, static_cast<char>(kRefused));
    FNumber = number;
    return Bytes(1, static_cast<char>(kResultAccepted));
}

Bytes SimReader::Scan() const {
    std::array<uint8_t, kScanSize> block{};
    PutWord(block, 0, kLayoutType);
    PutWord(block, kScanBrightnessAt, FBrightness);
    PutWord(block, kScanGainAt, FGain);
    return BytesFromMemory(block.data(), kScanSize);
}

Faults SimReader::FaultsForNextReply() {
    const Faults& f = FFaults;
    bool faulty = f.rate >= 1.0;
    if (!faulty && f.rate > 0.0)
        faulty = std::uniform_real_distribution<double>(0.0, 1.0)(FRandom) < f.rate;
    if (!faulty)
        return Faults{};
    if (!f.mixed)
        return f;
    Faults one;
    switch (std::uniform_int_distribution<int>(0, 2)(FRandom)) {
    case 0:
        one.badChecksum = true;
        break;
    case 1:
        one.splitChunk = f.splitChunk > 0 ? f.splitChunk : 1;
        one.splitGapMs = f.splitGapMs;
        break;
    default:
        one.silent = true;
    }
    return one;
}

Reply SimReader::Shape(uint8_t command, Bytes payload, const Faults& f) const {
    if (f.oversize > 0 && CarriesRegion(command))
        payload.append(static_cast<size_t>(f.oversize), static_cast<char>(kOversizeFill));
    const uint8_t sent = f.wrongCommand >= 0 ? static_cast<uint8_t>(f.wrongCommand) : command;
    Bytes frameBytes = frame::Build(static_cast<uint8_t>(FNumber), sent, payload);
    if (f.badChecksum)
        frameBytes[frameBytes.size() - frame::kTrailer.size() - 1] ^= static_cast<char>(0xFF);
    Reply reply;
    reply.bytes = f.garbagePrefix + frameBytes + f.extraSuffix;
    reply.delayMs = f.delayMs;
    reply.chunk = f.splitChunk > 0 ? static_cast<size_t>(f.splitChunk) : 0;
    reply.gapMs = f.splitGapMs;
    reply.dropAfter = f.dropAfter;
    reply.silent = f.silent;
    return reply;
}

} // namespace zel::sim
