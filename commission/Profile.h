#pragma once
// Profiles: the settings one reader should have, by name, in a small JSON file
// {"format": "zel-profile", "schemaVersion": 1, "createdAt", "source", "parameters"}.
// A missing setting is left as the reader has it; the reader number is never part of one.

#include "commission/Settings.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace zel::commission {

inline constexpr const char* kProfileFormat = "zel-profile";
inline constexpr int kProfileSchemaVersion = 1;

struct Profile {
    std::vector<SettingChange> settings; // in field order
    QString createdAt;
    int sourceReader = 0;
    QString sourceModel;
    QString sha256; // of the file as read, hex
};

// Nothing, with error naming the offending key, when the file is not a profile this version
// reads: unknown keys or settings, values out of range, a newer schema version.
std::optional<Profile> ParseProfile(const QByteArray& bytes, QString& error);
std::optional<Profile> LoadProfile(const QString& path, QString& error);

// A profile holding every setting of the block, taken from reader `reader` of model `model`.
QByteArray ProfileJson(const Block& block, int reader, const QString& model,
                       const QString& createdAt);

// A profile holding exactly `settings` (the others left as a reader has them); the source is
// left out for reader 0, its model when empty.
QByteArray ProfileJson(const std::vector<SettingChange>& settings, int reader, const QString& model,
                       const QString& createdAt);

// The settings the profile changes on a reader holding `have`; advanced settings only when
// `advanced` is set.
std::vector<Difference> ProfileDifferences(const Block& have, const Profile& profile,
                                           bool advanced);
Block WithDifferences(Block block, const std::vector<Difference>& differences);

// UTC, seconds, ISO 8601: 2026-01-31T12:00:00Z.
QString UtcNow();

} // namespace zel::commission
