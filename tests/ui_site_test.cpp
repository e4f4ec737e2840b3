// The site view against the simulated reader bus: scan, map, profile differences, verified
// apply, renumbering, the report, handing a reader to the main window, the guard between the
// two windows and closing while a job runs.
#include "SiteFixture.h"
#include "WindowDriver.h"
#include "helpers/Translations.h"
#include "reader/Profile.h"
#include "sim/SimBus.h"
#include "ui/site/BusMapWidget.h"
#include "ui/site/SiteModel.h"
#include "ui/site/SiteView.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using zel::SiteModel;
using zel::SiteView;
using zel::commission::MapState;
using zel::sim::Model;
using zel::sim::SimBus;

using site_test::kJobLimitMs;
using site_test::Param;
using site_test::SimValue;
using site_test::SiteTest;

// Scanned() hands over a view whose scan has already ended, so the body only compares results: the
// map per number, the table's statuses and the summary line.
TEST_F(SiteTest, ScanFindsEveryReaderReadsItAndColoursTheMap) {
    SiteView& site = Scanned();
    const auto& map = site.Model().Map(Port());
    EXPECT_EQ(map.At(3), MapState::T);
    EXPECT_EQ(map.At(5), MapState::T); // both probes: the first one answers
    EXPECT_EQ(map.At(7), MapState::Std);
    // Reader 9 is left out of this list because something answers there; its row in the status
    // list below covers it.
    for (int n : {1, 2, 4, 6, 8, 10, 11, 12})
        EXPECT_EQ(map.At(n), MapState::Absent) << n;
    // 13 lies just past the 12 numbers probed. It must not read as absent, since absence is a
    // result of probing and nobody asked there.
    EXPECT_EQ(map.At(13), MapState::NotProbed);
    EXPECT_EQ(Statuses(site), (QStringList{"003 read", "005 read", "007 read", "009 read"}));
    EXPECT_TRUE(site.Summary().contains("12 of 12 numbers probed, 4 readers found"));
}

TEST_F(SiteTest, AFixedLimitAndAModelChoiceNarrowTheScan) {
    SiteView& site = Open();
    site.findChild<QLineEdit*>("siteLimit")->setText("0");
    // Zero is below the lowest limit accepted, so no job starts and the same view can be corrected
    // and started again without waiting for idle.
    EXPECT_FALSE(site.StartScan());
    EXPECT_TRUE(site.LogLines().last().contains("the limit must be 1 to 60000 ms"));
    site.findChild<QLineEdit*>("siteLimit")->setText("300");
    site.findChild<QComboBox*>("siteModel")->setCurrentIndex(2); // KR300/KR500 only
    site.findChild<QLineEdit*>("siteNumbers")->setText("1-9");
    ASSERT_TRUE(site.StartScan());
    ASSERT_TRUE(AwaitIdle(site));
    // Reader 3 lies inside 1-9 but is a KR300T, so this model choice passes it by. Reader 5
    // answers both probes and is therefore still found.
    EXPECT_EQ(Statuses(site), (QStringList{"005 read", "007 read", "009 read"}));
}

