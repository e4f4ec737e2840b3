#pragma once
// A profile's file: a small JSON file
// {"format": "zel-profile", "schemaVersion": 1, "createdAt", "source", "parameters"}.

#include "reader/Profile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace zel::commission {

inline constexpr const char* kProfileFormat = "zel-profile";
inline constexpr int kProfileSchemaVersion = 1;
// A profile is a few hundred bytes; anything near this is not one.
inline constexpr qint64 kMaxProfileBytes = 1024 * 1024;

// Nothing, with error naming the offending key, when the file is not a profile this version
// reads: unknown keys or settings, a key given twice, values out of range, a newer schema
// version. LoadProfile reads only a regular file of at most kMaxProfileBytes.
std::optional<Profile> ParseProfile(const QByteArray& bytes, QString& error);
std::optional<Profile> LoadProfile(const QString& path, QString& error);

// What a profile saved from a reader holding `block` keeps: every setting within its range (so
// the profile loads), the reader's own exposure result only with `includeExposure`. The
// settings left out for their value are named in `outOfRange`, with value and range.
std::vector<SettingChange> ProfileSettings(const Block& block, bool includeExposure,
                                           QStringList& outOfRange);

// A profile holding exactly `settings` (the others left as a reader has them); the source is
// left out for reader 0, its model when empty.
QByteArray ProfileJson(const std::vector<SettingChange>& settings, int reader, const QString& model,
                       const QString& createdAt);

// UTC, seconds, ISO 8601: 2026-01-31T12:00:00Z.
QString UtcNow();

} // namespace zel::commission
