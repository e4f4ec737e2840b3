// One bus, one run, machine-wide: zelctl as a process against a lock held by this test, by
// another user (an unprivileged one made with setpriv), by a serial program of another kind
// through its UUCP lock file, and with no writable /run/lock.
#include "CliHarness.h"
#include "comm/SerialLock.h"
#include "journal/BusLock.h"
#include "sim/SimBus.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zel;
using zel::sim::Model;
using zel::sim::SimBus;

namespace {

const QString kFast = "--timeout=40";
const QStringList kNobody = {"--reuid=65534", "--regid=65534", "--clear-groups"};

bool CanBecomeNobody() {
    return ::geteuid() == 0 && !QStandardPaths::findExecutable("setpriv").isEmpty();
}

QByteArray FileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CliLocks : public ::testing::Test {
protected:
    void SetUp() override {
        // Another user's run must be able to keep its journal here.
        ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
        env.insert("XDG_DATA_HOME", dir.filePath("data"));
    }
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

} // namespace

TEST_F(CliLocks, ARunOfAnotherUserAndOneOfRootExcludeEachOtherBothWays) {
    if (!CanBecomeNobody())
        GTEST_SKIP() << "needs root to run zelctl as another user";
    SimBus bus;
    bus.AddReader({1, Model::Both, {}});
    ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
    const QString port = QStringLiteral("127.0.0.1:%1").arg(bus.TcpPort());

    // The other user's run holds the bus (and makes its lock file): this run is refused.
    QString refused;
    bool tried = false;
    commission::BusLock mine;
    const CliResult theirs = ServeProgram(
        "setpriv", kNobody + QStringList{ZELCTL_PATH, "scan", "-p", port, "-a", "1-40", kFast}, env,
        [&] {
            if (tried || bus.Requests().empty())
                return;
            tried = true; // its lock is taken before its first byte goes out
            refused = mine.Take("tcp://" + port, "zelctl apply");
        });
    EXPECT_EQ(theirs.code, 0) << theirs.err.toStdString();
    ASSERT_TRUE(tried);
    EXPECT_TRUE(mine.InUse()) << refused.toStdString();
    EXPECT_TRUE(refused.startsWith("tcp://" + port + " is in use by zelctl scan (process "))
        << refused.toStdString();

    // And the other way round, in the lock file that user left.
    ASSERT_EQ(mine.Take("rfc2217://" + port, "the window"), "");
    const CliResult second = ServeProgram(
        "setpriv", kNobody + QStringList{ZELCTL_PATH, "scan", "-p", port, "-a", "1", kFast}, env,
        [] {});
    EXPECT_EQ(second.code, 7) << second.err.toStdString();
    EXPECT_TRUE(second.err.contains(" is in use by the window (process " +
                                    QString::number(::getpid()) + ") since "))
        << second.err.toStdString();
}

TEST_F(CliLocks, AKilledRunsBusIsFreeAtOnceAndItsNameNeverOutlivesIt) {
    SimBus bus;
    bus.AddReader({1, Model::Both, {}});
    ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
    const QString port = QStringLiteral("127.0.0.1:%1").arg(bus.TcpPort());
    QProcess* running = nullptr;
    bool killed = false;
    const CliResult r = RunServing(
        {"scan", "-p", port, "-a", "1-40", kFast}, env,
        [&] {
            if (!killed && running && !bus.Requests().empty()) {
                killed = true; // it holds the bus: its first byte went out
                ::kill(static_cast<pid_t>(running->processId()), SIGKILL);
            }
        },
        &running);
    ASSERT_TRUE(killed);
    EXPECT_EQ(r.code, -1) << "ended by the signal";
    commission::BusLock next, third;
    EXPECT_EQ(next.Take("tcp://" + port, "zelctl apply"), "") << "the kernel let the lock go";
    const QString why = third.Take("tcp://" + port, "zelctl restore");
    EXPECT_TRUE(why.contains(" is in use by zelctl apply (process " + QString::number(::getpid()) +
                             ") since "))
        << "the live holder, not the killed run: " << why.toStdString();
}

TEST_F(CliLocks, AMinicomLockFileKeepsZelctlOffTheDeviceAndZelctlsKeepsOthersOff) {
    SimServer sim({"--pty", "--reader", "1"});
    ASSERT_TRUE(sim.ok());
    const QString device = sim.Pty();
    const QString lockFile = UucpLockPath(QFileInfo(device).canonicalFilePath());
    ASSERT_FALSE(lockFile.isEmpty());

    QProcess minicom; // as far as its lock file says
    minicom.start("sleep", {"30"});
    ASSERT_TRUE(minicom.waitForStarted());
    {
        QFile f(lockFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::number(minicom.processId()).rightJustified(10, ' ') +
                " minicom root\n");
    }
    const CliResult refused = Zelctl({"scan", "-p", device, "-a", "1", kFast}, env);
    EXPECT_EQ(refused.code, 7) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("sleep 30 (process " + QString::number(minicom.processId()) +
                                     ") since "))
        << refused.err.toStdString();
    ::kill(static_cast<pid_t>(minicom.processId()), SIGKILL);
    ASSERT_TRUE(minicom.waitForFinished(3000));

    // The dead holder's file is taken over; while zelctl works the device, its own file names
    // it (what minicom and Qt's serial port check) and the device is flock'ed (what tio and
    // picocom check).
    QProcess run;
    run.setProcessEnvironment(env);
    run.start(ZELCTL_PATH, {"scan", "-p", device, "-a", "1-30", kFast});
    ASSERT_TRUE(run.waitForStarted());
    bool named = false, flocked = false;
    for (int waited = 0; waited < 5000 && run.state() == QProcess::Running && !(named && flocked);
         waited += 5) {
        named = named ||
                FileText(lockFile).trimmed().split('\n').value(0).toLongLong() == run.processId();
        const int fd =
            ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        flocked = flocked || (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0);
        if (fd >= 0)
            ::close(fd);
        run.waitForFinished(5);
    }
    EXPECT_TRUE(named) << "the lock file names zelctl while it runs";
    EXPECT_TRUE(flocked) << "the device is flock'ed while zelctl runs";
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_FALSE(QFile::exists(lockFile)) << "zelctl takes its lock file with it";
}

TEST_F(CliLocks, WithoutAWritableRunLockTheDataDirectoryHoldsTheLockAndTheRunSaysSo) {
    if (::geteuid() != 0 || QStandardPaths::findExecutable("unshare").isEmpty())
        GTEST_SKIP() << "needs root to mount a read-only /run/lock of its own";
    SimBus bus;
    bus.AddReader({1, Model::Both, {}});
    ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
    const QString port = QStringLiteral("127.0.0.1:%1").arg(bus.TcpPort());
    // A mount namespace of its own: no other test sees that /run/lock.
    const CliResult r = ServeProgram(
        "unshare",
        {"-m", "sh", "-c", "mount -t tmpfs -o ro,size=64k tmpfs /run/lock && exec \"$@\"", "sh",
         ZELCTL_PATH, "scan", "-p", port, "-a", "1", kFast},
        env, [] {});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("/run/lock/zel-setup: Read-only file system: locked in " +
                               dir.filePath("data") +
                               "/zel-setup/locks, against runs with this data directory only"))
        << r.err.toStdString();
}
