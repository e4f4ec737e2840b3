// zelctl against readers whose replies come at a line's pace, stall halfway or lose a probe:
// a reply that has begun is never cut into an absent reader, under the user's short limit or
// the scan's own, and an unanswered probe never names another model. The simulated bus runs
// in this process, so each reader's fault can change between requests.
#include "CliHarness.h"
#include "protocol/ReaderCommands.h"
#include "sim/SimBus.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

using namespace zel;
using zel::sim::Faults;
using zel::sim::Model;
using zel::sim::SimBus;

namespace {

constexpr uint32_t kLineByteUs = 1146; // 9600 baud 8N2, as a converter passes it on
const QString kShort = "--timeout=8";  // shorter than a reply of ten bytes at that pace
// Long enough for a stalled reply's first bytes to come in time on a busy machine.
const QString kStallLimit = "--timeout=40";

int Requests(SimBus& bus, int reader, uint8_t command) {
    int n = 0;
    for (const Bytes& r : bus.Requests())
        n += static_cast<uint8_t>(r[3]) == reader && static_cast<uint8_t>(r[4]) == command;
    return n;
}

QJsonObject RowOf(const QJsonArray& rows, int reader) {
    for (const QJsonValue& v : rows)
        if (v.toObject().value("reader").toInt() == reader)
            return v.toObject();
    return {};
}

class PacedReplies : public ::testing::Test {
protected:
    void SetUp() override {
        for (int n = 1; n <= 3; ++n)
            bus.AddReader({n, Model::Both, {}});
        ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0));
        QFile f(Profile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"format": "zel-profile", "schemaVersion": 1,
                    "parameters": {"SECURITY_LEVEL": 6}})");
    }

    QString Port() const { return QStringLiteral("127.0.0.1:%1").arg(bus.TcpPort()); }
    QString Profile() const { return dir.filePath("p.json"); }
    QString Backup() const { return dir.filePath("backup.json"); }

    // Each command that probes, over readers 1-3, as JSON.
    std::vector<std::pair<const char*, QStringList>> Commands() const {
        const QStringList on{"-p", Port(), "-a", "1-3", "--format", "json"};
        return {
            {"scan", QStringList{"scan"} + on},
            {"read", QStringList{"read"} + on},
            {"backup", QStringList{"backup", "-o", Backup()} + on},
            {"apply", QStringList{"apply", Profile(), "--dry-run"} + on},
            {"health", QStringList{"health", "--rounds", "2"} + on},
        };
    }

    CliResult Run(const QStringList& args) { return RunServing(args); }

    SimBus bus;
    QTemporaryDir dir;
};

// The row of reader 2 a command shows; health's rows are the document itself.
QJsonObject ReaderRow(const char* command, const CliResult& r) {
    const QJsonArray rows = std::string(command) == "health"
                                ? QJsonDocument::fromJson(r.out.toUtf8()).array()
                                : r.Json().value("readers").toArray();
    return RowOf(rows, 2);
}

// Reader 2 as the command found it: answering, read, planned or counted.
bool Found(const char* command, const QJsonObject& row) {
    const std::string c = command;
    if (c == "backup")
        return row.value("status").toString() == "read";
    if (c == "apply")
        return row.value("status").toString() == "differs";
    if (c == "health")
        return row.value("answered").toInt() == 2;
    return row.value("model").toString() == "KR300T";
}

bool BackupHolds(const QString& path, int reader) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QJsonArray readers =
        QJsonDocument::fromJson(f.readAll()).object().value("readers").toArray();
    return !RowOf(readers, reader).isEmpty();
}

} // namespace

TEST_F(PacedReplies, AReplyThatBeginsAtOnceAndComesAtTheLinesPaceFindsItsReaderInEveryCommand) {
    const struct {
        const char* name;
        Faults faults;
        bool slow; // than the other readers, for health
    } replies[] = {
        {"byte by byte at 9600 8N2", {.paceUs = kLineByteUs}, false},
        {"spread over 120 ms", {.splitChunk = 1, .splitGapMs = 13}, true},
    };
    for (const auto& reply : replies) {
        bus.SetFaults(2, reply.faults);
        for (const QString& limit : {kShort, QString()}) {
            for (const auto& [command, args] : Commands()) {
                SCOPED_TRACE(std::string(reply.name) + ", " + command + " " + limit.toStdString());
                QFile::remove(Backup());
                const CliResult r = Run(limit.isEmpty() ? args : args + QStringList{limit});
                // health finds it, and calls marginal (1) a reader slower than the others or
                // one whose replies end near or past the limit given
                const bool marginal = reply.slow || !limit.isEmpty();
                EXPECT_EQ(r.code, std::string(command) == "health" && marginal ? 1 : 0)
                    << r.err.toStdString();
                EXPECT_TRUE(Found(command, ReaderRow(command, r))) << r.out.toStdString();
                if (std::string(command) == "backup") {
                    EXPECT_TRUE(BackupHolds(Backup(), 2)) << "the reader is in the file";
                }
            }
        }
    }
}

