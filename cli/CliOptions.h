#pragma once
// What zelctl is asked to do: the command and every value it takes, once parsed (CommandLine).

#include "cli/Console.h"
#include "ports/PortSpec.h"
#include "reader/ParamBlock.h"
#include "reader/ReaderBus.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace zel::cli {

// The range --timeout takes, in milliseconds.
inline constexpr int kMinTimeoutMs = 1;
inline constexpr int kMaxTimeoutMs = 60000;

enum class Format { Table, Json, Jsonl, Csv, Hex };
enum class ProgressMode { Auto, Always, Never };

struct CliOptions {
    QString command;    // scan, read, write, renumber, assign, exposure, profile, apply, report,
                        // ports, doctor, monitor, backup, restore, undo, history, health, plan
    QString subcommand; // profile: save, show, diff; backup: list (or empty); plan: check,
                        // import, export
    std::vector<commission::PortSpec> ports;
    Format format = Format::Table;
    Verbosity verbosity = Verbosity::Normal;
    ProgressMode progress = ProgressMode::Auto;
    QString pcap; // --pcap: the capture file of this run's exchanges

    std::vector<int> addresses;
    commission::ModelChoice model = commission::ModelChoice::Both;
    uint32_t timeoutMs = commission::kProtocolProbeMs;
    bool timeoutSet = false; // scan: without --timeout, the limit follows the bus
    int expect = 0;
    bool lineSearch = false; // scan --line auto
    bool raw = false;
    std::vector<commission::SettingChange> sets;
    bool advanced = false;
    int to = 0;
    int from = 0; // assign: the number new readers answer at; restore: the backed-up reader
    std::vector<int> numbers;
    bool save = false;
    bool includeExposure = false; // profile save, apply: EXP_BRIGHTNESS and EXP_GAIN too
    QString output;               // -o
    QString file;                 // the profile of show, diff and apply; restore's backup
    bool dryRun = false;
    bool yes = false;
    QString reportPath;
    QString operatorName;
    QString site;
    QString backupPath;        // apply --backup: the file instead of an automatic one
    bool noBackup = false;     // apply --no-backup
    bool settingsOnly = false; // restore: the nineteen settings by name only
    int64_t undoTo = 0;        // undo --to: the journal entry to go back to
    int rounds = 0;            // health: probes of each reader
    bool readBlocks = false;   // health --read: each reader's block each round too
    bool watch = false;        // health --watch: a round every interval until stopped
    uint32_t intervalMs = 0;   // health --watch --interval
    int count = 0;             // health --watch --count: rounds, 0 until stopped
    QString columns;           // plan import --columns: FIELD=COLUMN,...
    QString basePlan;          // plan import --base: the plan whose buses and groups it takes
    QString plan;              // apply, assign --plan: the plan whose buses and doors they take
};

} // namespace zel::cli
