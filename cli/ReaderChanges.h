#pragma once
// The changes to one reader that write, exposure, renumber and assign share: each recorded in
// the journal before it is sent.

#include "cli/BusRun.h"
#include "reader/ParamBlock.h"
#include "reader/ReaderBus.h"
#include "records/Journal.h"

#include <QJsonObject>

#include <vector>

namespace zel::cli {

// Reads the block, changes the given settings, writes, reads back. Fills the row.
void ChangeSettings(commission::ReaderBus& bus, BusContext& c, int n,
                    const std::vector<commission::SettingChange>& sets, QJsonObject& row,
                    commission::JournalKind kind);
// A renumbering recorded in the journal first (see RecordedRenumber); `recorded` false when the
// journal could not take it and nothing was sent.
commission::RenumberOutcome Renumber(commission::ReaderBus& bus, BusContext& c,
                                     commission::JournalKind kind, int from, int to,
                                     bool& recorded);
// The row's error on stderr, naming the bus, the reader and its status.
void ReportRowError(BusContext& c, int n, const QJsonObject& row);

} // namespace zel::cli