// The first reply to 88 stops after its first bytes and the rest comes long after: cut, it
// names its reader, by its frame's number or by the number asked when only the header came,
// and that reader is asked again with the protocol's own limit once the line is free.
TEST_F(PacedReplies, ABegunReplyThatStallsIsAskedAgainWithTheProtocolsLimit) {
    bool stalled = false;
    bus.onLog = [&](const std::string& line) {
        if (!stalled && line.find("reader 2: 88") != std::string::npos) {
            stalled = true; // this reply keeps its fault, the next ones come whole
            bus.SetFaults(2, {});
        }
    };
    const struct {
        int chunk;
        uint32_t gapMs;
        QString limit;
        bool endsInTime; // within the protocol's limit: nothing is sent over its tail
    } stalls[] = {
        {2, 200, kStallLimit, false}, // only the header: no number in yet
        {4, 200, kStallLimit, true},
        {4, 600, QString(), false}, // cut at the protocol's own limit
    };
    for (const auto& stall : stalls) {
        for (const auto& [command, args] : Commands()) {
            if (std::string(command) == "health")
                continue; // a stalled reply is late there, and judged so
            SCOPED_TRACE(std::to_string(stall.chunk) + " bytes first, " +
                         std::to_string(stall.gapMs) + " ms, " + command + " " +
                         stall.limit.toStdString());
            stalled = false;
            bus.SetFaults(2, {.splitChunk = stall.chunk, .splitGapMs = stall.gapMs});
            bus.ClearRequests();
            const QStringList traced = args + QStringList{"-vv"};
            const CliResult r =
                Run(stall.limit.isEmpty() ? traced : traced + QStringList{stall.limit});
            ASSERT_TRUE(stalled);
            EXPECT_EQ(r.code, 0) << r.err.toStdString();
            EXPECT_TRUE(Found(command, ReaderRow(command, r))) << r.out.toStdString();
            EXPECT_GE(Requests(bus, 2, reader::cmdPingT), 2) << "asked again";
            EXPECT_EQ(Requests(bus, 2, reader::cmdPing), 0)
                << "no other probe over a reply on its way";
            if (stall.endsInTime) {
                EXPECT_FALSE(r.err.contains("stray")) << r.err.toStdString();
            }
        }
    }
}

// The reader answers both probes; its first 88 is lost on the line. Then 49 answers, and 88
// asked again answers in time (TCP), or late under a limit shorter than the line needs (a
// serial line at 9600 8N2, or a reply 10 ms late): heard either way, it names the model.
TEST_F(PacedReplies, AnUnanswered88IsNoEvidenceOfTheOtherModel) {
    ASSERT_TRUE(bus.OpenPty()) << bus.ErrorText();
    bus.SetLineTiming(true);
    std::vector<Faults> sequence; // reader 2's next replies, each request takes one
    bus.onLog = [&](const std::string& line) {
        if (line.find("reader 2: ") != std::string::npos && !sequence.empty()) {
            sequence.erase(sequence.begin());
            bus.SetFaults(2, sequence.empty() ? Faults{} : sequence.front());
        }
    };
    const QString pty = QString::fromStdString(bus.PtyPath());
    const struct {
        QString line, limit;
        std::vector<Faults> replies;
    } cases[] = {
        {Port(), "--timeout=100", {{.silent = true}}},
        {pty, kShort, {{.silent = true}}},
        {Port(), kShort, {{.silent = true}, {}, {.delayMs = 10}}},
    };
    for (const auto& c : cases) {
        for (auto [command, args] : Commands()) {
            if (std::string(command) == "health")
                continue; // counts the loss, names no model
            SCOPED_TRACE(std::string(command) + " " + c.limit.toStdString() + " " +
                         std::to_string(c.replies.size()));
            args[args.indexOf(Port())] = c.line;
            sequence = c.replies;
            bus.SetFaults(2, sequence.front());
            const CliResult r = Run(args + QStringList{c.limit});
            ASSERT_TRUE(sequence.empty());
            EXPECT_EQ(r.code, 0) << r.err.toStdString();
            EXPECT_EQ(ReaderRow(command, r).value("model").toString(), "KR300T")
                << r.out.toStdString();
        }
    }
}

// On a serial line at 9600 8N2 no reply can even begin within 8 ms: the request alone takes
// longer. Every reader answers late, each is found all the same, and by its own model: the late
// reply to 88 tells it, not the 49 that answered in time.
TEST(PacedLine, UnderALimitShorterThanTheLineEveryReaderIsFoundWithItsModel) {
    SimServer sim({"--pty", "--line-timing", "--reader", "1-3"});
    ASSERT_TRUE(sim.ok());
    QTemporaryDir dir;
    const QString backup = dir.filePath("backup.json");
    QFile profile(dir.filePath("p.json"));
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    profile.write(R"({"format": "zel-profile", "schemaVersion": 1,
                     "parameters": {"SECURITY_LEVEL": 6}})");
    profile.close();
    const QStringList on{"-p", sim.Pty(), "-a", "1-3", "--format", "json", kShort};
    const std::pair<const char*, QStringList> commands[] = {
        {"scan", QStringList{"scan"} + on},
        {"read", QStringList{"read"} + on},
        {"backup", QStringList{"backup", "-o", backup} + on},
        {"apply", QStringList{"apply", profile.fileName(), "--dry-run"} + on},
    };
    for (const auto& [command, args] : commands) {
        SCOPED_TRACE(command);
        const CliResult r = Zelctl(args);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        const QJsonArray rows = r.Json().value("readers").toArray();
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(RowOf(rows, n).value("model").toString(), "KR300T")
                << n << ": " << r.out.toStdString();
    }
    EXPECT_TRUE(BackupHolds(backup, 2));
}
