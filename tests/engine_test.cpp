// The site engine without a face: each operation started on in-process simulated buses, its run
// followed by a recording listener, and what it came to (statuses, gate, journal, refusal, the
// readers' blocks) checked case by case.
#include "engine/LineCheck.h"
#include "engine/SiteEngine.h"
#include "sim/SimBus.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace zel::commission;
using zel::sim::Model;
using zel::sim::SimBus;

constexpr uint16_t kLevelAsShipped = 5; // the simulated readers' SECURITY_LEVEL
// Differs from the shipped 5, so a write that took effect shows in the reader's block.
constexpr uint16_t kLevelOfProfile = 7;

// Reads the value straight from the simulator's block, so a test sees what the reader holds and
// not what the engine says of it. The reader must be on the bus: the pointer from Params is
// followed unchecked.
uint16_t Level(SimBus& bus, int reader) {
    const int at = zel::FindParam("SECURITY_LEVEL")->offset;
    const auto& block = *bus.Params(reader);
    // The low byte is stored first, and the shift binds tighter than the or: bytes 7 and 0 give 7
    // | 0 << 8 = 7.
    return static_cast<uint16_t>(block[at] | block[at + 1] << 8);
}

// Two simulated buses, A and B, each with readers 3 and 5, a port nobody listens at, and a
// journal of the site's own.
struct Site {
    Site() {
        // Set before a journal is opened, so that the entries land in this object's temporary
        // directory and each Site starts with an empty history. The variable belongs to the whole
        // process: with two Sites alive, the later one's directory would count for both.
        qputenv("XDG_DATA_HOME", dir.filePath("data").toLocal8Bit());
        // Both buses get the same reader numbers on purpose: a result filed under the wrong bus
        // then shows. Port 0 lets the system choose a free port, which is why the addresses are
        // put together afterwards.
        for (SimBus* bus : {&a, &b}) {
            bus->AddReader({.number = 3, .model = Model::PingT, .faults = {}});
            bus->AddReader({.number = 5, .model = Model::Both, .faults = {}});
            EXPECT_TRUE(bus->ListenTcp("127.0.0.1", 0)) << bus->ErrorText();
        }
        // Listens just long enough to be given a free port number. The server is local to the
        // constructor and closes at its end, so a later connection to that port finds no listener.
        // The number has to be read while it still listens.
        QTcpServer closed;
        EXPECT_TRUE(closed.listen(QHostAddress::LocalHost));
        ports["A"] = QString("127.0.0.1:%1").arg(a.TcpPort());
        ports["B"] = QString("127.0.0.1:%1").arg(b.TcpPort());
        ports["dead"] = QString("127.0.0.1:%1").arg(closed.serverPort());
    }
    // "A", "B" or "dead" for the engine's label of it.
    QString NameOf(const QString& label) const {
        // Looks the label up among the values, which works because the engine labels a bus by the
        // same host:port text. A label not found comes back as it is, so that a failed comparison
        // shows it.
        for (const auto& [name, port] : ports)
            if (port == label)
                return name;
        return label;
    }
    // An engine on `names`.
    std::unique_ptr<SiteEngine> Engine(const QStringList& names) const {
        // Buses are added in the order of the names, so the first label belongs to the first name.
        // An unknown name makes at() throw; a port that does not parse fails the test and is left
        // out of the engine.
        auto engine = std::make_unique<SiteEngine>(SiteWho{});
        for (const QString& n : names) {
            QString error;
            const auto port = ParsePort(ports.at(n), error);
            EXPECT_TRUE(port) << error.toStdString();
            if (port) {
                EXPECT_EQ(engine->AddBus(*port), QString());
            }
        }
        return engine;
    }
    // Opens the journal anew from disk and so checks what was really recorded. If it does not
    // open, the list is empty but the failed expectation still counts, so a case expecting no
    // entries cannot pass by it.
    std::vector<JournalKind> Journal() {
        QString error, warning;
        auto journal = Journal::OpenSite(error, warning);
        EXPECT_TRUE(journal) << error.toStdString();
        std::vector<JournalKind> kinds;
        if (journal)
            for (const JournalEntry& e : journal->History(0, error))
                kinds.push_back(e.kind);
        return kinds;
    }

