/*
 * Turns the text a user types for a bus into a PortSpec and decides when two specs mean one bus.
 * ParsePort works on the text alone and gives a network port a provisional identity from the typed
 * host, while a serial port's identity stays empty. ResolvePort, run afterwards, replaces it with
 * the resolved address or the device's real path. SameBus and LockName look at the identity first
 * and fall back on the connection, device or label, so both also work on a spec that was never
 * resolved.
 */
#include "ports/PortSpec.h"

#include "comm/SerialComponent.h"
#include "ports/FileIdentity.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>

#include <algorithm>

namespace zel::commission {

namespace {

constexpr const char* kLine = ",9600,8,2"; // the readers' line: 9600 baud, 8 data bits, 2 stop
constexpr int kMaxCom = 255;
constexpr int kMaxTcpPort = 65535;
constexpr QLatin1String kRfc2217Scheme("rfc2217://");

// The scheme is part of a network bus's name: a converter reached with RFC 2217 is another way in.
QString Scheme(const PortSpec& p) {
    return p.kind == PortSpec::Kind::Rfc2217 ? QStringLiteral("rfc2217://")
                                             : QStringLiteral("tcp://");
}

// Overflow is caught by toInt() itself, which clears ok. Leading zeros pass: "0080" gives 80, and
// callers print the number again, so the connection and identity both say 80.
std::optional<int> ToNumber(const QString& text, int low, int high) {
    // Digits only: toInt() would also take a sign or surrounding blanks.
    const bool digits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= u'0' && c <= u'9';
    });
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!digits || !ok || v < low || v > high)
        return std::nullopt;
    return v;
}

// ASCII letters only: a host name's other characters are compared as written.
QString Lower(QString s) {
    for (QChar& c : s)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return s;
}

// A comma form that is not host,port: three fields, or a port that is not one.
QString CommaError(const QString& text) {
    return "'" + text + "': expected host:port or host,port with a port 1-65535";
}

// One text per address: an IPv4-mapped one as IPv4, IPv6 in brackets, and a scope id only where
// it picks the link (fe80::): [::1%lo] is [::1].
QString AddressText(QHostAddress address) {
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped)
        address = QHostAddress(v4);
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return address.toString();
    if (!address.isLinkLocal())
        address.setScopeId({});
    return "[" + address.toString() + "]";
}

} // namespace

// "host,port" as the window's connection panel takes it: the same as host:port.
std::optional<QString> CommaForm(const QString& text) {
    const qsizetype comma = text.indexOf(u',');
    // A comma at 0 would mean an empty host, and a second comma means more than host,port.
    // "::1,4001" becomes "[::1]:4001", since without the brackets the address and port would run
    // together.
    if (comma <= 0 || text.indexOf(u',', comma + 1) >= 0 ||
        !ToNumber(text.mid(comma + 1), 1, kMaxTcpPort))
        return std::nullopt;
    const QString host = text.left(comma);
    return (host.contains(u':') ? "[" + host + "]" : host) + ":" + text.mid(comma + 1);
}

std::optional<PortSpec> ParsePort(const QString& text, QString& error) {
    PortSpec p;
    p.label = text;
    if (text.contains(u',')) {
        const auto colon = CommaForm(text);
        if (!colon || colon->contains(u'/')) {
            error = CommaError(text);
            return std::nullopt;
        }
        // CommaForm accepts exactly one comma and replaces it, so the text passed on has none and
        // this call cannot recurse again. The label is put back afterwards so that rows show what
        // was typed.
        auto parsed = ParsePort(*colon, error);
        if (parsed)
            parsed->label = text;
        return parsed;
    }
    if (text.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) {
        const auto n = ToNumber(text.mid(3), 1, kMaxCom);
        if (!n) {
            error = "'" + text + "': COM takes a number, e.g. COM1";
            return std::nullopt;
        }
        p.kind = PortSpec::Kind::Com;
        p.connection = "RS232," + QString::number(*n) + kLine;
        // The number is within 1-255 here, so the narrowing cast loses nothing.
        p.device =
            QFile::decodeName(TSerialComponent::DevicePath(static_cast<uint16_t>(*n)).c_str());
        return p;
    }
    if (text.startsWith(u'/')) {
        p.kind = PortSpec::Kind::Device;
        p.connection = "RS232," + text + kLine;
        p.device = text;
        return p;
    }
    const bool rfc2217 = text.startsWith(kRfc2217Scheme, Qt::CaseInsensitive);
    const QString rest = rfc2217 ? text.mid(kRfc2217Scheme.size())
                         : text.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive)
                             ? text.mid(6)
                             : text;
    // The last colon separates the port, because an IPv6 host has colons of its own: "[::1]:4001"
    // splits into "[::1]" and "4001".
    const qsizetype colon = rest.lastIndexOf(u':');
    if (colon <= 0) {
        error = "'" + text + "': expected COMn, a device path, host:port or host,port";
        return std::nullopt;
    }
    QString host = rest.left(colon);
    if (host.size() >= 2 && host.front() == u'[' && host.back() == u']')
        host = host.mid(1, host.size() - 2);
    const auto port = ToNumber(rest.mid(colon + 1), 1, kMaxTcpPort);
    // The host can still be empty after the brackets are gone, as in "[]:4001".
    if (host.isEmpty() || !port) {
        error = "'" + text + "': expected host:port or host,port with a port 1-65535";
        return std::nullopt;
    }
    p.kind = rfc2217 ? PortSpec::Kind::Rfc2217 : PortSpec::Kind::Tcp;
    p.connection = rfc2217 ? "RFC2217," + host + "," + QString::number(*port) + kLine
                           : "TCP," + host + "," + QString::number(*port);
    p.host = host;
    p.tcpPort = *port;
    // This stays the identity if the name later fails to resolve, so a network port from here
    // always has a name to be locked by.
    p.identity = Scheme(p) + Lower(host) + ":" + QString::number(*port);
    return p;
}