TEST_F(SiteTest, TheProfilesDifferencesShowOnTheMapTheTableAndTheDiffView) {
    SiteView& site = Scanned();
    bus.Params(5)->at(static_cast<size_t>(Param("SECURITY_LEVEL").offset)) = 7;
    ASSERT_TRUE(site.LoadProfileFrom(ProfileFile()));
    // Nothing waits for idle between the load and this check, so the comparison must be complete
    // when LoadProfileFrom returns. The difference replaces the state T that the scan gave the
    // cell.
    EXPECT_EQ(site.Model().Map(Port()).At(3), MapState::Differs);
    site.SelectReaders({3});
    auto* diff = site.findChild<QTableWidget*>("siteDiff");
    // Parameters that agree get no row. Column 0 names the parameter, column 1 holds the reader's
    // value and column 2 the profile's: 5 on the reader against 7 in the profile.
    ASSERT_EQ(diff->rowCount(), 2);
    EXPECT_EQ(diff->item(0, 0)->text(), "SECURITY_LEVEL");
    EXPECT_EQ(diff->item(0, 1)->text(), "5");
    EXPECT_EQ(diff->item(0, 2)->text(), "7");
    EXPECT_EQ(diff->item(1, 0)->text(), "VERIFY_QUALITY");
    // The table's selection follows the map's.
    auto* table = site.findChild<QTableView*>("siteReaders");
    ASSERT_EQ(table->selectionModel()->selectedRows().size(), 1);

    QFile bad(dir.filePath("bad.json"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The text is valid JSON, so the refusal has to come from checking the profile's content and
    // not from the parser.
    bad.write(R"({"format":"zel-profile","schemaVersion":1,"parameters":{"NOPE":1}})");
    // Closing flushes the buffered bytes to disk; without it the load below, which opens the file
    // by name, could find it empty.
    bad.close();
    EXPECT_FALSE(site.LoadProfileFrom(bad.fileName()));
    EXPECT_TRUE(site.LogLines().last().startsWith("The profile was refused: "));
}

TEST_F(SiteTest, TakingTheProfileFromAReaderLeavesItsExposureOut) {
    SiteView& site = Scanned();
    // Written since the scan: the profile takes what the reader holds now.
    const int at = static_cast<int>(Param("SECURITY_LEVEL").offset);
    (*bus.Params(7))[at] = 8;
    site.SelectReaders({7});
    // True only means that the job started. The profile comes from a fresh read on the bus, so it
    // can be looked at only after the view is idle again.
    ASSERT_TRUE(site.TakeProfile());
    ASSERT_TRUE(AwaitIdle(site));
    ASSERT_TRUE(site.LoadedProfile());
    // This loop would pass without checking anything if the setting were missing; the list of
    // names built below proves that it is there.
    for (const auto& s : site.LoadedProfile()->settings) {
        if (std::string_view(s.param->name) == "SECURITY_LEVEL") {
            EXPECT_EQ(s.value, 8);
        }
    }
    QStringList names;
    for (const auto& s : site.LoadedProfile()->settings)
        names << s.param->name;
    EXPECT_FALSE(names.contains("EXP_BRIGHTNESS"));
    EXPECT_TRUE(names.contains("SECURITY_LEVEL"));
    EXPECT_EQ(site.LoadedProfile()->sourceReader, 7);
}

// The apply plans the selected readers, asks once, writes and reads back. Three readers keep what
// they are sent and reader 9 does not, so one run shows both outcomes in the statuses, the map,
// the summary and the Differences pane.
TEST_F(SiteTest, ApplyWritesAndVerifiesEachReaderAndShowsTheOneThatStoredSomethingElse) {
    SiteView& site = Scanned();
    ASSERT_TRUE(site.LoadProfileFrom(ProfileFile()));
    site.SelectReaders({3, 5, 7, 9});
    // The answer is set before the start because the question comes up while the job runs, inside
    // the wait below.
    ui.AnswerQuestions(QMessageBox::Yes);
    ASSERT_TRUE(site.StartApply());
    ASSERT_TRUE(AwaitIdle(site));
    ASSERT_EQ(ui.Questions().size(), 1) << "asked once the readers are planned";
    EXPECT_EQ(ui.Questions()[0], "Write the profile to 4 reader(s), each read back to verify?");
    const QStringList statuses = Statuses(site);
    ASSERT_EQ(statuses.size(), 4);
    EXPECT_EQ(statuses.mid(0, 3), (QStringList{"003 written, verified", "005 written, verified",
                                               "007 written, verified"}));
    // Reader 9 stores a setting the profile does not name otherwise: it is named all the same.
    EXPECT_EQ(statuses[3], "009 mismatch: AUTO_IDENTIFY_RELAY_TIME (byte 30: sent 00, read 01)");
    const auto& map = site.Model().Map(Port());
    EXPECT_EQ(map.At(3), MapState::Verified);
    EXPECT_EQ(map.At(9), MapState::Mismatch);
    // The three verified readers and the one mismatch add up to the four selected; the name of the
    // run's record closes the line.
    EXPECT_EQ(site.Summary(), "Apply: 3 written and verified, 1 mismatch; " + site.RecordName());
    // The values are taken from the simulated readers themselves, not from the view, so a view
    // that merely claimed success would fail here. Reader 9 is left out because its outcome is a
    // mismatch.
    for (int n : {3, 5, 7})
        EXPECT_EQ(SimValue(bus, n, "VERIFY_QUALITY"), 45) << n;
    // The Differences pane shows what it holds against what was sent.
    site.SelectReaders({9});
    auto* diff = site.findChild<QTableWidget*>("siteDiff");
    ASSERT_EQ(diff->rowCount(), 1);
    // The heading follows what is being compared. For a mismatch the pane sets the value read
    // back, 1, against the value sent, 0, which matches "sent 00, read 01" in the status.
    EXPECT_EQ(diff->horizontalHeaderItem(2)->text(), "Value sent");
    EXPECT_EQ(diff->item(0, 0)->text(), "AUTO_IDENTIFY_RELAY_TIME");
    EXPECT_EQ(diff->item(0, 1)->text(), "1");
    EXPECT_EQ(diff->item(0, 2)->text(), "0");
    site.SelectReaders({3});
    EXPECT_EQ(diff->rowCount(), 0) << "a verified reader holds what was sent";
    EXPECT_EQ(diff->horizontalHeaderItem(2)->text(), "Profile's value");
}

TEST_F(SiteTest, ApplyAnsweredNoWritesNothing) {
    SiteView& site = Scanned();
    ASSERT_TRUE(site.LoadProfileFrom(ProfileFile()));
    site.SelectReaders({3});
    // No answer was prepared, so the question gets the driver's default, No. StartApply still
    // returns true, because the job has to plan the readers before there is anything to ask.
    ASSERT_TRUE(site.StartApply());
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_EQ(ui.Questions().size(), 1);
    // 30 is what the reader held before; an apply that went through would have left 45, as the
    // test above shows.
    EXPECT_EQ(SimValue(bus, 3, "VERIFY_QUALITY"), 30);
    EXPECT_EQ(Statuses(site).front(), "003 differs, not done");
    EXPECT_EQ(site.RecordId(), 0) << "nothing recorded";
}

TEST_F(SiteTest, StopEndsTheApplyAfterTheReaderBeingWritten) {
    SiteView& site = Scanned();
    ASSERT_TRUE(site.LoadProfileFrom(ProfileFile()));
    site.SelectReaders({3, 5, 7});
    // The simulated bus runs on this thread: the stop comes while the first write is answered.
    bus.onLog = [&](const std::string& line) {
        // Only a log line with this text asks for the stop, so the traffic that comes before the
        // first write passes without ending the job early.
        if (line.find(": F1 ") != std::string::npos)
            site.RequestStop();
    };
    // The argument true skips the question: no answer is prepared here and the default is No, yet
    // reader 3 gets written.
    ASSERT_TRUE(site.StartApply(true));
    ASSERT_TRUE(AwaitIdle(site));
    // The handler refers to a local of this test, while the bus belongs to the fixture and
    // outlives the body. Clearing it keeps later log lines from calling into a scope that has
    // ended.
    bus.onLog = nullptr;
    // The reader being written is finished and verified, not left halfway. Readers 5 and 7 keep
    // their planned state, and 9, which was not selected, still shows its scan result.
    EXPECT_EQ(Statuses(site), (QStringList{"003 written, verified", "005 differs, not done",
                                           "007 differs, not done", "009 read"}));
    EXPECT_EQ(SimValue(bus, 5, "VERIFY_QUALITY"), 30);
    EXPECT_EQ(site.Summary(), "Apply: 1 written and verified, 2 differs; " + site.RecordName());
}

TEST_F(SiteTest, RenumberingMovesAReaderButNeverOntoAnOccupiedNumber) {
    SiteView& site = Scanned();
    // Number 5 is taken. The start itself succeeds, because the job is what finds this out; the
    // refusal arrives as the summary once the view is idle.
    ASSERT_TRUE(site.StartRenumber(3, 5));
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_TRUE(site.Summary().startsWith("Renumbering refused: ")) << site.Summary().toStdString();
    EXPECT_TRUE(bus.HasReader(3));

    ASSERT_TRUE(site.StartRenumber(3, 4));
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_EQ(site.Summary(), "Reader 003 renumbered to 004");
    EXPECT_TRUE(bus.HasReader(4));
    EXPECT_FALSE(bus.HasReader(3));
    // No new scan runs in between: the job itself must empty the old cell and carry the reader's
    // state over to the new one.
    EXPECT_EQ(site.Model().Map(Port()).At(3), MapState::Absent);
    EXPECT_EQ(site.Model().Map(Port()).At(4), MapState::T);
}

TEST_F(SiteTest, AssigningNumbersMovesEachShippedReaderToTheNextFreeNumber) {
    SiteView& site = Scanned("1-12");
    // Reader 3 plays the one just connected at its shipped number; 4 is free, 5 is taken.
    ASSERT_TRUE(site.StartAssignStep(3, {5, 4, 6}));
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_TRUE(bus.HasReader(4));
    EXPECT_FALSE(bus.HasReader(3));
    EXPECT_TRUE(site.Summary().startsWith("Assign: the reader from 003 is now 004"));
    // The same call again, but 3 was emptied by the step above. Finding nobody there is an outcome
    // in the summary, not a refused start, so the step still returns true.
    ASSERT_TRUE(site.StartAssignStep(3, {5, 4, 6}));
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_TRUE(site.Summary().startsWith("Assign: nothing answers at 003"));
}

TEST_F(SiteTest, TheSavedReportHoldsSiteOperatorAndEachReadersOutcome) {
    SiteView& site = Scanned();
    ASSERT_TRUE(site.LoadProfileFrom(ProfileFile()));
    site.SelectReaders({3, 9});
    ASSERT_TRUE(site.StartApply(true));
    ASSERT_TRUE(AwaitIdle(site));
    // Both names are typed after the apply has ended and must still reach the report, so they have
    // to be picked up when it is saved.
    site.findChild<QLineEdit*>("siteName")->setText("Depot North");
    site.findChild<QLineEdit*>("siteOperator")->setText("A. Fitter");
    const QString path = dir.filePath("site.json");
    ASSERT_EQ(site.SaveReportTo(path), "");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    EXPECT_EQ(root["site"].toString(), "Depot North");
    EXPECT_EQ(root["tool"].toObject()["name"].toString(), "zel-setup") << "the window wrote it";
    EXPECT_EQ(root["operator"].toString(), "A. Fitter");
    EXPECT_EQ(root["command"].toString(), "apply");
    EXPECT_EQ(root["buses"].toArray()[0].toObject()["state"].toString(), "reached");
    QStringList rows;
    for (const QJsonValue& v : root["readers"].toArray())
        rows << QString("%1 %2").arg(v["reader"].toInt()).arg(v["status"].toString());
    // The report covers the readers the scan found, not just the two applied to: 5 and 7 keep
    // "read". The status is a bare word here, without the table's details of the mismatch.
    EXPECT_EQ(rows, (QStringList{"3 written", "5 read", "7 read", "9 mismatch"}));
    for (const char* ext : {"csv", "html", "pdf"})
        EXPECT_EQ(site.SaveReportTo(dir.filePath(QString("site.") + ext)), "") << ext;
}

TEST_F(SiteTest, TheReportIsWrittenInTheLanguageChosenBesideSaveReportWhichStartsAtTheWindows) {
    // The translation has to be in place before the view is opened, because the report's language
    // box takes its starting entry from the language in force then.
    const zel::Translations german("de");
    ASSERT_EQ(german.Language(), "de");
    SiteView& site = Scanned();
    auto* language = site.findChild<QComboBox*>("siteReportLanguage");
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->currentData().toString(), "de") << "the window's language";
    const struct {
        const char* code;
        const char* readers; // the readers' heading
    } cases[] = {
        {"fr", "<h2>Lecteurs</h2>"},
        {"es", "<h2>Lectores</h2>"},
        {"en", "<h2>Readers</h2>"},
        {"de", "<h2>Leser</h2>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The entry is found by the code stored with it, so neither the order of the box nor the
        // translated wording of its entries matters to the test.
        language->setCurrentIndex(language->findData(QString(c.code)));
        const QString path = dir.filePath(QString("site-%1.html").arg(c.code));
        ASSERT_EQ(site.SaveReportTo(path), "");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(html.contains(QString::fromUtf8(c.readers)));
        EXPECT_TRUE(html.contains("KR300T")) << "the facts stay as they are";
    }
}

TEST_F(SiteTest, AScreenReaderFindsEachMapCellByItsNumberAndState) {
    SiteView& site = Scanned();
    auto* map = site.findChild<zel::BusMapWidget*>();
    ASSERT_NE(map, nullptr);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(map);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), "Bus map");
    // There is one child per reader number. Children count from 0 and numbers from 1, so number n
    // is child n - 1: 255 is child 254.
    ASSERT_EQ(face->childCount(), 255);
    const struct {
        int number;
        const char* name;
    } cells[] = {
        {3, "003: KR300T"}, {7, "007: KR300/KR500"}, {2, "002: absent"}, {255, "255: not probed"}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.number);
        QAccessibleInterface* cell = face->child(c.number - 1);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name), c.name);
        EXPECT_EQ(face->indexOfChild(cell), c.number - 1);
        // childAt expects screen coordinates while CentreOf gives a point inside the widget, hence
        // the mapping.
        const QPoint centre = map->mapToGlobal(map->CentreOf(c.number));
        // This compares pointers, so the lookup by position must return the very same interface
        // object as the lookup by index, not an equal one made anew.
        EXPECT_EQ(face->childAt(centre.x(), centre.y()), cell) << "found where it is drawn";
    }
}

