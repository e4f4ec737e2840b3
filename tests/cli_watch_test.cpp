// zelctl health --watch against zel-sim, both as processes: the counters move with the line's
// faults and each loss carries a margin that holds the true one, --count ends it by itself,
// Ctrl-C ends it with a summary, and a terminal gets its table redrawn in place.
#include "CliHarness.h"
#include "PtyPair.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <csignal>

namespace {

constexpr const char* kLimit = "--timeout=60"; // the simulated replies come at once

QStringList Watch(const QString& bus, const QString& readers, const QStringList& more = {}) {
    return QStringList{"health", "--watch", "-p", bus, "-a", readers, kLimit, "--interval", "100"} +
           more;
}

// One object a line.
std::vector<QJsonObject> Lines(const QString& out) {
    std::vector<QJsonObject> lines;
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts))
        lines.push_back(QJsonDocument::fromJson(line.toUtf8()).object());
    return lines;
}

QJsonObject ReaderIn(const QJsonObject& tick, int reader) {
    for (const QJsonValue& v : tick.value("readers").toArray())
        if (v.toObject().value("reader").toInt() == reader)
            return v.toObject();
    return {};
}

} // namespace

TEST(CliWatch, EachFaultMovesItsOwnCounterAndTheLossMarginHoldsTheTrueLoss) {
    constexpr int kRounds = 40;
    SimServer sim({"--tcp", "127.0.0.1:0", "--reader", "1-4", "--fault", "2:loss=0.5", "--fault",
                   "3:garbage=0102", "--fault", "4:badsum"});
    ASSERT_TRUE(sim.ok());
    const CliResult r =
        Zelctl(Watch(sim.Tcp(), "1-4", {"--count", QString::number(kRounds), "--format", "json"}));
    ASSERT_EQ(r.code, 1) << r.err.toStdString(); // readers 2 and 4 lose replies
    const std::vector<QJsonObject> ticks = Lines(r.out);
    ASSERT_EQ(ticks.size(), static_cast<size_t>(kRounds));
    const QJsonObject last = ticks.back();
    EXPECT_EQ(last.value("round").toInt(), kRounds);
    const struct {
        int reader;
        double truePct; // the loss the line really has
        bool garbled, badSums;
    } cases[] = {
        {1, 0, false, false},
        {2, 50, false, false},
        {3, 0, true, false},   // bytes before each reply: every turn garbled, none lost
        {4, 100, false, true}, // every reply refused for its checksum
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reader);
        const QJsonObject o = ReaderIn(last, c.reader);
        EXPECT_EQ(o.value("sent").toInt(), kRounds);
        EXPECT_EQ(o.value("answered").toInt() + o.value("lost").toInt(), kRounds);
        const double low = o.value("lost_pct_low").toDouble();
        const double high = o.value("lost_pct_high").toDouble();
        EXPECT_LE(low, c.truePct);
        EXPECT_GE(high, c.truePct);
        EXPECT_LT(high - low, 35); // 40 rounds narrow it down
        EXPECT_EQ(o.value("garbled").toInt(), c.garbled ? kRounds : 0);
        EXPECT_EQ(o.value("bad_checksum").toInt() > 0, c.badSums);
        EXPECT_EQ(o.value("rtt_ms").toObject().value("median").isNull(), c.truePct == 100);
    }
    // 50 % shown with its margin, not a bare figure.
    const double lossy = ReaderIn(last, 2).value("lost_pct").toDouble();
    EXPECT_GT(lossy, 20);
    EXPECT_LT(lossy, 80);
    // The counters run: every round carries what the rounds so far measured.
    for (size_t i = 0; i < ticks.size(); ++i)
        EXPECT_EQ(ReaderIn(ticks[i], 1).value("sent").toInt(), static_cast<int>(i) + 1);
}

