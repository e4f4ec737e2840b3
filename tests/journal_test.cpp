// The site journal in-process: entries committed before the writes, undo's order, the import
// of earlier backups, and a journal that cannot take an entry (locked, full, read-only).
#include "PtyPair.h"
#include "TestSupport.h"
#include "comm/SerialComponent.h"
#include "comm/SerialLock.h"
#include "files/BackupFile.h"
#include "files/BackupStore.h"
#include "journal/BusLock.h"
#include "journal/Journal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <thread>
#include <unistd.h>

#include <chrono>
#include <thread>

using namespace zel::commission;

namespace {

// One byte repeated, so a block read back tells by its value alone which reader and which entry it
// was recorded for.
Block BlockOf(uint8_t fill) {
    Block b{};
    b.fill(fill);
    return b;
}

// The entry starts without an id; recording it fills that in. Each reader's earlier block is
// filled with the fill plus its number, so with the default 0x11 reader 1 holds 0x12 and reader 2
// holds 0x13.
JournalEntry Entry(JournalKind kind, const QString& bus, std::initializer_list<int> readers,
                   uint8_t fill = 0x11) {
    JournalEntry e;
    e.kind = kind;
    e.buses = {bus};
    for (const int n : readers)
        e.readers.push_back({.bus = bus,
                             .reader = n,
                             .model = Model::T,
                             .before = BlockOf(static_cast<uint8_t>(fill + n))});
    return e;
}

// A small file system of its own, when this test may mount one (root); else nothing.
class SmallDisk {
public:
    explicit SmallDisk(const QString& dir, const char* options) : FDir(dir) {
        QDir().mkpath(dir);
        // Without root the mount is not even tried. Root may still be denied it, in a container
        // for instance, so the result of the call counts too.
        FMounted = ::geteuid() == 0 &&
                   ::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, options) == 0;
    }
    ~SmallDisk() {
        // A lazy unmount succeeds even if a file on the disk is still open. It has to come before
        // the temporary directory around it is deleted, which holds because that directory belongs
        // to the fixture and outlives the test body.
        if (FMounted)
            ::umount2(QFile::encodeName(FDir).constData(), MNT_DETACH);
    }
    bool Mounted() const { return FMounted; }
    // Fills what is left with one file.
    void Fill() const {
        QFile f(FDir + "/filler");
        if (!f.open(QIODevice::WriteOnly))
            return;
        const QByteArray chunk(4096, 'x');
        // Stops at the first short write. The count is only a ceiling, 100000 * 4096 bytes or
        // about 410 MB, should the disk turn out not to be small.
        for (int i = 0; i < 100000 && f.write(chunk) == chunk.size(); ++i) {
        }
        // Pushes out what QFile still buffers, so the last free space is taken as well.
        f.flush();
    }

private:
    QString FDir;
    bool FMounted = false;
};

// Each test gets a new fixture object and with it an empty directory, so the journal file does not
// exist until the test creates it. The helpers reach the file without going through the journal
// class, to plant contents or check what is really on disk.
class JournalTest : public ::testing::Test {
protected:
    QString Path() const { return dir.filePath("journal.sqlite"); }
    // Runs SQL on the file as another program would; empty on success.
    QString Sql(const char* sql) const {
        // SQLite may hand out a handle even when opening fails, and the error text is read from
        // it, so the close runs on both paths. The message pointer stays null if the statement was
        // never reached; freeing null does nothing. Opening also creates an absent file, which is
        // how tests plant databases of their own.
        sqlite3* db = nullptr;
        QString why;
        char* error = nullptr;
        if (sqlite3_open(QFile::encodeName(Path()).constData(), &db) != SQLITE_OK ||
            sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
            why = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_free(error);
        sqlite3_close(db);
        return why;
    }
    // Covers the main file only. Anything SQLite writes to a "-wal" file beside it does not show
    // here and has to be checked separately.
    QByteArray Hash() const {
        QFile f(Path());
        return f.open(QIODevice::ReadOnly)
                   ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                   : QByteArray();
    }
    // Deletes the directory with everything in it once the test body, and so its journals, are
    // gone.
    QTemporaryDir dir;
};

} // namespace

