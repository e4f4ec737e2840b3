// Site view benchmarks on the offscreen platform: how late the window's event loop runs while
// it scans three buses at once, and its scan's time against zelctl's on the same bus.

#include "SimProcess.h"
#include "Stats.h"
#include "ui/SiteView.h"
#include "ui/ZelApplication.h"

#include <QLineEdit>
#include <QProcess>
#include <QTimer>

#include <memory>

using namespace zel;

namespace {

constexpr int kTickMs = 5;          // the probe of the event loop's lag
constexpr int kRunLimitMs = 120000; // every wait below is bounded by this
constexpr int kRatioRuns = 3;
const QStringList kReaders{"--reader", "10:both", "--reader", "100:t", "--reader", "200:std"};

std::unique_ptr<SiteView> ViewOn(uint16_t port) {
    auto view =
        std::make_unique<SiteView>(SiteHost{}, QStringLiteral("127.0.0.1:%1").arg(port), nullptr);
    view->findChild<QLineEdit*>("siteNumbers")->setText("1-255");
    view->show();
    return view;
}

// Pumps events until no view works (bounded).
void AwaitViews(const std::vector<std::unique_ptr<SiteView>>& views) {
    const double t0 = NowMs();
    const auto working = [&] {
        for (const auto& v : views)
            if (v->Working())
                return true;
        return false;
    };
    while (working() && NowMs() - t0 < kRunLimitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void EventLag() {
    std::vector<std::unique_ptr<SimProcess>> sims;
    std::vector<std::unique_ptr<SiteView>> views;
    for (int i = 0; i < 3; ++i) {
        uint16_t port = 0;
        sims.push_back(SimProcess::ServeTcp(kReaders, port));
        views.push_back(ViewOn(port));
    }
    QCoreApplication::processEvents();
    std::vector<double> lags;
    double last = NowMs();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double now = NowMs();
        lags.push_back(std::max(0.0, now - last - kTickMs));
        last = now;
    });
    tick.start(kTickMs);
    for (const auto& v : views)
        v->StartScan();
    AwaitViews(views);
    tick.stop();
    Figure("site_event_lag_p99_ms", Percentile(lags, 0.99), 1);
}

double SiteScanMs(uint16_t port) {
    std::vector<std::unique_ptr<SiteView>> views;
    views.push_back(ViewOn(port));
    QCoreApplication::processEvents();
    const double t = NowMs();
    views.front()->StartScan();
    AwaitViews(views);
    return NowMs() - t;
}

double ZelctlScanMs(uint16_t port) {
    QProcess p;
    const double t = NowMs();
    p.start(ZELCTL_PATH, {"scan", "-p", QStringLiteral("127.0.0.1:%1").arg(port), "-a", "all",
                          "--progress", "never"});
    if (!p.waitForFinished(kRunLimitMs)) {
        std::fprintf(stderr, "zelctl scan did not finish\n");
        std::exit(1);
    }
    return NowMs() - t;
}

void ScanRatio() {
    uint16_t port = 0;
    const auto sim = SimProcess::ServeTcp(kReaders, port);
    std::vector<double> site, cli;
    for (int i = 0; i < kRatioRuns; ++i) {
        cli.push_back(ZelctlScanMs(port));
        site.push_back(SiteScanMs(port));
    }
    Figure("site_scan_s", Median(site) / 1000.0, 2);
    Figure("site_scan_ratio", Median(site) / Median(cli));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ZelApplication app(argc, argv);
    const std::string only = argc > 1 ? argv[1] : "";
    if (only.empty() || only == "lag")
        EventLag();
    if (only.empty() || only == "ratio")
        ScanRatio();
    return 0;
}
