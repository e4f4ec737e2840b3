#pragma once
// Backups: what readers held, whole, so that a site can be brought back exactly. A JSON file
// {"format": "zel-backup", "schemaVersion": 1, "createdAt", "tool", "operator", "site",
// "buses", "readers": [{"bus", "reader", "model", "layoutType", "block", "parameters"}]}; the
// block is all 64 bytes in hex, the words no setting names included, and the settings by name
// are there for people and must agree with it.

#include "reader/Backup.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace zel::commission {

inline constexpr const char* kBackupFormat = "zel-backup";
inline constexpr int kBackupSchemaVersion = 1;
// A full site (255 readers on each of many buses) is a few MiB; anything past this is not one.
inline constexpr qint64 kMaxBackupBytes = 32 * 1024 * 1024;

QByteArray BackupJson(const Backup& backup);

// Nothing, with error naming the offending key, when the bytes are not a backup this version
// reads: cut short, a newer schema version, unknown or missing keys, a key or a reader given
// twice, a block that is not 128 hex digits, settings or a layout type that disagree with the
// block. LoadBackup reads only a regular file of at most kMaxBackupBytes.
std::optional<Backup> ParseBackup(const QByteArray& bytes, QString& error);
// `why` says it without the path; LoadBackup's error begins with it.
std::optional<Backup> ReadBackupFile(const QString& path, QString& why);
std::optional<Backup> LoadBackup(const QString& path, QString& error);

// Written whole beside the path, flushed to the disk and renamed over it, the directory
// flushed too: once this returns empty the backup survives a crash or a kill. Else why.
QString WriteBackup(const QString& path, const Backup& backup);

} // namespace zel::commission
