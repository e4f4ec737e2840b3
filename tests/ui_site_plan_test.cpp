// The site view commissions doors: a plan opened, the bus scanned, each door's state in the
// Doors pane, the table and the map; a door schedule imported through its column mapping; a
// reader adopted and a door moved in memory, written only by Save plan.
#include "SiteFixture.h"
#include "plan/PlanFile.h"
#include "ui/site/BusMapWidget.h"
#include "ui/site/PlanPane.h"
#include "ui/site/ScheduleImportDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QHelpEvent>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

namespace site_test {

using namespace zel::commission;

// Runs the site view against a four-door plan written to the fixture's temporary directory. Most
// tests go through PlannedAndScanned, which opens the plan and scans its bus, then change the plan
// or write to a reader and compare the pane, the table and the map with each other. The file on
// disk is compared with PlanBytes() to show when the plan was written and when it was not.
class SitePlanTest : public SiteTest {
protected:
    // Riser A is the fixture's bus: doors at 3 and 5 answer, 8 and 12 do not; 7 and 9 answer
    // where no door is planned. Office asks what the fixture's profile sets.
    QByteArray PlanBytes() const {
        // The plan's address is filled in from Port(), so readers found by the scan and doors in
        // the plan meet under the same bus key. The text is the same on each call within a test,
        // which lets later checks compare the file byte for byte.
        return QString(R"({"format": "zel-site", "schemaVersion": 1,
  "site": {"name": "Harbour House"},
  "buses": [{"name": "Riser A", "address": "%1"}],
  "groups": [{"name": "Office", "parameters": {"SECURITY_LEVEL": 7, "VERIFY_QUALITY": 45}}],
  "doors": [
    {"name": "Main entrance", "location": {"building": "A", "floor": "0", "area": "Lobby"},
     "bus": "Riser A", "number": 3, "group": "Office"},
    {"name": "Server room", "bus": "Riser A", "number": 5, "group": "Office"},
    {"name": "Lift", "bus": "Riser A", "number": 8, "group": "Office"},
    {"name": "Store", "bus": "Riser A", "number": 12, "group": "Office"}]})")
            .arg(Port())
            .toUtf8();
    }
    // Writes the file anew on each call, so calling it again after a save would discard what was
    // saved. The QFile closes on return, before a caller opens the path. EXPECT is used because a
    // gtest ASSERT cannot stand in a function that returns a value.
    QString PlanFile() const {
        const QString path = dir.filePath("harbour.zelsite");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(PlanBytes());
        return path;
    }
    // A file that cannot be opened gives no bytes, so a comparison with PlanBytes() then fails
    // instead of passing unnoticed.
    static QByteArray Bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The view with no bus of its own, the plan opened and its bus scanned.
    SiteView& PlannedAndScanned(const QString& plan) {
        SiteView& site = Open();
        // With the view's own buses gone, a bus listed afterwards can only have come from the
        // plan.
        for (const QString& b : site.Buses())
            site.RemoveBus(b);
        EXPECT_TRUE(site.OpenPlan(plan));
        // The range takes in the planned numbers 3, 5, 8 and 12 as well as 7 and 9. A door counts
        // as missing only when its number was asked and stayed silent, so a shorter range would
        // change the counts the tests expect.
        site.findChild<QLineEdit*>("siteNumbers")->setText("1-12");
        EXPECT_TRUE(site.StartScan());
        EXPECT_TRUE(AwaitIdle(site));
        return site;
    }
    // Finds the row by bus address and reader number, not by position, so the tests do not depend
    // on how the table orders its readers.
    QString Cell(const SiteView& site, int number, int column) const {
        const SiteModel& m = site.Model();
        return m.data(m.index(m.RowOf(Port(), number), column), Qt::DisplayRole).toString();
    }
    // Sends the help event straight to the widget, which handles it before sendEvent returns; no
    // mouse movement or hover delay is involved and the text can be read at once.
    static QString Tip(zel::BusMapWidget& map, int number) {
        QHelpEvent help(QEvent::ToolTip, map.CentreOf(number),
                        map.mapToGlobal(map.CentreOf(number)));
        QApplication::sendEvent(&map, &help);
        return QToolTip::text();
    }
    // The colour just inside a cell's top-left corner, clear of its number.
    static QRgb CornerColour(zel::BusMapWidget& map, int number) {
        const auto [x, y] = zel::commission::BusMapGeometry::CellAt(number);
        // CellAt answers in the map's own units, so the point is scaled to the widget's present
        // width. At twice kWidth, a cell at (10, 20) is sampled at (24, 44).
        const qreal scale = map.width() / zel::commission::BusMapGeometry::kWidth;
        const QImage picture = map.grab().toImage();
        // The mask drops the alpha byte: an opaque 0xFF112233 becomes 0x112233, the form the fill
        // constant is compared in.
        return picture.pixel(QPointF((x + 2) * scale, (y + 2) * scale).toPoint()) & 0xFFFFFF;
    }
};

