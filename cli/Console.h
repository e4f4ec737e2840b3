#pragma once
// zelctl's terminal: data to stdout, diagnostics and the progress bar to stderr. Any thread
// may write; a line never lands in the middle of another or of the bar.

#include <QString>

#include <mutex>

namespace zel::cli {

enum class Verbosity { Quiet = 0, Normal = 1, Verbose = 2, Frames = 3 };

class Console {
public:
    void SetVerbosity(Verbosity v) { FVerbosity = v; }
    Verbosity Level() const { return FVerbosity; }

    void Out(const QString& text);   // stdout, as given
    void Error(const QString& line); // always
    void Note(const QString& line);  // unless -q
    void Detail(const QString& line, Verbosity level = Verbosity::Verbose);

    // The bar: [#####-----] done/total, found, time left. Drawn over itself on one line.
    void DrawProgress(int done, int total, int found, double elapsedS);
    void ClearProgress();

private:
    void Err(const QString& line);
    void ClearBarLocked();

    std::mutex FMutex;
    Verbosity FVerbosity = Verbosity::Normal;
    bool FBarShown = false;
};

} // namespace zel::cli
