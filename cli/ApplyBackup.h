#pragma once
// The backup an apply keeps of the readers it is about to change: made on the main thread once
// every bus has planned and the operator has agreed, before any bus writes.

#include "cli/BusRun.h"
#include "cli/CliOptions.h"
#include "cli/Console.h"

#include <QString>

#include <vector>

namespace zel::cli {

class ApplyBackup {
public:
    ApplyBackup(const CliOptions& o, Console& console) : FOptions(o), FConsole(console) {}
    // False when writing must not go on: there is no backup.
    bool Keep(const std::vector<BusOutcome>& buses);
    const QString& Path() const { return FPath; }
    bool Failed() const { return FFailed; }

private:
    const CliOptions& FOptions;
    Console& FConsole;
    QString FPath;
    bool FFailed = false;
};

} // namespace zel::cli
