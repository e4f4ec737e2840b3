#pragma once
// The message log: a list of at most kMaxLines lines whose last line is selected and in view.

#include <QListView>

namespace zel {

class LogModel;

class MessageLog : public QListView {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 10000;

    MessageLog(const QString& name, QWidget* parent);

    // Drops the first line when the log is full, appends, selects the new last line.
    void Add(const QString& text);
    void Clear();
    int Count() const;
    QString Line(int row) const;

private:
    // Scrolls the current line into view and repaints, once per event-loop turn.
    void ShowCurrentLater();

    LogModel* FModel;
    bool FShowPending = false;
};

} // namespace zel
