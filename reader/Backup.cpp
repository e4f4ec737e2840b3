/*
 * Looks up one reader's entry in a backup; the result points into the backup's own vector.
 */
#include "reader/Backup.h"

namespace zel::commission {

const BackupReader* FindBackupReader(const Backup& backup, const QString& bus, int reader) {
    for (const BackupReader& r : backup.readers)
        if (r.bus == bus && r.reader == reader)
            return &r;
    return nullptr;
}

} // namespace zel::commission
