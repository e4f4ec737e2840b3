#pragma once
// Which file a path or an open descriptor is, by identity rather than by name: two names of one
// file (a symlink, a by-id link, tcp:// or not) are one, and one name in two places (/dev/pts/1
// of another devpts instance, seen through /proc) is two.

#include <QString>

#include <cstdint>
#include <optional>

namespace zel::commission {

struct FileIdentity {
    uint64_t device = 0; // st_dev: the file system holding it
    uint64_t inode = 0;
    uint64_t rdev = 0; // st_rdev: the device a device node stands for
    bool charDevice = false;
};

// stat() of the path, links followed (also /proc/PID/fd/N, which leads to what is open there).
std::optional<FileIdentity> IdentityOf(const QString& path);

// One file: the same inode of the same file system; or two nodes of one character device, except
// pseudo-terminal slaves, whose numbers repeat in every devpts instance.
bool SameFile(const FileIdentity& a, const FileIdentity& b);

// Whether two paths name one file: by identity where both exist, else by their canonical form
// (a file not yet written is named by its directory's real path and its own name).
bool SamePath(const QString& a, const QString& b);

} // namespace zel::commission
