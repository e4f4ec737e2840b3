#include "ui/site/ScheduleImportDialog.h"

#include "helpers/SafeText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zel {

using namespace commission;

namespace {

constexpr const char* kNotInSchedule =
    QT_TRANSLATE_NOOP("zel::ScheduleImportDialog", "(not in the schedule)");
constexpr int kWidestColumnEm = 16;

} // namespace

ScheduleImportDialog::ScheduleImportDialog(const SchedulePreview& preview, const QString& file,
                                           QWidget* parent)
    : QDialog(parent) {
    setObjectName("siteScheduleDialog");
    setWindowTitle(tr("Import door schedule"));
    const std::vector<QStringList>& records = preview.table.records;
    const QStringList header = records.empty() ? QStringList() : records.front();

    auto* rows = new QTableWidget(int(records.size()) - 1, int(header.size()), this);
    rows->setObjectName("scheduleRows");
    rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows->setWordWrap(false);
    QStringList shownHeader;
    for (const QString& h : header)
        shownHeader << VisibleText(h);
    rows->setHorizontalHeaderLabels(shownHeader);
    QStringList rowNumbers;
    for (size_t r = 1; r < records.size(); ++r) {
        rowNumbers << QString::number(preview.table.rows[r]);
        for (int c = 0; c < records[r].size() && c < header.size(); ++c)
            rows->setItem(int(r) - 1, c, new QTableWidgetItem(VisibleText(records[r][c])));
    }
    rows->setVerticalHeaderLabels(rowNumbers);
    // A door is recognised by its whole name; a column as wide as its longest cell, but never
    // so wide that one long note hides the columns after it.
    rows->resizeColumnsToContents();
    const int widest = rows->fontMetrics().horizontalAdvance(QLatin1Char('M')) * kWidestColumnEm;
    for (int c = 0; c < rows->columnCount(); ++c)
        rows->setColumnWidth(c, std::min(rows->columnWidth(c), widest));

    auto* form = new QFormLayout;
    for (size_t f = 0; f < kScheduleFieldCount; ++f) {
        const auto field = static_cast<ScheduleField>(f);
        auto* choice = new QComboBox(this);
        choice->setObjectName(QStringLiteral("scheduleColumn_%1").arg(ScheduleFieldName(field)));
        choice->addItem(tr(kNotInSchedule), QString());
        for (const QString& h : header)
            choice->addItem(VisibleText(h), h);
        const int guessed = choice->findData(preview.guessed[f]);
        choice->setCurrentIndex(preview.guessed[f].isEmpty() || guessed < 0 ? 0 : guessed);
        form->addRow(QString(ScheduleFieldName(field)) + ":", choice);
        FChoices[f] = choice;
    }

    auto* intro = new QLabel(tr("The first rows of %1, and the column each of the "
                                "plan's fields is taken from:")
                                 .arg(VisibleText(QFileInfo(file).fileName())),
                             this);
    intro->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Import"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* body = new QHBoxLayout;
    body->addWidget(rows, 1);
    body->addLayout(form);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);
    resize(900, 420);
}

ColumnMapping ScheduleImportDialog::Mapping() const {
    ColumnMapping mapping;
    for (size_t f = 0; f < kScheduleFieldCount; ++f)
        mapping[f] = FChoices[f]->currentData().toString();
    return mapping;
}

QComboBox* ScheduleImportDialog::Choice(ScheduleField field) const {
    return FChoices[static_cast<size_t>(field)];
}

} // namespace zel
