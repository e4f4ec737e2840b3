#pragma once
// Capture files: every frame and stray run of bytes as one pcap packet (link type USER0) behind
// a two-byte pseudo-header. Written through SaveStream: each packet reaches the temporary file
// beside the target as it comes (a crash leaves it readable there), and the capture replaces the
// target only on Close, whole. Safe to share between the threads of several buses.
//
// Pseudo-header: byte 0 flags (bit 0: received from the reader, else sent to it; bit 1: stray
// bytes that never became a frame), byte 1 the bus (0 for the first -p). Then the bytes as they
// went over the line. The timestamp is the wall-clock time of the event.

#include "protocol/TrafficEvent.h"
#include "files/SaveStream.h"

#include <QString>

#include <cstdint>
#include <mutex>

namespace zel::commission {

class PcapWriter {
public:
    static constexpr int kLinkType = 147; // DLT_USER0
    static constexpr uint8_t kReceived = 0x01;
    static constexpr uint8_t kStray = 0x02;
    static constexpr uint8_t kLate = 0x04; // a whole frame that answered no request
    static constexpr size_t kPseudoHeader = 2;
    static constexpr int kSnapLength = 65535;

    // Starts the capture and writes its header; IsOpen tells whether that worked, Error why not.
    explicit PcapWriter(const QString& path);
    // Closes, as Close does, when Close was not called.
    ~PcapWriter();
    PcapWriter(const PcapWriter&) = delete;
    PcapWriter& operator=(const PcapWriter&) = delete;

    bool IsOpen() const;
    QString Error() const;
    // False when the packet could not be written (a full disk): Error says why, later packets
    // are dropped and Close keeps the old file.
    bool Write(const TrafficEvent& event, uint8_t bus = 0);
    // Puts the capture in place. Empty on success, else why ("PATH: cause"); the target is
    // then as it was.
    QString Close();

private:
    SaveStream FFile;
    bool FClosed = false;
    QString FCloseError;
    mutable std::mutex FMutex;
};

} // namespace zel::commission
