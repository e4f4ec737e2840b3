#pragma once
// Where a running search is: the number being probed, the range, readers found so far and the
// time left, in a status line along the window's bottom edge. Shown only while a search runs.

#include <QElapsedTimer>
#include <QFrame>

class QLabel;
class QProgressBar;

namespace zel {

class SearchProgress : public QFrame {
    Q_OBJECT
public:
    static constexpr int kHeight = 22;

    explicit SearchProgress(QWidget* window);

    void Start(int first, int last);
    void Probing(int number, int found);
    void Finish();

    // "Searching 17 (1-255) · found 0 · about 3 min 59 s left"; public for tests.
    static QString Describe(int number, int first, int last, int found, qint64 leftMs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitToWindow();

    QProgressBar* FBar;
    QLabel* FText;
    QElapsedTimer FClock;
    int FFirst = 1;
    int FLast = 1;
};

} // namespace zel
