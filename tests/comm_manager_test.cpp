// The link manager: connection strings, slots, the active link, and the codes' texts.
#include "PtyPair.h"
#include "TestSupport.h"
#include "comm/TCommManager.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace zel;
using namespace zel::test;

// ---- Link manager -------------------------------------------------------------------------

TEST(LinkManager, OpenLinkFailureCodes) {
    // Port 9 points at a device path that does not exist, so "RS232,9,9600,8,2" parses in full and
    // fails only when the port is opened. Port 1 in the shorter string fails earlier, on its
    // missing fourth number.
    ComEnv env(9, "/dev/zel-no-such-port");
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
        // A leftover marker: the code checked below can then only come from this OpenLink call.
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
    // The kind is read without regard to case, but slots are looked up by the exact string, so the
    // lower-case spelling opens a second link in slot 2.
    EXPECT_EQ(m.OpenLink("udp,127.0.0.1,9,0", 3), 2) << "another string is another link";
    EXPECT_EQ(m.FActive->FWaitFactor, 3);
    // A reused link becomes active again and takes the wait factor of the new call: slot 1 goes
    // from 1 to 2, while slot 2 keeps its 3.
    EXPECT_EQ(m.OpenLink("UDP,127.0.0.1,9,0", 2), a) << "the same string is not reopened";
    EXPECT_EQ(m.FActiveIndex, a);
    EXPECT_EQ(m.FActive, m.Link(a));
    EXPECT_EQ(m.FActive->FWaitFactor, 2);
    EXPECT_EQ(m.FindByName("UDP,127.0.0.1,9,0"), 1);
    EXPECT_EQ(m.FindByName("Udp,127.0.0.1,9,0"), -1);
    EXPECT_EQ(m.FindFreeSlot(), 3);
}

TEST(LinkManager, FullManagerFailsAsNoFreeSlot) {
    TCommManager m;
    // The port number makes each string different; a repeated string would return its old slot and
    // never fill the manager. Slots count from 1, so the result equals i.
    for (int i = 1; i <= TCommManager::kSlots; ++i)
        ASSERT_EQ(m.OpenLink("UDP,127.0.0.1," + std::to_string(i) + ",0", 1), i);
    EXPECT_EQ(m.FindFreeSlot(), -1);
    // This string must not be among those opened above, or its slot would be reused instead of
    // failing. That holds while kSlots is below 256.
    EXPECT_EQ(m.OpenLink("UDP,127.0.0.1,256,0", 1), -1);
    EXPECT_EQ(m.FLastError, kLinkNoFreeSlot);
    m.CloseAll();
    EXPECT_EQ(m.FindFreeSlot(), 1);
    // Slot numbers start at 1, which leaves 0 to mean that no link is active.
    EXPECT_EQ(m.FActiveIndex, 0);
}

TEST(LinkManager, TwoStringsForOneSerialPortGiveSerialOpenFailed) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    ComEnv env(9, pty.path());
    TCommManager m;
    ASSERT_EQ(m.OpenLink("RS232,9,9600,8,2", 1), 1);
    // The changed case gets past the reuse of slots, so the same device is opened a second time
    // while the first link still holds it.
    EXPECT_EQ(m.OpenLink("rs232,9,9600,8,2", 1), -1);
    EXPECT_EQ(m.FLastError, kLinkSerialOpenFailed);
    EXPECT_EQ(m.FActiveIndex, 1) << "the first link stays active";
}

TEST(LinkManager, OnlyTheActiveLinkFeedsDataArrived) {
    FakeClock clock(5);
    RecordingManager m;
    ASSERT_EQ(m.OpenLink("UDP,127.0.0.1,9,0", 1), 1);
    // Opening the second link makes it the active one, and the manager's data hook moves from link
    // 1 to it.
    ASSERT_EQ(m.OpenLink("UDP,127.0.0.1,10,0", 1), 2);
    m.Link(1)->Receive("idle");
    m.Link(2)->Receive("active");
    EXPECT_EQ(m.received, "active");
    EXPECT_EQ(m.Link(1)->FRxBuffer, "idle") << "an inactive link keeps collecting";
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
        raw.assign(b, static_cast<size_t>(n));
        user = u;
    };
    m.Send("abc");
    EXPECT_EQ(raw, "") << "no user value, no call";
    // A nonzero user value is what switches the raw hook on; it is also handed to the hook as its
    // last argument.
    m.FRawSendUser = 7;
    m.Send("abc");
    EXPECT_EQ(raw, "abc");
    EXPECT_EQ(user, 7);
}

TEST(LinkCodes, EachCodeHasItsOwnTextAndOthersAreUnknown) {
    std::set<std::string> texts;
    // The codes run without gaps from kLinkOk to kLinkComPortRefused. insert() reports false for a
    // text already in the set, so two codes sharing a text fail here.
    for (int32_t code = kLinkOk; code <= kLinkComPortRefused; ++code)
        EXPECT_TRUE(texts.insert(LinkCodeText(code)).second) << code;
    EXPECT_STREQ(LinkCodeText(kLinkComPortRefused + 1), "unknown link code");
    EXPECT_STREQ(LinkCodeText(-1), "unknown link code");
}