TEST_F(SitePlanTest, AnOpenedPlansBusIsScannedAndEachDoorsStateShowsInThePaneTheTableAndTheMap) {
    const QString plan = PlanFile();
    SiteView& site = PlannedAndScanned(plan);
    EXPECT_EQ(site.Buses(), QStringList{Port()});
    EXPECT_EQ(site.findChild<QLineEdit*>("siteName")->text(), "Harbour House");

    // Doors 3 and 5 answer but differ, 8 and 12 are silent: 0 + 2 + 2 makes the 4 doors. The
    // readers at 7 and 9 are counted apart, since they belong to no door.
    EXPECT_EQ(site.PlanView().SummaryText(),
              "0 of 4 doors done; 2 missing; 2 differs; 2 unplanned readers at 7, 9 on Riser A");
    EXPECT_EQ(site.PlanView().Headings(),
              (QStringList{"missing (2)", "differs (2)", "unplanned readers (2)"}));
    EXPECT_EQ(Cell(site, 3, SiteModel::ColDoor), "Main entrance");
    EXPECT_EQ(Cell(site, 3, SiteModel::ColLocation), "A, 0, Lobby");
    EXPECT_EQ(Cell(site, 3, SiteModel::ColDoorState), "differs");
    EXPECT_EQ(Cell(site, 7, SiteModel::ColDoor), "");
    EXPECT_EQ(Cell(site, 7, SiteModel::ColDoorState), "unplanned");

    zel::BusMapWidget& map = site.Map();
    EXPECT_EQ(map.Doors().missing, (std::set<int>{8, 12}));
    EXPECT_EQ(map.Doors().unplanned, (std::set<int>{7, 9}));
    EXPECT_TRUE(Tip(map, 12).startsWith("012: Store, missing")) << Tip(map, 12).toStdString();
    EXPECT_TRUE(Tip(map, 3).startsWith("003: Main entrance")) << Tip(map, 3).toStdString();
    EXPECT_TRUE(Tip(map, 7).startsWith("007: no door planned")) << Tip(map, 7).toStdString();
    EXPECT_EQ(CornerColour(map, 12), zel::BusMapWidget::kMissingDoorFill);
    EXPECT_NE(CornerColour(map, 11), zel::BusMapWidget::kMissingDoorFill); // absent, no door

    // Written and verified: the journal says so, and the door is done.
    ASSERT_TRUE(site.LoadProfileFrom(ProfileFile()));
    // Only reader 3 is selected, so door 5 is left differing and the summary below moves from 2
    // differs to 1.
    site.SelectKeys({{Port(), 3}});
    ASSERT_TRUE(site.StartApply(true));
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_EQ(Cell(site, 3, SiteModel::ColDoorState), "done");
    EXPECT_TRUE(site.PlanView().SummaryText().startsWith("1 of 4 doors done; 2 missing; 1 differs"))
        << site.PlanView().SummaryText().toStdString();

    EXPECT_EQ(Bytes(plan), PlanBytes()); // nothing written behind the user's back
    // Applying writes to the reader and the journal, not to the plan, so a door may turn done
    // without leaving anything to save.
    EXPECT_FALSE(site.PlanChanged());
}

