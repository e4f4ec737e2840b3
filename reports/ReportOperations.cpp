/*
 * Turns journal entries into the operations a report shows, and those operations into text.
 * OperationsOf looks up each id and hands the entry to OperationOf, which copies it and works out
 * each reader's changes. The text functions then need only the finished operation, not the
 * journal. They return plain text, so an HTML writer has to escape it.
 */
#include "reports/ReportOperations.h"

#include "reader/Restore.h"

#include <QDateTime>
#include <QFileInfo>

namespace zel::commission {

ReportOperation OperationOf(const JournalEntry& e) {
    ReportOperation op{.entry = e.id,
                       .kind = e.kind,
                       .startedAt = e.startedAt,
                       .finishedAt = e.finishedAt,
                       .face = e.face,
                       .operatorName = e.operatorName,
                       .buses = e.buses,
                       .profilePath = e.profilePath,
                       .profileSha256 = e.profileSha256,
                       .source = e.source,
                       .undoes = e.undoes,
                       .state = e.state};
    // A reader without a recorded status counts as not done. Changes compare the block before with
    // the block sent, not with a later reading; where nothing was sent the list is empty.
    for (const JournalReader& r : e.readers)
        op.readers.push_back(
            {.bus = r.bus,
             .reader = r.reader,
             .renumberedTo = r.renumberedTo,
             .status = r.status.value_or(ReaderStatus::NotDone),
             .changes = r.sent ? BlockDifferences(r.before, *r.sent) : std::vector<Difference>{}});
    return op;
}

std::vector<ReportOperation> OperationsOf(Journal& journal, const std::vector<int64_t>& ids,
                                          QString& error) {
    std::vector<ReportOperation> out;
    // With ids 5, 6, 7 and no entry 6 the result holds 5 and 7, so positions in it need not match
    // positions in `ids`.
    for (const int64_t id : ids)
        if (const auto entry = journal.Entry(id, error))
            out.push_back(OperationOf(*entry));
    return out;
}

QString OperationHeading(const ReportOperation& op) {
    QString kind = JournalKindName(op.kind);
    // An empty name has no first character to change.
    if (!kind.isEmpty())
        kind[0] = kind[0].toUpper();
    // A start of 16:40:38+01:00 is shown as 15:40:38 UTC. Text that is no ISO date is shown as it
    // was stored.
    const QDateTime at = QDateTime::fromString(op.startedAt, Qt::ISODate);
    return QStringList{kind, QStringLiteral("journal entry %1").arg(op.entry),
                       at.isValid() ? at.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                                          QStringLiteral(" UTC")
                                    : op.startedAt}
        .join(QStringLiteral(" \u00b7 "));
}

QStringList OperationFacts(const ReportOperation& op) {
    QStringList facts;
    if (!op.profileSha256.isEmpty())
        facts << QStringLiteral("Profile: %1 (SHA-256 %2\u2026)")
                     .arg(QFileInfo(op.profilePath).fileName(), op.profileSha256.left(12));
    // An undo names the entry it takes back, even if a source is set too.
    if (op.undoes > 0)
        facts << QStringLiteral("Takes back: journal entry %1").arg(op.undoes);
    else if (!op.source.isEmpty())
        facts << "Restored from: " + op.source;
    facts << "Buses: " + op.buses.join(", ");
    QStringList by{op.face};
    if (!op.operatorName.isEmpty())
        by << op.operatorName;
    facts << "By: " + by.join(", ") << QStringLiteral("State: ") + JournalStateName(op.state);
    return facts;
}

QString OperationChangesText(const ReportOperation::Row& row) {
    // A new number stands alone, and any changes in the row are not listed. Zero means the reader
    // was not renumbered.
    if (row.renumberedTo > 0)
        return QStringLiteral("\u2192 %1").arg(row.renumberedTo, 3, 10, QChar('0'));
    QStringList parts;
    for (const Difference& d : row.changes)
        parts << QStringLiteral("%1 %2 \u2192 %3").arg(d.param->name).arg(d.have).arg(d.want);
    return parts.join(", ");
}

} // namespace zel::commission
