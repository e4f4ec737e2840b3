/*
 * Collects the facts about one port from the file system, the user and group databases, /proc and
 * sysfs, without judging them. ObservePort drives the rest and goes from general to specific:
 * process facts first, then the node, then a trial open, then the processes holding the device. It
 * returns early when the node is missing or is no character device, and the later fields then keep
 * their defaults. Failed reads mostly end in empty values, so an empty field can also mean that
 * this user may not look.
 */
#include "ports/PortObserver.h"

#include "ports/FileIdentity.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zel::commission {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxGroups = 256;
constexpr int kAdapterSearchDepth = 3; // device / interface / ttyUSBn

// The id is compared as text with what sysfs gives, so it must be four lower-case hex digits, a
// colon and four more.
struct ClaimedId {
    const char* usbId;
    const char* chip;
};
// USB serial chips that brltty's rules take for braille displays.
constexpr ClaimedId kClaimedIds[] = {{"1a86:7523", "CH340"}, {"10c4:ea60", "CP210x"}};

QString UserName(uid_t uid) {
    const passwd* pw = ::getpwuid(uid);
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

QString GroupName(gid_t gid) {
    const group* gr = ::getgrgid(gid);
    return gr ? QString::fromLocal8Bit(gr->gr_name) : QString();
}

fs::path NativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString Name(const fs::path& path) {
    return QFile::decodeName(path.c_str());
}

std::vector<unsigned> SessionGroups() {
    // getgroups() need not include the effective group, so that one is put in first; it may then
    // appear twice. If getgroups() fails, n is -1, the loop does not run and only the effective
    // group remains.
    std::vector<unsigned> out{static_cast<unsigned>(::getegid())};
    gid_t groups[kMaxGroups];
    const int n = ::getgroups(kMaxGroups, groups);
    for (int i = 0; i < n; ++i)
        out.push_back(groups[i]);
    return out;
}

// This asks the group database as it is now, whereas SessionGroups gives what the process was
// started with. A user added to dialout after logging in has the group here but not there.
std::vector<unsigned> AccountGroups(uid_t uid) {
    const passwd* pw = ::getpwuid(uid);
    if (!pw)
        return {};
    const std::string name = pw->pw_name;
    std::vector<gid_t> groups(kMaxGroups);
    int n = kMaxGroups;
    if (::getgrouplist(name.c_str(), pw->pw_gid, groups.data(), &n) < 0) {
        // When the array is too small, getgrouplist() returns -1 and stores the number it needs in
        // n, so the second call gets an array of that size.
        groups.resize(static_cast<size_t>(n));
        if (::getgrouplist(name.c_str(), pw->pw_gid, groups.data(), &n) < 0)
            return {};
    }
    return {groups.begin(), groups.begin() + n};
}

// The line comes back without its newline, so callers can compare it directly. A file that cannot
// be read gives an empty string.
std::string ReadLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// /proc also holds entries such as "self" and "net"; the all-digit names are the processes.
bool IsPid(const fs::path& entry) {
    const std::string name = entry.filename().string();
    return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
}

// Whether a serial device sits below a USB device's folder.
bool HasTty(const fs::path& usbDevice) {
    std::error_code ec;
    fs::recursive_directory_iterator it(usbDevice, ec), end;
    // Direct children have depth 0. An entry at depth 3 is still looked at but not entered, which
    // keeps the walk short below a hub.
    for (; !ec && it != end; it.increment(ec)) {
        if (it.depth() >= kAdapterSearchDepth)
            it.disable_recursion_pending();
        if (it->path().filename().string().starts_with("tty"))
            return true;
    }
    return false;
}

// N of /dev/pts/N, or -1 for any other device.
int PtyIndex(const fs::path& device) {
    // "/dev/pts/4" gives 4, while "/dev/pts/ptmx" gives -1. The path must already be canonical, as
    // a link to the terminal would not match the prefix.
    const std::string s = device.string();
    const std::string prefix = "/dev/pts/";
    if (!s.starts_with(prefix) || s.size() == prefix.size() ||
        s.find_first_not_of("0123456789", prefix.size()) != std::string::npos)
        return -1;
    return std::atoi(s.c_str() + prefix.size());
}

// Whether the descriptor is the master side of pseudo-terminal `index` (its fdinfo says so).
bool IsMasterOf(const fs::path& proc, const fs::path& fd, const fs::path& target, int index) {
    // The link of a master descriptor names only ptmx, whichever terminal it belongs to. The
    // number is in the "tty-index:" line of /proc/PID/fdinfo/FD, and a process that has ended or
    // may not be read gives no line and so false.
    if (target.filename() != "ptmx")
        return false;
    std::ifstream info(proc / "fdinfo" / fd.filename());
    for (std::string line; std::getline(info, line);)
        if (line.starts_with("tty-index:"))
            return std::atoi(line.c_str() + std::strlen("tty-index:")) == index;
    return false;
}

} // namespace

