// A link on its own: the receive path's rules, hooks, opening and closing.
#include "TestSupport.h"
#include "comm/TComm.h"

#include <QHostAddress>
#include <QTcpServer>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace zel;
using namespace zel::test;

// ---- Receive path rules -------------------------------------------------------------------

TEST(LinkReceive, StaleBufferIsDroppedBeforeNewBytes) {
    FakeClock clock(1000);
    TComm link;
    link.Receive("ab");
    // The first bytes came at 1000, so the gap is exactly 60000 ms and "ab" is kept. Receiving "c"
    // starts a new period at 61000.
    clock.Set(1000 + 60000); // exactly the limit: still fresh
    link.Receive("c");
    EXPECT_EQ(link.FRxBuffer, "abc");
    // The clock now reads 121001, which is 60001 ms after "c" and one past the limit, so "abc" is
    // dropped before "d" is added.
    clock.Set(1000 + 60000 + 60001);
    link.Receive("d");
    EXPECT_EQ(link.FRxBuffer, "d");
}

TEST(LinkReceive, StalenessUsesAnUnsignedDifferenceAcrossTheWrap) {
    FakeClock clock(0xFFFFFF00u);
    TComm link;
    link.Receive("a");
    // 0x100 minus 0xFFFFFF00 is 0x200 in 32-bit unsigned arithmetic. Comparing the two times
    // directly would put the second before the first.
    clock.Set(0x100); // 512 ms later, across the wrap
    link.Receive("b");
    EXPECT_EQ(link.FRxBuffer, "ab");
}

TEST(LinkReceive, BufferAboveTheLimitIsDroppedBeforeTheNextChunk) {
    FakeClock clock(5);
    TComm link;
    // The size is checked before a chunk is appended, not after. 2048 is not above the limit, so
    // "y" still fits and makes 2049; only the next chunk finds the buffer too long. A buffer can
    // therefore exceed the limit by the length of its last chunk.
    link.Receive(Bytes(2048, 'x'));
    link.Receive("y");
    EXPECT_EQ(link.FRxBuffer.size(), 2049u) << "2048 bytes stay";
    link.Receive("z");
    EXPECT_EQ(link.FRxBuffer, "z") << "2049 bytes are dropped";
}

TEST(LinkReceive, HooksRunInOrderAndDataHookSeesTheAppendedBuffer) {
    FakeClock clock(5);
    TComm link;
    std::string trace;
    link.FOnRx = [&] { trace += "OnRx "; };
    link.FOnRxCount = [&](int32_t n) { trace += "OnRxCount" + std::to_string(n) + " "; };
    link.FRxProc = [&] { trace += "RxProc "; };
    link.FRxCountProc = [&](int32_t n) { trace += "RxCountProc" + std::to_string(n) + " "; };
    // The counter has gone up before the count hooks run, and the bytes are in the buffer before
    // this hook runs. It gets the buffer by reference, so clearing it here empties the link's own
    // copy.
    link.FOnData = [&](Bytes& b) {
        trace += "Data:" + b;
        b.clear();
    };
    link.Receive("hi");
    EXPECT_EQ(trace, "OnRx OnRxCount1 RxProc RxCountProc1 Data:hi");
    EXPECT_EQ(link.FRxBuffer, "") << "the data hook may consume the buffer";
}

TEST(LinkReceive, StreamListenerTakesChunksInPlaceOfTheDataHookUntilCleared) {
    TComm link;
    // Old bytes are put in to show that they neither reach the listener nor remain in the buffer.
    link.FRxBuffer = "old";
    std::vector<Bytes> heard, judged;
    link.FOnData = [&](Bytes& buffer) { judged.push_back(buffer); };
    link.SetStreamListener([&](const Bytes& chunk) { heard.push_back(chunk); });
    link.Receive("ab");
    link.Receive("c");
    EXPECT_EQ(heard, (std::vector<Bytes>{"ab", "c"}));
    EXPECT_TRUE(judged.empty());
    EXPECT_EQ(link.FRxBuffer, "") << "a listened stream never fills the buffer";
    // The count goes up once per chunk, not per byte: "ab" and "c" make 2.
    EXPECT_EQ(link.FRxCount, 2);

    // An empty function removes the listener. The data hook then starts from an empty buffer and
    // sees just "d", with nothing from the listened chunks.
    link.SetStreamListener({});
    link.Receive("d");
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(judged, (std::vector<Bytes>{"d"}));
}

// ---- Link lifecycle -----------------------------------------------------------------------

