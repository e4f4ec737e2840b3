#pragma once
// One bus of readers behind one link: the reader operations as the command line needs them,
// each a short sequence of the reader object's commands with the protocol's own time limits.
// An object is used on the thread that made it; each bus of a run has its own.

#include "commission/ExitCode.h"
#include "commission/PortSpec.h"
#include "commission/Settings.h"
#include "protocol/TrafficEvent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zel {
class TZEL;
}

namespace zel::commission {

// Which probe finds a reader: 88 ("KR300T"), 49 ("KR300/KR500"), or 88 then 49 as the window.
enum class ModelChoice { T, Std, Both };
enum class Model { T = 0, Std = 1 };
const char* ModelName(Model model);
const char* ProbeCode(Model model);

inline constexpr uint32_t kProtocolProbeMs = 500;

struct OpenFailure {
    ExitCode code;
    std::string message;
};

struct ProbeHit {
    Model model;
    double rttMs;
};

struct ReadOutcome {
    bool ok = false;
    Block block{};
    std::string error;
};

struct WriteOutcome {
    enum class Status { Written, Mismatch, Failed };
    Status status = Status::Failed;
    Block readBack{};
    std::string error; // Failed: why; Mismatch: the bytes that differ
};

struct RenumberOutcome {
    enum class Status { Renumbered, Occupied, Failed };
    Status status = Status::Failed;
    std::string error; // Occupied, Failed: why
};

struct ExposureOutcome {
    bool ok = false;
    uint16_t brightness = 0, gain = 0;
    std::string error;
};

class ReaderBus {
public:
    explicit ReaderBus(PortSpec port);
    ~ReaderBus();
    ReaderBus(const ReaderBus&) = delete;
    ReaderBus& operator=(const ReaderBus&) = delete;

    const PortSpec& Port() const { return FPort; }
    // Nothing when the link is up; else the exit code that fits and a message.
    std::optional<OpenFailure> Open();

    // The probe that answered within timeoutMs, with the round trip.
    std::optional<ProbeHit> Probe(int reader, ModelChoice choice,
                                  uint32_t timeoutMs = kProtocolProbeMs);
    ReadOutcome Read(int reader);
    // Writes the block, reads it back and compares all 64 bytes.
    WriteOutcome WriteVerified(int reader, const Block& block);
    // Renumbers `reader` to `to` unless some reader already answers at `to` (either probe);
    // confirmed only when `to` answers and `reader` no longer does.
    RenumberOutcome Renumber(int reader, int to, ModelChoice choice);
    ExposureOutcome AutoExposure(int reader);

    // Readers whose answers came after their limit since the last call (a scan probes them
    // again with the protocol's limit), oldest first, each once.
    std::vector<int> TakeLateReaders();
    // Pumps events until nothing has arrived for quietMs, or limitMs have passed: on a
    // half-duplex line no request goes out while a late reply may still be arriving.
    void WaitQuiet(uint32_t quietMs, uint32_t limitMs);
    // How long one byte takes on this bus's line; 0 for a network link.
    uint32_t LineByteUs() const;
    static constexpr uint32_t kSerialByteUs = 1146; // 9600 baud, 8N2: 11 bits

    // Why the link went down since Open (the converter closed, the device vanished), or
    // nothing. Once it has, every operation fails at once without sending.
    std::optional<std::string> LinkLost() const;

    // Frames in hex, both ways (-vv).
    void SetFrameLog(std::function<void(const std::string&)> log);
    // Every frame sent and received, and bytes that never became a frame.
    void SetTraffic(std::function<void(const TrafficEvent&)> sink);
    // Sends nothing: cuts what arrives into frames and stray runs for the traffic sink until
    // `stop` says so. A run that stops mid-frame is let go after kQuietMs of silence.
    void Listen(const std::function<bool()>& stop);
    static constexpr uint32_t kQuietMs = 100;

private:
    bool ProbeWith(int reader, uint8_t command, uint32_t timeoutMs);
    // Some reader answers at the number, to either probe.
    bool AnyAnswers(int reader);
    std::string ReplyProblem(const char* what);
    OpenFailure ClassifySerialFailure() const;

    PortSpec FPort;
    std::unique_ptr<TZEL> FReader;
    std::function<void(const TrafficEvent&)> FTraffic;
    uint32_t FOpenDrops = 0;
    bool FOpened = false;
    std::string FLinkText; // the link's last error text: why it went down
};

} // namespace zel::commission
