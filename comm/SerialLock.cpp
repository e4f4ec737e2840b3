#include "comm/SerialLock.h"

#include "comm/ProcessInfo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zel {

namespace {

// Qt's serial port's search order, so that both name one file.
const char* const kLockDirectories[] = {"/var/lock",         "/etc/locks", "/var/spool/locks",
                                        "/var/spool/uucp",   "/tmp",       "/var/tmp",
                                        "/var/lock/lockdev", "/run/lock"};
// A lock file found without a process id yet may be being written: asked again for this long.
constexpr int kSettleMs = 200;
constexpr int kSettleStepMs = 10;
constexpr qint64 kMaxLockFileBytes = 256;
constexpr mode_t kLockFileMode = 0644; // readable by every program that honours it

QString Errno(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

QString LockName(const QString& device) {
    QString name = device.startsWith(QLatin1String("/dev/")) ? device.mid(5) : device;
    name.replace(u'/', u'_');
    return "LCK.." + name;
}

// Where other programs may have put the device's lock file: Qt's choice, /var/lock, /run/lock.
QStringList CandidatePaths(const QString& device) {
    QStringList paths, dirs;
    const QString chosen = UucpLockPath(device);
    if (!chosen.isEmpty()) {
        paths << chosen;
        dirs << QFileInfo(QFileInfo(chosen).path()).canonicalFilePath();
    }
    for (const char* d : {"/var/lock", "/run/lock"}) {
        const QString real = QFileInfo(QString::fromLatin1(d)).canonicalFilePath();
        if (!real.isEmpty() && !dirs.contains(real)) {
            paths << QString::fromLatin1(d) + "/" + LockName(device);
            dirs << real;
        }
    }
    return paths;
}

struct Found {
    bool exists = false;
    int64_t pid = 0; // 0: no process id in it
    QDateTime since;
};

// The holder a lock file names: "%10d\n" (HDB UUCP, lockdev), "1234\nappname\n..." (Qt),
// "%10d minicom user\n" (minicom) all begin with the process id.
Found ReadLockFile(const QString& path) {
    Found found;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        found.exists = f.exists();
        return found;
    }
    found.exists = true;
    found.since = QFileInfo(path).lastModified().toUTC();
    const QByteArray text = f.read(kMaxLockFileBytes);
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    const qsizetype start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    bool ok = false;
    const qint64 pid = text.mid(start, i - start).toLongLong(&ok);
    if (ok && i < text.size() && (text[i] == '\n' || text[i] == ' '))
        found.pid = pid;
    return found;
}

Found ReadSettled(const QString& path) {
    Found found = ReadLockFile(path);
    for (int waited = 0; found.exists && found.pid == 0 && waited < kSettleMs;
         waited += kSettleStepMs) {
        QThread::msleep(kSettleStepMs);
        found = ReadLockFile(path);
    }
    return found;
}

QString Holder(const Found& found) {
    return DescribeProcess(found.pid) + " since " + found.since.toString(Qt::ISODate);
}

struct Created {
    int fd = -1;
    int error = 0;
};

// The lock file made whole before it appears under its name (written in a file of its own and
// linked into place), flock'ed so that Qt's serial port in another process never takes it for
// stale.
Created CreateLockFile(const QString& path) {
    const QFileInfo info(path);
    static std::atomic<unsigned> made{0};
    const QByteArray temp = QFile::encodeName(
        info.path() +
        QStringLiteral("/.zel-%1.%2.%3").arg(info.fileName()).arg(::getpid()).arg(++made));
    const QByteArray name = QFile::encodeName(path);
    const int fd =
        ::open(temp.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kLockFileMode);
    if (fd < 0)
        return {-1, errno};
    const QByteArray text = QByteArray::number(::getpid()).rightJustified(10, ' ') + '\n';
    const bool whole =
        ::fchmod(fd, kLockFileMode) == 0 &&
        ::write(fd, text.constData(), static_cast<size_t>(text.size())) == text.size() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const int linked = whole ? ::link(temp.constData(), name.constData()) : -1;
    const int err = whole ? errno : EIO;
    ::unlink(temp.constData());
    if (linked != 0) {
        ::close(fd);
        return {-1, err};
    }
    return {fd, 0};
}

// The lock files this process holds, by device, and whether Qt's stands in for one.
struct HeldFile {
    QString path;
    int fd = -1;
    dev_t dev = 0;
    ino_t ino = 0;
    bool aside = false;
};
std::mutex gMutex;
std::map<QString, HeldFile>& Registry() {
    static std::map<QString, HeldFile> held;
    return held;
}

void Remember(HeldFile& h, int fd) {
    struct stat st {};
    h.fd = fd;
    if (fd >= 0 && ::fstat(fd, &st) == 0) {
        h.dev = st.st_dev;
        h.ino = st.st_ino;
    }
}

// Removes the file only while it is still the one this process made.
void Drop(HeldFile& h) {
    if (h.fd < 0)
        return;
    struct stat st {};
    const QByteArray name = QFile::encodeName(h.path);
    if (::lstat(name.constData(), &st) == 0 && st.st_dev == h.dev && st.st_ino == h.ino)
        ::unlink(name.constData());
    ::close(h.fd);
    h.fd = -1;
}

} // namespace

