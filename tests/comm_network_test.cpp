// The TCP and UDP links over loopback.
#include "ComPortServer.h"
#include "StalledListener.h"
#include "TestSupport.h"
#include "comm/TComm.h"
#include "comm/TCommManager.h"
#include "comm/TcpComponent.h"
#include "comm/TelnetComPort.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace zel;
using namespace zel::test;

// ---- Converters with RFC 2217 over loopback ------------------------------------------------

namespace {

// Runs the link classes against real peers on the loopback interface, in the order converter with
// Telnet port control, plain TCP, then UDP. A test sets up its peer first, takes the port number
// the system gave it, and opens the link on that port either through TComm::Open with a parameter
// list or through a manager with one comma-separated text. Link and Qt peers share the test's
// thread, so bytes, connects and hang-ups move only while events are pumped, which is why nearly
// every step is followed by WaitFor. Handlers set on the link copy what arrives into locals the
// checks then read.
Bytes ConverterLink(uint16_t port) {
    return "RFC2217,127.0.0.1," + std::to_string(port) + ",9600,8,2";
}

} // namespace

TEST(ConverterLink, AConverterSetRightCarriesIacBytesExactlyBothWays) {
    ComPortServer converter(9600, 2);
    ASSERT_TRUE(converter.ok());
    TComm link;
    Bytes got;
    // The handler replaces got instead of adding to it, so the wait for three bytes further down
    // counts on them coming in one delivery.
    link.FOnData = [&](Bytes& b) { got = b; };
    ASSERT_EQ(link.Open(TComm::kRfc2217,
                        {"127.0.0.1", std::to_string(converter.Port()), "9600", "8", "2"}, 1),
              0);
    ASSERT_TRUE(link.IsUp());
    EXPECT_EQ(link.Label(), "[RFC2217] 127.0.0.1:" + std::to_string(converter.Port()));
    // The bytes are IAC SB, option 44 (0x2C), command 1 and the rate as four bytes, high byte
    // first: 0x2580 is 9600. The length 8 is given because the zeros would otherwise end the text.
    EXPECT_TRUE(converter.Heard().contains(QByteArray("\xFF\xFA\x2C\x01\x00\x00\x25\x80", 8)))
        << "SET-BAUD 9600 asked";
    ASSERT_NE(link.ComPort(), nullptr);
    EXPECT_TRUE(link.ComPort()->ControlUnanswered()) << "and the link is up all the same";

    // Marks where the negotiation ends, so that the data can be compared without it.
    const qsizetype asked = converter.Heard().size();
    // Three bytes go in and four must reach the wire: 0xFF is Telnet's IAC and has to be doubled,
    // or the peer would take it and the 0x01 after it as a command.
    link.Send(Bytes("\xA3\xFF\x01", 3));
    ASSERT_TRUE(WaitFor([&] { return converter.Heard().size() >= asked + 4; }));
    EXPECT_EQ(converter.Heard().mid(asked), QByteArray("\xA3\xFF\xFF\x01", 4));
    // Six bytes on the wire make three of data: A3 stays, FF FF becomes one FF, FF F1 is a command
    // and vanishes, E4 stays.
    converter.Client()->write(QByteArray("\xA3\xFF\xFF\xFF\xF1\xE4", 6)); // data, IAC NOP
    ASSERT_TRUE(WaitFor([&] { return got.size() >= 3; }));
    EXPECT_EQ(got, Bytes("\xA3\xFF\xE4", 3));
}