// Walks the undo chain: the newest entry is offered first, and once it is marked undone the offer
// moves to the one before it, skipping the undo entry recorded in between.
TEST_F(JournalTest, AnEntryKeepsEveryReaderWholeAndUndoGoesBackOneOperationAtATime) {
    Journal journal(Path());
    ASSERT_EQ(journal.Open(), "");
    JournalEntry first = Entry(JournalKind::Apply, "127.0.0.1:1", {1, 2});
    first.profileSha256 = "ab12";
    ASSERT_EQ(journal.Record(first), "");
    JournalEntry second = Entry(JournalKind::Restore, "127.0.0.1:2", {7}, 0x40);
    ASSERT_EQ(journal.Record(second), "");
    EXPECT_NE(first.id, second.id) << "two entries never share one record";

    // What a reader read back is kept beside what it held before.
    JournalReader outcome = first.readers[0];
    // Only reader 1 gets a result; reader 2 is left out of the call that finishes the entry. A
    // partly done entry must stay open to undo, with both readers still in it.
    outcome.after = BlockOf(0x99);
    outcome.status = zel::commission::ReaderStatus::Written;
    ASSERT_EQ(journal.Finish(first.id, {outcome}, JournalState::Partial), "");

    // Two outputs for two outcomes: the first says why there is nothing to undo, the second that
    // the journal could not be read properly.
    QString why, error;
    auto last = journal.LastUndoable(why, error);
    ASSERT_TRUE(last) << why.toStdString() << error.toStdString();
    EXPECT_EQ(last->id, second.id);

    // The undo is an entry too, and never itself the next thing to undo.
    JournalEntry undo = Entry(JournalKind::Undo, "127.0.0.1:2", {7}, 0x50);
    undo.undoes = second.id;
    ASSERT_EQ(journal.Record(undo), "");
    // Recording the undo does not by itself retire the entry it undoes; this separate call does,
    // so both steps are needed before asking again.
    ASSERT_EQ(journal.MarkUndone(second.id, undo.id), "");
    last = journal.LastUndoable(why, error);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->id, first.id);
    EXPECT_EQ(last->state, JournalState::Partial);
    EXPECT_EQ(last->profileSha256, "ab12");
    ASSERT_EQ(last->readers.size(), 2u);
    // 0x11 + 1 = 0x12: finishing the entry added the later block without touching the earlier one,
    // which is what an undo writes back.
    EXPECT_EQ(last->readers[0].before, BlockOf(0x12));
    EXPECT_EQ(last->readers[0].after, BlockOf(0x99));
    EXPECT_EQ(last->readers[0].status, zel::commission::ReaderStatus::Written);
    const Backup back = UndoBackup(*last);
    EXPECT_EQ(back.buses, QStringList{"127.0.0.1:1"});
    // The backup made for the undo carries the blocks from before the operation. Index 1 is reader
    // 2, hence 0x11 + 2 = 0x13.
    EXPECT_EQ(back.readers[1].block, BlockOf(0x13));

    // The entry's own id serves as the undoing one here. With both operations marked, only the
    // undo entry is left unmarked, and it must not be offered.
    ASSERT_EQ(journal.MarkUndone(first.id, first.id), "");
    EXPECT_FALSE(journal.LastUndoable(why, error));
    EXPECT_FALSE(why.isEmpty());

    QString historyError;
    // Passing 0 brings back all three entries: the apply, the restore and the undo.
    const auto history = journal.History(0, historyError);
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0].kind, JournalKind::Undo) << "newest first";
    EXPECT_EQ(history[0].undoes, second.id);
}

TEST_F(JournalTest, AReadersModelIsKeptByItsNameAndANameNoModelHasIsRefusedNotTakenForAModel) {
    Journal journal(Path());
    ASSERT_EQ(journal.Open(), "");
    JournalEntry e = Entry(JournalKind::Apply, "bus", {1, 2, 3});
    // Indexes 1 and 2 are readers 2 and 3; reader 1 keeps the model the helper gave it.
    e.readers[1].model = Model::Std;
    e.readers[2].model = std::nullopt;
    ASSERT_EQ(journal.Record(e), "");

    // The column keeps the names scripts read; a model never learnt is NULL.
    sqlite3* db = nullptr;
    // A connection of its own reads the raw column, so the check does not rest on the journal's
    // own translation of names.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(Path()).constData(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // group_concat skips NULL, so without coalesce reader 3 would silently be missing from the
    // result. The inner query sorts by reader to give the names a known order.
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT group_concat(coalesce(model, 'NULL'), '|') FROM "
                                 "(SELECT model FROM readers ORDER BY reader)",
                                 -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                 "KR300T|KR300/KR500|NULL");
    // The statement has to be finalized first: sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(st);
    sqlite3_close(db);

    QString error;
    auto read = journal.Entry(e.id, error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->readers[0].model, Model::T);
    EXPECT_EQ(read->readers[1].model, Model::Std);
    EXPECT_EQ(read->readers[2].model, std::nullopt);

    // A name of no model (another program's, or a damaged row) is an error naming it.
    for (const char* name : {"KR300", "kr300t", "KR500", "KR300T ", "KR300/KR500/X"}) {
        SCOPED_TRACE(name);
        const QByteArray sql =
            QStringLiteral("UPDATE readers SET model = '%1' WHERE reader = 2").arg(name).toUtf8();
        ASSERT_EQ(Sql(sql.constData()), "");
        // Cleared so that a message left from the round before cannot pass the check below.
        error.clear();
        EXPECT_FALSE(journal.Entry(e.id, error));
        EXPECT_TRUE(error.contains(QStringLiteral("unknown model '%1'").arg(name)))
            << error.toStdString();
        QString historyError;
        // One bad reader row fails the whole history instead of being left out, so a caller never
        // takes a shortened list for the full one.
        EXPECT_TRUE(journal.History(0, historyError).empty());
        EXPECT_FALSE(historyError.isEmpty());
    }
}

