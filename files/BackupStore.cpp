/*
 * Names, writes and lists backup files, and keeps one small JSON record of the last apply, from
 * which undo picks its backup. KeepApplyBackup joins the two halves: it settles a path, writes the
 * backup and only then points the record at it. FindUndo goes the other way, from the record to a
 * usable LastApply or a sentence saying why there is none. The state lies on disk, and failures
 * travel back as text.
 */
#include "files/BackupStore.h"

#include "files/JsonKeys.h"
#include "files/LoadFile.h"
#include "files/ProfileFile.h"
#include "files/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace zel::commission {

namespace {

// File names stay readable in a listing; the buses are in the file itself anyway.
constexpr qsizetype kMaxBusPartChars = 80;
constexpr qint64 kMaxLastApplyBytes = 64 * 1024;
// SaveLastApply writes these keys and LoadLastApply refuses a record with others, so a new field
// has to be added here too.
const QStringList kLastApplyKeys = {"backup", "appliedAt", "advanced", "undoneAt"};

// A bus label as part of a file name: a device by its own name, anything else with the
// characters a file name should not hold as '_'.
QString BusPart(const QString& bus) {
    QString name = bus.startsWith('/') ? QFileInfo(bus).fileName() : bus;
    static const QRegularExpression unsafe("[^A-Za-z0-9.-]+");
    name.replace(unsafe, "_");
    return name;
}

} // namespace

QString DataDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/zel-setup";
}

QString BackupDirectory() {
    return DataDirectory() + "/backups";
}

QString AutoBackupPath(const QString& dir, const QDateTime& when, const QStringList& buses) {
    QStringList parts;
    for (const QString& b : buses)
        parts << BusPart(b);
    QString stem = when.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z_'")) + parts.join('+');
    // 17 is the length of the time prefix, as in 20260131T120000Z_, so the bus part alone is held
    // to 80 characters. Past that the name is cut and the number of buses added, say +12buses.
    if (stem.size() > kMaxBusPartChars + 17)
        stem = stem.left(kMaxBusPartChars + 17) + QStringLiteral("+%1buses").arg(buses.size());
    QString path = dir + "/" + stem + ".json";
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir + "/" + stem + QStringLiteral("-%1.json").arg(n);
    return path;
}

QString MakeBackupDirectory(const QString& dir) {
    if (QDir().mkpath(dir))
        return {};
    return dir + ": cannot make the directory";
}

std::vector<KeptBackup> ListBackups(const QString& dir) {
    std::vector<KeptBackup> kept;
    const QFileInfoList files =
        QDir(dir).entryInfoList({"*.json"}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& f : files) {
        KeptBackup k{.path = f.absoluteFilePath()};
        k.backup = ReadBackupFile(k.path, k.error);
        kept.push_back(std::move(k));
    }
    // Comparing has_value puts readable backups first; two refused ones count as equal, and the
    // stable sort leaves them in the name order of the listing.
    std::stable_sort(kept.begin(), kept.end(), [](const KeptBackup& a, const KeptBackup& b) {
        if (!a.backup || !b.backup)
            return a.backup.has_value() > b.backup.has_value();
        return QDateTime::fromString(a.backup->createdAt, Qt::ISODate) <
               QDateTime::fromString(b.backup->createdAt, Qt::ISODate);
    });
    return kept;
}

QString LastApplyPath() {
    return DataDirectory() + "/last-apply.json";
}

QString SaveLastApply(const QString& path, const LastApply& last) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return path + ": cannot make its directory";
    // An apply without a backup is stored as null, not left out: LoadLastApply turns null into an
    // empty path but refuses a record that lacks the key.
    QJsonObject o{{"backup", last.backupPath.isEmpty() ? QJsonValue() : last.backupPath},
                  {"appliedAt", last.appliedAt},
                  {"advanced", last.advanced}};
    if (!last.undoneAt.isEmpty())
        o.insert("undoneAt", last.undoneAt);
    return SaveFile(path, QJsonDocument(o).toJson());
}

std::optional<LastApply> LoadLastApply(const QString& path, QString& error) {
    // A missing file leaves error untouched, so the caller must pass it in empty to tell this case
    // from a failure.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QByteArray bytes;
    if (const QString why = LoadRegularFile(path, kMaxLastApplyBytes, bytes); !why.isEmpty()) {
        error = path + ": " + why;
        return std::nullopt;
    }
    // Bytes that are not a JSON object give an empty object here; it passes the key loop and is
    // refused below for lacking appliedAt.
    const QJsonObject o = QJsonDocument::fromJson(bytes).object();
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!kLastApplyKeys.contains(it.key())) {
            error = path + ": " + KeyText(it.key()) + ": unknown key";
            return std::nullopt;
        }
    const QJsonValue backup = o.value("backup");
    if (!o.value("appliedAt").isString() || !(backup.isString() || backup.isNull())) {
        error = path + ": not a record of an apply";
        return std::nullopt;
    }
    return LastApply{.backupPath = backup.toString(),
                     .appliedAt = o.value("appliedAt").toString(),
                     .advanced = o.value("advanced").toBool(),
                     .undoneAt = o.value("undoneAt").toString()};
}

KeptApply KeepApplyBackup(const Backup& backup, const QString& path, bool advanced) {
    KeptApply kept;
    kept.path = path;
    if (kept.path.isEmpty()) {
        const QString dir = BackupDirectory();
        kept.error = MakeBackupDirectory(dir);
        if (!kept.error.isEmpty())
            return kept;
        kept.path =
            AutoBackupPath(dir, QDateTime::fromString(backup.createdAt, Qt::ISODate), backup.buses);
    }
    // The record changes only after the backup is written. If that write fails, the earlier record
    // stays as it was; if only the record fails, the backup is kept and recordError tells.
    kept.error = WriteBackup(kept.path, backup);
    if (kept.error.isEmpty())
        kept.recordError = SaveLastApply(
            LastApplyPath(),
            {.backupPath = kept.path, .appliedAt = backup.createdAt, .advanced = advanced});
    return kept;
}

QString RecordApplyWithoutBackup(bool advanced) {
    return SaveLastApply(LastApplyPath(), {.appliedAt = UtcNow(), .advanced = advanced});
}

// When nothing and error both come back empty, last names a backup that has not been undone.
UndoSource FindUndo(const QString& lastApplyPath) {
    UndoSource u;
    u.last = LoadLastApply(lastApplyPath, u.error);
    if (!u.error.isEmpty())
        return u;
    if (!u.last)
        u.nothing = "no apply has written to a reader here yet";
    else if (u.last->backupPath.isEmpty())
        u.nothing = "the last apply (" + u.last->appliedAt + ") ran with --no-backup";
    else if (!u.last->undoneAt.isEmpty())
        u.nothing = "the last apply (" + u.last->appliedAt + ") was undone at " + u.last->undoneAt;
    return u;
}

} // namespace zel::commission
