// zelctl ports and doctor as the operator runs them: real pseudo-terminals behind $ZEL_COMn,
// a program that holds one, another user, and zel-sim over loopback TCP; outputs read as JSON.
#include "CliHarness.h"
#include "PtyPair.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Matches the path under which the port is listed, here the link, not the device it leads to. An
// empty object means that the port is not listed.
QJsonObject PortNamed(const CliResult& r, const QString& path) {
    for (const QJsonValue& v : r.Json().value("ports").toArray())
        if (v.toObject().value("path").toString() == path)
            return v.toObject();
    return {};
}

// Keeps the order of the report, so a comparison also checks the sequence in which doctor worked.
QStringList CheckNames(const QJsonObject& finding) {
    QStringList names;
    for (const QJsonValue& c : finding.value("checks").toArray())
        names << c.toObject().value("name").toString();
    return names;
}

// A check that is not there gives an empty object, whose "ok" reads as false just like a failed
// one. Callers need a second value to tell the two apart.
QJsonObject Check(const QJsonObject& finding, const QString& name) {
    for (const QJsonValue& c : finding.value("checks").toArray())
        if (c.toObject().value("name").toString() == name)
            return c.toObject();
    return {};
}

// Every test has one pseudo-terminal behind a link that ZEL_COM1 names. The environment is handed
// to each zelctl explicitly, so a test can change it between runs without touching its own
// process.
class CliPorts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid() && pty.ok());
        // Another user must reach the link; the settings are the test's own, never the user's.
        ::chmod(dir.path().toLocal8Bit().constData(), 0755);
        ASSERT_TRUE(QFile::link(QString::fromStdString(pty.path()), link));
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        env.insert("ZEL_COM1", link);
        // A COM2 from the surrounding shell would win over the settings file and spoil the test
        // that maps COM2 there.
        env.remove("ZEL_COM2");
    }
    // The pty as a USB adapter's node: root:dialout 0660.
    void GiveToDialout() {
        // Changing the owner needs root, so callers ask CanBecomeNobody first. The change stays
        // for the rest of the test: mode 0660 leaves the owner and the group with access and shuts
        // out other users.
        const group* g = ::getgrnam("dialout");
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(::chown(pty.path().c_str(), 0, g->gr_gid), 0);
        ASSERT_EQ(::chmod(pty.path().c_str(), 0660), 0);
    }
    // Both conditions are needed: only root may change to another user, and setpriv does the
    // change. Where one is missing, the tests skip what depends on it.
    bool CanBecomeNobody() const {
        return ::geteuid() == 0 && !QStandardPaths::findExecutable("setpriv").isEmpty();
    }
    // Without --clear-groups the process would keep root's supplementary groups, and one of them
    // could open the device after all. The variables in env pass through setpriv to zelctl.
    CliResult AsNobody(const QStringList& args) const {
        return RunProgram(
            "setpriv",
            QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", ZELCTL_PATH} + args,
            env);
    }

    QTemporaryDir dir;
    PtyPair pty;
    // Built from dir, so it must be declared after it: members are initialised in the order of
    // their declaration.
    const QString link = dir.filePath("com1");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

TEST_F(CliPorts, PortsListsAZelComPseudoTerminalWithItsComEntryAndAccess) {
    const CliResult r = Zelctl({"ports", "--format", "json"}, env);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject port = PortNamed(r, link);
    ASSERT_FALSE(port.isEmpty()) << r.out.toStdString();
    // The link is the port's path, and the terminal it leads to is its device.
    EXPECT_EQ(port.value("device").toString().toStdString(), pty.path());
    EXPECT_EQ(port.value("com").toString(), "COM1");
    EXPECT_EQ(port.value("access").toString(), "OK");
    EXPECT_EQ(port.value("verdict").toString(), "ok");
    // A pseudo-terminal has no USB adapter behind it, yet these keys must be present, so a script
    // can read them without asking first.
    for (const char* key : {"byId", "byPath", "driver", "usbId", "product", "serialNumber", "fix"})
        EXPECT_TRUE(port.contains(key)) << key;

    const CliResult table = Zelctl({"ports", "--format", "table"}, env);
    EXPECT_TRUE(table.out.startsWith("PORT")) << table.out.toStdString();
    EXPECT_TRUE(table.out.contains(link + "  COM1")) << table.out.toStdString();
}

