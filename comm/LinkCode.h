#pragma once
// Failure codes of a link and of the link manager's OpenLink: the values the protocol's callers
// know, held in the int32 last-error fields.

#include <cstdint>

namespace zel {

enum LinkCode : int32_t {
    kLinkOk = 0,
    kLinkBadNumber = 1,         // a number field fails the integer-text rule, or too few fields
    kLinkBadKind = 2,           // the kind is none of the known ones
    kLinkNoFreeSlot = 3,        // all 255 slots hold a link (manager only)
    kLinkSerialOpenFailed = 4,  // the serial port would not open
    kLinkTcpStartFailed = 5,    // the TCP connection could not even start
    kLinkHoldsSerial = 6,       // Open on a link that already holds a serial port
    kLinkHoldsUdp = 7,          // ... a UDP socket
    kLinkHoldsTcp = 8,          // ... a TCP connection
    kLinkSerialWriteFailed = 9, // Send: writing to the serial port failed
    kLinkUdpSendFailed = 10,    // Send: the datagram could not be sent
    kLinkTcpSendFailed = 11,    // Send: the TCP send failed outside the socket layer
    kLinkComPortRefused = 12,   // a converter does not hold the serial line asked for
};

// The code in words, for messages; "unknown link code" for anything else.
const char* LinkCodeText(int32_t code);

} // namespace zel
