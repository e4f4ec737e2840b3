#pragma once
// A bus as the user names it (-p): COMn, a serial device path, a TCP address, or a converter's
// address reached with RFC 2217 (the tool sets the converter's serial line).

#include <QString>

#include <optional>

namespace zel::commission {

struct PortSpec {
    enum class Kind { Com, Device, Tcp, Rfc2217 };
    Kind kind = Kind::Com;
    QString label;      // as typed, to name the bus in rows
    QString connection; // the link manager's connection string
    QString device;     // serial kinds: the device the link will open
};

// "COM1", "/dev/ttyUSB0", "host:port", "[::1]:port", "tcp://host:port", "rfc2217://host:port";
// the line is always 9600 8N2. Nothing, with error set, for anything else.
std::optional<PortSpec> ParsePort(const QString& text, QString& error);

// Whether two ports reach one bus: the same host and port (with tcp:// or without; rfc2217://
// is another way in and another bus), or the same serial device however it is named (COMn, a
// symlink, a by-id link).
bool SameBus(const PortSpec& a, const PortSpec& b);

// A bus reached over the network (raw TCP or RFC 2217): no serial device of this machine.
bool IsNetwork(const PortSpec& p);

} // namespace zel::commission
