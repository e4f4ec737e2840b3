#pragma once
// The one way a file is written: into a temporary file beside the target, every write checked,
// then flushed to the disk and renamed over the target. Until Commit the target is untouched; a
// failure anywhere removes the temporary file and keeps the old one. A target that is a
// symbolic link, a directory or a device is refused: a data file is never written through a link.

#include <QString>

#include <sys/types.h>

namespace zel::commission {

// The low-level write every file goes through; tests replace it to fail like a full disk.
using WriteCall = ssize_t (*)(int fd, const void* data, size_t size);
// nullptr restores ::write.
void SetWriteCall(WriteCall call);
// The sync of the written file and of its directory; tests replace it to see it or fail it.
using SyncCall = int (*)(int fd);
// nullptr restores ::fsync.
void SetSyncCall(SyncCall call);

class SaveStream {
public:
    // Creates the temporary file; Error says why when that failed.
    explicit SaveStream(const QString& path);
    // Removes the temporary file unless committed.
    ~SaveStream();
    SaveStream(const SaveStream&) = delete;
    SaveStream& operator=(const SaveStream&) = delete;

    // False once anything failed: later writes are dropped and Commit only says why.
    bool Ok() const { return FFd >= 0 && FCause.isEmpty(); }
    // Empty while all is well, else "PATH: cause".
    QString Error() const { return FCause.isEmpty() ? QString() : FPath + ": " + FCause; }
    // The cause alone, for words that name the path already.
    const QString& Cause() const { return FCause; }
    bool Write(const char* data, size_t size);
    bool Write(const QByteArray& data) { return Write(data.constData(), size_t(data.size())); }
    // Syncs and renames over the target. Empty on success, else "PATH: cause" and the target
    // is as it was.
    QString Commit();
    // Drops what was written; the target stays as it was.
    void Cancel();
    const QString& Path() const { return FPath; }

private:
    void Fail(const QString& cause);

    QString FPath;
    QByteArray FTemp; // the temporary file's name, encoded for the file system
    int FFd = -1;
    QString FCause;
};

// Empty when `path` may be replaced by a written file: it does not exist or is a regular file
// reached without a symbolic link. Else why, without the path.
QString WhyNotReplaceable(const QString& path);

} // namespace zel::commission
