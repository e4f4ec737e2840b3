/*
 * Keeps operations on readers in an SQLite file, each entry with its readers' blocks from before,
 * so that an undo can put them back. Open comes first: it examines the file, then makes or
 * migrates it where needed. Record stores an entry as "recorded" and gives it an id, Finish adds
 * the outcomes under that id, and MarkUndone links it to the entry that took it back. Entry,
 * History and LastUndoable all read through ReadEntry. These methods lock FMutex, and helpers such
 * as Exec, Examine and ReadEntry count on it being held.
 */
#include "journal/Journal.h"

#include "files/BackupFile.h"
#include "files/BackupStore.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <utility>

namespace zel::commission {

namespace {

// These names are stored in entries.kind, so changing one makes ReadEntry refuse the entries
// already written with it. "undo" and "apply" are also spelled out in the SQL of LastUndoable and
// ImportOldBackups.
constexpr std::array<std::pair<JournalKind, const char*>, 7> kKindNames{{
    {JournalKind::Apply, "apply"},
    {JournalKind::Restore, "restore"},
    {JournalKind::Undo, "undo"},
    {JournalKind::Write, "write"},
    {JournalKind::Renumber, "renumber"},
    {JournalKind::Exposure, "exposure"},
    {JournalKind::Assign, "assign"},
}};

// Stored in entries.state; ImportOldBackups writes 'done' directly in its SQL, so that name has to
// change in both places.
constexpr std::array<std::pair<JournalState, const char*>, 3> kStateNames{{
    {JournalState::Recorded, "recorded"},
    {JournalState::Done, "done"},
    {JournalState::Partial, "partial"},
}};

// The tables as the newest version has them; a column added here also needs a step in kMigrations
// and a probe in Examine. IF NOT EXISTS lets two runs make the same new file one after the other.
// A reader appears once per entry and bus, and its block from before is required, since an undo
// has nothing else to write back.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS entries (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    kind TEXT NOT NULL,
    started_at TEXT NOT NULL,
    finished_at TEXT,
    tool TEXT, operator TEXT, site TEXT, face TEXT,
    buses TEXT NOT NULL,
    profile_path TEXT, profile_sha256 TEXT, source TEXT,
    plan_path TEXT, plan_sha256 TEXT,
    advanced INTEGER NOT NULL DEFAULT 0,
    undoes INTEGER REFERENCES entries(id),
    undone_by INTEGER REFERENCES entries(id),
    state TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS readers (
    entry INTEGER NOT NULL REFERENCES entries(id),
    bus TEXT NOT NULL,
    reader INTEGER NOT NULL CHECK (reader BETWEEN 1 AND 255),
    model TEXT,
    before BLOB NOT NULL CHECK (length(before) = 64),
    sent BLOB CHECK (sent IS NULL OR length(sent) = 64),
    after BLOB CHECK (after IS NULL OR length(after) = 64),
    renumbered_to INTEGER NOT NULL DEFAULT 0,
    status TEXT,
    door TEXT,
    PRIMARY KEY (entry, bus, reader));
)sql";

// From each earlier version to the next; the index is the version it starts from, less one.
constexpr const char* kMigrations[] = {
    "ALTER TABLE entries ADD COLUMN plan_path TEXT; "
    "ALTER TABLE entries ADD COLUMN plan_sha256 TEXT; "
    "ALTER TABLE readers ADD COLUMN door TEXT;",
};
// One step for each version after the first: with the single step above, the schema version must
// be 2. Raising the version without adding a step stops the build.
static_assert(std::size(kMigrations) == Journal::kSchemaVersion - 1);

// One prepared statement, finalised when it goes out of scope.
class Statement {
public:
    // A failed prepare leaves FStmt null, and callers learn of it through Ok(), which they test
    // before Step or straight after binding.
    Statement(sqlite3* db, const char* sql) {
        FOk = sqlite3_prepare_v2(db, sql, -1, &FStmt, nullptr) == SQLITE_OK;
    }
    ~Statement() { sqlite3_finalize(FStmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return FOk; }
    // A null string becomes NULL and an empty one becomes '', so "not known" stays distinct from
    // "known to be empty". SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because
    // utf8 is gone when this returns.
    Statement& Bind(int i, const QString& text) {
        if (text.isNull())
            sqlite3_bind_null(FStmt, i);
        else {
            const QByteArray utf8 = text.toUtf8();
            sqlite3_bind_text(FStmt, i, utf8.constData(), static_cast<int>(utf8.size()),
                              SQLITE_TRANSIENT);
        }
        return *this;
    }
    Statement& Bind(int i, int64_t v) {
        sqlite3_bind_int64(FStmt, i, v);
        return *this;
    }
    // Id 0 stands for no entry. It has to be stored as NULL, because with foreign keys on, a 0
    // would have to name an existing row and the insert would fail.
    Statement& BindId(int i, int64_t id) {
        if (id == 0)
            sqlite3_bind_null(FStmt, i);
        else
            sqlite3_bind_int64(FStmt, i, id);
        return *this;
    }
    Statement& Bind(int i, const std::optional<Block>& block) {
        if (block)
            sqlite3_bind_blob(FStmt, i, block->data(), static_cast<int>(block->size()),
                              SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(FStmt, i);
        return *this;
    }
    int Step() { return sqlite3_step(FStmt); }
    // NULL comes back as a null string, the reverse of what Bind does with one.
    QString Text(int col) const {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(FStmt, col));
        return t ? QString::fromUtf8(t) : QString();
    }
    int64_t Int(int col) const { return sqlite3_column_int64(FStmt, col); }
    // A NULL column has 0 bytes, so it gives no block, as does any blob of another length; the
    // copy below therefore reads exactly kBlockSize bytes.
    std::optional<Block> Blob(int col) const {
        if (sqlite3_column_bytes(FStmt, col) != static_cast<int>(kBlockSize))
            return std::nullopt;
        Block b{};
        std::copy_n(static_cast<const uint8_t*>(sqlite3_column_blob(FStmt, col)), kBlockSize,
                    b.begin());
        return b;
    }

private:
    sqlite3_stmt* FStmt = nullptr;
    bool FOk = false;
};

// The database keeps an outcome as its name; none is NULL.
QString StatusText(const std::optional<ReaderStatus>& status) {
    // The null string becomes NULL through Bind, which LastUndoable reads as an outcome not yet
    // known.
    return status ? QString(ReaderStatusName(*status)) : QString();
}

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : FDb(db) {
        // IMMEDIATE: the write lock is taken now, so a busy database fails here, not halfway.
        FOk = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Only a transaction that began is rolled back, so a failed BEGIN leaves the connection alone.
    // On an early return the error text is built before this runs, so it tells of the failed
    // statement and not of the ROLLBACK.
    ~Transaction() {
        if (FOk && !FDone)
            sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    bool Ok() const { return FOk; }
    // When COMMIT fails, FDone stays false and the destructor rolls the changes back.
    bool Commit() {
        FDone = sqlite3_exec(FDb, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        return FDone;
    }

private:
    sqlite3* FDb;
    bool FOk = false;
    bool FDone = false;
};

// Whole seconds in UTC, as in "2027-01-04T23:00:00Z"; WritesAfter parses the same form back.
QString NowUtc() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

} // namespace

const char* JournalKindName(JournalKind kind) {
    for (const auto& [k, name] : kKindNames)
        if (k == kind)
            return name;
    return "";
}

std::optional<JournalKind> JournalKindFromName(const QString& name) {
    for (const auto& [k, n] : kKindNames)
        if (name == QLatin1String(n))
            return k;
    return std::nullopt;
}

const char* JournalStateName(JournalState state) {
    for (const auto& [s, name] : kStateNames)
        if (s == state)
            return name;
    return "";
}

QString Journal::DefaultPath() {
    return DataDirectory() + "/journal.sqlite";
}

Journal::Journal(QString path) : FPath(std::move(path)) {}

// Only a failed Open gives no journal. A failed import is a warning, because its transaction
// leaves the journal as it was and the next OpenSite tries again.
std::unique_ptr<Journal> Journal::OpenSite(QString& error, QString& warning) {
    auto journal = std::make_unique<Journal>();
    error = journal->Open();
    if (!error.isEmpty())
        return nullptr;
    if (const QString why = journal->ImportOldBackups(BackupDirectory(), LastApplyPath());
        !why.isEmpty())
        warning = "the earlier backups are not imported: " + why;
    return journal;
}

Journal::~Journal() {
    sqlite3_close(FDb);
}

// May be called before Open: the value is kept, and Open applies it to the new connection.
void Journal::SetBusyMs(int ms) {
    const std::lock_guard lock(FMutex);
    FBusyMs = ms;
    if (FDb)
        sqlite3_busy_timeout(FDb, ms);
}

// Puts the file, the step and SQLite's latest message in one line. The message belongs to the last
// call on the connection, so this has to run before another statement or Close replaces it.
QString Journal::Error(const QString& what) const {
    return FPath + ": " + what + ": " + (FDb ? QString::fromUtf8(sqlite3_errmsg(FDb)) : QString());
}

QString Journal::Exec(const char* sql) {
    if (sqlite3_exec(FDb, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        return Error("cannot use the journal");
    return {};
}

// A second call on an open journal does nothing. Each failure after the connection was made goes
// through Close, so FDb is set only when the journal is ready for use, and a later call can try
// again.
QString Journal::Open() {
    const std::lock_guard lock(FMutex);
    if (FDb)
        return {};
    const QFileInfo info(FPath);
    if (!QDir().mkpath(info.absolutePath()))
        return info.absolutePath() + ": cannot make the directory";
    // Checked here for a clear message; SQLITE_OPEN_NOFOLLOW below makes SQLite refuse a link too,
    // if one is put there after this check.
    if (info.isSymLink())
        return FPath + ": is a symbolic link; the journal is never followed through one";
    const QByteArray name = QFile::encodeName(FPath);
    const int rc = sqlite3_open_v2(name.constData(), &FDb,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                       SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_FULLMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails. The message is read from
        // it first, and then it is closed.
        const QString why = Error("cannot open the journal");
        Close();
        return why;
    }
    sqlite3_busy_timeout(FDb, FBusyMs);
    // Looked at before anything is set or made: a file that is refused is left as it was.
    bool fresh = false;
    // Stays 0 for a fresh file, which is why the migration below also asks for !fresh: a new file
    // goes to Make, and only an existing older one goes to Migrate.
    int version = 0;
    if (const QString why = Examine(fresh, version); !why.isEmpty()) {
        Close();
        return why;
    }
    // WAL lets a reader (history) and a writer meet; FULL sync: a committed entry survives a
    // power cut, which is the point of it.
    for (const char* pragma :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"})
        if (const QString why = Exec(pragma); !why.isEmpty()) {
            Close();
            return why;
        }
    if (!fresh && version < kSchemaVersion)
        if (const QString why = Migrate(); !why.isEmpty()) {
            Close();
            return why;
        }
    if (!fresh)
        return {}; // a journal of ours as it is: opening it takes no write lock
    if (const QString why = Make(); !why.isEmpty()) {
        Close();
        return why;
    }
    return {};
}

// Clearing FDb makes the other methods answer that the journal is not open, instead of using a
// closed connection.
void Journal::Close() {
    sqlite3_close(FDb);
    FDb = nullptr;
}

// Tells a new file, a journal of ours and a stranger's file apart, by reading only. A file without
// tables is fresh; otherwise it must name a schema number no higher than ours and have the columns
// this code uses. An older version passes, and Open then migrates it.
QString Journal::Examine(bool& fresh, int& version) {
    const QString foreign = FPath + ": not a journal of this tool";
    fresh = false;
    version = 0;
    {
        // Opening a file does not read it yet, so this first query is where a file that is no
        // database shows itself.
        Statement tables(FDb, "SELECT count(*) FROM sqlite_master");
        if (!tables.Ok() || tables.Step() != SQLITE_ROW) {
            const int code = sqlite3_errcode(FDb);
            // Only this code means the content is not SQLite's. Others, such as a busy or
            // unreadable file, say nothing about whose file it is and are reported as they are.
            if (code == SQLITE_NOTADB)
                return foreign + " (" + QString::fromUtf8(sqlite3_errmsg(FDb)) + ")";
            return Error("cannot read the journal");
        }
        if (tables.Int(0) == 0) {
            fresh = true; // nothing in it yet: a new journal
            return {};
        }
    }
    QString named;
    {
        Statement schema(FDb, "SELECT value FROM meta WHERE key = 'schema'");
        if (!schema.Ok() || schema.Step() != SQLITE_ROW)
            return foreign + " (it names no schema)";
        named = schema.Text(0);
    }
    // At most nine digits, so toInt cannot overflow: 999999999 still fits an int. "0", "02" and
    // "-1" are refused as no schema of ours.
    static const QRegularExpression kNumber(QStringLiteral("^[1-9][0-9]{0,8}$"));
    if (!kNumber.match(named).hasMatch())
        return foreign + " (schema '" + named + "')";
    // With a schema version of 2, a file that says "3" is turned away before anything in it
    // changes, since its tables may mean things this code does not know.
    if (named.toInt() > kSchemaVersion)
        return FPath + ": written by a newer version (schema " + named + ")";
    version = named.toInt();
    // Every column this version reads and writes, or it is somebody else's file.
    for (const char* columns :
         {"SELECT id, kind, started_at, finished_at, tool, operator, site, face, buses, "
          "profile_path, profile_sha256, source, advanced, undoes, undone_by, state FROM entries",
          "SELECT entry, bus, reader, model, before, sent, after, renumbered_to, status "
          "FROM readers"}) {
        // Preparing is enough: SQLite resolves each column name then and fails on a missing one,
        // without reading a row.
        const Statement probe(FDb, columns);
        if (!probe.Ok())
            return foreign + " (" + QString::fromUtf8(sqlite3_errmsg(FDb)) + ")";
    }
    // A version 1 file gets these three columns only in Migrate, so asking for them earlier would
    // refuse a journal that can be brought up to date.
    if (version >= 2) {
        const Statement probe(FDb, "SELECT e.plan_path, e.plan_sha256, r.door FROM entries e "
                                   "JOIN readers r ON r.entry = e.id");
        if (!probe.Ok())
            return foreign + " (" + QString::fromUtf8(sqlite3_errmsg(FDb)) + ")";
    }
    return {};
}

// All steps and the new version number are one transaction, so a run killed midway leaves the old
// schema with its old number, and the next Open starts over.
QString Journal::Migrate() {
    Transaction t(FDb);
    if (!t.Ok())
        return Error("the journal is busy");
    // Another run may have brought it up to date meanwhile.
    int version = 0;
    {
        // Read again under the write lock; the number Examine found may be out of date by now, and
        // adding a column twice would fail.
        Statement schema(FDb, "SELECT value FROM meta WHERE key = 'schema'");
        if (!schema.Ok() || schema.Step() != SQLITE_ROW)
            return Error("cannot read the journal");
        version = schema.Text(0).toInt();
    }
    if (version >= kSchemaVersion)
        return {};
    // A step sits at its starting version less one: from version 1 to 2, v is 1, kMigrations[0]
    // runs, and the loop ends.
    for (int v = version; v < kSchemaVersion; ++v)
        if (const QString why = Exec(kMigrations[v - 1]); !why.isEmpty())
            return why;
    Statement set(FDb, "UPDATE meta SET value = ?1 WHERE key = 'schema'");
    set.Bind(1, QString::number(kSchemaVersion));
    if (!set.Ok() || set.Step() != SQLITE_DONE || !t.Commit())
        return Error("cannot bring the journal up to date");
    return {};
}

// Makes the tables and names the schema in one transaction, so no other run sees tables without a
// version, which Examine would refuse as foreign.
QString Journal::Make() {
    Transaction t(FDb);
    if (!t.Ok())
        return Error("the journal is busy");
    if (const QString why = Exec(kSchema); !why.isEmpty())
        return why;
    // OR IGNORE keeps the number another run wrote first, instead of putting ours over a schema
    // that is not ours.
    Statement version(FDb, "INSERT OR IGNORE INTO meta(key, value) VALUES('schema', ?1)");
    version.Bind(1, QString::number(kSchemaVersion));
    if (!version.Ok() || version.Step() != SQLITE_DONE || !t.Commit())
        return Error("cannot make the journal");
    // Another run may have made it meanwhile, of another version.
    bool fresh = false;
    int found = 0;
    return Examine(fresh, found);
}

// Stores the entry and all its readers, or nothing. The caller's entry gets its id only after the
// commit, so an id means the entry is on disk. Whatever state the caller set, the row starts as
// "recorded", and Finish moves it on.
QString Journal::Record(JournalEntry& entry) {
    const std::lock_guard lock(FMutex);
    if (!FDb)
        return FPath + ": the journal is not open";
    Transaction t(FDb);
    if (!t.Ok())
        return Error("cannot record the operation");
    if (entry.startedAt.isEmpty())
        entry.startedAt = NowUtc();
    Statement e(FDb, "INSERT INTO entries(kind, started_at, tool, operator, site, face, buses, "
                     "profile_path, profile_sha256, source, advanced, undoes, state, plan_path, "
                     "plan_sha256) "
                     "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)");
    // Buses go into one column with a line feed between them, so two buses "a" and "b" are stored
    // as "a\nb"; ReadEntry splits them again and drops empty parts.
    e.Bind(1, QString(JournalKindName(entry.kind)))
        .Bind(2, entry.startedAt)
        .Bind(3, entry.tool)
        .Bind(4, entry.operatorName)
        .Bind(5, entry.site)
        .Bind(6, entry.face)
        .Bind(7, entry.buses.join('\n'))
        .Bind(8, entry.profilePath)
        .Bind(9, entry.profileSha256)
        .Bind(10, entry.source)
        .Bind(11, int64_t{entry.advanced})
        .BindId(12, entry.undoes)
        .Bind(13, QString(JournalStateName(JournalState::Recorded)))
        .Bind(14, entry.planPath)
        .Bind(15, entry.planSha256);
    if (!e.Ok() || e.Step() != SQLITE_DONE)
        return Error("cannot record the operation");
    // Taken before the readers are inserted, because each of those inserts changes the last row
    // id.
    const int64_t id = sqlite3_last_insert_rowid(FDb);
    for (const JournalReader& r : entry.readers) {
        Statement s(FDb, "INSERT INTO readers(entry, bus, reader, model, before, sent, after, "
                         "renumbered_to, status, door) "
                         "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
        s.Bind(1, id)
            .Bind(2, r.bus)
            .Bind(3, int64_t{r.reader})
            .Bind(4, ModelText(r.model))
            .Bind(5, std::optional<Block>(r.before))
            .Bind(6, r.sent)
            .Bind(7, r.after)
            .Bind(8, int64_t{r.renumberedTo})
            .Bind(9, StatusText(r.status))
            .Bind(10, DoorOf(entry, r.bus, r.reader));
        // A reader listed twice on one bus, or a number outside 1 to 255, breaks a constraint of
        // the table; returning here rolls back the entry and the readers already inserted.
        if (!s.Ok() || s.Step() != SQLITE_DONE)
            return Error(QStringLiteral("cannot record reader %1 of %2").arg(r.reader).arg(r.bus));
    }
    if (!t.Commit())
        return Error("cannot record the operation");
    entry.id = id;
    entry.state = JournalState::Recorded;
    return {};
}

// Fills in what became of the readers of an entry made by Record, then sets its state and
// finishing time, all in one transaction. Readers missing from `outcomes` keep their rows as they
// are, and the blocks from before and as sent are not touched.
QString Journal::Finish(int64_t id, const std::vector<JournalReader>& outcomes,
                        JournalState state) {
    const std::lock_guard lock(FMutex);
    if (!FDb)
        return FPath + ": the journal is not open";
    // An outcome lost in a power cut leaves its entry "recorded", which undo still takes back:
    // it need not wait for the disk as the entry itself does.
    Exec("PRAGMA synchronous=NORMAL");
    // Declared before the transaction so that it runs after the commit or rollback: SQLite does
    // not change this setting inside a transaction. Without it, later entries would be recorded
    // with the weaker sync.
    const auto full = qScopeGuard([this] { Exec("PRAGMA synchronous=FULL"); });
    Transaction t(FDb);
    if (!t.Ok())
        return Error("cannot record the outcome");
    for (const JournalReader& r : outcomes) {
        // The block after and the status are replaced even by NULL, while coalesce keeps the
        // stored model when NULL is bound for it.
        Statement s(FDb, "UPDATE readers SET after = ?1, status = ?2, model = coalesce(?3, model) "
                         "WHERE entry = ?4 AND bus = ?5 AND reader = ?6");
        s.Bind(1, r.after)
            .Bind(2, StatusText(r.status))
            .Bind(3, ModelText(r.model))
            .Bind(4, id)
            .Bind(5, r.bus)
            .Bind(6, int64_t{r.reader});
        if (!s.Ok() || s.Step() != SQLITE_DONE)
            return Error("cannot record the outcome");
    }
    Statement e(FDb, "UPDATE entries SET state = ?1, finished_at = ?2 WHERE id = ?3");
    e.Bind(1, QString(JournalStateName(state))).Bind(2, NowUtc()).Bind(3, id);
    if (!e.Ok() || e.Step() != SQLITE_DONE || !t.Commit())
        return Error("cannot record the outcome");
    return {};
}

// `by` must be the id of an existing entry, since undone_by is a foreign key. Giving the entry's
// own id marks it as having nothing to undo, which UndoneText shows as "(nothing)".
QString Journal::MarkUndone(int64_t id, int64_t by) {
    const std::lock_guard lock(FMutex);
    Statement s(FDb, "UPDATE entries SET undone_by = ?1 WHERE id = ?2");
    s.Bind(1, by).Bind(2, id);
    if (!FDb || !s.Ok() || s.Step() != SQLITE_DONE)
        return Error("cannot mark the operation undone");
    return {};
}

// Needs FMutex held, as it takes no lock itself. An id that is not there gives no entry and leaves
// `error` untouched; an entry that cannot be understood gives no entry and sets `error`, so
// callers can tell the two apart.
std::optional<JournalEntry> Journal::ReadEntry(int64_t id, QString& error) {
    Statement e(FDb, "SELECT kind, started_at, finished_at, tool, operator, site, face, buses, "
                     "profile_path, profile_sha256, source, advanced, coalesce(undoes, 0), "
                     "coalesce(undone_by, 0), state, plan_path, plan_sha256 FROM entries "
                     "WHERE id = ?1");
    e.Bind(1, id);
    if (!e.Ok()) {
        error = Error("cannot read the journal");
        return std::nullopt;
    }
    if (e.Step() != SQLITE_ROW)
        return std::nullopt;
    JournalEntry entry;
    entry.id = id;
    // A kind this version does not know is not taken for one: undo would take it back wrongly.
    const auto kind = JournalKindFromName(e.Text(0));
    if (!kind) {
        error = FPath + QStringLiteral(": entry %1: unknown kind '%2'").arg(id).arg(e.Text(0));
        return std::nullopt;
    }
    entry.kind = *kind;
    entry.startedAt = e.Text(1);
    entry.finishedAt = e.Text(2);
    entry.tool = e.Text(3);
    entry.operatorName = e.Text(4);
    entry.site = e.Text(5);
    entry.face = e.Text(6);
    entry.buses = e.Text(7).split('\n', Qt::SkipEmptyParts);
    entry.profilePath = e.Text(8);
    entry.profileSha256 = e.Text(9);
    entry.source = e.Text(10);
    entry.advanced = e.Int(11) != 0;
    // The query turns NULL into 0 for both links, matching BindId, so 0 means no such entry.
    entry.undoes = e.Int(12);
    entry.undoneBy = e.Int(13);
    for (const auto& [s, name] : kStateNames)
        if (e.Text(14) == QLatin1String(name))
            entry.state = s;
    entry.planPath = e.Text(15);
    entry.planSha256 = e.Text(16);
    Statement r(FDb, "SELECT bus, reader, model, before, sent, after, renumbered_to, status, "
                     "door FROM readers WHERE entry = ?1 ORDER BY bus, reader");
    r.Bind(1, id);
    while (r.Ok() && r.Step() == SQLITE_ROW) {
        JournalReader jr;
        jr.bus = r.Text(0);
        // The rows come ordered by bus and number, so the readers may stand in another order than
        // they were recorded in.
        jr.reader = static_cast<int>(r.Int(1));
        // An empty model is one never learnt; a name no model has is not taken for one.
        if (const QString model = r.Text(2); !model.isEmpty()) {
            jr.model = ModelFromName(model);
            if (!jr.model) {
                // One unknown model drops the whole entry, not just this reader, so nobody gets an
                // entry that silently lacks one.
                error = FPath + QStringLiteral(": entry %1, reader %2 of %3: unknown model '%4'")
                                    .arg(id)
                                    .arg(jr.reader)
                                    .arg(jr.bus, model);
                return std::nullopt;
            }
        }
        jr.before = r.Blob(3).value_or(Block{});
        jr.sent = r.Blob(4);
        jr.after = r.Blob(5);
        jr.renumberedTo = static_cast<int>(r.Int(6));
        jr.status = ReaderStatusFromName(r.Text(7)); // "imported": none known
        if (const QString door = r.Text(8); !door.isEmpty())
            entry.doors[{jr.bus, jr.reader}] = door;
        // Comes last because the move empties jr, whose bus is still needed above as the key of
        // the door.
        entry.readers.push_back(std::move(jr));
    }
    return entry;
}

std::optional<JournalEntry> Journal::Entry(int64_t id, QString& error) {
    const std::lock_guard lock(FMutex);
    if (!FDb) {
        error = FPath + ": the journal is not open";
        return std::nullopt;
    }
    return ReadEntry(id, error);
}

// Lists one write per reader of the entries with an id above `after`, oldest entry first, so a
// caller can pass the last id it has seen and get only what is new. The time is the start of the
// entry, to the second, and is the same for all its readers.
std::vector<JournalWrite> Journal::WritesAfter(int64_t after, QString& error) {
    const std::lock_guard lock(FMutex);
    std::vector<JournalWrite> out;
    if (!FDb) {
        error = FPath + ": the journal is not open";
        return out;
    }
    Statement s(FDb, "SELECT e.id, e.started_at, r.bus, r.reader, r.renumbered_to FROM entries e "
                     "JOIN readers r ON r.entry = e.id WHERE e.id > ?1 ORDER BY e.id");
    s.Bind(1, after);
    while (s.Ok() && s.Step() == SQLITE_ROW) {
        const qint64 at = QDateTime::fromString(s.Text(1), Qt::ISODate).toMSecsSinceEpoch();
        const JournalWrite write{
            .entry = s.Int(0), .bus = s.Text(2), .reader = static_cast<int>(s.Int(3)), .atMs = at};
        out.push_back(write);
        if (const int to = static_cast<int>(s.Int(4)); to > 0) { // the number it moved to, too
            // Reader 5 moved to 9 gives two writes with the same entry, bus and time, one for 5
            // and one for 9, since both numbers are affected.
            out.push_back(write);
            out.back().reader = to;
        }
    }
    return out;
}

// An empty journal gives 0, which lies below every id, so WritesAfter from there returns all that
// is recorded later. A failure gives 0 too; when the journal is not open, `error` tells the
// difference.
int64_t Journal::NewestEntry(QString& error) {
    const std::lock_guard lock(FMutex);
    if (!FDb) {
        error = FPath + ": the journal is not open";
        return 0;
    }
    Statement s(FDb, "SELECT COALESCE(MAX(id), 0) FROM entries");
    return s.Ok() && s.Step() == SQLITE_ROW ? s.Int(0) : 0;
}

// Newest first. An entry that ReadEntry cannot make sense of is left out and the rest still come,
// so a filled list and an `error` can arrive together, the error being that of the last such
// entry.
std::vector<JournalEntry> Journal::History(int limit, QString& error) {
    const std::lock_guard lock(FMutex);
    std::vector<JournalEntry> entries;
    if (!FDb) {
        error = FPath + ": the journal is not open";
        return entries;
    }
    Statement s(FDb, "SELECT id FROM entries ORDER BY id DESC LIMIT ?1");
    // SQLite takes a negative LIMIT as none, so a limit of 0 or less returns the whole history.
    s.Bind(1, int64_t{limit > 0 ? limit : -1});
    std::vector<int64_t> ids;
    while (s.Ok() && s.Step() == SQLITE_ROW)
        ids.push_back(s.Int(0));
    for (const int64_t id : ids)
        if (auto e = ReadEntry(id, error))
            entries.push_back(std::move(*e));
    return entries;
}

// Finds the newest entry that is not an undo, is not marked undone and has at least one reader not
// refused. `why` is set when there is none, `error` when the journal cannot be read; the newest
// match having an unknown kind or model also ends in `error`, and no older entry is offered in its
// place.
std::optional<JournalEntry> Journal::LastUndoable(QString& why, QString& error) {
    const std::lock_guard lock(FMutex);
    if (!FDb) {
        error = FPath + ": the journal is not open";
        return std::nullopt;
    }
    // An entry whose writes never started (recorded, nothing sent) has nothing to take back,
    // but it cannot be told from one cut off by a kill: it stays undoable, and an undo of
    // readers that were never written finds them unchanged.
    Statement s(FDb, "SELECT id FROM entries WHERE undone_by IS NULL AND kind != 'undo' "
                     "AND EXISTS (SELECT 1 FROM readers WHERE entry = entries.id "
                     "AND coalesce(status, '') != 'refused') "
                     "ORDER BY id DESC LIMIT 1");
    // The coalesce in the query matters: comparing NULL with 'refused' gives NULL, so without it a
    // reader with no outcome yet would not count and a cut-off operation could not be undone.
    if (!s.Ok()) {
        error = Error("cannot read the journal");
        return std::nullopt;
    }
    if (s.Step() != SQLITE_ROW) {
        why = "no operation that wrote a reader is left to undo";
        return std::nullopt;
    }
    return ReadEntry(s.Int(0), error);
}

// Turns the kept backup files into entries, once per journal: the 'imported' row in meta marks it
// as done. Everything is one transaction, so a failure at any file leaves no entry and no mark,
// and the import can be tried again.
QString Journal::ImportOldBackups(const QString& backupDir, const QString& lastApplyPath) {
    const std::lock_guard lock(FMutex);
    if (!FDb)
        return FPath + ": the journal is not open";
    {
        Statement done(FDb, "SELECT 1 FROM meta WHERE key = 'imported'");
        if (done.Ok() && done.Step() == SQLITE_ROW)
            return {};
    }
    QString lastError;
    const auto last = LoadLastApply(lastApplyPath, lastError);
    // Stays null when there is no readable last apply or it was already undone; no path matches
    // then, and every backup goes in as history. The absolute path is used because it is compared
    // with the paths from ListBackups.
    const QString stillToUndo = last && last->undoneAt.isEmpty()
                                    ? QFileInfo(last->backupPath).absoluteFilePath()
                                    : QString();
    Transaction t(FDb);
    if (!t.Ok())
        return Error("the journal is busy");
    for (const KeptBackup& kept : ListBackups(backupDir)) {
        // A file that could not be read as a backup is passed over and does not stop the import.
        if (!kept.backup)
            continue;
        JournalEntry e;
        e.kind = JournalKind::Apply;
        e.startedAt = kept.backup->createdAt;
        e.tool = kept.backup->toolVersion;
        e.operatorName = kept.backup->operatorName;
        e.site = kept.backup->site;
        e.face = "imported";
        e.buses = kept.backup->buses;
        e.source = kept.path;
        // The advanced flag is known only for the last apply, and is taken over only when that one
        // can still be undone; the others get false.
        e.advanced = last && kept.path == stillToUndo && last->advanced;
        for (const BackupReader& r : kept.backup->readers)
            e.readers.push_back(
                {.bus = r.bus, .reader = r.reader, .model = r.model, .before = r.block});
        // Insert without a transaction of its own: the whole import is one.
        Statement s(FDb, "INSERT INTO entries(kind, started_at, tool, operator, site, face, buses, "
                         "source, advanced, state) VALUES('apply', ?1, ?2, ?3, ?4, 'imported', ?5, "
                         "?6, ?7, 'done')");
        s.Bind(1, e.startedAt)
            .Bind(2, e.tool)
            .Bind(3, e.operatorName)
            .Bind(4, e.site)
            .Bind(5, e.buses.join('\n'))
            .Bind(6, e.source)
            .Bind(7, int64_t{e.advanced});
        if (!s.Ok() || s.Step() != SQLITE_DONE)
            return Error("cannot import " + kept.path);
        const int64_t id = sqlite3_last_insert_rowid(FDb);
        for (const JournalReader& r : e.readers) {
            // OR IGNORE leaves out a single row that breaks a constraint, such as a reader listed
            // twice on a bus, where the first one stays. Record fails in that case, but here one
            // odd row should not block the rest.
            Statement rs(FDb, "INSERT OR IGNORE INTO readers(entry, bus, reader, model, before, "
                              "status) VALUES(?1, ?2, ?3, ?4, ?5, 'imported')");
            rs.Bind(1, id)
                .Bind(2, r.bus)
                .Bind(3, int64_t{r.reader})
                .Bind(4, ModelText(r.model))
                .Bind(5, std::optional<Block>(r.before));
            if (!rs.Ok() || rs.Step() != SQLITE_DONE)
                return Error("cannot import " + kept.path);
        }
        // Only the last apply's backup was still to be undone; the others are history.
        if (kept.path != stillToUndo) {
            // An entry that names itself as its own undo satisfies the foreign key and drops out
            // of LastUndoable; UndoneText shows it as "(earlier)".
            Statement u(FDb, "UPDATE entries SET undone_by = id WHERE id = ?1");
            u.Bind(1, id);
            if (!u.Ok() || u.Step() != SQLITE_DONE)
                return Error("cannot import " + kept.path);
        }
    }
    // A plain INSERT on purpose: if another run finished its import after the check at the top,
    // the key is already there, this fails, and the rollback removes the second set of entries.
    Statement mark(FDb, "INSERT INTO meta(key, value) VALUES('imported', ?1)");
    mark.Bind(1, NowUtc());
    if (!mark.Ok() || mark.Step() != SQLITE_DONE || !t.Commit())
        return Error("cannot import the old backups");
    return {};
}

// Empty while the entry is not undone. Undone by entry 12 it reads "#12"; an entry marked with its
// own id had no real undo, and the face tells an imported one from one with nothing to take back.
QString UndoneText(const JournalEntry& e) {
    if (e.undoneBy == 0)
        return {};
    if (e.undoneBy == e.id)
        return e.face == "imported" ? QStringLiteral("(earlier)") : QStringLiteral("(nothing)");
    return QStringLiteral("#%1").arg(e.undoneBy);
}

// Gives a null string when no door is known, which Record then stores as NULL and ReadEntry does
// not put back into the map.
QString DoorOf(const JournalEntry& entry, const QString& bus, int reader) {
    const auto it = entry.doors.find({bus, reader});
    return it == entry.doors.end() ? QString() : it->second;
}

// Readers without a door are left out, so readers 5 and 7 with doors "Front" and "Back" and a
// reader 6 with none give "Front (5), Back (7)".
QString DoorsText(const JournalEntry& entry) {
    QStringList doors;
    for (const JournalReader& r : entry.readers)
        if (const QString door = DoorOf(entry, r.bus, r.reader); !door.isEmpty())
            doors << QStringLiteral("%1 (%2)").arg(door).arg(r.reader);
    return doors.join(", ");
}

// Looser than LastUndoable, which also wants a reader that was not refused; here an entry with
// only refused readers still counts.
bool Undoable(const JournalEntry& e) {
    return e.undoneBy == 0 && e.kind != JournalKind::Undo;
}

// Builds a backup from the blocks as they were before the operation, each under the number the
// reader had then, not the one it was moved to.
Backup UndoBackup(const JournalEntry& entry) {
    Backup b;
    b.createdAt = entry.startedAt;
    b.toolVersion = entry.tool;
    b.operatorName = entry.operatorName;
    b.site = entry.site;
    for (const JournalReader& r : entry.readers) {
        // Buses are gathered from the readers in order of first appearance, so a bus the entry
        // names but on which no reader was recorded is left out.
        if (!b.buses.contains(r.bus))
            b.buses << r.bus;
        b.readers.push_back(
            {.bus = r.bus, .reader = r.reader, .model = r.model, .block = r.before});
    }
    return b;
}

} // namespace zel::commission
