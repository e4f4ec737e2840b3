#pragma once
// Capture files: every frame and stray run of bytes as one pcap packet (link type USER0) behind
// a two-byte pseudo-header, flushed as it is written so that a crash leaves what was written
// readable. Safe to share between the threads of several buses.
//
// Pseudo-header: byte 0 flags (bit 0: received from the reader, else sent to it; bit 1: stray
// bytes that never became a frame), byte 1 the bus (0 for the first -p). Then the bytes as they
// went over the line. The timestamp is the wall-clock time of the event.

#include "protocol/TrafficEvent.h"

#include <QString>

#include <cstdint>
#include <mutex>

struct pcap;
struct pcap_dumper;

namespace zel::commission {

class PcapWriter {
public:
    static constexpr int kLinkType = 147; // DLT_USER0
    static constexpr uint8_t kReceived = 0x01;
    static constexpr uint8_t kStray = 0x02;
    static constexpr uint8_t kLate = 0x04; // a whole frame that answered no request
    static constexpr size_t kPseudoHeader = 2;
    static constexpr int kSnapLength = 65535;

    // Creates (or empties) the file and writes its header through; IsOpen tells whether that
    // worked, Error why not.
    explicit PcapWriter(const QString& path);
    ~PcapWriter();
    PcapWriter(const PcapWriter&) = delete;
    PcapWriter& operator=(const PcapWriter&) = delete;

    bool IsOpen() const;
    QString Error() const;
    // False when the packet could not be written (a full disk, /dev/full): the file is closed
    // then, Error says why, and later packets are dropped.
    bool Write(const TrafficEvent& event, uint8_t bus = 0);

private:
    // With FMutex held: flushes, and on failure records why and closes the file.
    bool FlushLocked();

    QString FPath;
    pcap* FPcap = nullptr;
    pcap_dumper* FDumper = nullptr;
    QString FError;
    mutable std::mutex FMutex;
};

} // namespace zel::commission
