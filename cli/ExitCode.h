#pragma once
// The exit codes of zelctl, as its help and the README list them.

#include "ports/PortDiagnosis.h"

#include <csignal>

namespace zel::cli {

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
    InvalidBackup = 8, // a file zelctl reads, refused the same way
    InvalidPlan = 8,   // a plan or door schedule, refused the same way
    DoorsNotDone = 9,  // plan check: a door of the plan is not done
    // Stopped by a signal after the exchange in progress: 128 + the signal, as shells report it.
    HungUp = 129,      // SIGHUP
    Interrupted = 130, // SIGINT (Ctrl-C)
    Terminated = 143,  // SIGTERM
};

inline int ToInt(ExitCode code) {
    return static_cast<int>(code);
}

// The code of a run stopped by one of the three signals zelctl stops on.
inline ExitCode StopCode(int signal) {
    switch (signal) {
    case SIGHUP:
        return ExitCode::HungUp;
    case SIGTERM:
        return ExitCode::Terminated;
    default:
        return ExitCode::Interrupted;
    }
}

// A port's finding: 6 permission, 7 busy, 4 no reader, 5 the rest.
ExitCode ExitCodeOf(commission::PortVerdict verdict);

inline bool IsStopCode(ExitCode code) {
    return code == ExitCode::HungUp || code == ExitCode::Interrupted ||
           code == ExitCode::Terminated;
}

} // namespace zel::cli
