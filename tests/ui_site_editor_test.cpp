// The site view's profile editor against the simulated readers: values typed, the readers that
// would change counted as they are typed, an apply that writes exactly those values, input out
// of range refused at the field; and what both windows remember: the buses used last and the
// folder each kind of file was last used in.
#include "SiteFixture.h"
#include "WindowDriver.h"
#include "files/ProfileFile.h"
#include "ui/RecentPlaces.h"
#include "ui/main/ConnectionPanel.h"
#include "ui/site/ProfileEditor.h"
#include "ui/site/SiteView.h"
#include "ui/traffic/TrafficMonitor.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QCompleter>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QStringListModel>
#include <QTest>
#include <gtest/gtest.h>

using zel::FileKind;
using zel::ProfileEditor;
using zel::RecentPlaces;
using zel::SiteView;

using site_test::Param;
using site_test::SimValue;
using site_test::SiteTest;

namespace {

// Sends real key events, so a key the field refuses is dropped on its own and the characters
// before it stay. Calling setText() would bypass the field's validator and prove nothing about
// input. With an empty text it just clears the field, because no key follows the Backspace.
void Type(ProfileEditor& editor, const char* name, const QString& text) {
    QLineEdit* field = editor.Field(name);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// An empty text means no problem is shown. The label is dereferenced unchecked, so it has to exist
// even while there is nothing to report.
QString ProblemText(const ProfileEditor& editor) {
    return editor.findChild<QLabel*>("profileProblem")->text();
}

// Changes the simulated reader's block directly, with no request on the bus, so a view that has
// already scanned does not learn of it. The word goes in low byte first: 300 (0x012C) is stored as
// 0x2C, 0x01. The setting must be two bytes wide and the reader must exist.
void SetSim(site_test::SimBus& bus, int reader, const char* name, uint16_t value) {
    auto& block = *bus.Params(reader);
    block[Param(name).offset] = value & 0xff;
    block[Param(name).offset + 1] = value >> 8;
}

} // namespace

TEST_F(SiteTest, TypedValuesCountTheReadersThatWouldChangeAndApplyWritesExactlyThem) {
    // Done before the scan, so that the block the view reads from reader 5 already contains the 7.
    SetSim(bus, 5, "SECURITY_LEVEL", 7); // reader 5 holds one of the values already
    SiteView& site = Scanned();
    ProfileEditor& editor = site.Editor();
    EXPECT_EQ(editor.findChild<QLabel*>("profileReader_SECURITY_LEVEL")->text(), "5")
        << "the first reader that answered, 3, beside the fields";
    // The steps build on one another. Level 7 differs at 3, 7 and 9, which gives 3; quality 45
    // differs from the 30 at all four, which gives 4; emptying that field goes back to 3. Level 5
    // then differs only at reader 5.
    const struct {
        const char* field;
        const char* text;
        const char* reach;
    } steps[] = {
        {"SECURITY_LEVEL", "7", "3 of 4 readers would change"},
        {"VERIFY_QUALITY", "45", "4 of 4 readers would change"},
        {"VERIFY_QUALITY", "", "3 of 4 readers would change"},
        {"SECURITY_LEVEL", "5", "1 of 4 readers would change"}, // only 5 holds another value
        {"SECURITY_LEVEL", "7", "3 of 4 readers would change"},
        {"VERIFY_QUALITY", "45", "4 of 4 readers would change"},
    };
    // The last two steps leave 7 and 45 in the fields, and those are the values the apply below
    // writes.
    for (const auto& step : steps) {
        Type(editor, step.field, step.text);
        EXPECT_EQ(editor.Reach(), step.reach) << step.field << " " << step.text;
    }
    for (int n : {3, 5, 7, 9})
        EXPECT_EQ(SimValue(bus, n, "VERIFY_QUALITY"), 30) << "nothing is sent before Apply";

    // A selection narrows the count to its own readers. Reader 5 already has level 7 but still
    // counts, because its VERIFY_QUALITY is 30 and not 45.
    site.SelectReaders({3, 5, 7});
    EXPECT_EQ(editor.Reach(), "3 of the 3 selected readers would change");
    // The value beside the field follows the selection: it was 5, from reader 3, and becomes
    // reader 5's own 7.
    site.SelectReaders({5});
    EXPECT_EQ(editor.findChild<QLabel*>("profileReader_SECURITY_LEVEL")->text(), "7");
    site.SelectReaders({3, 7});
    ASSERT_TRUE(site.StartApply(true));
    EXPECT_FALSE(editor.isEnabled()) << "the profile being written is not edited meanwhile";
    ASSERT_TRUE(AwaitIdle(site));
    EXPECT_TRUE(editor.isEnabled());
    for (int n : {3, 7}) {
        EXPECT_EQ(SimValue(bus, n, "SECURITY_LEVEL"), 7) << n;
        EXPECT_EQ(SimValue(bus, n, "VERIFY_QUALITY"), 45) << n;
        // REGISTER_QUALITY was never typed, so it is no part of the profile and both readers keep
        // their 40.
        EXPECT_EQ(SimValue(bus, n, "REGISTER_QUALITY"), 40) << n << ": a setting left empty";
    }
    for (int n : {5, 9})
        EXPECT_EQ(SimValue(bus, n, "VERIFY_QUALITY"), 30) << n << " was not selected";
    // An empty selection counts over the four readers again. Readers 5 and 9 remain, both still at
    // VERIFY_QUALITY 30.
    site.SelectReaders({});
    EXPECT_EQ(editor.Reach(), "2 of 4 readers would change") << "3 and 7 hold the profile now";
}

TEST_F(SiteTest, InputOutOfRangeIsRefusedAtTheFieldWithItsRange) {
    SiteView& site = Scanned();
    ProfileEditor& editor = site.Editor();
    // A key is refused when no number in range can start with the result. "12" keeps its 1 and
    // loses the 2; "200" stops at 20; a 2 can never grow into 30 - 100, so nothing is held. In
    // "01" the 0 is already a whole number and takes no further digit.
    const struct {
        const char* field;
        const char* typed;
        const char* held;    // what the field keeps
        const char* problem; // shown under the count
    } cases[] = {
        {"SECURITY_LEVEL", "0", "", "SECURITY_LEVEL takes 1 - 9"},
        {"SECURITY_LEVEL", "12", "1", "SECURITY_LEVEL takes 1 - 9"},
        {"VERIFY_QUALITY", "200", "20", "VERIFY_QUALITY takes 10 - 100"},
        {"REGISTER_QUALITY", "2", "", "REGISTER_QUALITY takes 30 - 100"},
        {"IDENTIRY_RANGE", "256", "25", "IDENTIRY_RANGE takes 0 - 255"},
        {"IDENTIRY_RANGE", "1-", "1", "IDENTIRY_RANGE takes 0 - 255"},
        {"EXP_BRIGHTNESS", "01", "0", "EXP_BRIGHTNESS takes 0 - 1000"},
    };
    for (const auto& c : cases) {
        Type(editor, c.field, c.typed);
        EXPECT_EQ(editor.Field(c.field)->text(), c.held) << c.field << " " << c.typed;
        EXPECT_EQ(ProblemText(editor), c.problem) << c.field << " " << c.typed;
        // Empties the field again, so a following case on the same field starts from nothing and
        // no held value adds a problem of its own.
        Type(editor, c.field, "");
    }
    // A number on its way into range is held but marked, and nothing can be applied or saved.
    Type(editor, "SECURITY_LEVEL", "7");
    // The 5 is let in because 50 to 59 are in range, yet as it stands it is below 10.
    Type(editor, "VERIFY_QUALITY", "5");
    EXPECT_EQ(ProblemText(editor), "VERIFY_QUALITY 5 is outside 10 - 100");
    EXPECT_TRUE(editor.Field("VERIFY_QUALITY")->toolTip().contains("10 - 100"));
    // With a reader selected and a valid SECURITY_LEVEL that would change it, the unfinished
    // VERIFY_QUALITY is what keeps Apply disabled.
    site.SelectReaders({3});
    EXPECT_FALSE(site.findChild<QWidget*>("siteApply")->isEnabled());
    EXPECT_FALSE(site.StartApply(true));
    // SaveProfileTo returns the reason for a failure and an empty string on success. The refusal
    // has to come before the file is created, which the next line checks.
    EXPECT_FALSE(site.SaveProfileTo(dir.filePath("half.json")).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("half.json")));
    EXPECT_EQ(SimValue(bus, 3, "SECURITY_LEVEL"), 5);
    // Typed without clearing first, so the 0 joins the 5 already held and makes 50.
    QTest::keyClicks(editor.Field("VERIFY_QUALITY"), "0");
    EXPECT_TRUE(ProblemText(editor).isEmpty());
    EXPECT_TRUE(site.findChild<QWidget*>("siteApply")->isEnabled());
}

