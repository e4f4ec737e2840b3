#include "ports/HostLookup.h"

#include "comm/EventPump.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QObject>

#include <memory>

namespace zel::commission {

QString LookUpHost(const QString& host, const std::function<bool()>& givenUp, uint32_t limitMs) {
    if (QHostAddress().setAddress(host))
        return {};
    struct Answer {
        bool done = false;
        QString error;
    };
    auto answer = std::make_shared<Answer>();
    // The answer is delivered only while `context` lives: a lookup given up on says nothing.
    QObject context;
    const int id = QHostInfo::lookupHost(host, &context, [answer](const QHostInfo& info) {
        answer->done = true;
        if (info.error() != QHostInfo::NoError || info.addresses().isEmpty())
            answer->error = info.errorString();
    });
    const bool ended = WaitUntil([&] { return answer->done || (givenUp && givenUp()); }, limitMs);
    if (!answer->done)
        QHostInfo::abortHostLookup(id);
    if (!ended) {
        return "'" + host + "' does not resolve: no answer from the name server within " +
               QString::number(limitMs / 1000) + " s";
    }
    if (!answer->done || answer->error.isEmpty())
        return {};
    return "'" + host + "' does not resolve: " + answer->error;
}

} // namespace zel::commission
