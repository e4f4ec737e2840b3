/*
 * Exercises the link layer from a single link up to the manager that holds several, over
 * pseudo-terminals, loopback sockets and direct calls to the receive functions. Bytes that arrive
 * pass through a link's Receive into FRxBuffer and on to FOnData, which the manager connects to
 * DataArrived for its active link. Failures are read from FLastError, since Send itself returns
 * nothing that is checked here. Replies and closings arrive through events, so the tests wait on a
 * condition with a time limit. The tick source and the ZEL_COM variables are shared by the whole
 * process, and helper objects set them for the length of one scope.
 */
#include "PtyPair.h"
#include "StalledListener.h"
#include "TempDir.h"
#include "comm/EventPump.h"
#include "comm/SerialComponent.h"
#include "comm/TComm.h"
#include "comm/TCommManager.h"
#include "comm/TcpComponent.h"
#include "comm/TickCount.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <gtest/gtest.h>
#include <set>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <netinet/in.h>
#include <sys/socket.h>

using namespace zel;

namespace {

// A clock the test moves by hand.
class FakeClock {
public:
    // The tick source is global and the lambda holds this, so a copy of the clock would not be the
    // one being read. Tests declare it before the link, so that it outlives the link.
    explicit FakeClock(uint32_t start) : now_(start) {
        SetTickSource([this] { return now_; });
    }
    // Takes the lambda out again before now_ is gone; a later tick request would otherwise read a
    // dead object.
    ~FakeClock() { SetTickSource({}); }
    void Set(uint32_t t) { now_ = t; }

private:
    uint32_t now_;
};

// Points COM<n> at a device path for the duration of a test.
class ComEnv {
public:
    // The last argument of setenv replaces a value that is already there, so the mapping of the
    // test wins over one from the shell.
    ComEnv(int n, const std::string& path) : name_("ZEL_COM" + std::to_string(n)) {
        setenv(name_.c_str(), path.c_str(), 1);
    }
    // Removes the variable and does not bring back an earlier value, so from here on the port
    // number has no mapping in the environment.
    ~ComEnv() { unsetenv(name_.c_str()); }

private:
    std::string name_;
};

// Records what reaches the manager's data operation.
class RecordingManager : public TCommManager {
public:
    void DataArrived(Bytes& buffer) override {
        // The buffer holds all that has collected so far, not just the latest chunk. Without the
        // clear below, the next call would bring the same bytes again and received would hold them
        // twice.
        received += buffer;
        buffer.clear();
    }
    Bytes received;
};

// Gives false when the time runs out, so a caller has to check the result unless it only wants
// time to pass.
bool WaitFor(const std::function<bool()>& done, uint32_t ms = 3000) {
    return WaitUntil(done, ms);
}

} // namespace

// ---- Receive path rules -------------------------------------------------------------------

TEST(LinkReceive, StaleBufferIsDroppedBeforeNewBytes) {
    FakeClock clock(1000);
    TComm link;
    link.Receive("ab");
    clock.Set(1000 + 60000); // exactly the limit: still fresh
    link.Receive("c");
    EXPECT_EQ(link.FRxBuffer, "abc");
    // The age counts from the latest chunk, not from the first: "c" came at 61000, so 121001 is
    // 60001 later, one past the limit.
    clock.Set(1000 + 60000 + 60001);
    link.Receive("d");
    EXPECT_EQ(link.FRxBuffer, "d");
}

TEST(LinkReceive, StalenessUsesAnUnsignedDifferenceAcrossTheWrap) {
    FakeClock clock(0xFFFFFF00u);
    TComm link;
    link.Receive("a");
    // In 32 bits, 0x100 - 0xFFFFFF00 is 0x200. Comparing the two times directly, or subtracting in
    // a wider type, would not give this small age.
    clock.Set(0x100); // 512 ms later, across the wrap
    link.Receive("b");
    EXPECT_EQ(link.FRxBuffer, "ab");
}

