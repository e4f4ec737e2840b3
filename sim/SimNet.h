#pragma once
// Small conversions the bus's network sides share.

#include "helpers/ByteStr.h"

#include <QByteArray>
#include <QHostAddress>

#include <optional>
#include <string>

namespace zel::sim {

// A numeric IPv4 or IPv6 address, or "localhost"; nothing for a name.
inline std::optional<QHostAddress> ParseHost(const std::string& host) {
    if (host == "localhost")
        return QHostAddress(QHostAddress::LocalHost);
    QHostAddress address;
    if (!address.setAddress(QString::fromStdString(host)))
        return std::nullopt;
    return address;
}

inline Bytes ToBytes(const QByteArray& a) {
    return Bytes(a.constData(), static_cast<size_t>(a.size()));
}

} // namespace zel::sim
