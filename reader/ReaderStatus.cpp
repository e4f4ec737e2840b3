/*
 * Turns the status and verification enums into short texts and back, so that code passes enums
 * around and text appears only where something is shown or stored. Each enum has one table that
 * serves both directions by a linear search, which keeps a name and its reverse lookup in step.
 * The functions hold no state.
 */
#include "reader/ReaderStatus.h"

#include <array>
#include <utility>

namespace zel::commission {

namespace {

// A status added to the enum needs a row here too: without one it is named "failed" and no text
// leads back to it. Texts must stay distinct, since the reverse lookup returns the first match.
constexpr std::array kStatusNames{
    std::pair{ReaderStatus::Absent, "absent"},
    std::pair{ReaderStatus::Found, "found"},
    std::pair{ReaderStatus::Read, "read"},
    std::pair{ReaderStatus::Failed, "failed"},
    std::pair{ReaderStatus::Unchanged, "unchanged"},
    std::pair{ReaderStatus::Differs, "differs"},
    std::pair{ReaderStatus::Written, "written"},
    std::pair{ReaderStatus::Mismatch, "mismatch"},
    std::pair{ReaderStatus::NotDone, "not done"},
    std::pair{ReaderStatus::NotReached, "not reached"},
    std::pair{ReaderStatus::Queued, "queued"},
    std::pair{ReaderStatus::Writing, "writing"},
    std::pair{ReaderStatus::Renumbered, "renumbered"},
    std::pair{ReaderStatus::Assigned, "assigned"},
    std::pair{ReaderStatus::Refused, "refused"},
    std::pair{ReaderStatus::Measured, "measured"},
};

constexpr std::array kVerificationNames{
    std::pair{Verification::None, ""},
    std::pair{Verification::NotNeeded, "not needed"},
    std::pair{Verification::Verified, "verified"},
    std::pair{Verification::Mismatch, "mismatch"},
    std::pair{Verification::NotDone, "not done"},
};

} // namespace

const char* ReaderStatusName(ReaderStatus status) {
    for (const auto& [s, name] : kStatusNames)
        if (s == status)
            return name;
    return "failed";
}

// The match is exact and case-sensitive: "not done" gives NotDone, "Not done" gives nothing.
std::optional<ReaderStatus> ReaderStatusFromName(const QString& name) {
    for (const auto& [s, text] : kStatusNames)
        if (name == QLatin1String(text))
            return s;
    return std::nullopt;
}

// Mismatch is not done although a write took place, because the reader was read back holding
// something else.
bool StatusDone(ReaderStatus status) {
    return status == ReaderStatus::Written || status == ReaderStatus::Unchanged ||
           status == ReaderStatus::Renumbered || status == ReaderStatus::Assigned;
}

const char* VerificationName(Verification verification) {
    for (const auto& [v, name] : kVerificationNames)
        if (v == verification)
            return name;
    return "";
}

std::optional<Verification> VerificationFromName(const QString& name) {
    for (const auto& [v, text] : kVerificationNames)
        if (name == QLatin1String(text))
            return v;
    return std::nullopt;
}

} // namespace zel::commission
