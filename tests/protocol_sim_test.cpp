// The real reader object against the simulated bus, over loopback TCP and a pseudo-terminal.
#include "TempDir.h"
#include "TestSupport.h"
#include "comm/EventPump.h"
#include "comm/TickCount.h"
#include "protocol/Frame.h"
#include "protocol/TZEL.h"
#include "sim/SimBus.h"
#include "sim/SimReader.h"

#include <QNetworkDatagram>
#include <QProcess>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using namespace zel;
using zel::test::Hex;
using namespace zel::sim;

namespace {

// SetUp passes this to the bus as its exposure delay, which keeps the auto-exposure test short.
constexpr uint32_t kExposureMs = 30;
constexpr int kProcessLimitMs = 5000;
const char* const kComVar = "ZEL_COM7";
// The 7 selects COM7, which the tool looks up in ZEL_COM7. The rest, 9600 8N2, is the line the
// simulated readers hold, so this link also works with line timing on.
const char* const kComLink = "RS232,7,9600,8,2";

// Cuts kPayloadAt bytes off the front and leaves out the checksum and trailer at the end: a
// 12-byte request gives 2 payload bytes. The argument must be a whole frame, because a size below
// kOverhead would wrap around.
Bytes PayloadOf(const Bytes& frameBytes) {
    return frameBytes.substr(frame::kPayloadAt, frameBytes.size() - frame::kOverhead);
}

std::string TempLinkPath(const char* name) {
    return TestTempPath(name);
}

// Gives each test a fresh bus with reader 1 on it and a tool that is not yet connected. Faults,
// line timing and logging can therefore be set before ConnectTcp or ConnectPty opens the way
// between them.
class ToolAgainstSim : public ::testing::Test {
protected:
    void SetUp() override {
        bus.exposureDelayMs = kExposureMs;
        bus.AddReader({1, Model::Both, {}});
    }
    // The environment belongs to the whole process, so a path left here would send a later test's
    // COM7 to a pseudo-terminal that is gone.
    void TearDown() override { ::unsetenv(kComVar); }

    // Port 0 lets the system choose a free port, and TcpPort() then tells which, so parallel runs
    // do not collide. `waitFactor` multiplies the tool's time limits.
    void ConnectTcp(int waitFactor = 1) {
        ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
        ASSERT_GT(zel.OpenLink("TCP,127.0.0.1," + std::to_string(bus.TcpPort()), waitFactor), 0);
    }
    // With a link name, COM7 is set to the link and not to the pseudo-terminal behind it. The tool
    // then finds the new terminal after the bus has replaced the old one.
    void ConnectPty(const std::string& link = {}) {
        ASSERT_TRUE(bus.OpenPty(link)) << bus.ErrorText();
        ::setenv(kComVar, link.empty() ? bus.PtyPath().c_str() : link.c_str(), 1);
        ASSERT_GT(zel.OpenLink(kComLink, 1), 0) << "error " << zel.FLastError;
    }
    // A command other than cmdPingT is sent as the standard probe, so the tables may hold only the
    // two probe commands.
    bool Ping(uint8_t command, uint8_t reader) {
        return command == reader::cmdPingT ? zel.PingT(reader) : zel.PingStd(reader);
    }

    SimBus bus;
    TZEL zel; // destroyed before the bus
};

} // namespace

