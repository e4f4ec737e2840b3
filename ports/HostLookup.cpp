#include "ports/HostLookup.h"

#include "comm/EventPump.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QObject>

#include <memory>

namespace zel::commission {

namespace {

struct Answer {
    bool done = false;
    QString error;
    QList<QHostAddress> addresses;
};

// Waits, pumping events, for the name server's answer about `host`; nothing when it gave none
// in time (`ended` false) or was given up on.
std::shared_ptr<Answer> Ask(const QString& host, const std::function<bool()>& givenUp,
                            uint32_t limitMs, bool& ended) {
    auto answer = std::make_shared<Answer>();
    // The answer is delivered only while `context` lives: a lookup given up on says nothing.
    QObject context;
    const int id = QHostInfo::lookupHost(host, &context, [answer](const QHostInfo& info) {
        answer->done = true;
        if (info.error() != QHostInfo::NoError || info.addresses().isEmpty())
            answer->error = info.errorString();
        answer->addresses = info.addresses();
    });
    ended = WaitUntil([&] { return answer->done || (givenUp && givenUp()); }, limitMs);
    if (!answer->done)
        QHostInfo::abortHostLookup(id);
    return answer;
}

} // namespace

bool ResolvePortLive(PortSpec& port, QString& error, uint32_t limitMs) {
    if (!IsNetwork(port) || QHostAddress().setAddress(port.host))
        return ResolvePort(port, error); // nothing to ask a name server
    bool ended = false;
    const auto answer = Ask(port.host, {}, limitMs, ended);
    if (!ended || !answer->done) {
        error = "'" + port.host + "' does not resolve: no answer from the name server within " +
                QString::number(limitMs / 1000) + " s";
        return false;
    }
    if (!answer->error.isEmpty()) {
        error = "'" + port.host + "' does not resolve: " + answer->error;
        return false;
    }
    SetNetworkIdentity(port, answer->addresses);
    return true;
}

QString LookUpHost(const QString& host, const std::function<bool()>& givenUp, uint32_t limitMs) {
    if (QHostAddress().setAddress(host))
        return {};
    bool ended = false;
    const auto answer = Ask(host, givenUp, limitMs, ended);
    if (!ended) {
        return "'" + host + "' does not resolve: no answer from the name server within " +
               QString::number(limitMs / 1000) + " s";
    }
    if (!answer->done || answer->error.isEmpty())
        return {};
    return "'" + host + "' does not resolve: " + answer->error;
}

} // namespace zel::commission
