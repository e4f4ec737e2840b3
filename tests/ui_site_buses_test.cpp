// The site view on two simulated buses at once: each reader named by its bus, an apply across
// both with one backup, a bus given twice, the main window's port and closing mid-scan.
#include "CliHarness.h"
#include "Ser2net.h"
#include "SiteFixture.h"
#include "WindowDriver.h"
#include "files/BackupFile.h"
#include "journal/Journal.h"
#include "reader/Backup.h"
#include "sim/SimBus.h"
#include "ui/site/BusMapWidget.h"
#include "ui/site/SiteModel.h"
#include "ui/site/SiteView.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string_view>

using zel::SiteKey;
using zel::SiteView;
using zel::commission::MapState;
using zel::sim::Model;
using zel::sim::SimBus;

using site_test::kJobLimitMs;
using site_test::SimValue;

namespace {

// Rows come by bus name, and the ports are the system's choice.
QStringList Sorted(QStringList rows) {
    // The list is taken by value, so sorting leaves the caller's rows in table order. Sorting both
    // sides compares them without regard to order, while a row too many or too few still fails.
    rows.sort();
    return rows;
}

// The fixture's bus (3, 5, 7, 9) and a second one: 4 KR300T storing one byte changed, 6
// KR300/KR500.
class SiteBusesTest : public site_test::SiteTest {
protected:
    // The base fixture comes first, then the second bus. The listen is checked with ASSERT because
    // a fatal failure in SetUp keeps the test body from running against a bus that isn't there.
    void SetUp() override {
        SiteTest::SetUp();
        second.AddReader({.number = 4, .model = Model::PingT, .faults = {.wrongStore = 30}});
        second.AddReader({.number = 6, .model = Model::PingStd, .faults = {}});
        ASSERT_TRUE(second.ListenTcp("127.0.0.1", 0)) << second.ErrorText();
    }
    QString Second() const { return QString("127.0.0.1:%1").arg(second.TcpPort()); }
    SiteView& ScannedBoth() {
        SiteView& site = Open({Port(), Second()});
        // The range applies to each bus: 12 numbers on two buses make 24 probes. Tests find
        // widgets by object name, and findChild gives null for a name that is gone.
        site.findChild<QLineEdit*>("siteNumbers")->setText("1-12");
        EXPECT_TRUE(site.StartScan());
        EXPECT_TRUE(AwaitIdle(site));
        return site;
    }

