#pragma once
// Which readers of a site a profile would change, known before anything is sent: each reader's
// block as last read, planned as an apply plans it.

#include "engine/SiteState.h"
#include "reader/Apply.h"

#include <set>

namespace zel::commission {

struct ProfileReach {
    int change = 0;  // an apply would write them
    int same = 0;    // they hold the profile already
    int unknown = 0; // not read, or written by somebody since: an apply reads them first
    int Total() const { return change + same + unknown; }
};

// `profile` as the apply would write it (exposure results taken out when they are kept).
ProfileReach ReachOf(const SiteState& state, const std::set<SiteKey>& readers,
                     const Profile& profile, const ApplySettings& settings);

} // namespace zel::commission
