// The window never changes a setting the user did not change, and reports success only for a
// valid answer: against simulated readers whose unmapped words differ from reader to reader.
#include "ReaderWindowFixture.h"
#include "protocol/Frame.h"
#include "protocol/ParamTable.h"
#include "protocol/ReaderCommands.h"
#include "sim/SimBus.h"
#include "sim/SimReader.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using zel::kParamSpecs;
using zel::sim::Faults;
using zel::sim::Model;
using zel::sim::SimBus;
using zel::sim::SimReader;

namespace {

constexpr size_t kCommandByte = zel::frame::kCommandAt;
constexpr uint8_t kPingT = zel::reader::cmdPingT;
constexpr uint8_t kReadParams = zel::reader::cmdReadParams;
constexpr uint8_t kWriteParams = zel::reader::cmdWriteParams;
// Byte offset into a reader's parameter block, not a field number. The word here is the one the
// page shows in edt02_04, which the window greys while advanced mode is off.
constexpr size_t kCommSpeed = 10;
// Byte offsets of words that no field of the page shows. A write sends the whole block, so these
// have to come from the reader's own block; a wrong source shows up as a change here.
constexpr size_t kUnmapped[] = {4, 14, 32, 46, 48, 50, 52, 54, 56, 58, 60, 62};

// Numbers count from 1 and are padded to two digits, so 4 gives "edt02_04". The matching table
// entry is kParamSpecs[i - 1].
QString FieldName(int i) {
    return QString::asprintf("edt02_%.2d", i);
}

// Tests here change the simulated reader behind the window's back (SetWord, SetFaults,
// SetExposureResult), click a button, then compare three things: the new log lines, the commands
// the bus received, and the words the reader holds afterwards.
class SafeWriteTest : public ReaderWindowTest {
protected:
    // Compares with the defaults for that reader's number. Since these differ between readers, a
    // block read from one reader and written to another fails here even if the page looks right.
    void ExpectUnmappedWordsOf(int reader) {
        const auto original = SimReader::DefaultParams(reader);
        for (size_t offset : kUnmapped)
            EXPECT_EQ((*bus.Params(reader))[offset], original[offset])
                << "reader " << reader << ", offset " << offset;
    }
};

} // namespace

// Follows one word, 96, through both modes. With advanced mode off it survives a write and a
// Default; once the mode is on, Default puts 17 on the page and the write carries it to the
// reader.
TEST_F(SafeWriteTest, AdvancedModeOffKeepsTheReadersAdvancedWordsAcrossReadWriteAndDefault) {
    SetWord(kReader, kCommSpeed, 96);
    ui.Click("btnRead");
    EXPECT_EQ(ui.Text("edt02_04"), "96") << "the greyed field shows what a write sends";
    ui.Click("btnWrite");
    EXPECT_EQ(Word(kReader, kCommSpeed), 96);

    // Default does fill the ordinary fields, as edt02_02 turning to 5 shows, so the 96 still in
    // edt02_04 was left out on purpose and not because the click did nothing.
    ui.Click("btnDefault");
    EXPECT_EQ(ui.Text("edt02_04"), "96") << "Default leaves the greyed fields alone";
    EXPECT_EQ(ui.Text("edt02_02"), "5");
    ui.Click("btnWrite");
    EXPECT_EQ(NewLines().last(), "Verified");
    EXPECT_EQ(Word(kReader, kCommSpeed), 96);

    ui.DoubleClick("lblTx"); // advanced mode on: the page's text is what it sends
    ui.Click("btnDefault");
    EXPECT_EQ(ui.Text("edt02_04"), "17");
    // Set before the click, because the question comes up while the click is still being handled.
    ui.AnswerQuestions(QMessageBox::Yes); // the speed changes: asked first
    ui.Click("btnWrite");
    EXPECT_EQ(ui.Questions().size(), 1);
    EXPECT_EQ(Word(kReader, kCommSpeed), 17);
}