TEST(LinkReceive, BufferAboveTheLimitIsDroppedBeforeTheNextChunk) {
    // The clock stands still, so age cannot be what empties the buffer here.
    FakeClock clock(5);
    TComm link;
    link.Receive(Bytes(2048, 'x'));
    // The size is checked before the new chunk is added: at "y" the buffer holds 2048 and may
    // stay, at "z" it holds 2049 and goes. The buffer can therefore be larger than the limit
    // between two calls.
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
    link.FOnData = [&](Bytes& b) {
        trace += "Data:" + b;
        b.clear();
    };
    link.Receive("hi");
    // The count goes up by one for each chunk, not for each byte: the two bytes of "hi" give 1.
    // The data hook runs last, when the other hooks have already seen the count.
    EXPECT_EQ(trace, "OnRx OnRxCount1 RxProc RxCountProc1 Data:hi");
    EXPECT_EQ(link.FRxBuffer, "") << "the data hook may consume the buffer";
}

// ---- Link lifecycle -----------------------------------------------------------------------

TEST(LinkLifecycle, SendOnClosedLinkClearsCountsAndNotifiesButSendsNothing) {
    TComm link;
    // Left over from an earlier exchange. Send throws it away even with no transport open, so a
    // late reply is not taken for the answer to the new request.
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
    // A link opened this way needs no device or socket, which leaves only the bookkeeping to be
    // tested.
    ASSERT_EQ(link.Open(TComm::kNoTransport, {}, 1), 0);
    // Send has to come before Receive, because it clears the receive buffer and would take "reply"
    // with it.
    link.Send("x");
    link.Receive("reply");
    link.Close();
    EXPECT_EQ(link.FKind, TComm::kNone);
    EXPECT_EQ(link.FRxCount, 0);
    EXPECT_EQ(link.FTxCount, 0);
    EXPECT_EQ(link.FRxBuffer, "reply");
}

TEST(LinkLifecycle, OpenRejectsBadKindsAndNumbers) {
    // The rows cover unknown kinds, a missing serial setting, and text where a number is due; "44
    // " shows that a trailing blank is enough to fail. The last row has a good port number but no
    // host, so it gets past the number check and fails at the start of the connection.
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
    // The TCP part needs a listener to connect to. UDP has no connection, so there port 9 needs
    // nobody behind it.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    TComm udp;
    ASSERT_EQ(udp.Open(TComm::kUdp, {"127.0.0.1", "9", "0"}, 1), 0);
    EXPECT_EQ(udp.Open(TComm::kTcp, {"127.0.0.1", "9"}, 1), -1);
    EXPECT_EQ(udp.FLastError, kLinkHoldsUdp);
    TComm tcp;
    ASSERT_EQ(tcp.Open(TComm::kTcp, {"127.0.0.1", std::to_string(server.serverPort())}, 1), 0);
    EXPECT_EQ(tcp.Open(TComm::kUdp, {"127.0.0.1", "9", "0"}, 1), -1);
    EXPECT_EQ(tcp.FLastError, kLinkHoldsTcp);
    EXPECT_EQ(tcp.FKind, TComm::kTcp) << "the open link is left as it was";
}

TEST(LinkLifecycle, NumericHostIsDigitsOnceDotsAreRemoved) {
    EXPECT_TRUE(TComm::IsNumericHost("192.168.0.9"));
    EXPECT_TRUE(TComm::IsNumericHost("1.2.3"));
    EXPECT_FALSE(TComm::IsNumericHost("reader-7"));
    // Once the dots are gone nothing is left, and an empty text does not count as digits. "1.2.3"
    // passes because the number of parts is not checked.
    EXPECT_FALSE(TComm::IsNumericHost("..."));
}

// ---- Serial over a pseudo-terminal --------------------------------------------------------

