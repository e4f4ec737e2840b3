/*
 * Finds out how far a connection to a reader behind a TCP address gets, and puts the first
 * obstacle into words. ObserveTcp fills a TcpFacts with the lookup and connect results, and
 * ObserveConverter adds what an RFC 2217 converter says of its line. Neither sets the probe fields
 * or the telnet flag, so the caller fills those before asking for a diagnosis. DiagnoseTcp and
 * TcpChecks do no I/O: the first picks one verdict, the second calls it and lists each step,
 * taking most fixes from that verdict.
 */
#include "ports/TcpCheck.h"

#include "comm/LinkCause.h"
#include "comm/TCommManager.h"
#include "comm/TelnetComPort.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zel::commission {

namespace {

using V = PortVerdict;

// Any family other than AF_INET6 is read as IPv4, so callers must pass one of the two. The text is
// empty when inet_ntop fails.
QString AddressText(const sockaddr* a) {
    char text[INET6_ADDRSTRLEN] = {};
    const void* raw =
        a->sa_family == AF_INET6
            ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr)
            : static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(a)->sin_addr);
    return QString::fromLatin1(::inet_ntop(a->sa_family, raw, text, sizeof text) ? text : "");
}

// A non-blocking connect, waited for in poll: the errno it ends with, 0 when connected.
int Connect(const addrinfo* a, int connectMs) {
    // Non-blocking, so that the wait is bounded by connectMs rather than by the system's own
    // connect timeout.
    const int fd =
        ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0)
        return errno;
    // errno is saved at once, because the close() at the end may overwrite it. A connect may also
    // finish here, with no poll needed.
    int error = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
    if (error == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        // A writable socket only means that the attempt is over, not that it succeeded. SO_ERROR
        // then holds the outcome and replaces EINPROGRESS: 0 when connected, or for example
        // ECONNREFUSED.
        const int ready = ::poll(&p, 1, connectMs);
        socklen_t size = sizeof error;
        if (ready == 0)
            error = ETIMEDOUT;
        else if (ready < 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
            error = errno;
    }
    ::close(fd);
    return error;
}

QString Where(const TcpFacts& f) {
    return f.host + ":" + QString::number(f.port);
}

// The links' own words for a cause, as the window and every command say it.
QString ErrnoText(int error) {
    return QString::fromStdString(LinkCauseText(error));
}

QString Text(const Bytes& b) {
    return QString::fromStdString(b);
}

const QString kReadersLine = QStringLiteral("9600 8N2");

// The probe got bytes back, none of them a reply: what a receiver at the wrong speed hears.
bool Garbage(const TcpFacts& f) {
    // Silence is not garbage: without stray bytes the line may be right and the reader's number
    // wrong, which DiagnoseTcp reports as NoAnswer.
    return f.probed && !f.answered && f.strayBytes > 0;
}

} // namespace

QString SpeaksRfc2217Text(const QString& where) {
    return "this port speaks RFC 2217: use `rfc2217://" + where + "`";
}

void ObserveConverter(TcpFacts& f, const QString& connection) {
    // Set before anything can fail, so that after an early return the facts still describe a
    // converter, one with comPortAgreed false.
    f.rfc2217 = true;
    TConnection parsed;
    if (ParseConnection(connection.toStdString(), parsed) != 0)
        return;
    TComm link;
    link.Open(parsed.kind, parsed.params, 1);
    const TTelnetComPort* port = link.ComPort();
    if (!port)
        return;
    using S = TTelnetComPort::State;
    // Setting counts too: the option was agreed although the line settings are not confirmed. The
    // line then stays empty, and the diagnosis says that the converter did not answer them.
    f.comPortAgreed = port->CurrentState() == S::Setting || port->CurrentState() == S::Answered;
    f.signature = Text(port->Signature());
    // Kept only after the option was agreed. DiagnoseTcp tests closedErrno before comPortAgreed,
    // so recording it otherwise would hide that the converter does not offer RFC 2217.
    if (f.comPortAgreed && !link.IsUp() && link.DownCode() != 0)
        f.closedErrno = link.DownCode();
    if (port->CurrentState() == S::Answered)
        f.line = Text(port->Held().Text());
    if (port->Before().baud)
        f.lineBefore = Text(port->Before().Text());
    f.setNote = Text(port->SetForThisConnection());
    f.lineSuits = port->Accepted();
    if (port->ModemState())
        f.modemLines = Text(TTelnetComPort::ModemLinesText(*port->ModemState()));
}