TEST_F(ToolAgainstSim, ProbesFindEachReaderByItsModelGroup) {
    // Reader 2 knows one probe, reader 3 the other, and reader 1 from SetUp both. Number 9 is on
    // no reader. The three misses in the table each run to the ping's time limit.
    bus.AddReader({2, Model::PingT, {}});
    bus.AddReader({3, Model::PingStd, {}});
    ConnectTcp();
    const struct {
        uint8_t reader, command;
        bool found;
    } cases[] = {
        {1, reader::cmdPingT, true},  {1, reader::cmdPing, true},   {2, reader::cmdPingT, true},
        {2, reader::cmdPing, false},  {3, reader::cmdPingT, false}, {3, reader::cmdPing, true},
        {9, reader::cmdPingT, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ping(c.command, c.reader), c.found)
            << "reader " << int(c.reader) << " command " << std::hex << int(c.command);
}

TEST_F(ToolAgainstSim, ParamsRoundTripOverThePtyKeepsUnmappedWords) {
    ConnectPty();
    // The read has to come first: it fills the block that the write sends back and sets FType to
    // 2, without which WriteParams sends no block.
    zel.ReadParams();
    ASSERT_TRUE(zel.Responded());
    EXPECT_EQ(zel.FType, 2);
    EXPECT_EQ(zel.FParams, *bus.Params(1));

    // The index is a byte offset, so this word covers bytes 12 and 13: 0x0312 is stored as 0x12,
    // then 0x03.
    zel.SetParamWord(12, 0x0312); // EXP_BRIGHTNESS
    zel.SetParamWord(36, 0);      // USING_HIGH_SECURITY
    zel.WriteParams();
    ASSERT_TRUE(zel.Responded());
    EXPECT_EQ(zel.FResult, 0xFF);
    const auto& stored = *bus.Params(1);
    EXPECT_EQ(stored[12], 0x12) << "low byte first";
    EXPECT_EQ(stored[13], 0x03);
    EXPECT_EQ(stored[36], 0);
    EXPECT_EQ(stored, zel.FParams);
    // Offsets 4 and 62 were not touched above. They must still hold the simulator's defaults,
    // which shows that the write returns what the read brought and does not blank the rest.
    EXPECT_EQ(stored[4], SimReader::DefaultParams()[4]) << "unmapped words come back unchanged";
    EXPECT_EQ(stored[62], SimReader::DefaultParams()[62]);
}

TEST_F(ToolAgainstSim, SetReaderNoSendsItsDigitsAndRenumbersTheReader) {
    ConnectTcp();
    const struct {
        int from, to;
        const char* payload;
    } cases[] = {{1, 12, "0C00"}, {12, 200, "C80000"}, {200, 7, "07"}};
    // The rows form a chain, 1 to 12 to 200 to 7, and each needs the number the row before it left
    // behind. The payload has as many bytes as the new number has digits, so 200 goes out as C8 00
    // 00.
    for (const auto& c : cases) {
        // Drops the earlier rows' requests, so that the single one expected below is this row's.
        bus.ClearRequests();
        zel.SetTarget(static_cast<int16_t>(c.from));
        zel.SetReaderNo(c.to);
        EXPECT_TRUE(zel.Responded()) << c.to;
        EXPECT_EQ(zel.FResult, 0xFF) << c.to;
        ASSERT_EQ(bus.Requests().size(), 1u);
        EXPECT_EQ(PayloadOf(bus.Requests()[0]), Hex(c.payload)) << c.to;
        EXPECT_TRUE(bus.HasReader(c.to));
        EXPECT_FALSE(bus.HasReader(c.from));
    }
    EXPECT_TRUE(zel.PingT(7));
}

TEST_F(ToolAgainstSim, AutoExposureFillsTheScanBlock) {
    // The values 512 and 33 come back as the scan words at byte offsets 2 and 6. Word 0 carries
    // the layout type, 2.
    bus.SetExposureResult(1, 512, 33);
    ConnectTcp();
    zel.ReadParams();
    zel.AutoExposure();
    ASSERT_TRUE(zel.Responded());
    EXPECT_EQ(zel.ScanWord(0), 2);
    EXPECT_EQ(zel.ScanWord(2), 512);
    EXPECT_EQ(zel.ScanWord(6), 33);
    // The parameter block's type is still the one ReadParams stored, so the scan reply has not
    // disturbed it.
    EXPECT_EQ(zel.FType, 2);
}

TEST_F(ToolAgainstSim, SilentReaderTimesOutAfterTheScaledLimit) {
    // With factor 2 the ping must last at least twice kPingMs. Only a lower bound is checked,
    // since a busy machine can make it longer.
    bus.SetFaults(1, {.silent = true});
    ConnectTcp(2);
    const uint32_t start = GetTickCount();
    EXPECT_FALSE(zel.PingT(1));
    EXPECT_TRUE(zel.TimedOut());
    EXPECT_GE(TicksSince(start), 2 * reader::kPingMs);
}

TEST_F(ToolAgainstSim, BadChecksumReplyArrivesButIsNotAccepted) {
    bus.SetFaults(1, {.badChecksum = true});
    ConnectTcp();
    // The corrupt frame still answers the request and ends the wait, hence no time-out. It is
    // refused afterwards, and FType stays at the 0 that ReadParams sets before it sends.
    zel.ReadParams();
    EXPECT_FALSE(zel.TimedOut());
    EXPECT_FALSE(zel.Responded());
    EXPECT_EQ(zel.FType, 0) << "nothing stored";
}

TEST_F(ToolAgainstSim, ReplySplitIntoSingleBytesIsAccepted) {
    // The reply is 74 bytes, 64 of payload and 10 around it, so it comes in 74 pieces. The tool
    // has to gather them over many receive calls within a single wait.
    bus.SetFaults(1, {.splitChunk = 1, .splitGapMs = 1});
    ConnectTcp();
    zel.ReadParams();
    ASSERT_TRUE(zel.Responded());
    EXPECT_EQ(zel.FParams, *bus.Params(1));
}

// A reply at a slow line's pace (10 ms a byte here, so that the test does not hang on the
// scheduler) begins within the limit and ends far beyond it.
TEST_F(ToolAgainstSim, AReplyThatHasBegunIsWaitedForAtTheLinesPaceTheProtocolsWaitKeepsItsLimit) {
    // A ping reply has 10 bytes and so takes about 100 ms at this pace. It starts inside the 40 ms
    // limit and cannot end inside it, which is what separates the two waits below.
    constexpr uint32_t kByteUs = 10000, kLimitMs = 40, kMarginMs = 20;
    bus.SetFaults(1, {.paceUs = kByteUs});
    ConnectTcp();
    const auto quiet = [&] { // the last reply's tail passes before the next request
        // The condition never holds, so this pumps events for the full 200 ms, longer than the 100
        // ms a whole reply needs.
        test::WaitFor([] { return false; }, 200);
        zel.TakeLateReaders();
    };
    zel.SendCommand(1, reader::cmdPingT, {});
    zel.WaitReply(kLimitMs);
    EXPECT_TRUE(zel.TimedOut()) << "the classic wait ends at its limit";
    EXPECT_FALSE(zel.ReplyCut());
    EXPECT_TRUE(zel.TakeLateReaders().empty()) << "nothing waits at its end";
    quiet();

    zel.SendCommand(1, reader::cmdPingT, {});
    // Once the first byte is in, the wait goes on for the time the lacking ones need: nine bytes
    // at 10 ms are 90 ms, well past the 40 ms limit.
    zel.WaitReplyPaced(kLimitMs, kByteUs, kMarginMs);
    EXPECT_FALSE(zel.TimedOut());
    EXPECT_TRUE(zel.Responded());
    quiet();

    // A reply that stops after some bytes is cut once the line's time for the rest is over, and
    // its reader, by the frame's number or else by the number asked, is kept with the late ones.
    for (const int chunk : {2, 4}) {
        // Two bytes are just the header marks, so the late reader's number comes from the request.
        // Four bytes include the address, so it comes from the frame. The eight or six bytes
        // lacking would need under 10 ms at 1146 us each, and the 600 ms gap far exceeds that.
        bus.SetFaults(1, {.splitChunk = chunk, .splitGapMs = 600});
        zel.SendCommand(1, reader::cmdPingT, {});
        zel.WaitReplyPaced(kLimitMs, 1146, kMarginMs);
        EXPECT_TRUE(zel.TimedOut()) << chunk;
        EXPECT_TRUE(zel.ReplyCut()) << chunk;
        EXPECT_EQ(zel.TakeLateReaders(), std::vector<uint8_t>{1}) << chunk;
        test::WaitFor([] { return false; }, 700);
        zel.TakeLateReaders();
    }
}

TEST_F(ToolAgainstSim, NoiseAroundTheReplyIsSkipped) {
    ConnectTcp();
    // A3 is the hard one: it is the first header byte, so it looks like a frame's start until the
    // reply's own A3 follows. The FF after the reply is left over when the next request goes out.
    for (const Bytes& noise : {Hex("00"), Hex("0102"), Hex("A3")}) {
        bus.SetFaults(1, {.garbagePrefix = noise, .extraSuffix = Hex("FF")});
        EXPECT_TRUE(zel.PingT(1)) << BytesToHexText(noise);
        EXPECT_TRUE(zel.Responded()) << BytesToHexText(noise);
    }
}

TEST_F(ToolAgainstSim, MalformedRepliesMeetTheAcceptanceRules) {
    ConnectTcp();
    // A frame with a command nobody asked for is passed over, so the wait runs out. A block of the
    // wrong size does answer the request, so the wait ends without a time-out, but nothing is
    // stored from it.
    const struct {
        const char* name;
        Faults faults;
        bool timedOut, responded;
        int16_t type; // after the read
    } cases[] = {
        {"bytes after the trailer", {.extraSuffix = Hex("FF")}, false, true, 2},
        // The repeat is of the reply to the same request: the reader's block all the same.
        {"a stale repeat first", {.stale = true}, false, true, 2},
        {"another reader's frame first", {.foreignFirst = true}, false, true, 2},
        {"command nobody asked for", {.wrongCommand = 0x55}, true, false, 0},
        {"payload longer than the block", {.oversize = 3}, false, false, 0},
        {"payload shorter than the block", {.shortBlock = 8}, false, false, 0},
    };
    for (const auto& c : cases) {
        bus.SetFaults(1, c.faults);
        // ReadParams clears the block before it sends, so a type of 0 after a refused reply is
        // this row's result and not a leftover of the 2 stored by an earlier one.
        zel.ReadParams();
        EXPECT_EQ(zel.TimedOut(), c.timedOut) << c.name;
        EXPECT_EQ(zel.Responded(), c.responded) << c.name;
        EXPECT_EQ(zel.FType, c.type) << c.name;
        if (c.responded) {
            EXPECT_EQ(zel.FParams, *bus.Params(1)) << c.name;
        }
    }
}

TEST_F(ToolAgainstSim, DroppedTcpClientLeavesTheServerListening) {
    std::vector<std::string> log;
    bus.onLog = [&](const std::string& line) { log.push_back(line); };
    bus.SetFaults(1, {.dropAfter = 4});
    ConnectTcp();
    EXPECT_FALSE(zel.PingT(1));
    EXPECT_NE(std::find(log.begin(), log.end(), "tcp client dropped"), log.end());
    // Faults are set on the reader, not on the connection, so they must be cleared before the
    // second tool can get a whole reply from the same server.
    bus.SetFaults(1, {});
    TZEL next;
    ASSERT_GT(next.OpenLink("TCP,127.0.0.1," + std::to_string(bus.TcpPort()), 1), 0);
    EXPECT_TRUE(next.PingT(1));
}

TEST_F(ToolAgainstSim, LineTimedPtyStillAnswersEveryCommand) {
    // Timing is switched on before the terminal opens. The link's 9600 8N2 matches the readers'
    // line, so the replies arrive readable.
    bus.SetLineTiming(true);
    ConnectPty();
    EXPECT_TRUE(zel.PingT(1));
    zel.ReadParams();
    EXPECT_TRUE(zel.Responded());
    zel.WriteParams();
    EXPECT_TRUE(zel.Responded());
    EXPECT_EQ(zel.FResult, 0xFF);
}

// A UART at 9600 8N2 behind a port set to another speed: the tool hears garbage until it sets
// the readers' line, and the simulator says what the far end holds.
TEST_F(ToolAgainstSim, LineTimedPtyAnswersOnlyAPortSetToTheReadersLine) {
    std::vector<std::string> log;
    bus.onLog = [&](const std::string& line) { log.push_back(line); };
    bus.SetLineTiming(true);
    ASSERT_TRUE(bus.OpenPty()) << bus.ErrorText();
    ::setenv(kComVar, bus.PtyPath().c_str(), 1);
    // The link opens although its line is wrong, since opening a port does not show what the far
    // end holds. Only the failed ping and the log tell.
    ASSERT_GT(zel.OpenLink("RS232,7,19200,8,1", 1), 0);
    EXPECT_FALSE(zel.PingT(1));
    ASSERT_NE(zel.FActive, nullptr);
    // The count separates a garbled reply from silence, which would fail the ping just the same.
    EXPECT_GT(zel.FActive->FRxCount, 0) << "bytes came back, garbled";
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "pty line 19200 8N1, not 9600 8N2: replies reach the far end garbled"),
              log.end());
    // Gives up the port before the second tool opens the same pseudo-terminal with the right line.
    zel.CloseAll();
    TZEL right;
    ASSERT_GT(right.OpenLink(kComLink, 1), 0);
    EXPECT_TRUE(right.PingT(1));
    // rfind with position 0 tests for a prefix: the last line logged must be about reader 1 and
    // command 88, the probe just sent.
    EXPECT_EQ(log.back().rfind("reader 1: 88", 0), 0u) << log.back();
    EXPECT_NE(std::find(log.begin(), log.end(), "pty line 9600 8N2"), log.end());
}

