#pragma once
// The site's buses, in the order added, each once however spelled.

#include "ports/PortSpec.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zel::commission {

class BusList {
public:
    // Empty when added; else why not (`port` is a bus on the list already, however spelled).
    QString Add(const PortSpec& port);
    bool Remove(const QString& label);
    const std::vector<PortSpec>& Ports() const { return FPorts; }
    bool Empty() const { return FPorts.empty(); }
    QStringList Labels() const;
    std::optional<PortSpec> PortOf(const QString& label) const;
    // The label of the listed bus that `port` reaches, or empty.
    QString ListedAs(const PortSpec& port) const;

private:
    std::vector<PortSpec> FPorts;
};

// The bus `label` names (a name that does not resolve fails when it is opened); nothing, with
// why, when it is no bus.
std::optional<PortSpec> BusNamed(const QString& label, QString& why);

} // namespace zel::commission
