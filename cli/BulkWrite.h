#pragma once
// What the commands that write many readers share (apply, restore, undo): the question before
// the first write and the summary after the last.

#include "cli/BusRun.h"
#include "cli/CliOptions.h"
#include "cli/Console.h"

#include <QJsonArray>
#include <QJsonObject>

#include <vector>

namespace zel::cli {

// Before a bulk write, on the main thread: on a terminal, unless --yes, shows what every bus
// would write and asks. False when nothing is pending or the answer is no.
bool AskToWrite(const CliOptions& o, Console& console, const std::vector<BusOutcome>& buses);
// "apply: 3 written, 1 unchanged" with the counts by status in `summary`.
QString SummaryText(const QJsonArray& rows, QJsonObject& summary);

} // namespace zel::cli
