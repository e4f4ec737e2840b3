/*
 * Checks how the facts seen about a serial port or a TCP address become a verdict, a cause and a
 * fix, and how ports are discovered, tied to COM numbers and remembered. The table tests fill
 * PortFacts or TcpFacts by hand, let a case alter them and hand them to the diagnosis, so they
 * need no device. Later tests gather the facts from real pseudo-terminals, processes, sockets and
 * temporary directory trees and run them through the same functions. Port choices and environment
 * variables belong to the whole process, so the Discovery fixture clears the choices before and
 * after each test.
 */
#include "PtyPair.h"
#include "TempDir.h"
#include "TestSupport.h"
#include "comm/PortMap.h"
#include "comm/SerialComponent.h"
#include "ports/PortChoices.h"
#include "ports/PortDiagnosis.h"
#include "ports/PortDiscovery.h"
#include "ports/PortObserver.h"
#include "ports/PortWatcher.h"
#include "ports/TcpCheck.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace zel;
using namespace zel::commission;
namespace fs = std::filesystem;

namespace {

constexpr unsigned kUser = 1000;
constexpr unsigned kDialout = 20;

// Nothing at the path: no node, no groups looked at.
PortFacts Absent(const char* path) {
    PortFacts f;
    f.path = path;
    return f;
}

DiscoveryOptions SerialDir(const fs::path& dir) {
    // The other options keep their defaults, so the tests search the result for their own devices
    // and do not expect an exact list.
    DiscoveryOptions o;
    o.serialDir = QString::fromStdString(dir.string());
    return o;
}

// A USB adapter's node as Debian makes it, seen by a user who is in no extra group.
PortFacts UsbAdapter() {
    // With openErrno untouched these facts mean a port that opens. The mode matters once a case
    // sets EACCES: 0660 gives others nothing, user 1000 is not owner 0, and group 20 is not in
    // {1000}, so joining group 20 is what would help.
    PortFacts f;
    f.path = "/dev/ttyUSB0";
    f.exists = true;
    f.charDevice = true;
    f.ownerUid = 0;
    f.ownerName = "root";
    f.groupGid = kDialout;
    f.groupName = "dialout";
    f.mode = 0660;
    f.uid = kUser;
    f.sessionGroups = {kUser};
    f.accountGroups = {kUser};
    f.existingPorts = {"/dev/ttyS0", "/dev/ttyUSB0"};
    return f;
}

// One row changes the UsbAdapter facts in place and names the outcome. Cause and fix are matched
// as substrings, so a row holds just the words that matter. An empty string matches any text, and
// the test closes that gap with a separate check.
struct DiagnosisCase {
    const char* name;
    std::function<void(PortFacts&)> observed;
    PortVerdict verdict;
    const char* cause; // a part the cause must hold
    const char* fix;   // a part the fix must hold
};

const DiagnosisCase kDiagnosisCases[] = {
    {"opens", [](PortFacts&) {}, PortVerdict::Ok, "", ""},
    {"not in the owning group", [](PortFacts& f) { f.openErrno = EACCES; }, PortVerdict::NotInGroup,
     "not in group 'dialout', which owns /dev/ttyUSB0",
     "sudo usermod -aG dialout $USER, then log out and in again"},
    {"joined the group after logging in",
     [](PortFacts& f) {
         f.openErrno = EACCES;
         // The account has group 20 but sessionGroups still holds 1000 alone. A process keeps the
         // groups it was given at login, so the open is refused until a new session starts.
         f.accountGroups = {kUser, kDialout};
     },
     PortVerdict::GroupNotInSession, "before you joined it",
     "log out and in again (or run: newgrp dialout)"},
    {"in the group and still refused",
     [](PortFacts& f) {
         f.openErrno = EACCES;
         // Group 20 is now in both lists and mode 0660 lets the group read and write, so owner,
         // group and mode cannot explain the refusal. Something like an access list remains, which
         // is why the fix points to getfacl.
         f.sessionGroups = f.accountGroups = {kUser, kDialout};
     },
     PortVerdict::NoAccess, "although this session is in group 'dialout'", "getfacl /dev/ttyUSB0"},
    {"only the owner may open it",
     [](PortFacts& f) {
         f.openErrno = EACCES;
         f.mode = 0600;
         f.groupGid = 0;
         f.groupName = "root";
     },
     PortVerdict::NoAccess, "crw------- root:root", "GROUP=\"dialout\", MODE=\"0660\""},
    {"a group that may not read", // a pseudo-terminal: root:tty 0620
     [](PortFacts& f) {
         f.openErrno = EACCES;
         // The group digit 2 is write alone, while opening a port for reading and writing takes 6.
         // Joining tty would change nothing, though the user is outside that group.
         f.mode = 0620;
         f.groupName = "tty";
     },
     PortVerdict::NoAccess, "crw--w---- root:tty", "udev rule"},
    {"missing",
     [](PortFacts& f) {
         const auto existing = f.existingPorts;
         f = Absent("/dev/ttyUSB1");
         f.existingPorts = existing;
     },
     PortVerdict::Missing, "/dev/ttyUSB1 does not exist",
     "ports that exist: /dev/ttyS0, /dev/ttyUSB0"},
    {"missing behind a stable name",
     [](PortFacts& f) {
         f = Absent("/dev/serial/by-id/usb-FTDI_A1-if00-port0");
         // existingPorts stays empty here, unlike in the case above, so the fix says that no port
         // exists.
         f.target = "../../ttyUSB3";
     },
     PortVerdict::Missing, "(a link to ../../ttyUSB3) does not exist",
     "no serial port exists on this machine now"},
    {"missing while brltty runs",
     [](PortFacts& f) {
         f = Absent("/dev/ttyUSB0");
         f.brlttyRunning = true;
     },
     PortVerdict::Missing, "/dev/ttyUSB0 does not exist", "sudo apt remove brltty"},
    {"adapter taken by brltty",
     [](PortFacts& f) {
         f = Absent("/dev/ttyUSB0");
         f.brlttyRunning = true;
         // Compare the case above: brltty running without a claimed adapter is only a suspicion,
         // so the verdict stays Missing and just the fix mentions it. A claimed adapter gives a
         // verdict of its own.
         f.claimedAdapters = {"1a86:7523 (CH340)"};
     },
     PortVerdict::TakenByBrltty, "brltty took the USB serial adapter 1a86:7523 (CH340)",
     "sudo apt remove brltty, then unplug and re-plug the adapter"},
    {"held by another program",
     [](PortFacts& f) {
         f.openErrno = EBUSY;
         f.holders = {{4242, "minicom", false}};
     },
     PortVerdict::Busy, "in use by minicom (pid 4242)", "close minicom (pid 4242)"},
    {"held by another program, opened anyway by root",
     [](PortFacts& f) {
         f.uid = 0;
         // The open succeeds here, as root is not stopped by a terminal's exclusive mode, so the
         // verdict has to come from the holder list and not from openErrno.
         f.holders = {{4242, "screen", false}};
     },
     PortVerdict::Busy, "in use by screen (pid 4242)", "close screen (pid 4242)"},
    {"held by this program only",
     [](PortFacts& f) {
         // The flag marks this program itself as the holder and changes the advice: the user has
         // to disconnect, as there is no other program to close.
         f.holders = {{77, "zelctl", true}};
     },
     PortVerdict::Busy, "in use by this program", "disconnect"},
    {"busy while ModemManager runs",
     [](PortFacts& f) {
         f.openErrno = EBUSY;
         f.modemManagerRunning = true;
     },
     PortVerdict::Busy, "ModemManager", "sudo systemctl stop ModemManager"},
    {"busy with no holder in sight", [](PortFacts& f) { f.openErrno = EBUSY; }, PortVerdict::Busy,
     "in use by another program", "sudo fuser -v /dev/ttyUSB0"},
    {"no UART behind the node",
     [](PortFacts& f) {
         f.path = "/dev/ttyS3";
         // A ttyS node can exist with no UART behind it, and I/O on it then fails with EIO.
         // existingPorts is kept from the baseline, so the fix can offer other ports.
         f.openErrno = EIO;
     },
     PortVerdict::NoHardware, "no hardware answers behind /dev/ttyS3", "ports that exist"},
    {"not a device",
     [](PortFacts& f) {
         f.path = "/tmp/notes.txt";
         f.charDevice = false;
     },
     PortVerdict::NotSerial, "/tmp/notes.txt is not a device", "choose a serial port"},
    {"a device that is no terminal",
     [](PortFacts& f) {
         f.path = "/dev/zero";
         // This must be judged before the holders: in the other order the cron entry would make
         // the verdict Busy.
         f.terminal = false;
         f.holders = {{4242, "cron", false}}; // /dev/zero is open everywhere; no matter
     },
     PortVerdict::NotSerial, "/dev/zero is not a serial port", "choose a serial port"},
    {"another open failure", [](PortFacts& f) { f.openErrno = EINVAL; }, PortVerdict::OpenFailed,
     "Invalid argument", "re-plug"},
};

TEST(PortDiagnosis, EachObservationGivesItsCauseAndFix) {
    for (const DiagnosisCase& c : kDiagnosisCases) {
        SCOPED_TRACE(c.name);
        PortFacts f = UsbAdapter();
        c.observed(f);
        const Diagnosis d = Diagnose(f);
        EXPECT_STREQ(VerdictName(d.verdict), VerdictName(c.verdict));
        EXPECT_TRUE(d.cause.contains(c.cause)) << d.cause.toStdString();
        EXPECT_TRUE(d.fix.contains(c.fix)) << d.fix.toStdString();
        // Ok must come with two empty texts, and any other verdict with at least one text. Without
        // this the row for a port that opens would pass with any text at all.
        EXPECT_EQ(d.verdict == PortVerdict::Ok, d.cause.isEmpty() && d.fix.isEmpty());
    }
}

TEST(PortDiagnosis, NoFixMakesAPortWorldWritable) {
    for (const DiagnosisCase& c : kDiagnosisCases) {
        PortFacts f = UsbAdapter();
        c.observed(f);
        const QString fix = Diagnose(f).fix;
        // The fix is searched as plain text. The recommended MODE="0660" passes because "0660"
        // does not contain "666"; a mode of 0666 would be caught.
        for (const char* bad : {"666", "777", "o+", "a+", "ugo", "chmod"})
            EXPECT_FALSE(fix.contains(bad)) << c.name << ": " << fix.toStdString();
    }
}

TEST(PortDiagnosis, ThePermissionFixNamesTheGroupThatOwnsTheNode) {
    // Some distributions give serial ports to uucp; joining dialout would not help there.
    constexpr unsigned kUucp = 14;
    // Both rows are refused with EACCES and keep sessionGroups at {1000}; only the account's
    // groups differ. With {1000} the user must join group 14, with {1000, 14} a new login is
    // enough. failingCheck names the check that has to carry the fix.
    const struct {
        std::vector<unsigned> account;
        PortVerdict verdict;
        const char* cause;
        const char* fix;
        const char* failingCheck;
    } cases[] = {
        {{kUser},
         PortVerdict::NotInGroup,
         "you are not in group 'uucp', which owns /dev/ttyUSB0",
         "sudo usermod -aG uucp $USER, then log out and in again",
         "account groups"},
        {{kUser, kUucp},
         PortVerdict::GroupNotInSession,
         "you are in group 'uucp', but this session started before you joined it",
         "log out and in again (or run: newgrp uucp)",
         "session groups"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fix);
        PortFacts f = UsbAdapter();
        f.groupGid = kUucp;
        f.groupName = "uucp";
        f.openErrno = EACCES;
        f.accountGroups = c.account;
        const Diagnosis d = Diagnose(f);
        EXPECT_EQ(d.verdict, c.verdict);
        EXPECT_EQ(d.cause, c.cause);
        EXPECT_EQ(d.fix, c.fix);
        // Keyed by name so the order of the checks does not matter. Looking up a name that is not
        // there adds an empty entry, which then fails the comparison of its text.
        std::map<QString, PortCheck> checks;
        for (const PortCheck& check : PortChecks(f))
            checks[check.name] = check;
        EXPECT_EQ(checks["permissions"].seen, "crw-rw---- root:uucp");
        EXPECT_FALSE(checks[c.failingCheck].ok);
        EXPECT_EQ(checks[c.failingCheck].fix, c.fix);
    }
}

TEST(PortDiagnosis, DoctorChecksPutTheFixOnTheCause) {
    PortFacts f = UsbAdapter();
    f.openErrno = EACCES;
    f.accountGroups = {kUser, kDialout};
    std::map<QString, PortCheck> checks;
    for (const PortCheck& c : PortChecks(f))
        checks[c.name] = c;
    // Asserted before the lookups, which would add entries for unknown names. Two checks with the
    // same name would also show up here, as a count below eight.
    ASSERT_EQ(checks.size(), 8u);
    EXPECT_TRUE(checks["device"].ok);
    EXPECT_EQ(checks["permissions"].seen, "crw-rw---- root:dialout");
    EXPECT_TRUE(checks["account groups"].ok);
    EXPECT_FALSE(checks["session groups"].ok);
    EXPECT_EQ(checks["session groups"].fix, "log out and in again (or run: newgrp dialout)");
    EXPECT_FALSE(checks["open"].ok);
    EXPECT_EQ(checks["open"].seen, "Permission denied");
    EXPECT_EQ(checks["open"].fix, ""); // the fix stands once, on its cause

    f = Absent("/dev/ttyUSB0");
    f.brlttyRunning = true;
    f.claimedAdapters = {"10c4:ea60 (CP210x)"};
    const std::vector<PortCheck> missing = PortChecks(f);
    ASSERT_EQ(missing.size(), 2u); // nothing more to check without a node
    EXPECT_FALSE(missing[0].ok);
    EXPECT_FALSE(missing[1].ok);
    EXPECT_EQ(missing[1].name, "brltty");
    EXPECT_EQ(missing[1].fix, "sudo apt remove brltty, then unplug and re-plug the adapter");
}

// ---- observed for real --------------------------------------------------------------------

// Runs port_check as nobody with no groups but `extraGroups`; its four lines.
QStringList CheckAsNobody(const std::string& device, const QString& extraGroups = {}) {
    // setpriv changes the real and effective ids and then runs the program in its own place. The
    // supplementary groups have to be dropped or replaced as well, since changing the ids alone
    // would leave root's in place.
    QStringList args{"--reuid=nobody", "--regid=nogroup"};
    args << (extraGroups.isEmpty() ? QStringList{"--clear-groups"}
                                   : QStringList{"--groups", extraGroups});
    args << PORT_CHECK_PATH << QString::fromStdString(device);
    QProcess p;
    p.start("setpriv", args);
    // A timeout gives a single entry, which is why callers check the size before they index the
    // lines.
    if (!p.waitForFinished(10000))
        return {"timed out"};
    // Text ending in a newline splits with an empty last part: "ok\n" gives "ok" and "". Standard
    // error follows as one last entry, so the joined failure messages show it too.
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n') +
           QStringList{QString::fromUtf8(p.readAllStandardError())};
}

class AsNobody : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to become nobody";
        if (QProcess::execute("setpriv", {"--version"}) != 0)
            GTEST_SKIP() << "setpriv (util-linux) is missing";
        ASSERT_TRUE(pty.ok());
        const group* g = ::getgrnam("dialout");
        ASSERT_NE(g, nullptr);
        // Copied at once, as getgrnam returns storage that a later lookup may overwrite.
        dialout = g->gr_gid;
    }
    PtyPair pty;
    gid_t dialout = 0;
};

