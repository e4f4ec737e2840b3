#pragma once
// Where backups are kept: the automatic ones every apply writes before its first write, in
// $XDG_DATA_HOME/zel-setup/backups/ (~/.local/share/zel-setup/backups/), named by time and bus
// and never deleted; and which of them the last apply made, for undo.

#include "files/BackupFile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zel::commission {

// $XDG_DATA_HOME/zel-setup
QString DataDirectory();
// $XDG_DATA_HOME/zel-setup/backups
QString BackupDirectory();

// A new file in `dir` for a backup made at `when` of the given buses:
// 20260131T120000Z_COM1+127.0.0.1_4444.json, with -2, -3 ... when that name is taken.
QString AutoBackupPath(const QString& dir, const QDateTime& when, const QStringList& buses);
// The directory made when missing; empty on success, else why.
QString MakeBackupDirectory(const QString& dir);

struct KeptBackup {
    QString path;
    std::optional<Backup> backup{}; // nothing when the file is refused
    QString error{};                // why it was refused (the path aside)
};
// Every *.json file of `dir`, oldest first (by createdAt; refused files by name, last).
std::vector<KeptBackup> ListBackups(const QString& dir);

// What the last apply that wrote something left for undo.
struct LastApply {
    QString backupPath{};  // empty: it ran with --no-backup
    QString appliedAt;     // UTC, ISO 8601
    bool advanced = false; // it could change advanced settings, so undo restores them
    QString undoneAt{};    // set once undo has brought every reader back
};
// $XDG_DATA_HOME/zel-setup/last-apply.json
QString LastApplyPath();
// Empty on success, else why. Written atomically.
QString SaveLastApply(const QString& path, const LastApply& last);
// Nothing when no apply has written anything yet (no file); `error` set when the file is
// there but unreadable.
std::optional<LastApply> LoadLastApply(const QString& path, QString& error);

// Before an apply's first write: its readers' backup, at `path` or, when empty, at a new
// automatic path, and then the record that undo reads. `path` says where it went; `error` why
// there is no backup (the apply must not write then); `recordError` why undo will not find it.
struct KeptApply {
    QString path;
    QString error;
    QString recordError;
};
KeptApply KeepApplyBackup(const Backup& backup, const QString& path, bool advanced);
// An apply that writes without a backup: undo must not restore an older apply's instead.
QString RecordApplyWithoutBackup(bool advanced);

// The backup undo restores: the last apply's. `nothing` says why there is none (no apply yet,
// one without a backup, or already undone); `error` that the record cannot be read.
struct UndoSource {
    std::optional<LastApply> last;
    QString nothing;
    QString error;
};
UndoSource FindUndo(const QString& lastApplyPath);

} // namespace zel::commission
