// The site engine's written-since check: the journal's later writes make older blocks stale, by
// whichever face or program made them. Blocks are dated by the journal's own entries, not by a
// clock that may be set back.
#include "engine/SiteEngine.h"

namespace zel::commission {

void SiteEngine::MarkWrittenSince(const std::function<Journal*()>& journal) {
    std::optional<int64_t> oldest;
    for (const SiteReader& r : FState.Readers())
        if (r.block && (!oldest || r.readAfter < *oldest))
            oldest = r.readAfter;
    if (!oldest)
        return;
    Journal* opened = journal();
    if (!opened)
        return;
    QString error;
    for (const JournalWrite& w : opened->WritesAfter(*oldest, error)) {
        // Named as the journal has it; spellings of one bus that only a name server could tie
        // together are not looked up on every check.
        QString ignored;
        const auto port = ParsePort(w.bus, ignored);
        if (!port)
            continue;
        const QString listed = FBuses.ListedAs(*port);
        if (!listed.isEmpty())
            FState.MarkWritten(listed, w.reader, w.entry);
    }
}

void SiteEngine::MarkJournal(Journal& journal) {
    QString error;
    FState.SetJournalMark(journal.NewestEntry(error));
}

} // namespace zel::commission
