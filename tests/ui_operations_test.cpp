// Read, write, renumber and Finger Scan through the window against a simulated reader over TCP.
#include "ReaderWindowFixture.h"
#include "protocol/Frame.h"
#include "protocol/ReaderCommands.h"
#include "sim/SimBus.h"

#include <QLineEdit>
#include <array>
#include <gtest/gtest.h>

using zel::sim::Faults;
using zel::sim::Model;
using zel::sim::SimBus;

namespace {

// Presses the window's buttons and compares three sides of each exchange: the log lines, the
// form's fields and the requests the simulator received. SetWord changes the simulated reader
// behind the window's back, so a value reaches the form only through a read. NewLines() hands out
// the log lines since the last mark and moves it on, so a bare call discards what a preparing step
// logged. Request indexes hold only if the list was cleared, or is counted from its end.
constexpr size_t kCommandByte = zel::frame::kCommandAt;
constexpr size_t kPayloadByte = zel::frame::kPayloadAt;
constexpr uint8_t kWriteParams = zel::reader::cmdWriteParams;
constexpr uint8_t kPingT = zel::reader::cmdPingT;
constexpr uint8_t kPing = zel::reader::cmdPing;
constexpr uint8_t kSetReaderNo = zel::reader::cmdSetReaderNo;
constexpr size_t kBlockSize = zel::reader::kParamsSize;

class OperationsTest : public ReaderWindowTest {
protected:
    // Searches the requests recorded since the last ClearRequests(), so one call after a loop
    // covers every pass of it.
    bool WriteWasSent() const {
        for (const uint8_t command : Commands())
            if (command == kWriteParams)
                return true;
        return false;
    }
};

} // namespace

TEST_F(OperationsTest, ReadLoadsEveryFieldTheGreyedAdvancedOnesToo) {
    SetWord(kReader, 12, 321); // EXP_BRIGHTNESS
    SetWord(kReader, 10, 99);  // COMM_SPEED, advanced
    ui.Click("btnRead");
    EXPECT_EQ(NewLines(), (QStringList{"Read ZEL Parameter...", "Read Parameter Completed"}));
    EXPECT_EQ(ui.Text("edt02_05"), "321");
    EXPECT_EQ(ui.Text("edt02_04"), "99");
    EXPECT_FALSE(ui.Enabled("edt02_04"));

    ui.DoubleClick("lblTx");
    // A value other than the first read's 99 shows that the second read refilled the field once
    // advanced mode was on.
    SetWord(kReader, 10, 98);
    ui.Click("btnRead");
    EXPECT_EQ(ui.Text("edt02_04"), "98");
}

TEST_F(OperationsTest, ReadOfAnotherLayoutReportsTypeErrorAndLeavesThePage) {
    // Word 0 tells the window which layout the block has; with 1 there the read is refused, and
    // the 321 set below must not reach the form.
    SetWord(kReader, 0, 1);
    SetWord(kReader, 12, 321);
    ui.Click("btnRead");
    EXPECT_EQ(NewLines(), (QStringList{"Read ZEL Parameter...", "ZEL Type Error"}));
    EXPECT_EQ(ui.Text("edt02_05"), "200");
}

TEST_F(OperationsTest, WriteSendsTheWholeBlockWithUnmappedWordsAsRead) {
    // Each word gets a value of its own, its offset added to 0xA000 (offset 14 holds 0xA00E), so a
    // word that is zeroed or shifted shows up in the comparison.
    for (size_t offset : {4, 14, 32, 46, 50, 54, 58, 62})
        SetWord(kReader, offset, static_cast<uint16_t>(0xA000 + offset));
    SetWord(kReader, 10, 99); // advanced mode is off: the write keeps the reader's 99
    ui.Click("btnRead");
    // Copied after the read and before the edits, so the expected block is the reader's own with
    // just the typed words patched in.
    std::array<uint8_t, kBlockSize> block = *bus.Params(kReader);

    ui.Type("edt02_02", "7");
    ui.Type("edt02_13", "10000");
    ui.Click("btnWrite");
    EXPECT_EQ(NewLines(), (QStringList{"Read ZEL Parameter...", "Read Parameter Completed",
                                       "Write ZEL Parameter", "Write Parameter Completed",
                                       "Write Parameter !!", "Verified"}));
    // Words are stored low byte first: 10000 is 0x2710, so offset 30 gets 0x10 and offset 31 gets
    // 0x27.
    const auto expect = [&block](size_t offset, uint16_t v) {
        block[offset] = static_cast<uint8_t>(v);
        block[offset + 1] = static_cast<uint8_t>(v >> 8);
    };
    expect(6, 7);
    expect(30, 10000);
    expect(10, 99);
    EXPECT_EQ(*bus.Params(kReader), block);
    ASSERT_GE(bus.Requests().size(), 2u);
    EXPECT_EQ(static_cast<uint8_t>(bus.Requests().back()[kCommandByte]), 0xF0) << "the read-back";
    // The read-back is the last request, so the write is the one before it.
    const zel::Bytes& sent = bus.Requests()[bus.Requests().size() - 2];
    ASSERT_EQ(static_cast<uint8_t>(sent[kCommandByte]), kWriteParams);
    EXPECT_EQ(sent.substr(kPayloadByte, kBlockSize),
              zel::Bytes(reinterpret_cast<const char*>(block.data()), kBlockSize));
}