TEST_F(JournalTest, AnEntryOfAKindThisVersionDoesNotKnowIsAnErrorNotAnApplyToUndo) {
    Journal journal(Path());
    ASSERT_EQ(journal.Open(), "");
    JournalEntry e = Entry(JournalKind::Renumber, "bus", {4});
    ASSERT_EQ(journal.Record(e), "");
    // The right word in the wrong case, an unknown word, and a known word with a blank behind it.
    // If any of them fell back to a default kind, an undo would be offered for an operation the
    // program does not understand.
    for (const char* kind : {"Renumber", "upgrade", "apply "}) {
        SCOPED_TRACE(kind);
        const QByteArray sql = QStringLiteral("UPDATE entries SET kind = '%1'").arg(kind).toUtf8();
        ASSERT_EQ(Sql(sql.constData()), "");
        QString why, error;
        EXPECT_FALSE(journal.LastUndoable(why, error));
        EXPECT_TRUE(error.contains(QStringLiteral("unknown kind '%1'").arg(kind)))
            << error.toStdString();
    }
    // With the proper word back the same entry reads again, so the refusals came from the kind
    // alone.
    ASSERT_EQ(Sql("UPDATE entries SET kind = 'renumber'"), "");
    QString error;
    const auto read = journal.Entry(e.id, error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->kind, JournalKind::Renumber);
}

TEST_F(JournalTest, TwoConnectionsAtOnceGetDistinctEntriesAndALockedJournalFailsCleanly) {
    Journal a(Path()), b(Path());
    ASSERT_EQ(a.Open(), "");
    ASSERT_EQ(b.Open(), "");
    JournalEntry ea = Entry(JournalKind::Apply, "bus-a", {1});
    JournalEntry eb = Entry(JournalKind::Apply, "bus-b", {1});
    ASSERT_EQ(a.Record(ea), "");
    ASSERT_EQ(b.Record(eb), "");
    EXPECT_NE(ea.id, eb.id);

    // A third party holds the write lock: recording waits its limit, then says so.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(Path()).constData(), &holder), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without having to write anything first.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // A short limit, so that the refusal comes after about 50 ms instead of the full default wait.
    a.SetBusyMs(50);
    JournalEntry blocked = Entry(JournalKind::Apply, "bus-a", {2});
    const QString why = a.Record(blocked);
    EXPECT_TRUE(why.contains("locked") || why.contains("busy")) << why.toStdString();
    // The id stays 0 after a refusal, so a caller cannot take the entry for a recorded one. The
    // retry below uses the same entry and the same connection, which shows that the failed attempt
    // left no transaction open.
    EXPECT_EQ(blocked.id, 0);
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(a.Record(blocked), "");
}

TEST_F(JournalTest, AFullOrReadOnlyDiskRefusesTheEntryAndKeepsTheEarlierOnes) {
    const QString disk = dir.filePath("disk");
    // Large enough for a new journal with one entry, small enough to be filled quickly.
    SmallDisk small(disk, "size=256k");
    if (!small.Mounted())
        GTEST_SKIP() << "mounting a small file system needs root";
    const QString path = disk + "/journal.sqlite";
    {
        Journal journal(path);
        ASSERT_EQ(journal.Open(), "");
        JournalEntry kept = Entry(JournalKind::Apply, "bus", {1});
        ASSERT_EQ(journal.Record(kept), "");
        small.Fill();
        JournalEntry big = Entry(JournalKind::Apply, "bus", {});
        // 255 readers with two blocks each need many new pages, so the entry cannot fit into room
        // left over in pages the file already has. 255 is also the highest number that the
        // one-byte fill can show.
        for (int n = 1; n <= 255; ++n)
            big.readers.push_back({.bus = "bus",
                                   .reader = n,
                                   .model = Model::T,
                                   .before = BlockOf(static_cast<uint8_t>(n)),
                                   .sent = BlockOf(1)});
        const QString why = big.readers.empty() ? QString() : journal.Record(big);
        EXPECT_FALSE(why.isEmpty()) << "a full disk must refuse the entry";
        EXPECT_EQ(big.id, 0);
    }
    // Gives the space back, so that what follows tests what was stored and not whether a full disk
    // can be opened.
    QFile::remove(disk + "/filler");
    {
        // The inner scope matters: Linux does not turn a mount read-only while a file on it is
        // open for writing, so this journal must be closed before the remount below.
        Journal again(path);
        ASSERT_EQ(again.Open(), "");
        QString why, error;
        const auto last = again.LastUndoable(why, error);
        ASSERT_TRUE(last) << "the entry made before the disk filled is still there";
        // One reader means this is the small entry; nothing of the 255 in the refused one was left
        // behind as the latest.
        EXPECT_EQ(last->readers.size(), 1u);
    }

    // Read-only: nothing can be recorded, and it says where.
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                      "size=256k"),
              0);
    Journal readOnly(path);
    const QString opened = readOnly.Open();
    JournalEntry refused = Entry(JournalKind::Apply, "bus", {3});
    // The refusal may come on opening or only on recording. Either is accepted, as long as the
    // text names the file.
    const QString recorded = opened.isEmpty() ? readOnly.Record(refused) : opened;
    EXPECT_FALSE(recorded.isEmpty());
    EXPECT_TRUE(recorded.contains(path)) << recorded.toStdString();
}

