// The site view over the site engine: what the engine's rules mean for the operator. A scan cut
// short says what it never probed, a bus lost mid-job is marked and its readers kept, a
// renumbering is undone like any other operation, a block written behind the view's back is not
// used, the main window is asked once per bus to let go, renumbering proposes a free number, and
// several readers at the shipped number stop an assign before anything is sent.
#include "CliHarness.h"
#include "SiteFixture.h"
#include "TestSupport.h"
#include "journal/Journal.h"
#include "protocol/Frame.h"
#include "ui/site/BusMapWidget.h"
#include "ui/site/SiteHistory.h"

#include <QComboBox>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>

#include <map>

using site_test::kJobLimitMs;
using site_test::SimValue;
using site_test::SiteTest;
using zel::SiteModel;
using zel::SiteView;
using zel::commission::MapState;
using zel::sim::Model;
using zel::sim::SimBus;

namespace {

// Uses EXPECT because gtest's ASSERT macros need a function returning void. When saving or opening
// fails, the caller goes on with an empty object and its own checks fail too.
QJsonObject ReportOf(SiteView& site, const QString& path) {
    EXPECT_EQ(site.SaveReportTo(path), "");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Reads the text from the model and not from the table widget, so the table's own state plays no
// part in it.
QString Cell(const SiteView& site, int number, int column, const QString& bus) {
    const SiteModel& m = site.Model();
    return m.data(m.index(m.RowOf(bus, number), column), Qt::DisplayRole).toString();
}

} // namespace

TEST_F(SiteTest, AScanStoppedPartWayCallsTheNumbersItNeverProbedNotDoneNeverAbsent) {
    SiteView& site = Open();
    // A range this long leaves plenty unprobed after reader 5.
    site.findChild<QLineEdit*>("siteNumbers")->setText("1-255");
    bus.onLog = [&](const std::string& line) {
        // rfind with position 0 tests for a prefix. The colon and space matter: without them the
        // test would match "reader 55" as well.
        if (line.rfind("reader 5: ", 0) == 0) // reader 5 answered
            site.RequestStop();
    };
    ASSERT_TRUE(site.StartScan());
    ASSERT_TRUE(AwaitIdle(site));
    // The callback refers to this test's local variables while the bus belongs to the fixture, so
    // it is taken off before they go.
    bus.onLog = nullptr;
    const QJsonObject report = ReportOf(site, dir.filePath("stopped.json"));
    const QJsonObject b = report["buses"].toArray()[0].toObject();
    const QJsonArray absent = b["absent"].toArray(), notProbed = b["notProbed"].toArray();
    ASSERT_FALSE(notProbed.isEmpty()) << "the scan was stopped before the end";
    EXPECT_TRUE(notProbed.contains(255));
    EXPECT_FALSE(absent.contains(255)) << "never probed is not absent";
    // The two lists must not share a number, since the operator may give a number called absent to
    // a new reader.
    for (const QJsonValue& n : notProbed)
        EXPECT_FALSE(absent.contains(n)) << n.toInt();
    EXPECT_EQ(report["counts"].toObject()["notDone"].toInt(), notProbed.size());
    // The map must agree with the report: 255 was never asked.
    EXPECT_EQ(site.Model().Map(Port()).At(255), MapState::NotProbed);
}

TEST_F(SiteTest, ABusLostMidScanIsMarkedNamedAndItsReadersStayAsNotReached) {
    // Reader 11 is found by a first, complete scan, so the view knows it before the link fails.
    bus.AddReader({.number = 11, .model = Model::PingT, .faults = {}});
    SiteView& site = Scanned("1-12");
    ASSERT_TRUE(site.Model().Reader(Port(), 11));
    // The converter goes down in the middle of reader 10's reply: 11 is never reached.
    bus.AddReader({.number = 10, .model = Model::PingT, .faults = {.dropAfter = 3}});
    ASSERT_TRUE(site.StartScan());
    ASSERT_TRUE(AwaitIdle(site));
    const auto* list = site.findChild<QListWidget*>("siteBuses");
    const QListWidgetItem* item = list->item(0);
    EXPECT_NE(item->foreground().color(), list->palette().text().color()) << "marked";
    EXPECT_TRUE(item->toolTip().startsWith(Port() + ": ")) << item->toolTip().toStdString();
    // A tooltip ending in a colon and bare digits would be a raw error number, which tells an
    // operator nothing.
    EXPECT_FALSE(item->toolTip().contains(QRegularExpression(": [0-9]+$"))) << "said in words";
    EXPECT_EQ(Cell(site, 11, SiteModel::ColStatus, Port()), "not reached");
    EXPECT_EQ(Cell(site, 3, SiteModel::ColStatus, Port()), "found")
        << "probed before the link went down";
    EXPECT_TRUE(site.Summary().contains(Port() + " lost (")) << site.Summary().toStdString();
    EXPECT_TRUE(
        site.findChild<QLabel*>("siteProgressText")->text().startsWith("stopped: 1 bus lost"));
}

TEST_F(SiteTest, ARenumberingIsUndoneInTheSiteViewAsAnyOtherOperation) {
    SiteView& site = Scanned();
    ASSERT_TRUE(site.StartRenumber(3, 4));
    ASSERT_TRUE(AwaitIdle(site));
    ASSERT_TRUE(bus.HasReader(4));
    ASSERT_TRUE(site.StartUndo(true));
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_TRUE(bus.HasReader(3));
    EXPECT_FALSE(bus.HasReader(4));
    EXPECT_TRUE(site.Summary().startsWith("Undo: 1 renumbered; journal entry "))
        << site.Summary().toStdString();
    // The undo moves the reader from 4 back to 3, so its status names 4 as the number it came
    // from.
    EXPECT_EQ(Cell(site, 3, SiteModel::ColStatus, Port()), "renumbered from 004");
    // The renumbering is already undone, and the undo's own journal entry is not offered as
    // something to take back, so a second call finds nothing and starts no job.
    EXPECT_FALSE(site.StartUndo());
    EXPECT_TRUE(site.Summary().startsWith("Nothing to undo: ")) << site.Summary().toStdString();
}

TEST_F(SiteTest, ABlockWrittenBehindTheViewsBackIsNotUsedUntilReadAgain) {
    SiteView& site = Scanned();
    ASSERT_TRUE(site.LoadProfileFrom(ProfileFile()));
    // Confirms that the mark exists first; otherwise its absence at the end would prove nothing.
    ASSERT_EQ(site.Model().Map(Port()).At(3), MapState::Differs);
    // Another run writes reader 3 as the profile wants it, and records it.
    zel::commission::Journal journal;
    ASSERT_EQ(journal.Open(), "");
    zel::commission::JournalEntry entry;
    entry.kind = zel::commission::JournalKind::Write;
    entry.face = "zelctl";
    entry.buses = {Port()};
    // Before and sent are the same current block, so the reader itself is not changed. What makes
    // the view's copy stale is the journal entry alone.
    entry.readers = {{.bus = Port(),
                      .reader = 3,
                      .model = zel::commission::Model::T,
                      .before = *bus.Params(3),
                      .sent = *bus.Params(3)}};
    QTest::qWait(1100); // the journal keeps whole seconds
    ASSERT_EQ(journal.Record(entry), "");
    // Scans only number 20, so reader 3 is not read again. The scan is there because starting a
    // job makes the view look at the journal; including 3 would refresh its block and remove the
    // mark being tested.
    site.findChild<QLineEdit*>("siteNumbers")->setText("20");
    ASSERT_TRUE(site.StartScan());
    ASSERT_TRUE(AwaitIdle(site));
    // Record has filled in entry.id, and the cell must name that very entry.
    EXPECT_TRUE(Cell(site, 3, SiteModel::ColRead, Port())
                    .startsWith(QString("written since (journal entry %1)").arg(entry.id)));
    EXPECT_NE(site.Model().Map(Port()).At(3), MapState::Differs) << "its differences are unknown";
    // Differences worked out from a stale block would mislead, so they are dropped until the
    // reader is read again.
    EXPECT_TRUE(site.Model().Reader(Port(), 3)->diffs.empty());
}

// Which writes make a block stale is told by the journal's entries, never by their times: a
// write by another run dated before the scan (its clock set back) still counts, and the view's
// own apply, recorded before it read its readers back, does not.
TEST_F(SiteTest, TheWrittenSinceMarkFollowsJournalEntriesNotTheirTimes) {
    struct Case {
        const char* name;
        bool ownApply;     // else another run records a write of reader 3
        QString startedAt; // the other run's clock
        bool stale;
    };
    const Case cases[] = {
        {"another run's write, its clock set back", false, "2001-01-01T00:00:00Z", true},
        {"another run's write, its clock right", false, "", true},
        {"the view's own apply", true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Scans again in each round, which reads reader 3 anew and clears the mark the case before
        // left; the next line makes sure of it.
        SiteView& site = Scanned();
        ASSERT_TRUE(site.Model().Reader(Port(), 3)->Fresh());
        int64_t written = 0;
        if (c.ownApply) {
            ASSERT_TRUE(site.LoadProfileFrom(ProfileFile()));
            site.SelectReaders({3});
            ASSERT_TRUE(site.StartApply(true));
            ASSERT_TRUE(AwaitIdle(site));
            // Shows that the apply really wrote to the reader, so the missing mark below is not
            // just the result of nothing having happened.
            ASSERT_EQ(SimValue(bus, 3, "SECURITY_LEVEL"), 7);
        } else {
            zel::commission::Journal journal;
            ASSERT_EQ(journal.Open(), "");
            zel::commission::JournalEntry entry;
            entry.kind = zel::commission::JournalKind::Write;
            entry.face = "zelctl";
            entry.startedAt = c.startedAt;
            entry.buses = {Port()};
            entry.readers = {{.bus = Port(),
                              .reader = 3,
                              .model = zel::commission::Model::T,
                              .before = *bus.Params(3),
                              .sent = *bus.Params(3)}};
            ASSERT_EQ(journal.Record(entry), "");
            written = entry.id;
        }
        // As in the test above, reader 3 stays out of the scan so that its block is judged and not
        // replaced.
        site.findChild<QLineEdit*>("siteNumbers")->setText("20");
        ASSERT_TRUE(site.StartScan()); // a job checks the journal first
        ASSERT_TRUE(AwaitIdle(site));
        const zel::SiteReader* r = site.Model().Reader(Port(), 3);
        ASSERT_TRUE(r);
        // writtenSince keeps the id of the entry that made the block stale, or 0. The view's own
        // apply leaves written at 0, so both sides are 0 there.
        EXPECT_EQ(r->writtenSince, c.stale ? written : 0);
        EXPECT_EQ(Cell(site, 3, SiteModel::ColRead, Port()).startsWith("written since"), c.stale)
            << Cell(site, 3, SiteModel::ColRead, Port()).toStdString();
    }
}

TEST_F(SiteTest, TheMainWindowIsAskedOncePerBusToLetGo) {
    // The main window takes the bus first, so the scan has something to ask it for.
    ui.ConnectTcp(bus.TcpPort());
    SiteView& site = Open();
    site.findChild<QLineEdit*>("siteNumbers")->setText("3");
    ui.AnswerQuestions(QMessageBox::Yes);
    ASSERT_TRUE(site.StartScan());
    ASSERT_TRUE(AwaitIdle(site));
    ASSERT_EQ(ui.Questions().size(), 1);
    // Takes the bus back after the first handover. The disabled cbxComm on the next line shows
    // that the window is connected again.
    ui.ConnectTcp(bus.TcpPort());
    ASSERT_FALSE(ui.Enabled("cbxComm"));
    ASSERT_TRUE(site.StartScan());
    ASSERT_TRUE(AwaitIdle(site));
    // The list of questions keeps growing over the test, so a size still at 1 means the second
    // scan asked nothing.
    EXPECT_EQ(ui.Questions().size(), 1) << "the bus was handed over once already";
    EXPECT_TRUE(ui.Enabled("cbxComm")) << "the main window let go again";
}

TEST_F(SiteTest, RenumberingProposesTheNextNumberNoReaderHolds) {
    SiteView& site = Scanned();
    const auto proposed = [&](int from) {
        site.SelectReaders({from});
        int value = 0;
        // The click below does not return until the dialog closes, so whatever reads and closes it
        // must be queued beforehand and runs inside the dialog's own event loop. The captured
        // value is still alive then. Without a dialog it stays 0, which fails the checks.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            value = dialog->intValue();
            // Rejecting the dialog leaves the reader where it is, so the second question starts
            // from the same four readers.
            dialog->reject();
        });
        site.findChild<QPushButton*>("siteRenumber")->click();
        return value;
    };
    // With readers at 3, 5, 7 and 9, the first free number after 3 is 4, and after 9 it is 10.
    EXPECT_EQ(proposed(3), 4);
    EXPECT_EQ(proposed(9), 10);
    EXPECT_TRUE(bus.HasReader(3)) << "cancelled: nothing sent";
}

