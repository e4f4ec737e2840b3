// The main window's writes go into the site journal before they are sent, like every other
// write of a reader: an entry whose block before and block sent say what changed, which an undo
// of either face takes back; no record, no write.
#include "CliHarness.h"
#include "ReaderWindowFixture.h"
#include "TempDir.h"
#include "journal/Journal.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>

#include <algorithm>

namespace {

using zel::commission::Journal;
using zel::commission::JournalKind;

class WindowJournalTest : public ReaderWindowTest {
protected:
    std::optional<zel::commission::JournalEntry> Last() {
        Journal journal;
        EXPECT_EQ(journal.Open(), "");
        QString error;
        const auto entries = journal.History(1, error);
        return entries.empty() ? std::nullopt : std::optional(entries.front());
    }
    int Writes() const {
        int n = 0;
        for (uint8_t c : Commands())
            n += c == 0xF1;
        return n;
    }
    static constexpr size_t kSecurityLevel = 6;
};

TEST_F(WindowJournalTest, AWriteIsRecordedBeforeItIsSentWithTheBlockBeforeAndTheBlockSent) {
    ui.Click("btnRead");
    const uint16_t was = Word(kReader, kSecurityLevel);
    ui.Type("edt02_02", "7");
    ui.Click("btnWrite");
    ASSERT_EQ(Word(kReader, kSecurityLevel), 7);
    const auto entry = Last();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->kind, JournalKind::Write);
    EXPECT_EQ(entry->face, "window");
    ASSERT_EQ(entry->readers.size(), 1u);
    const auto& r = entry->readers.front();
    EXPECT_EQ(r.reader, kReader);
    EXPECT_EQ(zel::test::LeWord(r.before, kSecurityLevel), was);
    ASSERT_TRUE(r.sent && r.after);
    EXPECT_EQ(zel::test::LeWord(*r.sent, kSecurityLevel), 7);
    EXPECT_EQ(r.status, zel::commission::ReaderStatus::Written);
    EXPECT_EQ(entry->state, zel::commission::JournalState::Done);
}

// A journal that cannot take the write asks, as the window could always write: no stops the
// write before anything is sent, yes writes without a record.
TEST_F(WindowJournalTest, AJournalThatCannotRecordTheWriteAsksWhetherToWriteWithoutARecord) {
    const QString blocker =
        QString::fromStdString(TestTempPath("zel-window-journal-blocker-asked"));
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker));
    struct Case {
        QMessageBox::StandardButton answer;
        uint16_t level;
        const char* line; // how the log goes on after the question
    };
    const Case cases[] = {
        {QMessageBox::No, 7, "Write refused: the journal cannot be opened: "},
        {QMessageBox::Yes, 8, "Writing without a record: the journal cannot be opened: "},
    };
    ui.Click("btnRead");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ui.Type("edt02_02", QString::number(c.level));
        ui.AnswerQuestions(c.answer);
        const qsizetype asked = ui.Questions().size();
        NewLines();
        bus.ClearRequests();
        ui.Click("btnWrite");
        ASSERT_EQ(ui.Questions().size(), asked + 1);
        EXPECT_TRUE(ui.Questions().last().startsWith(
            "the site journal cannot record this write: write without a record?"))
            << ui.Questions().last().toStdString();
        const QStringList lines = NewLines();
        const qsizetype at = lines.indexOf("Write Parameter Completed");
        ASSERT_GE(at, 0) << lines.join(" | ").toStdString();
        ASSERT_GT(lines.size(), at + 1);
        EXPECT_TRUE(lines[at + 1].startsWith(c.line)) << lines[at + 1].toStdString();
        const bool yes = c.answer == QMessageBox::Yes;
        EXPECT_EQ(Writes(), yes ? 1 : 0);
        EXPECT_EQ(Word(kReader, kSecurityLevel) == c.level, yes);
        EXPECT_EQ(lines.last(), yes ? "Verified" : lines[at + 1]);
    }
    qputenv("XDG_DATA_HOME", saved);
    QFile::remove(blocker);
}