// The plan's bus is the view's already: opening the plan alone turns Apply into Apply by plan.
TEST_F(SitePlanTest, OpeningAPlanMakesApplyApplyByPlanAtOnce) {
    SiteView& site = Open();
    const auto* apply = site.findChild<QPushButton*>("siteApply");
    ASSERT_NE(apply, nullptr);
    EXPECT_EQ(apply->text(), "Apply to selection\u2026");
    // No scan has been run and this test selects no reader, so the new text and the enabled button
    // come from opening the plan.
    ASSERT_TRUE(site.OpenPlan(PlanFile()));
    EXPECT_EQ(apply->text(), "Apply by plan\u2026");
    EXPECT_TRUE(apply->isEnabled());
}

TEST_F(SitePlanTest, AdoptAndMoveChangeThePlanInMemoryAndOnlySavePlanWritesIt) {
    const QString plan = PlanFile();
    SiteView& site = PlannedAndScanned(plan);

    ASSERT_TRUE(site.AdoptAsDoor({Port(), 7}, "Lift lobby", true));
    ASSERT_TRUE(site.MoveDoorTo("Lift", 9, true)); // its reader really answers at 9
    EXPECT_TRUE(site.PlanChanged());
    EXPECT_EQ(site.Map().Doors().missing, std::set<int>{12});
    EXPECT_EQ(site.Map().Doors().unplanned, std::set<int>{});
    EXPECT_EQ(Cell(site, 7, SiteModel::ColDoor), "Lift lobby");
    EXPECT_EQ(Cell(site, 9, SiteModel::ColDoor), "Lift");
    // The adopted door makes 5. Numbers 3, 5, 7 and 9 now answer for a door and differ, and 12
    // alone stays missing; with 7 and 9 both taken, the part about unplanned readers drops out of
    // the text.
    EXPECT_EQ(site.PlanView().SummaryText(), "0 of 5 doors done; 1 missing; 4 differs");

    // Refused changes leave the plan as it was.
    struct Refusal {
        const char* door;
        int number;
    };
    // The first is refused because Main entrance already holds 3. The second uses the free number
    // 4, so only the unknown door name can be the reason.
    for (const Refusal& r : {Refusal{"Store", 3}, Refusal{"Nowhere", 4}}) {
        EXPECT_FALSE(site.MoveDoorTo(r.door, r.number, true)) << r.door;
        EXPECT_EQ(site.Plan()->DoorNamed("Store")->number, 12) << r.door;
    }
    EXPECT_FALSE(site.AdoptAsDoor({Port(), 3}, "Second entrance", true)); // 3 has a door
    EXPECT_EQ(site.Plan()->doors.size(), 5u);
    EXPECT_EQ(Bytes(plan), PlanBytes());

    ASSERT_EQ(site.SavePlanTo(plan), "");
    EXPECT_FALSE(site.PlanChanged());
    QString error;
    // Loaded afresh from disk, so the checks below see what was written and not the view's copy in
    // memory.
    const auto saved = LoadPlan(plan, error);
    ASSERT_TRUE(saved) << error.toStdString();
    ASSERT_TRUE(saved->DoorNamed("Lift lobby"));
    EXPECT_EQ(saved->DoorNamed("Lift lobby")->number, 7);
    // The adoption named no group, yet the door is saved with Office, the one group in the plan.
    EXPECT_EQ(saved->DoorNamed("Lift lobby")->group, "Office");
    EXPECT_EQ(saved->DoorNamed("Lift")->number, 9);
}

