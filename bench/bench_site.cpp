// Site view benchmarks on the offscreen platform: how late the window's event loop runs while
// one view scans three buses at once (a worker each), and its scan's time against zelctl's on
// the same bus.

#include "SimProcess.h"
#include "Stats.h"
#include "ui/site/SiteModel.h"
#include "ui/site/SiteView.h"
#include "ui/ZelApplication.h"

#include <QLineEdit>
#include <QProcess>
#include <QTimer>

#include <memory>

using namespace zel;

namespace {

constexpr int kTickMs = 5;          // the probe of the event loop's lag
constexpr int kRunLimitMs = 120000; // every wait below is bounded by this
// The two medians are taken over this many paired runs, so one slow run cannot set the ratio by
// itself.
constexpr int kRatioRuns = 3;
// Three simulated readers for one bus. EventLag puts this list on three buses and expects 3 * 3
// readers, so a change here must change that check too.
const QStringList kReaders{"--reader", "10:both", "--reader", "100:t", "--reader", "200:std"};

QString Bus(uint16_t port) {
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

// One view on every port's bus.
std::unique_ptr<SiteView> ViewOn(const std::vector<uint16_t>& ports) {
    // The first bus goes in through the constructor and the others through AddBus, so `ports` must
    // not be empty.
    auto view = std::make_unique<SiteView>(SiteHost{}, Bus(ports.front()), nullptr);
    for (size_t i = 1; i < ports.size(); ++i)
        if (!view->AddBus(Bus(ports[i]))) {
            std::fprintf(stderr, "bus %s refused\n", qPrintable(Bus(ports[i])));
            std::exit(1);
        }
    view->findChild<QLineEdit*>("siteNumbers")->setText("1-255");
    view->show();
    return view;
}

// Pumps events until the view's job has ended on every bus (bounded).
void AwaitView(const SiteView& view) {
    // At the time limit this returns without a word; EventLag notices a scan cut short by counting
    // its readers.
    const double t0 = NowMs();
    while (view.Working() && NowMs() - t0 < kRunLimitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

void StartScan(SiteView& view) {
    if (!view.StartScan()) {
        std::fprintf(stderr, "the scan did not start\n");
        std::exit(1);
    }
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // Takes the sample at rank p: of 150 samples at 0.99, 148.5 is cut to index 148, the second
    // largest. The clamp keeps p = 1 inside the vector.
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void EventLag() {
    std::vector<std::unique_ptr<SimProcess>> sims;
    std::vector<uint16_t> ports;
    for (int i = 0; i < 3; ++i) {
        uint16_t port = 0;
        sims.push_back(SimProcess::ServeTcp(kReaders, port));
        ports.push_back(port);
    }
    const auto view = ViewOn(ports);
    // Lets the view's first events run before the clock starts, so that they are not counted as
    // lag.
    QCoreApplication::processEvents();
    std::vector<double> lags;
    double last = NowMs();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double now = NowMs();
        // Lag is what a tick took beyond its interval: 12 ms after the last one counts as 7. An
        // early tick counts as 0.
        lags.push_back(std::max(0.0, now - last - kTickMs));
        last = now;
    });
    // The probe starts before the scan, so time StartScan itself holds the main thread is counted.
    tick.start(kTickMs);
    StartScan(*view);
    AwaitView(*view);
    tick.stop();
    if (view->Model().Readers().size() != 3 * 3) {
        std::fprintf(stderr, "the scan found %zu readers, not 9\n", view->Model().Readers().size());
        std::exit(1);
    }
    Figure("site_event_lag_p99_ms", Percentile(lags, 0.99), 1);
}

double SiteScanMs(uint16_t port) {
    const auto view = ViewOn({port});
    QCoreApplication::processEvents();
    const double t = NowMs();
    StartScan(*view);
    AwaitView(*view);
    return NowMs() - t;
}

double ZelctlScanMs(uint16_t port) {
    QProcess p;
    const double t = NowMs();
    // Starting the process is part of zelctl's time, while the view is built before its own clock
    // starts.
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
        // The two take turns on one simulator, so a slow spell of the machine tends to touch both.
        cli.push_back(ZelctlScanMs(port));
        site.push_back(SiteScanMs(port));
    }
    Figure("site_scan_s", Median(site) / 1000.0, 2);
    // Above 1 the view is slower: 3.0 s against 2.5 s gives 1.2.
    Figure("site_scan_ratio", Median(site) / Median(cli));
}

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when the application object is made, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ZelApplication app(argc, argv);
    const std::string only = argc > 1 ? argv[1] : "";
    if (only.empty() || only == "lag")
        EventLag();
    if (only.empty() || only == "ratio")
        ScanRatio();
    return 0;
}