    // Declared first and therefore destroyed last: the directory is removed after the buses are
    // gone.
    QTemporaryDir dir;
    SimBus a, b;
    std::map<QString, QString> ports;
};

// What a run said, and how the face answers its gate: after the signal has returned.
struct Recorder {
    enum class Answer { Proceed, Decline };
    // The slots hold this recorder, the site and the run by reference and are tied to no receiver,
    // so the recorder has to live for as long as the run may still signal. They run directly
    // inside the signal that calls them.
    Recorder(Site& site, OperationRun& run, Answer answer) {
        // A later event for the same reader replaces the earlier one, so the map ends with each
        // reader's last status, under a key such as "A/3".
        QObject::connect(&run, &OperationRun::reader, [this, &site](const SiteEvent& e) {
            statuses[(site.NameOf(e.bus) + "/" + QString::number(e.r.reader)).toStdString()] =
                ReaderStatusName(e.r.status);
        });
        QObject::connect(&run, &OperationRun::busState, [this, &site](const BusState& b) {
            if (b.reach == BusReach::Unreachable)
                unreachable << site.NameOf(b.bus);
        });
        QObject::connect(
            &run, &OperationRun::atGate, [this, &site, &run, answer](const WritePlan& p) {
                // Phase and level are taken here, before the answer is queued, because afterwards
                // the run moves on and the moment of asking can no longer be observed. The level
                // is that of reader 3 on bus A, whichever buses the run covers.
                plans.push_back(p);
                atGatePhase = run.CurrentPhase() == OperationRun::Phase::AtGate;
                levelAtGate = Level(site.a, 3);
                // Queued, so the answer reaches the run from the event loop after this slot has
                // returned. The choice is captured by value because the inner function outlives
                // the outer call.
                QMetaObject::invokeMethod(
                    &run,
                    [&run, answer] { answer == Answer::Proceed ? run.Proceed() : run.Decline(); },
                    Qt::QueuedConnection);
            });
        // Counted rather than flagged, so that a run which ends twice is caught.
        QObject::connect(&run, &OperationRun::finished, [this](const SiteOutcome&) { ++ends; });
    }
    std::map<std::string, std::string> statuses; // "A/3" -> "written"
    QStringList unreachable;
    std::vector<WritePlan> plans;
    bool atGatePhase = false;
    // 0 is none of the levels used here (4, 5 and 7), so a value that was not taken cannot pass
    // for one.
    uint16_t levelAtGate = 0;
    int ends = 0;
};

// Runs to its end what `start` started.
std::unique_ptr<Recorder> Finish(Site& site, const Started& started, Recorder::Answer answer) {
    // An expectation and not an assertion, since gtest's ASSERT macros need a function returning
    // void. A refused start gives a null recorder instead, which the callers assert on.
    EXPECT_TRUE(started) << started.refusal().why.toStdString();
    if (!started)
        return nullptr;
    // Connected once the start has returned and before Wait, so that what the run reports during
    // the wait is recorded.
    auto recorder = std::make_unique<Recorder>(site, *started.run(), answer);
    // The answer to the gate is a queued call, so it is delivered while this wait lets events
    // through; without an answer a run at its gate would not end.
    started.run()->Wait();
    return recorder;
}

// Asks for one setting on readers 3 and 5 of the bus. The key must be the engine's label, not the
// short name "A".
ApplyRequest ApplyLevel(const QString& bus) {
    ApplyRequest request;
    request.profile.settings = {{zel::FindParam("SECURITY_LEVEL"), kLevelOfProfile}};
    request.perBus[bus] = {3, 5};
    return request;
}

// Differs from both the shipped 5 and Entrance's 7, so a reader given the other group's profile,
// or none, is told apart by its level.
constexpr uint16_t kLevelOfOffice = 4;

