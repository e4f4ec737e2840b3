#pragma once
// A file system that is full: a 64 KiB tmpfs filled to its last byte, mounted on a temporary
// directory for the fixture's life. Needs root and mount(2); Skip() says why when either is
// missing, so a test skips cleanly instead of failing.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class FullDisk {
public:
    FullDisk() {
        if (::geteuid() != 0) {
            FSkip = "needs root to mount a tmpfs";
            return;
        }
        const QByteArray dir = FDir.path().toLocal8Bit();
        if (::mount("tmpfs", dir.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0) {
            FSkip = QString("cannot mount a tmpfs: ") + std::strerror(errno);
            return;
        }
        FMounted = true;
    }
    ~FullDisk() {
        if (FMounted)
            ::umount2(FDir.path().toLocal8Bit().constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Empty when mounted, else why not.
    const QString& Skip() const { return FSkip; }
    QString File(const QString& name) const { return FDir.filePath(name); }
    // Writes `content` to `name` with room made, then takes the rest of the room.
    bool Put(const QString& name, const QByteArray& content) const {
        ::unlink(File(".filler").toLocal8Bit().constData());
        return Write(name, content) && Fill();
    }

private:
    bool Write(const QString& name, const QByteArray& content) const {
        const int fd = ::open(File(name).toLocal8Bit().constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const bool ok = ::write(fd, content.constData(), size_t(content.size())) == content.size();
        ::close(fd);
        return ok;
    }
    // Writes until the file system refuses: bounded by its size.
    bool Fill() const {
        const int fd = ::open(File(".filler").toLocal8Bit().constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'x');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }

    QTemporaryDir FDir;
    QString FSkip;
    bool FMounted = false;
};
