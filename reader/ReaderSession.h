#pragma once
// The reader operations, each a short sequence of the reader object's commands with the
// protocol's own time limits: probe, read, verified write, verified renumbering and auto
// exposure. The one place that sequences reader exchanges; zelctl's buses and the window both
// work through it. It works on a reader object it does not own, on that object's thread.

#include "reader/LinkStats.h"
#include "reader/ParamBlock.h"
#include "reader/ReaderStatus.h"

#include <QString>
#include <QStringList>

#include <array>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace zel {
class TZEL;
}

namespace zel::commission {

// Which probe finds a reader: 88 ("KR300T"), 49 ("KR300/KR500"), or 88 then 49 as the window.
enum class ModelChoice { T, Std, Both };
enum class Model { T = 0, Std = 1 };
const char* ModelName(Model model);
// The model `name` names (as ModelName spells it); nothing for any other text.
std::optional<Model> ModelFromName(const QString& name);
// The name of a model when one is known; a null string otherwise.
QString ModelText(const std::optional<Model>& model);
const char* ProbeCode(Model model);

inline constexpr uint32_t kProtocolProbeMs = 500;
// One byte on the readers' line, 9600 baud 8N2 (11 bits), however the bus reaches it: a
// converter passes a reply on no faster than the line brings it.
inline constexpr uint32_t kReaderLineByteUs = 1146;
// Past the end a begun reply's frame would have at the line's pace: a converter's forwarding
// and the system's scheduling.
inline constexpr uint32_t kPacedMarginMs = 20;
// A parameter block's reply (74 bytes) at the readers' pace, and the margin.
inline constexpr uint32_t kLastReplyTailMs = 74 * kReaderLineByteUs / 1000 + kPacedMarginMs;

// How long a probe waits for its reply: limitMs for it to begin (a reply whole by then is
// taken at any pace); one that has begun, to its frame's end at byteUs a byte and marginMs.
struct ProbeWait {
    uint32_t limitMs = kProtocolProbeMs;
    uint32_t byteUs = kReaderLineByteUs;
    uint32_t marginMs = kPacedMarginMs;
};

struct ProbeHit {
    Model model;
    double rttMs;
};

struct ReadOutcome {
    bool ok = false;
    Block block{};
    QString error;
};

struct WriteOutcome {
    enum class Status { Written, Mismatch, Failed };
    Status status = Status::Failed;
    Block readBack{};
    QString error; // Failed: why; Mismatch: the bytes that differ, under the words they are in
    std::vector<WordDifference> words; // Mismatch: the words read back otherwise than sent
    // Mismatch: each setting that differs, "SECURITY_LEVEL sent 7, reader holds 5", then each
    // other word as "word 46 sent 1234, reader holds 1235".
    QStringList differences;

    // The reader's status after it: written, mismatch or failed.
    ReaderStatus Result() const;
    // What the reader was read back holding; nothing when the write failed.
    std::optional<Block> Held() const {
        return status == Status::Failed ? std::nullopt : std::optional<Block>(readBack);
    }
};

struct RenumberOutcome {
    // Several: more than one reader answers at the number; nothing was sent to renumber.
    enum class Status { Renumbered, Occupied, Several, Failed };
    Status status = Status::Failed;
    QString error; // Occupied, Failed: why
};

struct ExposureOutcome {
    bool ok = false;
    uint16_t brightness = 0, gain = 0;
    QString error;
};

class ReaderSession {
public:
    // Paced: a begun reply is waited for to its frame's end, and one cut is asked again.
    // Protocol: a probe waits its limit and no more, as the reader object's own commands do
    // (the window's classic behaviour).
    enum class Waits { Paced, Protocol };

    // Keeps the link statistics of every exchange of the reader object from now on.
    explicit ReaderSession(TZEL& reader, Waits waits = Waits::Paced);
    ~ReaderSession();
    ReaderSession(const ReaderSession&) = delete;
    ReaderSession& operator=(const ReaderSession&) = delete;

