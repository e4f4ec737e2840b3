#pragma once
// The site journal: every operation that writes a reader, kept in an SQLite database under
// $XDG_DATA_HOME/zel-setup/. An entry holds who, when, which buses, the profile, and for each
// reader the block it held before, what the write sends and what was read back. It is committed
// before the first byte goes to a bus: no entry, no write. Undo reads the blocks from here.
//
// SQLite does the locking, so two runs (or the window and zelctl) may use it at once; a run
// that finds the database busy waits up to kBusyMs and then fails cleanly.

#include "reader/Backup.h"
#include "reader/ParamBlock.h"
#include "reader/ReaderStatus.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

struct sqlite3;

namespace zel::commission {

enum class JournalKind { Apply, Restore, Undo, Write, Renumber, Exposure, Assign };
// "apply", "restore", "undo", "write", "renumber", "exposure", "assign".
const char* JournalKindName(JournalKind kind);
std::optional<JournalKind> JournalKindFromName(const QString& name);

// The entry's state: recorded before the writes, then what became of them.
enum class JournalState { Recorded, Done, Partial };
const char* JournalStateName(JournalState state);

struct JournalReader {
    QString bus;
    int reader = 0;
    std::optional<Model> model{};         // nothing when not known
    Block before{};                       // as read before any write
    std::optional<Block> sent{};          // what the write sends
    std::optional<Block> after{};         // as read back
    int renumberedTo = 0;                 // a renumbering: the reader's new number
    std::optional<ReaderStatus> status{}; // the outcome, once known
};

// A reader an entry wrote (or renumbered), and when the entry began.
struct JournalWrite {
    int64_t entry = 0;
    QString bus;
    int reader = 0;
    qint64 atMs = 0; // ms since the epoch
};

struct JournalEntry {
    int64_t id = 0;
    JournalKind kind = JournalKind::Apply;
    QString startedAt; // UTC, ISO 8601
    QString finishedAt;
    QString tool;
    QString operatorName;
    QString site;
    QString face; // "zelctl" or "window"
    QStringList buses;
    QString profilePath;
    QString profileSha256;
    QString planPath, planSha256; // the door plan the operation ran with, if any
    QString source;               // restore: the backup file; undo: the entries undone ("#4, #3")
    bool advanced = false;        // the advanced settings could change, so undo restores them
    int64_t undoes = 0;           // an undo: the entry it takes back
    int64_t undoneBy = 0;         // the undo that took this entry back
    JournalState state = JournalState::Recorded;
    std::vector<JournalReader> readers;
    // Run with a plan: the door each reader is, by bus and number (kept beside the reader).
    std::map<std::pair<QString, int>, QString> doors;
};

// The door of reader `reader` on `bus` the entry names; empty when none.
QString DoorOf(const JournalEntry& entry, const QString& bus, int reader);
// The doors the entry names, each with its number: "Lift lobby (26), Server room (27)".
QString DoorsText(const JournalEntry& entry);

class Journal {
public:
    static constexpr int kBusyMs = 5000;
    // 2 added the door plan of an entry and each reader's door.
    static constexpr int kSchemaVersion = 2;

    // $XDG_DATA_HOME/zel-setup/journal.sqlite
    static QString DefaultPath();

    explicit Journal(QString path = DefaultPath());
    // The site's journal at its usual place, open, with the earlier automatic backups imported
    // once. Nothing, with `error`, when it cannot be opened; `warning` when the import failed
    // (the journal works all the same).
    static std::unique_ptr<Journal> OpenSite(QString& error, QString& warning);
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Opens (and makes) the database. Empty on success, else why; a file that is not a
    // journal of this version is refused before anything of it is changed.
    QString Open();
    const QString& Path() const { return FPath; }
    // How long a locked database is waited for before an operation gives up (tests shorten it).
    void SetBusyMs(int ms);

    // Commits the entry and its readers in one transaction and sets entry.id. Empty on
    // success; else why, and nothing may be written.
    QString Record(JournalEntry& entry);
    // What became of the writes: each reader's read-back and status (matched by bus and
    // number), and the entry's state.
    QString Finish(int64_t id, const std::vector<JournalReader>& outcomes, JournalState state);
    // `id` was taken back by the undo `by`.
    QString MarkUndone(int64_t id, int64_t by);

    // Newest first; at most `limit` entries (0: all).
    std::vector<JournalEntry> History(int limit, QString& error);
    std::optional<JournalEntry> Entry(int64_t id, QString& error);
    // The readers written by entries after entry `after`, oldest first: a renumbering names both
    // numbers. By entry, not by time: a clock set back does not hide a write.
    std::vector<JournalWrite> WritesAfter(int64_t after, QString& error);
    // The id of the newest entry, 0 when there is none (or on an error, with `error`).
    int64_t NewestEntry(QString& error);
    // The newest entry that wrote a reader and has not been undone; undos are not among them, so
    // undo after undo goes back one operation further. Nothing, with `why`, when there is none.
    std::optional<JournalEntry> LastUndoable(QString& why, QString& error);

    // Imports the automatic backups of earlier versions once: each as an apply, the one the
    // old last-apply record names as the only one still to undo. Empty on success.
    QString ImportOldBackups(const QString& backupDir, const QString& lastApplyPath);

private:
    void Close();
    // Whether the open file is a journal this version may use; `fresh` when it holds nothing.
    QString Examine(bool& fresh, int& version);
    // Brings a journal of an earlier version to this one, in one transaction.
    QString Migrate();
    // The tables of a new journal.
    QString Make();
    QString Exec(const char* sql);
    QString Error(const QString& what) const;
    std::optional<JournalEntry> ReadEntry(int64_t id, QString& error);

    QString FPath;
    sqlite3* FDb = nullptr;
    int FBusyMs = kBusyMs;
    std::recursive_mutex FMutex; // the buses' threads of one run share the journal
};

// What took the entry back: "#7" (the undo), "(earlier)" (an imported backup already undone),
// "(nothing)" (nothing to take back); empty while it can still be undone.
QString UndoneText(const JournalEntry& entry);
// Whether an undo may take it back: it wrote readers, is no undo itself and is not undone.
bool Undoable(const JournalEntry& entry);

// The readers an undo of `entry` writes back, as a backup: each with its block before the entry.
Backup UndoBackup(const JournalEntry& entry);

} // namespace zel::commission