TEST_F(SiteTest, AdvancedSettingsAreShownAndCountedOnlyBehindTheirSwitch) {
    SiteView& site = Scanned();
    ProfileEditor& editor = site.Editor();
    auto* advanced = site.findChild<QCheckBox*>("siteAdvanced");
    site.findChild<QWidget*>("sitePanes")->setProperty("currentIndex", 3);
    // isVisibleTo asks whether the field would show if the editor did, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(editor.Field("USING_RELAY")->isVisibleTo(&editor));
    EXPECT_TRUE(editor.Field("SECURITY_LEVEL")->isVisibleTo(&editor));
    advanced->setChecked(true);
    EXPECT_TRUE(editor.Field("USING_RELAY")->isVisibleTo(&editor));
    Type(editor, "USING_RELAY", "1");
    EXPECT_EQ(editor.Reach(), "4 of 4 readers would change");
    // The 1 typed above drops out of the count as soon as its field is hidden, so a setting the
    // operator cannot see is not written.
    advanced->setChecked(false);
    EXPECT_FALSE(editor.Field("USING_RELAY")->isVisibleTo(&editor));
    EXPECT_EQ(editor.Reach(), "0 of 4 readers would change") << "an apply leaves it alone";
}

TEST_F(SiteTest, ALoadedProfileFillsTheEditorAndIsSavedAsEditedThroughTheProfileFile) {
    SiteView& site = Scanned();
    ProfileEditor& editor = site.Editor();
    ASSERT_TRUE(site.LoadProfileFrom(ProfileFile()));
    EXPECT_EQ(editor.Field("SECURITY_LEVEL")->text(), "7");
    EXPECT_EQ(editor.Field("VERIFY_QUALITY")->text(), "45");
    EXPECT_EQ(editor.Field("REGISTER_QUALITY")->text(), "");
    EXPECT_EQ(editor.Reach(), "4 of 4 readers would change");
    // An edit goes through to the loaded profile at once. It replaces the value of the second
    // setting, so the size stays 2.
    Type(editor, "VERIFY_QUALITY", "50");
    ASSERT_TRUE(site.LoadedProfile());
    EXPECT_EQ(site.LoadedProfile()->settings.size(), 2u);
    EXPECT_EQ(site.LoadedProfile()->settings[1].value, 50);

    QDir(dir.path()).mkdir("profiles");
    const QString path = dir.filePath("profiles/edited.json");
    ASSERT_EQ(site.SaveProfileTo(path), "");
    QString error;
    // Read back with the loader itself and not through the view, so the check covers what is
    // really on disk, including the order of the settings.
    const auto saved = zel::commission::LoadProfile(path, error);
    ASSERT_TRUE(saved) << error.toStdString();
    ASSERT_EQ(saved->settings.size(), 2u);
    EXPECT_STREQ(saved->settings[0].param->name, "SECURITY_LEVEL");
    EXPECT_EQ(saved->settings[0].value, 7);
    EXPECT_STREQ(saved->settings[1].param->name, "VERIFY_QUALITY");
    EXPECT_EQ(saved->settings[1].value, 50);
    // The edit changed the content, so the hash taken at load no longer fits. After saving, the
    // view must carry the hash of the new file.
    EXPECT_EQ(site.LoadedProfile()->sha256, saved->sha256) << "the saved file is the profile now";
    EXPECT_EQ(site.Recent().Folder(FileKind::Profile), QFileInfo(path).absolutePath());
}