TEST(ConverterLink, AConnectionMadeAgainAsksForTheLineBeforeTheFirstFrame) {
    ComPortServer converter(9600, 2);
    ASSERT_TRUE(converter.ok());
    TComm link;
    ASSERT_EQ(link.Open(TComm::kRfc2217,
                        {"127.0.0.1", std::to_string(converter.Port()), "9600", "8", "2"}, 1),
              0);
    ASSERT_TRUE(link.IsUp());
    converter.Client()->abort(); // the converter restarts
    // The link learns of the reset only through events, so the wait must come before the send;
    // this test is about a link that already knows it is down.
    ASSERT_TRUE(WaitFor([&] { return !link.IsUp(); }));
    // Sending on a link that is down makes the connection again inside the call, negotiation
    // included, so IsUp can be checked right after it with no wait.
    link.Send("frame");
    EXPECT_TRUE(link.IsUp());
    const QByteArray setBaud("\xFF\xFA\x2C\x01\x00\x00\x25\x80", 8);
    ASSERT_TRUE(WaitFor([&] { return converter.Heard().endsWith("frame"); }));
    EXPECT_LT(converter.Heard().indexOf(setBaud), converter.Heard().indexOf("frame"))
        << "the new connection set the line first";
}

TEST(ConverterLink, AConverterThatKeepsItsLineIsRefusedNamingWhatItHolds) {
    ComPortServer converter; // 19200 8N1, fixed
    ASSERT_TRUE(converter.ok());
    RecordingManager manager;
    // Kept in a variable because the manager finds a link by this same text, which the last check
    // needs.
    const Bytes connection = ConverterLink(converter.Port());
    EXPECT_EQ(manager.OpenLink(connection, 1), -1);
    EXPECT_EQ(manager.FLastError, kLinkComPortRefused);
    // The text must give both sides of the mismatch: what the converter holds (19200 8N1) and what
    // the link was asked for (9600 8N2).
    EXPECT_EQ(manager.LastErrorText(), "[RFC2217] 127.0.0.1:" + std::to_string(converter.Port()) +
                                           ": the converter keeps 19200 baud 8N1 and refuses "
                                           "changes: set its serial side to 9600 8N2");
    EXPECT_EQ(manager.FindByName(connection), -1) << "no link is left open";
}

TEST(ConverterLink, APeerThatSpeaksNoTelnetIsRefusedAfterTheBoundedWait) {
    // The TCP connect itself succeeds here, so the refusal can only come from the missing Telnet
    // answer.
    QTcpServer plain; // accepts and says nothing, like a raw TCP converter
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
    RecordingManager manager;
    EXPECT_EQ(manager.OpenLink(ConverterLink(plain.serverPort()), 1), -1);
    EXPECT_EQ(manager.FLastError, kLinkComPortRefused);
    EXPECT_NE(manager.LastErrorText().find("does not offer RFC 2217"), Bytes::npos)
        << manager.LastErrorText();
}

TEST(ConverterLink, DisconnectWhileTheConverterIsAskedIsSafe) {
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
    RecordingManager manager;
    // OpenLink pumps events while it waits for the converter, so this timer fires inside the call
    // and closes the link under it.
    QTimer::singleShot(100, [&] { manager.CloseAll(); });
    const uint32_t start = GetTickCount();
    EXPECT_EQ(manager.OpenLink(ConverterLink(plain.serverPort()), 1), -1);
    // Had the close not ended the wait, OpenLink would have stayed for the full kComPortWaitMs
    // before giving up.
    EXPECT_LT(TicksSince(start), TComm::kComPortWaitMs) << "the wait ended with the Disconnect";
    EXPECT_EQ(manager.FActive, nullptr);
    // With no active link a send must simply return.
    manager.Send("nothing");
}

// ---- TCP over loopback --------------------------------------------------------------------