TEST_F(AsNobody, APortOfAGroupTheUserIsNotInSaysWhichGroupToJoin) {
    ASSERT_EQ(::chown(pty.path().c_str(), 0, dialout), 0);
    ASSERT_EQ(::chmod(pty.path().c_str(), 0660), 0);
    const QStringList out = CheckAsNobody(pty.path());
    ASSERT_GE(out.size(), 3) << out.join('|').toStdString();
    EXPECT_EQ(out[0], "not-in-group") << out.join('|').toStdString();
    EXPECT_EQ(out[1].toStdString(), "you are not in group 'dialout', which owns " + pty.path());
    EXPECT_EQ(out[2], "sudo usermod -aG dialout $USER, then log out and in again");
    ASSERT_GE(out.size(), 4) << out.join('|').toStdString();
    EXPECT_EQ(out[3].toStdString(), "COM7 (" + pty.path() + "): Permission denied")
        << "what the window logs after \"COM7 is Opened!!\"";
}

TEST_F(AsNobody, TheSameUserWithTheGroupInItsSessionOpensThePort) {
    ASSERT_EQ(::chown(pty.path().c_str(), 0, dialout), 0);
    ASSERT_EQ(::chmod(pty.path().c_str(), 0660), 0);
    const QStringList out = CheckAsNobody(pty.path(), "dialout");
    ASSERT_GE(out.size(), 1);
    EXPECT_EQ(out[0], "ok") << out.join('|').toStdString();
}