TEST_F(SiteTest, SeveralReadersAtTheShippedNumberStopAnAssignBeforeAnythingIsSent) {
    // A bus of its own, so the fixture's four readers play no part. Port 0 below lets the system
    // choose a free one, which TcpPort() then reports.
    SimBus crowded;
    for (int i = 0; i < 3; ++i)
        crowded.AddReader({.number = 1, .model = Model::Both, .faults = {}});
    ASSERT_TRUE(crowded.ListenTcp("127.0.0.1", 0));
    SiteView& site = Open({QString("127.0.0.1:%1").arg(crowded.TcpPort())});
    ASSERT_TRUE(site.StartAssignStep(1, {101, 102}));
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_EQ(site.Summary(), "Assign refused: several readers answer at 1: connect one at a time");
    EXPECT_FALSE(crowded.HasReader(101));
    // Looking for who answers at 1 may put requests on the bus, so the test does not ask for
    // silence; it checks the command byte of each request instead.
    for (const zel::Bytes& r : crowded.Requests())
        EXPECT_NE(static_cast<uint8_t>(r[zel::frame::kCommandAt]), 0x35) << "no renumbering sent";
}

namespace {

// zelctl's words for an apply: each reader's status and the summary line's counts.
struct FaceResult {
    // Keyed by reader number, so the order in which either face reports its readers makes no
    // difference to the comparison.
    std::map<int, QString> statuses;
    QString counts;
};

} // namespace

