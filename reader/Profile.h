#pragma once
// A profile: the settings one reader should have, by name; a setting it does not name is left as
// the reader has it, and the reader number is never part of one. Its file is files/ProfileFile.h.

#include "reader/ParamBlock.h"

#include <QString>

#include <vector>

namespace zel::commission {

struct Profile {
    std::vector<SettingChange> settings; // in field order
    QString createdAt;
    int sourceReader = 0;
    QString sourceModel;
    QString sha256; // of the file as read, hex
};

// The settings the profile changes on a reader holding `have`; advanced settings only when
// `advanced` is set.
std::vector<Difference> ProfileDifferences(const Block& have, const Profile& profile,
                                           bool advanced);
// Takes the exposure results (EXP_BRIGHTNESS, EXP_GAIN) out of the profile and returns them.
std::vector<SettingChange> TakeExposure(Profile& profile);
Block WithDifferences(Block block, const std::vector<Difference>& differences);

} // namespace zel::commission
