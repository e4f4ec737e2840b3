#pragma once
// Tells when serial ports come or go: libudev's monitor on the event loop when udev runs, else
// a periodic re-scan that reports only a real change.

#include "ports/PortDiscovery.h"

#include <QStringList>

#include <functional>
#include <memory>

class QSocketNotifier;
class QTimer;
struct udev;
struct udev_monitor;

namespace zel::commission {

class PortWatcher {
public:
    static constexpr int kRescanMs = 2000;

    // onChange runs on this thread's event loop after ports were added or removed.
    explicit PortWatcher(std::function<void()> onChange, DiscoveryOptions options = {},
                         int rescanMs = kRescanMs, bool useUdev = true);
    ~PortWatcher();
    PortWatcher(const PortWatcher&) = delete;
    PortWatcher& operator=(const PortWatcher&) = delete;

    bool UsesUdev() const { return FMonitor != nullptr; }

private:
    bool StartUdev();
    void DrainUdev();
    void Rescan();
    QStringList Snapshot() const;

    std::function<void()> FOnChange;
    DiscoveryOptions FOptions;
    udev* FUdev = nullptr;
    udev_monitor* FMonitor = nullptr;
    std::unique_ptr<QSocketNotifier> FNotifier;
    std::unique_ptr<QTimer> FTimer;
    QStringList FLast;
};

} // namespace zel::commission
