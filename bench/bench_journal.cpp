// The site journal's cost and its promises.
//
// journal_apply_overhead_ratio: the core's apply of 40 simulated readers on a bus thread, each
// round writing every reader, with the entry recorded before the writes and its outcome after,
// against the same apply with no record at all; rounds interleaved, medians compared.
//
// records_chaos_violations: rounds of zelctl apply, undo and restore, sometimes two at once on
// one bus (with one data directory or two: the bus lock is the machine's, so the second run is
// refused before it connects, and two connections at once are a violation), sometimes killed
// (SIGKILL) at a random moment, sometimes on a full disk (the data directory a small tmpfs, filled;
// run as root, or those rounds are left out and it says so). Some rounds the main window's
// connection holds the bus (its lock, taken as a Connect takes it) while zelctl runs: no zelctl
// run may send the bus a byte then, and the window's own write, made as Write Parameter makes it
// (recorded, sent, read back), goes through while it holds the bus. After each round every
// reader's block must be one the journal explains (its block before or after some entry, or its
// first block), and after every undo that ended well the readers hold what that entry says they
// held before.
#include "Stats.h"
#include "journal/ConnectionLock.h"
#include "journal/Journal.h"
#include "journal/WriteRecord.h"
#include "protocol/ParamTable.h"
#include "reader/Apply.h"
#include "reader/BusWorker.h"
#include "reader/ReaderBus.h"
#include "sim/SimBus.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace zel;
using namespace zel::commission;
using zel::sim::SimBus;

