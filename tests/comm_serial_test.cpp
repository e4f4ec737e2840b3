// The serial link over pseudo-terminals the tests make.
#include "PtyPair.h"
#include "TestSupport.h"
#include "comm/SerialComponent.h"
#include "comm/TComm.h"
#include "comm/TCommManager.h"
#include "comm/TelnetComPort.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace zel;
using namespace zel::test;

// ---- Serial over a pseudo-terminal --------------------------------------------------------

TEST(SerialLink, CarriesBytesBothWaysAtTheGivenSettings) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    // Makes COM number 9 stand for the pseudo-terminal, so the link can be opened by number.
    ComEnv env(9, pty.path());
    TComm link;
    Bytes got;
    link.FOnData = [&](Bytes& b) { got = b; };
    ASSERT_EQ(link.Open(TComm::kSerial, {"9", "9600", "8", "2"}, 1), 0) << link.FLastError;
    EXPECT_EQ(link.FKind, TComm::kSerial);

    // The zero byte must pass as data; the length is given because it would otherwise end the
    // text.
    link.Send(Bytes("\xA3\x00\xE4", 3));
    EXPECT_EQ(pty.Read(3, 2000), Bytes("\xA3\x00\xE4", 3));
    EXPECT_EQ(link.FLastError, kLinkOk);

    // A terminal that is not set raw may change or swallow such bytes, so they show that the port
    // passes input through untouched.
    pty.Write(Bytes("\x00\x01\xFF", 3));
    EXPECT_TRUE(WaitFor([&] { return got.size() == 3; }));
    EXPECT_EQ(got, Bytes("\x00\x01\xFF", 3));

    EXPECT_EQ(link.Open(TComm::kSerial, {"9", "9600", "8", "2"}, 1), -1);
    EXPECT_EQ(link.FLastError, kLinkHoldsSerial) << "an open link refuses a second open";
    EXPECT_TRUE(link.FSerial->IsOpen()) << "and keeps its port";
}

TEST(SerialLink, ChangesTheLineOfTheOpenPortAndRefusesWhatItCannotHold) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    TComm link;
    ASSERT_EQ(link.Open(TComm::kSerial, {pty.path(), "9600", "8", "2"}, 1), 0) << link.FLastError;
    ASSERT_TRUE(link.CanSetLine());
    // A reference to the link's own port, so what it reports after a change is what the port holds
    // and not what was asked for.
    const TSerialComponent& port = *link.FSerial;
    // The rows run in order on one open port. The two refused ones therefore still show 1200 8O1
    // from the row before them: a refusal must leave the old line whole.
    const struct {
        TLineSettings line;
        bool taken;
        const char* holds; // baud, data bits, parity, stop bits afterwards
    } cases[] = {
        {{19200, 8, TLineSettings::kParityEven, TLineSettings::kStopOne}, true, "19200 8E1"},
        {{1200, 8, TLineSettings::kParityOdd, TLineSettings::kStopOne}, true, "1200 8O1"},
        {{9600, 8, 4 /* mark */, TLineSettings::kStopTwo}, false, "1200 8O1"},
        {{9600, 9, TLineSettings::kParityNone, TLineSettings::kStopTwo}, false, "1200 8O1"},
        {{9600, 8, TLineSettings::kParityNone, TLineSettings::kStopTwo}, true, "9600 8N2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(link.SetLine(c.line), c.taken) << c.holds;
        const std::string holds = std::to_string(port.Baud()) + " " +
                                  std::to_string(port.DataBits()) + port.Parity() +
                                  std::to_string(port.StopBits());
        EXPECT_EQ(holds, c.holds);
    }
    link.Send("still up");
    EXPECT_EQ(pty.Read(8, 2000), "still up") << "the port stays open across changes";

    // Setting the kind is enough; no connection is made.
    TComm tcp; // a plain TCP link has no serial line to set
    tcp.FKind = TComm::kTcp;
    EXPECT_FALSE(tcp.CanSetLine());
    EXPECT_FALSE(tcp.SetLine({19200, 8, TLineSettings::kParityNone, TLineSettings::kStopOne}));
}

