#pragma once
// Gathers what the diagnosis reads: the device node, this process's and the account's groups,
// which processes hold the device, whether brltty or ModemManager runs. Reads only; the one
// open it makes is closed at once and changes no line setting.

#include "ports/PortDiagnosis.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zel::commission {

// `existingPorts` names the ports that do exist, for the fix of a missing one.
PortFacts ObservePort(const QString& path, QStringList existingPorts);

// Processes with the device open, as far as this user may look into /proc.
std::vector<PortHolder> FindHolders(const QString& path);

// A process of that name (as /proc/PID/comm gives it) runs.
bool ProcessRunning(const QString& name);

// USB serial adapters that brltty claims (CH340, CP210x), plugged in but without a serial
// device, as "1a86:7523 (CH340)"; `usbDevices` is where the kernel lists USB devices.
QStringList ClaimedAdapters(const QString& usbDevices = QStringLiteral("/sys/bus/usb/devices"));

} // namespace zel::commission
