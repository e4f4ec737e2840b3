#include "ui/site/SiteHistory.h"

#include "helpers/SafeText.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zel {

using namespace commission;

namespace {

// The tooltip repeats the text because a narrow column can cut it short. The table takes ownership
// of the item when it is set.
QTableWidgetItem* Item(const QString& text) {
    auto* item = new QTableWidgetItem(VisibleText(text)); // bus names come from outside
    item->setToolTip(VisibleText(text));
    return item;
}

} // namespace

SiteHistory::SiteHistory(Journal& journal, std::function<void(int64_t)> undoTo, QWidget* parent)
    : QDialog(parent), FUndoTo(std::move(undoTo)) {
    setObjectName("siteHistory");
    setWindowTitle(tr("Site journal"));
    FTable = new QTableWidget(0, 8, this);
    FTable->setObjectName("siteHistoryTable");
    FTable->setHorizontalHeaderLabels({tr("Entry"), tr("Started (UTC)"), tr("Operation"), tr("By"),
                                       tr("Buses"), tr("Readers"), tr("State"), tr("Undone by")});
    FTable->verticalHeader()->hide();
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTable->setSelectionMode(QAbstractItemView::SingleSelection);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->setWordWrap(false);
    FTable->setTabKeyNavigation(false);
    FTable->horizontalHeader()->setStretchLastSection(true);
    FDetail = new QLabel(this);
    FDetail->setObjectName("siteHistoryDetail");
    FDetail->setWordWrap(true);
    FDetail->setTextFormat(Qt::PlainText);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    FUndoButton =
        buttons->addButton(tr("Undo back to this entry\u2026"), QDialogButtonBox::ActionRole);
    FUndoButton->setObjectName("siteHistoryUndo");
    FUndoButton->setToolTip(tr("Take back this operation and every later one, newest first"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(FUndoButton, &QPushButton::clicked, this, [this] {
        if (const int64_t id = Selected(); id > 0) {
            accept();
            FUndoTo(id);
        }
    });
    connect(FTable, &QTableWidget::itemSelectionChanged, this, &SiteHistory::SelectionChanged);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FTable, 1);
    layout->addWidget(FDetail);
    layout->addWidget(buttons);
    resize(900, 420);
    Fill(journal);
    SelectionChanged();
}

void SiteHistory::Fill(Journal& journal) {
    QString error;
    FEntries = journal.History(kEntries, error);
    if (!error.isEmpty())
        FDetail->setText(tr("The journal cannot be read: ") + error);
    FTable->setRowCount(static_cast<int>(FEntries.size()));
    for (int row = 0; row < FTable->rowCount(); ++row) {
        const JournalEntry& e = FEntries[static_cast<size_t>(row)];
        QStringList by{e.face};
        if (!e.operatorName.isEmpty())
            by << e.operatorName;
        const QString cells[] = {QString::number(e.id),     e.startedAt,
                                 JournalKindName(e.kind),   by.join(", "),
                                 e.buses.join(", "),        QString::number(e.readers.size()),
                                 JournalStateName(e.state), UndoneText(e)};
        for (int c = 0; c < 8; ++c)
            FTable->setItem(row, c, Item(cells[c]));
    }
    FTable->resizeColumnsToContents();
}

// Gives 0 when no row is selected, which the undo handler takes as nothing to do.
int64_t SiteHistory::Selected() const {
    const auto rows = FTable->selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : FEntries[static_cast<size_t>(rows.front().row())].id;
}

void SiteHistory::SelectionChanged() {
    const auto rows = FTable->selectionModel()->selectedRows();
    const JournalEntry* e =
        rows.isEmpty() ? nullptr : &FEntries[static_cast<size_t>(rows.front().row())];
    FUndoButton->setEnabled(e && Undoable(*e));
    if (!e)
        return;
    QStringList lines;
    for (const JournalReader& r : e->readers)
        lines << tr("%1 reader %2%3: %4")
                     .arg(r.bus)
                     .arg(r.reader, 3, 10, QChar('0'))
                     .arg(r.renumberedTo > 0 ? QString::asprintf(" \u2192 %03d", r.renumberedTo)
                                             : QString())
                     .arg(r.status ? ReaderStatusName(*r.status) : "recorded");
    QString head = e->source.isEmpty() ? e->profilePath : e->source;
    FDetail->setText(VisibleText((head.isEmpty() ? QString() : head + "\n") +
                                 lines.mid(0, 6).join("; ") +
                                 (lines.size() > 6 ? tr(" \u2026") : QString())));
}

} // namespace zel