TEST_F(SitePlanTest,
       ThePanesButtonsAdoptTheSelectedReaderAndMoveTheSelectedDoorWithOneQuestionEach) {
    SiteView& site = PlannedAndScanned(PlanFile());
    zel::PlanPane& pane = site.PlanView();
    pane.SelectUnplanned("Riser A", 7);
    QString offered;
    // Must be queued before the click: the name is asked in a modal dialog, and click() does not
    // return until that closes. The timer fires inside the dialog's own event loop, reads the
    // offered text and accepts it. The captured references stay valid because the click ends
    // before this scope does.
    QTimer::singleShot(0, &site, [&] {
        auto* ask = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(ask);
        offered = ask->textValue();
        ask->accept();
    });
    pane.findChild<QPushButton*>("planAdopt")->click();
    EXPECT_EQ(offered, "Riser A 7");
    ASSERT_TRUE(site.Plan()->DoorNamed("Riser A 7"));
    EXPECT_EQ(site.Plan()->DoorNamed("Riser A 7")->number, 7);

    // The reader selected in the table is where the door really is: one question, then moved.
    site.SelectKeys({{Port(), 9}});
    pane.SelectDoor("Lift");
    // The answer has to be in place before the click, since the question is put and answered while
    // click() runs.
    ui.AnswerQuestions(QMessageBox::Yes);
    pane.findChild<QPushButton*>("planMove")->click();
    // The adoption above went through an input dialog, which is not among these questions, so the
    // move accounts for the only one.
    ASSERT_EQ(ui.Questions().size(), 1);
    EXPECT_EQ(ui.Questions().front(), "Plan door 'Lift' at 9 on Riser A instead of 8?");
    EXPECT_EQ(site.Plan()->DoorNamed("Lift")->number, 9);
    EXPECT_EQ(site.Map().Doors().unplanned, std::set<int>{});
}

TEST_F(SitePlanTest, ClosingWithUnsavedPlanChangesAsksAndCancelKeepsTheWindowOpen) {
    const QString plan = PlanFile();
    SiteView& site = PlannedAndScanned(plan);
    ASSERT_TRUE(site.MoveDoorTo("Lift", 9, true));

    // The answer is set before close(), which asks while it runs. Cancel must both keep the window
    // and leave the file untouched; the second round answers Yes on the same unsaved move.
    ui.AnswerQuestions(QMessageBox::Cancel);
    site.close();
    EXPECT_TRUE(site.isVisible());
    ASSERT_EQ(ui.Questions().size(), 1);
    EXPECT_TRUE(ui.Questions().front().contains("changes that are not saved"));
    EXPECT_EQ(Bytes(plan), PlanBytes());

    ui.AnswerQuestions(QMessageBox::Yes); // save, then close
    site.close();
    EXPECT_FALSE(site.isVisible());
    QString error;
    const auto saved = LoadPlan(plan, error);
    ASSERT_TRUE(saved) << error.toStdString();
    EXPECT_EQ(saved->DoorNamed("Lift")->number, 9);
}

