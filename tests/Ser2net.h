#pragma once
// Debian's ser2net in raw TCP mode on 127.0.0.1 in front of one serial device: the
// serial-to-TCP converter sites reach their buses through. Started here and ended by its pid.

#include "comm/EventPump.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdint>
#include <string>

class Ser2net {
public:
    static constexpr int kReadyLimitMs = 5000;
    static constexpr int kAttemptMs = 200;

    // Listens on a free loopback port for `device`, at 9600 baud 8N2 without modem lines.
    explicit Ser2net(const std::string& device) {
        const QString program =
            QStandardPaths::findExecutable("ser2net", {"/usr/sbin", "/usr/bin", "/sbin", "/bin"});
        if (program.isEmpty()) {
            FError = "ser2net is not installed (scripts/lib/deps.sh lists it)";
            return;
        }
        FPort = FreePort();
        // -Y takes '#' as a line break; -u: no UUCP lock files for a pseudo-terminal.
        const QString yaml = QString("connection: &zelbus#  accepter: tcp,127.0.0.1,%1#"
                                     "  connector: serialdev,%2,9600n82,local")
                                 .arg(FPort)
                                 .arg(QString::fromStdString(device));
        FProcess.setProcessChannelMode(QProcess::MergedChannels);
        FProcess.start(program, {"-n", "-u", "-Y", yaml});
        if (!FProcess.waitForStarted())
            FError = "ser2net did not start: " + FProcess.errorString().toStdString();
    }
    ~Ser2net() {
        if (FProcess.state() == QProcess::NotRunning)
            return;
        FProcess.terminate(); // SIGTERM to its pid
        if (!FProcess.waitForFinished(kReadyLimitMs))
            FProcess.kill();
        FProcess.waitForFinished(kReadyLimitMs);
    }
    Ser2net(const Ser2net&) = delete;
    Ser2net& operator=(const Ser2net&) = delete;

    // True once its port accepts a connection (closed again at once).
    bool Ready() {
        for (int i = 0; FError.empty() && i < kReadyLimitMs / kAttemptMs; ++i) {
            if (FProcess.state() != QProcess::Running) {
                FProcess.waitForFinished(kAttemptMs);
                FError = "ser2net ended: " + FProcess.readAll().trimmed().toStdString();
                return false;
            }
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, FPort);
            if (probe.waitForConnected(kAttemptMs))
                return true;
            // Refused at once while ser2net starts: nothing to await but its listening socket.
            zel::WaitUntil([] { return false; }, kAttemptMs);
        }
        if (FError.empty())
            FError = "ser2net does not listen on its port";
        return false;
    }
    uint16_t Port() const { return FPort; }
    const std::string& Error() const { return FError; }

private:
    static uint16_t FreePort() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort(); // closed again here; ser2net takes it next
    }

    QProcess FProcess;
    uint16_t FPort = 0;
    std::string FError;
};
