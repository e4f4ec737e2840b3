/*
 * Sorts readers by what an apply would do to them, from their last read blocks, sending nothing.
 * Only a fresh block is planned; without one the reader counts as unknown.
 */
#include "engine/ProfileReach.h"

namespace zel::commission {

ProfileReach ReachOf(const SiteState& state, const std::set<SiteKey>& readers,
                     const Profile& profile, const ApplySettings& settings) {
    ProfileReach reach;
    for (const SiteKey& key : readers) {
        const SiteReader* r = state.Reader(key.bus, key.number);
        if (!r || !r->Fresh())
            ++reach.unknown;
        else if (PlannedChanges(*r->block, profile, settings).empty())
            ++reach.same;
        else
            ++reach.change;
    }
    return reach;
}

} // namespace zel::commission
