/*
 * Serves a list of simulated readers over TCP, UDP and a pseudo-terminal. Requests from each
 * transport end up in Dispatch, which asks the readers that answer to the address and hands their
 * replies back for that transport to send. On the pseudo-terminal, ptyChannel cuts the bytes into
 * requests and times the replies, and WritePty passes them on as the far end would hear them. The
 * transports share one reader list, one request history and one log limiter, and the last failed
 * start leaves its text in error.
 */
#include "sim/SimBus.h"

#include "sim/LogLimiter.h"
#include "sim/SharedLine.h"
#include "sim/SimChannel.h"
#include "sim/SimPty.h"
#include "sim/SimReader.h"
#include "sim/SimTcp.h"
#include "sim/SimUdp.h"

#include <QObject>

#include <cstdio>

namespace zel::sim {

namespace {

std::string Describe(const frame::Body& fields) {
    char text[48];
    std::snprintf(text, sizeof text, "%02X len %u", fields.command,
                  static_cast<unsigned>(fields.length));
    return text;
}

// An empty optional and a silent reply are logged differently: the first is a reader that gave
// nothing back, the second a reply that exists but is not sent. A late reply reads like "reply 12
// bytes after 300 ms".
std::string Outcome(const std::optional<Reply>& reply) {
    if (!reply)
        return "no answer";
    if (reply->silent)
        return "silent";
    std::string text = "reply " + std::to_string(reply->bytes.size()) + " bytes";
    if (reply->delayMs > 0)
        text += " after " + std::to_string(reply->delayMs) + " ms";
    return text;
}

// Multiplies before dividing so the whole-number result loses less than a nanosecond: 11 bits at
// 9600 baud give 11,000,000,000 / 9600 = 1,145,833 ns. The baud rate must not be zero.
std::chrono::nanoseconds ByteTime(const LineFormat& line) {
    constexpr int64_t kNsPerSecond = 1'000'000'000;
    return std::chrono::nanoseconds(kNsPerSecond * line.Bits() / line.baud);
}

} // namespace

struct SimBus::Impl {
    explicit Impl(SimBus& owner) : bus(owner) {}

    SimReader* Find(int number) const;
    std::vector<Reply> Dispatch(const Bytes& request);
    void Log(const std::string& line);
    void ReopenPty();

    SimBus& bus;
    QObject context; // receives deferred work; destroyed last, taking pending work with it
    std::vector<std::unique_ptr<SimReader>> readers;
    // Dispatch lets the history grow to twice this and then erases the oldest 10000 at once, so
    // the cost of shifting the vector comes once in 10000 requests and not on each one.
    static constexpr size_t kKeptRequests = 10000;
    std::vector<Bytes> requests;
    std::string error;

    LogLimiter logLimiter{SimBus::kLogBurst, SimBus::kLogPerSecond};

    // The transports are declared after the readers and the log limiter, so they are destroyed
    // first; their callbacks run Dispatch and Log, which use both.
    std::unique_ptr<SimTcp> tcp;
    std::unique_ptr<SimUdp> udp;

