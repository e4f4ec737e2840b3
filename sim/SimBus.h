#pragma once
// A bus of simulated readers, served over TCP, UDP or a pseudo-terminal. Runs on the caller's
// Qt event loop, so tests can drive a reader in-process; zel-sim wraps it in a program.

#include "helpers/ByteStr.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zel::sim {

// Which presence probe a reader answers: 88 only, 49 only, or both.
enum class Model { PingT, PingStd, Both };

// Misbehaviour of one reader, applied to every reply (or to a seeded random share of them).
struct Faults {
    uint32_t delayMs = 0;      // extra delay before the reply leaves
    bool silent = false;       // never answers
    int splitChunk = 0;        // > 0: the reply leaves in chunks of this many bytes...
    uint32_t splitGapMs = 0;   // ...with this gap between them
    bool badChecksum = false;  // flips the checksum byte
    Bytes garbagePrefix;       // bytes sent before the header
    Bytes extraSuffix;         // bytes sent after the trailer
    int wrongCommand = -1;     // 0..255: the reply carries this command byte (checksum fixed up)
    int oversize = 0;          // extra payload bytes on F0/F1/35/F2 replies (length fixed up)
    int dropAfter = -1;        // >= 0: after this many reply bytes the connection is dropped
                               // (TCP: socket closed; pseudo-terminal: master closed)
    double rate = 1.0;         // share of replies that get the faults above (seeded)
    uint32_t seed = 1;
};

struct ReaderConfig {
    int number = 1; // 1..255
    Model model = Model::Both;
    Faults faults;
};

class SimBus {
public:
    SimBus();
    ~SimBus();
    SimBus(const SimBus&) = delete;
    SimBus& operator=(const SimBus&) = delete;

    void AddReader(const ReaderConfig& config);
    // 64 bytes, little-endian words; starts with layout type 2 and the window's defaults.
    std::array<uint8_t, 64>* Params(int number);
    int ReaderCount() const;
    // Current number of the reader first added with `number`, after renumbering.
    bool HasReader(int number) const;
    void SetFaults(int number, const Faults& faults);
    // Brightness and gain that the next auto exposure reports.
    void SetExposureResult(int number, uint16_t brightness, uint16_t gain);
    uint32_t exposureDelayMs = 1500; // how long an auto exposure takes

    // Models 9600 baud 8N2 (11 bits a byte) in both directions on the serial line.
    void SetLineTiming(bool on);

    // Transports; each returns false (with ErrorText()) when it cannot start.
    bool ListenTcp(const std::string& host, uint16_t port); // port 0: any free port
    uint16_t TcpPort() const;
    bool ListenUdp(const std::string& host, uint16_t port, const std::string& peerHost,
                   uint16_t peerPort);
    uint16_t UdpPort() const;
    // Creates a pseudo-terminal; linkPath (optional) becomes a symlink to its device.
    bool OpenPty(const std::string& linkPath = {});
    std::string PtyPath() const;
    std::string ErrorText() const;

    // Every well-formed request frame received, in order (for tests).
    const std::vector<Bytes>& Requests() const;
    void ClearRequests();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace zel::sim
