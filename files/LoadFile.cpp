/*
 * Opens a file, checks its kind and size through the open descriptor and then reads it whole under
 * a cap. The reported size lets a big file be refused early; ReadAll applies the same limit again
 * to what really arrives. Problems come back as text without the path.
 */
#include "files/LoadFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zel::commission {

namespace {

constexpr qint64 kMiB = 1024 * 1024;

QString KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a plain file";
}

QString SizeText(qint64 bytes) {
    return bytes % kMiB == 0 ? QStringLiteral("%1 MiB").arg(bytes / kMiB)
                             : QStringLiteral("%1 bytes").arg(bytes);
}

// Has to run right after the failed call, before another one, such as close, can change errno.
QString Errno() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Reads at most `limit` + 1 bytes, so that a file that grew since fstat still shows too large.
QString ReadAll(int fd, qint64 limit, QByteArray& bytes) {
    bytes.clear();
    char chunk[4096];
    // At exactly limit bytes the loop runs once more: a file of that size then meets its end and
    // succeeds, while a longer one is reported as too large.
    while (bytes.size() <= limit) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Errno();
        if (n == 0)
            return {};
        bytes.append(chunk, n);
    }
    return "larger than " + SizeText(limit);
}

} // namespace

QString LoadRegularFile(const QString& path, qint64 maxBytes, QByteArray& bytes) {
    // Non-blocking, so that opening a FIFO nobody writes does not hang before the check.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Errno();
    // fstat asks about the opened file, not the path, so a rename in between cannot make the
    // checked file differ from the one read.
    struct stat st {};
    QString why;
    if (::fstat(fd, &st) != 0)
        why = Errno();
    else if (!S_ISREG(st.st_mode))
        why = "not a regular file (" + KindOf(st.st_mode) + ")";
    else if (st.st_size > maxBytes)
        why = "larger than " + SizeText(maxBytes);
    else
        why = ReadAll(fd, maxBytes, bytes);
    ::close(fd);
    return why;
}

} // namespace zel::commission