TEST(LinkLifecycle, SendOnClosedLinkClearsCountsAndNotifiesButSendsNothing) {
    TComm link;
    // Send drops whatever was received earlier, so an old reply cannot be mistaken for the answer
    // to the new request.
    link.FRxBuffer = "old";
    std::string trace;
    link.FOnTx = [&] { trace += "OnTx "; };
    link.FOnTxCount = [&](int32_t n) { trace += "OnTxCount" + std::to_string(n) + " "; };
    link.FTxProc = [&] { trace += "TxProc "; };
    link.FTxCountProc = [&](int32_t n) { trace += "TxCountProc" + std::to_string(n); };
    link.Send("abc");
    EXPECT_EQ(link.FRxBuffer, "");
    EXPECT_EQ(link.FTxCount, 1);
    EXPECT_EQ(trace, "OnTx OnTxCount1 TxProc TxCountProc1");
    EXPECT_EQ(link.FLastError, kLinkOk);
}

TEST(LinkLifecycle, CloseResetsCountsButKeepsTheBuffer) {
    FakeClock clock(5);
    TComm link;
    // This kind opens without parameters, so the counts and the buffer can be tested with no
    // device or socket behind the link.
    ASSERT_EQ(link.Open(TComm::kNoTransport, {}, 1), 0);
    link.Send("x");
    // Receive has to come after Send, because Send empties the buffer and the reply would be lost
    // before Close is tested.
    link.Receive("reply");
    link.Close();
    EXPECT_EQ(link.FKind, TComm::kNone);
    EXPECT_EQ(link.FRxCount, 0);
    EXPECT_EQ(link.FTxCount, 0);
    EXPECT_EQ(link.FRxBuffer, "reply");
}

TEST(LinkLifecycle, OpenRejectsBadKindsAndNumbers) {
    // Numbers are parsed strictly: a missing field, a word, or the trailing space in "44 " gives
    // kLinkBadNumber. The empty TCP host has a valid port, so it gets past the numbers and fails
    // at the start of the connection.
    const struct {
        int32_t kind;
        StrList params;
        int32_t code;
    } cases[] = {
        {7, {}, kLinkBadKind},
        {-2, {}, kLinkBadKind},
        {TComm::kSerial, {"1", "9600", "8"}, kLinkBadNumber},
        {TComm::kSerial, {"one", "9600", "8", "2"}, kLinkBadNumber},
        {TComm::kUdp, {"127.0.0.1", "9", "x"}, kLinkBadNumber},
        {TComm::kTcp, {"127.0.0.1", "44 "}, kLinkBadNumber},
        {TComm::kTcp, {"", "4444"}, kLinkTcpStartFailed},
    };
    for (const auto& c : cases) {
        TComm link;
        EXPECT_EQ(link.Open(c.kind, c.params, 1), -1) << c.kind;
        EXPECT_EQ(link.FLastError, c.code) << c.kind;
    }
}

TEST(LinkLifecycle, OpenOnAnOpenLinkNamesWhatItHolds) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    TComm udp;
    ASSERT_EQ(udp.Open(TComm::kUdp, {"127.0.0.1", "9", "0"}, 1), 0);
    // The parameters are valid, so the refusal comes from the link being open already. The code
    // names the transport it holds, not the one asked for.
    EXPECT_EQ(udp.Open(TComm::kTcp, {"127.0.0.1", "9"}, 1), -1);
    EXPECT_EQ(udp.FLastError, kLinkHoldsUdp);
    TComm tcp;
    ASSERT_EQ(tcp.Open(TComm::kTcp, {"127.0.0.1", std::to_string(server.serverPort())}, 1), 0);
    EXPECT_EQ(tcp.Open(TComm::kUdp, {"127.0.0.1", "9", "0"}, 1), -1);
    EXPECT_EQ(tcp.FLastError, kLinkHoldsTcp);
    EXPECT_EQ(tcp.FKind, TComm::kTcp) << "the open link is left as it was";
}

TEST(LinkLifecycle, NumericHostIsDigitsOnceDotsAreRemoved) {
    // This does not check for a valid address: "1.2.3" becomes "123" and passes, while "..."
    // leaves nothing and fails.
    EXPECT_TRUE(TComm::IsNumericHost("192.168.0.9"));
    EXPECT_TRUE(TComm::IsNumericHost("1.2.3"));
    EXPECT_FALSE(TComm::IsNumericHost("reader-7"));
    EXPECT_FALSE(TComm::IsNumericHost("..."));
}