// The cases share one window, and each has to leave it without the target's block even though the
// case before ended with a completed write.
TEST_F(SafeWriteTest, WriteWithoutThisReadersBlockReadsItFirstAndKeepsItsUnmappedWords) {
    struct Case {
        const char* name;
        std::function<void()> before; // leaves the window without reader `target`'s block
        int target;
    };
    const Case cases[] = {
        {"no read", [] {}, kReader},
        {"a read that timed out",
         [&] {
             // The reader falls silent once a frame has come back, so the probe is answered and it
             // is the parameter read that times out.
             ui.OnNextFrameReceived([&] { bus.SetFaults(kReader, {.silent = true}); });
             ui.Click("btnRead");
             ASSERT_EQ(ui.Log().last(), "False !!!");
             bus.SetFaults(kReader, {});
         },
         kReader},
        {"edtMNO switched to another reader",
         [&] {
             ui.Click("btnRead");
             ui.StepSpinTo("edtMNO", kOther);
         },
         kOther},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case leaves edtMNO on the other reader, so each round starts by going back to
        // kReader.
        ui.StepSpinTo("edtMNO", kReader);
        c.before();
        // Changed after before() has run, so the window cannot know the 96 from an earlier read.
        // Finding it in edt02_04 and in the reader at the end proves that the write fetched the
        // block itself.
        SetWord(c.target, kCommSpeed, 96);
        ui.Type("edt02_02", "7");
        // Lines and requests produced by before() are dropped here, so the expectations below
        // cover the write alone.
        mark = ui.LogCount();
        bus.ClearRequests();
        ui.Click("btnWrite");
        EXPECT_EQ(NewLines(), (QStringList{"Write ZEL Parameter", "Read ZEL Parameter...",
                                           "Read Parameter Completed", "Write Parameter Completed",
                                           "Write Parameter !!", "Verified"}));
        EXPECT_EQ(Commands(),
                  (std::vector<uint8_t>{kPingT, kReadParams, kWriteParams, kReadParams}));
        // Both readers are checked in each case: the target must keep its own words, and the one
        // that was not addressed must not have been touched.
        ExpectUnmappedWordsOf(kReader);
        ExpectUnmappedWordsOf(kOther);
        EXPECT_EQ(Word(c.target, 6), 7) << "the page's SECURITY_LEVEL";
        EXPECT_EQ(Word(c.target, kCommSpeed), 96) << "advanced mode off";
        EXPECT_EQ(ui.Text("edt02_04"), "96");
    }
    EXPECT_EQ(Word(kOther, 0), 2);
}

// The block in hand is read again before the write: another run may have written the reader.
TEST_F(SafeWriteTest, NormalReadEditWriteSendsTheProbeAReadTheWriteAndTheReadBack) {
    ui.Click("btnRead");
    // Forgets the requests of btnRead, so the kReadParams expected below is the one the write
    // sends by itself.
    bus.ClearRequests();
    ui.Type("edt02_05", "555");
    ui.Click("btnWrite");
    EXPECT_EQ(Commands(), (std::vector<uint8_t>{kPingT, kReadParams, kWriteParams, kReadParams}));
    EXPECT_EQ(Word(kReader, 12), 555);
}

