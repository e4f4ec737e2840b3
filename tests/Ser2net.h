#pragma once
// Debian's ser2net in front of a serial device the test made: the serial-to-TCP converter sites
// put between the tool and their buses. Raw TCP on 127.0.0.1 at a free port, 9600 8N2 to the
// device, its configuration in a directory of its own; run in the foreground and ended by its
// pid when the object goes.
//
//     SimServer sim({"--pty", "--line-timing", "--reader", "3"});
//     Ser2net converter(sim.Pty());
//     if (!Ser2net::Installed()) GTEST_SKIP() << Ser2net::kMissing;
//     ASSERT_TRUE(converter.ok()) << converter.Error();
//     ... connect to converter.Address() ("127.0.0.1:PORT") ...

#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <string>

class Ser2net {
public:
    static constexpr const char* kMissing =
        "ser2net is not installed (scripts/lib/deps.sh installs it)";
    static constexpr int kStartLimitMs = 5000;
    static constexpr int kPollMs = 20;

    static QString Program() {
        // /usr/sbin is not on every user's PATH.
        const QString onPath = QStandardPaths::findExecutable("ser2net");
        return onPath.isEmpty() ? QStandardPaths::findExecutable("ser2net", {"/usr/sbin", "/sbin"})
                                : onPath;
    }
    static bool Installed() { return !Program().isEmpty(); }

    explicit Ser2net(const QString& device) {
        if (!Installed() || !FDir.isValid())
            return;
        FPort = FreePort();
        const QString config = FDir.filePath("ser2net.yaml");
        QFile file(config);
        if (FPort == 0 || !file.open(QIODevice::WriteOnly))
            return;
        file.write(QStringLiteral("connection: &bus\n"
                                  "    accepter: tcp,127.0.0.1,%1\n"
                                  "    enable: on\n"
                                  "    options:\n"
                                  "      kickolduser: true\n"
                                  "    connector: serialdev,%2,9600n82,local\n")
                       .arg(FPort)
                       .arg(device)
                       .toUtf8());
        file.close();
        // -n: foreground; -u: no UUCP lock files in /var/lock; -P: its pid file here.
        FProcess.start(Program(), {"-n", "-u", "-c", config, "-P", FDir.filePath("ser2net.pid")});
        zel::test::WaitFor(
            [this] { return FProcess.state() == QProcess::NotRunning || (FListening = Accepts()); },
            kStartLimitMs, kPollMs);
    }
    ~Ser2net() {
        if (FProcess.state() == QProcess::NotRunning)
            return;
        FProcess.terminate();
        if (!FProcess.waitForFinished(kStartLimitMs))
            FProcess.kill();
        FProcess.waitForFinished(1000);
    }
    Ser2net(const Ser2net&) = delete;
    Ser2net& operator=(const Ser2net&) = delete;

    bool ok() const { return FListening; }
    quint16 Port() const { return FPort; }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(FPort); }
    // What ser2net said, for a failure message.
    std::string Error() {
        return (FProcess.readAllStandardError() + FProcess.readAllStandardOutput()).toStdString();
    }

private:
    static quint16 FreePort() {
        QTcpServer probe;
        return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
    }
    bool Accepts() const {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, FPort);
        const bool up = s.waitForConnected(kPollMs * 5);
        s.abort();
        return up;
    }

    QTemporaryDir FDir;
    QProcess FProcess;
    quint16 FPort = 0;
    bool FListening = false;
};