TEST(TcpLink, SendsTheGreetingOnConnectAndCarriesBytes) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    TComm link;
    Bytes got;
    link.FOnData = [&](Bytes& b) { got = b; };
    // The third parameter is the greeting, sent by the link itself once it is connected.
    ASSERT_EQ(
        link.Open(TComm::kTcp, {"127.0.0.1", std::to_string(server.serverPort()), "HELLO"}, 1), 0);
    EXPECT_TRUE(link.FTcp->IsActive());
    ASSERT_TRUE(WaitFor([&] { return server.hasPendingConnections(); }));
    QTcpSocket* peer = server.nextPendingConnection();
    // TCP may deliver the greeting in pieces, so the wait is for the byte count and not for the
    // first arrival.
    ASSERT_TRUE(WaitFor([&] { return peer->bytesAvailable() >= 5; }));
    EXPECT_EQ(peer->readAll(), "HELLO");
    EXPECT_EQ(link.FTxCount, 0) << "the greeting is not counted";

    link.Send("ping");
    ASSERT_TRUE(WaitFor([&] { return peer->bytesAvailable() >= 4; }));
    EXPECT_EQ(peer->readAll(), "ping");
    // The length 6 counts the zero byte: A3, 00 and the four letters. A receive path that treated
    // data as C text would stop after the first byte.
    peer->write(QByteArray("\xA3\x00pong", 6));
    EXPECT_TRUE(WaitFor([&] { return got.size() == 6; }));
    EXPECT_EQ(got, Bytes("\xA3\x00pong", 6));
}

TEST(TcpLink, RefusedConnectionReportsTextAndSendSendsNothing) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    // Listening and closing again yields a port number that was free a moment ago, so the connect
    // is refused at once instead of timing out.
    const uint16_t port = probe.serverPort();
    probe.close(); // nobody listens there now

    TComm link;
    std::vector<Bytes> texts;
    link.FErrorTextProc = [&](const Bytes& t) { texts.push_back(t); };
    ASSERT_EQ(link.Open(TComm::kTcp, {"127.0.0.1", std::to_string(port)}, 1), 0)
        << "a failed attempt does not fail the open";
    ASSERT_TRUE(WaitFor([&] { return !texts.empty(); }));
    // The text is the link's label, a comma and the errno value as a number.
    EXPECT_EQ(texts[0],
              "[TCP] 127.0.0.1:" + std::to_string(port) + ", " + std::to_string(ECONNREFUSED));

    link.Send("lost");
    EXPECT_EQ(link.FLastError, kLinkOk);
    // The send counts as made and sets no error although no connection exists, so neither field
    // tells whether a peer got the bytes.
    EXPECT_EQ(link.FTxCount, 1);
    EXPECT_FALSE(link.FTcp->IsActive());
}

namespace {
// Global because a Qt message handler is a plain function and cannot capture a test's locals; a
// test must clear it before use.
std::vector<QString> gQtWarnings;
// Debug and info messages are dropped, so warnings and worse are what makes a test fail.
void KeepWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        gQtWarnings.push_back(text);
}
} // namespace

// A converter that hangs up: its last bytes come through, the end is said once, and nothing is
// written after it into a socket that is gone, whether the link learns of it by reading or by
// writing first.
TEST(TcpLink, APeerThatHangsUpIsHeardOutThenSaidGoneOnce) {
    // The first pass ends the connection in order after some data, the second resets it and sends
    // before any event has told the link.
    for (const bool lastBytes : {true, false}) {
        SCOPED_TRACE(lastBytes ? "last bytes, then a close" : "reset, then a send");
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        TComm link;
        Bytes got;
        std::vector<Bytes> texts;
        // Appends, since the last bytes may come in more than one delivery.
        link.FOnData = [&](Bytes& b) { got += b; };
        link.FErrorTextProc = [&](const Bytes& t) { texts.push_back(t); };
        ASSERT_EQ(link.Open(TComm::kTcp, {"127.0.0.1", std::to_string(server.serverPort())}, 1), 0);
        ASSERT_TRUE(WaitFor([&] { return server.hasPendingConnections(); }));
        QTcpSocket* peer = server.nextPendingConnection();
        ASSERT_TRUE(WaitFor([&] { return link.FTcp->IsActive(); }));
        gQtWarnings.clear();
        // Installed only once the link is up, so that messages from connecting do not count.
        const QtMessageHandler before = qInstallMessageHandler(KeepWarnings);
        if (lastBytes) {
            peer->write("last");
            peer->flush();
            peer->close();
        } else {
            peer->abort();
            link.Send("one"); // before any notice of the reset
            link.Send("two");
        }
        // The result is kept and asserted later: a failing ASSERT returns from the test at once
        // and would leave KeepWarnings installed for the tests after it.
        const bool ended = WaitFor([&] { return !link.FTcp->IsActive(); });
        link.Send("after");
        // The condition never holds, so this just runs events for 50 ms, time for a second error
        // text or a late warning to show up.
        WaitFor([] { return false; }, 50);
        qInstallMessageHandler(before);
        ASSERT_TRUE(ended);
        EXPECT_EQ(got, lastBytes ? Bytes("last") : Bytes());
        ASSERT_EQ(texts.size(), 1u);
        // Both passes report ECONNRESET: to the link's user an orderly close and a reset are the
        // same loss.
        EXPECT_EQ(texts[0], "[TCP] 127.0.0.1:" + std::to_string(server.serverPort()) + ", " +
                                std::to_string(ECONNRESET));
        EXPECT_TRUE(gQtWarnings.empty()) << gQtWarnings.front().toStdString();
    }
}

