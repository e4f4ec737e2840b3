/*
 * Writes bus traffic to a capture file, each packet led by a small header with flags and the bus
 * number. If the constructor fails, FError says why and Write does nothing.
 */
#include "commission/PcapWriter.h"

#include <pcap/pcap.h>

#include <chrono>

namespace zel::commission {

PcapWriter::PcapWriter(const QString& path) {
    FPcap = pcap_open_dead(kLinkType, kSnapLength);
    if (!FPcap) {
        FError = path + ": libpcap could not start";
        return;
    }
    FDumper = pcap_dump_open(FPcap, path.toLocal8Bit().constData());
    if (!FDumper)
        FError = path + ": " + QString::fromLocal8Bit(pcap_geterr(FPcap));
}

PcapWriter::~PcapWriter() {
    if (FDumper)
        pcap_dump_close(FDumper);
    if (FPcap)
        pcap_close(FPcap);
}

void PcapWriter::Write(const TrafficEvent& event, uint8_t bus) {
    using namespace std::chrono;
    Bytes packet(kPseudoHeader, '\0');
    packet[0] = static_cast<char>(
        (event.direction == TrafficEvent::Direction::Received ? kReceived : 0) |
        (event.kind == TrafficEvent::Kind::Stray ? kStray : 0) | (event.late ? kLate : 0));
    packet[1] = static_cast<char>(bus);
    // Cut so that header and data together stay within kSnapLength.
    packet += event.bytes.substr(0, kSnapLength - kPseudoHeader);
    const auto us = duration_cast<microseconds>(event.wall.time_since_epoch()).count();
    pcap_pkthdr header{};
    // Split into seconds and the rest: 1500000 µs becomes 1 s and 500000 µs.
    header.ts.tv_sec = static_cast<time_t>(us / 1000000);
    header.ts.tv_usec = static_cast<suseconds_t>(us % 1000000);
    header.caplen = header.len = static_cast<bpf_u_int32>(packet.size());
    // The packet is built before locking; the lock keeps records from different threads whole.
    const std::lock_guard lock(FMutex);
    if (!FDumper)
        return;
    pcap_dump(reinterpret_cast<u_char*>(FDumper), &header,
              reinterpret_cast<const u_char*>(packet.data()));
    // Flushed per record, so packets already written survive if the program ends abruptly.
    pcap_dump_flush(FDumper);
}

} // namespace zel::commission
