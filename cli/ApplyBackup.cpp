#include "cli/ApplyBackup.h"

#include "records/BackupStore.h"
#include "records/ProfileFile.h"

#include <QCoreApplication>

namespace zel::cli {

using namespace commission;

bool ApplyBackup::Keep(const std::vector<BusOutcome>& buses) {
    if (FOptions.noBackup) {
        if (const QString why = RecordApplyWithoutBackup(FOptions.advanced); !why.isEmpty())
            FConsole.Error("apply: " + why);
        FConsole.Note("apply: writing without a backup (--no-backup)");
        return true;
    }
    Backup backup{
        UtcNow(), QCoreApplication::applicationVersion(), FOptions.operatorName, FOptions.site, {},
        {}};
    for (const BusOutcome& b : buses) {
        if (!b.toBackUp.empty())
            backup.buses << b.label;
        backup.readers.insert(backup.readers.end(), b.toBackUp.begin(), b.toBackUp.end());
    }
    const KeptApply kept = KeepApplyBackup(backup, FOptions.backupPath, FOptions.advanced);
    if (!kept.error.isEmpty()) {
        FFailed = true;
        FConsole.Error("apply: no backup: " + kept.error +
                       "; nothing written (--no-backup writes without one)");
        return false;
    }
    FPath = kept.path;
    FConsole.Note(QStringLiteral("backup of %1 reader(s) written to %2")
                      .arg(backup.readers.size())
                      .arg(FPath));
    if (!kept.recordError.isEmpty())
        FConsole.Error("apply: undo will not find the backup: " + kept.recordError +
                       "; zelctl restore " + FPath + " brings the readers back");
    return true;
}

} // namespace zel::cli
