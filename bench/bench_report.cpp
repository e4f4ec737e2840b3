// Report benchmark: a PDF report of a full bus, 255 readers answering after an apply (before
// and after for every setting), written as zelctl writes it, offscreen.

#include "ReportSample.h"
#include "Stats.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kRuns = 5;

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::set<int> all;
    for (int n = 1; n <= 255; ++n)
        all.insert(n);
    const ReportSample site = MakeReportSample(all);
    QTemporaryDir dir;
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const QString path = dir.filePath(QStringLiteral("site-%1.pdf").arg(i));
        const double t = NowMs();
        const QString error = zel::commission::WriteReport(path, site.meta, site.records);
        times.push_back(NowMs() - t);
        if (!error.isEmpty() || QFileInfo(path).size() == 0) {
            std::fprintf(stderr, "report: %s\n", error.toLocal8Bit().constData());
            return 1;
        }
    }
    // The slowest: the first write also loads the fonts, as every zelctl run does.
    Figure("report_pdf_255_ms", *std::max_element(times.begin(), times.end()), 1);
    return 0;
}