TEST(SerialLink, CarriesBytesBothWaysAtTheGivenSettings) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    ComEnv env(9, pty.path());
    TComm link;
    Bytes got;
    // The buffer is copied and not cleared, so got follows it as it grows, and the wait below can
    // go by its size.
    link.FOnData = [&](Bytes& b) { got = b; };
    ASSERT_EQ(link.Open(TComm::kSerial, {"9", "9600", "8", "2"}, 1), 0) << link.FLastError;
    EXPECT_EQ(link.FKind, TComm::kSerial);

    // The bytes include zero and values above 0x7F, so handling them as text or as 7-bit data
    // would show up here.
    link.Send(Bytes("\xA3\x00\xE4", 3));
    EXPECT_EQ(pty.Read(3, 2000), Bytes("\xA3\x00\xE4", 3));
    EXPECT_EQ(link.FLastError, kLinkOk);

    pty.Write(Bytes("\x00\x01\xFF", 3));
    EXPECT_TRUE(WaitFor([&] { return got.size() == 3; }));
    EXPECT_EQ(got, Bytes("\x00\x01\xFF", 3));

    // The settings are the very same ones, and still the call is refused: an open link has to be
    // closed before it can be opened again.
    EXPECT_EQ(link.Open(TComm::kSerial, {"9", "9600", "8", "2"}, 1), -1);
    EXPECT_EQ(link.FLastError, kLinkHoldsSerial) << "an open link refuses a second open";
    EXPECT_TRUE(link.FSerial->IsOpen()) << "and keeps its port";
}

TEST(SerialLink, OpensAnExplicitDevicePathInsteadOfAComNumber) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    ComEnv env(9, "/dev/zel-no-such-port"); // the path wins over any mapping
    TCommManager m;
    ASSERT_GT(m.OpenLink("RS232," + pty.path() + ",9600,8,2", 1), 0) << m.FLastError;
    m.Send("via path");
    EXPECT_EQ(pty.Read(8, 2000), "via path");
    TCommManager other;
    // A manager of its own, because within one manager the same string would find the open link
    // and succeed without touching the port.
    EXPECT_EQ(other.OpenLink("RS232," + pty.path() + ",9600,8,2", 1), -1);
    EXPECT_EQ(other.FLastError, kLinkSerialOpenFailed) << "held by the first manager";
    EXPECT_EQ(other.OpenLink("RS232,/dev/zel-no-such-port,9600,8,2", 1), -1);
    EXPECT_EQ(other.FLastError, kLinkSerialOpenFailed);
    EXPECT_EQ(other.OpenLink("RS232,/dev/x,9600,8", 1), -1);
    EXPECT_EQ(other.FLastError, kLinkBadNumber);
}

TEST(SerialLink, WriteLargerThanTheOutputBufferFailsAsSerialWriteFailed) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    ComEnv env(9, pty.path());
    TComm link;
    ASSERT_EQ(link.Open(TComm::kSerial, {"9", "9600", "8", "2"}, 1), 0);
    // The size comes from the constant of the component, so the test follows if the buffer is made
    // larger or smaller.
    link.Send(Bytes(TSerialComponent::kOutBufferBytes + 1, 'x'));
    EXPECT_EQ(link.FLastError, kLinkSerialWriteFailed);
    link.FLastError = kLinkOk;
    link.Send("fits");
    EXPECT_EQ(link.FLastError, kLinkOk);
    EXPECT_EQ(pty.Read(4, 2000), "fits");
}

TEST(SerialLink, OpenFailsAsSerialOpenFailedForMissingDevicesAndRefusedSettings) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    const struct {
        std::string device;
        StrList params;
    } cases[] = {
        {"/dev/zel-no-such-port", {"9", "9600", "8", "2"}},
        {pty.path(), {"9", "9600", "9", "2"}},
        {pty.path(), {"9", "9600", "8", "3"}},
        {pty.path(), {"9", "0", "8", "2"}},
    };
    for (const auto& c : cases) {
        // Made anew for each row, so COM9 leads to that row's device and the mapping is gone
        // before the next one.
        ComEnv env(9, c.device);
        TComm link;
        EXPECT_EQ(link.Open(TComm::kSerial, c.params, 1), -1) << c.device << ' ' << c.params[2];
        EXPECT_EQ(link.FLastError, kLinkSerialOpenFailed);
    }
}

