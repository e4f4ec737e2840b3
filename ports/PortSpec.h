#pragma once
// A bus as the user names it (-p): COMn, a serial device path, or a TCP address.

#include <QString>

#include <optional>

namespace zel::commission {

struct PortSpec {
    enum class Kind { Com, Device, Tcp };
    Kind kind = Kind::Com;
    QString label;      // as typed, to name the bus in rows
    QString connection; // the link manager's connection string
    QString device;     // serial kinds: the device the link will open
};

// "COM1", "/dev/ttyUSB0", "host:port", "[::1]:port", "tcp://host:port"; the line is always
// 9600 8N2. Nothing, with error set, for anything else.
std::optional<PortSpec> ParsePort(const QString& text, QString& error);

// Whether two ports reach one bus: the same host and port (with tcp:// or without), or the same
// serial device however it is named (COMn, a symlink, a by-id link).
bool SameBus(const PortSpec& a, const PortSpec& b);

} // namespace zel::commission
