#pragma once
// A host name looked up while the caller's thread keeps pumping events: the name server may take
// seconds, and a window must stay live meanwhile (a click on Disconnect is handled).

#include "ports/PortSpec.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace zel::commission {

// How long a name server has to answer before the name counts as not resolving.
constexpr uint32_t kHostLookupLimitMs = 5000;

// Empty when `host` is an address or a name that resolves, or when `given up` says so while it
// waits; else why, in words ("'bus-a.invalid' does not resolve: Host not found"). Pumps events
// while it waits, at most `limitMs`.
QString LookUpHost(const QString& host, const std::function<bool()>& givenUp = {},
                   uint32_t limitMs = kHostLookupLimitMs);

// ResolvePort for a thread that must stay live: the lookup pumps events while it waits, at most
// `limitMs`. False, with why, when the host does not resolve.
bool ResolvePortLive(PortSpec& port, QString& error, uint32_t limitMs = kHostLookupLimitMs);

} // namespace zel::commission
