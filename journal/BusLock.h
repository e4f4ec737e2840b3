#pragma once
// One bus is worked by one run at a time, machine-wide: a run holds a lock on each of its buses
// and a second run on the same bus is refused, naming the first, whatever its user, face or data
// directory. The lock is a file in /run/lock/zel-setup/ (shared by every user) locked with flock,
// so a killed run frees it, keyed by the bus: a network bus by its host address and port,
// whatever the scheme; a serial device by its real path, where the device is also held the way
// other serial programs hold one (its UUCP lock file and flock on it, SerialLock).

#include "comm/SerialLock.h"

#include <QString>

namespace zel::commission {

class BusLock {
public:
    BusLock() = default;
    ~BusLock();
    BusLock(BusLock&& other) noexcept;
    BusLock& operator=(BusLock&& other) noexcept;
    BusLock(const BusLock&) = delete;
    BusLock& operator=(const BusLock&) = delete;

    // Takes the lock of the bus named `identity` (a port's identity: "tcp://127.0.0.1:4444",
    // "/dev/ttyUSB0") for `holder` ("zelctl apply", "the window's site view"), in `dir` when
    // given, else in LockDirectory(). Empty on success; else who holds it ("127.0.0.1:4444 is in
    // use by zelctl apply (process 1234) since ...") or why it cannot be taken.
    QString Take(const QString& identity, const QString& holder, const QString& dir = {});
    bool Held() const { return FFd >= 0; }
    // After a Take that failed: another run holds the bus (rather than the lock file being
    // out of reach).
    bool InUse() const { return FInUse; }
    // After a Take that succeeded: what holds less widely than it should ("... kept in
    // ~/.local/share/zel-setup/locks: ..."), or empty.
    QString Note() const { return FNote; }
    void Release();

private:
    int FFd = -1;
    bool FInUse = false;
    QString FNote;
    QString FPath;
    SerialLock FSerial;
};

// /run/lock/zel-setup: the bus locks of every run of this machine.
QString LockDirectory();

// What a bus is locked by: "net:127.0.0.1:4444" for tcp:// and rfc2217:// alike, "serial:" and
// the device's real path.
QString LockKey(const QString& identity);

} // namespace zel::commission
