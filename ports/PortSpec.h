#pragma once
// A bus as the user names it (-p): COMn, a serial device path, a TCP address, or a converter's
// address reached with RFC 2217 (the tool sets the converter's serial line).

#include <QString>

#include <optional>

class QHostAddress;
template <typename T> class QList;

namespace zel::commission {

struct PortSpec {
    enum class Kind { Com, Device, Tcp, Rfc2217 };
    Kind kind = Kind::Com;
    QString label;      // as typed, to name the bus in rows
    QString connection; // the link manager's connection string
    QString device;     // serial kinds: the device the link will open
    QString host;       // network kinds: the host as typed, without brackets
    int tcpPort = 0;    // network kinds
    // One name for the bus however it was spelled, once ResolvePort has run: "tcp://" and the
    // address the host resolves to, or the serial device's real path.
    QString identity;
};

// "COM1", "/dev/ttyUSB0", "host:port", "host,port", "[::1]:port", "tcp://host:port",
// "rfc2217://host:port" (schemes in any case); the line is always 9600 8N2. Nothing, with error
// set, for anything else: the text and what it should be, in words every face can use
// ("'host': expected COMn, a device path, host:port or host,port").
std::optional<PortSpec> ParsePort(const QString& text, QString& error);

// Sets the port's identity: the scheme and the address its host resolves to (which may block
// while a name server answers: call it off the window's thread) or the device's real path.
// False, with the identity left as the name typed, when the host does not resolve; `error` says
// so.
bool ResolvePort(PortSpec& port, QString& error);
// The identity of a network port whose host is one of `addresses` (an IPv4 one first).
void SetNetworkIdentity(PortSpec& port, const QList<QHostAddress>& addresses);

// The host address and port a network identity names, whatever its scheme: "127.0.0.1:4444",
// "[::1]:4444" (tcp:// and rfc2217:// are two ways into one converter port). Empty for a name
// that is no host and port.
QString EndpointOf(const QString& identity);

// Whether two ports reach one bus: the same identity when both are resolved; else the same
// host and port (with tcp:// or without; rfc2217:// is another way in and another bus), or the
// same serial device however it is named (COMn, a symlink, a by-id link).
bool SameBus(const PortSpec& a, const PortSpec& b);
// The same for two buses as typed or stored ("127.0.0.1:4444", "tcp://127.0.0.1:4444"); the
// texts themselves compared when either is no bus.
bool SameBusText(const QString& a, const QString& b);

// A bus reached over the network (raw TCP or RFC 2217): no serial device of this machine.
bool IsNetwork(const PortSpec& p);

// The one name a bus is locked by: its identity once resolved, else the serial device, else the
// name as typed.
QString LockName(const PortSpec& p);

} // namespace zel::commission
