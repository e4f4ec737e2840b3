#pragma once
// The exit codes of zelctl, as its help and the README list them.

namespace zel::commission {

enum class ExitCode : int {
    Ok = 0,
    SomeFailed = 1,
    Usage = 2,
    Mismatch = 3,
    NoReader = 4,
    PortUnreachable = 5,
    PermissionDenied = 6,
    PortBusy = 7,
    InvalidProfile = 8,
    Interrupted = 130, // 128 + SIGINT, as shells report it
};

inline int ToInt(ExitCode code) {
    return static_cast<int>(code);
}

} // namespace zel::commission