TEST(SerialLink, VanishedDeviceStopsReadingAndTheNextSendReopens) {
    const std::filesystem::path alias = TestTempPath("com9");
    auto first = std::make_unique<PtyPair>();
    ASSERT_TRUE(first->ok());
    // A link left behind by a stopped run would make create_symlink throw.
    std::filesystem::remove(alias);
    std::filesystem::create_symlink(first->path(), alias);
    ComEnv env(9, alias.string());

    TComm link;
    ASSERT_EQ(link.Open(TComm::kSerial, {"9", "9600", "8", "2"}, 1), 0);
    first.reset(); // the far end goes away, like an unplugged adapter
    EXPECT_TRUE(WaitFor([&] { return !link.FSerial->IsOpen(); }))
        << "the port is closed instead of reporting read errors in a loop";
    EXPECT_EQ(link.FRxCount, 0);

    PtyPair second;
    ASSERT_TRUE(second.ok());
    // The old link still names the terminal that is gone, so it has to be replaced before the send
    // that reopens the port.
    std::filesystem::remove(alias);
    std::filesystem::create_symlink(second.path(), alias);
    link.Send("again");
    EXPECT_TRUE(link.FSerial->IsOpen());
    EXPECT_EQ(second.Read(5, 2000), "again");
    std::filesystem::remove(alias);
}

TEST(SerialLink, DeviceMapFollowsTheEnvironmentFirst) {
    {
        ComEnv env(2, "/tmp/some-adapter");
        EXPECT_EQ(TSerialComponent::DevicePath(2), "/tmp/some-adapter");
    }
    // From here on the environment has no say, and the answer comes from the built-in mapping,
    // where COM2 is the device with index 1.
    unsetenv("ZEL_COM2");
    const Bytes fallback = TSerialComponent::DevicePath(2);
    EXPECT_TRUE(fallback == "/dev/ttyUSB1" || fallback == "/dev/ttyS1") << fallback;
}

// ---- TCP over loopback --------------------------------------------------------------------

TEST(TcpLink, SendsTheGreetingOnConnectAndCarriesBytes) {
    QTcpServer server;
    // With no port given, the system picks a free one, so runs side by side do not collide;
    // serverPort tells which one it was.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    TComm link;
    Bytes got;
    link.FOnData = [&](Bytes& b) { got = b; };
    ASSERT_EQ(
        link.Open(TComm::kTcp, {"127.0.0.1", std::to_string(server.serverPort()), "HELLO"}, 1), 0);
    EXPECT_TRUE(link.FTcp->IsActive());
    ASSERT_TRUE(WaitFor([&] { return server.hasPendingConnections(); }));
    QTcpSocket* peer = server.nextPendingConnection();
    // TCP may deliver the greeting in parts, so the test waits for all five bytes before it reads.
    ASSERT_TRUE(WaitFor([&] { return peer->bytesAvailable() >= 5; }));
    EXPECT_EQ(peer->readAll(), "HELLO");
    EXPECT_EQ(link.FTxCount, 0) << "the greeting is not counted";

    link.Send("ping");
    ASSERT_TRUE(WaitFor([&] { return peer->bytesAvailable() >= 4; }));
    EXPECT_EQ(peer->readAll(), "ping");
    // Six bytes: 0xA3, zero and the four letters. The length is needed because of the zero.
    peer->write(QByteArray("\xA3\x00pong", 6));
    EXPECT_TRUE(WaitFor([&] { return got.size() == 6; }));
    EXPECT_EQ(got, Bytes("\xA3\x00pong", 6));
}

TEST(TcpLink, RefusedConnectionReportsTextAndSendSendsNothing) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    // Listening for a moment yields a port number that was free; after the close a connection to
    // it is refused at once, with no timeout to sit out.
    const uint16_t port = probe.serverPort();
    probe.close(); // nobody listens there now

    TComm link;
    std::vector<Bytes> texts;
    link.FErrorTextProc = [&](const Bytes& t) { texts.push_back(t); };
    ASSERT_EQ(link.Open(TComm::kTcp, {"127.0.0.1", std::to_string(port)}, 1), 0)
        << "a failed attempt does not fail the open";
    ASSERT_TRUE(WaitFor([&] { return !texts.empty(); }));
    // The text is made of host, port and the system's error number, so it is compared with
    // ECONNREFUSED and not with a worded message.
    EXPECT_EQ(texts[0],
              "[TCP] 127.0.0.1:" + std::to_string(port) + ", " + std::to_string(ECONNREFUSED));

    link.Send("lost");
    EXPECT_EQ(link.FLastError, kLinkOk);
    // The counter goes up for a call to Send, even when there is no connection to carry the bytes.
    EXPECT_EQ(link.FTxCount, 1);
    EXPECT_FALSE(link.FTcp->IsActive());
}