TEST_F(SiteTest, ADoubleClickHandsTheReaderToTheMainWindowWhichReadsIt) {
    SiteView& site = Scanned();
    auto* table = site.findChild<QTableView*>("siteReaders");
    // The rows run by reader number, 3, 5, 7 and 9, so row 2 is reader 7.
    const QModelIndex row = table->model()->index(2, 0); // 007
    const QPoint at = table->visualRect(row).center();
    // The events go to the viewport, which is where an item view takes its mouse input and whose
    // coordinates visualRect uses.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(WindowDriver::WaitFor([&] { return ui.Log().contains("Read Parameter Completed"); },
                                      kJobLimitMs))
        << ui.Log().join(" | ").toStdString() << site.LogLines().join(" | ").toStdString();
    EXPECT_EQ(ui.Spin("edtMNO"), 7);
    EXPECT_EQ(ui.Find<QComboBox>("cbxModel")->currentText(), "KR300/KR500");
    EXPECT_TRUE(ui.Log().contains("Reader [007] from the site view"));
}

TEST_F(SiteTest, NeitherWindowWorksOnTheBusWhileTheOtherDoes) {
    SiteView& site = Open();
    ASSERT_TRUE(site.StartScan()); // 1-255: long enough to try the main window meanwhile
    ui.ConnectTcp(bus.TcpPort());
    EXPECT_TRUE(ui.Log().last().startsWith("Refused: the site view is working on a bus"));
    site.RequestStop();
    ASSERT_TRUE(AwaitIdle(site));

    // The main window holds the port: the site view asks; No refuses, Yes disconnects it.
    ui.ConnectTcp(bus.TcpPort());
    ASSERT_FALSE(ui.Enabled("cbxComm"));
    // The driver's default answer is No, so the main window keeps its connection and the scan does
    // not start.
    EXPECT_FALSE(site.StartScan());
    EXPECT_TRUE(site.LogLines().last().contains("disconnect it there first"));
    ui.AnswerQuestions(QMessageBox::Yes);
    ASSERT_TRUE(site.StartScan());
    // The box that was disabled while the main window was connected is enabled again, which shows
    // that Yes really made it let go of the bus.
    EXPECT_TRUE(ui.Enabled("cbxComm"));
    site.RequestStop();
    ASSERT_TRUE(AwaitIdle(site));

    // A main window in an operation refuses the site view its start.
    ui.ConnectTcp(bus.TcpPort());
    // Starts as false so that the check below also fails if the callback never runs.
    bool refused = false;
    // The start is tried from inside the main window's own operation, at the moment a frame
    // arrives. Before or after Search there would be no operation to collide with.
    ui.OnNextFrameReceived([&] { refused = !site.StartScan(); });
    ui.Search(3, 3);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(site.LogLines().last().contains("the main window is in a reader operation"));
}

