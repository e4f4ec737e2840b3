// zelctl against readers that misbehave as real buses do: late, repeated and foreign replies,
// short blocks, noise, two readers at one number and a converter that goes away. The simulated
// bus runs in this process, so what each reader really holds is read from the bus itself, never
// through zelctl.
#include "CliHarness.h"
#include "PtyPair.h"
#include "TestSupport.h"
#include "protocol/ParamTable.h"
#include "sim/SimBus.h"

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using namespace zel;
using zel::sim::Faults;
using zel::sim::Model;
using zel::sim::SimBus;
using zel::test::LeWord;

namespace {

// The limit for one probe, in milliseconds. Tests with a reader that answers later than this leave
// the option out or give a limit of their own.
const QString kFast = "--timeout=40";

// Takes the word straight from the simulated reader's block, low byte first. Both pointers are
// used unchecked, so the reader must have been added and the name must be in the parameter table.
uint16_t Setting(SimBus& bus, int reader, const char* name) {
    return LeWord(*bus.Params(reader), FindParam(name)->offset);
}

// Changes the stored block without a request on the bus, so the counts of Requests stay untouched.
// Call it after AddReader for that number.
void SetSetting(SimBus& bus, int reader, const char* name, uint16_t value) {
    zel::test::SetLeWord(*bus.Params(reader), FindParam(name)->offset, value);
}

// In a frame such as A3 A4 00 05 F1 the reader number is byte 3 and the command byte 4. The casts
// matter where char is signed: F1 would otherwise compare as -15 and match no command.
int Requests(SimBus& bus, int reader, uint8_t command) {
    int n = 0;
    for (const Bytes& r : bus.Requests())
        n += static_cast<uint8_t>(r[3]) == reader && static_cast<uint8_t>(r[4]) == command;
    return n;
}

// An unlisted reader gives an empty object, whose values read as empty strings. A comparison with
// a status then fails plainly, and isEmpty() proves that a number was not reported.
QJsonObject RowOf(const CliResult& r, int reader) {
    for (const QJsonValue& v : r.Json().value("readers").toArray())
        if (v.toObject().value("reader").toInt() == reader)
            return v.toObject();
    return {};
}

// A test adds its readers, serves the bus, then runs zelctl against Port(). The bus lives in the
// test's own thread, so it can be inspected between runs without locks.
class Integrity : public ::testing::Test {
protected:
    void SetUp() override { bus.exposureDelayMs = 20; }

    // Port 0 lets the system choose a free port, so Port() has a usable number only after this
    // call.
    void Serve() { ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)); }
    QString Port() const { return QStringLiteral("127.0.0.1:%1").arg(bus.TcpPort()); }

    // zelctl as a process while this thread's event loop serves the bus.
    CliResult Run(const QStringList& args, const std::function<void()>& meanwhile = {}) {
        // The bus answers from this thread, so a plain blocking wait for the process would leave
        // zelctl without replies.
        return RunServing(args, QProcessEnvironment::systemEnvironment(), meanwhile);
    }

    // Wraps a JSON object of settings in the profile's envelope. The file is closed as f leaves
    // scope, so its content is written before the caller starts zelctl. A second call in the same
    // test replaces the first profile.
    QString Profile(const QByteArray& parameters) {
        const QString path = dir.filePath("p.json");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(R"({"format": "zel-profile", "schemaVersion": 1, "parameters": )" + parameters +
                "}");
        return path;
    }

    SimBus bus;
    QTemporaryDir dir;
};

} // namespace

