#include "journal/ConnectionLock.h"

#include "ports/HostLookup.h"
#include "ports/PortSpec.h"

namespace zel::commission {

QString ConnectionLock::Take(const QString& port, QString& note) {
    Release();
    QString error;
    std::optional<PortSpec> bus = ParsePort(port.trimmed(), error);
    if (!bus) // "host,port,greeting": the bus is host and port
        bus = ParsePort(port.trimmed().section(',', 0, 1), error);
    if (!bus)
        return {};
    // A name that does not resolve is locked as it is written; the connect then fails anyway.
    ResolvePortLive(*bus, error);
    const QString held = FLock.Take(LockName(*bus), QString::fromLatin1(kHolder));
    if (held.isEmpty())
        return {};
    if (FLock.InUse())
        return held;
    note = bus->label + ": no lock: " + held;
    return {};
}

} // namespace zel::commission
