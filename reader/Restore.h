#pragma once
// Restoring backed-up readers: which backed-up reader goes onto which number of which bus, what
// the write changes, and the write itself with all 64 bytes read back and compared. The advanced
// settings come from the backup only when asked for, else they stay as the reader holds them;
// settings only takes the nineteen settings from the backup and leaves the reader's other words
// (its hardware's, perhaps) its own.

#include "ports/PortSpec.h"
#include "reader/Apply.h"
#include "reader/Backup.h"
#include "reader/ReaderBus.h"

#include <QString>
#include <functional>

#include <optional>
#include <vector>

namespace zel::commission {

struct RestoreChoice {
    bool advanced = false;     // the advanced settings too
    bool settingsOnly = false; // the nineteen settings by name, not the whole block
    ModelChoice model = ModelChoice::Both;
    uint32_t timeoutMs = kProtocolProbeMs;
};

// The number written to and the backed-up reader it gets.
struct RestoreTarget {
    int reader = 0;
    const BackupReader* source = nullptr;
};

struct RestoreBus {
    PortSpec port;
    std::vector<RestoreTarget> targets; // in number order
};

struct RestoreSelection {
    std::vector<PortSpec> ports; // -p: empty for the backup's own buses
    std::vector<int> readers;    // -a: empty for every reader of the backup
    int from = 0, to = 0;        // when set: reader `from`'s settings onto reader `to`
};

// The buses and readers to restore; nothing, with error, when the selection does not fit the
// backup: a port that is none of its buses (one port for a backup of one bus takes its readers
// there), numbers it does not hold, a `from` reader it holds on several of the buses chosen.
std::optional<std::vector<RestoreBus>>
ChooseRestore(const Backup& backup, const RestoreSelection& selection, QString& error);

// A restore's outcomes are an apply's (ReaderStatus): a block written and read back, or why not.
struct RestoreStep {
    int reader = 0;
    const BackupReader* source = nullptr;
    ReaderStatus status = ReaderStatus::NotDone;
    std::optional<Model> model; // as the probe found it
    double rttMs = 0;
    Block before{};                       // as read
    Block want{};                         // what the write sends
    std::optional<Block> after;           // as read back
    std::vector<Difference> changes;      // the settings the write changes
    std::vector<int> otherBytes;          // bytes outside the settings it changes
    std::vector<Difference> advancedKept; // advanced settings left as held (have, backed up)
    std::vector<WordDifference> readBack; // mismatch: the words read back otherwise than sent
    QString error;
};

// The block a restore writes onto a reader holding `have`.
Block RestoredBlock(const Block& have, const Block& backedUp, const RestoreChoice& choice);
// The settings whose words differ between two blocks.
std::vector<Difference> BlockDifferences(const Block& have, const Block& want);
// The offsets of the bytes that differ outside every setting (the layout type included).
std::vector<int> OtherBytesDiffering(const Block& have, const Block& want);

struct RestoreHooks {
    std::function<bool()> stopped;             // a stop request or a lost link: the rest not done
    std::function<void(bool answered)> probed; // once per number, for progress
};

// Probes and reads every target and says what a restore would change; nothing is written.
std::vector<RestoreStep> PlanRestore(ReaderBus& bus, const std::vector<RestoreTarget>& targets,
                                     const RestoreChoice& choice, const RestoreHooks& hooks);
// Writes every step that differs, when `go`, and verifies it by reading it back. Steps left
// unwritten stay "differs", or "not done" once the link is lost.
void ExecuteRestore(ReaderBus& bus, std::vector<RestoreStep>& steps, bool go,
                    const std::function<bool()>& stopped);

} // namespace zel::commission