// Outside any wait a closed link's components go at once: the one delivering the data must not
// touch itself after the handler that closed it.
TEST(TcpLink, AHandlerThatClosesTheLinkOnItsDataIsSafe) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    TComm link;
    bool closed = false;
    // The link is closed from inside its own data delivery, so control returns into the
    // component's code after Close has run.
    link.FOnData = [&](Bytes&) {
        link.Close();
        closed = true;
    };
    ASSERT_EQ(link.Open(TComm::kTcp, {"127.0.0.1", std::to_string(server.serverPort())}, 1), 0);
    ASSERT_TRUE(WaitFor([&] { return server.hasPendingConnections(); }));
    QTcpSocket* peer = server.nextPendingConnection();
    ASSERT_TRUE(WaitFor([&] { return link.FTcp->IsActive(); }));
    // No events run between this write and loop.exec, so the data is delivered inside the plain
    // loop and not inside a WaitFor.
    peer->write("x");
    peer->flush();
    QEventLoop loop; // the application's own loop, not a wait
    QTimer tick;
    // The loop is left from a timer and not from the data handler, so the delivering code has
    // returned in full by then.
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (closed)
            loop.quit();
    });
    // Upper limit: if the data never comes, the loop ends after 3 s and the check on closed fails
    // instead of the test hanging.
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    tick.start(5);
    loop.exec();
    EXPECT_TRUE(closed);
}

// A name is looked up and its addresses tried in turn: "localhost" reaches a listener on
// 127.0.0.1 whether ::1 comes first or not, ::1 is reached over IPv6, and a name that does not
// resolve is said as one.
TEST(TcpLink, ReachesAPeerByNameOrIpv6AndSaysANameThatDoesNotResolve) {
    struct Case {
        const char* host;
        QHostAddress listen;
        // False for the name that cannot resolve; its server then only supplies a port number.
        bool reached;
    };
    for (const Case& c :
         {Case{"localhost", QHostAddress(QHostAddress::LocalHost), true},
          Case{"::1", QHostAddress(QHostAddress::LocalHostIPv6), true},
          Case{"no-such-host.invalid", QHostAddress(QHostAddress::LocalHost), false}}) {
        SCOPED_TRACE(c.host);
        QTcpServer server;
        // The ::1 case needs IPv6 loopback on the host. Without it this assertion ends the whole
        // test, and the unresolvable name is not tried.
        ASSERT_TRUE(server.listen(c.listen));
        const Bytes port = std::to_string(server.serverPort());
        TComm link;
        Bytes got;
        std::vector<Bytes> texts;
        link.FOnData = [&](Bytes& b) { got += b; };
        link.FErrorTextProc = [&](const Bytes& t) { texts.push_back(t); };
        // The result is not checked; the cases are told apart by what follows, an error text or a
        // connection.
        link.Open(TComm::kTcp, {c.host, port}, 1);
        if (!c.reached) {
            // The time depends on the system's resolver, hence 10 s. The top-level name "invalid"
            // is reserved and never resolves.
            ASSERT_TRUE(WaitFor([&] { return !texts.empty(); }, 10000));
            // A failed look-up is reported as EHOSTUNREACH, in the same form as a refused connect.
            EXPECT_EQ(texts[0],
                      "[TCP] " + Bytes(c.host) + ":" + port + ", " + std::to_string(EHOSTUNREACH));
            EXPECT_FALSE(link.FTcp->IsActive());
            continue;
        }
        ASSERT_TRUE(WaitFor([&] { return server.hasPendingConnections(); }));
        QTcpSocket* peer = server.nextPendingConnection();
        ASSERT_TRUE(WaitFor([&] { return link.FTcp->IsActive(); }));
        link.Send("ping");
        ASSERT_TRUE(WaitFor([&] { return peer->bytesAvailable() >= 4; }));
        EXPECT_EQ(peer->readAll(), "ping");
        peer->write("pong");
        EXPECT_TRUE(WaitFor([&] { return got == "pong"; }));
        EXPECT_TRUE(texts.empty());
    }
}