    std::unique_ptr<SimPty> pty;
    SimChannel ptyChannel;
    // The same switch as inside ptyChannel; SetLineTiming sets the two together, so that pacing
    // and garbling go on and off as one.
    bool lineTiming = false;
    LineFormat readerLine = kReaderLine;
    std::optional<LineFormat> loggedLine; // the far end's line as last logged
    void WritePty(const Bytes& bytes);
    std::optional<LineFormat> CheckLine();
};

// The far end's line now, logged when it changed.
std::optional<LineFormat> SimBus::Impl::CheckLine() {
    const std::optional<LineFormat> peer = pty->PeerLine();
    // loggedLine starts empty, so the first known line is logged too. A line that becomes unknown
    // is noted without a log entry, and is logged again when it comes back.
    if (peer != loggedLine) {
        loggedLine = peer;
        if (peer && *peer != readerLine)
            Log("pty line " + peer->Text() + ", not " + readerLine.Text() +
                ": replies reach the far end garbled");
        else if (peer)
            Log("pty line " + peer->Text());
    }
    return peer;
}

// On a timed line the far end hears the reply at its own settings: garbled when they are not
// the readers' line (9600 8N2 unless set otherwise).
void SimBus::Impl::WritePty(const Bytes& bytes) {
    if (!lineTiming) {
        pty->Write(bytes);
        return;
    }
    const std::optional<LineFormat> peer = CheckLine();
    // With the far end's line unknown there is nothing to resample to, and the bytes go out
    // unchanged.
    pty->Write(peer ? Resample(bytes, readerLine, *peer) : bytes);
}

// Gives the first reader at the number, in the order they were added; a second one sharing it is
// not reached through the calls that take a number. The pointer survives later AddReader calls,
// because the vector holds owners and not the readers themselves.
SimReader* SimBus::Impl::Find(int number) const {
    for (const auto& r : readers)
        if (r->Number() == number)
            return r.get();
    return nullptr;
}

std::vector<Reply> SimBus::Impl::Dispatch(const Bytes& request) {
    // A simulator left running all day keeps only the recent requests.
    if (requests.size() >= kKeptRequests * 2)
        requests.erase(requests.begin(), requests.begin() + kKeptRequests);
    requests.push_back(request);
    const frame::Body fields = RequestFields(request);
    const int address = fields.address;
    std::vector<Reply> replies;
    bool addressed = false;
    bool collide = false;
    // Asks every reader and does not stop at the first match, since several may answer to one
    // address. AnswersTo decides, not Number, as the two can differ.
    for (const auto& reader : readers) {
        if (!reader->AnswersTo(address))
            continue;
        addressed = true;
        const auto reply = reader->Answer(request, bus.exposureDelayMs);
        std::string line =
            "reader " + std::to_string(address) + ": " + Describe(fields) + " -> " + Outcome(reply);
        // Number is read after Answer, so a reader that changed its number while answering is
        // logged with both the address used and the number it has now.
        if (reader->Number() != address)
            line += " (reader " + std::to_string(reader->Number()) + ")";
        Log(line);
        if (reply)
            replies.push_back(*reply);
        // One colliding reader is enough to put all the replies to this request on the shared
        // line.
        collide = collide || reader->Collides();
    }
    if (!addressed)
        Log("addr " + std::to_string(address) + ": " + Describe(fields) + " -> no reader");
    if (collide && replies.size() > 1) {
        const size_t apart = replies.size();
        // The byte time is the pseudo-terminal's whatever transport brought the request, so
        // SetReaderLine also decides which replies overlap over TCP and UDP.
        replies = ShareLine(std::move(replies), ptyChannel.ByteTime());
        if (replies.size() < apart)
            Log("reader " + std::to_string(address) + ": replies collided on the line");
    }
    return replies;
}

// Without an onLog the limiter is not asked, so lines nobody sees use up none of its allowance.
// The count of held lines is printed ahead of the line that got through, where the gap is.
void SimBus::Impl::Log(const std::string& line) {
    uint64_t held = 0;
    if (!bus.onLog || !logLimiter.Allow(LogLimiter::Clock::now(), held))
        return;
    if (held > 0) {
        char note[48];
        std::snprintf(note, sizeof note, "(%llu lines not shown)",
                      static_cast<unsigned long long>(held));
        bus.onLog(note);
    }
    bus.onLog(line);
}

SimBus::SimBus() : d(std::make_unique<Impl>(*this)) {}

SimBus::~SimBus() = default;

void SimBus::AddReader(const ReaderConfig& config) {
    // Numbers are not checked for duplicates: readers at the same number are how a collision is
    // set up.
    d->readers.push_back(std::make_unique<SimReader>(config));
}

// Points into the reader itself, so a write through it changes what the reader holds. Null when no
// reader has the number now.
std::array<uint8_t, reader::kParamsSize>* SimBus::Params(int number) {
    SimReader* r = d->Find(number);
    return r ? &r->Block() : nullptr;
}

int SimBus::ReaderCount() const {
    return static_cast<int>(d->readers.size());
}

std::map<std::string, int> SimBus::FaultCounts() const {
    std::map<std::string, int> counts;
    for (const auto& r : d->readers)
        for (const auto& [kind, n] : r->FaultCounts())
            counts[kind] += n;
    return counts;
}

int SimBus::CorruptedStores(int number) const {
    const SimReader* r = d->Find(number);
    return r ? r->CorruptedStores() : 0;
}

bool SimBus::HasReader(int number) const {
    return d->Find(number) != nullptr;
}

void SimBus::SetFaults(int number, const Faults& faults) {
    if (SimReader* r = d->Find(number))
        r->SetFaults(faults);
}

void SimBus::SetExposureResult(int number, uint16_t brightness, uint16_t gain) {
    if (SimReader* r = d->Find(number))
        r->SetExposureResult(brightness, gain);
}

void SimBus::SetLineTiming(bool on) {
    d->ptyChannel.SetLineTiming(on);
    d->lineTiming = on;
}

void SimBus::SetReaderLine(const LineFormat& line) {
    d->readerLine = line;
    // At 19200 baud with 11 bits a byte this is 572,916 ns. The receive pace set next holds only
    // until the far end's own line is known, when onData replaces it.
    d->ptyChannel.SetByteTime(ByteTime(line));
    d->ptyChannel.SetRxByteTime(ByteTime(line));
}

bool SimBus::ListenTcp(const std::string& host, uint16_t port) {
    // A second call destroys the earlier listener before the new one starts, so it can take the
    // same port; if it then fails, neither is left.
    d->tcp = std::make_unique<SimTcp>([this](const Bytes& r) { return d->Dispatch(r); },
                                      [this](const std::string& line) { d->Log(line); }, tcpLimits);
    if (!d->tcp->Listen(host, port)) {
        // The text is copied before reset, which destroys the object that holds it.
        d->error = d->tcp->ErrorText();
        d->tcp.reset();
        return false;
    }
    return true;
}

uint16_t SimBus::TcpPort() const {
    return d->tcp ? d->tcp->Port() : 0;
}

int SimBus::TcpClientCount() const {
    return d->tcp ? d->tcp->ClientCount() : 0;
}

bool SimBus::ListenUdp(const std::string& host, uint16_t port, const std::string& peerHost,
                       uint16_t peerPort) {
    d->udp = std::make_unique<SimUdp>([this](const Bytes& r) { return d->Dispatch(r); },
                                      [this](const std::string& line) { d->Log(line); });
    if (!d->udp->Listen(host, port, peerHost, peerPort)) {
        d->error = d->udp->ErrorText();
        d->udp.reset();
        return false;
    }
    return true;
}

uint16_t SimBus::UdpPort() const {
    return d->udp ? d->udp->Port() : 0;
}

bool SimBus::OpenPty(const std::string& linkPath) {
    d->pty = std::make_unique<SimPty>();
    if (!d->pty->Open(linkPath)) {
        d->error = d->pty->ErrorText();
        d->pty.reset();
        return false;
    }
    // The callbacks are attached only once Open has succeeded.
    d->pty->onData = [this](const Bytes& chunk) {
        // The far end's bytes cross the line at its own pace, whatever the readers' line is.
        if (d->lineTiming)
            if (const auto peer = d->CheckLine())
                d->ptyChannel.SetRxByteTime(ByteTime(*peer));
        d->ptyChannel.Receive(chunk);
    };
    d->ptyChannel.onRequest = [this](const Bytes& request) { return d->Dispatch(request); };
    d->ptyChannel.onWrite = [this](const Bytes& bytes) { d->WritePty(bytes); };
    d->ptyChannel.onDrop = [this] { d->ReopenPty(); };
    return true;
}

// Deferred: a drop can come from inside the pty's own read notice, whose notifier Reopen destroys.
void SimBus::Impl::ReopenPty() {
    QMetaObject::invokeMethod(
        &context,
        [this] {
            // Clears what was scheduled between the drop and this deferred call, so that nothing
            // meant for the old terminal is sent on the new one.
            ptyChannel.Reset();
            if (pty->Reopen())
                Log("pty dropped, now " + pty->Path());
            else
                Log("pty dropped, cannot reopen: " + pty->ErrorText());
        },
        Qt::QueuedConnection);
}

std::optional<LineFormat> SimBus::PtyLine() const {
    return d->pty ? d->pty->PeerLine() : std::nullopt;
}

std::string SimBus::PtyPath() const {
    return d->pty ? d->pty->Path() : std::string();
}

std::string SimBus::ErrorText() const {
    return d->error;
}

// A reference to the live list: the next request may move or trim it, so copy what must outlast a
// return to the event loop.
const std::vector<Bytes>& SimBus::Requests() const {
    return d->requests;
}

void SimBus::ClearRequests() {
    d->requests.clear();
}

} // namespace zel::sim
