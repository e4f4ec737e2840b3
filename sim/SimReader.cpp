/*
 * Plays one reader on the bus: takes a request frame and returns the bytes and timing of its
 * reply, with the configured faults worked in. Answer checks the address, settles this reply's
 * faults, draws what the line does, lets Respond act on the reader's state, and has Shape build
 * the frame. The random draws share one generator seeded by SetFaults, so their order must stay
 * fixed for a seed to repeat a run. The parameter block, the current and previous numbers and the
 * last frame carry over between requests.
 */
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
// Larger than the highest offset, 62, so two readers' ranges never overlap. Reader 255 ends at
// 0xA500 + 64 * 254 + 62 = 0xE4BE, still within 16 bits.
constexpr uint16_t kUnmappedReaderStep = 64;

// Word offsets and the window's default values.
constexpr std::pair<size_t, uint16_t> kDefaults[] = {
    {2, 0},    {6, 5},  {8, 0},   {10, 17}, {12, 200}, {16, 40}, {18, 3},
    {20, 300}, {22, 0}, {24, 40}, {26, 30}, {28, 0},   {30, 0},  {34, 0},
    {36, 1},   {38, 0}, {40, 0},  {42, 0},  {44, 0},
};
// With word 0 and kDefaults these cover each even offset from 0 to 62 exactly once; a newly mapped
// word has to move from here to kDefaults.
constexpr size_t kUnmapped[] = {4, 14, 32, 46, 48, 50, 52, 54, 56, 58, 60, 62};

// Low byte first: 300 (0x012C) is stored as 2C 01. The caller keeps offset + 1 inside the block.
template <size_t N> void PutWord(std::array<uint8_t, N>& block, size_t offset, uint16_t value) {
    block[offset] = static_cast<uint8_t>(value & 0xFF);
    block[offset + 1] = static_cast<uint8_t>(value >> 8);
}

bool CarriesRegion(uint8_t command) {
    return command == cmdReadParams || command == cmdWriteParams || command == cmdSetReaderNo ||
           command == cmdAutoExposure;
}

} // namespace

// Skips the header and trailer by length, without comparing them. The size test comes first
// because the subtraction is unsigned and would wrap on a shorter request.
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

// Reseeding restarts the random sequence, even for an unchanged seed. The block, numbers, last
// frame and fault counts are kept.
void SimReader::SetFaults(const Faults& faults) {
    FFaults = faults;
    FRandom.seed(faults.seed);
}

void SimReader::SetExposureResult(uint16_t brightness, uint16_t gain) {
    FBrightness = brightness;
    FGain = gain;
}

// Reads the configured faults, not those drawn for one reply, so the fault rate has no influence
// on which addresses are heard.
bool SimReader::AnswersTo(int address) const {
    return address == FNumber || (FFaults.keepOld && address == FOldNumber) ||
           address == FFaults.answersFor;
}

std::optional<Reply> SimReader::Answer(const Bytes& request, uint32_t exposureDelayMs) {
    const frame::Body fields = RequestFields(request);
    if (fields.error != 0 || !AnswersTo(fields.address))
        return std::nullopt;
    // Faults are drawn before the command is looked at, so a request that ends up unanswered still
    // advances the generator and, under chaos, a fault count.
    Faults faults = FaultsForNextReply();
    if (FFaults.chaos && faults.chaos)
        faults = ChaosFaults(fields.command);
    const LineDraw line = DrawLine();
    // The reader hears the request and acts on it even when its reply is then lost.
    const auto payload =
        Respond(fields.command, request.substr(frame::kPayloadAt, fields.length), faults);
    if (!payload)
        return std::nullopt;
    // At its old number a reader that kept it answers under that number; elsewhere under its own.
    const int from = fields.address == FOldNumber && FFaults.keepOld ? FOldNumber : FNumber;
    // The sender's number was read after Respond, so an accepted change from 3 to 7 is
    // acknowledged as 7, or as 3 under keepOld.
    Reply reply = Shape(fields.command, *payload, faults, from, line);
    // Replaces only the bytes: the timing and silence from Shape stay, and FLastFrame keeps the
    // frame that was built.
    if (faults.echo)
        reply.bytes = request;
    if (fields.command == cmdAutoExposure)
        reply.delayMs += exposureDelayMs;
    return reply;
}