TEST_F(SiteTest, ClosingEitherWindowMidScanWaitsForTheJobToEnd) {
    SiteView& site = Open();
    ASSERT_TRUE(site.StartScan());
    site.close();
    EXPECT_TRUE(site.isVisible()); // closes once the worker has ended
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_TRUE(WindowDriver::WaitFor([&] { return !site.isVisible(); }, kJobLimitMs));

    // Closing only hid the view; the same object is shown again and must be able to run another
    // scan.
    site.show();
    ASSERT_TRUE(site.StartScan());
    ui.Window().close(); // asked first: answered No
    // One question in total, so closing the site view on its own above asked nothing; only closing
    // the main window does.
    ASSERT_EQ(ui.Questions().size(), 1);
    EXPECT_TRUE(ui.Questions()[0].startsWith("The site view is still working."));
    EXPECT_TRUE(site.Working()) << "No keeps the job going";
    ui.AnswerQuestions(QMessageBox::Yes);
    ui.Window().close();
    // After Yes the close is still put off: the call returns with the window open, and the window
    // goes away once the worker has ended.
    EXPECT_TRUE(ui.Window().isVisible());
    EXPECT_TRUE(WindowDriver::WaitFor([&] { return !ui.Window().isVisible(); }, kJobLimitMs));
    EXPECT_FALSE(site.Working());
}

