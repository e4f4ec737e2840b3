#pragma once
// A backup: what readers held, whole, so that a site can be brought back exactly. Its file is
// files/BackupFile.h.

#include "reader/ParamBlock.h"
#include "reader/ReaderSession.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zel::commission {

struct BackupReader {
    QString bus; // as the run named it (-p)
    int reader = 0;
    std::optional<Model> model{}; // nothing when it was never learnt (a journal entry's reader)
    Block block{};
};

struct Backup {
    QString createdAt; // UTC, ISO 8601
    QString toolVersion;
    QString operatorName;
    QString site;
    QStringList buses;
    std::vector<BackupReader> readers;
};

// The backed-up reader `reader` of bus `bus`, or nullptr.
const BackupReader* FindBackupReader(const Backup& backup, const QString& bus, int reader);

} // namespace zel::commission