// An empty payload is still a reply, as for the pings; nullopt means that the reader says nothing
// at all.
std::optional<Bytes> SimReader::Respond(uint8_t command, const Bytes& payload, const Faults& f) {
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
        // Flips the lowest bit of one stored byte but still reports success, so the damage shows
        // only when the block is read back: a stored 200 becomes 201.
        if (f.wrongStore >= 0 && static_cast<size_t>(f.wrongStore) < kParamsSize) {
            FParams[static_cast<size_t>(f.wrongStore)] ^= 0x01;
            ++FCorrupted;
        }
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
    // Starts from the last, most significant byte: 07 00 00 gives 7, while 2C 01 gives 300 and is
    // refused.
    for (size_t i = payload.size(); i-- > 0;)
        number = number << 8 | static_cast<uint8_t>(payload[i]);
    const bool valid = !payload.empty() && payload.size() <= kMaxNumberBytes && number >= 1 &&
                       number <= kMaxNumber;
    if (!valid)
        return Bytes(1, static_cast<char>(kRefused));
    // Setting the current number again must not overwrite the previous one: after 3, 7, 7 the old
    // number is still 3. Only one step is remembered.
    if (number != FNumber)
        FOldNumber = FNumber;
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

// One fault a real bus shows, for this reply. Nothing that costs a write its whole time limit:
// a chaos run has to stay short.
Faults SimReader::ChaosFaults(uint8_t command) {
    // The order must match kNames, which is indexed by these values; kKinds has to stay last as
    // their count.
    enum { BadSum, Split, Silent, Late, Stale, Drop, Foreign, WrongStore, kKinds };
    static const char* const kNames[kKinds] = {"badsum", "split", "silent",  "late",
                                               "stale",  "drop",  "foreign", "wrongstore"};
    Faults one;
    const bool write = command == cmdWriteParams;
    // Unsuitable kinds are swapped, not redrawn, so each reply uses one draw here. Writes thus get
    // Stale in 3 of 8 cases, and other commands get Foreign in 2 of 8, as only a parameter write
    // stores a block to damage.
    int kind = std::uniform_int_distribution<int>(0, kKinds - 1)(FRandom);
    if (write && (kind == Silent || kind == Late))
        kind = Stale;
    if (!write && kind == WrongStore)
        kind = Foreign;
    // Counted after the swap, so the tally names the fault that was chosen in the end.
    ++FFaultCounts[kNames[kind]];
    switch (kind) {
    case BadSum:
        one.badChecksum = true;
        break;
    case Split:
        one.splitChunk = std::uniform_int_distribution<int>(1, 8)(FRandom);
        one.splitGapMs = 2;
        break;
    case Silent:
        one.silent = true;
        break;
    case Late:
        one.delayMs =
            (command == cmdPingT || command == cmdPing ? kPingMs : kReadParamsMs) + kChaosLateMs;
        break;
    case Stale:
        one.stale = true;
        break;
    case Drop:
        // 0 drops the connection before the first byte; no drop at all is -1, the default.
        one.dropAfter = std::uniform_int_distribution<int>(0, 12)(FRandom);
        break;
    case Foreign:
        one.foreignFirst = true;
        break;
    default:
        one.wrongStore = std::uniform_int_distribution<int>(0, kParamsSize - 1)(FRandom);
        break;
    }
    return one;
}

bool SimReader::Chance(double share) {
    // A share of 0 returns before drawing and leaves the generator untouched; a share of 1 hits
    // every time, as the draw stays below 1.
    return share > 0 && std::uniform_real_distribution<double>(0.0, 1.0)(FRandom) < share;
}

// Drawn only for the line faults that are set, so that the other faults' draws from the same
// seed stay as they were.
SimReader::LineDraw SimReader::DrawLine() {
    // Taken from the configured faults, so loss, corruption, jitter and noise strike regardless of
    // the rate that governs the reader's own faults.
    const Faults& f = FFaults;
    LineDraw d;
    d.lost = Chance(f.loss);
    // The frame's length is not known yet, so this draws from a wide range and Shape wraps it onto
    // the frame.
    if (Chance(f.corrupt))
        d.corruptBit = std::uniform_int_distribution<int64_t>(0, 1 << 20)(FRandom);
    if (f.jitterMs > 0)
        d.jitterMs = std::uniform_int_distribution<uint32_t>(0, f.jitterMs)(FRandom);
    if (Chance(f.noise)) {
        const int n = std::uniform_int_distribution<int>(1, kNoiseMaxBytes)(FRandom);
        for (int i = 0; i < n; ++i)
            d.noise += static_cast<char>(std::uniform_int_distribution<int>(0, 255)(FRandom));
    }
    return d;
}

Faults SimReader::FaultsForNextReply() {
    const Faults& f = FFaults;
    // A rate of 1 or more is decided without a draw, and so is 0; only rates in between use the
    // generator.
    bool faulty = f.rate >= 1.0;
    if (!faulty && f.rate > 0.0)
        faulty = std::uniform_real_distribution<double>(0.0, 1.0)(FRandom) < f.rate;
    if (!faulty)
        return Faults{};
    if (f.chaos) {
        Faults marked = f;
        marked.chaos = true; // Answer picks the one fault
        return marked;
    }
    if (!f.mixed)
        return f;
    // Starts from the defaults, so in mixed mode a faulty reply has just one of these three,
    // equally likely, and other configured faults are left out.
    Faults one;
    switch (std::uniform_int_distribution<int>(0, 2)(FRandom)) {
    case 0:
        one.badChecksum = true;
        break;
    case 1:
        // Falls back to single bytes when no piece size is configured, since 0 would mean no
        // split.
        one.splitChunk = f.splitChunk > 0 ? f.splitChunk : 1;
        one.splitGapMs = f.splitGapMs;
        break;
    default:
        one.silent = true;
    }
    return one;
}

// What another reader would answer to the same request: a block like this one's but with its
// own exposure and unmapped words, or the same acknowledgement.
Bytes SimReader::Foreign(Bytes payload) {
    // Only a payload the size of the parameter block is altered. Byte 12 is the low half of its
    // word, so the default 200 (0x00C8) reads as 90 (0x005A).
    if (payload.size() == kParamsSize) {
        payload[12] = static_cast<char>(kForeignFill); // EXP_BRIGHTNESS
        payload[46] = payload[47] = static_cast<char>(kForeignFill);
    }
    return payload;
}

Reply SimReader::Shape(uint8_t command, Bytes payload, const Faults& f, int address,
                       const LineDraw& line) {
    // Payload faults come before the frame is built, so its length and checksum agree with the
    // altered payload. Cutting follows padding, so a short size wins when both are set.
    if (f.oversize > 0 && CarriesRegion(command))
        payload.append(static_cast<size_t>(f.oversize), static_cast<char>(kOversizeFill));
    if (f.shortBlock >= 0 && command == cmdReadParams &&
        payload.size() > static_cast<size_t>(f.shortBlock))
        payload.resize(static_cast<size_t>(f.shortBlock));
    if (f.shortScan >= 0 && command == cmdAutoExposure &&
        payload.size() > static_cast<size_t>(f.shortScan))
        payload.resize(static_cast<size_t>(f.shortScan));
    const uint8_t sent = f.wrongCommand >= 0 ? static_cast<uint8_t>(f.wrongCommand) : command;
    Bytes frameBytes = frame::Build(static_cast<uint8_t>(address), sent, payload);
    // Inverts the byte just before the trailer; XOR with 0xFF always changes it.
    if (f.badChecksum)
        frameBytes[frameBytes.size() - frame::kTrailer.size() - 1] ^= static_cast<char>(0xFF);
    Bytes before = f.garbagePrefix;
    // Must be read before FLastFrame is overwritten below, or the reply would be preceded by
    // itself. Before the first reply it adds nothing.
    if (f.stale)
        before += FLastFrame;
    // The next number, wrapping from 255 to 1, so it is never the reader's own.
    if (f.foreignFirst)
        before += frame::Build(static_cast<uint8_t>(FNumber % 255 + 1), command, Foreign(payload));
    FLastFrame = frameBytes; // as the reader sent it: the line corrupts what follows
    if (line.corruptBit >= 0) {
        // Header and trailer are left out, so the damage falls between them. With 10 bytes
        // covered, bit 100 is byte 100 / 8 % 10 = 2, bit 100 % 8 = 4.
        const size_t covered = frameBytes.size() - frame::kHeader.size() - frame::kTrailer.size();
        const auto bit = static_cast<size_t>(line.corruptBit);
        frameBytes[frame::kHeader.size() + bit / 8 % covered] ^= static_cast<char>(1 << bit % 8);
    }
    Reply reply;
    reply.bytes = line.noise + before + frameBytes + f.extraSuffix;
    reply.delayMs = f.delayMs + line.jitterMs;
    reply.chunk = f.splitChunk > 0 ? static_cast<size_t>(f.splitChunk) : 0;
    reply.gapMs = f.splitGapMs;
    reply.paceUs = f.paceUs;
    reply.dropAfter = f.dropAfter;
    reply.silent = f.silent || line.lost;
    // The copy needs chunk and gapMs for itself, so a split reply is not doubled. With twiceMs 5,
    // a 20-byte reply becomes 40 bytes in two pieces of 20, 5 ms apart.
    if (f.twiceMs >= 0 && reply.chunk == 0) {
        // The copy as a second piece of the same reply, the gap between them.
        reply.chunk = reply.bytes.size();
        reply.gapMs = static_cast<uint32_t>(f.twiceMs);
        reply.bytes += reply.bytes;
    }
    return reply;
}

} // namespace zel::sim
