#pragma once
// Giving readers a profile: every reader of a list is probed and read, what differs from the
// profile is planned, and once the caller says go it is written and read back. The sequence of
// exchanges lives here, once; a front end only presents the outcomes.

#include "reader/Profile.h"
#include "reader/ReaderBus.h"
#include "reader/ReaderStatus.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace zel::commission {

// One reader's outcome.
struct ReaderApply {
    int reader = 0;
    std::optional<Model> model; // none when it did not answer
    double rttMs = 0;
    ReaderStatus status = ReaderStatus::Absent;
    Verification verification = Verification::None;
    std::optional<Block> before; // as read before any write
    std::optional<Block> after;  // as read back
    std::vector<Difference> changes;
    std::vector<WordDifference> readBack; // mismatch: the words read back otherwise than sent
    QString error;
};

struct ApplySettings {
    ModelChoice model = ModelChoice::Both;
    uint32_t probeMs = kProtocolProbeMs;
    bool advanced = false; // the profile's advanced settings too
};

// Optional; called on the bus's own thread.
struct ApplyHooks {
    std::function<bool()> stop;                      // before each reader
    std::function<void(int reader)> probed;          // a number of the list has been probed
    std::function<void(const ReaderApply&)> outcome; // once per reader, when its outcome is final
    std::function<void(const QString&)> note;        // something the operator should know
};

// What an apply plans to write to a reader holding `have`: the profile's differences, the
// advanced ones only with settings.advanced.
std::vector<Difference> PlannedChanges(const Block& have, const Profile& profile,
                                       const ApplySettings& settings);

// Probes and reads each number; reports absent, failed and unchanged readers through
// hooks.outcome and returns those that differ (status Differs), in list order (a reader found
// only when probed again after a late reply comes last).
std::vector<ReaderApply> PlanApply(ReaderBus& bus, const std::vector<int>& numbers,
                                   const Profile& profile, const ApplySettings& settings,
                                   const ApplyHooks& hooks);

// Writes each planned reader (the block as read with the differences changed) and reads it
// back, unless `go` is false; reports every reader of the plan through hooks.outcome.
void ExecuteApply(ReaderBus& bus, const std::vector<ReaderApply>& plan, bool go,
                  const ApplyHooks& hooks);

// "SECURITY_LEVEL 5 -> 7, VERIFY_QUALITY 30 -> 45".
QString ChangesText(const std::vector<Difference>& differences);

} // namespace zel::commission