TEST_F(JournalTest, EarlierAutomaticBackupsAreImportedOnceAndOnlyTheLastApplyStaysToUndo) {
    const QString backups = dir.filePath("backups");
    QDir().mkpath(backups);
    // Writes one backup named after its fill, such as "2.json", and returns its path. The fill
    // also marks the block, so an imported entry can be traced to its file.
    const auto backupAt = [&](const QString& when, uint8_t fill) {
        Backup b{when, "0.1.0", "op", "site", {"127.0.0.1:4444"}, {}};
        b.readers.push_back(
            {.bus = "127.0.0.1:4444", .reader = 3, .model = Model::T, .block = BlockOf(fill)});
        SetSetting(b.readers.back().block, *zel::FindParam("SECURITY_LEVEL"), 5);
        const QString path = backups + "/" + QString::number(fill) + ".json";
        EXPECT_EQ(WriteBackup(path, b), "");
        return path;
    };
    backupAt("2026-01-01T00:00:00Z", 1);
    const QString last = backupAt("2026-02-01T00:00:00Z", 2);
    const QString record = dir.filePath("last-apply.json");
    // The record names only the February backup as the last apply. Its third value has to come
    // back as the advanced flag of the imported entry.
    ASSERT_EQ(SaveLastApply(record, {last, "2026-02-01T00:00:00Z", true, {}}), "");

    Journal journal(Path());
    ASSERT_EQ(journal.Open(), "");
    ASSERT_EQ(journal.ImportOldBackups(backups, record), "");
    ASSERT_EQ(journal.ImportOldBackups(backups, record), "") << "a second import adds nothing";
    QString error;
    // Two entries for two files: a second import that did not recognise its own earlier work would
    // make four.
    EXPECT_EQ(journal.History(0, error).size(), 2u);
    QString why;
    const auto undo = journal.LastUndoable(why, error);
    ASSERT_TRUE(undo);
    EXPECT_EQ(undo->source, last);
    EXPECT_TRUE(undo->advanced);
    // 2 is the fill of the February backup; a 1 here would mean that January's block was taken.
    EXPECT_EQ(undo->readers.at(0).before[10], 2);
}

// The lock directory is passed in, so this test stays within its temporary directory and cannot
// meet locks of programs running on the machine.
TEST(BusLockTest, ASecondRunOnOneBusIsRefusedNamingTheFirstUntilItLetsGo) {
    QTemporaryDir dir;
    BusLock first, second;
    ASSERT_EQ(first.Take("tcp://127.0.0.1:4444", "zelctl apply", dir.path()), "");
    const QString why = second.Take("tcp://127.0.0.1:4444", "zelctl restore", dir.path());
    EXPECT_TRUE(why.contains("tcp://127.0.0.1:4444 is in use by zelctl apply (process "))
        << why.toStdString();
    EXPECT_EQ(second.Take("tcp://127.0.0.1:4445", "zelctl restore", dir.path()), "")
        << "another bus is free";
    first.Release();
    // The object refused earlier gets the bus once the holder has let go, so a refusal does not
    // spoil it for later use.
    EXPECT_EQ(second.Take("tcp://127.0.0.1:4444", "zelctl restore", dir.path()), "");
}

namespace {

// A port number of this test process's own, so that tests running at once never share a bus.
int OwnPort(int row) {
    // Gives each process 50 ports: process id 12345 yields 10000 + 345 * 50 = 27250 and up. The
    // row must stay below 50 or it runs into the next process's range; the highest port is then
    // 59999, still below 65536. Processes whose ids differ by a multiple of 1000 do share a range.
    return 10000 + static_cast<int>(::getpid() % 1000) * 50 + row;
}

// A missing file reads as empty text, which the function below turns into process id 0.
QByteArray FileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The process id a UUCP lock file begins with, as minicom and lockdev read it.
long LockFilePid(const QString& path) {
    // Trimming drops the blanks that pad the number, the cut at a blank drops words after it, and
    // the cut at a newline drops further lines: "      4321 minicom root" gives 4321. Text that
    // does not start with a number gives 0, which is no process's id here.
    return FileText(path).trimmed().split(' ').value(0).split('\n').value(0).toLong();
}

bool DeviceFlockFree(const std::string& device) {
    // A flock belongs to the open file, not to the process, so this fresh open is refused even
    // when the holder is this same process. O_NOCTTY keeps the terminal from becoming the
    // process's controlling one, and O_NONBLOCK avoids waiting for a carrier.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    // Closing also drops the lock the probe has just taken, so the check leaves the device as it
    // found it.
    if (fd >= 0)
        ::close(fd);
    return free;
}

} // namespace