// One scenario, both faces: each reader ends with the same status and the summary counts the
// same, because both run the one engine; and an operation of either face is undone by the other.
TEST_F(SiteTest, ZelctlAndTheSiteViewGiveTheSameStatusesAndCountsAndUndoEachOther) {
    // Copies of the blocks, since the bus changes its own while the two faces write and undo.
    std::map<int, zel::commission::Block> former;
    for (int n : {3, 5, 7, 9})
        former[n] = *bus.Params(n);
    const QString profile = ProfileFile();
    const QString numbers = "3,5,7,9";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Puts zelctl's data in the test's own directory, where the site view keeps its journal too.
    // Sharing one journal is what lets each face undo the other's operation.
    env.insert("XDG_DATA_HOME", dir.filePath("data"));

    FaceResult cli;
    const CliResult applied = RunServing({"apply", profile, "-p", Port(), "-a", numbers, "--yes",
                                          "--format", "json", "--progress", "never"},
                                         env);
    ASSERT_EQ(applied.code, 3) << applied.err.toStdString(); // reader 9 stores something else
    for (const QJsonValue& v : applied.Json()["readers"].toArray())
        cli.statuses[v["reader"].toInt()] = v["status"].toString();
    // Captures the rest of the line after "apply: ", which is the part the window's summary is
    // compared with.
    const QRegularExpression sentence("apply: ([^\n]*)");
    cli.counts = sentence.match(applied.err).captured(1);

    // The site view takes zelctl's apply back, then applies the same itself.
    SiteView& site = Scanned();
    // The view has done nothing but scan so far, so the operation it takes back can only be
    // zelctl's.
    ASSERT_TRUE(site.StartUndo(true));
    ASSERT_TRUE(AwaitIdle(site));
    // Reader 9 is left out because it does not store what it is sent, so its block need not return
    // to the former one.
    for (int n : {3, 5, 7})
        EXPECT_EQ(*bus.Params(n), former[n]) << "zelctl's apply undone by the window: " << n;
    ASSERT_TRUE(site.LoadProfileFrom(profile));
    site.SelectReaders({3, 5, 7, 9});
    ASSERT_TRUE(site.StartApply(true));
    ASSERT_TRUE(AwaitIdle(site));
    FaceResult window;
    for (const zel::commission::SiteEvent& e : site.LastRun()->Outcome().readers)
        window.statuses[e.r.reader] = zel::commission::ReaderStatusName(e.r.status);
    // Cuts the summary at the first "; ", which drops the journal entry's number, and then removes
    // the leading "Apply: ". The number differs from run to run; the counts must not.
    window.counts = site.Summary().section("; ", 0, 0).mid(QString("Apply: ").size());

    EXPECT_EQ(window.statuses, cli.statuses);
    EXPECT_EQ(window.counts, cli.counts);
    EXPECT_EQ(cli.statuses[9], "mismatch");

    // And zelctl takes the window's apply back.
    const CliResult undone = RunServing({"undo", "--yes", "--format", "json"}, env);
    EXPECT_EQ(undone.code, 3) << undone.err.toStdString(); // 9 stores something else again
    for (int n : {3, 5, 7})
        EXPECT_EQ(*bus.Params(n), former[n]) << "the window's apply undone by zelctl: " << n;
}

