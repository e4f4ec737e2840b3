/*
 * Works out what a profile would change on a reader and builds the block to write.
 * ProfileDifferences gives the changes, and WithDifferences puts them into a copy of the reader's
 * block, so words the profile does not name stay as they were.
 */
#include "reader/Profile.h"

#include <algorithm>

namespace zel::commission {

std::vector<Difference> ProfileDifferences(const Block& have, const Profile& profile,
                                           bool advanced) {
    std::vector<SettingChange> wanted;
    for (const SettingChange& c : profile.settings)
        if (advanced || !c.param->advanced)
            wanted.push_back(c);
    return Differences(have, wanted);
}

std::vector<SettingChange> TakeExposure(Profile& profile) {
    std::vector<SettingChange> taken;
    // The predicate copies each match out before it is erased.
    std::erase_if(profile.settings, [&taken](const SettingChange& c) {
        if (!IsExposureResult(*c.param))
            return false;
        taken.push_back(c);
        return true;
    });
    return taken;
}

Block WithDifferences(Block block, const std::vector<Difference>& differences) {
    for (const Difference& d : differences)
        SetSetting(block, *d.param, d.want);
    return block;
}

} // namespace zel::commission
