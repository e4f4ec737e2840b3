#pragma once
// The verdicts on a reply, left in the link manager's last error after each reply or part of one.

#include <cstdint>

namespace zel {

enum ReplyCode : int32_t {
    kReplyAccepted = 0,
    kReplyTooShort = 1,       // a body of fewer than 5 bytes
    kReplyIncomplete = 2,     // header or trailer missing, or the length field disagrees
    kReplyBadChecksum = 3,    // the XOR does not match
    kReplyUnknownCommand = 4, // a command the reader set does not list
    // A parameter block of another size than the block's. Ours, not the protocol's: kept clear
    // of every link code, which share the one last error with the codes above.
    kReplyWrongSize = 100,
};

// The verdict in words; "unknown reply code" for anything else.
const char* ReplyCodeText(int32_t code);

} // namespace zel
