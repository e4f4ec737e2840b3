/*
 * Makes the journal entry that has to exist before a bulk write, and completes it afterwards with
 * what became of each reader. Keep comes first: it joins the caller's fields with the run's,
 * gathers the readers from the bus outcomes, records the entry and then exports the backup if a
 * path was given; false at any step means no writing. Finish comes after the writes and relies on
 * the id and the reader list that Keep left in FEntry.
 */
#include "cli/ApplyBackup.h"

#include "records/BackupFile.h"
#include "records/ProfileFile.h"

#include <QCoreApplication>

namespace zel::cli {

using namespace commission;

bool ApplyBackup::Keep(BusRun& run, const std::vector<BusOutcome>& buses) {
    const QString what = JournalKindName(FKind);
    Journal* journal = run.Journal();
    if (!journal) {
        FFailed = true;
        FConsole.Error(what + ": nothing written: the journal cannot be opened");
        return false;
    }
    // The caller has filled FEntry through Entry() by now, and NewEntry replaces it whole. The
    // caller's fields are saved and put back one by one, so a further field set by a caller must
    // be copied here or it is lost.
    const JournalEntry extra = FEntry;
    FEntry = run.NewEntry(FKind);
    FEntry.profilePath = extra.profilePath;
    FEntry.profileSha256 = extra.profileSha256;
    FEntry.source = extra.source;
    FEntry.undoes = extra.undoes;
    FEntry.advanced = extra.advanced || FOptions.advanced;
    Backup backup{
        UtcNow(), QCoreApplication::applicationVersion(), FOptions.operatorName, FOptions.site, {},
        {}};
    for (const BusOutcome& b : buses) {
        // A bus with nothing to write appears neither in the entry nor in the backup.
        if (b.toBackUp.empty())
            continue;
        backup.buses << b.label;
        FEntry.buses << b.label;
        backup.readers.insert(backup.readers.end(), b.toBackUp.begin(), b.toBackUp.end());
        for (const BackupReader& r : b.toBackUp) {
            // A reader without a block in `toSend` is still recorded, with its sent block left
            // empty.
            const auto sent = b.toSend.find(r.reader);
            FEntry.readers.push_back(
                {r.bus,
                 r.reader,
                 r.model,
                 r.block,
                 sent != b.toSend.end() ? std::optional<Block>(sent->second) : std::nullopt,
                 {},
                 0,
                 {}});
        }
    }
    FEntry.startedAt = backup.createdAt;
    if (const QString why = journal->Record(FEntry); !why.isEmpty()) {
        FFailed = true;
        FConsole.Error(what + ": nothing written: the journal cannot record it: " + why);
        return false;
    }
    FConsole.Note(QStringLiteral("%1 of %2 reader(s) recorded as journal entry %3%4")
                      .arg(what)
                      .arg(FEntry.readers.size())
                      .arg(FEntry.id)
                      .arg(FKind == JournalKind::Undo ? QString()
                                                      : QStringLiteral(" (zelctl undo brings "
                                                                       "them back)")));
    // The export follows the journal, so when it fails the entry already exists, yet the write is
    // still called off.
    if (!FOptions.backupPath.isEmpty()) {
        if (const QString why = WriteBackup(FOptions.backupPath, backup); !why.isEmpty()) {
            FFailed = true;
            FConsole.Error(what + ": no backup file: " + why + "; nothing written");
            return false;
        }
        FPath = FOptions.backupPath;
        FConsole.Note(QStringLiteral("backup of %1 reader(s) written to %2")
                          .arg(backup.readers.size())
                          .arg(FPath));
    }
    return true;
}

void ApplyBackup::Finish(BusRun& run, const std::vector<ReaderRecord>& records) {
    Journal* journal = run.Journal();
    // Without a recorded entry there is nothing to complete.
    if (FEntry.id == 0 || !journal)
        return;
    std::vector<JournalReader> outcomes;
    bool done = true;
    for (const JournalReader& r : FEntry.readers) {
        JournalReader o = r;
        // Stands for a reader that has no record, such as one the run did not get to before it
        // stopped.
        o.status = "not done";
        for (const ReaderRecord& rec : records)
            if (rec.bus == r.bus && rec.reader == r.reader) {
                o.status = ReaderStatusName(rec.status);
                o.after = rec.after;
            }
        // One reader with another status is enough: three written and one failed leave the entry
        // Partial.
        done = done && (o.status == "written" || o.status == "unchanged");
        outcomes.push_back(std::move(o));
    }
    if (const QString why =
            journal->Finish(FEntry.id, outcomes, done ? JournalState::Done : JournalState::Partial);
        !why.isEmpty())
        FConsole.Error("journal: the outcome of entry " + QString::number(FEntry.id) +
                       " is not recorded: " + why);
}

} // namespace zel::cli