TEST_F(AsNobody, APseudoTerminalOfAnotherUserCannotBeOpenedByJoiningAGroup) {
    // As devpts usually makes them: root:tty 0620, the group may write but not read.
    const group* tty = ::getgrnam("tty");
    ASSERT_NE(tty, nullptr);
    ASSERT_EQ(::chown(pty.path().c_str(), 0, tty->gr_gid), 0);
    ASSERT_EQ(::chmod(pty.path().c_str(), 0620), 0);
    const QStringList out = CheckAsNobody(pty.path());
    ASSERT_GE(out.size(), 3);
    EXPECT_EQ(out[0], "no-access") << out.join('|').toStdString();
    EXPECT_EQ(out[1].toStdString(), pty.path() + " is crw--w---- root:tty: no group may open it");
}

TEST(PortObserver, SeesTheProgramThatHoldsThePort) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    QProcess holder;
    // Makes the child hold the port as its standard input, so a plain sleep serves as the other
    // program.
    holder.setStandardInputFile(QString::fromStdString(pty.path()));
    holder.start("sleep", {"30"});
    // Started means that the child already runs sleep, so the command seen for it is not the
    // test's own.
    ASSERT_TRUE(holder.waitForStarted(5000));
    const PortFacts f = ObservePort(QString::fromStdString(pty.path()), {});
    const auto pid = holder.processId();
    holder.kill();
    holder.waitForFinished(5000);

    ASSERT_EQ(f.holders.size(), 1u);
    EXPECT_EQ(f.holders[0].pid, static_cast<int>(pid));
    EXPECT_EQ(f.holders[0].command, "sleep");
    const Diagnosis d = Diagnose(f);
    EXPECT_EQ(d.verdict, PortVerdict::Busy);
    EXPECT_EQ(d.fix, "close sleep (pid " + QString::number(pid) + ") and try again");
}