TEST_F(ToolAgainstSim, DroppedPtyComesBackBehindItsLink) {
    const std::string link = TempLinkPath("drop");
    bus.SetFaults(1, {.dropAfter = 4});
    ConnectPty(link);
    // Kept as a copy, because the bus replaces its terminal during the ping and PtyPath() then
    // names the new one.
    const std::string first = bus.PtyPath();
    EXPECT_FALSE(zel.PingT(1));
    EXPECT_NE(bus.PtyPath(), first);
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), bus.PtyPath());
    bus.SetFaults(1, {});
    EXPECT_TRUE(zel.PingT(1)) << "the tool reopens the port by its link";
}

TEST_F(ToolAgainstSim, EachTcpClientGetsItsOwnReplies) {
    ConnectTcp();
    TZEL other;
    ASSERT_GT(other.OpenLink("TCP,127.0.0.1," + std::to_string(bus.TcpPort()), 1), 0);
    // Both tools and the bus live in this process and share its event loop, so the first tool also
    // receives during this read whatever is sent to it.
    other.ReadParams();
    EXPECT_TRUE(other.Responded());
    EXPECT_TRUE(zel.PingT(1));
    EXPECT_EQ(zel.FRxFrames, 1) << "the other client's reply never reached this one";
}

TEST_F(ToolAgainstSim, UdpRepliesGoToThePeer) {
    QUdpSocket peer;
    // The peer is bound first because the bus must be told the port to which its replies go.
    ASSERT_TRUE(peer.bind(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(bus.ListenUdp("127.0.0.1", 0, "127.0.0.1", peer.localPort())) << bus.ErrorText();
    const Bytes request = frame::Build(1, reader::cmdPingT);
    peer.writeDatagram(request.data(), static_cast<qint64>(request.size()), QHostAddress::LocalHost,
                       bus.UdpPort());
    ASSERT_TRUE(WaitUntil([&] { return peer.hasPendingDatagrams(); }, 1000));
    const QNetworkDatagram reply = peer.receiveDatagram();
    // A probe's reply has no payload and repeats the number and command, so it equals the request
    // byte for byte. The sender's port checked next shows that it came from the bus.
    EXPECT_EQ(reply.data().toStdString(), frame::Build(1, reader::cmdPingT));
    EXPECT_EQ(reply.senderPort(), bus.UdpPort());
}

// ---- The zel-sim program ------------------------------------------------------------------

namespace {

// Reads the program's output until `done` holds for it, or the limit passes.
bool ReadUntil(QProcess& p, std::string& out, const std::function<bool(const std::string&)>& done) {
    const uint32_t start = GetTickCount();
    // The condition is tested before waiting, so text that an earlier call gathered in `out`
    // counts. Waiting in steps of 100 ms lets the limit be checked even when the program prints
    // nothing.
    while (!done(out) && TicksSince(start) < kProcessLimitMs) {
        p.waitForReadyRead(100);
        out += p.readAllStandardOutput().toStdString();
    }
    return done(out);
}

} // namespace

TEST(ZelSimProgram, ServesAProbeAndRemovesItsLinkOnSigterm) {
    const std::string link = TempLinkPath("program");
    QProcess sim;
    sim.start(ZEL_SIM_PATH, {"--tcp", "127.0.0.1:0", "--pty-link", QString::fromStdString(link),
                             "--reader", "4:std"});
    std::string out;
    ASSERT_TRUE(ReadUntil(sim, out, [](const std::string& s) {
        return s.find("listening tcp 127.0.0.1:") != std::string::npos &&
               s.find("(link ") != std::string::npos;
    })) << out;
    const size_t at = out.find("127.0.0.1:") + 10;
    const std::string port = out.substr(at, out.find('\n', at) - at);
    EXPECT_TRUE(std::filesystem::is_symlink(link));

    TZEL zel;
    ASSERT_GT(zel.OpenLink("TCP,127.0.0.1," + port, 1), 0);
    EXPECT_TRUE(zel.PingStd(4));
    EXPECT_TRUE(ReadUntil(sim, out, [](const std::string& s) {
        // A probe reply has an empty payload, which leaves the 10 bytes of marks, address,
        // command, length and checksum.
        return s.find("reader 4: 49 len 0 -> reply 10 bytes") != std::string::npos;
    })) << out;

    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(kProcessLimitMs));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 0);
    // symlink_status looks at the link itself. Following it would report a link left dangling by
    // the dead program as absent, and the test would pass wrongly.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
}

TEST(ZelSimProgram, HelpNamesEveryOption) {
    QProcess sim;
    sim.start(ZEL_SIM_PATH, {"--help"});
    ASSERT_TRUE(sim.waitForFinished(kProcessLimitMs));
    EXPECT_EQ(sim.exitCode(), 0);
    const std::string help = sim.readAllStandardOutput().toStdString();
    // The space after "--udp " and "--pty " matters: without it, "--udp-peer" and "--pty-link"
    // would satisfy the search even if the shorter options were not in the text.
    for (const char* option :
         {"--tcp",         "--udp ",   "--udp-peer",    "--pty ",         "--pty-link",
          "--line-timing", "--reader", "--fault",       "--exposure-ms",  "delay=",
          "silent",        "split=",   "gap=",          "badsum",         "garbage=",
          "extra=",        "cmd=",     "oversize=",     "drop=",          "rate=",
          "seed=",         "mixed",    "--max-clients", "--idle-timeout", "wrongstore="})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}