Profile LevelProfile(uint16_t level) {
    Profile profile;
    profile.settings = {{zel::FindParam("SECURITY_LEVEL"), level}};
    return profile;
}

// Buses A and B; Entrance (level 7) at A 3, Office (level 4) at A 5 and B 3; B 5 is no door.
DoorPlan TwoGroupPlan(const Site& site) {
    DoorPlan plan;
    // Doors name their bus by the plan's own name, and the plan ties that name to an address. That
    // address is what has to match a bus on the engine's list.
    plan.buses = {{"Riser A", site.ports.at("A")}, {"Riser B", site.ports.at("B")}};
    plan.groups = {{"Entrance", LevelProfile(kLevelOfProfile), false},
                   {"Office", LevelProfile(kLevelOfOffice), false}};
    const auto door = [](const char* name, const char* bus, int number, const char* group) {
        Door d;
        d.name = name;
        d.bus = bus;
        d.number = number;
        d.group = group;
        return d;
    };
    // The order matters: the refusal cases pick doors by index, 1 for Office 1 and 2 for the
    // server room.
    plan.doors = {door("Main entrance", "Riser A", 3, "Entrance"),
                  door("Office 1", "Riser A", 5, "Office"),
                  door("Server room", "Riser B", 3, "Office")};
    return plan;
}

// The path is text to be found again in refusals and in the journal; the tests make no file there,
// since the plan itself is in the request.
GroupApplyRequest ByGroup(DoorPlan plan, const QString& path) {
    GroupApplyRequest request;
    request.plan = std::move(plan);
    request.planPath = path;
    return request;
}

// The engine's label of each bus, in the list's order.
using Labels = QStringList;
using Start = std::function<Started(SiteEngine&, const Labels&)>;

// One operation on the buses named, and what must come of it.
struct Case {
    const char* name;
    QStringList buses;
    // Receives the labels when called, because the port numbers in them are known only once the
    // case's Site is listening.
    Start start;
    Recorder::Answer answer;
    // Compared as a whole map, so a reader reported beyond those listed fails the case just as a
    // missing one does.
    std::map<std::string, std::string> statuses;
    size_t plans;                     // times the run was at its gate
    std::vector<JournalKind> journal; // the entries afterwards, newest first
    uint16_t levelOfA3;               // reader 3 of bus A afterwards
    QStringList unreachable;
};

