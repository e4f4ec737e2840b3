#pragma once
// The link statistics of one bus: for each reader number, what became of every request (answered
// in time, late, no reply, refused and why), the frames carrying its number that answered
// nothing, and its round trips; for the bus, its stray bytes, resynchronisations, frames per
// second and how busy the line was. Recorded from the packet machine's link events on the bus's
// thread, in fixed arrays (nothing is allocated per exchange); read from any thread as a copy.

#include "protocol/LinkEvent.h"
#include "reader/RttHistogram.h"

#include <array>
#include <cstdint>
#include <mutex>

namespace zel::commission {

// Why a reply to a request was not believed.
enum class RefusalCause { Checksum, Length, Command, ReaderNumber };
inline constexpr int kRefusalCauses = 4;
const char* RefusalCauseName(RefusalCause cause);

struct ReaderLinkStats {
    // Each request ends in exactly one of: in time, late, no reply, refused (or is still open).
    uint32_t sent = 0;
    uint32_t inTime = 0;  // a reply that passed both acceptance stages within the limit
    uint32_t late = 0;    // the reply came after the limit
    uint32_t noReply = 0; // nothing came
    std::array<uint32_t, kRefusalCauses> refused{};
    // Whole frames carrying this number that answered nothing: a second reply, a repeat, a
    // frame nobody asked for.
    uint32_t strayFrames = 0;
    // Bytes that became no frame while a request to this reader waited.
    uint32_t strayBytes = 0;
    // Requests whose turn brought bytes but no believed reply: stray bytes, or a frame refused
    // for its checksum or its length (a line at another speed or format shows as these).
    uint32_t garbledTurns = 0;
    // Replies to a request to this number that came under another number, and the last such.
    uint32_t otherNumber = 0;
    int answeredBy = 0;
    // ...and, at the number that sent them, how often it answered a request to another one.
    uint32_t answeredOther = 0;
    int answeredFor = 0;
    // Replies in time that followed a stray frame in their turn or just before it: their round
    // trip may be the stray frame's doing (a peer acknowledging late), not this reader's.
    uint32_t afterStray = 0;
    RttSummary rtt;     // of the replies in time, those after a stray frame apart
    RttSummary lateRtt; // round trips of the late replies, from their request on

    uint32_t Refused(RefusalCause cause) const { return refused[static_cast<size_t>(cause)]; }
    uint32_t RefusedTotal() const;
    // Requests whose reply was not believed in time: sent - in time - still open.
    uint32_t Lost() const { return late + noReply + RefusedTotal(); }
    double LostPct() const;
    bool Seen() const { return sent > 0 || strayFrames > 0; }
};

struct BusLinkStats {
    uint64_t strayBytes = 0;
    uint64_t resyncs = 0; // runs of bytes the receiver skipped to find the next frame
    uint64_t frames = 0;  // whole frames, both ways
    uint64_t bytes = 0;   // every byte, both ways
    double elapsedS = 0;  // from the first event to the last
    double framesPerS = 0;
    double busyShare = 0; // of the elapsed time, the share the readers' line carried bytes
};

constexpr int kReaderNumbers = 256; // 0 (frames that carry it) and 1-255

struct LinkSnapshot {
    std::array<ReaderLinkStats, kReaderNumbers> readers{}; // by reader number
    BusLinkStats bus;
};

class LinkStats {
public:
    // Nanoseconds on a monotonic clock; tests give one of their own.
    using Clock = int64_t (*)();
    static int64_t SteadyNs();
    // 9600 baud 8N2: 11 bits a byte. A converter's far side runs at this pace whatever the link.
    static constexpr int64_t kReaderLineByteNs = 11'000'000'000LL / 9600;

    explicit LinkStats(Clock clock = SteadyNs, int64_t lineByteNs = kReaderLineByteNs);
    LinkStats(const LinkStats&) = delete;
    LinkStats& operator=(const LinkStats&) = delete;

    void Record(const LinkEvent& event);
    LinkSnapshot Snapshot() const;
    void Reset();

private:
    struct Reader {
        ReaderLinkStats counts;
        RttHistogram rtt;
        RttHistogram late;
        uint16_t owed = 0;       // requests that timed out and whose reply may still come...
        int64_t owedSinceNs = 0; // ...counted from the last of them...
        int64_t owedSentNs = 0;  // ...which was sent then
    };
    // The request in flight, until it is answered or its wait runs out.
    struct Open {
        bool open = false;
        uint8_t reader = 0;
        uint8_t command = 0;
        int64_t sentNs = 0;
        int refusal = -1;        // a RefusalCause seen while it waited, when no answer follows
        bool garbled = false;    // bytes that are no reply came while it waited
        bool afterStray = false; // a stray frame came while it waited or just before
        uint8_t otherBy = 0;     // the first other number whose reply came while it waited
    };

    void OnSent(const LinkEvent& e, int64_t now);
    void OnAnswered(const LinkEvent& e, int64_t now);
    void OnFrame(const LinkEvent& e, int64_t now);
    void OnStray(const LinkEvent& e);
    void OnTimedOut(int64_t now);
    static void Refuse(Reader& r, RefusalCause cause) {
        ++r.counts.refused[static_cast<size_t>(cause)];
    }
    // The first reason to refuse seen while the request waits; it counts if no answer follows.
    void Pend(RefusalCause cause) {
        if (FOpen.refusal < 0)
            FOpen.refusal = static_cast<int>(cause);
    }

    Clock FClock;
    int64_t FLineByteNs;
    mutable std::mutex FMutex;
    std::array<Reader, kReaderNumbers> FReaders{};
    BusLinkStats FBus;
    Open FOpen;
    // The reader whose request timed out last, until the next request: bytes that come after
    // and never become a frame were its reply, garbled.
    int FLastTimedOut = -1;
    bool FStrayBefore = false; // a stray frame since the last request
    int64_t FFirstNs = -1, FLastNs = 0;
};

} // namespace zel::commission
