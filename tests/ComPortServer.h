#pragma once
// A small Com Port Control (RFC 2217) converter served on 127.0.0.1 from the test's event loop.
// It agrees to the option, lets the client ask, then answers each round of line settings (a
// query, a setting) with the line it holds, whatever was asked, and never answers the flow
// control. Holding 19200 8N1 it is a converter whose serial side is fixed; holding 9600 8N2 it
// is one already set right. Given `garbage`, it answers every run of data with those bytes: a
// converter that says 9600 8N2 while its serial side runs at another speed. Data from the
// client is kept, unescaped as it arrived on the wire.

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class ComPortServer {
public:
    // Held line: speed and stop bits; 8 data bits, no parity.
    explicit ComPortServer(uint32_t baud = 19200, uint8_t stopBits = 1, QByteArray garbage = {})
        : FBaud(baud), FStopBits(stopBits), FGarbage(std::move(garbage)) {
        FServer.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&FServer, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = FServer.nextPendingConnection()) {
                FClients.emplace_back(s);
                FHeard.clear(); // each connection asks anew
                FAnswered = 0;
                s->write(QByteArray("\xFF\xFD\x2C", 3)); // DO COM-PORT-OPTION
                QObject::connect(s, &QTcpSocket::readyRead, [this, s] { Read(*s); });
            }
        });
    }
    bool ok() const { return FServer.isListening(); }
    quint16 Port() const { return FServer.serverPort(); }
    // Bytes the client sent on the wire, Telnet commands and all.
    const QByteArray& Heard() const { return FHeard; }
    // From now on a connection is closed as soon as the client asks for the line: a converter
    // that takes the option and then hangs up.
    void CloseOnceAsked() { FCloseOnceAsked = true; }
    // The client's newest connection, to send it raw wire bytes.
    QTcpSocket* Client() const { return FClients.empty() ? nullptr : FClients.back().get(); }

private:
    // The last setting of a round (SET-STOPSIZE) is the cue to answer the round.
    void Read(QTcpSocket& s) {
        const QByteArray chunk = s.readAll();
        FHeard += chunk;
        if (!FGarbage.isEmpty() && !chunk.isEmpty() && chunk[0] != '\xFF')
            s.write(FGarbage);
        const qsizetype rounds = FHeard.count(QByteArray("\xFF\xFA\x2C\x04", 4));
        if (FCloseOnceAsked && rounds > 0) {
            s.disconnectFromHost();
            return;
        }
        for (; FAnswered < rounds; ++FAnswered)
            Answer(s);
    }
    void Answer(QTcpSocket& s) {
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
    QByteArray FGarbage;
    bool FCloseOnceAsked = false;
    QTcpServer FServer;
    std::vector<std::unique_ptr<QTcpSocket>> FClients;
    QByteArray FHeard;
    qsizetype FAnswered = 0; // rounds of line settings answered
};