// connectMs bounds each address, not the whole call: three silent addresses at 2000 ms take about
// 6 seconds, and the name lookup comes on top.
TcpFacts ObserveTcp(const QString& host, uint16_t port, int connectMs) {
    TcpFacts f;
    f.host = host;
    f.port = port;
    addrinfo hints{};
    // Both IPv4 and IPv6 are wanted. Naming the socket type keeps getaddrinfo from listing an
    // address once per type.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    const QByteArray name = host.toUtf8();
    // getaddrinfo returns codes of its own, not errno values, so the reason is kept as text and
    // connectErrno stays 0.
    if (const int e = ::getaddrinfo(name.constData(), service.c_str(), &hints, &found); e != 0) {
        f.lookupError = QString::fromLocal8Bit(::gai_strerror(e));
        return f;
    }
    // As the link does: each address in turn until one connects.
    for (const addrinfo* a = found; a; a = a->ai_next)
        f.addresses.push_back(AddressText(a->ai_addr));
    for (const addrinfo* a = found; a; a = a->ai_next)
        if ((f.connectErrno = Connect(a, connectMs)) == 0)
            break;
    ::freeaddrinfo(found);
    return f;
}

Diagnosis DiagnoseTcp(const TcpFacts& f) {
    // The order of the tests matters, as the first match wins. This one leads because connectErrno
    // is also 0 when no connection was tried.
    if (!f.lookupError.isEmpty())
        return {V::LookupFailed, "the name " + f.host + " is not known: " + f.lookupError,
                "check the spelling, or use the reader's IP address"};
    // Kept apart from other errors because a refusal is an answer: the advice is about the port
    // and the server setting, not about cable and address.
    if (f.connectErrno == ECONNREFUSED)
        return {V::Refused, "nothing accepts connections at " + Where(f),
                "check the port number, and that the reader (or its converter) is on and set to "
                "TCP server"};
    if (f.connectErrno != 0)
        return {V::Unreachable, "no connection to " + Where(f) + ": " + ErrnoText(f.connectErrno),
                "check the address, the cable and that no firewall is in between (ping " + f.host +
                    ")"};
    // The same words as a run over the link says it.
    if (f.rfc2217 && f.closedErrno != 0)
        return {V::Unreachable, "no connection to " + Where(f) + ": " + ErrnoText(f.closedErrno),
                "check that the converter's port is free (no other client holds it) and that it "
                "accepts RFC 2217 on this port"};
    // Must precede the lineSuits test, since lineSuits is false here too and the converter would
    // be blamed for refusing a setting it was never able to take.
    if (f.rfc2217 && !f.comPortAgreed)
        return {V::WrongLine,
                "the converter at " + Where(f) + " does not offer RFC 2217 (Com Port Control)",
                "set its serial side to " + kReadersLine + " on the converter itself and use -p " +
                    Where(f) + " (raw TCP)"};
    // With line "19200 baud 8N1" the cause reads "the converter keeps 19200 baud 8N1 and refuses
    // changes".
    if (f.rfc2217 && !f.lineSuits)
        return {V::WrongLine,
                f.line.isEmpty() ? "the converter did not answer the line settings"
                                 : "the converter keeps " + f.line + " and refuses changes",
                "set its serial side to " + kReadersLine +
                    " on the converter itself (its web page or setup tool)"};
    // Tested before Garbage, so that stray bytes on such a port are not put down to a wrong speed.
    if (f.telnet && !f.rfc2217)
        return {V::WrongLine, SpeaksRfc2217Text(Where(f)),
                "zelctl doctor rfc2217://" + Where(f) + ", and -p rfc2217://" + Where(f) +
                    " for every command"};
    // It said it holds the readers' line, yet what comes back is no reply: its serial side
    // differs from what it says.
    if (Garbage(f) && f.rfc2217)
        return {V::WrongLine,
                "the converter answers " + kReadersLine + ", but the " +
                    QString::number(f.strayBytes) +
                    " bytes that came back are no reply: its serial side is probably at another "
                    "speed or format",
                "set the converter's serial side to " + kReadersLine +
                    " on the converter itself (its web page or setup tool)"};
    // Over raw TCP the converter's settings cannot be asked for, so the fix also offers the RFC
    // 2217 way in.
    if (Garbage(f) && !f.rfc2217)
        return {V::WrongLine,
                "connected, but the " + QString::number(f.strayBytes) +
                    " bytes that came back are no reply: the converter's serial side is probably "
                    "at another speed or format",
                "set the converter's serial side to " + kReadersLine +
                    ", or let zelctl set it if the converter offers RFC 2217: -p rfc2217://" +
                    Where(f) + " (or its RFC 2217 port)"};
    // Both kinds of garbage have returned above, so here nothing at all came back.
    if (f.probed && !f.answered)
        return {V::NoAnswer,
                "connected, but reader " + QString::number(f.reader) + " did not answer",
                "check the reader's number: zelctl scan -p " + Where(f) +
                    " lists those that "
                    "answer"};
    // The default verdict is Ok. Without a probe it says only that the connection, and a
    // converter's line if asked, are fine.
    return {};
}

