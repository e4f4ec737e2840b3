#pragma once
// One bus of readers behind one link of its own: the link opened from a port, the reader
// operations of a ReaderSession over it, its traffic and a passive listener. An object is used
// on the thread that made it; each bus of a run has its own.

#include "ports/PortDiagnosis.h"
#include "ports/PortSpec.h"
#include "protocol/TrafficEvent.h"
#include "reader/ReaderSession.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zel {
class TZEL;
struct TLineSettings;
} // namespace zel

namespace zel::commission {

struct OpenFailure {
    PortVerdict verdict; // Unreachable for a network link that did not connect
    // How the words name the bus before the cause: the bus, the bus and its device, or nothing
    // when the link's own words name it.
    QString named;
    QString cause;
    // "COM1: port is busy (open in this or another program)"
    QString Message() const { return named.isEmpty() ? cause : named + ": " + cause; }
    // The words for a row that names `bus` already: the cause alone, unless the bus is named
    // otherwise there.
    QString Beside(const QString& bus) const { return named == bus ? cause : Message(); }
};

class ReaderBus {
public:
    explicit ReaderBus(PortSpec port);
    ~ReaderBus();
    ReaderBus(const ReaderBus&) = delete;
    ReaderBus& operator=(const ReaderBus&) = delete;

    const PortSpec& Port() const { return FPort; }
    // Nothing when the link is up; else what the port shows and a message.
    std::optional<OpenFailure> Open();
    // An RFC 2217 converter's answers, a line each (signature, line, flow control, modem
    // lines); empty for other links.
    QStringList ConverterReport() const;
    // An RFC 2217 converter that held another line, set to the readers' for this connection
    // only: what it held and what to set on it (TTelnetComPort::SetForThisConnection); empty
    // otherwise.
    QString ConverterNote() const;
    // A plain TCP bus that heard Telnet negotiation: a converter's RFC 2217 port.
    bool TelnetHeard() const;

    // The reader operations over this bus's link, and every exchange's statistics: the one way
    // to its readers.
    ReaderSession& Session() { return *FSession; }
    const ReaderSession& Session() const { return *FSession; }
    // After a list probed under `usedMs`: waits for the line to go quiet and gives back the
    // numbers of `missed` whose reply came late or was cut short, to be probed again with the
    // protocol's limit, as the scan does. A short --timeout never makes a slow reader absent,
    // and no limit makes a begun reply an absent one.
    std::vector<int> LateAmong(const std::vector<int>& missed, uint32_t usedMs);

    // Whether the link can change its serial line (a serial port, an RFC 2217 converter), and
    // the change itself; false when the port or converter does not take it.
    bool CanSetLine() const;
    bool SetLine(const TLineSettings& line);
    // Frames sent over the link since it opened.
    int FramesSent() const;

    // How long one byte takes on this bus's line; 0 for a network link.
    uint32_t LineByteUs() const;
    static constexpr uint32_t kSerialByteUs = kReaderLineByteUs;

    // Frames in hex, both ways (-vv).
    void SetFrameLog(std::function<void(const QString&)> log);
    // Every frame sent and received, and bytes that never became a frame.
    void SetTraffic(std::function<void(const TrafficEvent&)> sink);
    // Sends nothing: cuts what arrives into frames and stray runs for the traffic sink until
    // `stop` says so. A run that stops mid-frame is let go after kQuietMs of silence.
    void Listen(const std::function<bool()>& stop);
    static constexpr uint32_t kQuietMs = 100;

private:
    OpenFailure ClassifySerialFailure() const;

    PortSpec FPort;
    std::unique_ptr<TZEL> FReader;
    std::function<void(const TrafficEvent&)> FTraffic;
    std::unique_ptr<ReaderSession> FSession;
};

} // namespace zel::commission