    // The probe that answered, with the round trip: its reply began within timeoutMs.
    std::optional<ProbeHit> Probe(int reader, ModelChoice choice,
                                  uint32_t timeoutMs = kProtocolProbeMs) {
        return Probe(reader, choice, ProbeWait{timeoutMs});
    }
    std::optional<ProbeHit> Probe(int reader, ModelChoice choice, const ProbeWait& wait);
    // Some reader answers at the number, to either probe.
    bool AnyAnswers(int reader);
    ReadOutcome Read(int reader);
    // Writes the block, reads it back and compares all 64 bytes.
    WriteOutcome WriteVerified(int reader, const Block& block);
    // The write of WriteVerified alone, for a front end that reports before the read-back:
    // empty when the reader confirmed it, else why not.
    QString SendWrite(int reader, const Block& block);
    // Reads the reader back and compares what it holds with what was sent.
    // `sent` is taken by value: the read overwrites the reader object's block.
    WriteOutcome ReadBack(int reader, Block sent);
    // A renumbering in two halves, so that a caller can record it in between. First the checks,
    // which send nothing but probes: Renumbered when it may go on, Occupied when some reader
    // already answers at `to` (either probe), Several when more than one answers at `reader`
    // (they would all take the new number).
    RenumberOutcome CheckRenumber(int reader, int to, ModelChoice choice);
    // Then the renumbering, confirmed only when `to` answers and `reader` no longer does.
    RenumberOutcome RenumberChecked(int reader, int to, ModelChoice choice);
    // The renumbering exchange alone, for a face that checks and confirms with its own probes
    // and words: empty, or why it failed.
    QString SendRenumber(int reader, int to);
    ExposureOutcome AutoExposure(int reader);

    // How the last exchange ended: a reply in time that passed both acceptance stages, no reply
    // in time, or a reply that was refused. A front end words the last two differently.
    enum class Answer { Valid, None, Refused };
    Answer LastAnswer();

    // Empty when one reader answers at the number (or none), else "several readers answer at 1:
    // connect one at a time": a second reply to one probe, or a late one, gives them away.
    QString SeveralAt(int reader, ModelChoice choice);
    static constexpr uint32_t kSecondReplyQuietMs = 60;
    static constexpr int kSeveralProbes = 2; // two readers' replies need not collide every time

    // Readers whose answers came after their limit since the last call (a scan probes them
    // again with the protocol's limit), oldest first, each once.
    std::vector<int> TakeLateReaders();
    // Pumps events until nothing has arrived for quietMs, or limitMs have passed: on a
    // half-duplex line no request goes out while a late reply may still be arriving.
    void WaitQuiet(uint32_t quietMs, uint32_t limitMs);
    // Until a reply to the last probe could no longer come (the protocol's limit since it went
    // out) and one on its way has ended: what a scan's last numbers send back is heard, late
    // replies included, however long the line has been quiet before.
    void WaitLastReplies();

    // From now on, a drop of the active link counts as lost (see LinkLost).
    void WatchLink();
    // What the link said last (its error text): why it went down.
    void NoteLinkText(QString text) { FLinkText = std::move(text); }
    // Why the watched link went down, or nothing. Once it has, every operation fails at once
    // without sending.
    std::optional<QString> LinkLost() const;

    // What became of every exchange over the reader object since the session began (or the
    // last Reset). Recorded on this thread; a snapshot may be taken on any. The shared handle
    // outlives the session for a face that reads it after the bus has gone.
    LinkStats& Stats() { return *FStats; }
    const std::shared_ptr<LinkStats>& SharedStats() const { return FStats; }
    // Also records the exchanges from now on into these (a check that counts only its own
    // exchanges, apart by kind); nullptr stops. They must outlive the recording.
    void AlsoRecordInto(LinkStats* stats, LinkStats* also = nullptr) { FAlso = {stats, also}; }

private:
    // After the exchange: empty, or what is wrong.
    QString ConfirmRenumber(int reader, int to, ModelChoice choice);
    bool ProbeWith(int reader, uint8_t command, const ProbeWait& wait);
    // The first probe of `choice` that is answered, 88 before 49.
    std::optional<ProbeHit> Answering(int reader, ModelChoice choice, const ProbeWait& wait);
    Model ModelAfterLost88(int reader, const ProbeWait& wait);
    // A reply cut short may still be arriving: on a half-duplex line nothing is sent over it
    // until its frame has ended or the protocol's limit since its request has passed.
    void LetCutReplyEnd(uint32_t sentAt);
    QString ReplyProblem(const char* what);

    TZEL& FReader;
    Waits FWaits;
    uint32_t FLastProbeTick = 0; // when the last probe went out
    std::shared_ptr<LinkStats> FStats;
    std::array<LinkStats*, 2> FAlso{};
    uint32_t FWatchedDrops = 0;
    bool FWatching = false;
    QString FLinkText;
    // The model each number's reader showed: 88 answered, or 49 while 88 twice did not.
    std::map<int, Model> FModelAt;
};

} // namespace zel::commission