// Runs a table of cases, each on a Site of its own, so that no case sees the levels or journal
// entries another left. The expected values cover what the run reported, what it recorded and what
// the simulated reader then holds.
TEST(SiteEngine, EachOperationEndsWithItsStatusesGateJournalAndWrites) {
    using A = Recorder::Answer;
    const Start scan = [](SiteEngine& e, const Labels&) {
        ScanRequest request;
        // No reader has number 4, so one scan yields both "found" and "absent". The bus that does
        // not open contributes no reader statuses, just its name among the unreachable.
        request.numbers = {3, 4, 5};
        return e.Scan(request);
    };
    const Start apply = [](SiteEngine& e, const Labels& l) { return e.Apply(ApplyLevel(l[0])); };
    const Case cases[] = {
        {"a scan of two buses, one of which does not open",
         {"A", "dead"},
         scan,
         A::Proceed,
         {{"A/3", "found"}, {"A/4", "absent"}, {"A/5", "found"}},
         0,
         {},
         kLevelAsShipped,
         {"dead"}},
        {"an apply declined at the gate",
         {"A"},
         apply,
         A::Decline,
         {{"A/3", "differs"}, {"A/5", "differs"}},
         1,
         {},
         kLevelAsShipped,
         {}},
        {"an apply proceeded",
         {"A"},
         apply,
         A::Proceed,
         {{"A/3", "written"}, {"A/5", "written"}},
         1,
         {JournalKind::Apply},
         kLevelOfProfile,
         {}},
        {"an apply on two buses, one of which does not open",
         {"A", "dead"},
         [](SiteEngine& e, const Labels& l) {
             // Three readers are asked for, two on A and one on the dead bus. The gate is still
             // expected to count 2, as a bus that did not open has nothing to write.
             ApplyRequest request = ApplyLevel(l[0]);
             request.perBus[l[1]] = {3};
             return e.Apply(request);
         },
         A::Proceed,
         {{"A/3", "written"}, {"A/5", "written"}},
         1,
         {JournalKind::Apply},
         kLevelOfProfile,
         {"dead"}},
        {"a renumbering to a number taken",
         {"A"},
         [](SiteEngine& e, const Labels& l) { return e.Renumber({.from = 3, .to = 5}, l[0]); },
         A::Proceed,
         {{"A/3", "refused"}},
         0,
         {},
         kLevelAsShipped,
         {}},
    };
    for (const Case& c : cases) {
        Site site;
        // Declared after the site and so destroyed before it, while the simulated buses still
        // exist.
        auto engine = site.Engine(c.buses);
        const auto seen = Finish(site, c.start(*engine, engine->Buses().Labels()), c.answer);
        // Stops the whole test and not just this case, because the lines below follow the pointer.
        ASSERT_TRUE(seen) << c.name;
        EXPECT_EQ(seen->ends, 1) << c.name;
        EXPECT_EQ(seen->statuses, c.statuses) << c.name;
        EXPECT_EQ(seen->plans.size(), c.plans) << c.name;
        if (!seen->plans.empty()) {
            // Asked before anything is written, and waiting for the answer.
            EXPECT_TRUE(seen->atGatePhase) << c.name;
            // Still 5 at the gate shows that the question came before the write, even in the cases
            // that end at 7.
            EXPECT_EQ(seen->levelAtGate, kLevelAsShipped) << c.name;
            EXPECT_EQ(seen->plans[0].readers, 2) << c.name;
        }
        EXPECT_EQ(site.Journal(), c.journal) << c.name;
        EXPECT_EQ(Level(site.a, 3), c.levelOfA3) << c.name;
        EXPECT_EQ(seen->unreachable, c.unreachable) << c.name;
    }
}

// Each start refused says so in the one answer it gives, and leaves the engine free.
TEST(SiteEngine, AStartThatCannotBeginIsRefusedWithItsKindAndWords) {
    // One Site serves all the cases, since a refused start writes nothing. The undo case relies on
    // this: its journal has to be still empty.
    Site site;
    struct Refusal {
        const char* name;
        QStringList buses;
        Start start;
        RefusalKind kind;
        // The opening of the message; what follows may hold a port number or other detail that
        // changes from run to run.
        const char* words;
    };
    const Refusal cases[] = {
        {"no bus",
         {},
         [](SiteEngine& e, const Labels&) { return e.Read({.numbers = {3}}, SiteOp::Read); },
         RefusalKind::NoBus,
         "add a bus first"},
        {"a bus not on the list",
         {"A"},
         [](SiteEngine& e, const Labels&) { return e.Renumber({.from = 3, .to = 4}, "ttyNone"); },
         RefusalKind::Usage,
         "ttyNone is not on the list of buses"},
        {"nothing to undo",
         {"A"},
         [](SiteEngine& e, const Labels&) { return e.Undo({}); },
         RefusalKind::Nothing,
         "nothing to undo: "},
        {"a backup with a setting out of its range",
         {"A"},
         [](SiteEngine& e, const Labels& l) {
             // Bus, number and model are filled in and the reader's settings stay at their
             // defaults, which the restore has to turn down. The source is a name for the message,
             // not a file that exists.
             RestoreRequest request;
             request.source = "zeros.json";
             request.backup.buses = {l[0]};
             request.backup.readers = {
                 {.bus = l[0], .reader = 3, .model = zel::commission::Model::T}};
             return e.Restore(request);
         },
         RefusalKind::InvalidFile,
         "zeros.json: reader 3 of "},
        {"an apply by group with a bus of the plan not on the list",
         {"A"},
         [&site](SiteEngine& e, const Labels&) {
             // The engine has bus A alone, while the plan also uses B as Riser B.
             return e.ApplyGroups(ByGroup(TwoGroupPlan(site), "site.zelsite"));
         },
         RefusalKind::Usage,
         "bus 'Riser B' of the plan (127.0.0.1:"},
        {"an apply by group with a door on a bus the plan does not have",
         {"A", "B"},
         [&site](SiteEngine& e, const Labels&) {
             // Both buses are listed here, so the refusal comes from the door's unknown bus name;
             // the message gives the door by its index from 0.
             GroupApplyRequest request = ByGroup(TwoGroupPlan(site), "site.zelsite");
             request.plan.doors[2].bus = "Riser C";
             return e.ApplyGroups(request);
         },
         RefusalKind::Usage,
         "site.zelsite: doors[2].bus: "},
        {"an assign by plan of a door planned at the number new readers answer at",
         {"A", "B"},
         [&site](SiteEngine& e, const Labels&) {
             // Door 1 is Office 1, planned at 5. With new readers also answering at 5, the two
             // could not be told apart on the bus.
             DoorAssignRequest request;
             request.plan = TwoGroupPlan(site);
             request.door = 1;
             request.shipped = 5;
             return e.AssignDoor(request);
         },
         RefusalKind::Usage,
         "door 'Office 1' is planned at 5, the number new readers answer at"},
    };
    for (const Refusal& c : cases) {
        auto engine = site.Engine(c.buses);
        const Started started = c.start(*engine, engine->Buses().Labels());
        EXPECT_FALSE(started) << c.name;
        EXPECT_EQ(started.run(), nullptr) << c.name;
        EXPECT_EQ(started.refusal().kind, c.kind) << c.name;
        EXPECT_TRUE(started.refusal().why.startsWith(c.words))
            << c.name << ": " << started.refusal().why.toStdString();
        // A refusal must not leave the engine marked as working, or the next start would be turned
        // down as busy.
        EXPECT_FALSE(engine->Working()) << c.name;
    }
}

