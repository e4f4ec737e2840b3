// Every misbehaviour of the simulated reader against the real reader object, over loopback TCP
// and over a pseudo-terminal: each gives the outcome the protocol defines, and the next clean
// exchange on the same link succeeds.
#include "TempDir.h"
#include "comm/EventPump.h"
#include "protocol/TZEL.h"
#include "sim/SimBus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <unistd.h>

using namespace zel;
using namespace zel::sim;

namespace {

// The suite's parameter. It picks the endpoint in SetUp and also decides which cases of kCases are
// skipped through `only`.
enum class Transport { Tcp, Pty };

// What the reader must report after a faulty exchange. Refused means a frame did arrive, so
// neither TimedOut() nor Responded() may hold, which keeps it apart from the other two.
enum class Outcome {
    Accepted, // in time, last error 0
    Refused,  // in time, but the second stage refused it with `code`
    TimedOut, // no frame recognised within the limit
};

struct FaultCase {
    const char* name;
    Faults faults;
    Outcome outcome;
    // Compared with the last error for Refused alone; the other outcomes leave it at 0 and
    // unchecked.
    int32_t code = 0;
    bool readParams = false; // exchange F0 instead of a probe
    uint32_t settleMs = 0;   // a late reply lands within this, before the clean exchange
    // Empty runs the case on both transports.
    std::optional<Transport> only = std::nullopt;
};

// The cases run from top to bottom on one open link, so each starts from what the previous one
// left behind. The two delays bracket the reader's limit: a reply after 200 ms counts, one after
// 700 ms does not, yet it must land within 400 ms of the timeout.
const FaultCase kCases[] = {
    {.name = "late within the limit", .faults = {.delayMs = 200}, .outcome = Outcome::Accepted},
    {.name = "late beyond the limit",
     .faults = {.delayMs = 700},
     .outcome = Outcome::TimedOut,
     .settleMs = 400},
    {.name = "silence", .faults = {.silent = true}, .outcome = Outcome::TimedOut},
    {.name = "split into single bytes",
     .faults = {.splitChunk = 1, .splitGapMs = 2},
     .outcome = Outcome::Accepted},
    {.name = "noise before the header",
     .faults = {.garbagePrefix = "\x01\x02"},
     .outcome = Outcome::Accepted},
    {.name = "wrong checksum",
     .faults = {.badChecksum = true},
     .outcome = Outcome::Refused,
     .code = kReplyBadChecksum},
    {.name = "extra bytes after the trailer",
     .faults = {.extraSuffix = "\xFF"},
     .outcome = Outcome::Accepted},
    {.name = "a stale repeat of the last reply first",
     .faults = {.stale = true},
     .outcome = Outcome::Accepted},
    {.name = "another reader's frame first",
     .faults = {.foreignFirst = true},
     .outcome = Outcome::Accepted},
    // A frame of another command answers nothing: the wait runs out.
    {.name = "wrong command", .faults = {.wrongCommand = 0x55}, .outcome = Outcome::TimedOut},
    {.name = "a block longer than the block",
     .faults = {.oversize = 3},
     .outcome = Outcome::Refused,
     .code = kReplyWrongSize,
     .readParams = true},
    {.name = "a block shorter than the block",
     .faults = {.shortBlock = 8},
     .outcome = Outcome::Refused,
     .code = kReplyWrongSize,
     .readParams = true},
    {.name = "connection dropped mid-frame",
     .faults = {.dropAfter = 4},
     .outcome = Outcome::TimedOut,
     .only = Transport::Tcp},
    {.name = "pseudo-terminal closed mid-frame",
     .faults = {.dropAfter = 4},
     .outcome = Outcome::TimedOut,
     .only = Transport::Pty},
};

class FaultMatrix : public ::testing::TestWithParam<Transport> {
protected:
    void SetUp() override {
        bus.AddReader({1, Model::Both, {}});
        // Port 0 lets the system pick a free port, so the connection string can be built only
        // after listening has succeeded.
        if (GetParam() == Transport::Tcp) {
            ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
            connection = "TCP,127.0.0.1," + std::to_string(bus.TcpPort());
        } else {
            // `link` names the terminal, and the variable has to hold it before OpenLink runs. The
            // 6 in its name matches the 6 in the connection string.
            ASSERT_TRUE(bus.OpenPty(link)) << bus.ErrorText();
            ::setenv("ZEL_COM6", link.c_str(), 1);
            connection = "RS232,6,9600,8,2";
        }
        ASSERT_GT(reader.OpenLink(connection, 1), 0) << reader.FLastError;
    }
    // The environment belongs to the whole process, so the variable would otherwise outlive this
    // test. Removing it after a Tcp run, where it was not set, does no harm.
    void TearDown() override { ::unsetenv("ZEL_COM6"); }

    void Exchange(bool readParams) {
        if (readParams)
            reader.ReadParams();
        else
            reader.PingT(1);
    }

    const std::string link = TestTempPath("fault-matrix");
    std::string connection;
    SimBus bus;
    TZEL reader; // destroyed before the bus
};

} // namespace

TEST_P(FaultMatrix, EachFaultGivesItsOutcomeAndTheNextCleanExchangeSucceeds) {
    for (const FaultCase& c : kCases) {
        if (c.only && *c.only != GetParam())
            continue;
        SCOPED_TRACE(c.name);
        bus.SetFaults(1, c.faults);
        Exchange(c.readParams);
        // Copied at once, because the later ping uses the same reader object and may overwrite the
        // field.
        const int32_t code = reader.FLastError;
        switch (c.outcome) {
        case Outcome::Accepted:
            EXPECT_TRUE(reader.Responded());
            break;
        case Outcome::Refused:
            EXPECT_FALSE(reader.TimedOut());
            EXPECT_FALSE(reader.Responded());
            EXPECT_EQ(code, c.code);
            break;
        case Outcome::TimedOut:
            EXPECT_TRUE(reader.TimedOut());
            break;
        }
        if (c.readParams && c.outcome == Outcome::Accepted) {
            EXPECT_EQ(reader.FType, reader::kLayoutType);
            EXPECT_EQ(reader.FParams, *bus.Params(1));
        }
        if (c.settleMs) {
            // Empties the list of late readers first, so that the wait below can be met only by a
            // reply that lands from now on.
            reader.TakeLateReaders();
            EXPECT_TRUE(WaitUntil([&] { return !reader.TakeLateReaders().empty(); }, c.settleMs))
                << "the late reply lands and is known as late";
        }

        // An empty Faults replaces the case's faults. The ping then uses the same reader without
        // another OpenLink, so even a dropped connection has to be recovered from by the reader
        // itself.
        bus.SetFaults(1, {});
        EXPECT_TRUE(reader.PingT(1)) << "the link recovers";
        EXPECT_TRUE(reader.Responded());
    }
}

INSTANTIATE_TEST_SUITE_P(OverEachTransport, FaultMatrix,
                         ::testing::Values(Transport::Tcp, Transport::Pty), [](const auto& info) {
                             // Gives the instances readable names in place of GoogleTest's default
                             // numbering.
                             return info.param == Transport::Tcp ? "Tcp" : "Pty";
                         });
