#include "ui/main/MessageLog.h"

#include "files/SaveFile.h"
#include "ui/main/LogModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace zel {

MessageLog::MessageLog(const QString& name, QWidget* parent)
    : QListView(parent), FModel(new LogModel(this)) {
    setObjectName(name);
    setModel(FModel);
    // A long line wraps in the narrow log rather than running out of sight ("SECURITY_LEVEL: 12
    // is out of range (1 - 9)"); its tooltip still shows it whole.
    setWordWrap(true);
    setUniformItemSizes(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    setLayoutMode(QListView::Batched);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAutoScroll(false);
}

void MessageLog::Add(const QString& text) {
    if (FModel->rowCount() >= kMaxLines)
        FModel->RemoveFirst();
    FModel->Append(text);
    const QModelIndex last = FModel->index(FModel->rowCount() - 1);
    {
        // Told at once, the view would lay out all lines again to repaint the selection: a
        // full log would then cost seconds per thousand lines. It is shown once per turn.
        const QSignalBlocker quiet(selectionModel());
        selectionModel()->setCurrentIndex(last, QItemSelectionModel::ClearAndSelect);
    }
    ShowCurrentLater();
}

void MessageLog::ShowCurrentLater() {
    if (FShowPending)
        return;
    FShowPending = true;
    QTimer::singleShot(0, this, [this] {
        FShowPending = false;
        scrollTo(currentIndex());
        viewport()->update();
    });
}

void MessageLog::Clear() {
    FModel->Clear();
}

void MessageLog::CopySelection() const {
    QModelIndexList rows = selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end());
    QStringList lines;
    for (const QModelIndex& row : rows)
        lines << Line(row.row());
    if (!lines.isEmpty())
        QGuiApplication::clipboard()->setText(lines.join('\n'));
}

void MessageLog::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        return;
    }
    QListView::keyPressEvent(event);
}

int MessageLog::Count() const {
    return FModel->rowCount();
}

QString MessageLog::Line(int row) const {
    return FModel->data(FModel->index(row), Qt::DisplayRole).toString();
}

bool MessageLog::Save(const QString& path, QString* error) const {
    QString text;
    for (int row = 0; row < Count(); ++row)
        text += FModel->Added(row).toString("yyyy-MM-dd HH:mm:ss.zzz") + "  " + Line(row) + '\n';
    const QString why = commission::SaveFile(path, text.toUtf8());
    if (error)
        *error = why;
    return why.isEmpty();
}

} // namespace zel