    SimBus second;
};

TEST_F(SiteBusesTest, AScanOfTwoBusesListsEachReaderWithItsBusAndMapsOneBusAtATime) {
    SiteView& site = ScannedBoth();
    const QString a = Port(), b = Second();
    EXPECT_EQ(Sorted(Statuses(site, true)),
              Sorted({a + " 003 read", a + " 005 read", a + " 007 read", a + " 009 read",
                      b + " 004 read", b + " 006 read"}));
    EXPECT_EQ(site.Summary(), "Scan: 24 of 24 numbers probed, 6 readers found on 2 buses");
    // Number 4 is held on the second bus alone, so the same number has to read differently in the
    // two maps.
    EXPECT_EQ(site.Model().Map(a).At(4), MapState::Absent);
    EXPECT_EQ(site.Model().Map(b).At(4), MapState::T);

    // Selecting a reader of the other bus brings its map, with that reader framed.
    site.SelectKeys({{b, 6}});
    EXPECT_EQ(site.MapBus(), b);
    EXPECT_EQ(site.Map().Selection(), (std::set<int>{6}));
    site.ShowBus(a);
    // The frame belongs to the map on show: the first bus has none of the selected readers, so its
    // map shows none.
    EXPECT_TRUE(site.Map().Selection().empty());
    EXPECT_EQ(site.SelectedReaders(), (std::set<SiteKey>{{b, 6}})) << "the table keeps it";
}

TEST_F(SiteBusesTest, AnApplyAcrossTwoBusesBacksBothUpAndShowsAMismatchOnlyWhereOneHappened) {
    SiteView& site = ScannedBoth();
    const QString a = Port(), b = Second();
    ASSERT_TRUE(site.LoadProfileFrom(ProfileFile()));
    // Reader 4 is included for its mismatch, 5 and 9 are left out, so the checks can tell a
    // selected reader from an untouched one.
    site.SelectKeys({{a, 3}, {a, 7}, {b, 4}, {b, 6}});
    ui.AnswerQuestions(QMessageBox::Yes);
    // Started without the true argument, so the question is asked; the answer has to be set
    // beforehand.
    ASSERT_TRUE(site.StartApply());
    ASSERT_TRUE(AwaitIdle(site));
    ASSERT_EQ(ui.Questions().size(), 1) << "asked once every bus has planned";
    EXPECT_EQ(ui.Questions()[0],
              "Write the profile to 4 reader(s) on 2 buses, each read back to verify?");
    const QStringList statuses = Statuses(site, true);
    ASSERT_EQ(statuses.size(), 6);
    EXPECT_EQ(Sorted(statuses.filter(" written, verified")),
              Sorted({a + " 003 written, verified", a + " 007 written, verified",
                      b + " 006 written, verified"}));
    const QStringList mismatch = statuses.filter("mismatch");
    ASSERT_EQ(mismatch.size(), 1);
    EXPECT_TRUE(mismatch[0].startsWith(b + " 004 mismatch: ")) << mismatch[0].toStdString();
    EXPECT_EQ(site.Model().Map(b).At(4), MapState::Mismatch);
    EXPECT_EQ(SimValue(second, 6, "VERIFY_QUALITY"), 45);
    EXPECT_EQ(SimValue(bus, 5, "VERIFY_QUALITY"), 30) << "not selected";
    EXPECT_EQ(site.Summary(), "Apply: 3 written and verified, 1 mismatch; " + site.RecordName());

    zel::commission::Journal journal;
    ASSERT_EQ(journal.Open(), "");
    QString error;
    const auto entry = journal.Entry(site.RecordId(), error);
    ASSERT_TRUE(entry) << error.toStdString();
    // Compared unsorted: the entry lists the buses in the order in which they were opened.
    EXPECT_EQ(entry->buses, (QStringList{a, b}));
    EXPECT_EQ(entry->face, "window");
    QStringList readers;
    for (const auto& r : entry->readers)
        readers << r.bus + QString::asprintf(" %03d", r.reader);
    // Reader 4 is in the entry even though its write ended in a mismatch; the entry covers the
    // readers written, however they came out.
    EXPECT_EQ(Sorted(readers), Sorted({a + " 003", a + " 007", b + " 004", b + " 006"}));
}

TEST_F(SiteBusesTest, UndoOfAnApplyAcrossTwoBusesBringsBackEveryBusAtOnce) {
    SiteView& site = ScannedBoth();
    const QString a = Port(), b = Second();
    ASSERT_TRUE(site.LoadProfileFrom(ProfileFile()));
    site.SelectKeys({{a, 3}, {b, 6}});
    ASSERT_TRUE(site.StartApply(true));
    ASSERT_TRUE(AwaitIdle(site));
    ASSERT_EQ(SimValue(second, 6, "VERIFY_QUALITY"), 45);

    site.ShowBus(b); // whichever bus the map shows
    ASSERT_TRUE(site.StartUndo());
    ASSERT_TRUE(AwaitIdle(site));
    ASSERT_EQ(ui.Questions().size(), 1) << "one question for both buses";
    EXPECT_EQ(SimValue(second, 6, "VERIFY_QUALITY"), 45) << "answered No";
    ui.AnswerQuestions(QMessageBox::Yes);
    // A No leaves the apply undoable, so the same undo can be started again.
    ASSERT_TRUE(site.StartUndo());
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_EQ(site.Summary(), "Undo: 2 written and verified; " + site.RecordName());
    EXPECT_EQ(SimValue(second, 6, "VERIFY_QUALITY"), 30);
    EXPECT_EQ(SimValue(bus, 3, "VERIFY_QUALITY"), 30);
    // One undo took back both buses; had the buses been recorded separately, a second undo would
    // still be on offer.
    EXPECT_FALSE(site.StartUndo());
    EXPECT_TRUE(site.Summary().startsWith("Nothing to undo: ")) << site.Summary().toStdString();
}

TEST_F(SiteBusesTest, ABusAlreadyOnTheListIsRefusedHoweverItIsSpelled) {
    SiteView& site = Open();
    const QString port = QString::number(bus.TcpPort());
    // The three spellings are the plain address, the same with a leading space, and the same with
    // the tcp scheme written out. They have to come down to one bus, or the list would hold it
    // twice.
    for (const QString& again : {Port(), " " + Port(), "tcp://127.0.0.1:" + port}) {
        EXPECT_FALSE(site.AddBus(again)) << again.toStdString();
        EXPECT_TRUE(site.LogLines().last().endsWith("are the same bus; give each bus once"))
            << site.LogLines().last().toStdString();
    }
    EXPECT_FALSE(site.AddBus("no bus"));
    EXPECT_TRUE(site.LogLines().last().startsWith("No bus: "));
    EXPECT_EQ(site.Buses(), QStringList{Port()});
    EXPECT_TRUE(site.AddBus(Second()));
    EXPECT_EQ(site.findChild<QListWidget*>("siteBuses")->count(), 2);
    EXPECT_TRUE(site.AddBus("rfc2217://127.0.0.1:" + port)) << "the scheme makes another bus";
    EXPECT_EQ(site.Buses().last(), "rfc2217://127.0.0.1:" + port);
}

TEST_F(SiteBusesTest, OnlyTheBusTheMainWindowHoldsMakesItLetGo) {
    ui.ConnectTcp(bus.TcpPort());
    ASSERT_FALSE(ui.Enabled("cbxComm"));
    SiteView& site = Open({Second()});
    site.findChild<QLineEdit*>("siteNumbers")->setText("4");
    ASSERT_TRUE(site.StartScan());
    ASSERT_TRUE(AwaitIdle(site));
    // The scan ran on a bus the main window does not hold, so there was nothing to ask.
    EXPECT_TRUE(ui.Questions().isEmpty());
    EXPECT_FALSE(ui.Enabled("cbxComm")) << "still connected";

    ASSERT_TRUE(site.AddBus(Port()));
    // The question is settled before the scan starts, so a No makes StartScan itself return false
    // and no job is left to wait for. One bus held elsewhere stops the scan of both.
    EXPECT_FALSE(site.StartScan()); // the question answered No
    ASSERT_EQ(ui.Questions().size(), 1);
    EXPECT_TRUE(site.LogLines().last().contains("disconnect it there first"));
}

TEST_F(SiteBusesTest, ClosingOrDestroyingTheViewMidScanOfTwoBusesEndsEveryWorkerFirst) {
    SiteView& site = Open({Port(), Second()});
    // Waiting for one reader on each bus makes sure that both workers have begun probing when the
    // window is closed; 3 and 4 come early in 1-255.
    const auto onBoth = [&] {
        return site.Model().Map(Port()).At(3) == MapState::T &&
               site.Model().Map(Second()).At(4) == MapState::T;
    };
    ASSERT_TRUE(site.StartScan()); // 1-255 on both
    ASSERT_TRUE(WindowDriver::WaitFor(onBoth, kJobLimitMs));
    // close() does not hide the window while workers run. It makes them stop early, and the window
    // goes once they have ended.
    site.close();
    EXPECT_TRUE(site.isVisible()); // closes once every worker has ended
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_TRUE(WindowDriver::WaitFor([&] { return !site.isVisible(); }, kJobLimitMs));
    // 255 comes last, so calling it Absent would mean that the scan ran to its end.
    EXPECT_NE(site.Model().Map(Second()).At(255), MapState::Absent) << "stopped early";

    site.show();
    // This time the test leaves without stopping the scan or waiting for it, so the teardown has
    // to end the workers.
    ASSERT_TRUE(site.StartScan());
    ASSERT_TRUE(WindowDriver::WaitFor(onBoth, kJobLimitMs));
    // The fixture's window goes with the view in it, both workers still probing.
}

TEST_F(SiteBusesTest, TheProgressEndsInAStatedStateWhetherDoneStoppedOrABusLost) {
    const auto progress = [](SiteView& site) {
        return site.findChild<QLabel*>("siteProgressText")->text();
    };
    SiteView& site = ScannedBoth();
    EXPECT_EQ(progress(site), "done: 24 of 24, 6 readers found");
    EXPECT_EQ(site.findChild<QProgressBar*>("siteProgress")->value(), 24);

    site.findChild<QLineEdit*>("siteNumbers")->setText("1-255");
    ASSERT_TRUE(site.StartScan());
    ASSERT_TRUE(WindowDriver::WaitFor(
        [&] { return site.Model().Map(Second()).At(4) == MapState::T; }, kJobLimitMs));
    site.RequestStop();
    ASSERT_TRUE(AwaitIdle(site));
    // How far the scan got depends on timing, so the text is checked by its start.
    EXPECT_TRUE(progress(site).startsWith("stopped: ")) << progress(site).toStdString();

    // The second bus goes down in the middle of reader 6's reply.
    second.AddReader({.number = 8, .model = Model::PingT, .faults = {.dropAfter = 3}});
    // The range takes in number 8, the reader with the dropAfter fault, on the second bus. The
    // first bus has no such reader, so one bus is counted as lost.
    site.findChild<QLineEdit*>("siteNumbers")->setText("1-12");
    ASSERT_TRUE(site.StartScan());
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_TRUE(progress(site).startsWith("stopped: 1 bus lost: ")) << progress(site).toStdString();
    EXPECT_FALSE(progress(site).contains("left")) << "no time left is promised after the end";
}

} // namespace