TEST(TcpLink, DisconnectDuringAPendingConnectIsSafe) {
    StalledListener stalled;
    ASSERT_TRUE(stalled.Ready());
    RecordingManager manager;
    // The timer fires while OpenLink is still waiting for the connection, so CloseAll runs inside
    // that call. The link being opened must live until the wait has returned, although the manager
    // has already let go of it.
    QTimer::singleShot(100, [&] { manager.CloseAll(); });
    const uint32_t start = GetTickCount();
    const Bytes conn = "TCP,127.0.0.1," + std::to_string(stalled.Port());
    EXPECT_EQ(manager.OpenLink(conn, 1), -1);
    EXPECT_EQ(manager.FLastError, kLinkTcpStartFailed);
    EXPECT_LT(TicksSince(start), 1500u) << "the wait ended with the Disconnect";
    EXPECT_EQ(manager.FActive, nullptr);
    // A failed open must leave no entry behind, or the next OpenLink with this string would be
    // handed a dead link.
    EXPECT_EQ(manager.FindByName(conn), -1);
    manager.Send("nothing"); // releases the retired link; nothing to send it on
}

// ---- UDP over loopback --------------------------------------------------------------------

TEST(UdpLink, SendsOneDatagramToTheRemoteHostAndPort) {
    QUdpSocket remote;
    // A second loopback address, which Linux accepts without any setup, keeps the remote host
    // apart from 127.0.0.1. Port 0 lets the system choose.
    ASSERT_TRUE(remote.bind(QHostAddress("127.0.0.2"), 0));
    TComm link;
    ASSERT_EQ(link.Open(TComm::kUdp, {"127.0.0.2", std::to_string(remote.localPort()), "0"}, 1), 0);
    link.Send(Bytes("to\0remote", 9));
    ASSERT_TRUE(WaitFor([&] { return remote.hasPendingDatagrams(); }));
    QByteArray dgram(64, 0);
    // Cuts the 64-byte buffer down to the length received; the comparison would otherwise include
    // the unused zeros.
    dgram.resize(remote.readDatagram(dgram.data(), dgram.size()));
    EXPECT_EQ(dgram, QByteArray("to\0remote", 9));
    EXPECT_EQ(link.FLastError, kLinkOk);
}

// One host cannot send from the link's own port number, so the rule is driven directly.
TEST(UdpLink, AcceptsOnlyTheConfiguredHostTextSendingFromTheLocalPortNumber) {
    const struct {
        const char* host;
        const char* from;
        uint16_t fromPort;
        bool accepted;
    } cases[] = {
        {"10.0.0.5", "10.0.0.5", 5001, true},
        {"10.0.0.5", "10.0.0.5", 5000, false}, // the remote port is not the local port
        {"10.0.0.5", "10.0.0.6", 5001, false},
        {"010.0.0.5", "10.0.0.5", 5001, false}, // compared as text
        {"reader-7", "10.0.0.5", 5001, false},
    };
    for (const auto& c : cases) {
        FakeClock clock(5);
        TComm link;
        // The remote port is 5000 and the local one 5001. The sender's port is compared with 5001,
        // so a datagram from 5000 is ignored even though that is the port the link sends to.
        ASSERT_EQ(link.Open(TComm::kUdp, {c.host, "5000", "5001"}, 1), 0);
        Bytes got;
        link.FOnData = [&](Bytes& b) { got = b; };
        link.UdpDataReceived("data", c.from, c.fromPort);
        EXPECT_EQ(got == "data", c.accepted) << c.host << " from " << c.from << ':' << c.fromPort;
        EXPECT_EQ(link.FRxCount, c.accepted ? 1 : 0) << "an ignored datagram is not counted";
    }
}

