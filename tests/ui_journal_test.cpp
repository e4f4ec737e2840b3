// The main window's writes go into the site journal before they are sent, like every other
// write of a reader: an entry whose block before and block sent say what changed, which an undo
// of either face takes back; no record, no write.
#include "ReaderWindowFixture.h"
#include "records/Journal.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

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

TEST_F(WindowJournalTest, AJournalThatCannotRecordTheWriteStopsItBeforeAnythingIsSent) {
    // A data directory that is a file: the journal cannot be made there.
    const QString blocker = QDir::temp().filePath("zel-window-journal-blocker");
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

} // namespace
