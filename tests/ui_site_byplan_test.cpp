// Commissioning by plan in the site view: the 40-door site applied group by group ends with the
// door states zelctl's check finds, as zelctl's own apply of it does; and the doors walked one by
// one for their readers, the next door named from the journal.
#include "CliHarness.h"
#include "DoorScenario.h"
#include "SiteFixture.h"
#include "helpers/Translations.h"
#include "plan/PlanFile.h"
#include "ui/site/ProfileEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using site_test::kJobLimitMs;
using site_test::SimValue;
using site_test::SiteTest;
using zel::SiteView;
using zel::sim::Model;
using zel::sim::SimBus;

namespace {

constexpr int kShippedLevel = 5; // the simulated readers' SECURITY_LEVEL

// The port was chosen by the system, so ask for the address only after Listen. Before that, a plan
// built from it would name a port nobody serves.
QString TcpOf(const SimBus& bus) {
    return QString("127.0.0.1:%1").arg(bus.TcpPort());
}

// Port 0 lets the system pick a free port, so two buses in one test cannot collide. The ASSERT
// leaves only this helper: the calling test goes on after a failure, which is still recorded.
void Listen(SimBus& bus) {
    ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
}

// The default of -1 is what readers without the storing fault get; a test passes a byte's offset
// to have that one stored changed.
void AddReader(SimBus& bus, int number, int wrongStore = -1) {
    bus.AddReader({.number = number, .model = Model::PingT, .faults = {.wrongStore = wrongStore}});
}

// Riser A and B of the 40-door site, a door on each: Main entrance at A 12 (Entrance), Server
// room at B 27 (Office, Floor 2).
// The plan as the installer has it: a file, opened as Open plan… opens it.
bool OpenAsFile(SiteView& site, const zel::commission::DoorPlan& plan, const QString& path) {
    // An empty text means the plan was saved. EXPECT_EQ records a failure without returning, so
    // the result is tested again below, and a plan that could not be written is never opened.
    const QString error = zel::commission::SavePlan(path, plan);
    EXPECT_EQ(error, "");
    return error.isEmpty() && site.OpenPlan(path);
}

// Both buses must be listening already, since their addresses are written into the plan.
// EXPECT_TRUE does not return, hence the separate test before the plan is dereferenced; callers
// have to check the result too.
std::optional<zel::commission::DoorPlan> TwoDoors(const SimBus& a, const SimBus& b) {
    QString error;
    auto plan = zel::commission::ParsePlan(door_scenario::PlanJson(TcpOf(a), TcpOf(b)), error);
    EXPECT_TRUE(plan) << error.toStdString();
    if (!plan)
        return plan;
    // Only the door list is cut and replaced. The buses Riser A and Riser B and the groups
    // Entrance and Office stay as parsed, and the two doors refer to them by name.
    plan->doors.resize(2);
    plan->doors[0] = {"Main entrance", {}, "Riser A", 12, "Entrance", std::nullopt, {}};
    plan->doors[1] = {"Server room", {{}, "Floor 2", {}}, "Riser B", 27,
                      "Office",      std::nullopt,        {}};
    return plan;
}

// Doors are counted from 1 in these texts but from 0 in StartAssignDoor and NextDoor. The part in
// brackets comes only where the door has a place: Server room has Floor 2, Main entrance has none.
const char* const kDoor1 = "Connect the reader at Door 1 — Main entrance, planned 12";
const char* const kDoor2 = "Connect the reader at Door 2 — Server room (Floor 2), planned 27";

} // namespace