TEST(BusLockTest, OneBusIsOneLockMachineWideHoweverItIsNamed) {
    const QString p = QString::number(OwnPort(0)), q = QString::number(OwnPort(0) + 1);
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    QTemporaryDir links;
    const QString byId = links.filePath("usb-FTDI_FT232R_A1B2C3-if00-port0");
    // A symbolic link to the pty, like the by-id names Linux gives USB adapters, so one device can
    // be asked for under two names.
    ASSERT_TRUE(QFile::link(QString::fromStdString(pty.path()), byId));
    const struct {
        QString held, asked;
        bool same;
    } cases[] = {
        {"tcp://127.0.0.1:" + p, "rfc2217://127.0.0.1:" + p, true}, // one converter port
        {"rfc2217://127.0.0.1:" + p, "TCP://127.0.0.1:" + p, true},
        {"tcp://[::1]:" + p, "tcp://[::1%lo]:" + p, true},
        {"tcp://[::ffff:127.0.0.1]:" + p, "tcp://127.0.0.1:" + p, true},
        {"tcp://127.0.0.1:" + p, "tcp://127.0.0.1:" + q, false},
        {"tcp://[fe80::1%lo]:" + p, "tcp://[fe80::1%zel9]:" + p, false}, // the link picks the host
        {byId, QString::fromStdString(pty.path()), true},
    };
    for (const auto& c : cases) {
        // Both locks live inside the loop, so each row starts with the buses of the row before
        // released. They use the default directory, hence port numbers of this process's own.
        BusLock first, second;
        ASSERT_EQ(first.Take(c.held, "zelctl apply"), "") << c.held.toStdString();
        const QString why = second.Take(c.asked, "zelctl restore");
        if (c.same) {
            // The refusal repeats the name that was asked for, not the one it is held under, so
            // the user recognises it. The process id is our own, since holder and asker are two
            // objects in one process, and that must conflict too.
            EXPECT_TRUE(why.startsWith(c.asked + " is in use by zelctl apply (process " +
                                       QString::number(::getpid()) + ") since "))
                << c.held.toStdString() << " / " << c.asked.toStdString() << ": "
                << why.toStdString();
            EXPECT_TRUE(second.InUse());
        } else {
            EXPECT_EQ(why, "") << c.held.toStdString() << " / " << c.asked.toStdString();
        }
    }
    EXPECT_TRUE(LockDirectory().startsWith("/run/lock/"));
}

TEST(BusLockTest, RunsTakingOneFreeBusAtOnceAlwaysNameTheOneThatGotIt) {
    constexpr int kRounds = 40;
    constexpr int kRuns = 6;
    int unnamed = 0, refused = 0;
    QString example;
    for (int round = 0; round < kRounds; ++round) {
        // A fresh port each round, so every race starts on a free bus. Rows 2 to 41 keep clear of
        // the two used by the test above and stay within the 50 this process has.
        const QString bus = QStringLiteral("tcp://127.0.0.1:%1").arg(OwnPort(0) + 2 + round);
        std::atomic<int> ready{0};
        std::vector<BusLock> locks(kRuns);
        std::vector<QString> why(kRuns);
        std::vector<std::thread> runs;
        for (int i = 0; i < kRuns; ++i)
            runs.emplace_back([&, i] {
                // A start gate: each thread reports in and then yields until all six are there, so
                // that they ask as nearly together as possible. The spin count is capped, so a
                // thread that comes late weakens the race but cannot hang the test.
                ++ready;
                for (int spin = 0; ready.load() < kRuns && spin < 1000000; ++spin)
                    std::this_thread::yield();
                // Each thread writes only its own element of the two vectors, so they need no
                // mutex; the join makes the results visible to the checks.
                why[static_cast<size_t>(i)] =
                    locks[static_cast<size_t>(i)].Take(bus, QStringLiteral("run %1").arg(i));
            });
        for (std::thread& t : runs)
            t.join();
        int held = 0;
        for (int i = 0; i < kRuns; ++i) {
            // Counted while all locks still exist. They are released when the vector goes at the
            // end of the round.
            held += locks[static_cast<size_t>(i)].Held();
            if (!why[static_cast<size_t>(i)].isEmpty()) {
                ++refused;
                // Being refused is expected. What must not happen is a refusal in the moment when
                // the bus is already taken but its holder cannot be named.
                if (!why[static_cast<size_t>(i)].contains(" is in use by run ")) {
                    ++unnamed;
                    example = why[static_cast<size_t>(i)];
                }
            }
        }
        EXPECT_EQ(held, 1) << "round " << round;
    }
    // One winner per round leaves five refused: 40 * 5 = 200.
    EXPECT_EQ(refused, kRounds * (kRuns - 1));
    EXPECT_EQ(unnamed, 0) << "a refusal that named no holder: " << example.toStdString();
}

