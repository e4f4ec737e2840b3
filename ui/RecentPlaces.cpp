/*
 * Remembers bus labels and folders, opening the settings anew in each call and holding no copy of
 * what the file says. UsedBus rebuilds the whole list from what Buses returns, and StartPath
 * builds on Folder. What is read back is checked before use, as the file may have been edited by
 * hand.
 */
#include "ui/RecentPlaces.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <array>

namespace zel {

using commission::PortSpec;

namespace {

const QString kBusesKey = QStringLiteral("recent/buses");
const QString kFolderKey = QStringLiteral("recent/folder/");
constexpr int kMaxTextLength = 1024;

// In the order of FileKind, whose value is the index here. The names are also part of the saved
// keys, so changing one loses the folder stored under it.
constexpr std::array<const char*, kFileKindCount> kFileKindNames{
    "profiles", "backups", "reports", "captures", "plans", "schedules"};

// A remembered name as a bus, comparable with one just used: a serial name resolves to its
// device at once; a host is never looked up here (it may block), so names compare as typed.
std::optional<PortSpec> Parsed(const QString& text) {
    QString error;
    auto port = commission::ParsePort(text, error);
    // The result is not looked at: a serial name that does not resolve is still returned and
    // compared.
    if (port && !commission::IsNetwork(*port))
        commission::ResolvePort(*port, error);
    return port;
}

} // namespace

const char* FileKindName(FileKind kind) {
    return kFileKindNames[static_cast<size_t>(kind)];
}

RecentPlaces::RecentPlaces(QString settingsFile) : FFile(std::move(settingsFile)) {}

QStringList RecentPlaces::Buses() const {
    if (FFile.isEmpty())
        return FBuses;
    const QSettings s(FFile, QSettings::IniFormat);
    QStringList out;
    // The limit counts entries kept, so an empty or overlong one takes no place from those after
    // it.
    for (const QString& bus : s.value(kBusesKey).toStringList())
        if (!bus.isEmpty() && bus.size() <= kMaxTextLength && out.size() < kMaxBuses)
            out << bus;
    return out;
}

void RecentPlaces::UsedBus(const PortSpec& port) {
    QStringList buses{port.label};
    // With A, B, C stored, using B gives B, A, C; with ten other buses stored, the last falls off.
    // An old entry that no longer parses is dropped as well.
    for (const QString& old : Buses()) {
        const auto known = Parsed(old);
        if (known && !commission::SameBus(*known, port) && buses.size() < kMaxBuses)
            buses << old;
    }
    if (FFile.isEmpty()) {
        FBuses = buses;
        return;
    }
    QSettings s(FFile, QSettings::IniFormat);
    s.setValue(kBusesKey, buses);
}

QString RecentPlaces::Folder(FileKind kind, const QString& fallback) const {
    const QString key = kFolderKey + FileKindName(kind);
    // Stays empty when the stored value is missing, overlong or not a single string, which leads
    // to the fallback.
    QString folder;
    if (FFile.isEmpty())
        folder = FFolders.value(key);
    else if (const QVariant v = QSettings(FFile, QSettings::IniFormat).value(key);
             v.typeId() == QMetaType::QString && v.toString().size() <= kMaxTextLength)
        folder = v.toString();
    // Checked at each call and the entry is left alone, so a folder on a removed drive counts
    // again once it is back.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : fallback;
}

QString RecentPlaces::StartPath(FileKind kind, const QString& fileName,
                                const QString& fallback) const {
    const QString folder = Folder(kind, fallback);
    return folder.isEmpty() ? fileName : QDir(folder).filePath(fileName);
}

void RecentPlaces::UsedFile(FileKind kind, const QString& path) {
    const QString key = kFolderKey + FileKindName(kind);
    // Made absolute, so that a relative path still means the same folder when the program next
    // starts elsewhere.
    const QString folder = QFileInfo(path).absolutePath();
    if (FFile.isEmpty()) {
        FFolders[key] = folder;
        return;
    }
    QSettings s(FFile, QSettings::IniFormat);
    s.setValue(key, folder);
}

} // namespace zel
