#pragma once
// What both windows remember of where the user went: the buses used last, most recent first and
// each bus once however it was spelled, and per kind of file the folder its dialog used last.
// Kept in the settings file, read afresh on each call so that both windows share it; with no
// file, kept for as long as the object lives.

#include "ports/PortSpec.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace zel {

enum class FileKind { Profile, Backup, Report, Capture, Plan, Schedule };
inline constexpr int kFileKindCount = 6;
// "profiles", "backups": the kind's key in the settings file.
const char* FileKindName(FileKind kind);

class RecentPlaces {
public:
    static constexpr int kMaxBuses = 10;

    explicit RecentPlaces(QString settingsFile);

    // Most recent first.
    QStringList Buses() const;
    // `port` goes first, by the name it was given now; an earlier entry for the same bus goes.
    void UsedBus(const commission::PortSpec& port);

    // The folder a dialog for `kind` used last, while it still exists; else `fallback`.
    QString Folder(FileKind kind, const QString& fallback = {}) const;
    // `fileName` in that folder, for a save dialog's first choice.
    QString StartPath(FileKind kind, const QString& fileName, const QString& fallback = {}) const;
    // A file of `kind` was opened or saved at `path`: its folder is the next dialog's.
    void UsedFile(FileKind kind, const QString& path);

private:
    QString FFile;
    QStringList FBuses; // without a file
    QMap<QString, QString> FFolders;
};

} // namespace zel