TEST(BusLockTest, ASerialDeviceIsHeldAsOtherSerialProgramsHoldOneAndLetGoWhole) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    QTemporaryDir links;
    const QString byId = links.filePath("usb-zel-if00");
    ASSERT_TRUE(QFile::link(QString::fromStdString(pty.path()), byId));
    const QString lockFile = zel::UucpLockPath(QString::fromStdString(pty.path()));
    ASSERT_FALSE(lockFile.isEmpty());
    // The first five characters, "/dev/", are cut and the remaining slashes become underscores:
    // /dev/pts/3 gives LCK..pts_3.
    EXPECT_TRUE(
        lockFile.endsWith("/LCK.." + QString::fromStdString(pty.path()).mid(5).replace('/', '_')));
    {
        BusLock lock;
        // Taken by the link's name, while the checks below look at the lock file and the flock of
        // the device it leads to.
        ASSERT_EQ(lock.Take(byId, "zelctl apply"), "");
        EXPECT_EQ(LockFilePid(lockFile), ::getpid())
            << "the device's own lock file, by its real path";
        EXPECT_FALSE(DeviceFlockFree(pty.path())) << "tio and picocom are refused";

        // The serial component of this process opens the device it holds: Qt's own lock file
        // stands in for ours while the port is open, and ours is back when it closes.
        zel::TSerialComponent port;
        port.SetDevicePath(byId.toStdString());
        // Opening must not be refused because of the lock this same process holds on the device.
        ASSERT_NO_THROW(port.Open());
        EXPECT_EQ(LockFilePid(lockFile), ::getpid());
        port.Close();
        EXPECT_EQ(LockFilePid(lockFile), ::getpid()) << "laid back after the port closed";
        EXPECT_FALSE(DeviceFlockFree(pty.path()));
    }
    // No release was called: leaving the scope has to remove the lock file and drop the flock.
    EXPECT_FALSE(QFile::exists(lockFile));
    EXPECT_TRUE(DeviceFlockFree(pty.path()));
}