std::vector<PortHolder> FindHolders(const QString& path) {
    std::error_code ec;
    const fs::path device = fs::canonical(NativePath(path), ec);
    const auto identity = IdentityOf(path);
    if (ec || !identity)
        return {};
    const int ptyIndex = PtyIndex(device);
    std::vector<PortHolder> holders;
    const int self = static_cast<int>(::getpid());
    for (const fs::directory_entry& proc : fs::directory_iterator("/proc", ec)) {
        if (!IsPid(proc.path()))
            continue;
        bool holds = false, farEnd = false;
        std::error_code fdError;
        // All descriptors are gone through, with no stop at the first match: a simulator may have
        // the device on one descriptor and the master on a later one, and both must be known
        // before deciding. A process whose fd folder may not be read shows no descriptors and is
        // left out.
        for (const fs::directory_entry& fd : fs::directory_iterator(proc.path() / "fd", fdError)) {
            // What the descriptor opens, not the name /proc gives it: in a container that name
            // may be a /dev/pts/N of another devpts instance.
            const auto open = IdentityOf(Name(fd.path()));
            holds = holds || (open && SameFile(*open, *identity));
            std::error_code linkError;
            const fs::path target = fs::read_symlink(fd.path(), linkError);
            farEnd =
                farEnd || (ptyIndex >= 0 && IsMasterOf(proc.path(), fd.path(), target, ptyIndex));
        }
        // The program that made a pseudo-terminal keeps its device open too; it is the far end
        // of the line (a simulator), not a program in the way.
        if (holds && !farEnd) {
            const int pid = std::atoi(proc.path().filename().c_str());
            holders.push_back(
                {pid, QString::fromLocal8Bit(ReadLine(proc.path() / "comm")), pid == self});
        }
    }
    return holders;
}

// The whole name is compared. Linux cuts comm to 15 characters, so a longer name would never
// match.
bool ProcessRunning(const QString& text) {
    const std::string name = text.toLocal8Bit().toStdString();
    std::error_code ec;
    for (const fs::directory_entry& proc : fs::directory_iterator("/proc", ec))
        if (IsPid(proc.path()) && ReadLine(proc.path() / "comm") == name)
            return true;
    return false;
}

QStringList ClaimedAdapters(const QString& usbDevices) {
    QStringList out;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(NativePath(usbDevices), ec)) {
        // The folder also lists USB interfaces, which have no idVendor or idProduct; their id
        // becomes ":" and matches nothing in the table.
        const std::string id =
            ReadLine(entry.path() / "idVendor") + ":" + ReadLine(entry.path() / "idProduct");
        for (const ClaimedId& known : kClaimedIds) {
            std::error_code real;
            if (id == known.usbId && !HasTty(fs::canonical(entry.path(), real)))
                out.push_back(QString::fromLocal8Bit(id + " (" + known.chip + ")"));
        }
    }
    return out;
}

PortFacts ObservePort(const QString& name, QStringList existingPorts) {
    const fs::path path = NativePath(name);
    PortFacts f;
    f.path = name;
    f.existingPorts = std::move(existingPorts);
    f.uid = static_cast<unsigned>(::geteuid());
    f.sessionGroups = SessionGroups();
    f.accountGroups = AccountGroups(::geteuid());
    f.brlttyRunning = ProcessRunning("brltty");
    f.modemManagerRunning = ProcessRunning("ModemManager");

    std::error_code ec;
    // A link that leads nowhere is still a link here. canonical() then fails and the raw link text
    // is kept instead, e.g. "../../ttyUSB0" rather than /dev/ttyUSB0, so the user can still see
    // where it pointed.
    if (fs::is_symlink(path, ec)) {
        const fs::path target = fs::canonical(path, ec);
        f.target = Name(ec ? fs::read_symlink(path, ec) : target);
    }
    struct stat st {};
    // stat() follows links, so a dangling link counts as missing.
    f.exists = ::stat(path.c_str(), &st) == 0;
    if (!f.exists) {
        if (f.brlttyRunning)
            f.claimedAdapters = ClaimedAdapters();
        return f;
    }
    f.charDevice = S_ISCHR(st.st_mode);
    f.ownerUid = st.st_uid;
    f.ownerName = UserName(st.st_uid);
    f.groupGid = st.st_gid;
    f.groupName = GroupName(st.st_gid);
    // Drops the file type and the set-id bits: a node shown as crw-rw---- leaves 0660.
    f.mode = st.st_mode & 0777;
    if (!f.charDevice)
        return f;
    // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY keeps the port
    // from becoming this process's controlling terminal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    f.openErrno = fd < 0 ? errno : 0;
    // After a failed open, terminal stays true, so openErrno alone tells what went wrong.
    if (fd >= 0) {
        f.terminal = ::isatty(fd) == 1; // a serial port is one; /dev/zero is not
        ::close(fd);
    }
    // Holders are looked for even when the open worked, since Linux lets several processes open
    // one serial port unless one of them claims it exclusively.
    f.holders = FindHolders(name); // after the close above, which is not a holder
    return f;
}

} // namespace zel::commission
