/*
 * Turns traffic events into pcap records and hands them to a SaveStream, after a file header
 * written by the constructor. Write builds its record from local data and takes the mutex just to
 * append it, so threads do not wait on each other's formatting and records do not interleave.
 * Close commits once and ends writing.
 */
#include "files/PcapWriter.h"

#include <chrono>

namespace zel::commission {

namespace {

constexpr uint32_t kMagic = 0xA1B2C3D4; // microsecond timestamps, in the writer's byte order
constexpr uint16_t kVersionMajor = 2;
constexpr uint16_t kVersionMinor = 4;

template <class T> void Put(QByteArray& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

QByteArray FileHeader() {
    QByteArray h;
    Put<uint32_t>(h, kMagic);
    Put<uint16_t>(h, kVersionMajor);
    Put<uint16_t>(h, kVersionMinor);
    Put<int32_t>(h, 0);  // time zone: UTC
    Put<uint32_t>(h, 0); // timestamp accuracy
    Put<uint32_t>(h, PcapWriter::kSnapLength);
    Put<uint32_t>(h, PcapWriter::kLinkType);
    return h;
}

} // namespace

PcapWriter::PcapWriter(const QString& path) : FFile(path) {
    // The header: a file that cannot take it is known before the first frame.
    FFile.Write(FileHeader());
}

PcapWriter::~PcapWriter() {
    // The result is dropped here; a caller that needs to know whether the capture was put in place
    // calls Close first.
    Close();
}

bool PcapWriter::IsOpen() const {
    const std::lock_guard lock(FMutex);
    return !FClosed && FFile.Ok();
}

QString PcapWriter::Error() const {
    const std::lock_guard lock(FMutex);
    return FClosed ? FCloseError : FFile.Error();
}

bool PcapWriter::Write(const TrafficEvent& event, uint8_t bus) {
    using namespace std::chrono;
    Bytes packet(kPseudoHeader, '\0');
    // A late frame received from the reader gives 0x01 | 0x04 = 0x05.
    packet[0] = static_cast<char>(
        (event.direction == TrafficEvent::Direction::Received ? kReceived : 0) |
        (event.kind == TrafficEvent::Kind::Stray ? kStray : 0) | (event.late ? kLate : 0));
    packet[1] = static_cast<char>(bus);
    // The pseudo-header takes two bytes, so at most 65533 of the event's are kept and the packet
    // stays within the snap length.
    packet += event.bytes.substr(0, kSnapLength - kPseudoHeader);
    const auto us = duration_cast<microseconds>(event.wall.time_since_epoch()).count();
    QByteArray record;
    Put<uint32_t>(record, static_cast<uint32_t>(us / 1000000));
    Put<uint32_t>(record, static_cast<uint32_t>(us % 1000000));
    Put<uint32_t>(record, static_cast<uint32_t>(packet.size())); // captured
    Put<uint32_t>(record, static_cast<uint32_t>(packet.size())); // on the line
    record.append(packet.data(), static_cast<qsizetype>(packet.size()));
    const std::lock_guard lock(FMutex);
    return !FClosed && FFile.Write(record);
}

QString PcapWriter::Close() {
    const std::lock_guard lock(FMutex);
    // Later calls, the destructor's included, return the result of the first commit instead of
    // committing again.
    if (!FClosed) {
        FClosed = true;
        FCloseError = FFile.Commit();
    }
    return FCloseError;
}

} // namespace zel::commission
