#include "journal/BusLock.h"

#include "comm/ProcessInfo.h"
#include "helpers/SafeText.h"
#include "ports/PortSpec.h"
#include "files/BackupStore.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zel::commission {

namespace {

constexpr const char* kMachineLockDirectory = "/run/lock/zel-setup";
// Like /tmp: every user makes locks in it, none removes another's.
constexpr mode_t kSharedDirectoryMode = 01777;
// Any user may take over the lock file a killed run of another user left, and name itself in it.
constexpr mode_t kLockFileMode = 0666;
constexpr qint64 kMaxHolderBytes = 1024;
// A holder names itself just after it took a lock that was free: a second run asks again for
// this long before it names no one.
constexpr int kHolderSettleMs = 500;
constexpr int kHolderSettleStepMs = 5;
constexpr int kTakeAttempts = 3;

QString Errno(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

// A file name for any bus: the key's hash, so no bus name can steer the path.
QString LockPath(const QString& dir, const QString& key) {
    const QByteArray hash =
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return dir + "/" + QString::fromLatin1(hash) + ".lock";
}

// "      1234\nzelctl apply (process 1234) since 2027-01-04T23:00:00Z\n": the process id first,
// so that a name left by a killed run is told from the live holder's.
QByteArray HolderText(const QString& holder) {
    return QByteArray::number(::getpid()).rightJustified(10, ' ') + '\n' +
           QStringLiteral("%1 (process %2) since %3")
               .arg(holder)
               .arg(::getpid())
               .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODate))
               .toUtf8() +
           '\n';
}

// Who a lock file names, when it names a live process in full.
QString LiveHolder(const QByteArray& text) {
    const qsizetype first = text.indexOf('\n');
    const qsizetype second = first < 0 ? -1 : text.indexOf('\n', first + 1);
    bool ok = false;
    const qint64 pid = text.left(first).trimmed().toLongLong(&ok);
    if (second < 0 || !ok || !ProcessAlive(pid))
        return {};
    return QString::fromUtf8(text.mid(first + 1, second - first - 1)).trimmed();
}

QString ReadHolder(int fd) {
    QByteArray text;
    for (int waited = 0; waited <= kHolderSettleMs; waited += kHolderSettleStepMs) {
        char buffer[kMaxHolderBytes];
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
        text = n > 0 ? QByteArray(buffer, static_cast<qsizetype>(n)) : QByteArray();
        if (const QString who = LiveHolder(text); !who.isEmpty())
            return who;
        QThread::msleep(kHolderSettleStepMs);
    }
    // A name of some other form, or none.
    const QString last = QString::fromUtf8(text).section(u'\n', -2, -1, QString::SectionSkipEmpty);
    return last.trimmed().isEmpty() ? QStringLiteral("another run") : last.trimmed();
}

// The machine-wide directory, made usable by every user; empty when it is, else why not.
QString MakeShared(const QString& dir) {
    const QByteArray name = QFile::encodeName(dir);
    if (::mkdir(name.constData(), kSharedDirectoryMode) != 0 && errno != EEXIST)
        return Errno(errno);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return Errno(errno);
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("not a directory");
    // The umask took bits off the mode mkdir was asked for.
    if (st.st_uid == ::geteuid() && (st.st_mode & 07777) != kSharedDirectoryMode)
        ::chmod(name.constData(), kSharedDirectoryMode);
    if (::access(name.constData(), W_OK | X_OK) != 0)
        return Errno(errno);
    return {};
}

// Whether `fd` is still the file named `path`.
bool SameFile(int fd, const QByteArray& path) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

struct Taken {
    int fd = -1;
    bool inUse = false;
    QString why; // who holds it, or what failed
};

// A new lock file whole before it appears under its name: written and locked in a file of its
// own, then linked into place.
Taken CreateWhole(const QString& path, const QByteArray& text, int& err) {
    // Of this process and this call: two threads (the window and its site view) never share one.
    static std::atomic<unsigned> made{0};
    const QByteArray temp =
        QFile::encodeName(path + QStringLiteral(".%1.%2.new").arg(::getpid()).arg(++made));
    const int fd =
        ::open(temp.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kLockFileMode);
    if (fd < 0) {
        err = errno;
        return {};
    }
    const bool whole =
        ::fchmod(fd, kLockFileMode) == 0 &&
        ::write(fd, text.constData(), static_cast<size_t>(text.size())) == text.size() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const int linked = whole ? ::link(temp.constData(), QFile::encodeName(path).constData()) : -1;
    err = whole ? errno : EIO;
    ::unlink(temp.constData());
    if (linked != 0) {
        ::close(fd);
        return {};
    }
    err = 0;
    return {fd, false, {}};
}