TEST_F(SiteTest, TheHistoryListsEveryOperationAndGoesBackToOneOfThemNewestFirst) {
    std::map<int, zel::commission::Block> former;
    // Only 3 and 7 are written below. Reader 5 is just renumbered, so for it the number is checked
    // and not the block.
    for (int n : {3, 7})
        former[n] = *bus.Params(n);
    SiteView& site = Scanned();
    ASSERT_TRUE(site.LoadProfileFrom(ProfileFile()));
    site.SelectReaders({3});
    ASSERT_TRUE(site.StartApply(true));
    ASSERT_TRUE(AwaitIdle(site));
    // Kept at once, because the id belongs to the latest operation and the next one replaces it.
    const int64_t first = site.RecordId();
    ASSERT_TRUE(site.StartRenumber(5, 6));
    ASSERT_TRUE(AwaitIdle(site));
    site.SelectReaders({7});
    ASSERT_TRUE(site.StartApply(true));
    ASSERT_TRUE(AwaitIdle(site));

    site.findChild<QPushButton*>("siteHistoryButton")->click();
    auto* history = site.findChild<zel::SiteHistory*>("siteHistory");
    ASSERT_TRUE(history);
    ASSERT_EQ(history->Entries().size(), 3u);
    EXPECT_EQ(history->Entries().back().id, first) << "newest first";
    auto* table = history->findChild<QTableWidget*>("siteHistoryTable");
    // Newest first, row 0 is the apply to 7, row 1 the renumbering of 5 and row 2 the apply to 3.
    table->selectRow(2);
    ASSERT_EQ(history->Selected(), first);
    ui.AnswerQuestions(QMessageBox::Yes);
    history->findChild<QPushButton*>("siteHistoryUndo")->click();
    ASSERT_TRUE(AwaitIdle(site));
    // Going back to the oldest entry undoes the later ones as well: 3 and 7 have their former
    // blocks, and 5 has left 6 again.
    EXPECT_EQ(*bus.Params(3), former[3]);
    EXPECT_EQ(*bus.Params(7), former[7]);
    EXPECT_TRUE(bus.HasReader(5));
    EXPECT_FALSE(bus.HasReader(6));
    // One step took back all three operations, so none is left for a plain undo.
    EXPECT_FALSE(site.StartUndo());
    EXPECT_TRUE(site.Summary().startsWith("Nothing to undo: ")) << site.Summary().toStdString();
}

