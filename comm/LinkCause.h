#pragma once
// Why a link's transport failed or went down, in words: the one table every face uses, so that a
// refused or lost link is never shown as a bare errno value.

#include "helpers/ByteStr.h"

#include <cstdint>

namespace zel {

// From this on a code is no errno value: its cause is "network error".
constexpr int32_t kLargestErrno = 999;

// The cause TComm keeps as its DownCode (an errno value) in words: "connection refused",
// "connection reset by the converter". 0 is "not connected".
Bytes LinkCauseText(int32_t downCode);

// A link's socket-error line as TComm reports it ("[TCP] 127.0.0.1:4600, 104") with the cause in
// words after it ("[TCP] 127.0.0.1:4600, 104: connection reset by the converter"); any other
// line comes back as it is.
Bytes WithCauseWords(const Bytes& errorLine);

} // namespace zel