TEST_F(CliPorts, PortsSaysWhyAnotherUserCannotOpenIt) {
    if (!CanBecomeNobody())
        GTEST_SKIP() << "needs root to run zelctl as another user";
    GiveToDialout();
    const CliResult r = AsNobody({"ports", "--format", "json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject port = PortNamed(r, link);
    EXPECT_EQ(port.value("verdict").toString(), "not-in-group") << r.out.toStdString();
    // The message names the link, the path the operator knows, not the terminal behind it.
    EXPECT_EQ(port.value("access").toString(),
              "you are not in group 'dialout', which owns " + link);
    EXPECT_EQ(port.value("fix").toString(),
              "sudo usermod -aG dialout $USER, then log out and in again");
    // The hint goes to stderr, so stdout stays a JSON document that can be parsed.
    EXPECT_TRUE(r.err.contains("zelctl doctor -p PORT")) << r.err.toStdString();
}

TEST_F(CliPorts, DoctorGivesEachFindingOfASerialPortItsExitStatus) {
    // A program that holds the device, as minicom would.
    QProcess holder;
    // sleep gets the terminal as its standard input and so keeps it open without reading from it.
    // The process is started only when its case comes up.
    holder.setStandardInputFile(QString::fromStdString(pty.path()));
    struct Case {
        const char* name;
        QStringList args;
        bool asNobody;
        int code;
        QString verdict;
        QString failingCheck; // the check that carries the fix
    };
    // The order counts. "held" comes last because the holder then runs to the end of the test, and
    // the change of owner for "not in its group" comes after "opens", which needs the terminal as
    // it was made.
    const Case cases[] = {
        {"opens", {}, false, 0, "ok", ""},
        {"missing", {"-p", dir.filePath("gone")}, false, 5, "missing", "device"},
        {"not in its group", {"-p", "COM1"}, true, 6, "not-in-group", "account groups"},
        {"held", {"-p", link}, false, 7, "busy", "other programs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves out this one case, so the others still run for an ordinary user.
        if (c.asNobody && !CanBecomeNobody())
            continue;
        if (c.asNobody)
            GiveToDialout();
        if (c.verdict == "busy") {
            holder.start("sleep", {"30"});
            ASSERT_TRUE(holder.waitForStarted(5000));
        }
        const QStringList args = QStringList{"doctor", "--format", "json"} + c.args;
        const CliResult r = c.asNobody ? AsNobody(args) : Zelctl(args, env);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString() << r.out.toStdString();
        const QJsonArray findings = r.Json().value("ports").toArray();
        ASSERT_EQ(findings.size(), 1) << r.out.toStdString();
        const QJsonObject f = findings[0].toObject();
        EXPECT_EQ(f.value("kind").toString(), "serial");
        EXPECT_EQ(f.value("verdict").toString(), c.verdict);
        // The status is checked twice, as the process's own and inside the JSON. For a missing
        // device both must be 5.
        EXPECT_EQ(f.value("exitCode").toInt(), c.code);
        EXPECT_EQ(f.value("ok").toBool(), c.code == 0);
        if (c.failingCheck.isEmpty()) {
            EXPECT_EQ(f.value("port").toString(), "COM1"); // doctor's port when none is given
            EXPECT_EQ(f.value("target").toString(), link);
            // A healthy port goes through all six checks in this order, with the attempt to open
            // it last.
            EXPECT_EQ(CheckNames(f), (QStringList{"device", "brltty", "permissions",
                                                  "other programs", "ModemManager", "open"}));
        } else {
            // A missing check would also read as not ok. What proves it is there is the fix: it
            // must equal the finding's fix, which may not be empty.
            const QJsonObject check = Check(f, c.failingCheck);
            EXPECT_FALSE(check.value("ok").toBool());
            EXPECT_EQ(check.value("fix").toString(), f.value("fix").toString());
            EXPECT_FALSE(f.value("fix").toString().isEmpty());
        }
        if (c.verdict == "busy") {
            // The holder must be named by program and process number, so the operator knows what
            // to close.
            EXPECT_EQ(
                f.value("cause").toString(),
                QStringLiteral("%1 is in use by sleep (pid %2)").arg(link).arg(holder.processId()));
        }
    }
    // sleep would otherwise hold the terminal for its full 30 seconds, beyond the life of the
    // fixture.
    holder.kill();
    holder.waitForFinished(5000);
}

TEST_F(CliPorts, DoctorChecksATcpAddressUpToOneProbe) {
    SimServer sim({"--tcp", "127.0.0.1:0", "--reader", "3"});
    ASSERT_TRUE(sim.ok());
    // Listening on port 0 and closing again yields a number that was free a moment ago and has no
    // listener now, so a connection to it is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString refused = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    struct Case {
        QStringList args;
        int code;
        QString verdict;
        int checks;
    };
    // An open connection leads to three checks, the probe being the last. A refused one ends after
    // two, since there is nothing to probe through.
    const Case cases[] = {
        {{"-p", sim.Tcp(), "-a", "3"}, 0, "ok", 3},
        {{"-p", sim.Tcp(), "-a", "9", "--timeout", "100"}, 4, "no-answer", 3},
        {{"-p", refused}, 5, "refused", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliResult r = Zelctl(QStringList{"doctor", "--format", "json"} + c.args, env);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        const QJsonObject f = r.Json().value("ports").toArray()[0].toObject();
        EXPECT_EQ(f.value("kind").toString(), "tcp");
        EXPECT_EQ(f.value("verdict").toString(), c.verdict);
        const QJsonArray checks = f.value("checks").toArray();
        ASSERT_EQ(checks.size(), c.checks) << r.out.toStdString();
        // The last check made decides the outcome: it is ok exactly when the exit status is 0.
        EXPECT_EQ(checks.last().toObject().value("ok").toBool(), c.code == 0);
    }
}

TEST_F(CliPorts, ComMeansTheDeviceChosenInTheWindowUnlessZelComIsSet) {
    // SetUp points XDG_CONFIG_HOME at dir/config, so this is where zelctl looks for the window's
    // settings.
    QDir().mkpath(dir.filePath("config/zel-setup"));
    QFile settings(dir.filePath("config/zel-setup/zel-setup.conf"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(QStringLiteral("[ports]\nCOM2=%1\n").arg(link).toUtf8());
    settings.close();

    CliResult r = Zelctl({"doctor", "-p", "COM2", "--format", "json"}, env);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.Json().value("ports").toArray()[0].toObject().value("target").toString(), link);
    // ZEL_COM1 and the settings file's COM2 lead to the same link, so one port carries both names.
    EXPECT_EQ(PortNamed(Zelctl({"ports", "--format", "json"}, env), link).value("com").toString(),
              "COM1,COM2");

    // The path does not exist while the settings file still names a working port. Exit status 5
    // thus shows that the variable wins and that there is no falling back.
    env.insert("ZEL_COM2", dir.filePath("elsewhere"));
    r = Zelctl({"doctor", "-p", "COM2", "--format", "json"}, env);
    EXPECT_EQ(r.code, 5);
    EXPECT_EQ(r.Json().value("ports").toArray()[0].toObject().value("target").toString(),
              dir.filePath("elsewhere"));
}

} // namespace
