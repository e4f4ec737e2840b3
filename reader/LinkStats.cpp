#include "reader/LinkStats.h"

#include "protocol/ReplyCode.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <numeric>

namespace zel::commission {

namespace {

// A late reply is expected this long after its request timed out; a frame of that reader
// after it is a stray one. Longer than any of the protocol's limits.
constexpr int64_t kOwedNs = 30'000'000'000LL;
constexpr double kNsPerS = 1e9;

RefusalCause CauseOf(int32_t verdict) {
    switch (verdict) {
    case kReplyBadChecksum:
        return RefusalCause::Checksum;
    case kReplyUnknownCommand:
        return RefusalCause::Command;
    default: // too short, incomplete, a length field that disagrees, a block of another size
        return RefusalCause::Length;
    }
}

} // namespace

const char* RefusalCauseName(RefusalCause cause) {
    switch (cause) {
    case RefusalCause::Checksum:
        return "checksum";
    case RefusalCause::Length:
        return "length";
    case RefusalCause::Command:
        return "command";
    case RefusalCause::ReaderNumber:
        return "reader number";
    }
    return "?";
}

uint32_t ReaderLinkStats::RefusedTotal() const {
    return std::accumulate(refused.begin(), refused.end(), 0u);
}

double ReaderLinkStats::LostPct() const {
    const uint32_t ended = inTime + Lost();
    return ended == 0 ? 0 : 100.0 * Lost() / ended;
}

int64_t LinkStats::SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

LinkStats::LinkStats(Clock clock, int64_t lineByteNs) : FClock(clock), FLineByteNs(lineByteNs) {}

void LinkStats::Record(const LinkEvent& e) {
    const int64_t now = FClock();
    const std::lock_guard lock(FMutex);
    if (FFirstNs < 0)
        FFirstNs = now;
    FLastNs = now;
    FBus.bytes += e.size;
    switch (e.kind) {
    case LinkEvent::Kind::Sent:
        OnSent(e, now);
        break;
    case LinkEvent::Kind::Answered:
        OnAnswered(e, now);
        break;
    case LinkEvent::Kind::Frame:
        OnFrame(e, now);
        break;
    case LinkEvent::Kind::Stray:
        OnStray(e);
        break;
    case LinkEvent::Kind::TimedOut:
        OnTimedOut(now);
        break;
    }
}

void LinkStats::OnSent(const LinkEvent& e, int64_t now) {
    OnTimedOut(now); // a request sent before the last one's wait ended: that one got nothing
    FLastTimedOut = -1;
    ++FBus.frames;
    FOpen = Open{true, e.address, e.command, now, -1, false, FStrayBefore, 0};
    FStrayBefore = false;
    ++FReaders[e.address].counts.sent;
}

void LinkStats::OnAnswered(const LinkEvent& e, int64_t now) {
    ++FBus.frames;
    if (!FOpen.open || e.address != FOpen.reader)
        return;
    Reader& r = FReaders[FOpen.reader];
    if (e.verdict == kReplyAccepted) {
        ++r.counts.inTime;
        if (FOpen.afterStray)
            ++r.counts.afterStray;
        else
            r.rtt.Add(now - FOpen.sentNs);
    } else {
        Refuse(r, CauseOf(e.verdict));
        if (CauseOf(e.verdict) != RefusalCause::Command)
            ++r.counts.garbledTurns;
    }
    FOpen.open = false;
}

// A whole frame that answered nothing: a late reply, a corrupt one, another reader's, a repeat.
void LinkStats::OnFrame(const LinkEvent& e, int64_t now) {
    ++FBus.frames;
    if (e.verdict != kReplyAccepted) {
        // Its number cannot be believed: while a request waits it is most likely that reply.
        if (FOpen.open) {
            Pend(CauseOf(e.verdict));
            FOpen.garbled = FOpen.garbled || CauseOf(e.verdict) != RefusalCause::Command;
        } else
            FBus.strayBytes += e.size;
        return;
    }
    Reader& m = FReaders[e.address];
    if (m.owed > 0 && now - m.owedSinceNs < kOwedNs) {
        --m.owed;
        --m.counts.noReply;
        ++m.counts.late;
        m.late.Add(now - m.owedSentNs);
        return;
    }
    m.owed = 0;
    if (FOpen.open && e.address == FOpen.reader) {
        Pend(RefusalCause::Command); // the number asked, another command
        return;
    }
    ++m.counts.strayFrames;
    if (!FOpen.open) {
        FStrayBefore = true;
        return;
    }
    FOpen.afterStray = true;
    if (e.address == 0)
        return;
    Pend(RefusalCause::ReaderNumber);
    if (FOpen.otherBy == 0)
        FOpen.otherBy = e.address;
}

void LinkStats::OnStray(const LinkEvent& e) {
    FBus.strayBytes += e.size;
    ++FBus.resyncs;
    if (FOpen.open) {
        FReaders[FOpen.reader].counts.strayBytes += e.size;
        FOpen.garbled = true;
        Pend(RefusalCause::Length); // a reply garbled on its way, unless a good one follows
        return;
    }
    if (FLastTimedOut < 0)
        return;
    // After a wait that got nothing: what came was its reply, too garbled to be one.
    Reader& r = FReaders[static_cast<size_t>(FLastTimedOut)];
    r.counts.strayBytes += e.size;
    if (r.owed > 0 && r.counts.noReply > 0) {
        --r.owed;
        --r.counts.noReply;
        Refuse(r, RefusalCause::Length);
        ++r.counts.garbledTurns;
    }
    FLastTimedOut = -1;
}

void LinkStats::OnTimedOut(int64_t now) {
    if (!FOpen.open)
        return;
    Reader& r = FReaders[FOpen.reader];
    if (FOpen.garbled)
        ++r.counts.garbledTurns;
    if (FOpen.refusal == static_cast<int>(RefusalCause::ReaderNumber) && FOpen.otherBy != 0) {
        // Only another number's reply came: that reader answered this request.
        ++r.counts.otherNumber;
        r.counts.answeredBy = FOpen.otherBy;
        Reader& by = FReaders[FOpen.otherBy];
        ++by.counts.answeredOther;
        by.counts.answeredFor = FOpen.reader;
    }
    if (FOpen.refusal >= 0) {
        Refuse(r, static_cast<RefusalCause>(FOpen.refusal));
    } else {
        ++r.counts.noReply;
        if (r.owed < std::numeric_limits<uint16_t>::max())
            ++r.owed;
        r.owedSinceNs = now;
        r.owedSentNs = FOpen.sentNs;
        FLastTimedOut = FOpen.reader;
    }
    FOpen.open = false;
}

LinkSnapshot LinkStats::Snapshot() const {
    LinkSnapshot s;
    const std::lock_guard lock(FMutex);
    for (size_t n = 0; n < FReaders.size(); ++n) {
        s.readers[n] = FReaders[n].counts;
        if (FReaders[n].rtt.Count() > 0)
            s.readers[n].rtt = FReaders[n].rtt.Summary();
        if (FReaders[n].late.Count() > 0)
            s.readers[n].lateRtt = FReaders[n].late.Summary();
    }
    s.bus = FBus;
    const int64_t elapsed = FFirstNs < 0 ? 0 : FLastNs - FFirstNs;
    s.bus.elapsedS = elapsed / kNsPerS;
    if (elapsed > 0) {
        s.bus.framesPerS = static_cast<double>(FBus.frames) / s.bus.elapsedS;
        s.bus.busyShare = std::min(1.0, static_cast<double>(FBus.bytes) *
                                            static_cast<double>(FLineByteNs) / elapsed);
    }
    return s;
}

void LinkStats::Reset() {
    const std::lock_guard lock(FMutex);
    FReaders.fill(Reader{});
    FBus = {};
    FOpen = {};
    FLastTimedOut = -1;
    FStrayBefore = false;
    FFirstNs = -1;
    FLastNs = 0;
}

} // namespace zel::commission