TEST_F(SiteBusesTest, AnApplyAndItsUndoCountEachBusesOwnReaders) {
    SiteView& site = ScannedBoth();
    const auto progress = [&] { return site.findChild<QLabel*>("siteProgressText")->text(); };
    // Three readers of one bus and one of the other are four steps, not twice three.
    ASSERT_TRUE(site.LoadProfileFrom(ProfileFile()));
    site.SelectKeys({{Port(), 3}, {Port(), 5}, {Port(), 7}, {Second(), 6}});
    // This answer serves the apply and the undo below, which are both started without agreement.
    ui.AnswerQuestions(QMessageBox::Yes);
    ASSERT_TRUE(site.StartApply());
    ASSERT_TRUE(AwaitIdle(site));
    // Three readers plus one make 4 of 4. The six readers of the scan before do not count here.
    EXPECT_EQ(progress(), "done: 4 of 4, 4 readers found");
    ASSERT_TRUE(site.StartUndo());
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_EQ(progress(), "done: 4 of 4, 4 readers found");
}

TEST_F(SiteBusesTest, TheViewKeepsItsBusesProfileSiteAndOperatorAcrossRestarts) {
    // Both windows get the same settings file; it is what carries the values from one to the
    // other.
    const QString settings = dir.filePath("zel-setup.conf");
    const QString profile = ProfileFile();
    {
        // The block ends the first window before the second is built, so that the second reads
        // settings the first has finished with.
        WindowDriver first(settings);
        first.Window().SiteViewClick();
        SiteView& site = *first.Window().Site();
        for (const QString& b : site.Buses())
            site.RemoveBus(b);
        ASSERT_TRUE(site.AddBus(Port()));
        ASSERT_TRUE(site.AddBus(Second()));
        ASSERT_TRUE(site.LoadProfileFrom(profile));
        site.findChild<QLineEdit*>("siteName")->setText("Depot 4");
        site.findChild<QLineEdit*>("siteOperator")->setText("A. Fitter");
        site.close();
    }
    WindowDriver again(settings);
    again.Window().SiteViewClick();
    SiteView& site = *again.Window().Site();
    EXPECT_TRUE(site.Buses().contains(Port()));
    EXPECT_TRUE(site.Buses().contains(Second()));
    ASSERT_TRUE(site.LoadedProfile().has_value());
    EXPECT_EQ(site.findChild<QLineEdit*>("siteName")->text(), "Depot 4");
    EXPECT_EQ(site.findChild<QLineEdit*>("siteOperator")->text(), "A. Fitter");
}

