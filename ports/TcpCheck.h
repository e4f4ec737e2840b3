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
};

// Looks the name up and connects to its addresses in turn, waiting at most connectMs for each.
TcpFacts ObserveTcp(const QString& host, uint16_t port, int connectMs);

Diagnosis DiagnoseTcp(const TcpFacts& facts);
// "name lookup", "connect" and "probe", each OK or with the fix.
std::vector<PortCheck> TcpChecks(const TcpFacts& facts);

} // namespace zel::commission
