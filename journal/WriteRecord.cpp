/*
 * Journals the write or renumbering of one reader in two steps: an entry committed beforehand,
 * then its outcome, matched by entry id, bus and reader number. The caller may send only when the
 * first step gives a non-zero id, and passes that id to the matching finish. A page read earlier
 * carries a mark, the newest entry id at that moment. Later its block is compared with the present
 * one, and the entries after the mark tell who wrote the reader since. These steps share one
 * journal, opened on first need and then kept.
 */
#include "journal/WriteRecord.h"

#include "ports/PortSpec.h"
#include "reader/Apply.h"
#include "reader/Restore.h"

#include <QCoreApplication>

namespace zel::commission {

// A failed open leaves FJournal null, so the next call tries again; after a success the same
// journal is returned, still owned here.
Journal* WriteRecord::Open(QString& why) {
    if (FJournal)
        return FJournal.get();
    QString error, warning;
    FJournal = Journal::OpenSite(error, warning);
    if (!FJournal) {
        why = "the journal cannot be opened: " + error;
        return nullptr;
    }
    FJournal->SetBusyMs(kBusyMs);
    return FJournal.get();
}

int64_t WriteRecord::RecordOne(JournalKind kind, const QString& bus, const JournalReader& reader,
                               bool advanced, QString& why) {
    if (!Open(why))
        return 0;
    JournalEntry entry;
    entry.kind = kind;
    entry.tool = QCoreApplication::applicationVersion();
    entry.face = FFace;
    entry.buses = {bus};
    entry.advanced = advanced;
    entry.readers = {reader};
    if (const QString error = FJournal->Record(entry); !error.isEmpty()) {
        why = "the journal cannot record it: " + error;
        return 0;
    }
    return entry.id;
}

int64_t WriteRecord::Record(const QString& bus, int reader, std::optional<Model> model,
                            const Block& before, const Block& sent, bool advanced, QString& why) {
    return RecordOne(JournalKind::Write, bus,
                     {.bus = bus, .reader = reader, .model = model, .before = before, .sent = sent},
                     advanced, why);
}

int64_t WriteRecord::RecordRenumber(const QString& bus, int from, int to,
                                    std::optional<Model> model, QString& why) {
    return RecordOne(JournalKind::Renumber, bus,
                     {.bus = bus, .reader = from, .model = model, .renumberedTo = to}, false, why);
}

QString WriteRecord::FinishRenumber(int64_t entry, const QString& bus, int from, bool confirmed) {
    if (!FJournal || entry == 0)
        return {};
    JournalReader r;
    r.bus = bus;
    r.reader = from;
    r.status = confirmed ? ReaderStatus::Renumbered : ReaderStatus::Failed;
    return FJournal->Finish(entry, {r}, confirmed ? JournalState::Done : JournalState::Partial);
}

QString WriteRecord::Finish(int64_t entry, const QString& bus, int reader,
                            const WriteOutcome& back) {
    // Id 0 means nothing was recorded, so there is no entry to complete; the empty result then
    // reads the same as success.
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

std::optional<int64_t> WriteRecord::Mark() {
    QString why;
    Journal* journal = Open(why);
    if (!journal)
        return std::nullopt;
    QString error;
    const int64_t newest = journal->NewestEntry(error);
    // An empty journal gives mark 0, and every later entry counts as after it; nullopt is kept for
    // a journal that could not answer.
    return error.isEmpty() ? std::optional(newest) : std::nullopt;
}

QStringList WriteRecord::WritersSince(int64_t mark, const QString& bus, int reader) {
    QStringList who;
    QString why, error;
    Journal* journal = Open(why);
    if (!journal)
        return who;
    for (const JournalWrite& w : journal->WritesAfter(mark, error)) {
        // A renumbering is listed under both its numbers, so one from 5 to 9 matches a page of
        // either.
        if (w.reader != reader || !SameBusText(w.bus, bus))
            continue;
        const std::optional<JournalEntry> e = journal->Entry(w.entry, error);
        if (!e)
            continue;
        QString text = e->face + " " + JournalKindName(e->kind);
        if (!e->operatorName.isEmpty())
            text += " by " + e->operatorName;
        text += QStringLiteral(" (journal entry %1)").arg(w.entry);
        // The text holds the entry id, so this drops only repeats of one entry, not two writes by
        // the same operator.
        if (!who.contains(text))
            who << text;
    }
    return who;
}

QString WriteRecord::ChangedSince(const PageRead& page, const Block& now, bool advanced,
                                  const QString& bus) {
    std::vector<Difference> changed;
    for (const Difference& d : BlockDifferences(page.block, now))
        if (advanced || !d.param->advanced) // else sent as the reader holds it
            changed.push_back(d);
    if (changed.empty())
        return {};
    // Without a mark there is no point to search from, so the names are left out but the changes
    // are still told.
    const QStringList who = page.mark ? WritersSince(*page.mark, bus, page.reader) : QStringList();
    return ChangesText(changed) + "; " +
           (who.isEmpty() ? QStringLiteral("the site journal does not say by whom")
                          : "by " + who.join(", "));
}

} // namespace zel::commission
