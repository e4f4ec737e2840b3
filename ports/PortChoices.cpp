/*
 * Carries the COM-to-device choices between an INI file, a map in memory and TPortMap. Loading and
 * saving leave TPortMap alone, so a loaded or changed map takes effect only after
 * ApplyPortChoices.
 */
#include "ports/PortChoices.h"

#include "comm/PortMap.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace zel::commission {

namespace {

constexpr int kMaxCom = 255;
const QString kGroup = QStringLiteral("ports");

} // namespace

QString DefaultSettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/zel-setup/zel-setup.conf");
}

PortChoices LoadPortChoices(const QString& file) {
    PortChoices out;
    const QSettings s(file, QSettings::IniFormat);
    if (s.status() != QSettings::NoError)
        return out;
    for (int n = 1; n <= kMaxCom; ++n) {
        const QVariant v = s.value(kGroup + QStringLiteral("/COM%1").arg(n));
        // An INI value with an unquoted comma is read as a string list, not a string, and is
        // dropped here.
        const QString device = v.typeId() == QMetaType::QString ? v.toString() : QString();
        if (device.startsWith('/'))
            out[n] = device;
    }
    return out;
}

bool SavePortChoices(const QString& file, const PortChoices& choices) {
    QSettings s(file, QSettings::IniFormat);
    // Clears the whole group first, or entries for COM numbers no longer in choices would stay in
    // the file.
    s.remove(kGroup);
    for (const auto& [n, device] : choices)
        s.setValue(kGroup + QStringLiteral("/COM%1").arg(n), device);
    // setValue only changes memory; the write happens here, so status must be read afterwards.
    s.sync();
    return s.status() == QSettings::NoError;
}

void ApplyPortChoices(const PortChoices& choices) {
    TPortMap::Clear();
    for (const auto& [n, device] : choices)
        TPortMap::Set(static_cast<uint16_t>(n), QFile::encodeName(device).toStdString());
}

} // namespace zel::commission