Taken LockFile(const QString& path, const QByteArray& text) {
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < kTakeAttempts; ++attempt) {
        int fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            int err = 0;
            Taken made = CreateWhole(path, text, err);
            if (made.fd >= 0 || err != EEXIST)
                return made.fd >= 0 ? made : Taken{-1, false, path + ": " + Errno(err)};
            continue; // another run made it first
        }
        // Not writable for us: locked all the same; only our name goes unsaid.
        if (fd < 0 && errno == EACCES)
            fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return {-1, false, path + ": " + Errno(errno)};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            Taken refused{-1, err == EWOULDBLOCK, {}};
            // Any user may write the file: its text is shown as text.
            refused.why = refused.inUse ? TerminalText(ReadHolder(fd)) : path + ": " + Errno(err);
            ::close(fd);
            return refused;
        }
        // A holder letting go removes the file: locked after that, it is no one's lock.
        if (!SameFile(fd, name)) {
            ::close(fd);
            continue;
        }
        // Emptied first: a second run reading it meanwhile waits for the whole name.
        if (::ftruncate(fd, 0) == 0) {
            [[maybe_unused]] const ssize_t written =
                ::pwrite(fd, text.constData(), static_cast<size_t>(text.size()), 0);
        }
        return {fd, false, {}};
    }
    return {-1, true, QStringLiteral("another run")};
}

} // namespace

QString LockDirectory() {
    return QString::fromLatin1(kMachineLockDirectory);
}

QString LockKey(const QString& identity) {
    if (identity.startsWith(u'/')) {
        const QString real = QFileInfo(identity).canonicalFilePath();
        return "serial:" + (real.isEmpty() ? identity : real);
    }
    const QString endpoint = EndpointOf(identity);
    return endpoint.isEmpty() ? identity : "net:" + endpoint;
}

BusLock::~BusLock() {
    Release();
}

BusLock::BusLock(BusLock&& other) noexcept
    : FFd(other.FFd), FInUse(other.FInUse), FNote(std::move(other.FNote)),
      FPath(std::move(other.FPath)), FSerial(std::move(other.FSerial)) {
    other.FFd = -1;
}

BusLock& BusLock::operator=(BusLock&& other) noexcept {
    if (this != &other) {
        Release();
        FFd = other.FFd;
        FInUse = other.FInUse;
        FNote = std::move(other.FNote);
        FPath = std::move(other.FPath);
        FSerial = std::move(other.FSerial);
        other.FFd = -1;
    }
    return *this;
}

void BusLock::Release() {
    FSerial.Release();
    if (FFd < 0)
        return;
    // Removed while still locked, its name intact for a run that reads it meanwhile; another
    // user's file (this run took over from a killed one) cannot be removed and is emptied.
    const QByteArray name = QFile::encodeName(FPath);
    if (!SameFile(FFd, name) || ::unlink(name.constData()) != 0) {
        [[maybe_unused]] const int emptied = ::ftruncate(FFd, 0);
    }
    ::close(FFd); // the lock goes with the descriptor
    FFd = -1;
}

QString BusLock::Take(const QString& identity, const QString& holder, const QString& dir) {
    Release();
    FInUse = false;
    FNote.clear();
    QString folder = dir;
    if (folder.isEmpty()) {
        folder = LockDirectory();
        if (const QString why = MakeShared(folder); !why.isEmpty()) {
            const QString own = DataDirectory() + "/locks";
            FNote = folder + ": " + why + ": locked in " + own +
                    ", against runs with this data directory only";
            folder = own;
        }
    }
    if (!QDir().mkpath(folder))
        return folder + ": cannot make the directory";
    const QString key = LockKey(identity);
    const bool serial = key.startsWith(QLatin1String("serial:"));
    // No device, no bus to keep: its run fails when it opens it.
    if (serial && !QFileInfo::exists(key.mid(7)))
        return {};
    const QString path = LockPath(folder, key);
    const Taken taken = LockFile(path, HolderText(holder));
    FInUse = taken.inUse;
    if (taken.fd < 0)
        return FInUse ? identity + " is in use by " + taken.why : taken.why;
    FFd = taken.fd;
    FPath = path;
    if (serial) {
        const QString held = FSerial.Take(key.mid(7));
        if (!held.isEmpty() && FSerial.InUse()) {
            Release();
            FInUse = true;
            return identity + " is in use by " + held;
        }
        // A device that cannot be opened fails, saying why, when the run opens it; other runs
        // of this tool are kept off it by the lock above all the same.
        if (held.isEmpty() && !FSerial.Note().isEmpty())
            FNote += (FNote.isEmpty() ? "" : "; ") + FSerial.Note();
    }
    return {};
}

} // namespace zel::commission
