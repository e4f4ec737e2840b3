#pragma once
// A bus of simulated readers, served over TCP, UDP or a pseudo-terminal. Runs on the caller's
// Qt event loop, so tests can drive a reader in-process; zel-sim wraps it in a program.

#include "helpers/ByteStr.h"
#include "protocol/ReaderCommands.h"
#include "sim/ReaderConfig.h"
#include "sim/SimTcp.h"
#include "sim/UartLine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zel::sim {

class SimBus {
public:
    SimBus();
    ~SimBus();
    SimBus(const SimBus&) = delete;
    SimBus& operator=(const SimBus&) = delete;

    void AddReader(const ReaderConfig& config);
    // 64 bytes, little-endian words; starts with layout type 2 and the window's defaults.
    std::array<uint8_t, reader::kParamsSize>* Params(int number);
    int ReaderCount() const;
    // True while some reader answers to `number` (renumbering moves a reader).
    bool HasReader(int number) const;
    void SetFaults(int number, const Faults& faults);
    // Brightness and gain that the next auto exposure reports.
    void SetExposureResult(int number, uint16_t brightness, uint16_t gain);
    uint32_t exposureDelayMs = 1500; // how long an auto exposure takes

    // For a chaos run: the faults given out, by kind, and the writes a reader stored with a
    // byte changed (what it holds then is its own doing, not the tool's).
    std::map<std::string, int> FaultCounts() const;
    int CorruptedStores(int number) const;

    // Models 9600 baud 8N2 (11 bits a byte) in both directions on the serial line.
    void SetLineTiming(bool on);
    // The readers' line on the pseudo-terminal, 9600 8N2 unless set: with line timing, replies
    // reach a far end set otherwise garbled, and the line is paced at this speed.
    void SetReaderLine(const LineFormat& line);

    // Transports; each returns false (with ErrorText()) when it cannot start.
    TcpLimits tcpLimits;                                    // read by ListenTcp
    bool ListenTcp(const std::string& host, uint16_t port); // port 0: any free port
    uint16_t TcpPort() const;
    int TcpClientCount() const;
    bool ListenUdp(const std::string& host, uint16_t port, const std::string& peerHost,
                   uint16_t peerPort);
    uint16_t UdpPort() const;
    // Creates a pseudo-terminal; linkPath (optional) becomes a symlink to its device.
    bool OpenPty(const std::string& linkPath = {});
    std::string PtyPath() const;
    // The line the far end set on the pseudo-terminal, as its slave side holds it now.
    std::optional<LineFormat> PtyLine() const;
    std::string ErrorText() const;

    // The well-formed request frames received, in order (for tests); at least the last 10000.
    const std::vector<Bytes>& Requests() const;
    void ClearRequests();

    // One line for each request and what became of it; one for each dropped connection. Under
    // a flood, a burst of lines and then a few a second, with a count of those not shown.
    static constexpr int kLogBurst = 200;
    static constexpr int kLogPerSecond = 20;
    std::function<void(const std::string& line)> onLog;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace zel::sim
