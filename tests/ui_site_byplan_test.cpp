// Commissioning by plan in the site view: the 40-door site applied group by group ends with the
// door states zelctl's check finds, as zelctl's own apply of it does; and the doors walked one by
// one for their readers, the next door named from the journal.
#include "CliHarness.h"
#include "DoorScenario.h"
#include "SiteFixture.h"
#include "plan/PlanFile.h"

#include <QJsonObject>

using site_test::SimValue;
using site_test::SiteTest;
using zel::SiteView;
using zel::sim::Model;
using zel::sim::SimBus;

namespace {

constexpr int kShippedLevel = 5; // the simulated readers' SECURITY_LEVEL

QString TcpOf(const SimBus& bus) {
    return QString("127.0.0.1:%1").arg(bus.TcpPort());
}

void Listen(SimBus& bus) {
    ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
}

void AddReader(SimBus& bus, int number, int wrongStore = -1) {
    bus.AddReader({.number = number, .model = Model::PingT, .faults = {.wrongStore = wrongStore}});
}

} // namespace

TEST_F(SiteTest, TheFortyDoorSiteAppliedByPlanEndsWithTheDoorStatesZelctlFinds) {
    using namespace door_scenario;
    SimBus a, b;
    for (int n = 1; n <= kDoorsPerBus; ++n) {
        if (n != kMissingA)
            AddReader(a, n, n == kStoresElse ? kStoresElseByte : -1);
        if (n != kMissingB && n != kMovedDoor)
            AddReader(b, n);
    }
    AddReader(a, kUnplannedA);
    AddReader(b, kMovedTo);
    Listen(a);
    Listen(b);
    QString error;
    auto plan = zel::commission::ParsePlan(PlanJson(TcpOf(a), TcpOf(b)), error);
    ASSERT_TRUE(plan) << error.toStdString();

    SiteView& site = Open({TcpOf(a)});
    site.SetPlan(plan, dir.filePath("site.zelsite"), "ab12");
    ASSERT_TRUE(site.StartApplyPlan(true));
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_EQ(site.Buses().size(), 2) << "the plan's other bus added to the list";
    const zel::commission::SiteOutcome& outcome = site.LastRun()->Outcome();
    using zel::commission::ReaderStatus;
    EXPECT_EQ(outcome.Count(ReaderStatus::Written), kDone);
    EXPECT_EQ(outcome.Count(ReaderStatus::Mismatch), kDiffers);
    EXPECT_EQ(outcome.Count(ReaderStatus::Absent), kMissing);
    EXPECT_GT(outcome.entry, 0);
    EXPECT_EQ(SimValue(a, 3, "SECURITY_LEVEL"), EntranceSettings()["SECURITY_LEVEL"].toInt());
    EXPECT_EQ(SimValue(b, 6, "SECURITY_LEVEL"), OfficeSettings()["SECURITY_LEVEL"].toInt());
    EXPECT_EQ(SimValue(a, kUnplannedA, "SECURITY_LEVEL"), kShippedLevel)
        << "no door is planned at " << kUnplannedA;
    EXPECT_EQ(SimValue(b, kMovedTo, "SECURITY_LEVEL"), kShippedLevel);

    QFile file(dir.filePath("site.zelsite"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(PlanJson(TcpOf(a), TcpOf(b)));
    file.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    const CliResult check = RunServing({"plan", "check", file.fileName(), "--model", "t",
                                        "--format", "json", "--progress", "never"},
                                       env);
    EXPECT_EQ(check.code, 9) << check.err.toStdString();
    const QJsonObject counts = check.Json().value("counts").toObject();
    EXPECT_EQ(counts.value("done").toInt(), kDone);
    EXPECT_EQ(counts.value("missing").toInt(), kMissing);
    EXPECT_EQ(counts.value("differs").toInt(), kDiffers);
    EXPECT_EQ(check.Json().value("summary").toString(), kSummary);
}

TEST_F(SiteTest, AssignByPlanWalksTheDoorsAndNamesTheNextFromTheJournal) {
    using namespace door_scenario;
    SimBus a, b;
    AddReader(a, 1);
    AddReader(b, 1);
    Listen(a);
    Listen(b);
    QString error;
    auto plan = zel::commission::ParsePlan(PlanJson(TcpOf(a), TcpOf(b)), error);
    ASSERT_TRUE(plan) << error.toStdString();
    plan->doors.resize(2);
    plan->doors[0] = {"Main entrance", {}, "Riser A", 12, "Entrance", std::nullopt, {}};
    plan->doors[1] = {"Server room", {{}, "Floor 2", {}}, "Riser B", 27,
                      "Office",      std::nullopt,        {}};

    SiteView& site = Open({TcpOf(a), TcpOf(b)});
    site.SetPlan(plan, dir.filePath("site.zelsite"));
    ASSERT_EQ(site.NextDoor(), std::optional<size_t>(0));
    ASSERT_TRUE(site.StartAssignDoor(0, 1));
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_EQ(site.Summary(), "Assign by plan: Main entrance is done; Connect the reader at Door 2 "
                              "— Server room (Floor 2), planned 27");
    EXPECT_EQ(SimValue(a, 12, "SECURITY_LEVEL"), EntranceSettings()["SECURITY_LEVEL"].toInt());
    ASSERT_EQ(site.NextDoor(), std::optional<size_t>(1));

    ASSERT_TRUE(site.StartAssignDoor(1, 1));
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_EQ(site.Summary(),
              "Assign by plan: Server room is done; every door of the plan has its reader");
    EXPECT_EQ(SimValue(b, 27, "SECURITY_LEVEL"), OfficeSettings()["SECURITY_LEVEL"].toInt());
    EXPECT_EQ(site.NextDoor(), std::nullopt);

    ASSERT_TRUE(site.StartAssignDoor(0, 1));
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_EQ(site.Summary(),
              "Assign by plan: nothing answers at 1; connect the reader at Main entrance");
}
