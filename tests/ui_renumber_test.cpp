// Renumbering from the window's "Setting" button: never onto a number something answers at,
// and confirmed only when the new number answers and the old one no longer does.
#include "ReaderWindowFixture.h"
#include "protocol/ReaderCommands.h"

#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using zel::sim::Faults;
using zel::sim::Model;

namespace {

constexpr uint8_t kPingT = zel::reader::cmdPingT;
constexpr uint8_t kPing = zel::reader::cmdPing;
constexpr uint8_t kSetReaderNo = zel::reader::cmdSetReaderNo;

class RenumberTest : public ReaderWindowTest {
protected:
    // Calls fn once the simulated bus has taken a renumbering, before its acknowledgement
    // reaches the window: the bus's own log line names the command ("35 len 1").
    void OnceRenumbered(std::function<void()> fn) {
        bus.onLog = [done = false, fn](const std::string& line) mutable {
            if (done || line.find(": 35 len ") == std::string::npos)
                return;
            done = true;
            QTimer::singleShot(0, fn); // not while the bus walks its readers
        };
    }
    void Renumber(int from, int to) {
        ui.StepSpinTo("edtMNO", from);
        ui.StepSpinTo("SpinEdit1", to);
        NewLines();
        bus.ClearRequests();
        ui.Click("btSetRMNo");
    }
};

} // namespace

TEST_F(RenumberTest, ANumberThatAnswersEitherProbeIsNotTaken) {
    struct Case {
        int occupied;
        Model occupant;
        std::vector<uint8_t> commands;
    };
    const Case cases[] = {
        {5, Model::PingT, {kPingT, kPingT}},
        {6, Model::PingStd, {kPingT, kPingT, kPing}}, // a KR300/KR500 there: only 49 finds it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.occupied);
        bus.AddReader({.number = c.occupied, .model = c.occupant, .faults = {}});
        Renumber(kReader, c.occupied);
        EXPECT_EQ(
            NewLines(),
            (QStringList{QString::asprintf("[003] ==> [%.3d]", c.occupied),
                         QString::asprintf("[%.3d] already answers: not renumbered", c.occupied)}));
        EXPECT_EQ(Commands(), c.commands) << "no renumbering sent";
        EXPECT_EQ(ui.Spin("edtMNO"), kReader);
        EXPECT_TRUE(bus.HasReader(kReader));
    }
}

TEST_F(RenumberTest, RenumberingToItsOwnNumberIsRefusedBeforeAnythingIsSent) {
    Renumber(kReader, kReader);
    EXPECT_EQ(NewLines(), QStringList{"[003] is its number already: not renumbered"});
    EXPECT_TRUE(bus.Requests().empty());
}

// The reader acknowledges, then the probes tell: a reader still at the old number, or none at
// the new one, leaves the move unconfirmed, and edtMNO names where the reader answered.
TEST_F(RenumberTest, AnAcknowledgementAloneDoesNotConfirmTheMove) {
    struct Case {
        const char* name;
        int from, to;
        Faults faults;
        std::function<void()> twist; // after the bus took the renumbering
        QStringList after;           // lines after "Setting Completed!!"
        int edtMNO;
    };
    const Case cases[] = {
        {"clean", 20, 40, {}, [] {}, {}, 40},
        {"keeps answering at the old number too",
         21,
         41,
         {.keepOld = true},
         [] {},
         {"[021] still answers: renumbering not confirmed"},
         41},
        {"silent at the new number",
         22,
         42,
         {},
         [&] { bus.SetFaults(42, Faults{.silent = true}); },
         {"[042] does not answer: renumbering not confirmed"},
         22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bus.AddReader({.number = c.from, .model = Model::PingT, .faults = c.faults});
        OnceRenumbered(c.twist);
        Renumber(c.from, c.to);
        QStringList expected{QString::asprintf("[%.3d] ==> [%.3d]", c.from, c.to),
                             "Setting Completed!!"};
        EXPECT_EQ(NewLines(), expected + c.after);
        EXPECT_EQ(Commands(),
                  (std::vector<uint8_t>{kPingT, kPingT, kPing, kSetReaderNo, kPingT, kPingT}));
        EXPECT_EQ(ui.Spin("edtMNO"), c.edtMNO);
    }
}
