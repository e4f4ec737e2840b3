// The site view's records against the simulated reader bus: the apply's journal entry before its
// first write, undo of the last operation, and restore of a backup file, refused or verified.
#include "SiteFixture.h"
#include "files/BackupFile.h"
#include "files/BackupStore.h"
#include "journal/Journal.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <map>

using site_test::kJobLimitMs;
using site_test::Param;
using site_test::SimValue;
using site_test::SiteTest;
using zel::SiteView;
using zel::commission::Backup;
using zel::commission::Block;

namespace {

// A byte no setting names: the restore must bring it back too.
size_t UnmappedOffset() {
    // A setting takes two bytes, so one at offset 2 covers 2 and 3. The search starts after the
    // block's first word and returns the first byte that no setting covers.
    for (size_t at = 2; at < zel::reader::kParamsSize; ++at) {
        bool named = false;
        for (const zel::ParamSpec& p : zel::kParamSpecs)
            named = named || (at >= p.offset && at < p.offset + 2);
        if (!named)
            return at;
    }
    // Throws instead of returning some offset, because marking a byte that a setting uses would
    // change that setting and spoil the comparisons.
    throw std::runtime_error("every byte is named");
}

// The helpers build on each other: Distinguish marks the readers and records their blocks, Applied
// changes them through the site view, and Exported turns the journal's record of that apply into a
// file to restore from. Tests that compare with `former` must call Distinguish first, before any
// write.
class SiteBackupTest : public SiteTest {
protected:
    // Each reader a block of its own, an unmapped byte included, remembered as it was.
    void Distinguish() {
        // Readers 3, 5, 7 and 9 get 0x43, 0x45, 0x47 and 0x49 in the same byte. The copy is taken
        // after the mark is set, so a restore that mixes up readers or skips unnamed bytes does
        // not match it.
        const size_t at = UnmappedOffset();
        for (int n : {3, 5, 7, 9}) {
            (*bus.Params(n))[at] = static_cast<uint8_t>(0x40 + n);
            former[n] = *bus.Params(n);
        }
    }
    // An apply of the fixture's profile to `readers`, agreed.
    SiteView& Applied(const std::set<int>& readers) {
        // Returns once the apply has finished, whether or not each reader verified. The caller
        // checks the result through the summary, the statuses or the simulated readers.
        SiteView& site = Scanned();
        EXPECT_TRUE(site.LoadProfileFrom(ProfileFile()));
        site.SelectReaders(readers);
        EXPECT_TRUE(site.StartApply(true));
        EXPECT_TRUE(AwaitIdle(site));
        return site;
    }
    // What the journal holds for undo now.
    std::optional<Backup> LastApplyBackup() const {
        // Opens the journal separately instead of asking the view, so it sees what has really been
        // recorded at that moment. An unopenable journal and one with nothing to undo both give
        // nullopt.
        zel::commission::Journal journal;
        QString why, error;
        if (!journal.Open().isEmpty())
            return std::nullopt;
        const auto entry = journal.LastUndoable(why, error);
        if (!entry)
            return std::nullopt;
        return zel::commission::UndoBackup(*entry);
    }
    // The last apply's readers as a backup file, as zelctl backup would have kept them.
    QString Exported() const {
        const QString path = dir.filePath("exported.json");
        const auto backup = LastApplyBackup();
        EXPECT_TRUE(backup);
        // An empty backup stands in when there is none, so the failed expectation above is
        // reported instead of value() throwing. WriteBackup returns an error text, empty on
        // success.
        EXPECT_EQ(zel::commission::WriteBackup(path, backup.value_or(Backup{})), "");
        return path;
    }
    // Returns a copy, so a block kept by a test does not change with later writes.
    Block Held(int n) { return *bus.Params(n); }

    // Blocks by reader number as they were before the apply; filled by Distinguish.
    std::map<int, Block> former;
};

} // namespace