TEST(UdpLink, DisconnectWhileAHostNameIsLookedUpIsSafe) {
    TCommManager manager;
    // The look-up at open fails, so the send looks the name up again.
    ASSERT_EQ(manager.OpenLink("UDP,no-such-host.invalid,9,0", 1), 1);
    bool closed = false;
    // A delay of 0 does not mean now: the lambda runs when events are next handled, and that is
    // inside the look-up of the send below.
    QTimer::singleShot(0, [&] {
        manager.CloseAll();
        closed = true;
    });
    manager.Send("x"); // the look-up pumps events: the Disconnect runs inside this send
    EXPECT_TRUE(closed);
    EXPECT_EQ(manager.FActive, nullptr);
    WaitFor([] { return false; }, 50); // the closed link is released from the event loop
}

TEST(UdpLink, EmptyOrOversizedSendFailsAsUdpSendFailed) {
    TComm link;
    ASSERT_EQ(link.Open(TComm::kUdp, {"127.0.0.1", "9", "0"}, 1), 0);
    link.Send("");
    EXPECT_EQ(link.FLastError, kLinkUdpSendFailed);
    // Cleared so that the failure of the empty send cannot stand in for that of the large one.
    link.FLastError = kLinkOk;
    link.Send(Bytes(2049, 'x'));
    EXPECT_EQ(link.FLastError, kLinkUdpSendFailed);
}

// ---- Link manager -------------------------------------------------------------------------

TEST(LinkManager, OpenLinkFailureCodes) {
    ComEnv env(9, "/dev/zel-no-such-port");
    // The kind is looked up without regard to case, so "tcp,,4444" gets as far as starting the
    // connection and fails on its empty host. "SERIAL" is no known kind, while an empty string is
    // reported as a bad number.
    const struct {
        const char* connection;
        int32_t code;
    } cases[] = {
        {"", kLinkBadNumber},
        {"RS232,1,9600,8", kLinkBadNumber},
        {"SERIAL,1", kLinkBadKind},
        {"TCP,10.1.1.7", kLinkBadNumber},
        {"TCP,127.0.0.1,x", kLinkBadNumber},
        {"UDP,127.0.0.1,1", kLinkBadNumber},
        {"RS232,9,9600,8,2", kLinkSerialOpenFailed},
        {"tcp,,4444", kLinkTcpStartFailed},
    };
    for (const auto& c : cases) {
        TCommManager m;
        // A leftover value, so the code checked below must have been written by OpenLink.
        m.FLastError = 99;
        EXPECT_EQ(m.OpenLink(c.connection, 1), -1) << c.connection;
        EXPECT_EQ(m.FLastError, c.code) << c.connection;
        EXPECT_EQ(m.FindFreeSlot(), 1) << "a failed link is removed: " << c.connection;
        EXPECT_EQ(m.FActive, nullptr);
    }
}

TEST(LinkManager, SameStringReusesItsSlotAndKindIsCaseInsensitive) {
    TCommManager m;
    const int32_t a = m.OpenLink("UDP,127.0.0.1,9,0", 1);
    ASSERT_EQ(a, 1);
    // The kind is read without regard to case but the name is compared exactly, so "udp" opens a
    // second link to the same address.
    EXPECT_EQ(m.OpenLink("udp,127.0.0.1,9,0", 3), 2) << "another string is another link";
    EXPECT_EQ(m.FActive->FWaitFactor, 3);
    EXPECT_EQ(m.OpenLink("UDP,127.0.0.1,9,0", 2), a) << "the same string is not reopened";
    EXPECT_EQ(m.FActiveIndex, a);
    EXPECT_EQ(m.FActive, m.Link(a));
    // The link is not opened again, yet it becomes the active one and takes the new wait factor.
    EXPECT_EQ(m.FActive->FWaitFactor, 2);
    EXPECT_EQ(m.FindByName("UDP,127.0.0.1,9,0"), 1);
    EXPECT_EQ(m.FindByName("Udp,127.0.0.1,9,0"), -1);
    EXPECT_EQ(m.FindFreeSlot(), 3);
}