TEST_F(SiteTest, RecentBusesComeMostRecentFirstOnceEachHoweverSpelledAndAcrossRuns) {
    const QString settings = dir.filePath("zel-setup.conf");
    const QString other = "127.0.0.1:1"; // added, never opened
    {
        WindowDriver remembering(settings);
        remembering.Window().SiteViewClick();
        SiteView& site = *remembering.Window().Site();
        for (const QString& b : site.Buses())
            site.RemoveBus(b);
        // Three of the four spellings name the simulated bus; only the second is another address.
        for (const QString& spelled : {Port(), other, QString("127.0.0.1,%1").arg(bus.TcpPort()),
                                       QString("TCP://127.0.0.1:%1").arg(bus.TcpPort())}) {
            ASSERT_TRUE(site.AddBus(spelled)) << spelled.toStdString();
            // Taken out again at once, so the next spelling of the same bus can be added. Removing
            // a bus from the site leaves it among the recent ones.
            site.RemoveBus(site.Buses().last());
        }
        EXPECT_EQ(site.Recent().Buses(),
                  (QStringList{QString("TCP://127.0.0.1:%1").arg(bus.TcpPort()), other}));
        // Used in this order, the two end up as Port() and then other, and both are still in the
        // site when it closes. That gives the second run buses to bring back.
        ASSERT_TRUE(site.AddBus(other));
        ASSERT_TRUE(site.AddBus(Port()));
        site.close();
    }
    const QStringList expected{Port(), other};
    EXPECT_EQ(RecentPlaces(settings).Buses(), expected);
    WindowDriver again(settings);
    again.Window().SiteViewClick();
    SiteView& site = *again.Window().Site();
    EXPECT_EQ(site.Recent().Buses(), expected) << "the buses coming back are not used anew";
    QCompleter* offered = site.findChild<QLineEdit*>("siteBus")->completer();
    ASSERT_NE(offered, nullptr);
    // The cast is unchecked: the completer's model must stay a QStringListModel, or this line has
    // to change with it.
    EXPECT_EQ(static_cast<QStringListModel*>(offered->model())->stringList(), expected);
    // One click lists them all before anything is typed.
    auto* all = site.findChild<QAction*>("siteRecentBuses");
    ASSERT_NE(all, nullptr);
    all->trigger();
    EXPECT_TRUE(offered->popup()->isVisible());
    // The field is still empty, so a count of 2 shows that no prefix filters the list.
    EXPECT_EQ(offered->completionCount(), 2);
}