// Rows follow the path to the reader and stop at a failed lookup, connect or RFC 2217 offer,
// because later rows would show facts that were never observed.
std::vector<PortCheck> TcpChecks(const TcpFacts& f) {
    const Diagnosis d = DiagnoseTcp(f);
    // Gives the fix only to the row whose verdict was reached, so other rows stay without advice.
    const auto fixFor = [&](V v) { return d.verdict == v ? d.fix : QString(); };
    const QString resolved = f.addresses.join(QStringLiteral(", "));
    std::vector<PortCheck> checks;
    checks.push_back({"name lookup", f.lookupError.isEmpty(),
                      f.lookupError.isEmpty() ? f.host + " = " + resolved : f.lookupError,
                      fixFor(V::LookupFailed)});
    if (!f.lookupError.isEmpty())
        return checks;
    const bool connected = f.connectErrno == 0;
    // Refused and Unreachable share this row, so both verdicts are looked up for its fix.
    checks.push_back({"connect", connected,
                      connected ? "connected to " + Where(f) : ErrnoText(f.connectErrno),
                      d.verdict == V::Refused ? d.fix : fixFor(V::Unreachable)});
    if (!connected)
        return checks;
    if (f.rfc2217) {
        const QString who = f.signature.isEmpty() ? QString() : ": " + f.signature;
        checks.push_back({"rfc2217", f.comPortAgreed,
                          f.comPortAgreed ? "takes Com Port Control" + who : "not offered",
                          f.comPortAgreed ? QString() : fixFor(V::WrongLine)});
        if (!f.comPortAgreed)
            return checks;
        // Marked as failing with a fix of its own, because the overall verdict can be Ok here: the
        // readers answer now, but the line will not stay as set.
        if (!f.setNote.isEmpty()) // set right for now; the converter goes back to it later
            checks.push_back({"line before", false, f.lineBefore + ", set for this connection only",
                              "set its serial side to " + kReadersLine +
                                  " so that the access-control system finds the readers too"});
        // An acknowledged line is not enough: if the probe brought back 12 bytes of no reply, the
        // row fails with " acknowledged, but no reply comes".
        const bool suits = f.lineSuits && !Garbage(f);
        checks.push_back({"line", suits,
                          (f.line.isEmpty() ? QStringLiteral("not answered") : f.line) +
                              (suits         ? ", suits the readers"
                               : f.lineSuits ? " acknowledged, but no reply comes"
                                             : ", not the readers' line"),
                          suits ? QString() : fixFor(V::WrongLine)});
        // For information only: it passes even when the converter reports nothing, and no verdict
        // depends on it.
        checks.push_back({"modem lines",
                          true,
                          f.modemLines.isEmpty() ? QStringLiteral("not reported") : f.modemLines,
                          {}});
    }
    if (!f.probed)
        return checks;
    const QString reader = "reader " + QString::number(f.reader);
    const QString seen = f.answered ? reader + " answered"
                         : Garbage(f)
                             ? reader + ": " + QString::number(f.strayBytes) + " bytes of no reply"
                             : reader + " did not answer";
    // Garbage gives WrongLine rather than NoAnswer, so this row looks for both. For an RFC 2217
    // converter the line row then shows the same fix.
    checks.push_back(
        {"probe", f.answered, seen, d.verdict == V::WrongLine ? d.fix : fixFor(V::NoAnswer)});
    return checks;
}

} // namespace zel::commission