TEST_F(SiteBusesTest, TheReadersOfABusThatWouldNotOpenAreNotReachedOnceTheJobHasEnded) {
    auto gone = std::make_unique<SimBus>();
    gone->AddReader({.number = 8, .model = Model::PingT, .faults = {}});
    ASSERT_TRUE(gone->ListenTcp("127.0.0.1", 0)) << gone->ErrorText();
    const QString g = QString("127.0.0.1:%1").arg(gone->TcpPort());
    SiteView& site = Open({Port(), g});
    site.findChild<QLineEdit*>("siteNumbers")->setText("1-12");
    ASSERT_TRUE(site.StartScan());
    ASSERT_TRUE(AwaitIdle(site));
    ASSERT_TRUE(site.Model().Reader(g, 8));
    gone.reset(); // nothing listens there any more
    ASSERT_TRUE(site.LoadProfileFrom(ProfileFile()));
    ui.AnswerQuestions(QMessageBox::Yes);
    const QString row = g + " 008 not reached";
    for (const char* job : {"apply", "scan"}) {
        SCOPED_TRACE(job);
        site.SelectKeys({{Port(), 3}, {g, 8}});
        ASSERT_TRUE(std::string_view(job) == "apply" ? site.StartApply() : site.StartScan());
        ASSERT_TRUE(AwaitIdle(site));
        EXPECT_TRUE(Statuses(site, true).contains(row))
            << Statuses(site, true).join(", ").toStdString();
        EXPECT_TRUE(
            site.findChild<QLabel*>("siteProgressText")->text().startsWith("stopped: 1 bus lost"));
    }
}

