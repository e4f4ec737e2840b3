#include "records/ConnectionLock.h"

#include "ports/HostLookup.h"
#include "ports/PortSpec.h"

namespace zel::commission {

QString ConnectionLock::Take(const QString& port, QString& note) {
    Release();
    QString error;
    std::optional<PortSpec> spec = ParsePort(port.trimmed(), error);
    if (!spec) // "host,port,greeting": the bus is host and port
        spec = ParsePort(port.trimmed().section(',', 0, 1), error);
    if (!spec)
        return {};
    // A name that does not resolve is locked as it is written; the connect then fails anyway.
    ResolvePortLive(*spec, error);
    const QString identity = spec->identity.isEmpty() ? spec->label : spec->identity;
    const QString held = FLock.Take(identity, QString::fromLatin1(kHolder));
    if (held.isEmpty())
        return {};
    if (FLock.InUse())
        return held;
    note = spec->label + ": no lock: " + held;
    return {};
}

} // namespace zel::commission
