/*
 * Turns a link's stored error code, or the code at the end of its error line, into words. The
 * table is searched first, the system's own text serves other errno values, and the rest become
 * "network error".
 */
#include "comm/LinkCause.h"

#include <cctype>
#include <cerrno>
#include <cstring>

namespace zel {

namespace {

struct Cause {
    int32_t code;
    const char* words;
};

// errno values a link records (the TCP component's failures, the serial component's hang-up).
constexpr Cause kErrnoCauses[] = {
    {ECONNREFUSED, "connection refused (nothing listens there)"},
    {ECONNRESET, "connection reset by the converter"},
    {EHOSTUNREACH, "host not found"}, // the component's code for a name that does not resolve
    {ENETUNREACH, "network unreachable"},
    {ETIMEDOUT, "connection timed out"},
    {ENODEV, "device gone"},
    {EACCES, "access to the network denied"},
    {EMFILE, "too many open connections"},
    {EADDRINUSE, "local address in use"},
};

} // namespace

Bytes LinkCauseText(int32_t downCode) {
    if (downCode == 0)
        return "not connected";
    for (const Cause& c : kErrnoCauses)
        if (c.code == downCode)
            return c.words;
    // The bound itself is excluded: 998 still goes to strerror, while 999 and negative codes do
    // not.
    if (downCode > 0 && downCode < kLargestErrno) {
        Bytes text = std::strerror(downCode);
        if (!text.empty())
            text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
        return text;
    }
    return "network error";
}

Bytes WithCauseWords(const Bytes& errorLine) {
    const size_t comma = errorLine.rfind(", ");
    if (errorLine.rfind("[", 0) != 0 || comma == Bytes::npos || comma + 2 == errorLine.size())
        return errorLine;
    const Bytes digits = errorLine.substr(comma + 2);
    // Nine digits at most keep std::stoi within int, so it cannot throw.
    if (digits.find_first_not_of("0123456789") != Bytes::npos || digits.size() > 9)
        return errorLine;
    return errorLine + ": " + LinkCauseText(std::stoi(digits));
}

} // namespace zel