TEST(LinkManager, FullManagerFailsAsNoFreeSlot) {
    TCommManager m;
    for (int i = 1; i <= TCommManager::kSlots; ++i)
        ASSERT_EQ(m.OpenLink("UDP,127.0.0.1," + std::to_string(i) + ",0", 1), i);
    EXPECT_EQ(m.FindFreeSlot(), -1);
    // The string has to be a new one: a known string would be answered from its slot even with the
    // manager full.
    EXPECT_EQ(m.OpenLink("UDP,127.0.0.1,256,0", 1), -1);
    EXPECT_EQ(m.FLastError, kLinkNoFreeSlot);
    m.CloseAll();
    EXPECT_EQ(m.FindFreeSlot(), 1);
    // Slots are numbered from 1, so 0 stands for no active link.
    EXPECT_EQ(m.FActiveIndex, 0);
}

TEST(LinkManager, TwoStringsForOneSerialPortGiveSerialOpenFailed) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    ComEnv env(9, pty.path());
    TCommManager m;
    ASSERT_EQ(m.OpenLink("RS232,9,9600,8,2", 1), 1);
    // The lower-case kind makes this another name, so the manager tries a second open of the same
    // device instead of reusing slot 1. The attempt fails, and the active link must not change
    // because of it.
    EXPECT_EQ(m.OpenLink("rs232,9,9600,8,2", 1), -1);
    EXPECT_EQ(m.FLastError, kLinkSerialOpenFailed);
    EXPECT_EQ(m.FActiveIndex, 1) << "the first link stays active";
}

TEST(LinkManager, OnlyTheActiveLinkFeedsDataArrived) {
    FakeClock clock(5);
    RecordingManager m;
    ASSERT_EQ(m.OpenLink("UDP,127.0.0.1,9,0", 1), 1);
    ASSERT_EQ(m.OpenLink("UDP,127.0.0.1,10,0", 1), 2);
    // Link 2 was opened last and is the active one, so these bytes stay in the buffer of link 1.
    m.Link(1)->Receive("idle");
    m.Link(2)->Receive("active");
    EXPECT_EQ(m.received, "active");
    EXPECT_EQ(m.Link(1)->FRxBuffer, "idle") << "an inactive link keeps collecting";
    // An inactive link has no data hook at all; that is what keeps its bytes away from
    // DataArrived.
    EXPECT_FALSE(m.Link(1)->FOnData);
}

TEST(LinkManager, AfterCloseAllSendReachesOnlyTheRawSendHook) {
    TCommManager m;
    ASSERT_EQ(m.OpenLink("UDP,127.0.0.1,9,0", 1), 1);
    m.CloseAll();
    EXPECT_EQ(m.FActive, nullptr);
    EXPECT_EQ(m.Link(1), nullptr);
    Bytes raw;
    int32_t user = 0;
    m.FOnRawSend = [&](const char* b, int32_t n, int32_t u) {
        // The hook gets a pointer and a length, and the length decides how much is copied, so a
        // zero byte would not cut the data short.
        raw.assign(b, static_cast<size_t>(n));
        user = u;
    };
    m.Send("abc");
    EXPECT_EQ(raw, "") << "no user value, no call";
    // A user value other than zero switches the hook on, and the same value is handed back to it
    // as the last argument.
    m.FRawSendUser = 7;
    m.Send("abc");
    EXPECT_EQ(raw, "abc");
    EXPECT_EQ(user, 7);
}

TEST(LinkCodes, EachCodeHasItsOwnTextAndOthersAreUnknown) {
    std::set<std::string> texts;
    for (int32_t code = kLinkOk; code <= kLinkTcpSendFailed; ++code)
        EXPECT_TRUE(texts.insert(LinkCodeText(code)).second) << code;
    EXPECT_STREQ(LinkCodeText(kLinkTcpSendFailed + 1), "unknown link code");
    EXPECT_STREQ(LinkCodeText(-1), "unknown link code");
}
