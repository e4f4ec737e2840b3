// The far ends of the UDP end-to-end test, each run inside a network namespace of its own:
//   udp_link_side link HOST PORT
//     opens the link "UDP,HOST,PORT,PORT", probes reader 1 and reads its parameters, then asks
//     reader 9 (absent) and reports which datagram ended the wait;
//   udp_link_side send FROMHOST FROMPORT TOHOST TOPORT HEX
//     sends one datagram from that address and port, shared with whoever else has it bound.
// Results go to stdout, one line each, for the test to read.
#include "comm/EventPump.h"
#include "helpers/ByteStr.h"
#include "protocol/TZEL.h"

#include <QCoreApplication>

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

using namespace zel;

namespace {

constexpr uint8_t kPresentReader = 1;
constexpr uint8_t kAbsentReader = 9;
constexpr uint32_t kStrayWaitMs = 5000; // the test sends its datagrams within this time
constexpr uint32_t kSettleMs = 300;     // for a datagram that would arrive late

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

int Link(int argc, char** argv, const std::string& host, const std::string& port) {
    QCoreApplication app(argc, argv);
    TZEL zel;
    const int32_t slot = zel.OpenLink("UDP," + host + "," + port + "," + port, 1);
    Say("open " + std::to_string(slot > 0) + " error " + std::to_string(zel.FLastError));
    if (slot <= 0)
        return 1;
    Say("probe " + std::to_string(zel.PingT(kPresentReader)));
    zel.SetTarget(kPresentReader);
    zel.ReadParams();
    Say("read " + std::to_string(zel.Responded()) + " type " + std::to_string(zel.FType));

    const int32_t before = zel.FRxFrames;
    zel.SendCommand(kAbsentReader, reader::cmdPingT, {});
    Say("waiting");
    zel.WaitReply(kStrayWaitMs);
    const bool timedOut = zel.TimedOut();
    const int address = zel.FHdrAddress;
    // Time passes on purpose: nothing is awaited, a late datagram must not be accepted.
    WaitUntil([] { return false; }, kSettleMs);
    Say("accepted " + std::to_string(zel.FRxFrames - before) + " address " +
        std::to_string(address) + " timedout " + std::to_string(timedOut));
    return 0;
}

bool FillAddress(sockaddr_in& a, const char* host, const char* port) {
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(std::atoi(port)));
    return ::inet_pton(AF_INET, host, &a.sin_addr) == 1;
}

int Send(char** argv) {
    sockaddr_in from{}, to{};
    if (!FillAddress(from, argv[2], argv[3]) || !FillAddress(to, argv[4], argv[5]))
        return 2;
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
        std::perror("bind");
        return 1;
    }
    const Bytes datagram = HexTextToBytes(argv[6]);
    const ssize_t n = ::sendto(fd, datagram.data(), datagram.size(), 0,
                               reinterpret_cast<sockaddr*>(&to), sizeof to);
    ::close(fd);
    Say("sent " + std::to_string(n));
    return n == static_cast<ssize_t>(datagram.size()) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "link" && argc == 4)
        return Link(argc, argv, argv[2], argv[3]);
    if (mode == "send" && argc == 7)
        return Send(argv);
    std::fprintf(stderr, "usage: %s link HOST PORT | send FROMHOST FROMPORT TOHOST TOPORT HEX\n",
                 argv[0]);
    return 2;
}
