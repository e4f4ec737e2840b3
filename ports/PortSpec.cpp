#include "ports/PortSpec.h"

#include "comm/SerialComponent.h"
#include "ports/FileIdentity.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace zel::commission {

namespace {

constexpr const char* kLine = ",9600,8,2"; // the readers' line: 9600 baud, 8 data bits, 2 stop
constexpr int kMaxCom = 255;
constexpr int kMaxTcpPort = 65535;

std::optional<int> ToNumber(const std::string& text, int low, int high) {
    int v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || p != end || v < low || v > high)
        return std::nullopt;
    return v;
}

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// "host,port" as the window's connection text has it, for zelctl's host:port.
std::string CommaError(const std::string& text) {
    const size_t comma = text.find(',');
    const std::string host = text.substr(0, comma);
    if (text.find(',', comma + 1) == std::string::npos && !host.empty() &&
        ToNumber(text.substr(comma + 1), 1, kMaxTcpPort))
        return "port '" + text + "': zelctl takes host:port, not host,port: -p " + host + ":" +
               text.substr(comma + 1);
    return "port '" + text + "': a port name holds no comma";
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

std::optional<PortSpec> ParsePort(const std::string& text, std::string& error) {
    PortSpec p;
    p.label = text;
    if (text.find(',') != std::string::npos) {
        error = CommaError(text);
        return std::nullopt;
    }
    if (Upper(text).starts_with("COM")) {
        const auto n = ToNumber(text.substr(3), 1, kMaxCom);
        if (!n) {
            error = "port '" + text + "': COM takes a number, e.g. COM1";
            return std::nullopt;
        }
        p.kind = PortSpec::Kind::Com;
        p.connection = "RS232," + std::to_string(*n) + kLine;
        p.device = TSerialComponent::DevicePath(static_cast<uint16_t>(*n));
        return p;
    }
    if (text.starts_with('/')) {
        p.kind = PortSpec::Kind::Device;
        p.connection = "RS232," + text + kLine;
        p.device = text;
        return p;
    }
    std::string rest = text.starts_with("tcp://") ? text.substr(6) : text;
    const size_t colon = rest.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        error = "port '" + text + "': expected COMn, a device path or host:port";
        return std::nullopt;
    }
    std::string host = rest.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    const auto port = ToNumber(rest.substr(colon + 1), 1, kMaxTcpPort);
    if (host.empty() || !port) {
        error = "port '" + text + "': expected host:port with a port 1-65535";
        return std::nullopt;
    }
    p.kind = PortSpec::Kind::Tcp;
    p.connection = "TCP," + host + "," + std::to_string(*port);
    return p;
}

bool SameBus(const PortSpec& a, const PortSpec& b) {
    const bool tcpA = a.kind == PortSpec::Kind::Tcp, tcpB = b.kind == PortSpec::Kind::Tcp;
    if (tcpA || tcpB)
        return tcpA && tcpB && Lower(a.connection) == Lower(b.connection);
    return SamePath(a.device, b.device);
}

} // namespace zel::commission