TEST(BusLockTest, ALiveHoldersLockFileOrFlockRefusesTheDeviceAndADeadOnesIsTakenOver) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    const QString device = QString::fromStdString(pty.path());
    const QString lockFile = zel::UucpLockPath(device);
    QProcess other; // a serial program of another vendor, as far as the lock file says
    // Only a live process with a known command line is needed; it never touches the device. It
    // must outlast the three cases below.
    other.start("sleep", {"30"});
    ASSERT_TRUE(other.waitForStarted());
    const qint64 pid = other.processId();
    // Truncates, so a shorter text leaves no rest of the one before. An ASSERT in a lambda returns
    // from the lambda only, not from the test.
    const auto writeLock = [&](const QByteArray& text) {
        QFile f(lockFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    // The classic form is the number right-aligned in ten columns: 4321 gets six blanks in front.
    const QByteArray padded = QByteArray::number(pid).rightJustified(10, ' ');
    const struct {
        const char* style;
        QByteArray text;
    } live[] = {
        {"HDB UUCP", padded + "\n"},
        {"minicom", padded + " minicom root\n"},
        {"Qt", QByteArray::number(pid) + "\nsleep\nzel-host\n"},
    };
    for (const auto& c : live) {
        writeLock(c.text);
        BusLock lock;
        const QString why = lock.Take(device, "zelctl apply");
        EXPECT_TRUE(lock.InUse()) << c.style;
        // "sleep 30" is the command line of the running process, not a text from the lock file:
        // the first form holds only a number and the second names minicom.
        EXPECT_TRUE(why.startsWith(device + " is in use by ") &&
                    why.contains("sleep 30 (process " + QString::number(pid) + ") since "))
            << c.style << ": " << why.toStdString();
        EXPECT_EQ(FileText(lockFile), c.text) << "another's lock file is left as it was";
    }
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    // A killed child keeps its process id until its parent has waited for it. Without this wait
    // the holder could still look alive.
    ASSERT_TRUE(other.waitForFinished(3000));
    {
        // The lock file of the last case is still there, but its process is gone. The scope gives
        // the device back before the flock test below.
        BusLock lock;
        EXPECT_EQ(lock.Take(device, "zelctl apply"), "") << "a dead process's lock is stale";
        EXPECT_EQ(LockFilePid(lockFile), ::getpid());
    }

    // tio and picocom hold the device itself.
    const int held = ::open(pty.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    // Here only the flock stands in the way and no lock file names the holder, so the process id
    // in the refusal has to be found some other way. It is ours, as this test opened the device.
    BusLock lock;
    const QString why = lock.Take(device, "zelctl apply");
    EXPECT_TRUE(lock.InUse());
    EXPECT_TRUE(why.contains("(process " + QString::number(::getpid()) + ")")) << why.toStdString();
    EXPECT_FALSE(QFile::exists(lockFile)) << "no lock file left by a refused run";
    ::close(held);
}

TEST(OwnWordsTest, AReaderIsKnownByTheWordsNoSettingNamesAndADriftedWordOrTwoKeepItTheSame) {
    Block a{};
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = static_cast<uint8_t>(i * 7);
    Block settingsChanged = a;
    // Writes every known setting; what remains untouched are the words by which a reader is
    // recognised.
    for (const zel::ParamSpec& p : zel::kParamSpecs)
        SetSetting(settingsChanged, p, 1);
    EXPECT_TRUE(SameReader(a, settingsChanged)) << "no setting is one of its own words";
    Block drifted = a;
    // Changes one byte, hence a single word. XOR with a constant other than 0 always alters the
    // value, whatever it was.
    drifted[50] ^= 0xFF;
    EXPECT_TRUE(SameReader(a, drifted));
    Block other = a;
    // Twelve words change at once, well beyond the limit of three that is checked below.
    for (const size_t offset : {4, 14, 32, 46, 48, 50, 52, 54, 56, 58, 60, 62})
        other[offset] ^= 0x5A;
    EXPECT_FALSE(SameReader(a, other));
    EXPECT_EQ(kOwnWordCount, 13u);

    // The limit: three drifted words of thirteen are one reader, four another.
    std::vector<size_t> own;
    // Rebuilds the list of own words from the settings table: each two-byte step where no setting
    // starts. If a setting is added or moved, the count check below fails and the fixed number has
    // to be looked at again.
    for (size_t offset = 0; offset < a.size(); offset += 2)
        if (std::none_of(zel::kParamSpecs.begin(), zel::kParamSpecs.end(),
                         [offset](const zel::ParamSpec& p) { return p.offset == offset; }))
            own.push_back(offset);
    ASSERT_EQ(own.size(), kOwnWordCount);
    for (const auto& [words, same] : {std::pair{0, true}, {1, true}, {3, true}, {4, false}}) {
        Block b = a;
        // Every third own word, so four changes hit indexes 0, 3, 6 and 9 of 13. One flipped bit
        // is enough to make a word count as drifted.
        for (int i = 0; i < words; ++i)
            b[own[static_cast<size_t>(i) * 3]] ^= 0x01; // spread over the block
        EXPECT_EQ(SameReader(a, b), same) << words << " words drifted";
        // Swapping the two blocks must not change the answer, as a caller may pass the earlier and
        // the current one in either order.
        EXPECT_EQ(SameReader(b, a), same) << words << " words drifted, the other way";
    }
}

// A file the journal refuses is refused before anything of it is set or made: no WAL, no table.
TEST_F(JournalTest, AFileThatIsNoJournalOfThisVersionIsRefusedAndLeftUntouched) {
    // A journal of this version with the readers table gone, as a newer one might keep it.
    const char* ours = "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                       "CREATE TABLE entries (id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT, "
                       "started_at TEXT, finished_at TEXT, tool TEXT, operator TEXT, site TEXT, "
                       "face TEXT, buses TEXT, profile_path TEXT, profile_sha256 TEXT, "
                       "source TEXT, advanced INTEGER, undoes INTEGER, undone_by INTEGER, "
                       "state TEXT);";
    // Each case plants a file that resembles a journal up to some point. "2x" catches a reader
    // that takes leading digits for the number, and the last case has a plausible schema number
    // over an entries table with the wrong columns, so the number alone must not decide.
    const struct {
        const char* name;
        QString sql;
        QString says;
    } cases[] = {
        {"a newer schema", QString(ours) + "INSERT INTO meta VALUES('schema', '3');",
         "written by a newer version (schema 3)"},
        {"a schema that is no number", QString(ours) + "INSERT INTO meta VALUES('schema', '2x');",
         "not a journal of this tool"},
        {"no schema", QString(ours), "not a journal of this tool"},
        {"another program's entries", "CREATE TABLE entries(x);", "not a journal of this tool"},
        {"another program's meta",
         "CREATE TABLE meta(key, value); INSERT INTO meta "
         "VALUES('schema', '1'); CREATE TABLE entries(x);",
         "not a journal of this tool"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Path());
        // Creates the file afresh from the case's SQL; the hash is taken after that, so it shows
        // only what opening the journal does.
        ASSERT_EQ(Sql(c.sql.toUtf8().constData()), "");
        const QByteArray before = Hash();
        Journal journal(Path());
        const QString why = journal.Open();
        EXPECT_TRUE(why.startsWith(Path() + ": " + c.says)) << why.toStdString();
        // Compared while the refused journal object still exists, so a change made on opening
        // cannot hide behind a later clean-up.
        EXPECT_EQ(Hash(), before) << "not a byte of it changed";
        EXPECT_FALSE(QFile::exists(Path() + "-wal")) << "nor switched to WAL";
        QString error;
        // After a refused open the object stays usable enough to answer with an empty list,
        // instead of reading the foreign tables.
        EXPECT_TRUE(journal.History(0, error).empty());
    }

    QFile::remove(Path());
    QFile junk(Path());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Not a database at all. SQLite opens such a file without complaint and notices only on the
    // first read, so a successful open call proves nothing.
    junk.write(QByteArray(4096, 'x'));
    // Closed first, so that the bytes are in the file when it is hashed.
    junk.close();
    const QByteArray before = Hash();
    Journal journal(Path());
    EXPECT_TRUE(journal.Open().startsWith(Path() + ": not a journal of this tool"));
    EXPECT_EQ(Hash(), before);
}

// Opening a journal of ours takes no write lock: history reads while an apply records.
TEST_F(JournalTest, AJournalIsReadWhileAnotherRunHoldsItsWriteLock) {
    {
        // Its own scope creates the tables, commits one entry and closes, so the reader below
        // finds a complete journal and has nothing to set up.
        Journal writer(Path());
        ASSERT_EQ(writer.Open(), "");
        JournalEntry e = Entry(JournalKind::Apply, "bus", {1});
        ASSERT_EQ(writer.Record(e), "");
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(Path()).constData(), &holder), SQLITE_OK);
    // Goes beyond taking the lock: the transaction has a row written but not committed, as in the
    // middle of a real recording.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE; INSERT INTO meta VALUES('held', 'x')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    Journal reader(Path());
    reader.SetBusyMs(50); // a write lock waited for would fail at once
    EXPECT_EQ(reader.Open(), "");
    QString error;
    // Exactly the committed entry, read without waiting for the open transaction.
    EXPECT_EQ(reader.History(0, error).size(), 1u) << error.toStdString();
    EXPECT_EQ(error, "");
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
}

// Two faces recording at one moment: the second waits until the first has committed.
TEST_F(JournalTest, ARecordWaitsItsTurnWhileAnotherRunCommits) {
    Journal journal(Path());
    ASSERT_EQ(journal.Open(), "");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(Path()).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The connection belongs to this thread until the join; the test does not touch it in between.
    std::thread commits([other] {
        // Holds the lock for 200 ms, long enough for the recording below to run into it. The
        // journal's default wait, left unchanged here, has to be longer than that.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    JournalEntry e = Entry(JournalKind::Apply, "bus", {1});
    const QString why = journal.Record(e);
    // The join comes before the connection is closed and before any check. A return with the
    // thread still joinable would end the whole program.
    commits.join();
    sqlite3_close(other);
    EXPECT_EQ(why, "") << "waited for the other run, within the busy limit";
    EXPECT_GT(e.id, 0);
}

// A journal from before plans were kept opens, keeps every entry and takes the plan and the
// doors of the next one; an entry and its doors read back as recorded.
TEST_F(JournalTest, AJournalOfTheEarlierVersionOpensWithItsEntriesAndKeepsDoorsFromThenOn) {
    // The layout of schema 1, without any place for a plan or for doors. The first row gets id 1
    // from AUTOINCREMENT, and both the reader row and the lookup below rely on it.
    const char* earlier =
        "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
        "INSERT INTO meta VALUES('schema', '1');"
        "CREATE TABLE entries (id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL, "
        "started_at TEXT NOT NULL, finished_at TEXT, tool TEXT, operator TEXT, site TEXT, "
        "face TEXT, buses TEXT NOT NULL, profile_path TEXT, profile_sha256 TEXT, source TEXT, "
        "advanced INTEGER NOT NULL DEFAULT 0, undoes INTEGER REFERENCES entries(id), "
        "undone_by INTEGER REFERENCES entries(id), state TEXT NOT NULL);"
        "CREATE TABLE readers (entry INTEGER NOT NULL REFERENCES entries(id), bus TEXT NOT NULL, "
        "reader INTEGER NOT NULL, model TEXT, before BLOB NOT NULL, sent BLOB, after BLOB, "
        "renumbered_to INTEGER NOT NULL DEFAULT 0, status TEXT, PRIMARY KEY (entry, bus, reader));"
        "INSERT INTO entries(kind, started_at, operator, face, buses, state) "
        "VALUES('apply', '2026-01-01T08:00:00Z', 'A. Fitter', 'zelctl', 'COM1', 'done');"
        "INSERT INTO readers(entry, bus, reader, model, before, status) "
        "VALUES(1, 'COM1', 27, 'KR300T', zeroblob(64), 'written');";
    ASSERT_EQ(Sql(earlier), "");
    {
        Journal journal(Path());
        // Opening brings the file up to date in place; there is no separate call for it.
        ASSERT_EQ(journal.Open(), "");
        QString error;
        const auto old = journal.Entry(1, error);
        ASSERT_TRUE(old) << error.toStdString();
        EXPECT_EQ(old->operatorName, "A. Fitter");
        ASSERT_EQ(old->readers.size(), 1u);
        EXPECT_EQ(old->readers[0].reader, 27);
        // What the earlier layout had no place for comes back empty, not as an error.
        EXPECT_TRUE(old->planPath.isEmpty());
        EXPECT_TRUE(old->doors.empty());

        JournalEntry e = Entry(JournalKind::Apply, "COM1", {26, 27});
        e.planPath = "/site/depot4.zelsite";
        e.planSha256 = QString(64, 'c');
        // Doors are keyed by bus and reader number together, since the same number may occur on
        // several buses. Reader 26 gets none on purpose.
        e.doors[{"COM1", 27}] = "Server room";
        ASSERT_EQ(journal.Record(e), "");
        const auto back = journal.Entry(e.id, error);
        ASSERT_TRUE(back) << error.toStdString();
        EXPECT_EQ(back->planPath, "/site/depot4.zelsite");
        EXPECT_EQ(back->planSha256, QString(64, 'c'));
        EXPECT_EQ(DoorOf(*back, "COM1", 27), "Server room");
        EXPECT_EQ(DoorOf(*back, "COM1", 26), "") << "a reader no door stands for";
        EXPECT_EQ(journal.History(0, error).size(), 2u);
    }
    // Brought up to date once: it opens again as a journal of this version.
    Journal again(Path());
    // The first journal has been closed by its scope, so this open finds the new layout on disk
    // and must not try to upgrade it again.
    EXPECT_EQ(again.Open(), "");
    QString error;
    // Still the old entry and the new one: reopening neither loses nor doubles any.
    EXPECT_EQ(again.History(0, error).size(), 2u);
}
