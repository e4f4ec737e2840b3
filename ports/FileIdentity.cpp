#include "ports/FileIdentity.h"

#include <QFile>

#include <filesystem>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace zel::commission {

namespace {

// Unix 98 pseudo-terminal slaves: majors 136-143 (Documentation/admin-guide/devices.txt).
constexpr unsigned kPtySlaveMajorFirst = 136;
constexpr unsigned kPtySlaveMajorLast = 143;

bool IsPtySlave(uint64_t rdev) {
    const unsigned m = major(static_cast<dev_t>(rdev));
    return m >= kPtySlaveMajorFirst && m <= kPtySlaveMajorLast;
}

// The real path of what exists of it, the rest as written; the absolute path when even that fails.
std::filesystem::path CanonicalForm(const QString& name) {
    const std::filesystem::path path = QFile::encodeName(name).toStdString();
    std::error_code ec;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
    return ec ? std::filesystem::absolute(path, ec).lexically_normal() : canonical;
}

} // namespace

std::optional<FileIdentity> IdentityOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                        static_cast<uint64_t>(st.st_rdev), S_ISCHR(st.st_mode)};
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
    if (a.device == b.device && a.inode == b.inode)
        return true;
    // A container's /dev may hold its own node for the host's adapter: still one device.
    return a.charDevice && b.charDevice && a.rdev == b.rdev && !IsPtySlave(a.rdev);
}

bool SamePath(const QString& a, const QString& b) {
    const auto ia = IdentityOf(a), ib = IdentityOf(b);
    if (ia && ib)
        return SameFile(*ia, *ib);
    if (ia || ib)
        return false;
    return CanonicalForm(a) == CanonicalForm(b);
}

} // namespace zel::commission