bool ResolvePort(PortSpec& port, QString& error) {
    if (!IsNetwork(port)) {
        // canonicalFilePath() is empty for a path that does not exist, so an unplugged device
        // keeps the path it was named by, and a serial port never fails here.
        const QString real = QFileInfo(port.device).canonicalFilePath();
        port.identity = real.isEmpty() ? port.device : real;
        return true;
    }
    QHostAddress address;
    // A literal address needs no name server, so only a real name reaches the blocking lookup
    // below.
    if (address.setAddress(port.host)) {
        SetNetworkIdentity(port, {address});
        return true;
    }
    const QHostInfo info = QHostInfo::fromName(port.host);
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
        error = "'" + port.host + "' does not resolve: " + info.errorString();
        return false;
    }
    SetNetworkIdentity(port, info.addresses());
    return true;
}

void SetNetworkIdentity(PortSpec& port, const QList<QHostAddress>& all) {
    if (all.isEmpty())
        return;
    // An IPv4 address first: "localhost" is 127.0.0.1 before it is ::1.
    const auto first = std::find_if(all.begin(), all.end(), [](const QHostAddress& a) {
        return a.protocol() == QAbstractSocket::IPv4Protocol;
    });
    port.identity = Scheme(port) + AddressText(first != all.end() ? *first : all.front()) + ":" +
                    QString::number(port.tcpPort);
}

QString EndpointOf(const QString& identity) {
    QString rest = identity;
    for (const QLatin1String scheme : {kRfc2217Scheme, QLatin1String("tcp://")})
        if (rest.startsWith(scheme, Qt::CaseInsensitive))
            rest = rest.mid(scheme.size());
    const qsizetype colon = rest.lastIndexOf(u':');
    if (colon <= 0)
        return {};
    QString host = rest.left(colon);
    if (host.size() >= 2 && host.front() == u'[' && host.back() == u']')
        host = host.mid(1, host.size() - 2);
    QHostAddress address;
    return (address.setAddress(host) ? AddressText(address) : Lower(host)) + rest.mid(colon);
}

bool SameBus(const PortSpec& a, const PortSpec& b) {
    // Different identities do not settle it: one port may be resolved and the other not, so the
    // typed forms still get compared.
    if (!a.identity.isEmpty() && a.identity == b.identity)
        return true;
    // With one network and one serial port the kinds differ, so the answer is no without touching
    // a device path.
    if (IsNetwork(a) || IsNetwork(b))
        return a.kind == b.kind && Lower(a.connection) == Lower(b.connection);
    return SamePath(a.device, b.device);
}

bool SameBusText(const QString& a, const QString& b) {
    QString ignored;
    const auto pa = ParsePort(a, ignored);
    const auto pb = ParsePort(b, ignored);
    return pa && pb ? SameBus(*pa, *pb) : a == b;
}

bool IsNetwork(const PortSpec& p) {
    return p.kind == PortSpec::Kind::Tcp || p.kind == PortSpec::Kind::Rfc2217;
}

QString LockName(const PortSpec& p) {
    if (!p.identity.isEmpty())
        return p.identity;
    // Reached by a serial port before ResolvePort, or by a network spec that did not come from
    // ParsePort.
    return IsNetwork(p) ? p.label : p.device;
}

} // namespace zel::commission