// A peer that stops reading: what the socket cannot take yet goes later, whole and in order,
// while the link keeps taking sends.
TEST(TcpLink, BytesAPeerDoesNotReadYetFollowInOrder) {
    // A plain socket is used because the test needs a small receive buffer and a peer that reads
    // on its own thread, independent of Qt's events.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int small = 4096; // inherited by the accepted socket: the window stays small
    ::setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    // The port stays 0, so the system picks one; getsockname reads it back for the link to use.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    socklen_t len = sizeof a;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    constexpr size_t kPiece = 1 << 16;
    constexpr int kPieces = 128; // 8 MiB, far more than the socket buffers hold
    // These two flags are all the threads share while both run. The received bytes belong to the
    // peer thread until it is joined.
    std::atomic<bool> startReading{false}, done{false};
    Bytes received;
    std::thread peer([&] {
        const int c = ::accept(listener, nullptr, nullptr);
        if (c < 0)
            return;
        // A read that gets nothing for 10 s fails, so the thread ends and the join below cannot
        // hang on a link that stopped sending.
        const timeval limit{10, 0};
        ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        // At most 2000 pauses of 5 ms, about 10 s; after that it reads without having been told
        // to.
        for (int i = 0; i < 2000 && !startReading; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        char chunk[65536];
        while (received.size() < kPiece * kPieces) {
            const ssize_t n = ::read(c, chunk, sizeof chunk);
            if (n <= 0)
                break;
            received.append(chunk, static_cast<size_t>(n));
        }
        ::close(c);
        done = true;
    });
    TComm link;
    ASSERT_EQ(link.Open(TComm::kTcp, {"127.0.0.1", std::to_string(ntohs(a.sin_port))}, 1), 0);
    Bytes sent;
    for (int i = 0; i < kPieces; ++i) {
        Bytes piece(kPiece, static_cast<char>(i));
        // Each piece is filled with its number and starts with that number as an int, so a lost,
        // doubled or swapped piece changes the comparison. Piece 5, for example, is 65536 bytes of
        // value 5 with the int 5 written over the front.
        piece.replace(0, sizeof i, reinterpret_cast<const char*>(&i), sizeof i);
        link.Send(piece);
        sent += piece;
    }
    // Set only after all 128 sends have returned, so the link had to take the 8 MiB while the peer
    // read nothing.
    startReading = true;
    // The wait also does the work: the bytes still queued leave the link only while events are
    // pumped.
    EXPECT_TRUE(WaitFor([&] { return done.load(); }, 20000));
    peer.join();
    ::close(listener);
    EXPECT_EQ(link.FLastError, kLinkOk);
    ASSERT_EQ(received.size(), sent.size());
    // Compared inside EXPECT_TRUE so that a failure does not print two 8 MiB strings.
    EXPECT_TRUE(received == sent) << "every byte, in the order sent";
}

// A connection opened again is not up until the new one is made, whatever the old one was.
TEST(TcpLink, AConnectionOpenedAgainIsNotActiveWhileItIsBeingMade) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    StalledListener stalled;
    ASSERT_TRUE(stalled.Ready());
    // The component is driven without a TComm around it, since its own state between two opens is
    // what is checked.
    TTcpComponent tcp;
    int connects = 0;
    tcp.OnConnect = [&] { ++connects; };
    tcp.SetAddress("127.0.0.1");
    tcp.SetPort(server.serverPort());
    tcp.Open();
    ASSERT_TRUE(WaitFor([&] { return connects == 1; }));
    EXPECT_TRUE(tcp.IsActive());
    tcp.SetPort(stalled.Port());
    // Opened again without a Close while still connected. No events run before the two checks, so
    // Open itself must have dropped the active state.
    tcp.Open();
    EXPECT_TRUE(tcp.IsConnecting());
    EXPECT_FALSE(tcp.IsActive());
    tcp.Close();
    EXPECT_FALSE(tcp.IsActive());
}

