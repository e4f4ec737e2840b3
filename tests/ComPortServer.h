#pragma once
// A small Com Port Control (RFC 2217) converter served on 127.0.0.1 from the test's event loop.
// It agrees to the option, lets the client ask, then answers each line setting with the line
// it holds, whatever was asked, and never answers the flow control. Holding 19200 8N1 it is a
// converter whose serial side is fixed; holding 9600 8N2 it is one already set right. Data
// from the client is kept, unescaped as it arrived on the wire.

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdint>
#include <memory>
#include <vector>

class ComPortServer {
public:
    // Held line: speed and stop bits; 8 data bits, no parity.
    explicit ComPortServer(uint32_t baud = 19200, uint8_t stopBits = 1)
        : FBaud(baud), FStopBits(stopBits) {
        FServer.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&FServer, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = FServer.nextPendingConnection()) {
                FClients.emplace_back(s);
                FHeard.clear(); // each connection asks anew
                FAnswered = false;
                s->write(QByteArray("\xFF\xFD\x2C", 3)); // DO COM-PORT-OPTION
                QObject::connect(s, &QTcpSocket::readyRead, [this, s] { Read(*s); });
            }
        });
    }
    bool ok() const { return FServer.isListening(); }
    quint16 Port() const { return FServer.serverPort(); }
    // Bytes the client sent on the wire, Telnet commands and all.
    const QByteArray& Heard() const { return FHeard; }
    // The client's newest connection, to send it raw wire bytes.
    QTcpSocket* Client() const { return FClients.empty() ? nullptr : FClients.back().get(); }

private:
    // The client's last setting asked (SET-STOPSIZE) is the cue to answer them all.
    void Read(QTcpSocket& s) {
        FHeard += s.readAll();
        if (FAnswered || !FHeard.contains(QByteArray("\xFF\xFA\x2C\x04", 4)))
            return;
        FAnswered = true;
        const char baud[] = {'\x65', static_cast<char>(FBaud >> 24), static_cast<char>(FBaud >> 16),
                             static_cast<char>(FBaud >> 8), static_cast<char>(FBaud)};
        const char stop[] = {'\x68', static_cast<char>(FStopBits)};
        s.write(Sub(baud, sizeof baud) + Sub("\x66\x08", 2) + Sub("\x67\x01", 2) +
                Sub(stop, sizeof stop));
    }
    static QByteArray Sub(const char* body, int size) {
        return QByteArray("\xFF\xFA\x2C", 3) + QByteArray(body, size) + QByteArray("\xFF\xF0", 2);
    }

    uint32_t FBaud;
    uint8_t FStopBits;
    QTcpServer FServer;
    std::vector<std::unique_ptr<QTcpSocket>> FClients;
    QByteArray FHeard;
    bool FAnswered = false;
};