// The window applies the plan to two simulated buses, then zelctl checks the same buses from a
// process of its own. Both results are held against the same scenario constants, so a difference
// between the two faces fails here.
TEST_F(SiteTest, TheFortyDoorSiteAppliedByPlanEndsWithTheDoorStatesZelctlFinds) {
    using namespace door_scenario;
    SimBus a, b;
    // Each bus gets a reader per planned number, apart from the gaps the scenario wants. One
    // reader on A stores a byte changed, which has to end as a mismatch and not as written.
    for (int n = 1; n <= kDoorsPerBus; ++n) {
        if (n != kMissingA)
            AddReader(a, n, n == kStoresElse ? kStoresElseByte : -1);
        if (n != kMissingB && n != kMovedDoor)
            AddReader(b, n);
    }
    // These two readers stand at numbers without a door in the plan. They must still hold the
    // shipped level of 5 after the apply, which shows that only planned numbers are written.
    AddReader(a, kUnplannedA);
    AddReader(b, kMovedTo);
    Listen(a);
    Listen(b);
    QString error;
    auto plan = zel::commission::ParsePlan(PlanJson(TcpOf(a), TcpOf(b)), error);
    ASSERT_TRUE(plan) << error.toStdString();

    // Only bus A is given here, so the second bus counted after the apply can have come from
    // nowhere but the plan.
    SiteView& site = Open({TcpOf(a)});
    ASSERT_TRUE(OpenAsFile(site, *plan, dir.filePath("site.zelsite")));
    const QPushButton* apply = site.findChild<QPushButton*>("siteApply");
    EXPECT_EQ(apply->text(), "Apply by plan\u2026");
    EXPECT_TRUE(apply->isEnabled()) << "no profile, no selection: the plan's groups";
    ASSERT_TRUE(site.StartApplyPlan(true));
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_EQ(site.Buses().size(), 2) << "the plan's other bus added to the list";
    // Read this only after AwaitIdle, when the job has ended and its counts are final.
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

    // WriteOnly empties the file the window opened, and the scenario's own text replaces it, so
    // zelctl does not depend on how SavePlan wrote the plan. Closing flushes the text before the
    // other process reads it.
    QFile file(dir.filePath("site.zelsite"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(PlanJson(TcpOf(a), TcpOf(b)));
    file.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // XDG_DATA_HOME names the directory for a user's data. The child gets one below the test's own
    // directory, so it neither reads nor changes what the person running the tests has there.
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    const CliResult check = RunServing({"plan", "check", file.fileName(), "--model", "t",
                                        "--format", "json", "--progress", "never"},
                                       env);
    EXPECT_EQ(check.code, 9) << check.err.toStdString();
    // The window's Written, Absent and Mismatch correspond to done, missing and differs here, each
    // pair compared with one constant.
    const QJsonObject counts = check.Json().value("counts").toObject();
    EXPECT_EQ(counts.value("done").toInt(), kDone);
    EXPECT_EQ(counts.value("missing").toInt(), kMissing);
    EXPECT_EQ(counts.value("differs").toInt(), kDiffers);
    EXPECT_EQ(check.Json().value("summary").toString(), kSummary);
}

// Doors are assigned by index without the dialog, and after each one NextDoor and the summary must
// agree on which door follows.
TEST_F(SiteTest, AssignByPlanWalksTheDoorsAndNamesTheNextFromTheJournal) {
    using namespace door_scenario;
    SimBus a, b;
    // Both readers start at number 1, which works because each is alone on its bus.
    AddReader(a, 1);
    AddReader(b, 1);
    Listen(a);
    Listen(b);
    const auto plan = TwoDoors(a, b);
    ASSERT_TRUE(plan);

    SiteView& site = Open({TcpOf(a), TcpOf(b)});
    ASSERT_TRUE(OpenAsFile(site, *plan, dir.filePath("site.zelsite")));
    ASSERT_EQ(site.NextDoor(), std::optional<size_t>(0));
    // The first argument is the door's index in the plan, the second the number at which the new
    // reader answers now.
    ASSERT_TRUE(site.StartAssignDoor(0, 1));
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_EQ(site.Summary(), QString("Assign by plan: Main entrance is done; ") + kDoor2);
    // Reading at 12 proves two things at once: the reader has moved there from 1, and it holds the
    // profile of its door's group.
    EXPECT_EQ(SimValue(a, 12, "SECURITY_LEVEL"), EntranceSettings()["SECURITY_LEVEL"].toInt());
    ASSERT_EQ(site.NextDoor(), std::optional<size_t>(1));

    ASSERT_TRUE(site.StartAssignDoor(1, 1));
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_EQ(site.Summary(),
              "Assign by plan: Server room is done; every door of the plan has its reader");
    EXPECT_EQ(SimValue(b, 27, "SECURITY_LEVEL"), OfficeSettings()["SECURITY_LEVEL"].toInt());
    EXPECT_EQ(site.NextDoor(), std::nullopt);

    // A finished door may be asked for again by index. Bus A's only reader now answers at 12, so
    // nobody is left at 1, and the summary has to say so rather than call the door done.
    ASSERT_TRUE(site.StartAssignDoor(0, 1));
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_EQ(site.Summary(),
              "Assign by plan: nothing answers at 1; connect the reader at Main entrance");
}

// The Assign button with a plan open walks its doors: Skip and Back move between them, Assign
// door gives the one shown its reader and moves on; a dialog opened later resumes at the first
// door the journal has not done.
TEST_F(SiteTest, TheAssignDialogWithAPlanWalksSkipsGoesBackAndResumes) {
    SimBus a, b;
    AddReader(a, 1);
    AddReader(b, 1);
    Listen(a);
    Listen(b);
    SiteView& site = Open({TcpOf(a), TcpOf(b)});
    const auto plan = TwoDoors(a, b);
    ASSERT_TRUE(plan);
    ASSERT_TRUE(OpenAsFile(site, *plan, dir.filePath("site.zelsite")));
    // The dialog is looked up afresh on each use, because it is gone after closing and the next
    // click on Assign makes another. A pointer kept from the first one would dangle.
    const auto dialog = [&site] { return site.findChild<QDialog*>("siteAssignPlanDialog"); };
    const auto press = [&](const char* name) { dialog()->findChild<QPushButton*>(name)->click(); };
    const auto door = [&] { return dialog()->findChild<QLabel*>("assignDoor")->text(); };
    site.findChild<QPushButton*>("siteAssign")->click();
    ASSERT_TRUE(dialog());
    EXPECT_EQ(door(), kDoor1);
    press("assignSkip");
    EXPECT_EQ(door(), kDoor2);
    press("assignBack");
    EXPECT_EQ(door(), kDoor1);
    press("assignDoorButton");
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_EQ(door(), kDoor2) << "door 1 is done";
    dialog()->close();
    // Wait until the closed dialog has really gone; otherwise the lookup after the next click
    // could find the old one and the resume would not be tested.
    ASSERT_TRUE(WindowDriver::WaitFor([&] { return dialog() == nullptr; }, kJobLimitMs));

    site.findChild<QPushButton*>("siteAssign")->click();
    ASSERT_TRUE(dialog());
    EXPECT_EQ(door(), kDoor2) << "resumed where it stopped";
    press("assignDoorButton");
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_EQ(door(), "Every door of the plan has its reader.");
    EXPECT_FALSE(dialog()->findChild<QPushButton*>("assignDoorButton")->isEnabled());
}

// With a plan open the Profile tab edits a group's profile: the plan changes in memory only, the
// count is of that group's readers, the advanced switch is the group's flag, and Apply by plan
// then writes the edited values to that group's doors alone; Save plan keeps them.
TEST_F(SiteTest, EditingAGroupsProfileChangesThePlanAndApplyByPlanWritesItToThatGroupOnly) {
    SimBus a, b;
    for (int n : {12, 13, 14})
        AddReader(a, n);
    AddReader(b, 27);
    // This is a reference into the simulated reader's own parameters, so the writes below change
    // what it answers.
    auto& held = *a.Params(13); // the second entrance holds its group's values already
    for (const auto& [name, value] : {std::pair{"SECURITY_LEVEL", 7}, {"VERIFY_QUALITY", 45}}) {
        // A value takes two bytes, low byte first: 45 is stored as 45, 0.
        held[site_test::Param(name).offset] = value;
        held[site_test::Param(name).offset + 1] = 0;
    }
    (*b.Params(27))[site_test::Param("SECURITY_LEVEL").offset] = 3; // told from those of A
    Listen(a);
    Listen(b);
    auto plan = TwoDoors(a, b);
    ASSERT_TRUE(plan);
    // Group Entrance now has readers 12 and 13, Office has 27, and 14 answers on bus A without a
    // door. The counts and the untouched readers below rest on this layout.
    plan->doors.push_back({"Side entrance", {}, "Riser A", 13, "Entrance", std::nullopt, {}});
    plan->site.operatorName = "P. Planner";
    SiteView& site = Open({TcpOf(a), TcpOf(b)});
    // The range 10-30 covers all four readers. The scan comes before the plan is opened because
    // the editor compares the group's values with what was read from the readers.
    site.findChild<QLineEdit*>("siteNumbers")->setText("10-30");
    ASSERT_TRUE(site.StartScan());
    ASSERT_TRUE(AwaitIdle(site));
    const QString path = dir.filePath("site.zelsite");
    ASSERT_TRUE(OpenAsFile(site, *plan, path));
    EXPECT_EQ(site.findChild<QLineEdit*>("siteOperator")->text(), "P. Planner");

    zel::ProfileEditor& editor = site.Editor();
    auto* group = editor.findChild<QComboBox*>("profileGroup");
    ASSERT_TRUE(group->isEnabled());
    group->setCurrentIndex(group->findText("Entrance"));
    EXPECT_EQ(editor.Field("SECURITY_LEVEL")->text(), "7") << "the group's own value";
    EXPECT_EQ(editor.findChild<QLabel*>("profileReader_SECURITY_LEVEL")->text(), "5")
        << "beside it reader 12, the group's first, not 27 of Office";
    // Reader 12 holds level 5 and would change to 7; reader 13 was given the group's 7 and 45
    // above, so it would not. With 6 typed below, both differ.
    EXPECT_EQ(editor.Reach(), "1 of the 2 readers of group 'Entrance' would change");
    EXPECT_FALSE(site.PlanChanged()) << "choosing is no edit";

    // Keys are sent instead of calling setText because Qt reports textEdited only for a user's
    // input. An empty text types nothing after the Backspace, which leaves the field cleared.
    const auto type = [&editor](const char* name, const char* text) {
        QLineEdit* field = editor.Field(name);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    };
    type("SECURITY_LEVEL", "6");
    EXPECT_TRUE(site.PlanChanged());
    EXPECT_EQ(editor.Reach(), "2 of the 2 readers of group 'Entrance' would change")
        << "not the Office door at 27, nor the reader at no door, 14";
    EXPECT_EQ(SimValue(a, 12, "SECURITY_LEVEL"), kShippedLevel) << "nothing is sent before Apply";
    auto* advanced = site.findChild<QCheckBox*>("siteAdvanced");
    EXPECT_FALSE(advanced->isChecked());
    advanced->setChecked(true);
    EXPECT_TRUE(site.Plan()->Group("Entrance")->advanced);
    EXPECT_FALSE(site.Plan()->Group("Office")->advanced);
    type("WIEGAND_SITE_CODE", "12");
    // Switching off is refused while the group holds WIEGAND_SITE_CODE, so flag and settings
    // cannot contradict each other.
    advanced->setChecked(false);
    EXPECT_TRUE(advanced->isChecked()) << "the group holds an advanced setting now";
    EXPECT_TRUE(site.Plan()->Group("Entrance")->advanced);
    group->setCurrentIndex(group->findText("Office"));
    EXPECT_FALSE(advanced->isChecked()) << "the switch follows the group chosen";
    EXPECT_EQ(editor.Field("SECURITY_LEVEL")->text(), "4");
    group->setCurrentIndex(0);
    EXPECT_EQ(editor.Field("SECURITY_LEVEL")->text(), "") << "(no plan): the plain profile, none";
    group->setCurrentIndex(group->findText("Entrance"));
    EXPECT_EQ(editor.Field("WIEGAND_SITE_CODE")->text(), "12");
    type("REGISTER_QUALITY", "3"); // short of 30 - 100
    EXPECT_FALSE(site.StartApplyPlan(true)) << "nothing goes out while a value is out of range";
    // Clearing the field takes the setting out of the group again, which the count of three
    // settings in the saved plan confirms.
    type("REGISTER_QUALITY", "");

    ASSERT_TRUE(site.StartApplyPlan(true));
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_EQ(SimValue(a, 12, "SECURITY_LEVEL"), 6);
    EXPECT_EQ(SimValue(a, 13, "SECURITY_LEVEL"), 6);
    EXPECT_EQ(SimValue(a, 13, "WIEGAND_SITE_CODE"), 12) << "the group's advanced setting too";
    EXPECT_EQ(SimValue(b, 27, "SECURITY_LEVEL"),
              door_scenario::OfficeSettings()["SECURITY_LEVEL"].toInt());
    EXPECT_EQ(SimValue(a, 14, "SECURITY_LEVEL"), kShippedLevel);

    ASSERT_EQ(site.SavePlanTo(path), "");
    EXPECT_FALSE(site.PlanChanged());
    QString error;
    const auto saved = zel::commission::LoadPlan(path, error);
    ASSERT_TRUE(saved) << error.toStdString();
    const zel::commission::DoorGroup* entrance = saved->Group("Entrance");
    ASSERT_TRUE(entrance);
    EXPECT_TRUE(entrance->advanced);
    // The three are SECURITY_LEVEL, VERIFY_QUALITY and the added WIEGAND_SITE_CODE. The edited
    // level keeps its first place, and the ASSERT guards the indexing below.
    ASSERT_EQ(entrance->profile.settings.size(), 3u);
    EXPECT_EQ(entrance->profile.settings[0].value, 6);
    EXPECT_EQ(saved->site.operatorName, "P. Planner");
}

// The walk's dialog and the Profile tab's group chooser come in the window's language.
TEST_F(SiteTest, TheAssignDialogAndTheGroupChooserAreInTheWindowsLanguage) {
    // The translation is set up before the view is opened, so the texts are made in German, and it
    // lives until the test ends.
    const zel::Translations german("de");
    ASSERT_EQ(german.Language(), "de");
    SimBus a, b;
    // No readers are added, since no job runs here; the buses listen only so that the plan has
    // real addresses.
    Listen(a);
    Listen(b);
    SiteView& site = Open({TcpOf(a), TcpOf(b)});
    const auto plan = TwoDoors(a, b);
    ASSERT_TRUE(plan);
    ASSERT_TRUE(OpenAsFile(site, *plan, dir.filePath("site.zelsite")));
    auto* group = site.findChild<QComboBox*>("profileGroup");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->itemText(0), "(kein Plan)");
    site.findChild<QPushButton*>("siteAssign")->click();
    auto* dialog = site.findChild<QDialog*>("siteAssignPlanDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Nach Plan zuweisen");
    const struct {
        const char* name;
        const char* text;
    } buttons[] = {{"assignDoorButton", "Tür zuweisen"},
                   {"assignBack", "Zurück"},
                   {"assignSkip", "Überspringen"}};
    // Buttons are found by object name, which is the same in every language. The expected texts
    // hold umlauts, so they are decoded as UTF-8 before comparing.
    for (const auto& c : buttons)
        EXPECT_EQ(dialog->findChild<QPushButton*>(c.name)->text(), QString::fromUtf8(c.text))
            << c.name;
    dialog->close();
}
