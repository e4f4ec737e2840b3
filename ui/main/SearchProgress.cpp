/*
 * Shows a search's progress in a strip laid over the bottom edge of its window and estimates the
 * time left. Start sets the range and the clock that Probing measures against, so it must run
 * first; Finish only hides the strip.
 */
#include "ui/main/SearchProgress.h"

#include "protocol/ReaderCommands.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace zel {

namespace {
constexpr int kBarWidth = 200;
constexpr qint64 kWorstMsPerNumber = 2 * reader::kPingMs; // both probes unanswered
} // namespace

SearchProgress::SearchProgress(QWidget* window)
    : QFrame(window), FBar(new QProgressBar(this)), FText(new QLabel(this)) {
    setObjectName("SearchProgress");
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    FBar->setObjectName("SearchProgressBar");
    FBar->setFixedWidth(kBarWidth);
    FBar->setTextVisible(false);
    FText->setObjectName("SearchProgressText");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->addWidget(FText, 1);
    layout->addWidget(FBar);
    // A child gets no event of its own when its parent is resized, so the window's are watched.
    window->installEventFilter(this);
    hide();
}

QString SearchProgress::Describe(int number, int first, int last, int found, qint64 leftMs) {
    // Rounds up: 1 ms still reads as 1 s, and 239001 ms as 4 min 0 s.
    const qint64 s = (leftMs + 999) / 1000;
    const QString left = s >= 60 ? tr("%1 min %2 s").arg(s / 60).arg(s % 60) : tr("%1 s").arg(s);
    return tr("Searching %1 (%2-%3) \u00b7 found %4 \u00b7 about %5 left")
        .arg(number)
        .arg(first)
        .arg(last)
        .arg(found)
        .arg(left);
}

void SearchProgress::Start(int first, int last) {
    FFirst = first;
    FLast = last;
    // Counting both ends keeps a one-number range at 0-1; 0-0 would turn the bar into a busy
    // indicator.
    FBar->setRange(0, last - first + 1);
    FBar->setValue(0);
    FClock.start();
    FitToWindow();
    raise();
    show();
}

void SearchProgress::Probing(int number, int found) {
    // The number being probed counts as left: at 17 of 1-255, 16 are done and 239 left, so 16 s
    // elapsed gives 239 s.
    const int done = number - FFirst;
    const int left = FLast - number + 1;
    // Until a number has been probed, the worst case is all the estimate there is.
    const qint64 perNumber = done > 0 ? FClock.elapsed() / done : kWorstMsPerNumber;
    FBar->setValue(done);
    FText->setText(Describe(number, FFirst, FLast, found, perNumber * left));
}

void SearchProgress::Finish() {
    hide();
}

bool SearchProgress::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize)
        FitToWindow();
    // The base filter returns false, so the window still handles its own resize.
    return QFrame::eventFilter(watched, event);
}

void SearchProgress::FitToWindow() {
    const QWidget* window = parentWidget();
    setGeometry(0, window->height() - kHeight, window->width(), kHeight);
}

} // namespace zel
