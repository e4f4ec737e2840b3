/*
 * Maps a port verdict to an exit code. Permission verdicts are tested before the switch, whose
 * default turns every verdict without a case into PortUnreachable.
 */
#include "cli/ExitCode.h"

namespace zel::cli {

using V = commission::PortVerdict;

ExitCode ExitCodeOf(V verdict) {
    if (commission::IsPermissionVerdict(verdict))
        return ExitCode::PermissionDenied;
    switch (verdict) {
    case V::Ok:
        return ExitCode::Ok;
    case V::Busy:
        return ExitCode::PortBusy;
    case V::NoAnswer:
        return ExitCode::NoReader;
    default:
        return ExitCode::PortUnreachable;
    }
}

} // namespace zel::cli