TEST(PortObserver, TheProgramThatMadeAPseudoTerminalIsNotInTheWay) {
    // A simulator keeps both ends of its line open; the far end is no competitor.
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    const int slave = ::open(pty.path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    // Called while the far end is still open in this process; after the close an empty list would
    // prove nothing.
    const std::vector<PortHolder> holders = FindHolders(QString::fromStdString(pty.path()));
    ::close(slave);
    EXPECT_TRUE(holders.empty()) << holders.size();
}

TEST(PortObserver, ALinkToNothingIsMissingAndNamesWhereItLeads) {
    const std::string link = TestTempPath("dangling-com");
    // A symbolic link can be made to a target that does not exist. The link itself is there, so
    // `exists` has to be judged by what it leads to.
    fs::create_symlink("/dev/ttyUSB99", link);
    const PortFacts f = ObservePort(QString::fromStdString(link), {"/dev/ttyS0"});
    fs::remove(link);
    EXPECT_FALSE(f.exists);
    EXPECT_EQ(f.target, "/dev/ttyUSB99");
    EXPECT_EQ(Diagnose(f).verdict, PortVerdict::Missing);
}

TEST(PortObserver, FindsABrlttyClaimedAdapterWithoutATty) {
    // A sysfs-like tree: a CH340 with no tty below it, an FTDI adapter and a CP210x with one.
    const fs::path usb = TestTempPath("usb-devices");
    // Makes one device directory with its id files and an interface directory named after it, such
    // as 1-1/1-1:1.0. With `tty` set, a ttyUSB0 directory below the interface stands for a bound
    // serial driver.
    const auto device = [&](const char* name, const char* vid, const char* pid, bool tty) {
        fs::create_directories(usb / name / (std::string(name) + ":1.0"));
        std::ofstream(usb / name / "idVendor") << vid << "\n";
        std::ofstream(usb / name / "idProduct") << pid << "\n";
        if (tty)
            fs::create_directories(usb / name / (std::string(name) + ":1.0") / "ttyUSB0");
    };
    device("1-1", "1a86", "7523", false);
    // This one has no tty below it either and must still not be reported: a missing tty alone does
    // not count as claimed.
    device("1-2", "0403", "6001", false);
    device("1-3", "10c4", "ea60", true);
    EXPECT_EQ(ClaimedAdapters(QString::fromStdString(usb.string())),
              QStringList{"1a86:7523 (CH340)"});
    fs::remove_all(usb);
}

// ---- discovery and the COM entries --------------------------------------------------------

class Discovery : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(com1.ok() && adapter.ok());
        fs::create_symlink(com1.path(), comLink);
        fs::create_directories(serialDir / "by-id");
        fs::create_symlink(adapter.path(), byId);
        ::unsetenv("ZEL_COM2");
        // Choices are kept for the whole process, so ones left by an earlier test would change the
        // COM entries seen here.
        TPortMap::Clear();
    }
    void TearDown() override {
        TPortMap::Clear();
        fs::remove_all(serialDir);
        fs::remove(comLink);
    }
    // Searches by the resolved device, not by the name used for it. The pointer leads into
    // `ports`, so it must not be used after that vector is gone; null means not found.
    const PortInfo* Find(const std::vector<PortInfo>& ports, const std::string& device) {
        const auto it = std::find_if(ports.begin(), ports.end(), [&](const PortInfo& p) {
            return p.device.toStdString() == device;
        });
        return it == ports.end() ? nullptr : &*it;
    }

    PtyPair com1, adapter;
    // Members are made in the order they are declared: com1Env reads comLink, and byId is built
    // from serialDir. Moving either above its source would use an unbuilt value.
    const std::string comLink = TestTempPath("zel-com1");
    const test::ComEnv com1Env{1, comLink};
    const fs::path serialDir = TestTempPath("serial");
    const std::string byId =
        (serialDir / "by-id" / "usb-ZEL_Test_Adapter_0001-if00-port0").string();
};