TEST_F(SitePlanTest, AScheduleImportsThroughTheConfirmedMappingAndABadOneChangesNothing) {
    const QString plan = PlanFile();
    SiteView& site = PlannedAndScanned(plan);
    const QString schedule = dir.filePath("schedule.csv");
    // The sample has a UTF-8 byte order mark, semicolons and CRLF line ends. The mark stands in a
    // literal of its own because a hex escape takes in every hex digit that follows, and the D of
    // Door is one. If the mark stayed on the first header, the guess for the door column would not
    // read plain "Door".
    const QByteArray csv = "\xEF\xBB\xBF"
                           "Door;Riser;Reader no;Class;Wing\r\n"
                           "Main entrance;Riser A;3;Office;North\r\n"
                           "Back door;Riser A;7;Office;South\r\n";
    {
        // The inner block closes the file, so its contents are flushed before the import reads
        // them.
        QFile f(schedule);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(csv);
    }
    // The dialog guesses the usual headers; the user maps the one it cannot guess.
    QStringList guessed;
    // Queued ahead of the import, which blocks in its dialog until accepted. The guesses are
    // recorded before Building is changed, so they show what the dialog chose on its own.
    QTimer::singleShot(0, &site, [&] {
        auto* dialog = site.findChild<zel::ScheduleImportDialog*>("siteScheduleDialog");
        ASSERT_TRUE(dialog);
        for (ScheduleField f : {ScheduleField::Door, ScheduleField::Bus, ScheduleField::Number,
                                ScheduleField::Group, ScheduleField::Building})
            guessed << dialog->Choice(f)->currentData().toString();
        QComboBox* building = dialog->Choice(ScheduleField::Building);
        building->setCurrentIndex(building->findData("Wing"));
        dialog->accept();
    });
    ASSERT_TRUE(site.ImportScheduleFrom(schedule));
    EXPECT_EQ(guessed, (QStringList{"Door", "Riser", "Reader no", "Class", ""}));
    // The import replaces the plan's doors instead of adding to them: four become the schedule's
    // two.
    ASSERT_EQ(site.Plan()->doors.size(), 2u);
    EXPECT_EQ(site.Plan()->DoorNamed("Back door")->location.building, "South");
    EXPECT_EQ(Cell(site, 7, SiteModel::ColDoor), "Back door");
    // Doors are now planned at 3 and 7, so the reader at 5 has lost its door and joins 9 as
    // unplanned.
    EXPECT_EQ(site.PlanView().SummaryText(),
              "0 of 2 doors done; 2 differs; 2 unplanned readers at 5, 9 on Riser A");
    EXPECT_TRUE(site.PlanChanged());
    EXPECT_EQ(Bytes(plan), PlanBytes());
    EXPECT_EQ(Bytes(schedule), csv);

    // A number out of range: the box names its row and column, and the plan stays.
    {
        // Opening with WriteOnly alone truncates the file, so nothing of the earlier schedule
        // remains.
        QFile f(schedule);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Door;Riser;Reader no;Class\r\nFire exit;Riser A;300;Office\r\n");
    }
    ColumnMapping mapping;
    // With a mapping passed in, no dialog has to be answered, so no timer is queued. The header
    // counts as row 1, which puts the 300 in row 2.
    EXPECT_FALSE(site.ImportScheduleFrom(schedule, mapping));
    ASSERT_FALSE(ui.ErrorBoxes().isEmpty());
    EXPECT_TRUE(ui.ErrorBoxes().back().contains("row 2, column 'Reader no'"))
        << ui.ErrorBoxes().back().toStdString();
    EXPECT_EQ(site.Plan()->doors.size(), 2u);
    EXPECT_TRUE(site.Plan()->DoorNamed("Back door"));
}

