#pragma once
// The bus of the main window's connection, held as every run holds its buses: from a Connect
// until Disconnect, so that neither zelctl nor the site view works it meanwhile, and a Connect
// to a bus another run works is refused.

#include "journal/BusLock.h"

#include <QString>

namespace zel::commission {

class ConnectionLock {
public:
    // How other runs name the window when it holds their bus.
    static constexpr const char* kHolder = "the main window";

    // Takes the bus `port` names ("COM1", "host,port", "host:port", "rfc2217://host:port"; a
    // greeting after the port is no part of the bus). Empty when it holds it, or when `port`
    // names no bus (the link says what is wrong); else who holds it. A lock that cannot be had
    // at all (no lock directory) does not stop the connection: `note` says so.
    QString Take(const QString& port, QString& note);
    void Release() { FLock.Release(); }
    bool Held() const { return FLock.Held(); }

private:
    BusLock FLock;
};

} // namespace zel::commission
