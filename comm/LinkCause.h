#pragma once
// Why a link's transport failed or went down, in words: the one table every face uses, so that a
// refused or lost link is never shown as a bare errno value.

#include "helpers/ByteStr.h"

#include <cstdint>

namespace zel {

// The TCP component's own codes, for socket errors errno has no value for, start here.
constexpr int32_t kFirstOwnSocketCode = 1000;

// The cause TComm keeps in FDownCode (an errno value, or one of the component's own codes) in
// words: "connection refused", "connection reset by the converter". 0 is "not connected".
Bytes LinkCauseText(int32_t downCode);

// A link's socket-error line as TComm reports it ("[TCP] 127.0.0.1:4600, 104") with the cause in
// words after it ("[TCP] 127.0.0.1:4600, 104: connection reset by the converter"); any other
// line comes back as it is.
Bytes WithCauseWords(const Bytes& errorLine);

} // namespace zel