TEST_F(SiteTest, ZelctlIsRefusedABusTheSiteViewWorksOnNamingTheWindow) {
    SiteView& site = Open();
    site.findChild<QLineEdit*>("siteLimit")->setText("40"); // a scan of seconds
    ASSERT_TRUE(site.StartScan());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    // Runs while the scan started above is still working, which is what keeps the bus taken.
    // Waiting for the scan first would let zelctl in.
    const CliResult refused = RunServing({"scan", "-p", Port(), "-a", "3"}, env);
    // Ends the long scan as soon as zelctl has had its answer, before the checks, so a failing one
    // does not leave a job running.
    site.RequestStop();
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_EQ(refused.code, 7) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("in use by the window's site view"))
        << refused.err.toStdString();
}

// The main window's connection holds its bus from Connect to Disconnect as every run does:
// zelctl is refused it meanwhile, naming the window, and has it again once the window lets go.
TEST_F(SiteTest, TheMainWindowsConnectionHoldsItsBusUntilDisconnect) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    struct Case {
        const char* name;
        bool connected;
        int code;
    };
    // The rows run in order on one window, each reversing the state before it. The last shows that
    // the window can take the bus again after zelctl has used it.
    const Case cases[] = {
        {"connected", true, 7},
        {"disconnected", false, 0},
        {"connected again", true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.connected)
            ui.ConnectTcp(bus.TcpPort());
        else
            ui.Click("btnDisconnect");
        ASSERT_EQ(ui.Enabled("cbxComm"), !c.connected);
        // Forgets what connecting may have sent, so a request found afterwards can only come from
        // zelctl's run.
        bus.ClearRequests();
        const CliResult r =
            RunServing({"write", "-p", Port(), "-a", "3", "--set", "VERIFY_QUALITY=45"}, env);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        EXPECT_EQ(r.err.contains("in use by the main window (process "), c.connected)
            << r.err.toStdString();
        EXPECT_EQ(SimValue(bus, 3, "VERIFY_QUALITY"), c.connected ? 30 : 45);
        if (c.connected) {
            EXPECT_TRUE(bus.Requests().empty()) << "not a byte from the refused run";
        }
        // Puts the 30 back after the write that was let through. Otherwise the third case would
        // find 45 and could not tell a refused write from an old one.
        zel::test::SetLeWord(*bus.Params(3), site_test::Param("VERIFY_QUALITY").offset, 30);
    }
}

