/*
 * Reports serial port changes through one callback fed by one of two sources, chosen once in the
 * constructor. With udev, a socket notifier calls DrainUdev, which empties the monitor and reports
 * on add or remove events. Without it, a timer calls Rescan, which compares a fresh Snapshot with
 * the last one. Both need a running Qt event loop.
 */
#include "ports/PortWatcher.h"

#include <QSocketNotifier>
#include <QTimer>

#include <libudev.h>
#include <unistd.h>

namespace zel::commission {

namespace {
// Present while the udev daemon runs; without it the monitor would hear nothing.
constexpr const char* kUdevControl = "/run/udev/control";
} // namespace

PortWatcher::PortWatcher(std::function<void()> onChange, DiscoveryOptions options, int rescanMs,
                         bool useUdev)
    : FOnChange(std::move(onChange)), FOptions(std::move(options)) {
    if (useUdev && StartUdev())
        return;
    // The baseline comes before the first tick, so ports already present are not reported as new.
    FLast = Snapshot();
    FTimer = std::make_unique<QTimer>();
    FTimer->setInterval(rescanMs);
    QObject::connect(FTimer.get(), &QTimer::timeout, [this] { Rescan(); });
    FTimer->start();
}

PortWatcher::~PortWatcher() {
    // The notifier goes first because it watches the monitor's descriptor, which the last unref
    // closes.
    FNotifier.reset();
    if (FMonitor)
        udev_monitor_unref(FMonitor);
    if (FUdev)
        udev_unref(FUdev);
}

bool PortWatcher::StartUdev() {
    if (::access(kUdevControl, F_OK) != 0)
        return false;
    FUdev = udev_new();
    if (FUdev)
        FMonitor = udev_monitor_new_from_netlink(FUdev, "udev");
    if (!FMonitor ||
        udev_monitor_filter_add_match_subsystem_devtype(FMonitor, "tty", nullptr) < 0 ||
        udev_monitor_enable_receiving(FMonitor) < 0) {
        if (FMonitor)
            udev_monitor_unref(FMonitor);
        // A null FMonitor makes UsesUdev() false and the constructor fall back to the timer;
        // FUdev, if created, is left to the destructor.
        FMonitor = nullptr;
        return false;
    }
    FNotifier =
        std::make_unique<QSocketNotifier>(udev_monitor_get_fd(FMonitor), QSocketNotifier::Read);
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, [this] { DrainUdev(); });
    return true;
}

void PortWatcher::DrainUdev() {
    // The monitor's socket does not block: take every event that is waiting, report once.
    bool any = false;
    while (udev_device* d = udev_monitor_receive_device(FMonitor)) {
        const char* action = udev_device_get_action(d);
        const std::string a = action ? action : "";
        // Other actions, such as "change", are drained without a report.
        any = any || a == "add" || a == "remove";
        udev_device_unref(d);
    }
    if (any && FOnChange)
        FOnChange();
}

QStringList PortWatcher::Snapshot() const {
    QStringList out;
    for (const PortInfo& p : DiscoverPorts(FOptions))
        out.push_back(p.path + " " + p.device + " " + p.byId);
    return out;
}

void PortWatcher::Rescan() {
    QStringList now = Snapshot();
    if (now == FLast)
        return;
    // Stored before the callback, so a scan started from inside it compares with the new list.
    FLast = std::move(now);
    if (FOnChange)
        FOnChange();
}

} // namespace zel::commission