// A write from the page notices that the reader changed since the page was read: it names
// what changed, and who did it when the journal knows, and writes only on a yes. A change the
// write does not send (an advanced setting with advanced mode off) is no question.
TEST_F(WindowJournalTest, AWriteOverAChangeSinceThePageWasReadSaysWhatAndWhoAndAsks) {
    struct Case {
        const char* name;
        size_t offset; // changed behind the page's back, 0: nothing
        uint16_t value;
        bool recorded; // by another run, in the journal
        QMessageBox::StandardButton answer;
        QString said; // in the question and the log; empty: no question
    };
    constexpr size_t kVerifyQuality = 26, kCommSpeed = 10;
    const Case cases[] = {
        {"recorded, No", kVerifyQuality, 45, true, QMessageBox::No,
         "VERIFY_QUALITY 30 -> 45; by zelctl write (journal entry "},
        {"recorded, Yes", kVerifyQuality, 45, true, QMessageBox::Yes,
         "VERIFY_QUALITY 30 -> 45; by zelctl write (journal entry "},
        {"not recorded", kVerifyQuality, 50, false, QMessageBox::No,
         "VERIFY_QUALITY 30 -> 50; the site journal does not say by whom"},
        {"nothing changed", 0, 0, false, QMessageBox::No, ""},
        {"an advanced setting, advanced mode off", kCommSpeed, 96, true, QMessageBox::No, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetWord(kReader, kVerifyQuality, 30);
        ui.Click("btnRead");
        ui.Type("edt02_02", "7");
        if (c.offset != 0) {
            SetWord(kReader, c.offset, c.value); // another run writes the reader
            if (c.recorded) {
                Journal journal;
                ASSERT_EQ(journal.Open(), "");
                zel::commission::JournalEntry e;
                e.kind = JournalKind::Write;
                e.face = "zelctl";
                e.buses = {QString("127.0.0.1:%1").arg(bus.TcpPort())};
                e.readers = {{.bus = e.buses[0],
                              .reader = kReader,
                              .model = zel::commission::Model::T,
                              .sent = *bus.Params(kReader)}};
                ASSERT_EQ(journal.Record(e), "");
            }
        }
        ui.AnswerQuestions(c.answer);
        const qsizetype asked = ui.Questions().size();
        NewLines();
        bus.ClearRequests();
        ui.Click("btnWrite");
        const QStringList lines = NewLines();
        const bool sent = c.said.isEmpty() || c.answer == QMessageBox::Yes;
        EXPECT_EQ(Writes(), sent ? 1 : 0);
        EXPECT_EQ(lines.last(), sent ? "Verified" : "Write cancelled: nothing sent");
        if (c.said.isEmpty()) {
            EXPECT_EQ(ui.Questions().size(), asked);
            continue;
        }
        ASSERT_EQ(ui.Questions().size(), asked + 1);
        EXPECT_TRUE(ui.Questions().last().contains(c.said)) << ui.Questions().last().toStdString();
        const QString line = "[003] changed since the page was read: " + c.said;
        EXPECT_TRUE(lines.filter(line).size() == 1) << lines.join(" | ").toStdString();
        EXPECT_EQ(Word(kReader, kVerifyQuality), sent ? 30 : c.value)
            << "the page's value goes only on a yes";
    }
}

// A lost update, end to end: the page is read, zelctl writes the reader while the
// window is disconnected, and the window's write of its page is not taken as it stands.
TEST_F(WindowJournalTest, AZelctlWriteBetweenReadAndWriteIsNamedBeforeThePageOverwritesIt) {
    ui.Click("btnRead");
    ASSERT_EQ(ui.Text("edt02_11"), "30");
    ui.Click("btnDisconnect");
    const CliResult r = RunServing({"write", "-p", QString("127.0.0.1:%1").arg(bus.TcpPort()), "-a",
                                    "3", "--set", "VERIFY_QUALITY=45"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    ASSERT_EQ(Word(kReader, 26), 45);
    ui.ConnectTcp(bus.TcpPort());
    ui.Search(kReader, kReader);
    ui.Click("btnWrite");
    ASSERT_FALSE(ui.Questions().isEmpty()) << ui.Log().join(" | ").toStdString();
    EXPECT_TRUE(
        ui.Questions().last().contains("VERIFY_QUALITY 30 -> 45; by zelctl write (journal entry "))
        << ui.Questions().last().toStdString();
    EXPECT_EQ(ui.Log().last(), "Write cancelled: nothing sent");
    EXPECT_EQ(Word(kReader, 26), 45) << "zelctl's write stands";
}

TEST_F(WindowJournalTest, AJournalThatCannotRecordTheWriteStopsItBeforeAnythingIsSent) {
    // A data directory that is a file: the journal cannot be made there.
    const QString blocker = QString::fromStdString(TestTempPath("zel-window-journal-blocker"));
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker));
    ui.Click("btnRead");
    ui.Type("edt02_02", "7");
    bus.ClearRequests();
    ui.Click("btnWrite");
    qputenv("XDG_DATA_HOME", saved);
    QFile::remove(blocker);
    EXPECT_EQ(Writes(), 0) << "no record, no write";
    EXPECT_NE(Word(kReader, kSecurityLevel), 7);
    EXPECT_TRUE(ui.Log().last().startsWith("Write refused: the journal cannot be opened: "))
        << ui.Log().last().toStdString();
}

// The window's "Setting" goes into the journal as any renumbering does: zelctl lists it, and its
// undo gives the old number back only while nothing else answers there.
TEST_F(WindowJournalTest, AWindowRenumberingIsListedAndUndoneOnlyOntoAFreeOldNumber) {
    struct Case {
        const char* name;
        int from, to;
        bool oldTaken; // another reader at `from` by the time of the undo
    };
    const Case cases[] = {
        {"old number free", 20, 40, false},
        {"old number taken", 21, 41, true},
    };
    const QString port = QString("127.0.0.1:%1").arg(bus.TcpPort());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bus.AddReader({.number = c.from, .model = zel::sim::Model::PingT, .faults = {}});
        ui.StepSpinTo("edtMNO", c.from);
        ui.StepSpinTo("SpinEdit1", c.to);
        ui.Click("btSetRMNo");
        ASSERT_EQ(ui.Log().last(), "Setting Completed!!");
        ASSERT_TRUE(bus.HasReader(c.to));

        const CliResult history = RunServing({"history", "--format", "json"});
        ASSERT_EQ(history.code, 0) << history.err.toStdString();
        const QJsonObject row = history.Json()["entries"].toArray().first().toObject();
        EXPECT_EQ(row["kind"].toString(), "renumber");
        EXPECT_EQ(row["face"].toString(), "window");
        EXPECT_EQ(row["buses"].toString(), port);
        EXPECT_EQ(row["state"].toString(), "done");
        EXPECT_FALSE(row["startedAt"].toString().isEmpty());
        const QJsonObject reader = row["readers"].toArray().first().toObject();
        EXPECT_EQ(reader["reader"].toInt(), c.from);
        EXPECT_EQ(reader["to"].toInt(), c.to);
        EXPECT_EQ(reader["status"].toString(), "renumbered");

        if (c.oldTaken)
            bus.AddReader({.number = c.from, .model = zel::sim::Model::PingT, .faults = {}});
        ui.Click("btnDisconnect"); // the window holds its bus while connected
        bus.ClearRequests();
        const CliResult undo = RunServing({"undo", "--yes"});
        ui.ConnectTcp(bus.TcpPort());
        ui.Search(kReader, kReader);
        if (c.oldTaken) {
            EXPECT_NE(undo.code, 0);
            EXPECT_TRUE(undo.err.contains(QString("reader %1 already answers").arg(c.from)))
                << undo.err.toStdString();
            const std::vector<uint8_t> sent = Commands();
            EXPECT_EQ(std::count(sent.begin(), sent.end(), uint8_t{0x35}), 0)
                << "no number given to a reader while another holds it";
            EXPECT_TRUE(bus.HasReader(c.to));
        } else {
            EXPECT_EQ(undo.code, 0) << undo.err.toStdString();
            EXPECT_TRUE(bus.HasReader(c.from));
            EXPECT_FALSE(bus.HasReader(c.to));
        }
    }
}

TEST_F(WindowJournalTest, AJournalThatCannotRecordTheRenumberingStopsItBeforeItIsSent) {
    const QString blocker =
        QString::fromStdString(TestTempPath("zel-window-journal-blocker-setting"));
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker));
    ui.StepSpinTo("SpinEdit1", 30);
    bus.ClearRequests();
    ui.Click("btSetRMNo");
    qputenv("XDG_DATA_HOME", saved);
    QFile::remove(blocker);
    const std::vector<uint8_t> sent = Commands();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), uint8_t{0x35}), 0)
        << "no record, no renumbering";
    EXPECT_TRUE(bus.HasReader(kReader));
    EXPECT_TRUE(ui.Log().last().startsWith("Setting refused: the journal cannot be opened: "))
        << ui.Log().last().toStdString();
}

} // namespace