TEST(RecentPlacesTest, EachKindOfFileRemembersItsOwnFolderAcrossRunsWhileItExists) {
    const QTemporaryDir dir;
    const QString settings = dir.filePath("zel-setup.conf");
    // The folders have to exist, because Folder() gives the fallback for one that does not. The
    // files named below are never created; only their folders matter.
    for (const char* sub : {"profiles", "reports", "backups"})
        QDir(dir.path()).mkdir(sub);
    {
        RecentPlaces recent(settings);
        EXPECT_EQ(recent.Folder(FileKind::Profile, "/fallback"), "/fallback");
        recent.UsedFile(FileKind::Profile, dir.filePath("profiles/a.json"));
        recent.UsedFile(FileKind::Report, dir.filePath("reports/r.pdf"));
        recent.UsedFile(FileKind::Backup, dir.filePath("backups/b.json"));
        recent.UsedFile(FileKind::Report, dir.filePath("reports/again.html"));
    }
    // A second object on the same settings file plays the next run, so what it answers comes from
    // the file.
    const RecentPlaces next(settings);
    EXPECT_EQ(next.Folder(FileKind::Profile), dir.filePath("profiles"));
    EXPECT_EQ(next.Folder(FileKind::Report), dir.filePath("reports"));
    EXPECT_EQ(next.StartPath(FileKind::Report, "site-report.html"),
              dir.filePath("reports/site-report.html"));
    EXPECT_EQ(next.Folder(FileKind::Capture, "/fallback"), "/fallback") << "never used";
    // The object was built while the folder still existed, so the check for existence must happen
    // at each question and not once at loading.
    QDir(dir.filePath("backups")).removeRecursively();
    EXPECT_EQ(next.Folder(FileKind::Backup, "/fallback"), "/fallback") << "gone since";
}