// There is no check after the wait because the teardown is the test: a worker that outlived the
// view would show up as a crash or a hang while the fixture is destroyed.
TEST_F(SiteTest, DestroyingTheWindowsMidScanEndsTheWorkerFirst) {
    SiteView& site = Open();
    ASSERT_TRUE(site.StartScan());
    // Reader 3 on the map proves that the worker is truly probing. Without this wait the fixture
    // might be torn down before the first probe, which would test much less.
    ASSERT_TRUE(WindowDriver::WaitFor([&] { return site.Model().Map(Port()).At(3) == MapState::T; },
                                      kJobLimitMs));
    // The fixture's window goes with the view in it, the worker still probing.
}

TEST_F(SiteTest, AClickADragAndAShiftClickOnTheMapSelectAndTheTableFollows) {
    SiteView& site = Scanned();
    zel::BusMapWidget& map = site.Map();
    auto* table = site.findChild<QTableView*>("siteReaders");
    QTest::mouseClick(&map, Qt::LeftButton, {}, map.CentreOf(5));
    EXPECT_EQ(map.Selection(), (std::set<int>{5}));
    EXPECT_EQ(table->selectionModel()->selectedRows().size(), 1);

    // The click on 5 is the anchor, so Shift and 9 take 5 to 9. The map keeps the empty numbers 6
    // and 8 in its selection, while SelectedReaders leaves them out.
    QTest::mouseClick(&map, Qt::LeftButton, Qt::ShiftModifier, map.CentreOf(9));
    EXPECT_EQ(map.Selection(), (std::set<int>{5, 6, 7, 8, 9}));
    EXPECT_EQ(Numbers(site.SelectedReaders()), (std::set<int>{5, 7, 9}));
    EXPECT_EQ(table->selectionModel()->selectedRows().size(), 3);

    // A drag from 2 down to 23 (the next row) takes every number between.
    QTest::mousePress(&map, Qt::LeftButton, {}, map.CentreOf(2));
    // The event is built by hand to say that the left button is held during the move: no button
    // changed, but Left is down. That is what makes it a drag and not a hover.
    QMouseEvent move(QEvent::MouseMove, map.CentreOf(23), map.mapToGlobal(map.CentreOf(23)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&map, &move);
    QTest::mouseRelease(&map, Qt::LeftButton, {}, map.CentreOf(23));
    // Both ends count: 23 - 2 + 1 = 22 numbers, of which four have a reader.
    EXPECT_EQ(map.Selection().size(), 22u);
    EXPECT_EQ(Numbers(site.SelectedReaders()), (std::set<int>{3, 5, 7, 9}));

    // And the other way: rows selected in the table frame their cells.
    table->selectRow(0);
    EXPECT_EQ(map.Selection(), (std::set<int>{3}));
}