TEST_F(Discovery, ListsThePseudoTerminalsOfZelComAndOfStableNames) {
    const auto ports = DiscoverPorts(SerialDir(serialDir));
    const PortInfo* c = Find(ports, com1.path());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->path.toStdString(), comLink); // named as the user named it
    EXPECT_EQ(c->com, std::vector<int>{1});
    const PortInfo* a = Find(ports, adapter.path());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->byId.toStdString(), byId);
    EXPECT_EQ(a->StableName().toStdString(), byId);
    EXPECT_TRUE(a->com.empty());
    EXPECT_TRUE(
        std::is_sorted(ports.begin(), ports.end(),
                       [](const PortInfo& x, const PortInfo& y) { return x.path < y.path; }));
}

TEST_F(Discovery, AChosenDeviceStandsForItsComEntryUnlessZelComIsSet) {
    TPortMap::Set(2, byId);
    EXPECT_EQ(TSerialComponent::DevicePath(2), byId);
    ComAssignment a = AssignmentOf(2);
    EXPECT_EQ(a.source, ComAssignment::Source::Chosen);
    const auto ports = DiscoverPorts(SerialDir(serialDir));
    ASSERT_NE(Find(ports, adapter.path()), nullptr);
    EXPECT_EQ(Find(ports, adapter.path())->com, std::vector<int>{2});

    {
        // Points COM2 at the link COM1 already uses. The variable wins over the choice while it is
        // set, and one device then lists both numbers, {1, 2}.
        const test::ComEnv com2{2, comLink};
        a = AssignmentOf(2);
        EXPECT_EQ(a.source, ComAssignment::Source::Environment);
        EXPECT_EQ(a.device.toStdString(), comLink);
        EXPECT_EQ(Find(DiscoverPorts(SerialDir(serialDir)), com1.path())->com,
                  (std::vector<int>{1, 2}));
    }
    // An empty name withdraws the choice. ZEL_COM2 ended with the block above, so COM2 falls back
    // to its default.
    TPortMap::Set(2, "");
    EXPECT_EQ(AssignmentOf(2).source, ComAssignment::Source::Default);
}

