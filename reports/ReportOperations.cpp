#include "reports/ReportOperations.h"

#include "reader/Restore.h"

#include <QDateTime>
#include <QFileInfo>

namespace zel::commission {

ReportOperation OperationOf(const JournalEntry& e) {
    ReportOperation op;
    op.entry = e.id;
    op.kind = JournalKindName(e.kind);
    op.startedAt = e.startedAt;
    op.finishedAt = e.finishedAt;
    op.face = e.face;
    op.operatorName = e.operatorName;
    op.buses = e.buses;
    op.profilePath = e.profilePath;
    op.profileSha256 = e.profileSha256;
    op.source = e.source;
    op.undoes = e.undoes;
    op.state = JournalStateName(e.state);
    for (const JournalReader& r : e.readers) {
        ReportOperation::Row row;
        row.bus = r.bus;
        row.reader = r.reader;
        row.renumberedTo = r.renumberedTo;
        row.status = r.status.value_or(ReaderStatus::NotDone);
        if (r.sent)
            row.changes = BlockDifferences(r.before, *r.sent);
        op.readers.push_back(std::move(row));
    }
    return op;
}

std::vector<ReportOperation> OperationsOf(Journal& journal, const std::vector<int64_t>& ids,
                                          QString& error) {
    std::vector<ReportOperation> out;
    for (const int64_t id : ids)
        if (const auto entry = journal.Entry(id, error))
            out.push_back(OperationOf(*entry));
    return out;
}

QString OperationHeading(const ReportOperation& op) {
    QString kind = op.kind;
    if (!kind.isEmpty())
        kind[0] = kind[0].toUpper();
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
    if (op.undoes > 0)
        facts << QStringLiteral("Takes back: journal entry %1").arg(op.undoes);
    else if (!op.source.isEmpty())
        facts << "Restored from: " + op.source;
    facts << "Buses: " + op.buses.join(", ");
    QStringList by{op.face};
    if (!op.operatorName.isEmpty())
        by << op.operatorName;
    facts << "By: " + by.join(", ") << "State: " + op.state;
    return facts;
}

QString OperationChangesText(const ReportOperation::Row& row) {
    if (row.renumberedTo > 0)
        return QStringLiteral("\u2192 %1").arg(row.renumberedTo, 3, 10, QChar('0'));
    QStringList parts;
    for (const Difference& d : row.changes)
        parts << QStringLiteral("%1 %2 \u2192 %3").arg(d.param->name).arg(d.have).arg(d.want);
    return parts.join(", ");
}

} // namespace zel::commission