// The site view asks the main window to let go of its bus; what it starts without asking is
// refused by the lock, naming the window, and nothing goes to the bus.
TEST_F(SiteTest, TheSiteViewIsRefusedTheMainWindowsBusUntilTheWindowLetsGo) {
    SiteView& site = Open();
    ui.ConnectTcp(bus.TcpPort());
    ASSERT_FALSE(ui.Enabled("cbxComm"));
    bus.ClearRequests();
    // With No as the answer the scan is not started at all, and the log says who has the bus.
    ui.AnswerQuestions(QMessageBox::No);
    EXPECT_FALSE(site.StartScan());
    EXPECT_TRUE(site.LogLines().join('\n').contains("the main window is connected to " + Port()));
    // Goes to the engine directly, past the view and its question, so the refusal here is the
    // lock's own.
    const zel::commission::Started started =
        site.Engine().Scan({{3}, zel::commission::ModelChoice::Both, {}, false, 0});
    EXPECT_FALSE(started);
    EXPECT_EQ(started.refusal().kind, zel::commission::RefusalKind::InUse);
    const QString why = started.refusal().why;
    EXPECT_TRUE(why.contains("is in use by the main window (process ")) << why.toStdString();
    // Nothing went out in either attempt: not after the No, nor from the scan the engine refused.
    EXPECT_TRUE(bus.Requests().empty());
    ui.AnswerQuestions(QMessageBox::Yes);
    EXPECT_TRUE(site.StartScan());
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_TRUE(ui.Enabled("cbxComm")) << "the window let go";
    EXPECT_TRUE(site.Model().Reader(Port(), 3));
}