TEST(RecentPlacesTest, OneSerialDeviceIsOneRecentBusWhateverLinkNamesIt) {
    const QTemporaryDir dir;
    const QString link = dir.filePath("by-id-reader");
    // /dev/null stands in for a serial device, and the link plays the second name the system gives
    // it.
    ASSERT_TRUE(QFile::link("/dev/null", link));
    RecentPlaces recent({}); // no file: kept while it lives
    QString error;
    for (const QString& name : {QString("/dev/null"), link}) {
        auto port = zel::commission::ParsePort(name, error);
        ASSERT_TRUE(port) << error.toStdString();
        zel::commission::ResolvePort(*port, error);
        recent.UsedBus(*port);
    }
    // The link was used last, so its name replaces the device's own in the single entry.
    EXPECT_EQ(recent.Buses(), QStringList{link});
}

// Both windows keep one list: the main window's address field offers the network buses either
// window used, and a bus used in one is not listed again when the other uses it.
TEST_F(SiteTest, BothWindowsShareTheRecentBusesAndTheMainWindowOffersTheNetworkOnes) {
    const QString settings = dir.filePath("zel-setup.conf");
    // The main window records the comma form, which differs from Port() although both name the
    // same bus.
    const QString mainSpelling = QString("127.0.0.1,%1").arg(bus.TcpPort());
    const QString other = "127.0.0.1:1";
    {
        WindowDriver remembering(settings);
        remembering.ConnectTcp(bus.TcpPort());
        ASSERT_TRUE(WindowDriver::WaitFor(
            [&] { return remembering.Find<zel::ConnectionPanel>("Panel1")->Connected(); },
            site_test::kJobLimitMs));
        // Read through a separate object while the window is still open, so a use must reach the
        // file at once and not only at exit.
        EXPECT_EQ(RecentPlaces(settings).Buses(), QStringList{mainSpelling});
        remembering.Click("btnDisconnect");
        remembering.Window().SiteViewClick();
        SiteView& site = *remembering.Window().Site();
        for (const QString& b : site.Buses())
            site.RemoveBus(b);
        ASSERT_TRUE(site.AddBus(Port()));
        ASSERT_TRUE(site.AddBus(other));
        // Port() takes the place of the main window's spelling, and other, used after it, comes
        // first. Without the match across spellings there would be three entries.
        EXPECT_EQ(site.Recent().Buses(), (QStringList{other, Port()}));
        site.close();
    }
    WindowDriver again(settings);
    // The site view is not opened in this run, so the addresses it used reach the main window
    // through the settings file alone.
    EXPECT_EQ(again.Find<zel::ConnectionPanel>("Panel1")->RecentAddresses(),
              (QStringList{other, Port()}));
}

TEST_F(SiteTest, TheFoldersOfProfilesReportsAndCapturesAreKeptForTheNextDialogOfTheirKind) {
    const QString settings = dir.filePath("zel-setup.conf");
    for (const char* sub : {"profiles", "reports", "backups", "captures"})
        QDir(dir.path()).mkdir(sub);
    {
        WindowDriver remembering(settings);
        remembering.Window().TrafficMonitorClick();
        QString error;
        ASSERT_TRUE(remembering.Window().Monitor()->SaveAs(dir.filePath("captures/t.pcap"), &error))
            << error.toStdString();
        remembering.Window().SiteViewClick();
        SiteView& site = *remembering.Window().Site();
        ASSERT_TRUE(QFile::copy(ProfileFile(), dir.filePath("profiles/p.json")));
        ASSERT_TRUE(site.LoadProfileFrom(dir.filePath("profiles/p.json")));
        EXPECT_EQ(site.SaveReportTo(dir.filePath("reports/r.json")), "");
        // Saved into the backups folder on purpose: the kind of file follows from the operation,
        // not from the name of the folder or the file.
        ASSERT_TRUE(remembering.Window().SaveProfileTo(dir.filePath("backups/not-a-backup.json")))
            << "the main window's profile dialog shares the profiles' folder";
        site.close();
    }
    const RecentPlaces next(settings);
    // The later save replaces the folder that loading p.json had set.
    EXPECT_EQ(next.Folder(FileKind::Profile), dir.filePath("backups"));
    EXPECT_EQ(next.Folder(FileKind::Report), dir.filePath("reports"));
    EXPECT_EQ(next.Folder(FileKind::Capture), dir.filePath("captures"));
    EXPECT_EQ(next.Folder(FileKind::Backup, "/fallback"), "/fallback") << "no backup used yet";
}