// The window's report holds the doors as zelctl's does: the plan by path and digest, each
// door's state judged with the journal, the count above the signatures.
TEST_F(SitePlanTest, TheSavedReportHoldsTheDoorScheduleAndThePunchList) {
    const QString plan = PlanFile();
    SiteView& site = PlannedAndScanned(plan);
    ASSERT_TRUE(site.LoadProfileFrom(ProfileFile()));
    site.SelectKeys({{Port(), 3}});
    // The report is saved after this apply because a door becomes done only once its reader has
    // been written and verified; without it the count of 1 below would be 0.
    ASSERT_TRUE(site.StartApply(true));
    ASSERT_TRUE(AwaitIdle(site));
    const QString report = dir.filePath("doors.json");
    ASSERT_EQ(site.SaveReportTo(report), "");
    const QJsonObject root = QJsonDocument::fromJson(Bytes(report)).object();
    const QJsonObject doors = root.value("plan").toObject();
    EXPECT_EQ(doors.value("path").toString(), plan);
    // The digest can be computed from PlanBytes() because nothing in this test saves the plan.
    EXPECT_EQ(doors.value("sha256").toString(),
              QCryptographicHash::hash(PlanBytes(), QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(doors.value("summary").toObject().value("text").toString(),
              site.PlanView().SummaryText());
    EXPECT_EQ(doors.value("summary").toObject().value("done").toInt(), 1);
    QStringList open;
    for (const QJsonValue& d : doors.value("punchList").toArray())
        open << d.toObject().value("door").toString();
    // The list holds the doors still open, in plan order: 5 differs, 8 and 12 are missing. Main
    // entrance is done and left out, and the unplanned readers are not in it.
    EXPECT_EQ(open, (QStringList{"Server room", "Lift", "Store"}));
}

// The site view's table and the import dialog show a door's usual name whole, and one
// overlong note does not push the other columns out of the dialog.
TEST_F(SitePlanTest, DoorNamesShowWholeInTheTableAndTheImportDialog) {
    SiteView& site = PlannedAndScanned(PlanFile());
    auto* table = site.findChild<QTableView*>("siteReaders");
    ASSERT_TRUE(table);
    const struct {
        int column;
        const char* text;
    } typical[] = {{SiteModel::ColDoor, "Meeting room 1.10"},
                   {SiteModel::ColLocation, "A, 1, West wing"}};
    // Text is measured with the table's own font, so the check holds whatever font the platform
    // supplies.
    for (const auto& t : typical)
        EXPECT_GE(table->columnWidth(t.column), table->fontMetrics().horizontalAdvance(t.text))
            << t.text;

    const QString note(200, QLatin1Char('x'));
    QString error;
    // The schedule is parsed from memory, and the dialog below is built but never run, so nothing
    // has to answer it.
    const auto preview =
        PreviewSchedule("Door;Riser;Reader no;Class;Notes\nMeeting room 0.10;Riser A;3;Office;" +
                            note.toUtf8() + "\n",
                        error);
    ASSERT_TRUE(preview) << error.toStdString();
    zel::ScheduleImportDialog dialog(*preview, "doors.csv", nullptr);
    auto* rows = dialog.findChild<QTableWidget*>("scheduleRows");
    ASSERT_TRUE(rows);
    EXPECT_GE(rows->columnWidth(0), rows->fontMetrics().horizontalAdvance("Meeting room 0.10"));
    // Column 4 is Notes. Its width must stay below half of what the 200 letters need, that is,
    // below the width of 100 of them.
    EXPECT_LT(rows->columnWidth(4), rows->fontMetrics().horizontalAdvance(note) / 2);
}

TEST_F(SitePlanTest, RecentSitesReopenAPlanAfterARestartWithItsBus) {
    const QString settings = dir.filePath("zel-setup.conf");
    const QString plan = PlanFile();
    {
        // Both windows share one settings file, which is how the recent plan gets from the first
        // to the second. The block destroys the first window before the second is built, as a
        // restart would.
        WindowDriver first(settings);
        first.Window().SiteViewClick();
        SiteView& site = *first.Window().Site();
        ASSERT_TRUE(site.OpenPlan(plan));
        site.close();
    }
    WindowDriver again(settings);
    again.Window().SiteViewClick();
    SiteView& site = *again.Window().Site();
    // Cleared so that the bus expected at the end must come from the reopened plan and not from
    // the window's own list.
    for (const QString& b : site.Buses())
        site.RemoveBus(b);
    EXPECT_FALSE(site.Plan()); // offered, not opened behind the user's back
    auto* recent = site.findChild<QToolButton*>("planRecent");
    ASSERT_TRUE(recent && recent->isEnabled());
    ASSERT_EQ(recent->menu()->actions().size(), 1);
    // Triggering the menu entry opens the plan before the call returns, so the checks below need
    // no waiting. Only the plan and its bus are looked at; no scan is started.
    recent->menu()->actions().front()->trigger();
    ASSERT_TRUE(site.Plan());
    EXPECT_EQ(site.Plan()->doors.size(), 4u);
    EXPECT_EQ(site.Buses(), QStringList{Port()});
}

} // namespace site_test
