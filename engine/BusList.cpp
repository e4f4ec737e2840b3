/*
 * Holds the site's buses as parsed ports in a vector and answers look-ups by walking it. Add
 * compares by SameBus, while Remove and PortOf want the exact label stored, so a bus spelled
 * differently first goes through ListedAs to get the label they know. BusNamed turns a label into
 * a port that Add can take.
 */
#include "engine/BusList.h"

#include "ports/HostLookup.h"

#include <algorithm>

namespace zel::commission {

QString BusList::Add(const PortSpec& port) {
    for (const PortSpec& p : FPorts)
        if (SameBus(p, port))
            return QStringLiteral("%1 and %2 are the same bus; give each bus once")
                .arg(p.label, port.label);
    FPorts.push_back(port);
    return {};
}

bool BusList::Remove(const QString& label) {
    const auto at = std::find_if(FPorts.begin(), FPorts.end(),
                                 [&](const PortSpec& p) { return p.label == label; });
    if (at == FPorts.end())
        return false;
    FPorts.erase(at);
    return true;
}

QStringList BusList::Labels() const {
    QStringList out;
    for (const PortSpec& p : FPorts)
        out << p.label;
    return out;
}

std::optional<PortSpec> BusList::PortOf(const QString& label) const {
    for (const PortSpec& p : FPorts)
        if (p.label == label)
            return p;
    return std::nullopt;
}

QString BusList::ListedAs(const PortSpec& port) const {
    for (const PortSpec& p : FPorts)
        if (p.label == port.label || SameBus(p, port))
            return p.label;
    return {};
}

std::optional<PortSpec> BusNamed(const QString& label, QString& why) {
    QString error;
    auto port = ParsePort(label, error);
    if (!port) {
        why = "'" + label + "' is no bus: " + error;
        return std::nullopt;
    }
    // The outcome is not looked at: a label that parsed yields its port either way.
    ResolvePortLive(*port, error);
    return port;
}

} // namespace zel::commission
