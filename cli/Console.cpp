/*
 * Writes data to stdout, and diagnostics and the progress bar to stderr, all under one mutex.
 * Error, Note and Detail end in Err, which wipes a visible bar before its line; the bar returns
 * with the next DrawProgress.
 */
#include "cli/Console.h"

#include "helpers/SafeText.h"

#include <cstdio>

namespace zel::cli {

namespace {
constexpr int kBarWidth = 30;
}

void Console::Out(const QString& text) {
    const std::lock_guard lock(FMutex);
    const QByteArray b = text.toUtf8();
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stdout);
    std::fflush(stdout);
}

// The caller must already hold FMutex; locking it again here would deadlock, as std::mutex is not
// recursive.
void Console::ClearBarLocked() {
    if (!FBarShown)
        return;
    std::fputs("\r\033[K", stderr);
    FBarShown = false;
}

void Console::Err(const QString& line) {
    // Diagnostics carry file names, bus names and the readers' texts: shown, never interpreted.
    const QByteArray text = TerminalText(line).toLocal8Bit();
    const std::lock_guard lock(FMutex);
    ClearBarLocked();
    std::fprintf(stderr, "%s\n", text.constData());
    std::fflush(stderr);
}

void Console::Error(const QString& line) {
    Err("zelctl: " + line);
}

void Console::Note(const QString& line) {
    if (FVerbosity >= Verbosity::Normal)
        Err(line);
}

void Console::Detail(const QString& line, Verbosity level) {
    if (FVerbosity >= level)
        Err(line);
}

void Console::DrawProgress(int done, int total, int found, double elapsedS) {
    // Integer division rounds down: 10 of 40 gives 10 * 30 / 40 = 7 marks and 23 dashes. A total
    // of 0 gives an empty bar instead of a division by zero.
    const int filled = total > 0 ? done * kBarWidth / total : 0;
    QString left = QStringLiteral("--:--");
    if (done > 0 && total >= done) {
        // Average time per finished step times the steps left, rounded: 10 of 40 after 5 s gives
        // 0.5 * 30 = 15, shown as 0:15.
        const int s = static_cast<int>(elapsedS / done * (total - done) + 0.5);
        left = QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QChar('0'));
    }
    const QString bar = QStringLiteral("\r\033[K[%1%2] %3/%4  found %5  %6 left")
                            .arg(QString(filled, '#'), QString(kBarWidth - filled, '-'))
                            .arg(done)
                            .arg(total)
                            .arg(found)
                            .arg(left);
    const std::lock_guard lock(FMutex);
    std::fputs(bar.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    FBarShown = true;
}

void Console::ClearProgress() {
    const std::lock_guard lock(FMutex);
    ClearBarLocked();
    std::fflush(stderr);
}

} // namespace zel::cli
