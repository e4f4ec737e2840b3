// Which program holds a port, by what it has open rather than by the name /proc gives it: in a
// container with its own /dev/pts, a /dev/pts/N of another devpts instance is another device.
#include "PtyPair.h"
#include "ports/FileIdentity.h"
#include "ports/PortDiagnosis.h"
#include "ports/PortObserver.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace zel::commission;
namespace fs = std::filesystem;

namespace {

constexpr unsigned kPtySlaveMajor = 136;
constexpr unsigned kUsbSerialMajor = 188;
constexpr int kStartLimitMs = 10000;

FileIdentity Node(uint64_t device, uint64_t inode, unsigned major, unsigned minor) {
    return {device, inode, static_cast<uint64_t>(makedev(major, minor)), true};
}

// Processes other than this one that have `path` open by that very name, as /proc shows it.
std::vector<int> OpenByName(const std::string& path) {
    std::vector<int> pids;
    std::error_code ec;
    for (const auto& proc : fs::directory_iterator("/proc", ec)) {
        const std::string pid = proc.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(pid) == ::getpid())
            continue;
        std::error_code fdError;
        for (const auto& fd : fs::directory_iterator(proc.path() / "fd", fdError)) {
            std::error_code linkError;
            if (fs::read_symlink(fd.path(), linkError) == path) {
                pids.push_back(std::stoi(pid));
                break;
            }
        }
    }
    return pids;
}

// Opens pseudo-terminals in its own devpts instance until it has the one numbered argv[1]; a
// child then holds only that terminal, as a shell holds its own, and the parent the far ends.
// The child says so and keeps it until its input ends.
const char* const kHoldSameNumber = R"(
import os, sys
want = "/dev/pts/" + sys.argv[1]
held = []
for _ in range(int(sys.argv[1]) + 1):
    held.append(os.openpty())
    if os.ttyname(held[-1][1]) == want:
        break
else:
    sys.exit(3)
child = os.fork()
if child == 0:
    for master, slave in held:
        os.close(master)
        if slave != held[-1][1]:
            os.close(slave)
    print("holding", want, flush=True)
    sys.stdin.read()
    os._exit(0)
for master, slave in held:
    os.close(slave)
sys.exit(os.waitstatus_to_exitcode(os.waitpid(child, 0)[1]))
)";

} // namespace

TEST(FileIdentity, OneNameInTwoPlacesIsTwoFilesAndTwoNodesOfOneDeviceAreOne) {
    const struct {
        const char* name;
        FileIdentity a, b;
        bool same;
    } cases[] = {
        {"one inode", Node(5, 7, kUsbSerialMajor, 0), Node(5, 7, kUsbSerialMajor, 0), true},
        {"/dev/pts/1 of two devpts instances", Node(24, 4, kPtySlaveMajor, 1),
         Node(26, 4, kPtySlaveMajor, 1), false},
        {"a container's own node of the host's adapter", Node(5, 700, kUsbSerialMajor, 0),
         Node(91, 3, kUsbSerialMajor, 0), true},
        {"two adapters", Node(5, 700, kUsbSerialMajor, 0), Node(5, 701, kUsbSerialMajor, 1), false},
        {"two plain files", {5, 8, 0, false}, {5, 9, 0, false}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameFile(c.a, c.b), c.same) << c.name;
        EXPECT_EQ(SameFile(c.b, c.a), c.same) << c.name;
    }
}

TEST(FileIdentity, TheHolderOfTheSameNumberInAnotherDevptsInstanceIsNoHolder) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    const std::string number = pty.path().substr(std::string("/dev/pts/").size());
    // A mount namespace with a devpts instance of its own, as a container has.
    const QString setup = "mount -t devpts -o newinstance,ptmxmode=0666 devpts /dev/pts && "
                          "mount --bind /dev/pts/ptmx /dev/ptmx && exec python3 -c \"$0\" \"$1\"";
    QStringList args{"--mount", "--fork"};
    if (::geteuid() != 0)
        args.prepend("--map-root-user"); // an unprivileged user gets one through a user namespace
    QProcess other;
    other.start("unshare", args + QStringList{"sh", "-c", setup, kHoldSameNumber,
                                              QString::fromStdString(number)});
    QString said;
    for (int waited = 0; waited < kStartLimitMs && !said.contains("holding") &&
                         other.state() != QProcess::NotRunning;
         waited += 20) {
        other.waitForReadyRead(20);
        said += QString::fromUtf8(other.readAllStandardOutput());
    }
    if (!said.contains("holding")) {
        other.kill();
        other.waitForFinished(1000);
        GTEST_SKIP() << "no devpts instance of its own here: "
                     << other.readAllStandardError().toStdString();
    }

    EXPECT_FALSE(OpenByName(pty.path()).empty())
        << "by its name, the other instance's terminal is this one";
    EXPECT_TRUE(FindHolders(QString::fromStdString(pty.path())).empty());
    const PortFacts facts = ObservePort(QString::fromStdString(pty.path()), {});
    EXPECT_EQ(VerdictName(Diagnose(facts).verdict), std::string("ok"))
        << Diagnose(facts).cause.toStdString();

    other.closeWriteChannel();
    EXPECT_TRUE(other.waitForFinished(kStartLimitMs));
    EXPECT_EQ(other.exitCode(), 0);
}

TEST(PortObserver, ADeviceThatIsNoTerminalIsNoSerialPort) {
    const PortFacts f = ObservePort("/dev/zero", {"/dev/ttyS0"});
    ASSERT_TRUE(f.exists && f.charDevice);
    EXPECT_EQ(f.openErrno, 0);
    EXPECT_FALSE(f.terminal);
    const Diagnosis d = Diagnose(f);
    EXPECT_EQ(d.verdict, PortVerdict::NotSerial);
    EXPECT_EQ(d.cause, "/dev/zero is not a serial port");
    const std::vector<PortCheck> checks = PortChecks(f);
    ASSERT_FALSE(checks.empty());
    EXPECT_EQ(checks[0].name, "device");
    EXPECT_FALSE(checks[0].ok);
    EXPECT_EQ(checks[0].fix, d.fix);

    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    EXPECT_TRUE(ObservePort(QString::fromStdString(pty.path()), {}).terminal)
        << "a pseudo-terminal is one";
}
