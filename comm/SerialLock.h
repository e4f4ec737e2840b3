#pragma once
// A serial device held the way Linux serial programs hold one, so that they and we exclude each
// other both ways: the UUCP lock file (/run/lock/LCK..ttyUSB0, as minicom and Qt's serial port
// take it: the holder's process id, a stale one of a dead process taken over) and flock on the
// device (as tio and picocom take it). Both are keyed by the device's real path, so a
// /dev/serial/by-id link and its device are one lock.
//
// Qt's serial port takes the same lock file when it opens the port, and would refuse ours: while
// the serial component of this process has the device open, Qt's file (naming this process as
// well) stands in for ours, and ours is laid back when the port closes.

#include <QString>

namespace zel {

class SerialLock {
public:
    SerialLock() = default;
    ~SerialLock();
    SerialLock(SerialLock&& other) noexcept;
    SerialLock& operator=(SerialLock&& other) noexcept;
    SerialLock(const SerialLock&) = delete;
    SerialLock& operator=(const SerialLock&) = delete;

    // Takes `device` (a real path). Empty on success; else who holds it ("minicom -D
    // /dev/ttyUSB0 (process 1234) since ...") when InUse(), or why it cannot be taken.
    QString Take(const QString& device);
    bool Held() const { return !FDevice.isEmpty(); }
    bool InUse() const { return FInUse; }
    // After a Take that succeeded: what could not be taken ("no lock file: ..."), or empty.
    QString Note() const { return FNote; }
    void Release();

private:
    QString FDevice;
    int FDeviceFd = -1;
    bool FInUse = false;
    QString FNote;
};

// The UUCP lock file of `device` where Qt's serial port looks for it: "LCK.." and the name below
// /dev with '/' as '_', in the first lock directory that can be used (/var/lock, which is
// /run/lock on Debian, before the others). Empty when no directory can.
QString UucpLockPath(const QString& device);

// For the serial component, around its own open and close of `device` (a real path): when this
// process holds the device's lock, its lock file steps aside for Qt's and is laid back after.
void StepAsideForPort(const QString& device);
void LayBackAfterPort(const QString& device);

} // namespace zel
