#pragma once
// The message log: a list of at most kMaxLines lines whose last line is selected and in view.
// Ctrl+C copies the selected lines; a line's tooltip shows it whole.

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
    // Every line with the local time it was added ("2026-12-15 09:24:27.123  text"), written
    // atomically; false with the reason in `error` when the file cannot be written.
    bool Save(const QString& path, QString* error) const;
    // The selected lines, one a line, onto the clipboard.
    void CopySelection() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Scrolls the current line into view and repaints, once per event-loop turn.
    void ShowCurrentLater();

    LogModel* FModel;
    bool FShowPending = false;
};

} // namespace zel