QString UucpLockPath(const QString& device) {
    const QString name = LockName(device);
    for (const char* dir : kLockDirectories) {
        const QFileInfo d(QString::fromLatin1(dir));
        const QString path = QString::fromLatin1(dir) + "/" + name;
        if (d.isDir() && d.isReadable() && (QFileInfo::exists(path) || d.isWritable()))
            return path;
    }
    return {};
}

SerialLock::~SerialLock() {
    Release();
}

SerialLock::SerialLock(SerialLock&& other) noexcept
    : FDevice(std::move(other.FDevice)), FDeviceFd(other.FDeviceFd), FInUse(other.FInUse),
      FNote(std::move(other.FNote)) {
    other.FDevice.clear();
    other.FDeviceFd = -1;
}

SerialLock& SerialLock::operator=(SerialLock&& other) noexcept {
    if (this != &other) {
        Release();
        FDevice = std::move(other.FDevice);
        FDeviceFd = other.FDeviceFd;
        FInUse = other.FInUse;
        FNote = std::move(other.FNote);
        other.FDevice.clear();
        other.FDeviceFd = -1;
    }
    return *this;
}

void SerialLock::Release() {
    if (!FDevice.isEmpty()) {
        const std::lock_guard guard(gMutex);
        auto& registry = Registry();
        if (const auto at = registry.find(FDevice); at != registry.end()) {
            if (!at->second.aside)
                Drop(at->second);
            registry.erase(at);
        }
        FDevice.clear();
    }
    if (FDeviceFd >= 0)
        ::close(FDeviceFd); // the device's flock goes with it
    FDeviceFd = -1;
}

QString SerialLock::Take(const QString& device) {
    Release();
    FInUse = false;
    FNote.clear();
    {
        const std::lock_guard guard(gMutex);
        if (Registry().count(device)) {
            FInUse = true;
            return DescribeProcess(::getpid());
        }
    }
    // A live holder's lock file first, before the device is so much as opened.
    QStringList stale;
    for (const QString& path : CandidatePaths(device)) {
        const Found found = ReadSettled(path);
        if (found.exists && ProcessAlive(found.pid)) {
            FInUse = true;
            return Holder(found);
        }
        if (found.exists)
            stale << path;
    }
    const QByteArray name = QFile::encodeName(device);
    const int fd = ::open(name.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        // EBUSY: another program opened it for itself alone (the kernel's exclusive mode).
        FInUse = err == EBUSY;
        return FInUse ? QStringLiteral("another program (the device is open exclusively)")
                      : device + ": " + Errno(err);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        const auto pid = FlockHolder(fd);
        ::close(fd);
        FInUse = err == EWOULDBLOCK;
        if (!FInUse)
            return device + ": " + Errno(err);
        return pid ? DescribeProcess(*pid)
                   : QStringLiteral("another program (the device is locked)");
    }
    // Only a holder of the device's flock gets here: two takers never remove each other's files.
    for (const QString& path : stale)
        if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT) {
            const int err = errno;
            ::close(fd);
            return path + ": a stale lock that cannot be removed: " + Errno(err);
        }
    const QString path = UucpLockPath(device);
    HeldFile held{path};
    if (path.isEmpty()) {
        FNote = "no lock file for " + device + ": no lock directory can be written";
    } else {
        const Created made = CreateLockFile(path);
        if (made.fd < 0 && made.error == EEXIST) {
            const Found found = ReadSettled(path);
            ::close(fd);
            FInUse = true;
            return found.pid ? Holder(found) : QStringLiteral("another program");
        }
        if (made.fd < 0)
            FNote = "no lock file " + path + ": " + Errno(made.error);
        Remember(held, made.fd);
    }
    const std::lock_guard guard(gMutex);
    Registry()[device] = held;
    FDevice = device;
    FDeviceFd = fd;
    return {};
}

void StepAsideForPort(const QString& device) {
    const std::lock_guard guard(gMutex);
    auto& registry = Registry();
    if (const auto at = registry.find(device); at != registry.end() && !at->second.aside) {
        Drop(at->second);
        at->second.aside = true;
    }
}

void LayBackAfterPort(const QString& device) {
    const std::lock_guard guard(gMutex);
    auto& registry = Registry();
    if (const auto at = registry.find(device); at != registry.end() && at->second.aside) {
        at->second.aside = false;
        // Taken meanwhile by another program: our next open of the port is refused by it.
        if (!at->second.path.isEmpty())
            Remember(at->second, CreateLockFile(at->second.path).fd);
    }
}

} // namespace zel
