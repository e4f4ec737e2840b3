#pragma once
// One bus is worked by one run at a time: a run holds a lock on each of its buses (a file under
// $XDG_DATA_HOME/zel-setup/locks/ locked with flock, so a killed run frees it) and a second run
// on the same bus is refused, naming the first.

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

    // Takes the lock of the bus named `identity` for `holder` ("zelctl apply", "the window's
    // site view"). Empty on success; else who holds it ("127.0.0.1:4444 is in use by zelctl
    // apply (process 1234) since ...") or why it cannot be taken.
    QString Take(const QString& identity, const QString& holder, const QString& dir = {});
    bool Held() const { return FFd >= 0; }
    // After a Take that failed: another run holds the bus (rather than the lock file being
    // out of reach).
    bool InUse() const { return FInUse; }
    void Release();

private:
    int FFd = -1;
    bool FInUse = false;
};

// $XDG_DATA_HOME/zel-setup/locks
QString LockDirectory();

} // namespace zel::commission