TEST(CliWatch, CountStopsItByItselfAfterThatManyRoundsEachAProbeAReader) {
    SimServer sim({"--tcp", "127.0.0.1:0", "--reader", "1-2"});
    ASSERT_TRUE(sim.ok());
    sim.Clear();
    const CliResult r = Zelctl(Watch(sim.Tcp(), "1-2", {"--count", "3", "--format", "jsonl"}));
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    const std::vector<QJsonObject> ticks = Lines(r.out);
    ASSERT_EQ(ticks.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ticks[static_cast<size_t>(i)].value("round").toInt(), i + 1);
    EXPECT_EQ(sim.Count("reader 1:"), 3);
    EXPECT_EQ(sim.Count("reader 2:"), 3);
    // The rounds are an interval apart: the third begins two intervals after the first.
    EXPECT_GE(ticks.back().value("elapsed_s").toDouble(), 0.2);
    EXPECT_TRUE(r.err.contains("watch: 3 round(s) of 2 reader(s)")) << r.err.toStdString();
}

TEST(CliWatch, CtrlCStopsItWithASummaryAndExit130) {
    SimServer sim({"--tcp", "127.0.0.1:0", "--reader", "1-2", "--fault", "2:loss=0.5"});
    ASSERT_TRUE(sim.ok());
    QProcess p;
    p.start(ZELCTL_PATH, Watch(sim.Tcp(), "1-2", {"--format", "json"}));
    ASSERT_TRUE(zel::test::WaitFor([&] { return sim.Count("reader 1:") >= 4; }, 10000, 20));
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(5000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 130);
    const std::vector<QJsonObject> ticks = Lines(QString::fromUtf8(p.readAllStandardOutput()));
    ASSERT_GE(ticks.size(), 3u);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(err.contains("before Ctrl-C")) << err.toStdString();
    const int sent = ReaderIn(ticks.back(), 1).value("sent").toInt();
    // The summary names each reader with the counters of the last round.
    EXPECT_TRUE(
        err.contains(QStringLiteral("reader 001: sent %1, answered %1, lost 0.0 %").arg(sent)))
        << err.toStdString();
    EXPECT_TRUE(err.contains("reader 002: sent")) << err.toStdString();
}

TEST(CliWatch, OffATerminalItPrintsALineARoundThenTheTableAndOnOneRedrawsItInPlace) {
    SimServer sim({"--tcp", "127.0.0.1:0", "--reader", "1"});
    ASSERT_TRUE(sim.ok());
    const CliResult piped = Zelctl(Watch(sim.Tcp(), "1", {"--count", "2", "--format", "table"}));
    EXPECT_EQ(piped.code, 0) << piped.err.toStdString();
    const QStringList lines = piped.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4); // two rounds, the title and the reader's row
    EXPECT_TRUE(lines[0].startsWith(sim.Tcp() + ": round 1, ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("reader 001: sent 2, answered 2, lost 0.0 % (0.0"))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("BUS")) << lines[2].toStdString();
    EXPECT_FALSE(piped.out.contains('\x1b'));

    PtyPair terminal;
    ASSERT_TRUE(terminal.ok());
    QProcess p;
    p.setStandardOutputFile(QString::fromStdString(terminal.path()));
    p.start(ZELCTL_PATH, Watch(sim.Tcp(), "1", {"--count", "3"}));
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0);
    const QString shown = QString::fromUtf8(terminal.Read(4096, 1000));
    // The table of two lines drawn three times, the later two over the one before.
    EXPECT_EQ(shown.count("BUS"), 3) << shown.toStdString();
    EXPECT_EQ(shown.count("\x1b[2F"), 2) << shown.toStdString();
}

TEST(CliWatch, ItsOptionsAreCheckedBeforeAnyBusIsOpened) {
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"--interval", "500"}, "--interval and --count go with --watch"},
        {{"--count", "5"}, "--interval and --count go with --watch"},
        {{"--watch", "--rounds", "5"}, "--watch probes until stopped"},
        {{"--watch", "--read"}, "--watch probes until stopped"},
        {{"--watch", "--format", "csv"}, "not csv"},
        {{"--watch", "--interval", "50"}, "--interval"},
        {{"--watch", "--count", "0"}, "--count"},
    };
    for (const auto& c : cases) {
        const CliResult r = Zelctl(QStringList{"health", "-p", "127.0.0.1:1", "-a", "1"} + c.args);
        EXPECT_EQ(r.code, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
}
