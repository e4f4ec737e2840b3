/*
 * Writes traffic events to a capture file through libpcap, using a handle without a device that
 * only supplies link type and snap length. A null FDumper means the file is closed for good,
 * whether it never opened or a flush failed. FMutex guards FDumper and FError; the destructor
 * takes no lock, so no other thread may still be using the object.
 */
#include "records/PcapWriter.h"

#include <pcap/pcap.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace zel::commission {

PcapWriter::PcapWriter(const QString& path) : FPath(path) {
    FPcap = pcap_open_dead(kLinkType, kSnapLength);
    if (!FPcap) {
        FError = path + ": libpcap could not start";
        return;
    }
    FDumper = pcap_dump_open(FPcap, path.toLocal8Bit().constData());
    if (!FDumper) {
        FError = path + ": " + QString::fromLocal8Bit(pcap_geterr(FPcap));
        return;
    }
    const std::lock_guard lock(FMutex);
    FlushLocked(); // the header: a file that cannot take it is known before the first frame
}

bool PcapWriter::IsOpen() const {
    const std::lock_guard lock(FMutex);
    return FDumper != nullptr;
}

QString PcapWriter::Error() const {
    const std::lock_guard lock(FMutex);
    return FError;
}

bool PcapWriter::FlushLocked() {
    if (pcap_dump_flush(FDumper) == 0)
        return true;
    // Read before the close below, which can change errno.
    FError = FPath + ": " + QString::fromLocal8Bit(std::strerror(errno));
    pcap_dump_close(FDumper); // its own flush fails again; nothing more is written
    FDumper = nullptr;
    return false;
}

PcapWriter::~PcapWriter() {
    if (FDumper)
        pcap_dump_close(FDumper);
    if (FPcap)
        pcap_close(FPcap);
}

bool PcapWriter::Write(const TrafficEvent& event, uint8_t bus) {
    using namespace std::chrono;
    Bytes packet(kPseudoHeader, '\0');
    packet[0] = static_cast<char>(
        (event.direction == TrafficEvent::Direction::Received ? kReceived : 0) |
        (event.kind == TrafficEvent::Kind::Stray ? kStray : 0) | (event.late ? kLate : 0));
    packet[1] = static_cast<char>(bus);
    // Leaves room for the pseudo-header, so the packet never exceeds kSnapLength: at most 65533
    // bytes of the event are kept.
    packet += event.bytes.substr(0, kSnapLength - kPseudoHeader);
    const auto us = duration_cast<microseconds>(event.wall.time_since_epoch()).count();
    pcap_pkthdr header{};
    header.ts.tv_sec = static_cast<time_t>(us / 1000000);
    header.ts.tv_usec = static_cast<suseconds_t>(us % 1000000);
    header.caplen = header.len = static_cast<bpf_u_int32>(packet.size());
    const std::lock_guard lock(FMutex);
    if (!FDumper)
        return false;
    // pcap_dump reports no error, so the flush after it is what reveals a failed write.
    pcap_dump(reinterpret_cast<u_char*>(FDumper), &header,
              reinterpret_cast<const u_char*>(packet.data()));
    return FlushLocked();
}

} // namespace zel::commission