TEST_F(Integrity, AStaleRepeatBeforeTheAcknowledgementNeverPassesAsTheReadBack) {
    // The reader repeats its last reply (the F0 of the plan's read) before acknowledging the
    // write, and stores something else than it was sent.
    bus.AddReader({5, Model::Both, {.wrongStore = 6, .stale = true}});
    Serve();
    const CliResult r = Run({"apply", Profile(R"({"SECURITY_LEVEL": 7})"), "-p", Port(), "-a", "5",
                             kFast, "--yes", "--format", "json"});
    // Exit status 3 reports a read back that differs from what was sent: 7 went out and 6 was
    // stored. The repeated block dates from before the write, so it can serve neither as
    // acknowledgement nor as read back.
    EXPECT_EQ(r.code, 3) << r.err.toStdString();
    EXPECT_EQ(RowOf(r, 5).value("status").toString(), "mismatch");
    EXPECT_EQ(RowOf(r, 5).value("verification").toString(), "mismatch");
    EXPECT_EQ(Setting(bus, 5, "SECURITY_LEVEL"), 6) << "what the reader really holds";
}

TEST_F(Integrity, AnotherReadersAnswerIsNeverWrittenIntoTheAddressedReader) {
    // The 50 ms delay lets reader 9's frame arrive before reader 5's own. It is also why kFast,
    // with its 40 ms, is not given here.
    bus.AddReader({5, Model::Both, {.delayMs = 50}});
    bus.AddReader({9, Model::Both, {.answersFor = 5}}); // answers for 5, under its own number
    // Values that reader 5 does not hold: had zelctl taken reader 9's block as the base of its
    // write, they would turn up in reader 5.
    SetSetting(bus, 9, "EXP_BRIGHTNESS", 999);
    SetSetting(bus, 9, "WIEGAND_SITE_CODE", 1234);
    // A copy, taken before the run, because the write changes the block that Params points to.
    const auto own = *bus.Params(5);
    Serve();
    const CliResult r = Run({"apply", Profile(R"({"SECURITY_LEVEL": 7})"), "-p", Port(), "-a", "5",
                             "--yes", "--format", "json", "-vv"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(RowOf(r, 5).value("verification").toString(), "verified");
    EXPECT_TRUE(r.err.contains(QRegularExpression(R"(<-\s+9\s+ReadParams\s+64\s+late)")))
        << "reader 9's frame shows, as late: " << r.err.toStdString();
    // The whole block is compared, so a foreign word at an offset that no setting names would show
    // as well.
    auto expected = own;
    zel::test::SetLeWord(expected, FindParam("SECURITY_LEVEL")->offset, 7);
    EXPECT_EQ(*bus.Params(5), expected) << "reader 5 holds its own words and the one change";
}

TEST_F(Integrity, ABlockOfAnotherSizeIsRefusedAndNothingIsWritten) {
    // A write sends the full 64 bytes, built on the block just read. Eight bytes are no base for
    // that, so apply has to stop before the write.
    bus.AddReader({5, Model::Both, {.shortBlock = 8}});
    Serve();
    const CliResult read = Run({"read", "-p", Port(), "-a", "5", "--format", "json"});
    EXPECT_EQ(read.code, 1);
    EXPECT_TRUE(read.err.contains("reply of 8 bytes, expected 64")) << read.err.toStdString();
    EXPECT_TRUE(read.Json().value("readers").toArray().isEmpty()) << "no zeros shown as settings";

    const CliResult apply = Run({"apply", Profile(R"({"SECURITY_LEVEL": 7})"), "-p", Port(), "-a",
                                 "5", "--yes", "--format", "json"});
    EXPECT_EQ(apply.code, 1);
    EXPECT_EQ(RowOf(apply, 5).value("status").toString(), "failed");
    EXPECT_EQ(Requests(bus, 5, 0xF1), 0) << "nothing padded, nothing written";
}

TEST_F(Integrity, AReplyAfterTheLimitIsCreditedOnlyToItsOwnNumber) {
    // With a limit of 30 ms and a delay of 45 ms, the answer to the probe of 3 comes about 15 ms
    // into the wait for 4. Crediting it to the number being asked would invent a reader 4.
    bus.AddReader({3, Model::PingT, {.delayMs = 45}});
    Serve();
    const CliResult r = Run(
        {"scan", "-p", Port(), "-a", "1-6", "--model", "t", "--timeout", "30", "--format", "json"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(RowOf(r, 4).isEmpty()) << r.out.toStdString();
    EXPECT_EQ(RowOf(r, 3).value("model").toString(), "KR300T")
        << "its late reply names it, and it is probed again with the protocol's limit";
    EXPECT_EQ(r.Json().value("readers").toArray().size(), 1);
}

TEST_F(Integrity, ADefaultScanFindsEveryReaderTheSlowOneToo) {
    bus.AddReader({2, Model::PingT, {}});
    // This reader is slow and also deaf to the first kind of probe, so the default limit has to
    // outlast 300 ms on the second kind.
    bus.AddReader({7, Model::PingStd, {.delayMs = 300}});
    bus.AddReader({9, Model::Both, {}});
    Serve();
    const CliResult r = Run({"scan", "-p", Port(), "-a", "1-12", "--format", "json"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    QList<int> found;
    for (const QJsonValue& v : r.Json().value("readers").toArray())
        found << v.toObject().value("reader").toInt();
    // Comparing lists fixes the order of the rows and rules out duplicates, not just missing
    // readers.
    EXPECT_EQ(found, (QList<int>{2, 7, 9}));
    EXPECT_EQ(RowOf(r, 7).value("model").toString(), "KR300/KR500");
}

TEST_F(Integrity, NoiseAroundAReplyDoesNotHideTheReader) {
    bus.AddReader({1, Model::Both, {}});
    Serve();
    // A stray byte before the frame, then one after it: the reply must be found by its marks, not
    // by where the received bytes begin or end.
    for (const Faults& noise :
         {Faults{.garbagePrefix = Bytes(1, '\0')}, Faults{.extraSuffix = Bytes(1, '\xFF')}}) {
        bus.SetFaults(1, noise);
        const CliResult r = Run({"scan", "-p", Port(), "-a", "1-2", kFast, "--format", "json"});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(RowOf(r, 1).value("model").toString(), "KR300T");
    }
}

TEST_F(Integrity, RenumberingNeverLeavesTwoReadersAnsweringAtOneNumber) {
    bus.AddReader({5, Model::PingT, {}});
    bus.AddReader({7, Model::PingStd, {}}); // found only by the other probe
    bus.AddReader({12, Model::PingT, {.keepOld = true}});
    Serve();
    // Reader 7 does not answer the probe that --model t selects. The check of the target number
    // must therefore use the other probe too, or two readers would end up at 7.
    const CliResult taken = Run({"renumber", "-p", Port(), "-a", "5", "--to", "7", "--model", "t"});
    EXPECT_EQ(taken.code, 2);
    EXPECT_TRUE(taken.err.contains("reader 7 already answers: not renumbered"))
        << taken.err.toStdString();
    EXPECT_EQ(Requests(bus, 5, 0x35), 0) << "refused before anything was sent";

    // Number 20 is free, so this request does go out. The reader goes on answering at 12, and a
    // look at the new number alone would report success.
    const CliResult both = Run(
        {"renumber", "-p", Port(), "-a", "12", "--to", "20", "--model", "t", "--format", "json"});
    EXPECT_EQ(both.code, 1);
    EXPECT_EQ(RowOf(both, 12).value("status").toString(), "failed");
    EXPECT_TRUE(both.err.contains("still answers at its old number 12")) << both.err.toStdString();
}

TEST_F(Integrity, AConverterThatGoesAwayStopsTheBusAtOnce) {
    // Held by pointer because the bus must be destroyed in the middle of the run, which the
    // fixture's own bus cannot be.
    auto gone = std::make_unique<SimBus>();
    for (int n = 1; n <= 20; ++n)
        gone->AddReader({n, Model::Both, {}});
    ASSERT_TRUE(gone->ListenTcp("127.0.0.1", 0));
    const QString port = QStringLiteral("127.0.0.1:%1").arg(gone->TcpPort());
    // Once the third write has been answered, the next reply takes the connection down and the
    // converter goes away.
    int writes = 0;
    // The condition counts only lines of an F1, since ++writes is skipped for the rest. It lets
    // exactly the third one through: a fourth would make the count 4 and return.
    gone->onLog = [&](const std::string& line) {
        if (line.find(": F1 ") == std::string::npos || ++writes != 3)
            return;
        for (int n = 1; n <= 20; ++n)
            gone->SetFaults(n, {.dropAfter = 0});
        // This runs inside a call made by the bus itself, so destroying it here would pull the
        // object from under its own code. The timer puts that off until the event loop is back in
        // control.
        QTimer::singleShot(0, [&gone] { gone.reset(); });
    };
    const CliResult r = Run({"apply", Profile(R"({"SECURITY_LEVEL": 7})"), "-p", port, "-a", "1-20",
                             kFast, "--yes", "--format", "json"});
    EXPECT_EQ(r.code, 5) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("connection lost")) << r.err.toStdString();
    int written = 0, notDone = 0;
    for (const QJsonValue& v : r.Json().value("readers").toArray()) {
        const QString status = v.toObject().value("status").toString();
        written += status == "written";
        notDone += status == "not done";
        EXPECT_NE(status, "absent") << "a reader behind a lost link is not absent";
    }
    // The first two writes were read back before the link fell. The third was answered but its
    // read back is cut off, so it cannot be relied on to count as written.
    EXPECT_GE(written, 2);
    EXPECT_GT(notDone, 10);
    const QJsonObject summary = r.Json().value("summary").toObject();
    EXPECT_EQ(summary.value("not done").toInt(), notDone);
}

TEST_F(Integrity, AScanWhoseLinkDropsSaysSoInsteadOfReportingWhatItFound) {
    auto gone = std::make_unique<SimBus>();
    gone->AddReader({1, Model::Both, {}});
    ASSERT_TRUE(gone->ListenTcp("127.0.0.1", 0));
    const QString port = QStringLiteral("127.0.0.1:%1").arg(gone->TcpPort());
    // The callback can run again after the reset, so gone is tested before it is used. Finding
    // reader 1 earlier in the range must not turn the lost link into exit status 0.
    const CliResult r = Run({"scan", "-p", port, "-a", "all", kFast, "--format", "json"}, [&] {
        if (gone && gone->Requests().size() > 40)
            gone.reset();
    });
    EXPECT_EQ(r.code, 5) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("connection lost")) << r.err.toStdString();
}

TEST_F(Integrity, MarksInsideABlockNeverEndItsReplyOnASerialLine) {
    bus.AddReader({5, Model::Both, {}});
    // 58595 is E4E3 in hexadecimal and is stored low byte first, so the block contains E3 E4, the
    // marks that end a frame. The receiver has to go by the length in the header instead.
    SetSetting(bus, 5, "WIEGAND_FORMAT", 58595); // the bytes E3 E4
    // With line timing the reply trickles in, so a read may stop just after the inner E3 E4. Three
    // rounds give the splits a chance to fall differently.
    bus.SetLineTiming(true);
    ASSERT_TRUE(bus.OpenPty());
    const QString pty = QString::fromStdString(bus.PtyPath());
    for (int round = 0; round < 3; ++round) {
        const CliResult r = Run({"read", "-p", pty, "-a", "5", "--format", "json"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(RowOf(r, 5).value("parameters").toObject().value("WIEGAND_FORMAT").toInt(),
                  58595);
    }
    // WIEGAND_FORMAT still holds the marks, so they now occur twice in the block, in the request
    // as well as in the read back.
    const CliResult w = Run({"write", "-p", pty, "-a", "5", "--advanced", "--set",
                             "WIEGAND_SITE_CODE=58595", "--format", "json"});
    EXPECT_EQ(w.code, 0) << w.err.toStdString();
    EXPECT_EQ(Setting(bus, 5, "WIEGAND_SITE_CODE"), 58595);
}
