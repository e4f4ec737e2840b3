// The UDP link end to end. The tool and the reader must use the same port, so they cannot share
// a host: zel-sim runs in one network namespace, the link in another, joined by a veth pair the
// test makes and removes. Needs root; skips without it.
#include "comm/TickCount.h"
#include "protocol/Frame.h"
#include "protocol/ReaderCommands.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

using namespace zel;

namespace {

constexpr int kLimitMs = 10000;
const QString kPort = "47000";      // the same on both sides, as the link requires
const QString kOtherPort = "47001"; // a sender port the link must ignore
const QString kSimAddress = "10.200.0.1";
const QString kLinkAddress = "10.200.0.2";
const QString kOtherAddress = "10.200.0.3"; // on the simulator's side too

// Runs a command to its end; true when it exited with 0.
bool RunToEnd(const QString& program, const QStringList& args, QString* output = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    const bool finished = p.waitForFinished(kLimitMs);
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Two network namespaces of this process's own, joined by a veth pair; gone with the object.
class NamespacePair {
public:
    NamespacePair()
        : FSim(QString("zel-sim-%1").arg(::getpid())),
          FLink(QString("zel-link-%1").arg(::getpid())) {}
    ~NamespacePair() {
        for (const QString& ns : FMade)
            RunToEnd("ip", {"netns", "del", ns}); // the veth pair goes with its namespaces
    }
    NamespacePair(const NamespacePair&) = delete;
    NamespacePair& operator=(const NamespacePair&) = delete;

    // Makes both namespaces and the wire between them; false with Error() when it cannot.
    bool Make() {
        const QString simEnd = QString("zvs%1").arg(::getpid());
        const QString linkEnd = QString("zvl%1").arg(::getpid());
        for (const QString& ns : {FSim, FLink}) {
            if (!Step({"netns", "add", ns}))
                return false;
            FMade << ns;
        }
        return Step({"link", "add", simEnd, "netns", FSim, "type", "veth", "peer", "name", linkEnd,
                     "netns", FLink}) &&
               Step({"-n", FSim, "addr", "add", kSimAddress + "/24", "dev", simEnd}) &&
               Step({"-n", FSim, "addr", "add", kOtherAddress + "/24", "dev", simEnd}) &&
               Step({"-n", FLink, "addr", "add", kLinkAddress + "/24", "dev", linkEnd}) &&
               Step({"-n", FSim, "link", "set", simEnd, "up"}) &&
               Step({"-n", FLink, "link", "set", linkEnd, "up"});
    }
    // The program with its arguments, run inside one of the namespaces.
    QStringList In(const QString& ns, const QString& program, const QStringList& args) const {
        return QStringList{"netns", "exec", ns, program} + args;
    }
    const QString& Sim() const { return FSim; }
    const QString& Link() const { return FLink; }
    const QString& Error() const { return FError; }

private:
    bool Step(const QStringList& args) {
        QString output;
        if (RunToEnd("ip", args, &output))
            return true;
        FError = "ip " + args.join(' ') + ": " + output.trimmed();
        return false;
    }

    QString FSim, FLink;
    QStringList FMade;
    QString FError;
};

// Reads a process's output until it holds `text`, or the limit passes.
bool ReadUntil(QProcess& p, std::string& out, const std::string& text) {
    const uint32_t start = GetTickCount();
    while (out.find(text) == std::string::npos && TicksSince(start) < kLimitMs) {
        p.waitForReadyRead(100);
        out += p.readAllStandardOutput().toStdString();
    }
    return out.find(text) != std::string::npos;
}

QString ReplyHex(uint8_t address) {
    return QString::fromStdString(BytesToHexText(frame::Build(address, reader::cmdPingT)));
}

} // namespace

TEST(UdpLinkEndToEnd, ProbeAndReadAcrossNamespacesAndStrayDatagramsAreIgnored) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make network namespaces";
    NamespacePair net;
    if (!net.Make())
        GTEST_SKIP() << "cannot make network namespaces: " << net.Error().toStdString();

    QProcess sim;
    sim.start("ip", net.In(net.Sim(), ZEL_SIM_PATH,
                           {"--udp", kSimAddress + ":" + kPort, "--udp-peer",
                            kLinkAddress + ":" + kPort, "--reader", "1"}));
    std::string simOut;
    ASSERT_TRUE(ReadUntil(sim, simOut, "listening udp")) << simOut;

    QProcess link;
    link.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    link.start("ip", net.In(net.Link(), UDP_LINK_SIDE_PATH, {"link", kSimAddress, kPort}));
    std::string linkOut;
    ASSERT_TRUE(ReadUntil(link, linkOut, "waiting")) << linkOut;
    EXPECT_NE(linkOut.find("open 1 error 0"), std::string::npos) << linkOut;
    EXPECT_NE(linkOut.find("probe 1"), std::string::npos) << linkOut;
    EXPECT_NE(linkOut.find("read 1 type 2"), std::string::npos) << linkOut;

    // While the link waits for reader 9, replies come from the wrong port, then from the wrong
    // address, then from the right address and port; only the last may end the wait.
    const struct {
        QString from, port;
        uint8_t reader;
    } datagrams[] = {
        {kSimAddress, kOtherPort, 0x21},
        {kOtherAddress, kPort, 0x22},
        {kSimAddress, kPort, 9},
    };
    for (const auto& d : datagrams) {
        QString output;
        EXPECT_TRUE(
            RunToEnd("ip",
                     net.In(net.Sim(), UDP_LINK_SIDE_PATH,
                            {"send", d.from, d.port, kLinkAddress, kPort, ReplyHex(d.reader)}),
                     &output))
            << output.toStdString();
    }
    ASSERT_TRUE(ReadUntil(link, linkOut, "accepted")) << linkOut;
    EXPECT_NE(linkOut.find("accepted 1 address 9 timedout 0"), std::string::npos) << linkOut;
    EXPECT_TRUE(link.waitForFinished(kLimitMs));
    EXPECT_EQ(link.exitCode(), 0);
    EXPECT_TRUE(ReadUntil(sim, simOut, "reader 1: F0 len 0 -> reply 74 bytes")) << simOut;
}