// A text that is no whole number, or a number outside the setting's range, stops the write at
// that field, naming it with its range.
TEST_F(OperationsTest, InvalidNumberStopsTheWriteBeforeAnythingIsSent) {
    struct Case {
        const char* field;
        QString text;
        QString line;
    };
    // Anything but digits, a sign or a space included, is "not a whole number"; digits beyond the
    // limits are "out of range". 65536 and 4294967296 would wrap to 0 in 16 and 32 bits, which
    // both ranges allow, so the check has to come before any narrowing.
    const Case cases[] = {
        {"edt02_10", "1 0", "REGISTER_QUALITY: '1 0' is not a whole number (30 - 100)"},
        {"edt02_05", "65536", "EXP_BRIGHTNESS: 65536 is out of range (0 - 1000)"},
        {"edt02_13", "4294967296",
         "AUTO_IDENTIFY_RELAY_TIME: 4294967296 is out of range (0 - 10000)"},
        {"edt02_01", "", "USING_MASTER_AUTHENICATION: '' is not a whole number (0 - 1)"},
        {"edt02_02", "-1", "SECURITY_LEVEL: '-1' is not a whole number (1 - 9)"},
        {"edt02_06", "$10", "EXP_GAIN: '$10' is not a whole number (0 - 63)"},
        {"edt02_19", " 5", "IDENTIRY_RANGE: ' 5' is not a whole number (0 - 255)"},
        {"edt02_02", "12", "SECURITY_LEVEL: 12 is out of range (1 - 9)"},
        {"edt02_02", "0", "SECURITY_LEVEL: 0 is out of range (1 - 9)"},
        {"edt02_10", "29", "REGISTER_QUALITY: 29 is out of range (30 - 100)"},
        {"edt02_05", "1001", "EXP_BRIGHTNESS: 1001 is out of range (0 - 1000)"},
        {"edt02_06", "64", "EXP_GAIN: 64 is out of range (0 - 63)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const QString before = ui.Text(c.field);
        ui.Type(c.field, c.text);
        // Focus starts on a field that no case uses, so finding it on the faulty one proves that
        // the write moved it there.
        ui.Find("edt02_11")->setFocus();
        ui.Click("btnWrite");
        EXPECT_EQ(NewLines(), (QStringList{"Write ZEL Parameter", "Invalid Number", c.line}));
        EXPECT_EQ(ui.Window().focusWidget(), ui.Find(c.field));
        EXPECT_TRUE(ui.ErrorBoxes().isEmpty()) << ui.ErrorBoxes().join(", ").toStdString();
        // The write stops at the first bad field, so a text left behind could hide the next
        // case's.
        ui.Type(c.field, before);
    }
    EXPECT_FALSE(WriteWasSent());
}

TEST_F(OperationsTest, InvalidDisabledAdvancedFieldStopsTheWriteWithoutAnErrorBox) {
    // Advanced mode is on just long enough to leave a bad text in the field; the write checks it
    // even when greyed.
    ui.DoubleClick("lblTx");
    ui.Type("edt02_04", "x");
    ui.DoubleClick("lblTx");
    ASSERT_FALSE(ui.Enabled("edt02_04"));
    ui.Click("btnWrite");
    EXPECT_EQ(NewLines(),
              (QStringList{"Advanced mode on", "Advanced mode off", "Write ZEL Parameter",
                           "Invalid Number", "COMM_SPEED: 'x' is not a whole number (0 - 65535)"}));
    // Qt gives no focus to a disabled widget, so the log line alone points to the field.
    EXPECT_NE(ui.Window().focusWidget(), ui.Find("edt02_04"));
    EXPECT_TRUE(ui.ErrorBoxes().isEmpty()) << ui.ErrorBoxes().join(", ").toStdString();
    EXPECT_FALSE(WriteWasSent());
}

TEST_F(OperationsTest, RenumberingTwelveToTwoHundredMovesTheReader) {
    ui.Search(12, 12);
    mark = ui.LogCount();
    ui.StepSpinTo("SpinEdit1", 200);
    bus.ClearRequests();
    ui.Click("btSetRMNo");
    EXPECT_EQ(NewLines(), (QStringList{"[012] ==> [200]", "Setting Completed!!"}));
    EXPECT_EQ(ui.Spin("edtMNO"), 200);
    // The new number is free to both probes; after the move 200 answers and 12 does not.
    EXPECT_EQ(Commands(),
              (std::vector<uint8_t>{kPingT, kPingT, kPing, kSetReaderNo, kPingT, kPingT}));
    // Index 3 comes after three probes: one to 12, which answers, and two to 200, which do not.
    const zel::Bytes& sent = bus.Requests()[3];
    EXPECT_EQ(sent.substr(zel::frame::kAddressAt, 2), zel::Bytes("\x0C\x35"));
    // The explicit length is needed because the payload contains zero bytes, where a plain C
    // string would end.
    EXPECT_EQ(sent.substr(kPayloadByte, 3), zel::Bytes("\xC8\x00\x00", 3));
    EXPECT_TRUE(bus.HasReader(200));

    // No new search is made: the window has to follow the reader to 200 by itself.
    ui.Click("btnRead");
    EXPECT_EQ(NewLines().last(), "Read Parameter Completed");
}

TEST_F(OperationsTest, FingerScanFillsBrightnessAndGain) {
    bus.SetExposureResult(kReader, 480, 22);
    ui.Click("btnFPS");
    EXPECT_EQ(NewLines(), (QStringList{"Auto-Exposure ...", "Success !!!"}));
    EXPECT_EQ(ui.Text("edt02_05"), "480");
    EXPECT_EQ(ui.Text("edt02_06"), "22");
}

// Outcomes that would otherwise leave no trace: each gets one line.
TEST_F(OperationsTest, FailedExchangesAfterTheProbeAreReported) {
    struct Case {
        const char* button;
        Faults after; // applied once the probe's reply has arrived
        QStringList lines;
        const char* first = nullptr; // clicked before, with no faults
        // Applied instead once the simulator has answered this request: the write reads the
        // reader again before it writes.
        const char* answered = nullptr;
    };
    Faults silent;
    silent.silent = true;
    Faults corrupt;
    corrupt.badChecksum = true;
    const Case cases[] = {
        {"btnRead", silent, {"Read ZEL Parameter...", "False !!!"}},
        {"btnWrite",
         corrupt,
         {"Write ZEL Parameter", "Write Parameter Completed", "Write Parameter Failed !!"},
         "btnRead",
         "reader 3: F0"},
        {"btSetRMNo", corrupt, {"[003] ==> [001]", "[003] Setting Failed!!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        if (c.first) {
            ui.Click(c.first);
            NewLines();
        }
        // The write needs a later trigger than the others: with the fault set at the probe's
        // reply, its read of the block would fail and the write itself would never be reached.
        if (c.answered) {
            bus.onLog = [&](const std::string& line) {
                if (line.rfind(c.answered, 0) == 0)
                    bus.SetFaults(kReader, c.after); // on the simulator's thread, between replies
            };
        } else {
            // Armed after any preparing click, so that the next frame received is the probe's
            // reply.
            ui.OnNextFrameReceived([&] { bus.SetFaults(kReader, c.after); });
        }
        ui.Click(c.button);
        // The hook refers to this pass's case, so it is removed before the loop moves on.
        bus.onLog = nullptr;
        EXPECT_EQ(NewLines(), c.lines);
        bus.SetFaults(kReader, Faults{});
    }
    // A failed renumbering leaves the window on the old number.
    EXPECT_EQ(ui.Spin("edtMNO"), kReader);
}

TEST_F(OperationsTest, ProbeWithoutAnswerIsReportedByEveryOperation) {
    Faults silent;
    silent.silent = true;
    bus.SetFaults(kReader, silent);
    for (const char* button : {"btnRead", "btnWrite", "btSetRMNo", "btnFPS"})
        ui.Click(button);
    // The renumber button's line differs from the others in its capital and spacing.
    EXPECT_EQ(NewLines(), (QStringList{"[003] no Responded !!", "[003] no Responded !!",
                                       "[003] No Responded!!", "[003] no Responded !!"}));
    EXPECT_FALSE(WriteWasSent());
}
