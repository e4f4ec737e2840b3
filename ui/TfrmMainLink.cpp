// Links that go away: an exchange that failed because its link is down says so, and the
// connection text's mistakes are named at Connect.
#include "comm/TComm.h"
#include "comm/TelnetComPort.h"
#include "helpers/ByteStr.h"
#include "ports/PortSpec.h"
#include "protocol/TZEL.h"
#include "ui/TfrmMain.h"

#include <cerrno>
#include <cstring>

namespace zel {

namespace {

// The address field's "rfc2217://host:port": a converter the tool sets to the readers' line.
std::optional<commission::PortSpec> ConverterAddress(const QString& address) {
    QString error;
    auto port = commission::ParsePort(address.trimmed(), error);
    if (port && port->kind == commission::PortSpec::Kind::Rfc2217)
        return port;
    return std::nullopt;
}

constexpr int kFirstOwnSocketCode = 1000; // TTcpComponent's codes for errors errno has no name for

QString CauseText(int32_t code) {
    switch (code) {
    case 0:
        return "not connected";
    case ECONNRESET:
        return "closed";
    case ECONNREFUSED:
        return "connection refused";
    case ENODEV:
        return "gone";
    default:
        if (code >= kFirstOwnSocketCode)
            return QString("socket error %1").arg(code);
        return QString::fromLocal8Bit(std::strerror(code)).toLower();
    }
}

} // namespace

uint32_t TfrmMain::LinkDrops() const {
    return FReader->FActive ? FReader->FActive->FDrops : 0;
}

// The active link and why it cannot carry a frame now ("[TCP] 127.0.0.1:4600 closed"); empty
// while it can, or when no link is open (Disconnect ended it on purpose).
QString TfrmMain::LinkDown() const {
    const TComm* link = FReader->FActive;
    if (!link || link->IsUp())
        return {};
    return QString::fromStdString(link->Label()) + " " + CauseText(link->FDownCode);
}

// When the link is down, logs so in place of the reader's failure line: true then.
bool TfrmMain::ReportLinkDown() {
    const QString down = LinkDown();
    if (down.isEmpty())
        return false;
    AddMessage("Link down: " + down);
    return true;
}

// The panel's host,port is plain TCP; rfc2217://host:port sets the converter's line first.
QString TfrmMain::TcpConnection(const QString& address) {
    if (const auto converter = ConverterAddress(address))
        return converter->connection;
    return QStringLiteral("TCP,") + address;
}

// The converter's answers, after the connect line.
void TfrmMain::LogConverter(int32_t index) {
    const TComm* link = FReader->Link(index);
    if (link && link->ComPort())
        for (const Bytes& line : link->ComPort()->Report())
            AddMessage(QString::fromStdString(line));
}

// "127.0.0.1:4600" reads as one field: name the form the panel takes.
void TfrmMain::LogAddressForm(const QString& address) {
    if (ConverterAddress(address))
        return; // a form of its own; the link has said why it failed
    const qsizetype colon = address.lastIndexOf(':');
    if (address.contains(',') || colon < 0)
        return;
    QString host = address.left(colon).trimmed();
    if (host.startsWith('[') && host.endsWith(']'))
        host = host.mid(1, host.size() - 2);
    const QString port = address.mid(colon + 1).trimmed();
    QString line = "The TCP address is written host,port";
    if (!host.isEmpty() && IsDigitsOnly(port.toStdString()))
        line += ": " + host + "," + port;
    AddMessage(line);
}

// The link opened, but its connection was refused: say it in words after the code line.
void TfrmMain::LogRefusedConnect(int32_t index, const QString& address) {
    const TComm* link = FReader->Link(index);
    if (!link || link->IsUp() || link->FDownCode != ECONNREFUSED)
        return;
    const QStringList fields = address.split(',');
    QString host = fields.value(0).trimmed();
    if (host.contains(':'))
        host = "[" + host + "]";
    const auto port = TextToInt(fields.value(1).toStdString());
    AddMessage(
        QString("Connection refused: nothing listens at %1:%2").arg(host).arg(port.value_or(0)));
}

} // namespace zel
