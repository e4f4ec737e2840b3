/*
 * Maps each verdict to a string literal, so the returned pointer stays valid for the whole run and
 * is not to be freed; numbers outside the enum take the default branch.
 */
#include "protocol/ReplyCode.h"

namespace zel {

const char* ReplyCodeText(int32_t code) {
    switch (code) {
    case kReplyAccepted:
        return "reply accepted";
    case kReplyTooShort:
        return "reply too short";
    case kReplyIncomplete:
        return "reply incomplete, or its length disagrees with its size";
    case kReplyBadChecksum:
        return "reply checksum mismatch";
    case kReplyUnknownCommand:
        return "reply of an unknown command";
    case kReplyWrongSize:
        return "reply of the wrong size";
    default:
        return "unknown reply code";
    }
}

} // namespace zel