// Debian's ser2net at 19200 8N1 in front of the line-timed simulator (readers 3 and 5): the
// commonest fault on site, a converter at another speed than the readers' 9600 8N2.
class WrongLineTest : public SiteBusesTest {
protected:
    void SetUp() override {
        if (!Ser2net::Installed())
            GTEST_SKIP() << Ser2net::kMissing;
        SiteBusesTest::SetUp();
        sim.emplace(QStringList{"--pty", "--line-timing", "--reader", "3", "--reader", "5:std"});
        ASSERT_TRUE(sim->ok());
        converter.emplace(sim->Pty(), "19200n81");
        ASSERT_TRUE(converter->ok()) << converter->Error();
        sim->Clear(); // as the command-line tests do: ser2net lets go of its start-up check's
                      // device
    }
    std::optional<SimServer> sim;
    std::optional<Ser2net> converter;
};

// The commonest fault on site: a converter at 19200 8N1 added as plain host:port. The readers
// answer, garbled; the log and the bus list say the line is the likely fault and point to the
// view's own line check.
TEST_F(WrongLineTest, AConverterAtAnotherSpeedIsNamedInTheLogAndTheBusList) {
    const QString bus = converter->Address();
    SiteView& site = Open({bus});
    site.findChild<QLineEdit*>("siteNumbers")->setText("1-6");
    ASSERT_TRUE(site.StartScan());
    ASSERT_TRUE(AwaitIdle(site));
    const QString words = bus + ": bytes arrived that are no reply: the line's speed or format is "
                                "probably not 9600 8N2; Line check\u2026";
    const QStringList log = site.LogLines();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const QString& l) {
        return l.startsWith(words);
    })) << log.join('\n').toStdString();
    const QListWidgetItem* item = site.findChild<QListWidget*>("siteBuses")->item(0);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->toolTip().startsWith(words)) << item->toolTip().toStdString();
    EXPECT_TRUE(item->toolTip().contains("in the turns of 3, 5)")) << item->toolTip().toStdString();
    EXPECT_FALSE(item->foreground().style() == Qt::NoBrush) << "marked like a bus in trouble";
}

// The main window's search over the same converter: after "Reader not Found !!" the log says
// that bytes came that were no reply, and where to check the line; its RFC 2217 port given as
// host,port is named for what it is.
TEST_F(WrongLineTest, TheMainWindowsSearchThatFindsNobodyNamesTheLineWhenBytesCame) {
    const struct {
        quint16 port;
        QString line; // after "Reader not Found !!"
    } cases[] = {
        {converter->Port(), QStringLiteral("bytes arrived that are no reply: the line's speed or "
                                           "format is probably not 9600 8N2; Line check\u2026 in "
                                           "the site view (")},
        {converter->Rfc2217Port(), "this port speaks RFC 2217: use `rfc2217://127.0.0.1:" +
                                       QString::number(converter->Rfc2217Port()) + "`"},
    };
    for (const auto& c : cases) {
        WindowDriver::Pump(200); // ser2net lets go of the device its last connection had
        ui.ConnectTcp(c.port);
        const int mark = ui.LogCount();
        ui.Search(1, 6);
        const QStringList lines = ui.LogSince(mark);
        const qsizetype notFound = lines.indexOf("Reader not Found !!");
        ASSERT_GE(notFound, 0) << lines.join(" | ").toStdString();
        ASSERT_GT(lines.size(), notFound + 1) << lines.join(" | ").toStdString();
        EXPECT_TRUE(lines.at(notFound + 1).startsWith(c.line)) << lines.join(" | ").toStdString();
        ui.Click("btnDisconnect");
    }
}