// A write needs a fresh block to fill in the words the page does not show. When that read fails,
// by silence or by a bad checksum, the command list has to stop at kReadParams with no
// kWriteParams after it.
TEST_F(SafeWriteTest, WriteSendsNothingWhenTheReadBeforeItFails) {
    struct Case {
        const char* name;
        Faults faults;
        QString line;
    };
    const Case cases[] = {
        {"silent", {.silent = true}, "False !!!"},
        {"corrupt", {.badChecksum = true}, "ZEL Type Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mark = ui.LogCount();
        bus.ClearRequests();
        // Delayed until a frame has come back so that the probe succeeds. With the fault set at
        // once, the probe would fail and the read would not be reached.
        ui.OnNextFrameReceived([&] { bus.SetFaults(kReader, c.faults); });
        ui.Click("btnWrite");
        EXPECT_EQ(NewLines(),
                  (QStringList{"Write ZEL Parameter", "Read ZEL Parameter...", c.line}));
        EXPECT_EQ(Commands(), (std::vector<uint8_t>{kPingT, kReadParams}));
        bus.SetFaults(kReader, {});
    }
}

// Every field against its word, both ways: read with a value no other word holds; written one
// field at a time with a value the setting accepts, so that a field writing another's word, or
// a word the page does not show, would change more of the block than that one word.
TEST_F(SafeWriteTest, EveryFieldMapsToItsOwnWordBothWays) {
    // Advanced mode has to be on, or the greyed fields would keep sending the reader's own words
    // instead of the typed text.
    ui.DoubleClick("lblTx");
    // Gives each word its own value, for example 1012 at offset 12, so a field showing the wrong
    // word shows a wrong number. The word at offset 0 keeps its value.
    for (size_t offset = 2; offset < 64; offset += 2)
        SetWord(kReader, offset, static_cast<uint16_t>(1000 + offset));
    ui.Click("btnRead");
    for (int i = 1; i <= zel::kParamCount; ++i)
        EXPECT_EQ(ui.Text(qPrintable(FieldName(i))),
                  QString::number(1000 + kParamSpecs[i - 1].offset))
            << kParamSpecs[i - 1].name;

    // Stays in force for the loop below as well, where stepping the speed field changes the speed
    // again.
    ui.AnswerQuestions(QMessageBox::Yes);
    ui.Click("btnDefault");
    ui.Click("btnWrite");
    ASSERT_EQ(NewLines().last(), "Verified");
    // Starts from what the reader holds after the defaults were written, unmapped words included.
    // The loop then changes one word of this copy per write, so earlier edits stay part of the
    // expectation.
    auto expected = *bus.Params(kReader);
    for (int i = 1; i <= zel::kParamCount; ++i) {
        const zel::ParamSpec& param = kParamSpecs[i - 1];
        const int now = ui.Text(qPrintable(FieldName(i))).toInt();
        // Picks an accepted value that differs from the current one: 200 with a maximum of 1000
        // becomes 201, while a field already at its maximum goes to its minimum.
        const int value = now < param.max ? now + 1 : param.min;
        ui.Type(qPrintable(FieldName(i)), QString::number(value));
        ui.Click("btnWrite");
        ASSERT_EQ(NewLines().last(), "Verified") << param.name;
        zel::test::SetLeWord(expected, param.offset, static_cast<uint16_t>(value));
        // Comparing the whole block, not just the edited word, is what catches a field that also
        // alters a neighbour.
        EXPECT_EQ(*bus.Params(kReader), expected) << param.name;
    }
    // These still hold the values set before the first read, such as 1004 at offset 4, although
    // the block has been written once per field and once for the defaults.
    for (size_t offset : kUnmapped)
        EXPECT_EQ(Word(kReader, offset), 1000 + offset) << "unmapped word " << offset;
}

namespace {
// Shared by the two finger scan tests. The default brightness lets the first list name nothing but
// faults.
struct Case {
    const char* name;
    Faults faults;
    uint16_t brightness = 480;
};
} // namespace

// The reader has 480 and 22 ready, but the reply carrying them is not valid, so the page must keep
// 200 and 40. The good scan at the end shows that the same values are taken once the reply is
// sound.
TEST_F(SafeWriteTest, FingerScanWithoutAValidAnswerSaysFalseAndLeavesThePage) {
    const Case cases[] = {
        {"bad checksum", {.badChecksum = true}},
        {"an echo of the request", {.echo = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bus.SetExposureResult(kReader, c.brightness, 22);
        ui.OnNextFrameReceived([&] { bus.SetFaults(kReader, c.faults); });
        ui.Click("btnFPS");
        EXPECT_EQ(NewLines(), (QStringList{"Auto-Exposure ...", "False !!!"}));
        EXPECT_EQ(ui.Text("edt02_05"), "200");
        EXPECT_EQ(ui.Text("edt02_06"), "40");
        WindowDriver::Pump(100); // let a late rest of the reply land
        bus.SetFaults(kReader, {});
    }
    bus.SetExposureResult(kReader, 480, 22);
    ui.Click("btnFPS");
    EXPECT_EQ(NewLines(), (QStringList{"Auto-Exposure ...", "Success !!!"}));
    EXPECT_EQ(ui.Text("edt02_05"), "480");
    EXPECT_EQ(ui.Text("edt02_06"), "22");
}

// The end of a reply cannot be judged by the trailer mark alone: here the mark also occurs inside
// the data, and other bytes may follow a complete reply.
TEST_F(SafeWriteTest, FingerScanIsTakenWhateverTrailsItOrHowItIsCut) {
    const Case cases[] = {
        {"bytes after the reply", {.extraSuffix = zel::Bytes("\x00\xE3\xE4", 3)}, 470},
        // The brightness word's bytes are E3 E4: the first chunk ends in the trailer mark.
        {"a chunk ending early in E3 E4", {.splitChunk = 11, .splitGapMs = 40}, 0xE4E3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bus.SetExposureResult(kReader, c.brightness, 21);
        ui.OnNextFrameReceived([&] { bus.SetFaults(kReader, c.faults); });
        ui.Click("btnFPS");
        // The second case yields 0xE4E3, which is 58595. It goes onto the page and adds a third
        // log line for being over 1000; 470 adds none.
        QStringList lines{"Auto-Exposure ...", "Success !!!"};
        if (c.brightness > 1000) // taken as it came, and named: a write would refuse it
            lines << QString("EXP_BRIGHTNESS: %1 is out of range (0 - 1000)").arg(c.brightness);
        EXPECT_EQ(NewLines(), lines);
        EXPECT_EQ(ui.Text("edt02_05"), QString::number(c.brightness));
        EXPECT_EQ(ui.Text("edt02_06"), "21");
        bus.SetFaults(kReader, {});
    }
}

// The bad checksum starts after the first frame has come back, so the exchange begins normally and
// a later reply is the broken one. The window must then stay on the old number, 3.
TEST_F(SafeWriteTest, RenumberingWithAnInvalidReplyFails) {
    ui.StepSpinTo("SpinEdit1", 40);
    ui.OnNextFrameReceived([&] { bus.SetFaults(kReader, {.badChecksum = true}); });
    ui.Click("btSetRMNo");
    EXPECT_EQ(NewLines(), (QStringList{"[003] ==> [040]", "[003] Setting Failed!!"}));
    EXPECT_EQ(ui.Spin("edtMNO"), kReader);
}

// The reader answers 650 ms after being asked, too late for the probe it belongs to. Were such a
// reply credited to a later probe, the search would report reader 5 and move edtMNO to it.
TEST_F(SafeWriteTest, AProbeAnsweredLateIsNotTakenAsTheAnswerToTheNextOne) {
    bus.AddReader({.number = 5, .model = Model::PingT, .faults = {.delayMs = 650}});
    ui.Search(5, 5);
    EXPECT_EQ(NewLines(), QStringList{"Reader not Found !!"});
    EXPECT_EQ(ui.Spin("edtMNO"), kReader);
}

// Uses a fresh window per address, since each must start unconnected. Comma and colon both
// separate the port, and 111 is Linux's ECONNREFUSED, so the test relies on nothing listening on
// local port 1.
TEST(ConnectTest, TcpCausesAreLoggedAtConnect) {
    struct Case {
        QString address;
        QString line;
    };
    const Case cases[] = {
        {"127.0.0.1,1", "[TCP] 127.0.0.1:1, 111: connection refused (nothing listens there)"},
        {"127.0.0.1:1", "[TCP] 127.0.0.1:1, 111: connection refused (nothing listens there)"},
    };
    for (const Case& c : cases) {
        WindowDriver ui;
        ui.SelectComm(WindowDriver::kTcpItem);
        ui.Type("edtIP", c.address);
        ui.Click("btnConnect");
        EXPECT_EQ(ui.Log().first(), c.line);
        EXPECT_EQ(ui.Log().last(), "Open TCP/IP (TCP) ..");
    }
}

TEST(ConnectTest, PortsOutsideSixteenBitsAreRefused) {
    // 0 and 65536 lie just outside the range. The other two would turn into usable ports if cut to
    // sixteen bits: 111092 becomes 45556 and -20000 becomes 45536.
    for (const char* port : {"0", "65536", "111092", "-20000"}) {
        WindowDriver ui;
        ui.SelectComm(WindowDriver::kTcpItem);
        ui.Type("edtIP", QString("127.0.0.1,%1").arg(port));
        ui.Click("btnConnect");
        EXPECT_EQ(ui.Log(),
                  (QStringList{"TCP/IP (TCP) is Opened!!",
                               QString("[TCP] 127.0.0.1: port %1 is outside 1-65535").arg(port)}));
        EXPECT_TRUE(ui.Enabled("cbxComm")) << port;
    }
}

// The peer goes away while a Finger Scan waits: the wait ends at once, not after 20 s.
TEST(LinkDownTest, FingerScanEndsAtOnceWhenTheLinkGoesDown) {
    for (const bool pty : {false, true}) {
        SCOPED_TRACE(pty ? "pseudo-terminal" : "tcp");
        // Held by pointer so that the timer below can destroy the bus, and with it the far end of
        // the link, in the middle of the scan.
        auto bus = std::make_unique<SimBus>();
        bus->AddReader({.number = 3, .model = Model::PingT, .faults = {}});
        // The reader would answer after 15 s, so a scan that ends in under 10 s was ended by the
        // lost link and not by a reply.
        bus->exposureDelayMs = 15000;
        WindowDriver ui;
        if (pty) {
            ASSERT_TRUE(bus->OpenPty()) << bus->ErrorText();
            // Points COM1 at the pseudo-terminal. It has to be set before Connect is clicked, and
            // is removed at the end of the round.
            setenv("ZEL_COM1", bus->PtyPath().c_str(), 1);
            ui.Click("btnConnect");
        } else {
            // Port 0 lets the system choose a free port, which TcpPort() then reports.
            ASSERT_TRUE(bus->ListenTcp("127.0.0.1", 0)) << bus->ErrorText();
            ui.ConnectTcp(bus->TcpPort());
        }
        ui.Search(3, 3);
        const int mark = ui.LogCount();
        // Scheduled before the click because the click does not return until the scan is over; the
        // timer fires while the window is waiting inside it.
        WindowDriver::After(300, [&] { bus.reset(); });
        QElapsedTimer clock;
        clock.start();
        ui.Click("btnFPS");
        EXPECT_LT(clock.elapsed(), 10000) << "well before the 20 s limit";
        const QStringList lines = ui.LogSince(mark);
        // Asserted, not expected, since the lines are indexed up to 3 below.
        ASSERT_EQ(lines.size(), 4) << lines.join(" | ").toStdString();
        EXPECT_EQ(lines[0], "Auto-Exposure ...");
        // The link's own line, the window's failure line as ever, then why: the link, not the
        // reader, failed.
        EXPECT_EQ(lines[2], "False !!!");
        if (pty) {
            EXPECT_TRUE(lines[1].startsWith("COM1 (") && lines[1].endsWith("): device gone"))
                << lines[1].toStdString();
            EXPECT_TRUE(lines[3].startsWith("Link down: COM1 (") &&
                        lines[3].endsWith("): device gone"))
                << lines[3].toStdString();
        } else {
            EXPECT_TRUE(lines[1].startsWith("[TCP] 127.0.0.1:")) << lines[1].toStdString();
            EXPECT_TRUE(lines[3].startsWith("Link down: [TCP] 127.0.0.1:") &&
                        lines[3].endsWith(": connection reset by the converter"))
                << lines[3].toStdString();
        }
        unsetenv("ZEL_COM1");
    }
}

TEST_F(SafeWriteTest, AWriteIsReadBackAndAReaderThatStoresSomethingElseIsNamed) {
    ui.Click("btnRead");
    bus.SetFaults(kReader, {.wrongStore = 6}); // SECURITY_LEVEL's low byte, one bit off
    ui.Type("edt02_02", "7");
    NewLines();
    ui.Click("btnWrite");
    // No "Read ZEL Parameter..." line here, unlike a write without a block: the window already has
    // one from btnRead. The mismatch line replaces "Verified" and gives both values, 7 sent and 6
    // held.
    EXPECT_EQ(NewLines(),
              (QStringList{"Write ZEL Parameter", "Write Parameter Completed", "Write Parameter !!",
                           "Read back: SECURITY_LEVEL sent 7, reader holds 6"}));
    EXPECT_EQ(Word(kReader, 6), 6) << "what the reader really holds";
    bus.SetFaults(kReader, {});
    ui.Click("btnWrite"); // the page still says 7: written again, and this time it holds
    EXPECT_EQ(NewLines().last(), "Verified");
    EXPECT_EQ(Word(kReader, 6), 7);
}
