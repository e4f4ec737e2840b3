// The commissioning library in-process: lists, ports, settings, and buses on threads
// against the simulated bus.
#include "FullDisk.h"
#include "PtyPair.h"
#include "TestSupport.h"
#include "comm/EventPump.h"
#include "files/JsonKeys.h"
#include "files/PcapWriter.h"
#include "files/SaveFile.h"
#include "files/SaveStream.h"
#include "ports/PortSpec.h"
#include "reader/AddressList.h"
#include "reader/Backup.h"
#include "reader/BusWorker.h"
#include "reader/ParamBlock.h"
#include "reader/Restore.h"
#include "reader/ScanPacer.h"
#include "sim/SimBus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pcap/pcap.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace zel;
using namespace zel::commission;

namespace {

// Takes only texts that ParsePort accepts: the result is dereferenced unchecked and the error text
// is dropped.
PortSpec Port(const QString& text) {
    QString error;
    return *ParsePort(text, error);
}

} // namespace

TEST(AddressList, ReadsNumbersRangesAndAll) {
    const struct {
        const char* text;
        std::vector<int> numbers;
    } good[] = {
        {"3", {3}},
        {"1-3,20,5", {1, 2, 3, 5, 20}},
        {" 7 , 7-8 ", {7, 8}},
        {"255", {255}},
    };
    // The optional result equals the vector only when it holds a value, so a refusal fails here
    // too. Lists come out sorted and without repeats: "1-3,20,5" gives 1, 2, 3, 5, 20, and " 7 ,
    // 7-8 " gives 7, 8.
    for (const auto& c : good) {
        QString error;
        EXPECT_EQ(ParseAddressList(c.text, error), c.numbers)
            << c.text << ": " << error.toStdString();
    }
    QString error;
    EXPECT_EQ(ParseAddressList("all", error)->size(), 255u);
    // 0 and 256 stand just outside the range 1 to 255. A descending range, an open one, an empty
    // entry and hexadecimal are refused as a whole, with nothing kept of a valid part, as in
    // "1,,2".
    for (const char* bad : {"", "0", "256", "3-1", "1-", "x", "1,,2", "1-300", "-4", "0x10"}) {
        EXPECT_FALSE(ParseAddressList(bad, error)) << bad;
        EXPECT_TRUE(error.contains("is not a reader number")) << bad;
    }
}

TEST(PortSpec, MapsEveryFormToAConnectionString) {
    ::setenv("ZEL_COM2", "/tmp/zel-com2", 1);
    const struct {
        const char* text;
        const char* connection;
        const char* device;
    } cases[] = {
        {"COM2", "RS232,2,9600,8,2", "/tmp/zel-com2"},
        {"com2", "RS232,2,9600,8,2", "/tmp/zel-com2"},
        {"/dev/serial/by-id/usb-x", "RS232,/dev/serial/by-id/usb-x,9600,8,2",
         "/dev/serial/by-id/usb-x"},
        {"10.0.0.7:4444", "TCP,10.0.0.7,4444", ""},
        {"tcp://site-pc:4444", "TCP,site-pc,4444", ""},
        {"[::1]:4444", "TCP,::1,4444", ""},
        {"rfc2217://10.0.0.7:4444", "RFC2217,10.0.0.7,4444,9600,8,2", ""},
        {"RFC2217://[::1]:4444", "RFC2217,::1,4444,9600,8,2", ""},
    };
    for (const auto& c : cases) {
        QString error;
        const auto p = ParsePort(c.text, error);
        ASSERT_TRUE(p) << c.text << ": " << error.toStdString();
        EXPECT_EQ(p->connection, c.connection);
        EXPECT_EQ(p->device, c.device);
        EXPECT_EQ(p->label, c.text);
    }
    ::unsetenv("ZEL_COM2");
    // Port numbers end at 65535, so 70000 is refused like 0. A comma inside the host would shift
    // the comma-separated fields of the connection string.
    for (const char* bad : {"COM", "COM0", "COMx", "host", "host:0", "host:70000", ":44", "a,b:1",
                            "rfc2217://host", "rfc2217://:44"}) {
        QString error;
        EXPECT_FALSE(ParsePort(bad, error)) << bad;
    }
}

