/*
 * Brings readers to a profile in two passes over a bus. PlanApply probes and reads each number,
 * reports those that need no write or cannot have one, and returns the rest with the block they
 * held and their changes. ExecuteApply takes that plan, writes and verifies each reader, and
 * reports it. A lost link is told apart from a stop request: it marks the readers not reached as
 * NotDone.
 */
#include "reader/Apply.h"

#include <QStringList>

#include <algorithm>

namespace zel::commission {

namespace {

void Report(const ApplyHooks& hooks, const ReaderApply& r) {
    if (hooks.outcome)
        hooks.outcome(r);
}

// The numbers from index `from` on, which a bus whose link went down never reached.
void NotDone(const ApplyHooks& hooks, const std::vector<int>& numbers, size_t from) {
    for (size_t i = from; i < numbers.size(); ++i) {
        ReaderApply r;
        r.reader = numbers[i];
        r.status = ReaderStatus::NotDone;
        r.verification = Verification::NotDone;
        Report(hooks, r);
    }
}

} // namespace

QString ChangesText(const std::vector<Difference>& differences) {
    QStringList parts;
    for (const Difference& d : differences)
        parts << QStringLiteral("%1 %2 -> %3").arg(d.param->name).arg(d.have).arg(d.want);
    return parts.join(", ");
}

std::vector<Difference> PlannedChanges(const Block& have, const Profile& profile,
                                       const ApplySettings& settings) {
    return ProfileDifferences(have, profile, settings.advanced);
}

namespace {

// Reads a reader that answered and plans it: reported at once when there is nothing to write,
// else kept in `plan`.
void PlanAnswered(ReaderBus& bus, int n, const ProbeHit& hit, const Profile& profile,
                  const ApplySettings& settings, const ApplyHooks& hooks,
                  std::vector<ReaderApply>& plan) {
    ReaderApply r;
    r.reader = n;
    r.model = hit.model;
    r.rttMs = hit.rttMs;
    const ReadOutcome read = bus.Session().Read(n);
    if (!read.ok) {
        r.status = ReaderStatus::Failed;
        r.verification = Verification::NotDone;
        r.error = read.error;
        Report(hooks, r);
        return;
    }
    r.before = read.block;
    r.changes = PlannedChanges(read.block, profile, settings);
    // Compared again with the advanced settings included: a longer list than the planned one means
    // some were held back, and the operator is told which. With settings.advanced on, both lists
    // are equal and no note is made.
    const auto all = ProfileDifferences(read.block, profile, true);
    if (all.size() > r.changes.size() && hooks.note) {
        std::vector<Difference> skipped;
        for (const Difference& d : all)
            if (d.param->advanced)
                skipped.push_back(d);
        hooks.note(QStringLiteral("reader %1: advanced settings left alone without "
                                  "--advanced: ")
                       .arg(n, 3, 10, QChar('0')) +
                   ChangesText(skipped));
    }
    if (r.changes.empty()) {
        r.status = ReaderStatus::Unchanged;
        // Nothing will be written, so the block just read is also the final one.
        r.after = read.block;
        r.verification = Verification::NotNeeded;
        Report(hooks, r);
        return;
    }
    // Not reported here: the outcome is final only after ExecuteApply, which reports it.
    r.status = ReaderStatus::Differs;
    r.verification = Verification::NotDone;
    plan.push_back(std::move(r));
}

} // namespace

std::vector<ReaderApply> PlanApply(ReaderBus& bus, const std::vector<int>& numbers,
                                   const Profile& profile, const ApplySettings& settings,
                                   const ApplyHooks& hooks) {
    std::vector<ReaderApply> plan;
    std::vector<int> missed;
    const auto stopped = [&] { return bus.Session().LinkLost() || (hooks.stop && hooks.stop()); };
    for (size_t i = 0; i < numbers.size(); ++i) {
        const int n = numbers[i];
        if (stopped()) {
            // After a stop request the numbers from here on get no outcome at all; after a lost
            // link each is reported as NotDone.
            if (bus.Session().LinkLost())
                NotDone(hooks, numbers, i);
            break;
        }
        const auto hit = bus.Session().Probe(n, settings.model, settings.probeMs);
        if (hooks.probed)
            hooks.probed(n);
        if (hit)
            PlanAnswered(bus, n, *hit, profile, settings, hooks, plan);
        else if (bus.Session().LinkLost()) {
            // Starts at i, not i + 1, because this number's own probe failed with the link and
            // says nothing about the reader.
            NotDone(hooks, numbers, i);
            break;
        } else
            missed.push_back(n);
    }
    // Readers that answered after a short limit are probed again with the protocol's.
    std::vector<int> late =
        stopped() ? std::vector<int>{} : bus.LateAmong(missed, settings.probeMs);
    // Silent readers are reported only here, after their second chance, so that each gets one
    // outcome.
    for (const int n : missed) {
        const bool again = std::find(late.begin(), late.end(), n) != late.end() && !stopped();
        const auto hit =
            again ? bus.Session().Probe(n, settings.model, kProtocolProbeMs) : std::nullopt;
        if (hit) {
            PlanAnswered(bus, n, *hit, profile, settings, hooks, plan);
            continue;
        }
        // With the link up, the defaults stand: status Absent and no verification.
        ReaderApply r;
        r.reader = n;
        if (bus.Session().LinkLost()) {
            r.status = ReaderStatus::NotDone;
            r.verification = Verification::NotDone;
        }
        Report(hooks, r);
    }
    return plan;
}

void ExecuteApply(ReaderBus& bus, const std::vector<ReaderApply>& plan, bool go,
                  const ApplyHooks& hooks) {
    // Works on a copy of each entry, so the caller's plan stays as it was and the result goes out
    // through the hook alone.
    for (ReaderApply r : plan) {
        // Without go, or after a stop, the reader is reported as planned, still Differs. The test
        // is repeated for each reader, so the rest of the plan is reported even when the link
        // fails midway.
        if (!go || bus.Session().LinkLost() || (hooks.stop && hooks.stop())) {
            if (bus.Session().LinkLost())
                r.status = ReaderStatus::NotDone;
            Report(hooks, r);
            continue;
        }
        // Needs r.before, which PlanAnswered sets on every entry it plans. The block written is
        // the one read then, with just the changes put in, so other settings keep their values.
        const WriteOutcome w =
            bus.Session().WriteVerified(r.reader, WithDifferences(*r.before, r.changes));
        r.status = w.Result();
        // Without a held block the verification stays NotDone and r.after stays empty.
        if (const std::optional<Block> held = w.Held()) {
            r.verification =
                r.status == ReaderStatus::Written ? Verification::Verified : Verification::Mismatch;
            r.after = held;
        }
        r.error = w.error;
        r.readBack = w.words;
        Report(hooks, r);
    }
}

} // namespace zel::commission
