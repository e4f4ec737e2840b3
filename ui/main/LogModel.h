#pragma once
// The lines of the message log. Dropping the first line stays cheap when the log is full.

#include <QAbstractListModel>
#include <QDateTime>
#include <deque>

namespace zel {

class LogModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void Append(const QString& line);
    void RemoveFirst();
    void Clear();
    // When the line was added.
    QDateTime Added(int row) const;

private:
    struct Line {
        QString text;
        QDateTime added;
    };
    std::deque<Line> FLines;
};

} // namespace zel