TEST(SiteEngine, ASecondStartWhileARunIsAtItsGateIsRefusedAsBusy) {
    Site site;
    auto engine = site.Engine({"A"});
    const Started apply = engine->Apply(ApplyLevel(engine->Buses().Labels()[0]));
    ASSERT_TRUE(apply);
    bool refusedAtGate = false;
    // Tries the second start inside the signal, while the run is certain to be at its gate. Even a
    // read, which changes nothing, has to be refused then.
    QObject::connect(apply.run(), &OperationRun::atGate, [&] {
        const Started second = engine->Read({.numbers = {5}}, SiteOp::Read);
        // Starts false and needs all three conditions, so the test also fails if the gate is not
        // reached.
        refusedAtGate = !second && second.refusal().kind == RefusalKind::Busy &&
                        second.refusal().why == "the site is working already";
        // Ends the first run, which would otherwise wait at its gate and keep Wait from returning.
        // The captured references hold because the locals outlive that wait.
        QMetaObject::invokeMethod(
            apply.run(), [&] { apply.run()->Decline(); }, Qt::QueuedConnection);
    });
    apply.run()->Wait();
    EXPECT_TRUE(refusedAtGate);
    EXPECT_TRUE(apply.run()->Outcome().declined);
    EXPECT_FALSE(engine->Working());
}