TEST(PortSpec, OneBusIsKnownUnderEachOfItsNames) {
    PtyPair pty, other;
    ASSERT_TRUE(pty.ok() && other.ok());
    QTemporaryDir dir;
    const QString link = dir.filePath("com");
    ASSERT_EQ(::symlink(pty.path().c_str(), QFile::encodeName(link).constData()), 0);
    ::setenv("ZEL_COM7", QFile::encodeName(link).constData(), 1);
    // This directory is never created, so paths below it cannot be compared through the file
    // system: "/./ttyUSB0" has to match by its spelling alone.
    const QString absent = dir.filePath("none");
    const QString ptyPath = QString::fromStdString(pty.path()),
                  otherPath = QString::fromStdString(other.path());
    // Names under .invalid are reserved and do not resolve, so the Site-PC case shows that host
    // names compare without regard to case before any lookup. An rfc2217 port and a plain TCP port
    // with the same host and number count as different.
    const struct {
        QString a, b;
        bool same;
    } cases[] = {
        {"127.0.0.1:4444", "tcp://127.0.0.1:4444", true},
        {"[::1]:4444", "tcp://[::1]:4444", true},
        {"Site-PC.invalid:4444", "site-pc.invalid:4444", true},
        {"127.0.0.1:4444", "127.0.0.1:4445", false},
        {"rfc2217://127.0.0.1:4444", "RFC2217://127.0.0.1:4444", true},
        {"rfc2217://127.0.0.1:4444", "127.0.0.1:4444", false}, // another way in
        {link, ptyPath, true},
        {"COM7", ptyPath, true},
        {ptyPath, otherPath, false},
        {absent + "/ttyUSB0", absent + "/./ttyUSB0", true},
        {absent + "/ttyUSB0", absent + "/ttyUSB1", false},
        {"127.0.0.1:4444", ptyPath, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameBus(Port(c.a), Port(c.b)), c.same)
            << c.a.toStdString() << " / " << c.b.toStdString();
    ::unsetenv("ZEL_COM7");

    // The window's host,port is the same bus; a name is one whatever the case of its scheme,
    // and once resolved, whatever it is called.
    EXPECT_TRUE(SameBus(Port("10.0.0.7,4444"), Port("10.0.0.7:4444")));
    EXPECT_TRUE(SameBus(Port("TCP://127.0.0.1:4444"), Port("127.0.0.1:4444")));
    QString error;
    // Three other ways to write the loopback address: a name, the short form 127.1 and an IPv4
    // address mapped into IPv6. They match only after ResolvePort() has changed both PortSpecs in
    // place, which gives them the same numeric identity.
    for (const char* name : {"localhost:4444", "127.1:4444", "[::ffff:127.0.0.1]:4444"}) {
        auto a = ParsePort(name, error), b = ParsePort("127.0.0.1:4444", error);
        ASSERT_TRUE(a && b) << name;
        EXPECT_FALSE(SameBus(*a, *b)) << name << ": not the same until resolved";
        EXPECT_TRUE(ResolvePort(*a, error) && ResolvePort(*b, error)) << error.toStdString();
        EXPECT_TRUE(SameBus(*a, *b)) << name;
        EXPECT_EQ(a->identity, "tcp://127.0.0.1:4444");
    }
    // A scope id picks no other host on loopback, but the link of a link-local address.
    const struct {
        const char *a, *b;
        bool same;
    } scoped[] = {{"[::1]:4444", "[::1%lo]:4444", true},
                  {"[fe80::1%lo]:4444", "[fe80::1%zel9]:4444", false}};
    for (const auto& c : scoped) {
        auto a = ParsePort(c.a, error), b = ParsePort(c.b, error);
        ASSERT_TRUE(a && b && ResolvePort(*a, error) && ResolvePort(*b, error)) << c.b;
        EXPECT_EQ(SameBus(*a, *b), c.same) << c.a << " / " << c.b;
    }
    auto unknown = ParsePort("bus-a.invalid:4600", error);
    ASSERT_TRUE(unknown);
    EXPECT_FALSE(ResolvePort(*unknown, error));
    EXPECT_TRUE(error.startsWith("'bus-a.invalid' does not resolve")) << error.toStdString();
    EXPECT_FALSE(ParsePort("10.0.0.7,4444,hello", error));
}

TEST(JsonKeys, AKeyTwiceInOneObjectIsFoundWhereverItStands) {
    const struct {
        const char* json;
        const char* duplicate;
    } cases[] = {
        {R"({"a": 1, "b": 2})", ""},
        {R"({"a": 1, "a": 1})", "a"},
        {R"({"p": {"x": 1, "y": {"x": 2}}, "q": {"x": 3}})", ""},
        {R"({"p": {"x": 1, "y": {"x": 2, "z": 0, "x": 2}}})", "p.y.x"},
        {R"({"s": "{\"a\": 1, \"a\": 2}", "t": [{"a": 1}, {"a": 2}]})", ""},
        {R"({"t": [1, {"a": 1, "a": 2}]})", "t[].a"},
        {R"([{"a": 1}, {"a": 1}])", ""},
        {R"({"k\"q": 1, "k\"q": 2})", "k\"q"},
        {R"({"k\u0041": 1, "kA": 2})", "kA"},
        {R"({"a\u0000b": 1, "a\u0000b": 2})", R"(a\u0000b)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DuplicateKey(c.json).toStdString(), c.duplicate) << c.json;
}

TEST(JsonKeys, WhereAFileEndsIsNamedByItsPathWithIndices) {
    // The offset passed is the length of the text, the point where a cut file ends. In "[1, 2, [3,
    // " the outer array stands at index 2 and the comma has moved the inner one on to index 1,
    // giving a.b[2][1]. After a comma in an object no key has begun yet, so the name is empty.
    const struct {
        const char* json;
        const char* key;
    } cases[] = {
        {R"({"a": 1, "readers": [{"bus": "x"}, {"bus": "y", "block": "00)", "readers[1].block"},
        {R"({"a": 1, "readers": [{"bus": "x"}, )", "readers[1]"},
        {R"({"a": {"b": [1, 2, [3, )", "a.b[2][1]"},
        {R"({"a": 1, )", ""},
        {R"({"a": 1)", "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyAt(c.json, static_cast<qsizetype>(std::strlen(c.json))).toStdString(), c.key)
            << c.json;
}

// Readers 1 and 2 on one bus and reader 1 on another; a restore's -p, -a, --from and --to
// choose among them. Each outcome reads "bus=numbers;..." with "12<1" for reader 1's settings
// onto 12, or is the error.
TEST(Restore, EachBackedUpReaderGoesWhereTheSelectionSays) {
    const QString a = "127.0.0.1:4001", b = "127.0.0.1:4002";
    Backup two{"2026-01-31T12:00:00Z",
               "1",
               {},
               {},
               {a, b},
               {{a, 1, Model::T, {}}, {a, 2, Model::T, {}}, {b, 1, Model::T, {}}}};
    // A backup of a single bus can go to a port it does not name, as in the last case. With two
    // buses the same port is refused, since the backup cannot tell which of them is meant.
    Backup one{"2026-01-31T12:00:00Z", "1", {}, {}, {a}, {{a, 1, Model::T, {}}}};
    // A from and to of 0 mean that no reader is moved to another number. Ports choose buses and
    // readers choose numbers on them: with both ports and reader 2, bus b drops out because it
    // holds only reader 1.
    const struct {
        const Backup* backup;
        std::vector<std::string> ports;
        std::vector<int> readers;
        int from, to;
        QString outcome;
    } cases[] = {
        {&two, {}, {}, 0, 0, a + "=1,2;" + b + "=1"},
        {&two, {"tcp://127.0.0.1:4002"}, {}, 0, 0, "tcp://" + b + "=1"},
        {&two, {b.toStdString(), a.toStdString()}, {2}, 0, 0, a + "=2"},
        {&two,
         {"127.0.0.1:5000"},
         {},
         0,
         0,
         "-p 127.0.0.1:5000: the backup holds no such bus (it holds " + a + ", " + b + ")"},
        {&two, {}, {9}, 0, 0, "-a: the backup holds none of these readers on these buses"},
        {&two,
         {},
         {},
         1,
         12,
         "--from 1: the backup holds reader 1 on " + a + " and " + b + "; choose the bus with -p"},
        {&two, {b.toStdString()}, {}, 1, 12, b + "=12<1"},
        {&two, {}, {}, 9, 12, "--from 9: the backup holds no reader 9"},
        {&one, {"127.0.0.1:5000"}, {}, 0, 0, "127.0.0.1:5000=1"}, // its converter moved
    };
    for (const auto& c : cases) {
        RestoreSelection selection{{}, c.readers, c.from, c.to};
        for (const std::string& p : c.ports)
            selection.ports.push_back(Port(QString::fromStdString(p)));
        QString error;
        const auto buses = ChooseRestore(*c.backup, selection, error);
        QStringList outcome;
        // value_or() returns a temporary that the range-for keeps alive. A refusal gives an empty
        // loop, and the comparison below then uses the error text.
        for (const RestoreBus& bus : buses.value_or(std::vector<RestoreBus>{})) {
            QStringList numbers;
            for (const RestoreTarget& t : bus.targets)
                numbers << (t.reader == t.source->reader
                                ? QString::number(t.reader)
                                : QStringLiteral("%1<%2").arg(t.reader).arg(t.source->reader));
            outcome << bus.port.label + "=" + numbers.join(',');
        }
        EXPECT_EQ((buses ? outcome.join(';') : error).toStdString(), c.outcome.toStdString());
    }
}

TEST(Settings, AssignmentsAreCheckedAgainstTheTable) {
    QString error;
    const auto level = ParseAssignment("SECURITY_LEVEL=9", false, error);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->param->offset, 6u);
    EXPECT_EQ(level->value, 9);
    // The second argument widens what is accepted: this value passes with true and is refused with
    // false.
    EXPECT_TRUE(ParseAssignment("WIEGAND_SITE_CODE=65535", true, error));
    EXPECT_FALSE(ParseAssignment("WIEGAND_SITE_CODE=65535", false, error));
    EXPECT_FALSE(ParseAssignment("security_level=5", false, error))
        << "names as the window spells them";
    EXPECT_FALSE(ParseAssignment("SECURITY_LEVEL=", false, error));
    EXPECT_FALSE(ParseAssignment("SECURITY_LEVEL= 5", false, error));
    EXPECT_FALSE(ParseAssignment("SECURITY_LEVEL=$5", false, error)) << "decimal digits only";
}

namespace {

// Runs jobs on bus threads while this thread pumps the simulated bus's events.
void RunOnThreads(std::vector<std::unique_ptr<BusWorker>>& workers) {
    QObject wake; // a finished thread posts an event here, so the wait below sees it
    for (auto& w : workers) {
        // The empty slot does nothing itself. With wake as the context object and a queued
        // connection, the finish is delivered as an event to the thread that owns wake, which is
        // this one.
        QObject::connect(
            w.get(), &QThread::finished, &wake, [] {}, Qt::QueuedConnection);
        w->start();
    }
    // The simulated bus is served by this thread's event loop, so the wait has to keep pumping
    // events. A blocking join here would leave the workers without replies.
    const bool done = WaitUntil(
        [&] {
            for (auto& w : workers)
                if (!w->isFinished())
                    return false;
            return true;
        },
        20000);
    ASSERT_TRUE(done);
}

} // namespace

TEST(BusThreads, EachBusOnItsOwnThreadTalksToItsOwnReaders) {
    sim::SimBus a, b;
    a.AddReader({3, sim::Model::Both, {}});
    b.AddReader({4, sim::Model::PingStd, {}});
    ASSERT_TRUE(a.ListenTcp("127.0.0.1", 0) && b.ListenTcp("127.0.0.1", 0));
    std::atomic<int> foundA{0}, foundB{0};
    // Builds one job per counter. The job keeps a reference, so the counter must outlive the
    // worker, which it does by being declared before the workers.
    const auto scan = [](std::atomic<int>& found) {
        return [&found](ReaderBus& bus) {
            if (bus.Open())
                return;
            // Five rounds over numbers 1 to 5 find the bus's one reader once a round, so a count
            // of 5 means that no round missed it. A block of another layout adds 0.
            for (int round = 0; round < 5; ++round)
                for (int n = 1; n <= 5; ++n)
                    if (bus.Session().Probe(n, ModelChoice::Both, 30)) {
                        const ReadOutcome read = bus.Session().Read(n);
                        found += read.ok && LayoutType(read.block) == 2;
                    }
        };
    };
    std::vector<std::unique_ptr<BusWorker>> workers;
    workers.push_back(std::make_unique<BusWorker>(Port("127.0.0.1:" + QString::number(a.TcpPort())),
                                                  scan(foundA)));
    workers.push_back(std::make_unique<BusWorker>(Port("127.0.0.1:" + QString::number(b.TcpPort())),
                                                  scan(foundB)));
    RunOnThreads(workers);
    EXPECT_EQ(foundA, 5);
    EXPECT_EQ(foundB, 5);
    // Each round: two probes for each empty number, one or (a slow machine) two for reader 3,
    // and its read. A request of the other bus's job would add about as many again.
    EXPECT_GE(a.Requests().size(), 5u * (4 * 2 + 1 + 1));
    // That makes at least 5 * 10 = 50 requests and at most 5 * 11 = 55; a second job's 50 or so
    // would go far past it.
    EXPECT_LE(a.Requests().size(), 5u * (5 * 2 + 1)) << "no request crossed to the other bus";
}

TEST(BusThreads, OnePortOpenedFromTwoThreadsAtOnceIsHeldByOne) {
    sim::SimBus bus;
    bus.AddReader({1, sim::Model::Both, {}});
    ASSERT_TRUE(bus.OpenPty());
    for (int attempt = 0; attempt < 10; ++attempt) {
        std::atomic<int> opened{0}, busy{0}, tried{0};
        const auto open = [&](ReaderBus& b) {
            const auto failure = b.Open();
            if (!failure)
                ++opened;
            else if (failure->verdict == PortVerdict::Busy)
                ++busy;
            ++tried;
            // Without this wait the first thread could finish and release the device before the
            // second tries it, and both could then open it in turn. tried rises after Open() has
            // returned, so 2 means that both results are in.
            if (!failure) // held until the other thread has tried too
                zel::test::WaitFor([&] { return tried == 2; }, 5000, 5);
        };
        std::vector<std::unique_ptr<BusWorker>> workers;
        for (int i = 0; i < 2; ++i)
            workers.push_back(
                std::make_unique<BusWorker>(Port(QString::fromStdString(bus.PtyPath())), open));
        RunOnThreads(workers);
        // A sum of 2 with at least one of each leaves exactly one holder and one Busy, and no
        // other kind of failure.
        EXPECT_EQ(opened + busy, 2);
        EXPECT_GE(opened, 1);
        EXPECT_GE(busy, 1) << "both threads held the same device";
    }
}

TEST(PcapWriter, EachEventIsReadableWithDirectionStrayAndBusOnceClosed) {
    QTemporaryDir dir;
    const QString path = dir.filePath("c.pcap");
    TrafficEvent sent;
    sent.bytes = "\xA3\xA4\x00\x01\x88\x00\x00\x89\xE3\xE4";
    // The time is in microseconds since the epoch: 1700000000123456 splits into 1700000000 seconds
    // and 123456 microseconds in the packet header.
    sent.wall = std::chrono::system_clock::time_point(std::chrono::microseconds(1700000000123456));
    TrafficEvent stray;
    stray.direction = TrafficEvent::Direction::Received;
    stray.kind = TrafficEvent::Kind::Stray;
    stray.bytes = "\x01\x02";
    {
        PcapWriter writer(path);
        ASSERT_TRUE(writer.IsOpen()) << writer.Error().toStdString();
        writer.Write(sent, 0);
        writer.Write(stray, 2);
        EXPECT_FALSE(QFile::exists(path)) << "the capture appears whole, on Close";
        EXPECT_EQ(writer.Close(), "");
    }

    char error[PCAP_ERRBUF_SIZE];
    pcap_t* in = pcap_open_offline(path.toLocal8Bit().constData(), error);
    ASSERT_NE(in, nullptr) << error;
    EXPECT_EQ(pcap_datalink(in), DLT_USER0);
    pcap_pkthdr* header = nullptr;
    const u_char* data = nullptr;
    ASSERT_EQ(pcap_next_ex(in, &header, &data), 1);
    EXPECT_EQ(header->ts.tv_sec, 1700000000);
    EXPECT_EQ(header->ts.tv_usec, 123456);
    // Two bytes precede the event's own: flags, then the bus number. A sent event on bus 0 gives
    // 00 00, a received stray on bus 2 gives 03 02. Bytes copies the packet, which libpcap keeps
    // valid only until the next read.
    EXPECT_EQ(Bytes(reinterpret_cast<const char*>(data), header->caplen),
              Bytes(2, '\0') + sent.bytes);
    ASSERT_EQ(pcap_next_ex(in, &header, &data), 1);
    EXPECT_EQ(Bytes(reinterpret_cast<const char*>(data), header->caplen),
              Bytes("\x03\x02\x01\x02", 4));
    EXPECT_EQ(pcap_next_ex(in, &header, &data), PCAP_ERROR_BREAK);
    pcap_close(in);

    PcapWriter nowhere(dir.filePath("no/such/dir.pcap"));
    EXPECT_FALSE(nowhere.IsOpen());
    EXPECT_TRUE(nowhere.Error().contains("dir.pcap")) << nowhere.Error().toStdString();

    // The refusal comes before any write, so the message names the device and not the lack of
    // space that a write to /dev/full reports.
    PcapWriter full("/dev/full");
    EXPECT_FALSE(full.IsOpen()) << "a device is never replaced";
    EXPECT_EQ(full.Error(), "/dev/full: it is a device");
    EXPECT_FALSE(full.Write(sent, 0));
}

// The one writer with its low-level write failing as a full disk fails it: after `goodBytes`.
class FailingWrites : public ::testing::Test {
protected:
    // Passed to SetWriteCall() as a plain function pointer, so it is static and takes its budget
    // from gGood. A call larger than the budget is cut short: 10000 bytes with 3 left writes 3,
    // and the next call fails with ENOSPC.
    static ssize_t Write(int fd, const void* data, size_t size) {
        if (gGood == 0) {
            errno = ENOSPC;
            return -1;
        }
        const size_t n = std::min(size, gGood);
        gGood -= n;
        return ::write(fd, data, n);
    }
    void FailAfter(size_t goodBytes) {
        gGood = goodBytes;
        SetWriteCall(&Write);
    }
    // The replaced call outlives the test object, so it is removed here; otherwise later saves in
    // this process would still run out of space.
    void TearDown() override { SetWriteCall(nullptr); }
    QString File(const QString& name) const { return FDir.filePath(name); }
    QByteArray Read(const QString& name) const {
        QFile f(File(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    // Every file of the directory: a temporary one left behind shows here.
    QStringList Entries() const {
        return QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    // Writes through QFile and so does not pass through the replaced write call or use up its
    // budget.
    void Put(const QString& name, const QByteArray& content) const {
        QFile f(File(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    static inline size_t gGood = 0;
    QTemporaryDir FDir;
};

TEST_F(FailingWrites, AFailedWriteKeepsTheOldFileRemovesTheTemporaryOneAndSaysWhy) {
    Put("site.json", "the good report");
    for (const size_t good : {size_t(0), size_t(3)}) { // at once, and after a short write
        SCOPED_TRACE(good);
        FailAfter(good);
        EXPECT_EQ(SaveFile(File("site.json"), QByteArray(10000, 'x')),
                  File("site.json") + ": No space left on device");
        EXPECT_EQ(Read("site.json"), "the good report");
        EXPECT_EQ(Entries(), QStringList{"site.json"});
    }
    SetWriteCall(nullptr);
    EXPECT_EQ(SaveFile(File("site.json"), "new"), "");
    EXPECT_EQ(Read("site.json"), "new");
    EXPECT_EQ(Entries(), QStringList{"site.json"});
}

// What each sync of the one writer saw: the synced file's content and the target's then.
struct SeenSync {
    QByteArray synced, target;
};

TEST_F(FailingWrites, TheNewFileIsOnTheDiskWholeBeforeItTakesTheOldOnesName) {
    // sync is passed as a plain function pointer, which a lambda can only become without captures.
    // Static variables can be used without capturing them, but they outlast the test, so seen is
    // cleared and target set on entry.
    static std::vector<SeenSync> seen;
    static QString target;
    static int failWith = 0;
    seen.clear();
    target = File("site.json");
    const auto sync = [](int fd) -> int {
        // On Linux /proc/self/fd/N is a link to the file open as N, which gives the name of the
        // file being synced from its descriptor alone.
        const QString name = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
        // A sync of a directory passes through unrecorded, so seen counts synced files alone.
        if (QFileInfo(name).isFile()) {
            // Both files are read by name at the moment of the sync: the new one has to be
            // complete and the target still old. Were the rename done first, the target would
            // already hold the new report.
            QFile synced(name), now(target);
            synced.open(QIODevice::ReadOnly);
            now.open(QIODevice::ReadOnly);
            seen.push_back({synced.readAll(), now.readAll()});
            if (failWith != 0) {
                errno = failWith;
                return -1;
            }
        }
        return ::fsync(fd);
    };
    SetSyncCall(sync);
    // TearDown() resets just the write call. The guard resets the sync call even when an ASSERT
    // leaves the test early.
    const auto restore = qScopeGuard([] { SetSyncCall(nullptr); });
    Put("site.json", "the old report");
    const QByteArray report(10000, 'n');
    ASSERT_EQ(SaveFile(File("site.json"), report), "");
    ASSERT_EQ(seen.size(), 1u) << "the new file is synced once";
    EXPECT_EQ(seen[0].synced, report) << "whole";
    EXPECT_EQ(seen[0].target, "the old report") << "before the rename";
    EXPECT_EQ(Read("site.json"), report);

    // A sync that fails (the disk went away) keeps the old file.
    failWith = EIO;
    EXPECT_EQ(SaveFile(File("site.json"), "lost"), File("site.json") + ": Input/output error");
    failWith = 0;
    EXPECT_EQ(Read("site.json"), report);
    EXPECT_EQ(Entries(), QStringList{"site.json"});
}

TEST_F(FailingWrites, ANewFileTakesTheUmasksModeAndAReplacedOneKeepsItsOwn) {
    // 0666 less the mask 027 is 0640: no write for the group, nothing for others. The mask belongs
    // to the whole process, so the old value is put back at the end.
    const mode_t mask = ::umask(027);
    EXPECT_EQ(SaveFile(File("new.json"), "{}"), "");
    // Qt reports the owner's rights in separate Owner and User flags. The mask 0x0777 keeps User,
    // Group and Other.
    EXPECT_EQ(QFileInfo(File("new.json")).permissions() & 0x0777,
              QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup)
        << "0640, not the temporary file's 0600";
    Put("own.json", "old");
    ASSERT_TRUE(QFile::setPermissions(File("own.json"), QFile::ReadUser | QFile::WriteUser));
    EXPECT_EQ(SaveFile(File("own.json"), "new"), "");
    EXPECT_EQ(QFileInfo(File("own.json")).permissions() & 0x0777,
              QFile::ReadUser | QFile::WriteUser);
    ::umask(mask);
}

TEST_F(FailingWrites, ACaptureThatFailsMidwayKeepsTheOldCapture) {
    Put("c.pcap", "the good capture");
    TrafficEvent e;
    e.bytes = "\xA3\xA4\x00\x01\x88\x00\x00\x89\xE3\xE4";
    FailAfter(100); // the header and a few packets
    PcapWriter writer(File("c.pcap"));
    EXPECT_TRUE(writer.IsOpen());
    int written = 0;
    // Write() returns false at the packet that no longer fits, which ends the loop. The budget of
    // 100 covers the 24-byte pcap header and leaves room for some packets but not for ten, since
    // each has a 16-byte record header of its own.
    for (int i = 0; i < 10 && writer.Write(e); ++i)
        ++written;
    EXPECT_GT(written, 0);
    EXPECT_LT(written, 10);
    EXPECT_EQ(writer.Error(), File("c.pcap") + ": No space left on device");
    EXPECT_FALSE(writer.Write(e)) << "later packets are dropped";
    // Close() repeats the earlier error and does not put the capture in place, so the old file
    // survives even though part of the new one was written.
    EXPECT_EQ(writer.Close(), File("c.pcap") + ": No space left on device");
    EXPECT_EQ(Read("c.pcap"), "the good capture");
    EXPECT_EQ(Entries(), QStringList{"c.pcap"});
}

TEST_F(FailingWrites, ATargetThatIsALinkADirectoryOrADeviceIsNeverWrittenThrough) {
    Put("data.json", "kept");
    ASSERT_TRUE(QFile::link(File("data.json"), File("link.json")));
    ASSERT_TRUE(QDir(FDir.path()).mkdir("folder.json"));
    const struct {
        QString path;
        QString why;
    } cases[] = {
        {File("link.json"), "it is a symbolic link"},
        {File("folder.json"), "it is a directory"},
        {"/dev/null", "it is a device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QString error = SaveFile(c.path, "overwritten");
        EXPECT_TRUE(error.startsWith(c.path + ": " + c.why)) << error.toStdString();
    }
    EXPECT_EQ(Read("data.json"), "kept") << "the link's target is untouched";
    // Replacing by rename would turn the link into a plain file even with its target untouched, so
    // the link itself is checked as well.
    EXPECT_TRUE(QFileInfo(File("link.json")).isSymLink());
}

TEST(FullDisk, SavesAndCapturesOnAFullFileSystemFailAndKeepTheOldFiles) {
    FullDisk disk;
    if (!disk.Skip().isEmpty())
        GTEST_SKIP() << disk.Skip().toStdString();
    ASSERT_TRUE(disk.Put("p.json", "the good profile") && disk.Put("c.pcap", "the good capture"));
    EXPECT_EQ(SaveFile(disk.File("p.json"), QByteArray(8000, 'x')),
              disk.File("p.json") + ": No space left on device");
    PcapWriter capture(disk.File("c.pcap"));
    TrafficEvent e;
    e.bytes = Bytes(1000, 'x');
    // 20 packets of 1000 bytes outgrow the space that is left, and Close() reports the failure
    // whichever Write() met it.
    for (int i = 0; i < 20; ++i)
        capture.Write(e);
    EXPECT_EQ(capture.Close(), disk.File("c.pcap") + ": No space left on device");
    for (const auto& [name, content] :
         {std::pair{"p.json", "the good profile"}, std::pair{"c.pcap", "the good capture"}}) {
        QFile f(disk.File(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), content) << name;
    }
    EXPECT_EQ(QDir(disk.File("")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{".filler", "c.pcap", "p.json"}))
        << "no temporary file is left";
}

TEST(ScanPacer, TheLimitFollowsTheLineAndTheSlowestReaderWithinTheProtocols) {
    const ScanPacer serial(ReaderBus::kSerialByteUs, std::nullopt);
    // A byte in 8N2 takes 11 bits, about 1.146 ms at 9600 baud, so 20 bytes need 22.9 ms, rounded
    // up to 23.
    EXPECT_EQ(serial.LineNeedMs(), 23u) << "20 bytes at 9600 baud 8N2";
    EXPECT_EQ(serial.LimitMs(), ScanPacer::kFirstLimitMs) << "nothing answered yet";
    // 24 * 1.5 is 36, and 80 * 1.5 is 120 whatever the order of the replies. For 5 ms the product
    // 7.5 is below the floor of 23 + 10, so the limit is 33. 900 would give 1350 and is capped.
    const struct {
        uint32_t lineByteUs;
        std::vector<double> rtts;
        uint32_t limit;
    } cases[] = {
        {0, {0.4}, ScanPacer::kMarginMs},       // loopback: the margin is the floor
        {ReaderBus::kSerialByteUs, {24.0}, 36}, // 1.5 times the round trip
        {ReaderBus::kSerialByteUs, {5.0}, 33},  // never below the line's need and margin
        {0, {30.0, 80.0, 20.0}, 120},           // the slowest reader counts
        {0, {900.0}, kProtocolProbeMs},         // never above the protocol's limit
    };
    for (const auto& c : cases) {
        ScanPacer p(c.lineByteUs, std::nullopt);
        for (double rtt : c.rtts)
            p.Answered(rtt);
        EXPECT_EQ(p.LimitMs(), c.limit) << c.rtts.back();
    }
    ScanPacer fixed(0, 40u);
    fixed.Answered(300.0);
    EXPECT_EQ(fixed.LimitMs(), 40u) << "the user's own limit stands";
    EXPECT_EQ(fixed.Wait().limitMs, 40u);
    EXPECT_EQ(fixed.Wait().byteUs, kReaderLineByteUs) << "a begun reply is waited for to its end";
}

TEST(ScanPacer, OnASerialLineAProbeWaitsUntilAReplyCouldHaveBegun) {
    ScanPacer p(ReaderBus::kSerialByteUs, std::nullopt);
    // 11 bytes at 9600 8N2 (12.6 ms), the least turnaround and the margin.
    EXPECT_EQ(p.Wait().limitMs, 16u);
    EXPECT_EQ(p.Wait().marginMs, 6u) << "three byte times and the margin";
    EXPECT_EQ(p.Wait().byteUs, ReaderBus::kSerialByteUs)
        << "a reply that has begun may take its time";
    EXPECT_TRUE(p.Shortened());
    p.Answered(23.4); // a reader that turns around at once
    EXPECT_EQ(p.Wait().limitMs, 16u);
    // One late reply alone changes nothing. The second late one counts, and the limit then fits
    // its 43 ms and not the 323 before it.
    p.AnsweredLate(323.0); // the odd slow one, found on its second probe, slows nothing
    EXPECT_EQ(p.Wait().limitMs, 16u);
    p.AnsweredLate(43.0); // 20 ms to turn around: the readers of this bus may all be so
    EXPECT_EQ(p.Wait().limitMs, 45u);
    // 20 ms more round trip raises the limit by 30, from 45 to 75: the turnaround counts 1.5 times
    // here as well.
    p.Answered(63.0); // 40 ms
    EXPECT_EQ(p.Wait().limitMs, 75u);

    // With a line byte time of 0 no line time is added, and a reply after 0.4 ms leaves the margin
    // as the limit.
    ScanPacer network(0, std::nullopt);
    network.Answered(0.4);
    EXPECT_EQ(network.Wait().limitMs, ScanPacer::kMarginMs);
    EXPECT_EQ(network.Wait().byteUs, kReaderLineByteUs) << "the readers' line behind a converter";
}
