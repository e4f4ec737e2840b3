/*
 * Owns one pseudo-terminal at a time and an optional symlink to it, passing what the far end
 * writes to onData and sending what Write() is given. Open() creates the device first, because the
 * link needs its path. Reopen() swaps in a new device and moves the link along only if it still
 * led to the old one.
 */
#include "sim/SimPty.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace zel::sim {

namespace {

constexpr size_t kReadChunk = 4096;

// readlink adds no terminator, so its count sets the length. A failure gives an empty string.
std::string LinkTarget(const std::string& link) {
    char target[4096];
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

} // namespace

SimPty::SimPty() = default;

SimPty::~SimPty() {
    Close();
    // Leaves the link alone when it has since been pointed at another device.
    if (!FLink.empty() && !FPath.empty() && LinkTarget(FLink) == FPath)
        ::unlink(FLink.c_str());
}

// Reads errno, so call it straight after the failing call. Returns false for use in a return
// statement.
bool SimPty::Fail(const std::string& what) {
    FError = what + ": " + std::strerror(errno);
    return false;
}

bool SimPty::Open(const std::string& linkPath) {
    FLink = linkPath;
    return Create() && PlaceLink();
}

bool SimPty::Reopen() {
    // Saved because Create() overwrites FPath.
    const std::string old = FPath;
    Close();
    if (!Create())
        return false;
    // The old link pointed at a device that no longer exists: follow only our own link.
    return FLink.empty() || LinkTarget(FLink) != old || PlaceLink();
}

bool SimPty::Create() {
    char name[256];
    // The slave end stays open here as well; otherwise reads on the master would fail with EIO
    // whenever no program has the device open.
    if (::openpty(&FMaster, &FSlave, name, nullptr, nullptr) != 0)
        return Fail("openpty");
    termios tio{};
    if (::tcgetattr(FSlave, &tio) == 0) {
        ::cfmakeraw(&tio); // bytes pass unchanged in both directions
        ::tcsetattr(FSlave, TCSANOW, &tio);
    }
    ::fcntl(FMaster, F_SETFL, ::fcntl(FMaster, F_GETFL) | O_NONBLOCK);
    FPath = name;
    FNotifier = std::make_unique<QSocketNotifier>(FMaster, QSocketNotifier::Read);
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, [this] { ReadAvailable(); });
    return true;
}

// Atomically (re)points the link; refuses to replace anything that is not a symlink.
bool SimPty::PlaceLink() {
    if (FLink.empty())
        return true;
    struct stat st {};
    if (::lstat(FLink.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        FError = FLink + ": exists and is not a symlink";
        return false;
    }
    // Beside the link, so that the rename stays within one file system.
    const std::string temporary = FLink + ".new" + std::to_string(::getpid());
    ::unlink(temporary.c_str());
    if (::symlink(FPath.c_str(), temporary.c_str()) != 0)
        return Fail(temporary);
    if (::rename(temporary.c_str(), FLink.c_str()) != 0) {
        // Before the unlink, which could change errno.
        const bool failed = Fail(FLink);
        ::unlink(temporary.c_str());
        return failed;
    }
    return true;
}

void SimPty::Close() {
    // The notifier goes before the descriptor it watches is closed.
    FNotifier.reset();
    if (FMaster >= 0)
        ::close(FMaster);
    if (FSlave >= 0)
        ::close(FSlave);
    FMaster = FSlave = -1;
}

void SimPty::Write(const Bytes& bytes) {
    size_t done = 0;
    while (FMaster >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(FMaster, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR)
            return; // a full terminal buffer drops the rest, as a line without flow control
    }
}

void SimPty::ReadAvailable() {
    char buffer[kReadChunk];
    // One read per signal; the notifier fires again while bytes remain.
    const ssize_t n = ::read(FMaster, buffer, sizeof buffer);
    if (n > 0) {
        if (onData)
            onData(Bytes(buffer, static_cast<size_t>(n)));
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
        FNotifier->setEnabled(false); // would report the same error in a tight loop
    }
}

} // namespace zel::sim