// A line check is a run like the others: the site is busy while it searches, its bar counts
// the settings, and what it found is its outcome.
TEST(SiteEngine, ALineCheckFindsTheReaderAtItsLineAndPutsTheLineBack) {
    // Needed here for its data directory; the check itself runs on the separate serial bus below.
    Site site;
    SimBus serial;
    serial.AddReader({.number = 6, .model = Model::Both, .faults = {}});
    // A pseudo-terminal and not TCP, because a line check has to change the line's settings and is
    // refused on a plain TCP connection.
    ASSERT_TRUE(serial.OpenPty()) << serial.ErrorText();
    serial.SetLineTiming(true);
    // Set away from the 9600 8N2 the line is put back to, so the reader can be found by searching
    // and not at the starting setting.
    serial.SetReaderLine(*zel::sim::ParseLine("38400,8O1"));
    QString error;
    const auto port = ParsePort(QString::fromStdString(serial.PtyPath()), error);
    ASSERT_TRUE(port) << error.toStdString();
    SiteEngine engine(SiteWho{});
    ASSERT_EQ(engine.AddBus(*port), QString());
    LineSearchRequest request;
    request.numbers = {6};
    const Started started = engine.LineCheck(request, port->label);
    ASSERT_TRUE(started) << started.refusal().why.toStdString();
    // Both starts are tried before Wait, while the first check is under way: neither a second
    // check nor a scan may share the line with it.
    EXPECT_EQ(engine.LineCheck(request, port->label).refusal().kind, RefusalKind::Busy);
    ScanRequest scan;
    scan.numbers = {6};
    EXPECT_EQ(engine.Scan(scan).refusal().kind, RefusalKind::Busy);
    started.run()->Wait();
    const SiteOutcome& outcome = started.run()->Outcome();
    EXPECT_EQ(outcome.op, SiteOp::Line);
    EXPECT_EQ(LineCheckOf(outcome).Summary(),
              "reader 6 answers at 38400 8O1; the line is back at 9600 8N2");
    EXPECT_EQ(outcome.answered, 1);
    const RunProgress progress = started.run()->Progress();
    // The total is the number of settings in the search order, and the count must come out full
    // whatever place the matching one has in it.
    EXPECT_EQ(progress.total, static_cast<int>(LineSearchOrder().size()));
    EXPECT_EQ(progress.done, progress.total);
    EXPECT_FALSE(engine.Working());
}

TEST(SiteEngine, ALineCheckOfAPlainTcpConverterIsRefusedBeforeAnythingIsSent) {
    Site site;
    auto engine = site.Engine({"A"});
    const QString label = engine->Buses().Labels()[0];
    LineSearchRequest request;
    request.numbers = {3};
    const Started started = engine->LineCheck(request, label);
    EXPECT_FALSE(started);
    EXPECT_EQ(started.refusal().kind, RefusalKind::Usage);
    EXPECT_TRUE(started.refusal().why.startsWith(
        label + ": a plain TCP connection cannot set the converter's serial line"))
        << started.refusal().why.toStdString();
    EXPECT_FALSE(engine->Working());
    // Looks at the simulated bus itself: no request arrived, so the refusal came before any
    // traffic.
    EXPECT_TRUE(site.a.Requests().empty());
}

// An undo goes back over what the last operation wrote: recorded as an undo, the operation
// marked undone, the readers as they were.
TEST(SiteEngine, AnUndoTakesTheLastApplyBackAndMarksItUndone) {
    Site site;
    auto engine = site.Engine({"A"});
    const QString bus = engine->Buses().Labels()[0];
    ASSERT_TRUE(Finish(site, engine->Apply(ApplyLevel(bus)), Recorder::Answer::Proceed));
    // Makes sure the level did change to 7 first; otherwise finding 5 after the undo would prove
    // nothing.
    ASSERT_EQ(Level(site.a, 3), kLevelOfProfile);
    const auto undo = Finish(site, engine->Undo({}), Recorder::Answer::Proceed);
    ASSERT_TRUE(undo);
    const std::map<std::string, std::string> back{{"A/3", "written"}, {"A/5", "written"}};
    EXPECT_EQ(undo->statuses, back);
    EXPECT_EQ(Level(site.a, 3), kLevelAsShipped);
    EXPECT_EQ(Level(site.a, 5), kLevelAsShipped);
    // Newest first: the undo adds an entry of its own and the apply's entry stays.
    EXPECT_EQ(site.Journal(), (std::vector<JournalKind>{JournalKind::Undo, JournalKind::Apply}));
    const Started again = engine->Undo({});
    EXPECT_EQ(again.refusal().kind, RefusalKind::Nothing) << "the apply is undone already";
}