TEST_F(Discovery, ZelComOfAnyNumberIsListed) {
    std::vector<PortInfo> ports;
    {
        const test::ComEnv com7{7, adapter.path()};
        // The serial directory does not exist, so ZEL_COM7 is what brings the adapter in. The list
        // is used after the variable is gone, as each entry already holds its numbers.
        ports = DiscoverPorts(SerialDir(TestTempPath("no-serial-dir")));
    }
    ASSERT_NE(Find(ports, adapter.path()), nullptr);
    EXPECT_EQ(Find(ports, adapter.path())->com, std::vector<int>{7});
}

TEST_F(Discovery, TheFallbackRescanReportsAnAdapterPluggedIn) {
    int changes = 0;
    // The last argument turns udev off, so a change can be noticed only by scanning again.
    PortWatcher watcher([&] { ++changes; }, SerialDir(serialDir), 20, false);
    EXPECT_FALSE(watcher.UsesUdev());
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 200) // nothing changes: nothing is reported
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_EQ(changes, 0);

    PtyPair plugged;
    ASSERT_TRUE(plugged.ok());
    fs::create_symlink(plugged.path(), serialDir / "by-id" / "usb-ZEL_Second-if00-port0");
    t.restart();
    while (changes == 0 && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_EQ(changes, 1);
}

