/*
 * Keeps log lines with their times in a deque and serves the text to a list view. Changes are
 * wrapped in the model's begin and end calls, without which attached views would lose track of the
 * rows.
 */
#include "ui/main/LogModel.h"

#include "helpers/SafeText.h"

namespace zel {

int LogModel::rowCount(const QModelIndex& parent) const {
    // A list is flat: only the invalid root index has rows.
    return parent.isValid() ? 0 : static_cast<int>(FLines.size());
}

QVariant LogModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return FLines[static_cast<size_t>(index.row())].text;
    return {};
}

void LogModel::Append(const QString& line) {
    // The count before the insertion is the new line's index: with 5 lines, row 5.
    const int row = rowCount();
    beginInsertRows({}, row, row);
    // A line holds bus names, reader and file texts: shown, never interpreted.
    FLines.push_back({VisibleText(line), QDateTime::currentDateTime()});
    endInsertRows();
}

void LogModel::RemoveFirst() {
    if (FLines.empty())
        return;
    beginRemoveRows({}, 0, 0);
    FLines.pop_front();
    endRemoveRows();
}

QDateTime LogModel::Added(int row) const {
    // at throws std::out_of_range for a row that doesn't exist, where data returns an empty value.
    return FLines.at(static_cast<size_t>(row)).added;
}

void LogModel::Clear() {
    beginResetModel();
    FLines.clear();
    endResetModel();
}

} // namespace zel