// Health… over that converter blames the line, in the words zelctl's health uses, not readers
// without power.
TEST_F(WrongLineTest, HealthOverAConverterAtAnotherSpeedBlamesTheLineNotTheReaders) {
    SiteView& site = Open({converter->Address()});
    site.findChild<QLineEdit*>("siteNumbers")->setText("1-6");
    ASSERT_TRUE(site.StartScan());
    ASSERT_TRUE(AwaitIdle(site));
    // Nobody was found: the check takes the Numbers field's few numbers.
    EXPECT_TRUE(site.findChild<QPushButton*>("siteHealthButton")->isEnabled());
    site.findChild<QLineEdit*>("siteNumbers")->setText("3,5");
    ASSERT_TRUE(site.StartHealth(2, false)) << site.Summary().toStdString();
    // Each probe of a number that never answers takes the protocol's limit and more.
    ASSERT_TRUE(WindowDriver::WaitFor([&] { return !site.Working(); }, 3 * kJobLimitMs));
    QString verdict;
    for (const QString& line : site.LogLines())
        if (line.contains("Health of "))
            verdict = line;
    EXPECT_TRUE(verdict.contains("bytes arrived that are no reply: the line's speed or format is "
                                 "probably not 9600 8N2"))
        << verdict.toStdString();
    EXPECT_FALSE(verdict.contains("no reader answers")) << verdict.toStdString();
    EXPECT_FALSE(verdict.contains("check its power")) << verdict.toStdString();
}

// The same converter reached two ways from the view: over rfc2217:// the log says what it held
// and that the setting lasts for this connection only; its RFC 2217 port given as host:port is
// recognised from its Telnet negotiation, in the log and the bus list.
TEST_F(SiteBusesTest, AConvertersOldLineAndItsRfc2217PortGivenAsHostPortAreSaid) {
    if (!Ser2net::Installed())
        GTEST_SKIP() << Ser2net::kMissing;
    SimServer sim({"--pty", "--line-timing", "--reader", "3"});
    ASSERT_TRUE(sim.ok());
    Ser2net converter(sim.Pty(), "19200n81");
    ASSERT_TRUE(converter.ok()) << converter.Error();
    sim.Clear(); // as the command-line tests do: the log holds only what the scans did
    const auto scanned = [&](const QString& bus) -> SiteView& {
        SiteView& site = Open({bus});
        site.findChild<QLineEdit*>("siteNumbers")->setText("3");
        EXPECT_TRUE(site.StartScan());
        EXPECT_TRUE(AwaitIdle(site));
        return site;
    };
    const auto logged = [](const SiteView& site, const QString& line) {
        const QStringList log = site.LogLines();
        return std::any_of(log.begin(), log.end(), [&](const QString& l) { return l == line; });
    };
    const QString rfc = converter.Rfc2217Address();
    SiteView& site = scanned(rfc);
    EXPECT_TRUE(logged(site, rfc + ": the converter holds 19200 8N1; set to 9600 8N2 for this "
                                   "connection; set its serial side to 9600 8N2 so that the "
                                   "access-control system finds the readers too"))
        << site.LogLines().join('\n').toStdString();
    const QListWidget* list = site.findChild<QListWidget*>("siteBuses");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->toolTip(), rfc) << "nothing wrong with the bus itself";

    const QString plain = QStringLiteral("127.0.0.1:%1").arg(converter.Rfc2217Port());
    scanned(plain);
    const QString words = plain + ": this port speaks RFC 2217: use `rfc2217://" + plain + "`";
    EXPECT_TRUE(logged(site, words)) << site.LogLines().join('\n').toStdString();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->toolTip(), words);
}
