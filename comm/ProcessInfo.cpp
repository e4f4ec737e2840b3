/*
 * Asks the kernel about other processes: signal 0 tests a process id, while /proc supplies command
 * lines and the owners of flocks. Both /proc lookups go through one bounded read that gives empty
 * bytes on failure, so an unreadable entry leads to a plainer text or no holder, not an error.
 * Results are snapshots: a process may exit between FlockHolder and DescribeProcess.
 */
#include "comm/ProcessInfo.h"

#include "helpers/SafeText.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace zel {

namespace {

constexpr qint64 kMaxCommandBytes = 4096;
constexpr qsizetype kMaxCommandChars = 120;
constexpr qint64 kMaxLocksBytes = 1 << 20;

QByteArray ReadProc(const QString& path, qint64 limit) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(limit) : QByteArray();
}

} // namespace

bool ProcessAlive(int64_t pid) {
    // kill() takes 0 and negative numbers as process groups, so they would not test one process.
    if (pid <= 0)
        return false;
    // EPERM: it exists but belongs to another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

QString DescribeProcess(int64_t pid) {
    const QString proc = QStringLiteral("/proc/%1/").arg(pid);
    QByteArray command = ReadProc(proc + "cmdline", kMaxCommandBytes);
    // The kernel ends each argument with a NUL; spaces make it one readable line.
    command.replace('\0', ' ');
    command = command.trimmed();
    // Kernel threads and zombies have an empty cmdline.
    if (command.isEmpty())
        command = ReadProc(proc + "comm", kMaxCommandBytes).trimmed();
    QString text = QString::fromLocal8Bit(command);
    if (text.size() > kMaxCommandChars)
        text = text.left(kMaxCommandChars) + QStringLiteral("...");
    text = TerminalText(text);
    return text.isEmpty() ? QStringLiteral("process %1").arg(pid)
                          : QStringLiteral("%1 (process %2)").arg(text).arg(pid);
}

std::optional<int64_t> FlockHolder(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    // "1: FLOCK  ADVISORY  WRITE 1234 00:05:321 0 EOF"; a waiter's line has "->" after the number.
    const QList<QByteArray> lines = ReadProc("/proc/locks", kMaxLocksBytes).split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> f = line.simplified().split(' ');
        // On a waiter's line f[1] is "->", so this test skips it too.
        if (f.size() < 6 || f[1] != "FLOCK")
            continue;
        const QList<QByteArray> id = f[5].split(':');
        bool ok[4] = {};
        if (id.size() != 3)
            continue;
        // Device numbers are hexadecimal, the inode decimal: "00:05:321" gives major 0, minor 5,
        // inode 321.
        const uint majorOf = id[0].toUInt(&ok[0], 16), minorOf = id[1].toUInt(&ok[1], 16);
        const qulonglong inode = id[2].toULongLong(&ok[2]);
        const qlonglong pid = f[4].toLongLong(&ok[3]);
        if (ok[0] && ok[1] && ok[2] && ok[3] && majorOf == major(st.st_dev) &&
            minorOf == minor(st.st_dev) && inode == st.st_ino && pid > 0)
            return pid;
    }
    return std::nullopt;
}

} // namespace zel