TEST(UndoPlan, TakesARenumberingBackByItsOldNumberAndEveryOtherChangeByTheBlocksAsTheyWere) {
    const std::pair<JournalKind, UndoWay> ways[] = {
        {JournalKind::Apply, UndoWay::WriteBlocks},    {JournalKind::Restore, UndoWay::WriteBlocks},
        {JournalKind::Undo, UndoWay::WriteBlocks},     {JournalKind::Write, UndoWay::WriteBlocks},
        {JournalKind::Exposure, UndoWay::WriteBlocks}, {JournalKind::Renumber, UndoWay::NumberBack},
        {JournalKind::Assign, UndoWay::NumberBack},
    };
    for (const auto& [kind, way] : ways)
        EXPECT_EQ(UndoPlan::WayOf(kind), way) << JournalKindName(kind);
}

TEST(UndoPlan, BringsBackEveryReaderButARenumberingRefusedBeforeAnythingWasSent) {
    std::vector<JournalReader> readers;
    // Every entry gets a new number ten above the old, such as 3 to 13, so a target built from the
    // wrong one of the two is noticed.
    const auto add = [&readers](QString bus, int reader, std::optional<ReaderStatus> status) {
        JournalReader r;
        r.bus = std::move(bus);
        r.reader = reader;
        r.renumberedTo = reader + 10;
        r.status = status;
        readers.push_back(r);
    };
    add("old", 3, ReaderStatus::Written);
    add("old", 4, ReaderStatus::Refused);
    add("other", 5, std::nullopt); // cut off before its outcome
    // Maps a bus name in the journal to its label on today's list. "other" is left out on purpose:
    // it has to come through under its own name.
    const std::map<QString, QString> named{{"old", "listed"}};
    struct Row {
        JournalKind kind;
        std::vector<int> readers;
        bool renumbered;
    };
    // Reader 4 was refused. For a renumbering it still has its old number and is dropped, leaving
    // 3 and 5; for an apply it stays in. Reader 5 has no recorded outcome and may have been
    // changed, so it is kept in both.
    const Row rows[] = {
        {JournalKind::Renumber, {3, 5}, true},
        {JournalKind::Apply, {3, 4, 5}, false},
    };
    for (const Row& row : rows) {
        JournalEntry entry;
        entry.kind = row.kind;
        entry.readers = readers;
        std::vector<int> numbers;
        for (const UndoTarget& t : UndoPlan::Targets(entry, named)) {
            // The target carries the old number, 3 and not 13, with the flag saying whether a
            // renumbering is being taken back.
            numbers.push_back(t.reader);
            EXPECT_EQ(t.bus, t.reader == 5 ? "other" : "listed");
            EXPECT_EQ(t.renumbered, row.renumbered);
        }
        EXPECT_EQ(numbers, row.readers) << JournalKindName(row.kind);
    }
}

