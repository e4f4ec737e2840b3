#pragma once
// A search of the line a bus's readers answer at: a reader whose speed was changed, or a
// converter at an unknown speed, leaves the bus silent at the readers' 9600 8N2. Over a serial
// port or an RFC 2217 converter, the common speeds and formats are tried in turn, likeliest
// first, each with a short probe of the numbers given and a probe time that follows the line's
// pace; the line is put back to 9600 8N2 afterwards. Only probes are sent: no reader is written.

#include "comm/TelnetComPort.h"
#include "reader/ReaderBus.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace zel::commission {

// The readers' own line.
inline constexpr TLineSettings kReadersLine{9600, 8, TLineSettings::kParityNone,
                                            TLineSettings::kStopTwo};

// The settings a search tries, in order: 9600 first, then 19200, 38400, 57600, 115200, 4800,
// 2400 and 1200, each as 8N2, 8N1, 8E1 and 8O1.
std::vector<TLineSettings> LineSearchOrder();
// One byte on the line, start, parity and stop bits included, in microseconds.
double LineByteUs(const TLineSettings& line);
// "19200 8E1"
QString LineText(const TLineSettings& line);

struct LineFound {
    int reader = 0;
    ProbeHit hit;
};

struct LineTry {
    TLineSettings line;
    bool taken = false; // the port or converter holds the setting; nothing probed otherwise
    std::vector<LineFound> found;
    int frames = 0;     // probe requests sent at it
    double floorMs = 0; // the line alone: each request and a reply's first byte at its pace
};

struct LineSearchRequest {
    std::vector<int> numbers;
    ModelChoice model = ModelChoice::Both;
    // Stop after the setting at which this many readers have answered; 0 tries every setting.
    int stopAfter = 0;
};

struct LineSearchHooks {
    std::function<bool()> stop;                                       // before each number
    std::function<void(const TLineSettings& line, int index)> trying; // a setting begins
    std::function<void(const TLineSettings& line, const LineFound& found)> found;
};

struct LineSearchOutcome {
    QString refusal; // nothing was tried, and why: a link that cannot set its line
    std::vector<LineTry> tried;
    bool restored = false; // the line is back at 9600 8N2
    bool stopped = false;  // asked to stop, or the link went down, before every setting was tried
    QString linkLost;

    // The settings at which some reader answered, in the order tried.
    std::vector<LineTry> Answering() const;
    // The line floor of every probe sent: each request and a reply's first byte, at the pace of
    // the setting it went out at.
    double FloorMs() const;
};

// Why a bus's line cannot be searched: a plain TCP link to a converter, which cannot set it.
QString CannotSetLine(const PortSpec& port);

// On a link that can set its line (a serial port, an RFC 2217 converter); a plain TCP
// converter gets a refusal and nothing is sent.
LineSearchOutcome SearchLine(ReaderBus& bus, const LineSearchRequest& request,
                             const LineSearchHooks& hooks = {});

// Past what the line needs: a reader's turnaround and the system's scheduling...
inline constexpr double kLineTurnaroundMs = 1.5;
// ...and, behind a converter, its forwarding over the network.
inline constexpr uint32_t kConverterMarginMs = 50;

} // namespace zel::commission