TEST(TcpLink, DisconnectDuringAPendingConnectIsSafe) {
    StalledListener stalled;
    ASSERT_TRUE(stalled.Ready());
    RecordingManager manager;
    // Fires from the events OpenLink pumps while the connect hangs, as in the converter test
    // above.
    QTimer::singleShot(100, [&] { manager.CloseAll(); });
    const uint32_t start = GetTickCount();
    const Bytes conn = "TCP,127.0.0.1," + std::to_string(stalled.Port());
    EXPECT_EQ(manager.OpenLink(conn, 1), -1);
    EXPECT_EQ(manager.FLastError, kLinkTcpStartFailed);
    EXPECT_LT(TicksSince(start), 1500u) << "the wait ended with the Disconnect";
    EXPECT_EQ(manager.FActive, nullptr);
    EXPECT_EQ(manager.FindByName(conn), -1);
    manager.Send("nothing"); // releases the retired link; nothing to send it on
}

// ---- UDP over loopback --------------------------------------------------------------------

TEST(UdpLink, SendsOneDatagramToTheRemoteHostAndPort) {
    QUdpSocket remote;
    ASSERT_TRUE(remote.bind(QHostAddress("127.0.0.2"), 0));
    TComm link;
    ASSERT_EQ(link.Open(TComm::kUdp, {"127.0.0.2", std::to_string(remote.localPort()), "0"}, 1), 0);
    link.Send(Bytes("to\0remote", 9));
    ASSERT_TRUE(WaitFor([&] { return remote.hasPendingDatagrams(); }));
    QByteArray dgram(64, 0);
    // The buffer of 64 is cut to what was read, so the comparison covers the length too: nine
    // bytes with the zero in the middle.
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
        ASSERT_EQ(link.Open(TComm::kUdp, {c.host, "5000", "5001"}, 1), 0);
        Bytes got;
        link.FOnData = [&](Bytes& b) { got = b; };
        // Called in place of a real arrival, which lets the test name any sender.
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
    // A delay of 0 means the next time events run, and nothing pumps them before the send below.
    QTimer::singleShot(0, [&] {
        manager.CloseAll();
        closed = true;
    });
    manager.Send("x"); // the look-up pumps events: the Disconnect runs inside this send
    // Checked as soon as Send returns, which proves that the close ran within it.
    EXPECT_TRUE(closed);
    EXPECT_EQ(manager.FActive, nullptr);
    // The closed link is released from the event loop; nothing outside shows when, so the loop
    // is given a moment to do it before the manager goes.
    WaitFor([] { return false; }, 50);
}

TEST(UdpLink, EmptyOrOversizedSendFailsAsUdpSendFailed) {
    TComm link;
    ASSERT_EQ(link.Open(TComm::kUdp, {"127.0.0.1", "9", "0"}, 1), 0);
    link.Send("");
    EXPECT_EQ(link.FLastError, kLinkUdpSendFailed);
    // Cleared so that the second check sees the second send's error and not the first one's.
    link.FLastError = kLinkOk;
    // UDP itself could carry 2049 bytes, so this refusal is the link's own limit.
    link.Send(Bytes(2049, 'x'));
    EXPECT_EQ(link.FLastError, kLinkUdpSendFailed);
}
