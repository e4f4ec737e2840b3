#pragma once
// Debian's ser2net in front of a serial device the test made: the serial-to-TCP converter sites
// put between the tool and their buses. Two ways in to the same device, each at a free port on
// 127.0.0.1: raw TCP, and Telnet with the Com Port Control option (RFC 2217), through which the
// client sets the line. Each connection starts at the configured line (9600 8N2 unless told);
// ready once both ports listen, with the device untouched; its configuration in a directory of
// its own; run in the foreground and ended by its pid when the object goes.
//
//     SimServer sim({"--pty", "--line-timing", "--reader", "3"});
//     Ser2net converter(sim.Pty());              // or Ser2net(sim.Pty(), "19200n81")
//     if (!Ser2net::Installed()) GTEST_SKIP() << Ser2net::kMissing;
//     ASSERT_TRUE(converter.ok()) << converter.Error();
//     ... connect to converter.Address() ("127.0.0.1:PORT") or converter.Rfc2217Address() ...

#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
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

    // `line` as ser2net writes it: speed, parity, data bits, stop bits.
    explicit Ser2net(const QString& device, const QString& line = "9600n82") {
        if (!Installed() || !FDir.isValid())
            return;
        FPort = FreePort();
        FRfc2217Port = FreePort();
        const QString config = FDir.filePath("ser2net.yaml");
        QFile file(config);
        if (FPort == 0 || FRfc2217Port == 0 || FPort == FRfc2217Port ||
            !file.open(QIODevice::WriteOnly))
            return;
        file.write((Connection("bus", "tcp", FPort, device, line) +
                    Connection("rfc2217", "telnet(rfc2217),tcp", FRfc2217Port, device, line))
                       .toUtf8());
        file.close();
        // -n: foreground; -u: no UUCP lock files in /var/lock; -P: its pid file here.
        FProcess.start(Program(), {"-n", "-u", "-c", config, "-P", FDir.filePath("ser2net.pid")});
        zel::test::WaitFor(
            [this] {
                return FProcess.state() == QProcess::NotRunning ||
                       (FListening = Listens(FPort) && Listens(FRfc2217Port));
            },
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
    QString Rfc2217Address() const {
        return QStringLiteral("rfc2217://127.0.0.1:%1").arg(FRfc2217Port);
    }
    quint16 Rfc2217Port() const { return FRfc2217Port; }
    // What ser2net said, for a failure message.
    std::string Error() {
        return (FProcess.readAllStandardError() + FProcess.readAllStandardOutput()).toStdString();
    }

private:
    static QString Connection(const QString& name, const QString& accepter, quint16 port,
                              const QString& device, const QString& line) {
        return QStringLiteral("connection: &%1\n"
                              "    accepter: %2,127.0.0.1,%3\n"
                              "    enable: on\n"
                              "    options:\n"
                              "      kickolduser: true\n"
                              "    connector: serialdev,%4,%5,local\n")
            .arg(name, accepter)
            .arg(port)
            .arg(device, line);
    }
    static quint16 FreePort() {
        QTcpServer probe;
        return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
    }
    // Seen in the kernel's socket table, not by connecting: a connection opens the device and
    // sets the line, and ser2net keeps the device a moment after that connection has gone,
    // resetting a connection through the other port meanwhile.
    static bool Listens(quint16 port) {
        constexpr int kLocal = 1, kState = 3;
        const QByteArray listening = "0A";
        const QByteArray local =
            "0100007F:" + QByteArray::number(port, 16).rightJustified(4, '0').toUpper();
        QFile table("/proc/net/tcp");
        if (!table.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& row : table.readAll().split('\n')) {
            const QList<QByteArray> fields = row.simplified().split(' ');
            if (fields.size() > kState && fields[kLocal] == local && fields[kState] == listening)
                return true;
        }
        return false;
    }

    QTemporaryDir FDir;
    QProcess FProcess;
    quint16 FPort = 0;
    quint16 FRfc2217Port = 0;
    bool FListening = false;
};