// A Connect to a bus another run works is refused before the link opens, naming the holder;
// neither the connect line nor the failure line of a link is logged.
TEST_F(SiteTest, TheMainWindowIsRefusedABusZelctlWorksOnNamingIt) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    // Filled in by the callback while zelctl runs and checked after it has ended.
    QStringList lines;
    bool tried = false;
    QProcess* zelctl = nullptr;
    RunServing(
        {"scan", "-p", Port(), "-a", "1-255"}, env,
        [&] {
            // The callback is called again and again during the run. It acts once, when the
            // process is known and a first request has reached the bus, because before that zelctl
            // might not hold the bus yet.
            if (tried || !zelctl || bus.Requests().empty())
                return;
            tried = true; // zelctl is scanning: it holds the bus
            const int mark = ui.LogCount();
            ui.ConnectTcp(bus.TcpPort());
            lines = ui.LogSince(mark);
            // Ends zelctl here, so the test does not sit through the rest of the 255 numbers.
            zelctl->terminate();
        },
        &zelctl);
    // If zelctl ended before the callback could act, the test must fail here and not go on to
    // judge an empty list.
    ASSERT_TRUE(tried);
    ASSERT_EQ(lines.size(), 2) << lines.join(" | ").toStdString();
    EXPECT_EQ(lines[0], "TCP/IP (TCP) is Opened!!") << "the classic failure line first";
    EXPECT_TRUE(lines[1].startsWith("Not opened: ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains("is in use by zelctl")) << lines[1].toStdString();
    EXPECT_TRUE(ui.Enabled("cbxComm")) << "not connected";
}

TEST_F(SiteTest, AHealthCheckJudgesEachLinkAndShowsItInTheTableTheMapTheLogAndTheReport) {
    bus.AddReader({.number = 11, .model = Model::PingT, .faults = {}});
    SiteView& site = Scanned("1-12");
    // The fixed seed makes the losses repeatable. Half of the traffic is lost, and only from now
    // on, so the scan before it found reader 11 without trouble.
    bus.SetFaults(11, {.seed = 7, .loss = 0.5}); // its line goes bad after the scan
    site.SelectReaders({3, 5, 11});
    ASSERT_TRUE(site.StartHealth(12, false));
    ASSERT_TRUE(AwaitIdle(site));
    const zel::SiteReader* lossy = site.Model().Reader(Port(), 11);
    const zel::SiteReader* sound = site.Model().Reader(Port(), 3);
    // The link result is unset until a reader has been checked, so it is tested before it is used.
    ASSERT_TRUE(lossy && lossy->link && sound && sound->link);
    EXPECT_EQ(sound->link->verdict, zel::commission::Verdict::Good);
    EXPECT_EQ(lossy->link->verdict, zel::commission::Verdict::Bad) << lossy->link->lostPct;
    // The loss is set to half, but a dozen rounds are a small sample, so the bound stays well
    // below 50.
    EXPECT_GT(lossy->link->lostPct, 20.0);
    EXPECT_TRUE(Cell(site, 11, SiteModel::ColLink, Port()).contains("% lost"));
    EXPECT_FALSE(site.Model().Reader(Port(), 7)->link) << "not selected, not checked";
    EXPECT_TRUE(site.LogLines().join('\n').contains("reader 011: bad: "))
        << site.LogLines().join('\n').toStdString();
    EXPECT_TRUE(site.Summary().startsWith("Health: " + Port() + " "))
        << site.Summary().toStdString();
    EXPECT_EQ(site.findChild<QTableWidget*>("siteHealth")->rowCount(), 3);

    // The map's other mode colours each checked reader by its verdict.
    site.findChild<QComboBox*>("siteMapMode")->setCurrentIndex(1);
    const zel::commission::BusMap* shown = site.Map().Shown();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->At(11), MapState::LinkBad);
    EXPECT_EQ(shown->At(3), MapState::LinkGood);
    // Reader 7 answered the scan, yet this mode colours by verdict and it has none. Number 12,
    // where the scan found no reader, stays absent in this mode too.
    EXPECT_EQ(shown->At(7), MapState::NotProbed) << "not checked";
    EXPECT_EQ(shown->At(12), MapState::Absent);

    const QJsonObject report = ReportOf(site, dir.filePath("health.json"));
    const QJsonArray quality = report["busQuality"].toArray();
    ASSERT_FALSE(quality.isEmpty());
    bool named = false;
    // The report may list several links in any order, so one entry that has both the number and
    // the verdict is enough.
    for (const QJsonValue& v : quality)
        named = named || (v["reader"].toInt() == 11 && v["verdict"].toString() == "bad");
    EXPECT_TRUE(named);
    // The same call writes HTML here and JSON above, told apart by the file's extension.
    ASSERT_EQ(site.SaveReportTo(dir.filePath("health.html")), "");
    QFile html(dir.filePath("health.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(html.readAll().contains("Link quality of " + Port().toUtf8()));
}

// One set of rules for both faces: the site view's Health… and zelctl health name the same
// cause in the same words, here a reader 300 ms slow every time (a delay measured, not a
// failing reader stated as fact).
TEST_F(SiteTest, TheSiteViewsHealthAndZelctlsNameTheSameCauseInTheSameWords) {
    SiteView& site = Scanned("1-6");
    // Slowed only after the scan, and by the same amount each time. Reader 3 stays quick and gives
    // the check a sound link beside it.
    bus.SetFaults(5, {.delayMs = 300});
    site.SelectReaders({3, 5});
    ASSERT_TRUE(site.StartHealth(5, false));
    ASSERT_TRUE(AwaitIdle(site));
    // 300 ms and what the line and a loaded machine add to it: "round trip 3xx ms".
    const QRegularExpression steady("reader 5: round trip 3\\d\\d ms");
    const QString means = ", the same every time (";
    // Keeps the last matching line of the log, so an earlier one would not be compared by mistake.
    QString window;
    for (const QString& line : site.LogLines())
        if (line.contains("Health of "))
            window = line;
    EXPECT_TRUE(window.contains(steady) && window.contains(means)) << window.toStdString();
    EXPECT_FALSE(window.contains("may be failing")) << window.toStdString();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    // The same two readers and the same five rounds as in the window, so both faces judge alike
    // data.
    const CliResult cli = RunServing({"health", "-p", Port(), "-a", "3,5", "--rounds", "5",
                                      "--progress", "never", "--format", "table"},
                                     env);
    EXPECT_EQ(cli.code, 1) << cli.err.toStdString();
    // Takes what follows the last mention of the bus, which leaves zelctl's sentence without the
    // table before it.
    const QString said = cli.out.section(Port() + ": ", -1);
    EXPECT_TRUE(said.contains(steady) && said.contains(means)) << cli.out.toStdString();
    // The same words after the numbers measured.
    EXPECT_EQ(window.section("): ", 1), said.trimmed().section("): ", 1))
        << window.toStdString() << "\n"
        << said.toStdString();
}

TEST_F(SiteTest, AJobOfOneStepEndsTheProgressLineWithHowItEndedAndNoCounts) {
    SiteView& site = Scanned();
    const auto progress = [&] { return site.findChild<QLabel*>("siteProgressText")->text(); };
    // Twelve numbers probed, with readers at 3, 5, 7 and 9.
    EXPECT_EQ(progress(), "done: 12 of 12, 4 readers found");
    // No reader is at 13, so the renumbering can go through, and the scan's counts must not remain
    // in the line afterwards.
    ASSERT_TRUE(site.StartRenumber(3, 13));
    ASSERT_TRUE(AwaitIdle(site));
    ASSERT_TRUE(bus.HasReader(13));
    EXPECT_EQ(progress(), "done") << "a renumbering counts no numbers";
}

TEST_F(SiteTest, AnApplyStoppedBeforeItReachedSomeReadersLeavesNoneQueued) {
    SiteView& site = Scanned();
    ASSERT_TRUE(site.LoadProfileFrom(ProfileFile()));
    site.SelectReaders({3, 5, 7, 9});
    // Stops the job at the first sign of reader 3 on the bus, before its profile is written and
    // before the other three are reached.
    bus.onLog = [&](const std::string& line) {
        if (line.rfind("reader 3: ", 0) == 0)
            site.RequestStop();
    };
    ui.AnswerQuestions(QMessageBox::Yes);
    // Started without the argument, so the view asks first; the Yes set up above lets it go on.
    ASSERT_TRUE(site.StartApply());
    ASSERT_TRUE(AwaitIdle(site));
    bus.onLog = nullptr;
    // Reader 3 was read, so its difference from the profile is known and shown beside "not done".
    // A status still saying queued would suggest that work was to come.
    EXPECT_EQ(Statuses(site), (QStringList{"003 differs, not done", "005 not done", "007 not done",
                                           "009 not done"}));
}

TEST_F(SiteTest, AnUndoThatFindsTheReadersAsTheyWereCountsAndTheNextUndoGoesFurther) {
    // Copies taken by value, because the blocks on the bus change under the applies.
    const zel::commission::Block former3 = *bus.Params(3), former5 = *bus.Params(5);
    SiteView& site = Scanned();
    ASSERT_TRUE(site.LoadProfileFrom(ProfileFile()));
    site.SelectReaders({3});
    ASSERT_TRUE(site.StartApply(true));
    ASSERT_TRUE(AwaitIdle(site));
    const zel::commission::Block written3 = *bus.Params(3);
    // If the apply had changed nothing, the later checks could not tell a block that was undone
    // from one left alone.
    ASSERT_NE(written3, former3);
    site.SelectReaders({5});
    ASSERT_TRUE(site.StartApply(true));
    ASSERT_TRUE(AwaitIdle(site));
    *bus.Params(5) = former5; // it kept nothing of the apply

    ASSERT_TRUE(site.StartUndo(true));
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_TRUE(site.Summary().startsWith("Undo: 1 unchanged")) << site.Summary().toStdString();
    EXPECT_EQ(*bus.Params(3), written3) << "only the last apply was taken back";
    // The undo that changed nothing still marks the second apply as undone. If it did not, each
    // further undo would meet that same entry again and never get to the first one.
    ASSERT_TRUE(site.StartUndo(true)) << site.Summary().toStdString();
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_EQ(*bus.Params(3), former3) << "the undo after it goes back further";
    EXPECT_EQ(*bus.Params(5), former5);
}

TEST_F(SiteTest, AnUndoOverAnotherProgramsJournalSaysItIsNotAJournalOfThisTool) {
    // The place where the site view keeps its journal. The foreign file has to be there before the
    // view opens.
    const QString path = dir.filePath("data/zel-setup/journal.sqlite");
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        // The inner block closes the file, so its bytes are on disk before the journal is opened.
        QFile foreign(path);
        ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
        // A page full of one letter lacks the header an SQLite database begins with.
        foreign.write(QByteArray(4096, 'x'));
    }
    SiteView& site = Open();
    // Refused at once and no job is started, so there is nothing to wait for, and the summary
    // already gives the path and the reason.
    EXPECT_FALSE(site.StartUndo(true));
    EXPECT_TRUE(site.Summary().startsWith("Undo refused: " + path + ": not a journal of this tool"))
        << site.Summary().toStdString();
}
