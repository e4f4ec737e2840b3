// Links that go away: an exchange that failed because its link is down says so, and the
// connection text's mistakes are named at Connect.
#include "comm/LinkCause.h"
#include "comm/TComm.h"
#include "comm/TelnetComPort.h"
#include "helpers/ByteStr.h"
#include "ports/HostLookup.h"
#include "ports/PortSpec.h"
#include "protocol/TZEL.h"
#include "ui/main/TfrmMain.h"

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

} // namespace

uint32_t TfrmMain::LinkDrops() const {
    return FReader->FActive ? FReader->FActive->Drops() : 0;
}

// The active link and why it cannot carry a frame now ("[TCP] 127.0.0.1:4600: connection
// reset by the converter"); empty
// while it can, or when no link is open (Disconnect ended it on purpose).
QString TfrmMain::LinkDown() const {
    const TComm* link = FReader->FActive;
    if (!link || link->IsUp())
        return {};
    return QString::fromStdString(link->Label() + ": " + LinkCauseText(link->DownCode()));
}

// When the link is down, logs so: true then.
bool TfrmMain::ReportLinkDown() {
    const QString down = LinkDown();
    if (down.isEmpty())
        return false;
    AddMessage(tr("Link down: %1").arg(down));
    return true;
}

void TfrmMain::ReportFailure(const QString& line) {
    AddMessage(line);
    ReportLinkDown();
}

QString TfrmMain::TcpConnection(const QString& address) {
    QString error;
    const auto port = commission::ParsePort(address.trimmed(), error);
    if (port && commission::IsNetwork(*port))
        return port->connection;
    return QStringLiteral("TCP,") + address;
}

bool TfrmMain::HostResolves(const QString& address) {
    QString error;
    const auto port = commission::ParsePort(address.trimmed(), error);
    if (!port || !commission::IsNetwork(*port))
        return true; // no host to look up: the link says what is wrong
    const QString why = commission::LookUpHost(port->host, [this] {
        return FRequest != Request::None; // Disconnect or close meanwhile
    });
    if (FRequest != Request::None)
        return false; // carried out once this handler has returned
    if (why.isEmpty())
        return true;
    AddMessage(why);
    AddMessage(Panel1->CommText() + " is Opened!!");
    return false;
}

// The converter's answers, after the connect line.
void TfrmMain::LogConverter(int32_t index) {
    const TComm* link = FReader->Link(index);
    if (!link || !link->ComPort())
        return;
    for (const Bytes& line : link->ComPort()->Report())
        AddMessage(QString::fromStdString(line));
    if (const Bytes set = link->ComPort()->SetForThisConnection(); !set.empty())
        AddMessage(QString::fromStdString(set));
}

// A text that is no address the panel takes: name the forms it does take.
void TfrmMain::LogAddressForm(const QString& address) {
    if (ConverterAddress(address))
        return; // a form of its own; the link has said why it failed
    AddMessage(tr("The TCP address is written host,port or host:port, as %1")
                   .arg(QString::fromLatin1(kDefaultAddress)));
}

} // namespace zel