// ---- a TCP address -------------------------------------------------------------------------

TEST(TcpCheck, EachStageThatFailsGivesItsCauseAndFix) {
    // `checks` is how many stages are reached: lookup, connection and the reader's answer. A
    // failed lookup leaves 1, a failed connection 2, and 3 means that the reader was asked.
    struct Case {
        const char* name;
        std::function<void(TcpFacts&)> observed;
        PortVerdict verdict;
        const char* cause;
        const char* fix;
        size_t checks;
    };
    const Case cases[] = {
        {"answers", [](TcpFacts&) {}, PortVerdict::Ok, "", "", 3},
        {"unknown name", [](TcpFacts& f) { f.lookupError = "Name or service not known"; },
         PortVerdict::LookupFailed, "the name reader-7 is not known", "use the reader's IP address",
         1},
        {"refused", [](TcpFacts& f) { f.connectErrno = ECONNREFUSED; }, PortVerdict::Refused,
         "nothing accepts connections at reader-7:4444", "check the port number", 2},
        {"timed out", [](TcpFacts& f) { f.connectErrno = ETIMEDOUT; }, PortVerdict::Unreachable,
         "no connection to reader-7:4444: connection timed out", "ping reader-7", 2},
        {"silent reader", [](TcpFacts& f) { f.answered = false; }, PortVerdict::NoAnswer,
         "reader 9 did not answer", "zelctl scan -p reader-7:4444", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TcpFacts f;
        f.host = "reader-7";
        f.port = 4444;
        f.addresses = {"10.0.0.7"};
        f.probed = true;
        f.reader = 9;
        f.answered = true;
        c.observed(f);
        // After a failed lookup or connection no reader can have been asked. Clearing both flags
        // here keeps the facts consistent and lets a row state just its error.
        if (f.connectErrno || !f.lookupError.isEmpty())
            f.probed = f.answered = false;
        const Diagnosis d = DiagnoseTcp(f);
        EXPECT_STREQ(VerdictName(d.verdict), VerdictName(c.verdict));
        EXPECT_TRUE(d.cause.contains(c.cause)) << d.cause.toStdString();
        EXPECT_TRUE(d.fix.contains(c.fix)) << d.fix.toStdString();
        const std::vector<PortCheck> checks = TcpChecks(f);
        ASSERT_EQ(checks.size(), c.checks);
        // The last check made is the one that failed, and it carries the fix.
        EXPECT_EQ(checks.back().ok, d.verdict == PortVerdict::Ok);
        EXPECT_EQ(checks.back().fix, d.fix);
    }
}

TEST(TcpCheck, ConnectsToAListenerAndIsRefusedByAClosedPort) {
    QTcpServer server;
    // Port 0 lets the system pick a free one. The kernel completes connections to a listening
    // socket by itself, so the checks need no accept and no running event loop.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    TcpFacts f = ObserveTcp("localhost", server.serverPort(), 1000);
    EXPECT_EQ(f.lookupError, "");
    EXPECT_NE(std::find(f.addresses.begin(), f.addresses.end(), "127.0.0.1"), f.addresses.end());
    // localhost may list ::1 first, where nobody listens: connect to the listener's address.
    f = ObserveTcp("127.0.0.1", server.serverPort(), 1000);
    EXPECT_EQ(f.connectErrno, 0);
    // Kept before the close, as serverPort gives 0 once the server no longer listens.
    const uint16_t closed = server.serverPort();
    server.close();
    f = ObserveTcp("127.0.0.1", closed, 1000);
    EXPECT_EQ(DiagnoseTcp(f).verdict, PortVerdict::Refused);
}

// ---- the remembered choices -----------------------------------------------------------------

TEST(PortChoices, SurviveASaveAndLoad) {
    const QString file = QString::fromStdString(TestTempPath("choices/zel-setup.conf"));
    const PortChoices chosen{{1, "/dev/serial/by-id/usb-FTDI_FT232R_A50285BI-if00-port0"},
                             {2, "/dev/ttyS0"}};
    ASSERT_TRUE(SavePortChoices(file, chosen));
    EXPECT_EQ(LoadPortChoices(file), chosen);
    ASSERT_TRUE(SavePortChoices(file, {{2, "/dev/ttyS1"}})); // COM1's choice is forgotten
    EXPECT_EQ(LoadPortChoices(file), (PortChoices{{2, "/dev/ttyS1"}}));

    ApplyPortChoices(chosen);
    EXPECT_EQ(TPortMap::Get(1), chosen.at(1).toStdString());
    // Applying a set without COM1 has to withdraw the earlier choice, so applying replaces and
    // does not merge.
    ApplyPortChoices({});
    EXPECT_EQ(TPortMap::Get(1), "");
}

TEST(PortChoices, AMissingOrCorruptFileGivesNoChoice) {
    EXPECT_TRUE(LoadPortChoices(QString::fromStdString(TestTempPath("none.conf"))).empty());
    const QString file = QString::fromStdString(TestTempPath("corrupt.conf"));
    // The first content starts with a NUL byte, so its length is given; as a C string it would be
    // empty. The second has a name that is not a full path. The third uses the typed values that
    // QSettings can write, and the path inside @ByteArray must not be taken as a choice.
    for (const QByteArray& content :
         {QByteArray("\x00\xff\xfe[ports\n=COM1\x01\n", 16), QByteArray("[ports]\nCOM1=ttyUSB0\n"),
          QByteArray("[ports]\nCOM1=@Variant(\\0\\0\\0\\x7f\\0\\0)\nCOM2=@ByteArray(/dev/x)\n")}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        EXPECT_TRUE(LoadPortChoices(file).empty()) << content.toStdString();
    }
}

} // namespace