TEST(SerialLink, OpensAnExplicitDevicePathInsteadOfAComNumber) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    // Number 9 is mapped to a device that does not exist, so an open that went through the mapping
    // would fail.
    ComEnv env(9, "/dev/zel-no-such-port"); // the path wins over any mapping
    TCommManager m;
    ASSERT_GT(m.OpenLink("RS232," + pty.path() + ",9600,8,2", 1), 0) << m.FLastError;
    m.Send("via path");
    EXPECT_EQ(pty.Read(8, 2000), "via path");
    // A second manager knows nothing of the first one's link, so the refusal comes from the port
    // being held and not from the manager's own list.
    TCommManager other;
    EXPECT_EQ(other.OpenLink("RS232," + pty.path() + ",9600,8,2", 1), -1);
    EXPECT_EQ(other.FLastError, kLinkSerialOpenFailed) << "held by the first manager";
    EXPECT_EQ(other.OpenLink("RS232,/dev/zel-no-such-port,9600,8,2", 1), -1);
    EXPECT_EQ(other.FLastError, kLinkSerialOpenFailed);
    // The stop bits are missing. The error is kLinkBadNumber and not an open failure, so the
    // parameters are checked before the device is tried.
    EXPECT_EQ(other.OpenLink("RS232,/dev/x,9600,8", 1), -1);
    EXPECT_EQ(other.FLastError, kLinkBadNumber);
}

TEST(SerialLink, WriteLargerThanTheOutputBufferFailsAsSerialWriteFailed) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    ComEnv env(9, pty.path());
    TComm link;
    ASSERT_EQ(link.Open(TComm::kSerial, {"9", "9600", "8", "2"}, 1), 0);
    // One byte more than the output buffer holds.
    link.Send(Bytes(TSerialComponent::kOutBufferBytes + 1, 'x'));
    EXPECT_EQ(link.FLastError, kLinkSerialWriteFailed);
    link.FLastError = kLinkOk;
    link.Send("fits");
    EXPECT_EQ(link.FLastError, kLinkOk);
    // Reading exactly "fits" also shows that the oversized send was refused whole: any x written
    // earlier would come out first.
    EXPECT_EQ(pty.Read(4, 2000), "fits");
}

TEST(SerialLink, OpenFailsAsSerialOpenFailedForMissingDevicesAndRefusedSettings) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    // The first row fails for its device. The others use a working pseudo-terminal, so they can
    // only fail for their settings: 9 data bits, 3 stop bits, a rate of 0.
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
        ComEnv env(9, c.device);
        TComm link;
        EXPECT_EQ(link.Open(TComm::kSerial, c.params, 1), -1) << c.device << ' ' << c.params[2];
        EXPECT_EQ(link.FLastError, kLinkSerialOpenFailed);
    }
}

TEST(SerialLink, VanishedDeviceStopsReadingAndTheNextSendReopens) {
    // Each pseudo-terminal has its own path, so a symbolic link gives the link one fixed name that
    // can later point to another device.
    const std::filesystem::path alias = TestTempPath("com9");
    auto first = std::make_unique<PtyPair>();
    ASSERT_TRUE(first->ok());
    // A link left by an earlier run would make create_symlink throw.
    std::filesystem::remove(alias);
    std::filesystem::create_symlink(first->path(), alias);
    ComEnv env(9, alias.string());

    TComm link;
    ASSERT_EQ(link.Open(TComm::kSerial, {"9", "9600", "8", "2"}, 1), 0);
    first.reset(); // the far end goes away, like an unplugged adapter
    EXPECT_TRUE(WaitFor([&] { return !link.FSerial->IsOpen(); }))
        << "the port is closed instead of reporting read errors in a loop";
    // The hang-up must not be taken for received data.
    EXPECT_EQ(link.FRxCount, 0);

    PtyPair second;
    ASSERT_TRUE(second.ok());
    std::filesystem::remove(alias);
    std::filesystem::create_symlink(second.path(), alias);
    // The send opens the port again by the same number, follows the alias to the second terminal
    // and delivers its bytes there, all within the call.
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
    // With the variable gone the built-in names apply. COM numbers start at 1 and device numbers
    // at 0, so COM2 becomes ttyUSB1 or ttyS1; either is accepted because it depends on the
    // machine.
    unsetenv("ZEL_COM2");
    const Bytes fallback = TSerialComponent::DevicePath(2);
    EXPECT_TRUE(fallback == "/dev/ttyUSB1" || fallback == "/dev/ttyS1") << fallback;
}
