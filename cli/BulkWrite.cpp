/*
 * Holds the two ends of a bulk write: the consent, drawn from the pending lines of all buses, and
 * the count of result rows by status, given both as JSON and as one line of text.
 */
#include "cli/BulkWrite.h"

#include <cstdio>
#include <map>
#include <unistd.h>

namespace zel::cli {

bool AskToWrite(const CliOptions& o, Console& console, const std::vector<BusOutcome>& buses) {
    QStringList pending;
    for (const BusOutcome& b : buses)
        pending += b.pending;
    if (pending.isEmpty())
        return false;
    if (o.yes)
        return true;
    if (!::isatty(STDIN_FILENO)) // refused before the run already; nobody could answer
        return false;
    console.ClearProgress();
    for (const QString& line : pending)
        console.Note(line);
    std::fprintf(stderr, "Write these changes to %lld reader(s)? [y/N] ",
                 static_cast<long long>(pending.size()));
    std::fflush(stderr);
    char answer[16] = {};
    if (!std::fgets(answer, sizeof answer, stdin)) {
        std::fputs("\n", stderr); // Ctrl-C or end of input: no
        return false;
    }
    // The first character decides, so a bare Enter or a space before the y means no.
    return answer[0] == 'y' || answer[0] == 'Y';
}

QString SummaryText(const QJsonArray& rows, QJsonObject& summary) {
    std::map<QString, int> counts;
    for (const QJsonValue& r : rows)
        ++counts[r.toObject().value("status").toString()];
    QStringList words;
    // The list fixes the order of the words. The JSON gets a status even at zero, the text leaves
    // zeros out, and a status not listed here shows up in neither.
    for (const char* s :
         {"written", "unchanged", "differs", "mismatch", "failed", "absent", "not done"}) {
        summary.insert(s, counts[s]);
        if (counts[s] > 0)
            words << QStringLiteral("%1 %2").arg(counts[s]).arg(s);
    }
    return words.isEmpty() ? QStringLiteral("nothing to do") : words.join(", ");
}

} // namespace zel::cli
