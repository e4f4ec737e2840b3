#pragma once
// A Com Port Control (RFC 2217) converter on 127.0.0.1 that takes every line setting asked and
// has its serial side on an in-process simulated bus (reached over the bus's TCP port) whose
// readers sit at `readers`: requests reach them only while the converter's line is theirs, and
// their replies come back as the converter's receiver, set to its line, reads them. It keeps
// each line it was set to, in order.

#include "helpers/ByteStr.h"
#include "sim/UartLine.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdint>
#include <memory>
#include <vector>

class LineConverter {
public:
    LineConverter(uint16_t busPort, zel::sim::LineFormat readers)
        : FBusPort(busPort), FReaders(readers) {
        FServer.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&FServer, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = FServer.nextPendingConnection()) {
                FClient.reset(s);
                FBus = std::make_unique<QTcpSocket>();
                FBus->connectToHost(QHostAddress::LocalHost, FBusPort);
                FBus->waitForConnected(1000);
                QObject::connect(FBus.get(), &QTcpSocket::readyRead, [this] { FromBus(); });
                s->write(QByteArray("\xFF\xFD\x2C", 3)); // DO COM-PORT-OPTION
                QObject::connect(s, &QTcpSocket::readyRead, [this, s] { FromClient(*s); });
            }
        });
    }
    bool ok() const { return FServer.isListening(); }
    quint16 Port() const { return FServer.serverPort(); }
    // Every line the client set, in order, once its four parts were asked.
    const std::vector<zel::sim::LineFormat>& Lines() const { return FLines; }
    const zel::sim::LineFormat& Line() const { return FLine; }

private:
    static constexpr uint8_t kIac = 0xFF, kSb = 0xFA, kSe = 0xF0;

    void FromClient(QTcpSocket& s) {
        FWire += s.readAll().toStdString();
        zel::Bytes data;
        size_t i = 0;
        while (i < FWire.size()) {
            const auto c = static_cast<uint8_t>(FWire[i]);
            if (c != kIac) {
                data += FWire[i++];
                continue;
            }
            if (i + 1 >= FWire.size())
                break;
            const auto cmd = static_cast<uint8_t>(FWire[i + 1]);
            if (cmd == kIac) {
                data += FWire[i];
                i += 2;
            } else if (cmd == kSb) {
                const size_t end = FWire.find(std::string("\xFF\xF0", 2), i);
                if (end == std::string::npos)
                    break;
                Setting(FWire.substr(i + 2, end - i - 2));
                i = end + 2;
            } else {
                if (i + 2 >= FWire.size())
                    break;
                i += 3; // WILL/WONT/DO/DONT and their option
            }
        }
        FWire.erase(0, i);
        // Only a receiver at the readers' own line makes a request of what arrives.
        if (!data.empty() && FLine == FReaders && FBus)
            FBus->write(data.data(), static_cast<qint64>(data.size()));
    }

    // "44 <command> <value>": answers with the command plus 100 and the value taken; a value of
    // 0 asks what it holds and changes nothing.
    void Setting(const zel::Bytes& sub) {
        if (sub.size() < 2 || static_cast<uint8_t>(sub[0]) != 44)
            return;
        const auto command = static_cast<uint8_t>(sub[1]);
        zel::Bytes value = sub.substr(2);
        const bool query = !value.empty() && value.find_first_not_of('\0') == zel::Bytes::npos;
        if (command == 1 && value.size() == 4) {
            if (query) {
                value.clear();
                for (int shift = 24; shift >= 0; shift -= 8)
                    value += static_cast<char>((FLine.baud >> shift) & 0xFF);
            } else {
                uint32_t baud = 0;
                for (char b : value)
                    baud = (baud << 8) | static_cast<uint8_t>(b);
                FLine.baud = baud;
            }
        } else if (command == 2 && value.size() == 1) {
            if (query)
                value[0] = static_cast<char>(FLine.dataBits);
            else
                FLine.dataBits = value[0];
        } else if (command == 3 && value.size() == 1) {
            if (query)
                value[0] = FLine.parity == 'O' ? 2 : FLine.parity == 'E' ? 3 : 1;
            else
                FLine.parity = value[0] == 2 ? 'O' : value[0] == 3 ? 'E' : 'N';
        } else if (command == 4 && value.size() == 1) {
            if (query) {
                value[0] = static_cast<char>(FLine.stopBits);
            } else {
                FLine.stopBits = value[0];
                FLines.push_back(FLine);
            }
        } else {
            return; // the signature and flow control go unanswered
        }
        zel::Bytes answer = "\xFF\xFA\x2C";
        answer += static_cast<char>(command + 100);
        answer += value;
        answer += "\xFF\xF0";
        FClient->write(answer.data(), static_cast<qint64>(answer.size()));
    }

    void FromBus() {
        const QByteArray got = FBus->readAll();
        zel::Bytes heard = zel::sim::Resample(got.toStdString(), FReaders, FLine);
        zel::Bytes wire;
        for (char c : heard) {
            wire += c;
            if (static_cast<uint8_t>(c) == kIac)
                wire += c;
        }
        if (FClient && !wire.empty())
            FClient->write(wire.data(), static_cast<qint64>(wire.size()));
    }

    uint16_t FBusPort;
    zel::sim::LineFormat FReaders;
    zel::sim::LineFormat FLine;
    std::vector<zel::sim::LineFormat> FLines;
    QTcpServer FServer;
    std::unique_ptr<QTcpSocket> FClient;
    std::unique_ptr<QTcpSocket> FBus;
    zel::Bytes FWire;
};
