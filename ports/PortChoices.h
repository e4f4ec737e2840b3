#pragma once
// The devices the user chose for COM entries, kept in the settings file by their stable names
// so that a choice survives re-plugging. $ZEL_COMn still wins over a choice.

#include <QString>

#include <map>

namespace zel::commission {

using PortChoices = std::map<int, QString>; // COM number -> device

// Where the programs keep their settings: $XDG_CONFIG_HOME/zel-setup/zel-setup.conf.
QString DefaultSettingsFile();

// Nothing from a missing, unreadable or corrupt file; values that are no device path are
// left out.
PortChoices LoadPortChoices(const QString& file);
// True when the file was written.
bool SavePortChoices(const QString& file, const PortChoices& choices);
// Makes the choices the ones COMn uses (TPortMap), forgetting earlier ones.
void ApplyPortChoices(const PortChoices& choices);

} // namespace zel::commission
