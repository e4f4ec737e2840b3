#include "files/SaveStream.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zel::commission {

namespace {

std::atomic<WriteCall> gWrite{nullptr};
std::atomic<SyncCall> gSync{nullptr};

int Sync(int fd) {
    const SyncCall call = gSync.load();
    return call ? call(fd) : ::fsync(fd);
}

QString Errno(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The mode a new file gets from the umask, as open(2) with 0666 would give it. Read, not set and
// restored: umask(2) would change it for every thread for a moment.
mode_t NewFileMode() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return 0666 & ~static_cast<mode_t>(mask);
            }
    return 0644; // the usual umask, 022
}

// The rename is an entry of the directory: it reaches the disk only with the directory. Empty
// on success, else why.
QString SyncDirectory(const QByteArray& dir) {
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Errno(errno);
    const bool ok = Sync(fd) == 0 || errno == EINVAL; // some file systems cannot
    const QString why = ok ? QString() : Errno(errno);
    ::close(fd);
    return why;
}

} // namespace

void SetWriteCall(WriteCall call) {
    gWrite = call;
}

void SetSyncCall(SyncCall call) {
    gSync = call;
}

QString WhyNotReplaceable(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? QString() : Errno(errno);
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("it is a symbolic link; name the file itself");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("it is a directory");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("it is a device");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("it is not a regular file");
    return {};
}

SaveStream::SaveStream(const QString& path) : FPath(path) {
    if (const QString why = WhyNotReplaceable(path); !why.isEmpty()) {
        FCause = why;
        return;
    }
    const QFileInfo info(path);
    FTemp = QFile::encodeName(info.absolutePath() + "/." + info.fileName() + ".XXXXXX");
    FFd = ::mkostemp(FTemp.data(), O_CLOEXEC);
    if (FFd < 0) {
        FCause = Errno(errno);
        FTemp.clear();
        return;
    }
    // The file keeps the mode it had; a new one gets the umask's, not mkstemp's 0600.
    struct stat old {};
    const bool exists = ::stat(QFile::encodeName(path).constData(), &old) == 0;
    ::fchmod(FFd, exists ? (old.st_mode & 07777) : NewFileMode());
}

SaveStream::~SaveStream() {
    Cancel();
}

void SaveStream::Fail(const QString& cause) {
    if (FCause.isEmpty())
        FCause = cause;
}

bool SaveStream::Write(const char* data, size_t size) {
    if (!Ok())
        return false;
    const WriteCall call = gWrite.load();
    while (size > 0) {
        const ssize_t n = call ? call(FFd, data, size) : ::write(FFd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            Fail(n < 0 ? Errno(errno) : QStringLiteral("nothing written"));
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

QString SaveStream::Commit() {
    // On the disk before it takes the old file's name: a power cut leaves one or the other.
    if (Ok() && Sync(FFd) != 0)
        Fail(Errno(errno));
    if (FFd >= 0) {
        if (::close(FFd) != 0)
            Fail(Errno(errno));
        FFd = -1;
    }
    if (FCause.isEmpty() && ::rename(FTemp.constData(), QFile::encodeName(FPath).constData()) != 0)
        Fail(Errno(errno));
    if (!FCause.isEmpty()) {
        Cancel();
        return Error();
    }
    FTemp.clear(); // it is the target now
    if (const QString why = SyncDirectory(QFile::encodeName(QFileInfo(FPath).absolutePath()));
        !why.isEmpty())
        return FPath + ": written, but its directory could not be flushed: " + why;
    return {};
}

void SaveStream::Cancel() {
    if (FFd >= 0) {
        ::close(FFd);
        FFd = -1;
    }
    if (!FTemp.isEmpty()) {
        ::unlink(FTemp.constData());
        FTemp.clear();
        Fail(QStringLiteral("not written"));
    }
}

} // namespace zel::commission
