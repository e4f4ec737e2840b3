#include "records/BusLock.h"

#include "records/BackupStore.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zel::commission {

namespace {

constexpr qint64 kMaxHolderBytes = 1024;

// A file name for any bus name: the name's hash, so no bus can steer the path.
QString LockPath(const QString& dir, const QString& identity) {
    const QByteArray hash =
        QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return dir + "/" + QString::fromLatin1(hash) + ".lock";
}

QString ReadHolder(int fd) {
    char buffer[kMaxHolderBytes];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    return n > 0 ? QString::fromUtf8(buffer, static_cast<qsizetype>(n)).trimmed() : QString();
}

} // namespace

QString LockDirectory() {
    return DataDirectory() + "/locks";
}

BusLock::~BusLock() {
    Release();
}

BusLock::BusLock(BusLock&& other) noexcept : FFd(other.FFd), FInUse(other.FInUse) {
    other.FFd = -1;
}

BusLock& BusLock::operator=(BusLock&& other) noexcept {
    if (this != &other) {
        Release();
        FFd = other.FFd;
        other.FFd = -1;
    }
    return *this;
}

void BusLock::Release() {
    if (FFd < 0)
        return;
    // Emptied before unlocking, so a file left behind names no holder; if that fails, the next
    // run overwrites the name anyway.
    [[maybe_unused]] const int emptied = ::ftruncate(FFd, 0);
    ::close(FFd); // the lock goes with the descriptor
    FFd = -1;
}

QString BusLock::Take(const QString& identity, const QString& holder, const QString& dir) {
    Release();
    FInUse = false;
    const QString folder = dir.isEmpty() ? LockDirectory() : dir;
    if (!QDir().mkpath(folder))
        return folder + ": cannot make the directory";
    const QString path = LockPath(folder, identity);
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return path + ": " + QString::fromLocal8Bit(std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        const QString who = ReadHolder(fd);
        ::close(fd);
        FInUse = err == EWOULDBLOCK;
        if (FInUse)
            return identity + " is in use by " +
                   (who.isEmpty() ? QStringLiteral("another run") : who);
        return path + ": " + QString::fromLocal8Bit(std::strerror(err));
    }
    const QByteArray text = QStringLiteral("%1 (process %2) since %3")
                                .arg(holder)
                                .arg(::getpid())
                                .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODate))
                                .toUtf8();
    // The lock holds even if the name cannot be written; only who holds it goes unsaid then.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written =
            ::pwrite(fd, text.constData(), static_cast<size_t>(text.size()), 0);
    }
    FFd = fd;
    return {};
}

} // namespace zel::commission
