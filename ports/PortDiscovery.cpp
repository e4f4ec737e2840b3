/*
 * Builds one list of serial ports by merging what Qt reports, the stable links under by-id and
 * by-path, and the COM entries. The canonical device node is the key throughout: DiscoverPorts
 * turns each name into its node and PortFor finds or adds the entry for it. The sources run in a
 * fixed order, because the first one to name a device also fixes its displayed path. AssignmentOf
 * stands apart and tells where a COM number leads and what decided it.
 */
#include "ports/PortDiscovery.h"

#include "comm/PortMap.h"
#include "comm/SerialComponent.h"

#include <QFile>
#include <QSerialPortInfo>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <unistd.h>

extern char** environ;

namespace zel::commission {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxCom = 255;
constexpr const char* kComVariable = "ZEL_COM";

QString Name(const fs::path& path) {
    return QFile::decodeName(path.c_str());
}

fs::path NativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString Canonical(const fs::path& path) {
    std::error_code ec;
    const fs::path p = fs::canonical(path, ec);
    return ec ? QString() : Name(p);
}

// Vendor 0x0403 with product 0x6001 gives "0403:6001"; the zero padding keeps both halves four
// digits wide.
QString UsbId(const QSerialPortInfo& info) {
    if (!info.hasVendorIdentifier() || !info.hasProductIdentifier())
        return {};
    char text[16];
    std::snprintf(text, sizeof text, "%04x:%04x", info.vendorIdentifier(),
                  info.productIdentifier());
    return QString::fromLatin1(text);
}

// The kernel driver behind a tty device, from sysfs.
QString Driver(const QString& device) {
    std::error_code ec;
    // For /dev/ttyUSB0 this reads the link /sys/class/tty/ttyUSB0/device/driver, whose last
    // component is the driver's name. A node without that link gets an empty name.
    const fs::path driver = fs::read_symlink(
        fs::path("/sys/class/tty") / NativePath(device).filename() / "device" / "driver", ec);
    return ec ? QString() : Name(driver.filename());
}

// Stable name (link path) by the device it leads to.
std::map<QString, QString> Links(const fs::path& dir) {
    std::map<QString, QString> out;
    std::error_code ec;
    // A missing folder yields an empty map through ec, and dangling links are skipped. When two
    // links lead to one device, emplace keeps the first one met.
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
        if (const QString device = Canonical(e.path()); !device.isEmpty())
            out.emplace(device, Name(e.path()));
    return out;
}

// The COM numbers to map: the asked ones and every $ZEL_COMn that is set.
std::set<int> ComNumbers(const std::vector<int>& asked) {
    std::set<int> out(asked.begin(), asked.end());
    for (char** e = environ; *e; ++e) {
        // sscanf returns 1 as soon as the number is read, even if no '=' follows, so used > 0 is
        // what proves the '='. "ZEL_COM3=/dev/pts/4" adds 3, while "ZEL_COM3X=..." leaves used at
        // 0 and is skipped.
        int n = 0, used = 0;
        const std::string entry = *e;
        if (entry.starts_with(kComVariable) &&
            std::sscanf(entry.c_str() + std::strlen(kComVariable), "%d=%n", &n, &used) == 1 &&
            used > 0 && n >= 1 && n <= kMaxCom)
            out.insert(n);
    }
    return out;
}

// The path and driver are set only when the entry is new. The returned reference points into the
// vector, so use it before the next call, which may grow the vector and move its elements.
PortInfo& PortFor(std::vector<PortInfo>& ports, const QString& path, const QString& device) {
    const auto it = std::find_if(ports.begin(), ports.end(),
                                 [&](const PortInfo& p) { return p.device == device; });
    if (it != ports.end())
        return *it;
    PortInfo p;
    p.path = path;
    p.device = device;
    p.driver = Driver(device);
    ports.push_back(p);
    return ports.back();
}

} // namespace

std::vector<PortInfo> DiscoverPorts(const DiscoveryOptions& options) {
    std::vector<PortInfo> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        const QString path = info.systemLocation();
        const QString device = Canonical(NativePath(path));
        if (device.isEmpty())
            continue;
        PortInfo& p = PortFor(ports, path, device);
        p.usbId = UsbId(info);
        p.product = info.description();
        p.manufacturer = info.manufacturer();
        p.serialNumber = info.serialNumber();
    }
    const fs::path serialDir = NativePath(options.serialDir);
    const auto byId = Links(serialDir / "by-id");
    const auto byPath = Links(serialDir / "by-path");
    for (const auto& [device, link] : byId)
        PortFor(ports, device, device).byId = link;
    for (const auto& [device, link] : byPath)
        PortFor(ports, device, device).byPath = link;
    // The set yields ascending numbers without repeats, so each port's com list is sorted. A COM
    // entry whose device does not exist adds no port.
    for (int n : ComNumbers(options.comNumbers)) {
        const std::string path = TSerialComponent::DevicePath(static_cast<uint16_t>(n));
        if (const QString device = Canonical(path); !device.isEmpty())
            PortFor(ports, QFile::decodeName(path.c_str()), device).com.push_back(n);
    }
    // This is plain text order: /dev/ttyUSB10 comes before /dev/ttyUSB2.
    std::sort(ports.begin(), ports.end(),
              [](const PortInfo& a, const PortInfo& b) { return a.path < b.path; });
    return ports;
}

QStringList PortPaths(const std::vector<PortInfo>& ports) {
    QStringList out;
    for (const PortInfo& p : ports)
        out.push_back(p.path);
    return out;
}

ComAssignment AssignmentOf(int comNumber) {
    const auto n = static_cast<uint16_t>(comNumber);
    ComAssignment a;
    a.number = comNumber;
    a.device = QFile::decodeName(TSerialComponent::DevicePath(n).c_str());
    // The environment is asked first, so it is named as the source even when the port map has an
    // entry too.
    if (!TSerialComponent::EnvironmentPath(n).empty())
        a.source = ComAssignment::Source::Environment;
    else if (!TPortMap::Get(n).empty())
        a.source = ComAssignment::Source::Chosen;
    return a;
}

} // namespace zel::commission
