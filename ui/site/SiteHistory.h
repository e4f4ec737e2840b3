#pragma once
// The site journal as the site view shows it: every operation that wrote readers, newest first,
// whichever face ran it, and going back to one of them.

#include "journal/Journal.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace zel {

class SiteHistory : public QDialog {
    Q_OBJECT
public:
    static constexpr int kEntries = 200; // the newest shown; zelctl history lists them all

    // `undoTo` is asked to go back to an entry (it and every later one, newest first).
    SiteHistory(commission::Journal& journal, std::function<void(int64_t)> undoTo, QWidget* parent);
    // The entry of the selected row, or 0.
    int64_t Selected() const;
    const std::vector<commission::JournalEntry>& Entries() const { return FEntries; }

private:
    void Fill(commission::Journal& journal);
    void SelectionChanged();

    std::vector<commission::JournalEntry> FEntries;
    std::function<void(int64_t)> FUndoTo;
    QTableWidget* FTable = nullptr;
    QLabel* FDetail = nullptr;
    QPushButton* FUndoButton = nullptr;
};

} // namespace zel
