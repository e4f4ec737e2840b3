/*
 * Journals one reader's write in two steps. Record commits the blocks before and to be sent and
 * returns the entry's id; the caller hands that id to Finish, which adds the outcome. Both use one
 * journal, kept open from the first successful Record on.
 */
#include "records/WriteRecord.h"

#include <QCoreApplication>

namespace zel::commission {

int64_t WriteRecord::Record(const QString& bus, int reader, const QString& model,
                            const Block& before, const Block& sent, bool advanced, QString& why) {
    // A failed opening leaves FJournal null, so the next write tries again.
    if (!FJournal) {
        QString error, warning;
        FJournal = Journal::OpenSite(error, warning);
        if (!FJournal) {
            why = "the journal cannot be opened: " + error;
            return 0;
        }
        FJournal->SetBusyMs(kBusyMs);
    }
    JournalEntry entry;
    entry.kind = JournalKind::Write;
    entry.tool = QCoreApplication::applicationVersion();
    entry.face = FFace;
    entry.buses = {bus};
    entry.advanced = advanced;
    entry.readers = {{bus, reader, model, before, sent, {}, 0, {}}};
    if (const QString error = FJournal->Record(entry); !error.isEmpty()) {
        why = "the journal cannot record it: " + error;
        return 0;
    }
    return entry.id;
}

QString WriteRecord::Finish(int64_t entry, const QString& bus, int reader,
                            const WriteOutcome& back) {
    // Without an entry there is nothing to close, and that is not reported as an error.
    if (!FJournal || entry == 0)
        return {};
    JournalReader r;
    r.bus = bus;
    r.reader = reader;
    r.status = back.Result();
    r.after = back.Held();
    return FJournal->Finish(
        entry, {r}, r.status == ReaderStatus::Written ? JournalState::Done : JournalState::Partial);
}

} // namespace zel::commission