TEST_F(SiteBackupTest, ApplyKeepsACompleteBackupBeforeItsFirstWriteThatRestoresEveryReader) {
    Distinguish();
    std::optional<Backup> atFirstWrite;
    // Looks into the journal from within the bus's log callback, at the moment the write command
    // shows up. Reading it after the apply would not tell whether the backup came before the write
    // or after it.
    bus.onLog = [&](const std::string& line) {
        if (line.find(": F1 ") != std::string::npos && !atFirstWrite)
            atFirstWrite = LastApplyBackup();
    };
    SiteView& site = Applied({3, 5, 7, 9});
    // The callback refers to a local of this test, while the bus belongs to the fixture and
    // outlives it.
    bus.onLog = nullptr;
    ASSERT_TRUE(atFirstWrite) << "no backup recorded when the first write went out";
    ASSERT_EQ(atFirstWrite->readers.size(), 4u);
    for (const auto& r : atFirstWrite->readers) {
        EXPECT_EQ(r.bus, Port());
        EXPECT_EQ(r.block, former[r.reader]) << r.reader;
    }
    EXPECT_EQ(SimValue(bus, 3, "VERIFY_QUALITY"), 45);

    // In the journal zelctl keeps too, named in the summary and the report.
    const QString record = site.RecordName();
    EXPECT_EQ(record, QStringLiteral("journal entry %1").arg(site.RecordId()));
    // Reader 9 was written too but read back differently, so it counts as the mismatch. Its former
    // block is in the backup all the same.
    EXPECT_EQ(site.Summary(), "Apply: 3 written and verified, 1 mismatch; " + record);
    ASSERT_EQ(site.SaveReportTo(dir.filePath("report.json")), "");
    QFile report(dir.filePath("report.json"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(report.readAll())["backup"].toString(), record);
    // Exported before the restore starts, while the apply is still the last operation that can be
    // undone.
    const QString path = Exported();

    // Restored from that file: every reader holds its former block again, 9 aside (it stores
    // one byte changed whatever it is sent).
    ASSERT_TRUE(site.StartRestoreFrom(path, true));
    ASSERT_TRUE(AwaitIdle(site));
    for (int n : {3, 5, 7})
        EXPECT_EQ(Held(n), former[n]) << n;
    const QStringList statuses = Statuses(site);
    EXPECT_EQ(statuses.mid(0, 3), (QStringList{"003 written, verified", "005 written, verified",
                                               "007 written, verified"}));
    EXPECT_TRUE(statuses.value(3).startsWith("009 mismatch")) << statuses.value(3).toStdString();
    EXPECT_TRUE(site.Summary().startsWith("Restore: 3 written and verified, 1 mismatch"));
}

TEST_F(SiteBackupTest, UndoShowsWhatItChangesThenBringsEveryReaderBackOnce) {
    Distinguish();
    SiteView& site = Scanned();
    // Nothing has been applied yet, so the undo is refused at once and the summary says why.
    EXPECT_FALSE(site.StartUndo());
    EXPECT_TRUE(site.Summary().startsWith("Nothing to undo: ")) << site.Summary().toStdString();

    ASSERT_TRUE(site.LoadProfileFrom(ProfileFile()));
    site.SelectReaders({3, 5, 7});
    ASSERT_TRUE(site.StartApply(true));
    ASSERT_TRUE(AwaitIdle(site));
    // Makes sure the apply changed something; otherwise the undo could pass by doing nothing.
    ASSERT_NE(Held(5), former[5]);
    // Kept now, because RecordName() names the undo's own entry once that has run, while the
    // question must name the apply's.
    const QString path = site.RecordName();

    // Answered No: the box listed the readers and nothing was written.
    ASSERT_TRUE(site.StartUndo());
    // StartUndo returns true although the answer will be No: the question is put during the run,
    // so the boxes are counted after the view is idle again.
    ASSERT_TRUE(AwaitIdle(site));
    ASSERT_EQ(ui.Questions().size(), 1);
    EXPECT_EQ(ui.Questions()[0],
              "Restore 3 reader(s) from " + path + ", each read back to verify?");
    EXPECT_EQ(SimValue(bus, 5, "VERIFY_QUALITY"), 45);

    ui.AnswerQuestions(QMessageBox::Yes);
    ASSERT_TRUE(site.StartUndo());
    ASSERT_TRUE(AwaitIdle(site));
    for (int n : {3, 5, 7})
        EXPECT_EQ(Held(n), former[n]) << n;
    // Reader 9 was not part of the apply, so the undo leaves it at the scan's "read".
    EXPECT_EQ(Statuses(site), (QStringList{"003 written, verified", "005 written, verified",
                                           "007 written, verified", "009 read"}));
    EXPECT_EQ(site.Summary(), "Undo: 3 written and verified; " + site.RecordName());
    // The report heads itself with the undo, not with the apply's profile.
    ASSERT_EQ(site.SaveReportTo(dir.filePath("undo.json")), "");
    QFile report(dir.filePath("undo.json"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QJsonObject undone = QJsonDocument::fromJson(report.readAll()).object();
    EXPECT_EQ(undone["command"].toString(), "undo");
    EXPECT_EQ(undone["backup"].toString(), site.RecordName());
    EXPECT_FALSE(undone.contains("profile"));
    // Each operation under its own heading: the apply with its profile, then the undo of it.
    const QJsonArray operations = undone["operations"].toArray();
    // Two, although StartUndo was accepted twice: the run answered with No leaves no operation in
    // the report.
    ASSERT_EQ(operations.size(), 2);
    const QJsonObject apply = operations[0].toObject(), undo = operations[1].toObject();
    EXPECT_EQ(apply["kind"].toString(), "apply");
    EXPECT_EQ(apply["profile"].toObject()["sha256"].toString(), site.LoadedProfile()->sha256);
    EXPECT_EQ(undo["kind"].toString(), "undo");
    // The undo points back to the journal entry it reverses.
    EXPECT_EQ(undo["undoes"].toInteger(), apply["entry"].toInteger());
    EXPECT_FALSE(undo.contains("profile"));
    ASSERT_EQ(undo["readers"].toArray().size(), 3);
    // Index 1 is reader 5, the readers being listed as 3, 5, 7.
    const QJsonObject back = undo["readers"].toArray()[1].toObject();
    EXPECT_EQ(back["reader"].toInt(), 5);
    EXPECT_EQ(back["status"].toString(), "written");
    EXPECT_EQ(back["changes"].toArray().size(), 2) << "SECURITY_LEVEL and VERIFY_QUALITY back";

    // An apply can be undone once, and the undo does not become something to undo in its turn.
    EXPECT_FALSE(site.StartUndo());
    EXPECT_TRUE(site.Summary().startsWith("Nothing to undo: ")) << site.Summary().toStdString();
}

TEST_F(SiteBackupTest, ARefusedBackupFileShowsWhyNamingTheKeyAndWritesNothing) {
    SiteView& site = Applied({3});
    QFile kept(Exported());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QByteArray good = kept.readAll();
    QJsonObject root = QJsonDocument::fromJson(good).object();
    QJsonObject newer = root;
    newer.insert("schemaVersion", 2);
    // Repeats reader 3 as a second element, so the refusal has to name readers[1], the repeat, and
    // not the first entry.
    QJsonArray twice = root["readers"].toArray();
    twice.append(twice[0]);
    QJsonObject doubled = root;
    doubled.insert("readers", twice);
    // The truncated case ends 30 bytes after the first "block" key begins, leaving the JSON
    // unclosed. The other two are well-formed JSON and have to be refused for their content.
    const struct {
        const char* name;
        QByteArray json;
        QString key;
    } cases[] = {
        {"truncated", good.left(good.indexOf("\"block\"") + 30), "truncated: "},
        {"newer", QJsonDocument(newer).toJson(), "schemaVersion: 2 is newer"},
        {"reader twice", QJsonDocument(doubled).toJson(), "readers[1].reader: "},
    };
    const Block applied = Held(3);
    // Drops the apply's own requests, so that an empty list at the end speaks for the refused
    // files alone.
    bus.ClearRequests();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString(c.name) + ".json");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.json);
        f.close();
        const qsizetype boxes = ui.ErrorBoxes().size();
        // The file is checked before any work starts: the call itself returns false, with no run
        // to wait for, and adds one error box.
        EXPECT_FALSE(site.StartRestoreFrom(path, true));
        ASSERT_EQ(ui.ErrorBoxes().size(), boxes + 1);
        EXPECT_TRUE(
            ui.ErrorBoxes().last().startsWith("The backup was refused: " + path + ": " + c.key))
            << ui.ErrorBoxes().last().toStdString();
        EXPECT_FALSE(site.Working());
    }
    EXPECT_TRUE(bus.Requests().empty()) << "a refused backup sends nothing";
    EXPECT_EQ(Held(3), applied);
}

TEST_F(SiteBackupTest, AnApplyThatCannotKeepItsBackupWritesNothing) {
    QFile blocker(dir.filePath("not-a-directory"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A regular file cannot hold directories, so no journal can be created below it. This has to
    // be set before the apply looks for its data directory.
    qputenv("XDG_DATA_HOME", blocker.fileName().toLocal8Bit());
    SiteView& site = Applied({3, 5});
    // 30 is the value from before the apply; the profile would have made it 45.
    EXPECT_EQ(SimValue(bus, 3, "VERIFY_QUALITY"), 30);
    EXPECT_EQ(SimValue(bus, 5, "VERIFY_QUALITY"), 30);
    EXPECT_TRUE(site.RecordName().isEmpty());
    EXPECT_TRUE(site.LogLines().filter("Apply: nothing written").size() == 1)
        << site.LogLines().join(" | ").toStdString();
    // The apply started and ended, but both readers still differ from the profile, and the summary
    // names no journal entry because none was made.
    EXPECT_EQ(site.Summary(), "Apply: 2 differs");
}
