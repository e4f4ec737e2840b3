/*
 * Maps a link's failure code to a fixed English phrase with one switch. The phrases are string
 * literals, so callers may keep the pointer and must not free it.
 */
#include "comm/LinkCode.h"

namespace zel {

const char* LinkCodeText(int32_t code) {
    // The switch runs over a plain int32_t, so the compiler does not point out an enumerator
    // without a case: a new LinkCode needs its phrase added here by hand.
    switch (code) {
    case kLinkOk:
        return "no failure";
    case kLinkBadNumber:
        return "a number in the connection text is not valid, or fields are missing";
    case kLinkBadKind:
        return "unknown link kind";
    case kLinkNoFreeSlot:
        return "all 255 links are in use";
    case kLinkSerialOpenFailed:
        return "the serial port could not be opened";
    case kLinkTcpStartFailed:
        return "the TCP connection could not be started";
    case kLinkHoldsSerial:
        return "the link already holds a serial port";
    case kLinkHoldsUdp:
        return "the link already holds a UDP socket";
    case kLinkHoldsTcp:
        return "the link already holds a TCP connection";
    case kLinkSerialWriteFailed:
        return "writing to the serial port failed";
    case kLinkUdpSendFailed:
        return "sending the UDP datagram failed";
    case kLinkTcpSendFailed:
        return "sending on the TCP connection failed";
    case kLinkComPortRefused:
        return "the converter does not hold the serial line asked for";
    default:
        return "unknown link code";
    }
}

} // namespace zel
