#pragma once
// Why a reader behind a TCP address cannot be reached: the name lookup, the connection and one
// probe, each observed, and one pure diagnosis of them, as for a serial port.

#include "ports/PortDiagnosis.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace zel::commission {

struct TcpFacts {
    QString host;
    uint16_t port = 0;
    QString lookupError;   // empty when the name resolved
    QStringList addresses; // what it resolved to
    int connectErrno = 0;  // of the last address tried; 0 when connected
    bool probed = false;   // a probe was sent (the connection was up)
    int reader = 1;        // the number probed
    bool answered = false;
    int strayBytes = 0;  // bytes that came back during the probe and were no reply
    bool telnet = false; // plain TCP that heard Telnet negotiation: a converter's RFC 2217 port

    // rfc2217://host:port: what the converter answered when asked for the readers' line
    bool rfc2217 = false;
    bool comPortAgreed = false; // it takes the Com Port Control option
    QString signature;          // how it names itself; may be empty
    QString line;               // the line it holds, "19200 baud 8N1"; empty when not answered
    QString lineBefore;         // the line it held before it was asked; empty when not answered
    QString setNote;        // it held another line, now the readers' for this connection only: why
    int closedErrno = 0;    // it took the option, then the connection went down (ECONNRESET)
    bool lineSuits = false; // it holds 9600 8N2
    QString modemLines;     // "CTS DSR"; empty when not reported
};

// Looks the name up and connects to its addresses in turn, waiting at most connectMs for each.
TcpFacts ObserveTcp(const QString& host, uint16_t port, int connectMs);

// Asks the converter at a link manager connection ("RFC2217,host,port,9600,8,2") for the
// readers' line and fills in the rfc2217 facts from its answers.
void ObserveConverter(TcpFacts& facts, const QString& connection);

Diagnosis DiagnoseTcp(const TcpFacts& facts);
// "this port speaks RFC 2217: use `rfc2217://10.0.0.7:4001`"
QString SpeaksRfc2217Text(const QString& where);
// "name lookup", "connect", for a converter "rfc2217", "line" and "modem lines", and "probe",
// each OK or with the fix.
std::vector<PortCheck> TcpChecks(const TcpFacts& facts);

} // namespace zel::commission