// One question with the real count and one entry for the whole plan; each door's reader holds
// its own group's settings, read back; a reader where no door is planned is not touched.
TEST(SiteEngine, AnApplyByGroupWritesEachDoorItsGroupsProfileInOneRecordedRun) {
    Site site;
    auto engine = site.Engine({"A", "B"});
    GroupApplyRequest request = ByGroup(TwoGroupPlan(site), "/site/site.zelsite");
    request.planSha256 = "ab12";
    const auto seen = Finish(site, engine->ApplyGroups(request), Recorder::Answer::Proceed);
    ASSERT_TRUE(seen);
    const std::map<std::string, std::string> written{
        {"A/3", "written"}, {"A/5", "written"}, {"B/3", "written"}};
    EXPECT_EQ(seen->statuses, written);
    ASSERT_EQ(seen->plans.size(), 1u);
    EXPECT_EQ(seen->plans[0].readers, 3);
    EXPECT_EQ(seen->plans[0].buses, 2);
    const QString lines = seen->plans[0].lines.join('\n');
    // Both buses have a reader 3, so the door's name is what tells the two lines apart: one goes
    // from 5 to 7, the other from 5 to 4.
    EXPECT_TRUE(lines.contains("reader 003 (Main entrance): SECURITY_LEVEL 5 -> 7"))
        << lines.toStdString();
    EXPECT_TRUE(lines.contains("reader 003 (Server room): SECURITY_LEVEL 5 -> 4"))
        << lines.toStdString();
    EXPECT_EQ(Level(site.a, 3), kLevelOfProfile);
    EXPECT_EQ(Level(site.a, 5), kLevelOfOffice);
    EXPECT_EQ(Level(site.b, 3), kLevelOfOffice);
    EXPECT_EQ(Level(site.b, 5), kLevelAsShipped) << "no door is planned there";

    QString error, warning;
    const auto journal = Journal::OpenSite(error, warning);
    ASSERT_TRUE(journal) << error.toStdString();
    const std::vector<JournalEntry> history = journal->History(0, error);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].kind, JournalKind::Apply);
    // In an apply by group the plan stands in for the profile, so its path and hash are expected
    // in both pairs of fields.
    EXPECT_EQ(history[0].profilePath, "/site/site.zelsite");
    EXPECT_EQ(history[0].profileSha256, "ab12");
    EXPECT_EQ(history[0].planPath, "/site/site.zelsite");
    EXPECT_EQ(history[0].planSha256, "ab12");
    // Keyed by address and number together, as the number 3 occurs on both buses.
    const std::map<std::pair<QString, int>, QString> doors{
        {{site.ports.at("A"), 3}, "Main entrance"},
        {{site.ports.at("A"), 5}, "Office 1"},
        {{site.ports.at("B"), 3}, "Server room"}};
    EXPECT_EQ(history[0].doors, doors) << "each reader written, by its door";
    EXPECT_EQ(history[0].readers.size(), 3u);
    EXPECT_EQ(history[0].buses.size(), 2);
}

// A door found already as its group wants it is written nothing, but the apply's entry says it
// was verified: else a door set up right before the plan could never be done.
TEST(SiteEngine, AnApplyByGroupRecordsTheDoorsItFindsAsTheirGroupWantsThemUnwritten) {
    Site site;
    // Puts the Office level into the block directly, low byte then high byte, so the engine meets
    // a reader that is right already without a journal entry for it.
    const int at = zel::FindParam("SECURITY_LEVEL")->offset;
    (*site.b.Params(3))[at] = kLevelOfOffice; // the server room's reader, set up before
    (*site.b.Params(3))[at + 1] = 0;
    auto engine = site.Engine({"A", "B"});
    GroupApplyRequest request = ByGroup(TwoGroupPlan(site), "/site/site.zelsite");
    request.planSha256 = "ab12";
    const auto seen = Finish(site, engine->ApplyGroups(request), Recorder::Answer::Proceed);
    ASSERT_TRUE(seen);
    const std::map<std::string, std::string> statuses{
        {"A/3", "written"}, {"A/5", "written"}, {"B/3", "unchanged"}};
    EXPECT_EQ(seen->statuses, statuses);
    ASSERT_EQ(seen->plans.size(), 1u);
    // Three doors are planned, but one needs no change: 3 - 1 = 2.
    EXPECT_EQ(seen->plans[0].readers, 2) << "the question counts the readers it changes";

    QString error, warning;
    const auto journal = Journal::OpenSite(error, warning);
    ASSERT_TRUE(journal) << error.toStdString();
    const std::vector<JournalEntry> history = journal->History(0, error);
    ASSERT_EQ(history.size(), 1u);
    // Matched on bus and number, since reader 3 of bus A is in the same entry and was written.
    const auto kept = std::find_if(
        history[0].readers.begin(), history[0].readers.end(),
        [&](const JournalReader& r) { return r.bus == site.ports.at("B") && r.reader == 3; });
    ASSERT_NE(kept, history[0].readers.end()) << "the unwritten door is in the entry";
    EXPECT_EQ(kept->status, ReaderStatus::Unchanged);
    EXPECT_FALSE(kept->sent) << "nothing was sent to it";
    EXPECT_EQ(history[0].doors.at({site.ports.at("B"), 3}), "Server room");
}

} // namespace