namespace {

constexpr int kReaders = 40;
constexpr int kOverheadRounds = 7;
constexpr int kPacedRounds = 3;
constexpr int kDefaultChaosRounds = 100;
constexpr int kProcessLimitMs = 60000;

// Runs `job` on a bus thread while this thread serves the simulated readers.
bool OnBus(const QString& name, const std::function<void(ReaderBus&)>& job) {
    QString error;
    const auto port = ParsePort(name, error);
    bool opened = false;
    BusWorker worker(*port, [&](ReaderBus& b) {
        opened = !b.Open();
        if (opened)
            job(b);
    });
    QEventLoop loop;
    QObject::connect(&worker, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    worker.start();
    if (!worker.isFinished())
        loop.exec();
    worker.wait();
    return opened;
}

Profile ProfileOf(uint16_t level) {
    Profile p;
    p.settings.push_back({FindParam("SECURITY_LEVEL"), level});
    return p;
}

double TimedApply(const QString& port, uint16_t level, Journal* journal) {
    std::vector<int> numbers;
    for (int n = 1; n <= kReaders; ++n)
        numbers.push_back(n);
    double ms = 0;
    OnBus(port, [&](ReaderBus& bus) {
        const double start = NowMs();
        const Profile profile = ProfileOf(level);
        const std::vector<ReaderApply> plan = PlanApply(bus, numbers, profile, {}, {});
        JournalEntry entry;
        if (journal) {
            entry.kind = JournalKind::Apply;
            entry.buses = {"bench"};
            for (const ReaderApply& r : plan)
                entry.readers.push_back(
                    {.bus = "bench", .reader = r.reader, .model = Model::T, .before = *r.before});
            if (!journal->Record(entry).isEmpty())
                std::abort();
        }
        std::vector<JournalReader> outcomes;
        ApplyHooks hooks;
        hooks.outcome = [&](const ReaderApply& a) {
            outcomes.push_back({"bench", a.reader, {}, {}, {}, a.after, 0, a.status});
        };
        ExecuteApply(bus, plan, true, hooks);
        if (journal && !journal->Finish(entry.id, outcomes, JournalState::Done).isEmpty())
            std::abort();
        ms = NowMs() - start;
    });
    return ms;
}

// `paced`: the readers behind a pseudo-terminal at 9600 baud 8N2, as on a site's line; else
// loopback TCP, where an apply of 40 readers takes milliseconds and the journal's commit shows.
void Overhead(const QTemporaryDir& dir, bool paced, int rounds) {
    SimBus sim;
    for (int n = 1; n <= kReaders; ++n)
        sim.AddReader({n, sim::Model::Both, {}});
    const bool listening = paced ? sim.OpenPty() : sim.ListenTcp("127.0.0.1", 0);
    if (!listening)
        std::abort();
    sim.SetLineTiming(paced);
    const QString port = paced ? QString::fromStdString(sim.PtyPath())
                               : "127.0.0.1:" + QString::number(sim.TcpPort());
    Journal journal(dir.filePath(paced ? "paced.sqlite" : "overhead.sqlite"));
    if (!journal.Open().isEmpty())
        std::abort();
    std::vector<double> with, without;
    uint16_t level = 2;
    for (int round = 0; round < rounds; ++round) {
        level = level == 2 ? 8 : 2; // every reader differs every time
        with.push_back(TimedApply(port, level, &journal));
        level = level == 2 ? 8 : 2;
        without.push_back(TimedApply(port, level, nullptr));
    }
    std::printf("journal_apply_ms_%s: %.1f with, %.1f without (median of %d, 40 readers)\n",
                paced ? "line" : "loopback", Median(with), Median(without), rounds);
    std::printf("journal_apply_overhead_ratio%s: %.3f (%s)\n", paced ? "" : "_loopback",
                Median(with) / Median(without),
                paced ? "9600-baud line, target <= 1.05" : "loopback, for the record");
}

// --- chaos -------------------------------------------------------------------------------

struct Zelctl {
    QProcess process;
    bool killAt = false;
    double killMs = 0;
};

// The main window's Write Parameter on one reader, as the records layer makes it: read, record,
// write, read back, the outcome recorded. False when the journal refused it (nothing sent).
bool WindowWrite(const QString& port, int reader, uint16_t level) {
    bool recorded = false;
    OnBus(port, [&](ReaderBus& bus) {
        const ReadOutcome read = bus.Session().Read(reader);
        if (!read.ok)
            return;
        Block sent = read.block;
        const ParamSpec& p = *FindParam("SECURITY_LEVEL");
        sent[p.offset] = static_cast<uint8_t>(level);
        sent[p.offset + 1] = 0;
        WriteRecord record(QStringLiteral("window"));
        QString why;
        const int64_t entry = record.Record(port, reader, Model::T, read.block, sent, false, why);
        if (entry == 0)
            return;
        recorded = true;
        WriteOutcome back;
        if (bus.Session().SendWrite(reader, sent).isEmpty())
            back = bus.Session().ReadBack(reader, sent);
        record.Finish(entry, port, reader, back);
    });
    return recorded;
}

void Chaos(const QTemporaryDir& dir, int rounds) {
    constexpr int kChaosReaders = 6;
    SimBus sim;
    for (int n = 1; n <= kChaosReaders; ++n)
        sim.AddReader({n, sim::Model::Both, {}});
    if (!sim.ListenTcp("127.0.0.1", 0))
        std::abort();
    const QString port = QStringLiteral("127.0.0.1:%1").arg(sim.TcpPort());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", dir.filePath("chaos-data"));
    const QString journalPath = dir.filePath("chaos-data/zel-setup/journal.sqlite");
    // A second run's own data directory (another user, sudo, another home).
    QProcessEnvironment otherEnv = env;
    otherEnv.insert("XDG_DATA_HOME", dir.filePath("chaos-data-b"));
    const QString otherJournalPath = dir.filePath("chaos-data-b/zel-setup/journal.sqlite");
    std::map<int, std::set<QByteArray>> firstBlocks;
    for (int n = 1; n <= kChaosReaders; ++n)
        firstBlocks[n].insert(QByteArray(reinterpret_cast<const char*>(sim.Params(n)->data()), 64));
    const QString data = dir.filePath("chaos-data");
    QDir().mkpath(data);
    // The window's connection and its journal are this process's: the same data directory.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    // A disk of its own, so that a round can fill it.
    const bool ownDisk =
        ::geteuid() == 0 && ::mount("tmpfs", QFile::encodeName(data).constData(), "tmpfs",
                                    MS_NOSUID | MS_NODEV, "size=16m") == 0;
    if (!ownDisk)
        std::printf("records_chaos: no full-disk rounds (a tmpfs needs root)\n");
    // The site as it first was, to restore now and then.
    const QString backup = dir.filePath("chaos-backup.json");
    {
        Zelctl z;
        z.process.setProcessEnvironment(env);
        z.process.start(ZELCTL_PATH, {"backup", "-p", port, "-a",
                                      QStringLiteral("1-%1").arg(kChaosReaders), "-o", backup});
        QEventLoop wait;
        QObject::connect(&z.process, &QProcess::finished, &wait, &QEventLoop::quit);
        QTimer::singleShot(kProcessLimitMs, &wait, &QEventLoop::quit);
        if (z.process.state() != QProcess::NotRunning)
            wait.exec();
        if (z.process.exitCode() != 0)
            std::abort();
    }
    std::mt19937 random(7);
    int violations = 0, kills = 0, refused = 0, fullRounds = 0, fullRefused = 0, twoDirRounds = 0;
    int windowRounds = 0, windowWrites = 0;
    const double start = NowMs();
    for (int round = 0; round < rounds; ++round) {
        const QString profile = dir.filePath(QStringLiteral("p%1.json").arg(round % 5));
        QFile f(profile);
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral(R"({"format": "zel-profile", "schemaVersion": 1, "parameters": )"
                               R"({"SECURITY_LEVEL": %1, "VERIFY_QUALITY": %2}})")
                    .arg(1 + round % 9)
                    .arg(20 + round % 50)
                    .toUtf8());
        f.close();
        const int what = static_cast<int>(random() % 5); // apply, apply, undo, undo, restore
        const bool full = ownDisk && random() % 8 == 0;
        const QString filler = data + "/filler";
        if (full) {
            ++fullRounds;
            QFile fill(filler);
            fill.open(QIODevice::WriteOnly);
            const QByteArray chunk(4096, 'x');
            for (int i = 0; i < 16 * 256 && fill.write(chunk) == chunk.size() && fill.flush(); ++i)
                ;
        }
        // A killed run of the round before may still be connected until the bus hears of it.
        for (int waited = 0; sim.TcpClientCount() > 0 && waited < kProcessLimitMs; waited += 5) {
            QEventLoop settle;
            QTimer::singleShot(5, &settle, &QEventLoop::quit);
            settle.exec();
        }
        // The window connected to the bus for the whole round, before zelctl starts.
        ConnectionLock window;
        bool connected = false; // the window's Connect went through: it holds the bus
        if (random() % 4 == 0) {
            QString note;
            const QString held = window.Take(port, note);
            connected = held.isEmpty();
            if (!connected) {
                ++violations; // every run of the round before has ended
                std::fprintf(stderr, "round %d: the window is refused a free bus: %s\n", round,
                             qPrintable(held));
            } else if (!note.isEmpty()) {
                std::fprintf(stderr, "round %d: %s\n", round, qPrintable(note));
            }
        }
        windowRounds += connected;
        sim.ClearRequests();
        std::vector<std::unique_ptr<Zelctl>> runs;
        const int together = random() % 3 == 0 ? 2 : 1;
        const bool twoDirs = together == 2 && random() % 2 == 0;
        twoDirRounds += twoDirs;
        for (int i = 0; i < together; ++i) {
            auto z = std::make_unique<Zelctl>();
            z->process.setProcessEnvironment(twoDirs && i == 1 ? otherEnv : env);
            QStringList args;
            if (what <= 1)
                args = {"apply", profile,     "-p",
                        port,    "-a",        QStringLiteral("1-%1").arg(kChaosReaders),
                        "--yes", "--timeout", "40"};
            else if (what <= 3)
                args = {"undo", "--yes", "--timeout", "40"};
            else
                args = {"restore", backup, "--yes", "--timeout", "40"};
            z->killAt = random() % 4 == 0;
            z->killMs = 5 + random() % 60;
            z->process.start(ZELCTL_PATH, args);
            runs.push_back(std::move(z));
        }
        // Serve until every process has ended (or been killed), bounded.
        const double roundStart = NowMs();
        QEventLoop loop;
        QTimer tick;
        int clients = 0;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            clients = std::max(clients, sim.TcpClientCount());
            bool running = false;
            for (auto& z : runs) {
                if (z->process.state() == QProcess::NotRunning)
                    continue;
                running = true;
                if (z->killAt && NowMs() - roundStart > z->killMs) {
                    z->process.kill();
                    z->killAt = false;
                    ++kills;
                }
            }
            if (!running || NowMs() - roundStart > kProcessLimitMs)
                loop.quit();
        });
        tick.start(2);
        loop.exec();
        if (clients > 1) {
            ++violations;
            std::fprintf(stderr, "round %d: %d runs worked the bus at once%s\n", round, clients,
                         twoDirs ? " (two data directories)" : "");
        }
        for (auto& z : runs) {
            z->process.waitForFinished(1000);
            if (z->process.exitCode() == 7)
                ++refused;
            if (full && z->process.exitStatus() == QProcess::NormalExit &&
                z->process.exitCode() != 0)
                ++fullRefused;
        }
        // While the window holds the bus, no run of zelctl may send it a byte.
        if (connected && !sim.Requests().empty()) {
            ++violations;
            std::fprintf(stderr, "round %d: zelctl worked the window's bus (%zu requests)\n", round,
                         sim.Requests().size());
        }
        if (connected) {
            windowWrites += WindowWrite(port, 1 + static_cast<int>(random() % kChaosReaders),
                                        static_cast<uint16_t>(1 + random() % 9));
            window.Release();
        }
        if (full)
            QFile::remove(filler);
        // An undo that ended well brought back what its entry says the readers held.
        const bool cleanUndo = what > 1 && runs.size() == 1 &&
                               runs[0]->process.exitStatus() == QProcess::NormalExit &&
                               runs[0]->process.exitCode() == 0;
        if (cleanUndo) {
            Journal journal(journalPath);
            QString error;
            if (journal.Open().isEmpty()) {
                const auto history = journal.History(1, error);
                const auto undone = !history.empty() && history[0].kind == JournalKind::Undo
                                        ? journal.Entry(history[0].undoes, error)
                                        : std::nullopt;
                if (undone)
                    for (const JournalReader& r : undone->readers)
                        if (*sim.Params(r.reader) != r.before) {
                            ++violations;
                            std::fprintf(stderr, "round %d: undo left reader %d not as before\n",
                                         round, r.reader);
                        }
            }
        }
        // Every block a reader holds must be one the journals explain.
        std::map<int, std::set<QByteArray>> explained = firstBlocks;
        for (const QString& path : {journalPath, otherJournalPath}) {
            if (!QFile::exists(path))
                continue;
            Journal journal(path);
            QString error;
            if (!journal.Open().isEmpty())
                continue;
            for (const JournalEntry& e : journal.History(0, error))
                for (const JournalReader& r : e.readers) {
                    explained[r.reader].insert(
                        QByteArray(reinterpret_cast<const char*>(r.before.data()), 64));
                    if (r.sent)
                        explained[r.reader].insert(
                            QByteArray(reinterpret_cast<const char*>(r.sent->data()), 64));
                    if (r.after)
                        explained[r.reader].insert(
                            QByteArray(reinterpret_cast<const char*>(r.after->data()), 64));
                }
        }
        for (int n = 1; n <= kChaosReaders; ++n) {
            const QByteArray held(reinterpret_cast<const char*>(sim.Params(n)->data()), 64);
            const bool ok = explained[n].count(held) > 0;
            if (!ok) {
                ++violations;
                std::fprintf(stderr, "round %d: reader %d holds a block no entry explains\n", round,
                             n);
            }
        }
    }
    std::printf("records_chaos_rounds: %d (%d killed, %d refused as busy, %d with two data "
                "directories, %d on a full disk with %d runs refused, %d with the window holding "
                "the bus and %d window writes, %.1f s)\n",
                rounds, kills, refused, twoDirRounds, fullRounds, fullRefused, windowRounds,
                windowWrites, (NowMs() - start) / 1000.0);
    if (ownDisk)
        ::umount2(QFile::encodeName(data).constData(), MNT_DETACH);
    std::printf("records_chaos_violations: %d (target 0)\n", violations);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const int rounds = argc > 1 ? std::atoi(argv[1]) : kDefaultChaosRounds;
    Overhead(dir, false, kOverheadRounds);
    Overhead(dir, true, kPacedRounds);
    Chaos(dir, rounds > 0 ? rounds : kDefaultChaosRounds);
    return 0;
}
