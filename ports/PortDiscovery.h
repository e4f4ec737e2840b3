#pragma once
// The serial ports of this machine, as the window and zelctl show them: what udev knows of each
// (through QSerialPortInfo), its stable names under /dev/serial, and which COM entry stands for
// it now. Pseudo-terminals named by $ZEL_COMn or by a stable name are ports too.

#include <QString>
#include <QStringList>

#include <vector>

namespace zel::commission {

struct PortInfo {
    QString path;   // the device node, or for a COM entry's own link the link as named
    QString device; // the node it leads to
    QString byId;   // the stable name under by-id, or empty
    QString byPath; // the stable name under by-path, or empty
    QString driver;
    QString usbId; // "0403:6001", empty when not a USB device
    QString product;
    QString manufacturer;
    QString serialNumber;
    std::vector<int> com; // the COM entries that stand for this device now

    // The name to remember a choice by: it survives re-plugging when there is a by-id one.
    const QString& StableName() const { return byId.isEmpty() ? path : byId; }
};

struct DiscoveryOptions {
    QString serialDir = "/dev/serial";    // holds by-id/ and by-path/
    std::vector<int> comNumbers = {1, 2}; // and every n of a $ZEL_COMn that is set
};

// Sorted by path.
std::vector<PortInfo> DiscoverPorts(const DiscoveryOptions& options = {});
// The paths of the discovered ports.
QStringList PortPaths(const std::vector<PortInfo>& ports);

// What COMn stands for now and why.
struct ComAssignment {
    enum class Source { Environment, Chosen, Default };
    int number = 1;
    QString device;
    Source source = Source::Default;
};
ComAssignment AssignmentOf(int comNumber);

} // namespace zel::commission
