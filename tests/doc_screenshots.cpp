// Makes the manual's pictures from the real windows, offscreen, against simulated readers:
// screenshot.png (the main window after a search and a read), monitor.png (the traffic monitor
// of that search), site-scan.png (the site view after a scan of 40 readers on two buses, a
// profile loaded) and site-view.png (after the apply, one reader storing something else); then
// both windows as a 1366 x 768 screen shows them, window-1366x768.png and site-view-1366x768.png;
// then site-health.png, a health check's verdicts and the map in link-quality colours; last
// site-view-de.png, the site view in German; site-wrong-line.png, a scan through ser2net at
// 19200 8N1 given as plain host:port; and the door plan's schedule-import.png and site-doors.png
// (doc_screenshots_plan.cpp).
// Usage: doc_screenshots DIRECTORY
#include "Ser2net.h"
#include "files/ProfileFile.h"
#include "files/SaveFile.h"
#include "helpers/Translations.h"
#include "protocol/ParamTable.h"
#include "sim/SimBus.h"
#include "ui/ZelApplication.h"
#include "ui/site/SiteModel.h"
#include "ui/site/SiteView.h"

#include "ui/SpinField.h"
#include "ui/main/TfrmMain.h"
#include "ui/traffic/LinkStatsPane.h"
#include "ui/traffic/TrafficMonitor.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

using namespace zel;

bool DoorPlanShots(const QDir& out, const QString& scratch);

namespace {

constexpr int kLimitMs = 120000;
constexpr QSize kSmallScreen(1366, 740); // a 1366 x 768 screen less a title bar
constexpr QSize kHealthShot(1366, 900);  // tall enough for the Link health pane's rows

bool Await(const SiteView& view) {
    const qint64 t0 = QDateTime::currentMSecsSinceEpoch();
    while (view.Working() && QDateTime::currentMSecsSinceEpoch() - t0 < kLimitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return !view.Working();
}

const ParamSpec& Param(const char* name) {
    for (const ParamSpec& p : kParamSpecs)
        if (std::string_view(p.name) == name)
            return p;
    std::abort();
}

bool Save(QWidget& w, const QString& path) {
    QCoreApplication::processEvents();
    const QPixmap shot = w.grab();
    const QString why =
        zel::commission::SaveFileWith(path, [&shot](QIODevice& d) { return shot.save(&d, "PNG"); });
    if (!why.isEmpty())
        std::fprintf(stderr, "doc_screenshots: %s\n", qPrintable(why));
    return why.isEmpty();
}

// The main window on a bus of two readers: Connect, a search that finds reader 3, Read, Finger
// Scan; the traffic monitor open throughout.
bool MainWindow(const QDir& out) {
    sim::SimBus bus;
    bus.AddReader({.number = 3, .model = sim::Model::PingT, .faults = {}});
    bus.AddReader({.number = 7, .model = sim::Model::PingStd, .faults = {}});
    bus.exposureDelayMs = 50;
    if (!bus.ListenTcp("127.0.0.1", 0))
        return false;
    TfrmMain window;
    window.show();
    window.TrafficMonitorClick();
    window.findChild<QComboBox*>("cbxComm")->setCurrentIndex(TfrmMain::kCommTcp);
    window.findChild<QLineEdit*>("edtIP")->setText(QString("127.0.0.1,%1").arg(bus.TcpPort()));
    window.btnConnectClick();
    window.findChild<SpinField*>("schstr")->SetValue(1);
    window.findChild<SpinField*>("schend")->SetValue(3);
    window.SearchMachClick();
    window.btnReadClick();
    window.btnFPSClick();
    window.findChild<QLineEdit*>("edtIP")->setCursorPosition(0);
    window.Monitor()->resize(760, 420);
    // the statistics pane's next refresh, so that it counts every exchange shown above it
    const qint64 t0 = QDateTime::currentMSecsSinceEpoch();
    while (QDateTime::currentMSecsSinceEpoch() - t0 < 2 * LinkStatsPane::kRefreshMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!Save(window, out.filePath("screenshot.png")) ||
        !Save(*window.Monitor(), out.filePath("monitor.png")))
        return false;
    window.resize(kSmallScreen);
    return Save(window, out.filePath("window-1366x768.png"));
}

// The commonest fault on site: a converter at 19200 8N1 added as plain host:port. Without
// ser2net there is no such picture, and that is said.
bool WrongLine(const QDir& out) {
    if (!Ser2net::Installed()) {
        std::fprintf(stderr, "doc_screenshots: no site-wrong-line.png: %s\n", Ser2net::kMissing);
        return true;
    }
    sim::SimBus bus;
    for (int n = 1; n <= 8; ++n)
        bus.AddReader({.number = n, .model = sim::Model::Both, .faults = {}});
    bus.SetLineTiming(true);
    if (!bus.OpenPty())
        return false;
    Ser2net converter(QString::fromStdString(bus.PtyPath()), "19200n81");
    if (!converter.ok())
        return false;
    SiteView view(SiteHost{}, converter.Address(), nullptr);
    view.findChild<QLineEdit*>("siteNumbers")->setText("1-20");
    view.findChild<QLineEdit*>("siteName")->setText("Depot North");
    view.findChild<QLineEdit*>("siteOperator")->setText("A. Fitter");
    view.show();
    if (!view.StartScan() || !Await(view))
        return false;
    return Save(view, out.filePath("site-wrong-line.png"));
}

} // namespace

// site-view-de.png: the site view in German, the same two buses scanned after the apply, the
// reader that stores something else selected.
bool GermanSite(const QDir& out, const QString& first, const QString& second,
                const QString& profile) {
    const Translations german(QStringLiteral("de"));
    SiteView view(SiteHost{}, first, nullptr);
    if (!view.AddBus(second))
        return false;
    view.findChild<QLineEdit*>("siteNumbers")->setText("1-60");
    view.findChild<QLineEdit*>("siteName")->setText("Depot Nord");
    view.findChild<QLineEdit*>("siteOperator")->setText("A. Monteur");
    view.show();
    if (!view.StartScan() || !Await(view))
        return false;
    view.LoadProfileFrom(profile);
    view.ShowBus(first);
    view.SelectKeys({{first, 23}});
    view.resize(kSmallScreen);
    return Save(view, out.filePath("site-view-de.png"));
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: doc_screenshots DIRECTORY\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // The apply's backup and last-apply record go here, not into the user's own.
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    ZelApplication app(argc, argv);
    if (!MainWindow(out))
        return 1;
    sim::SimBus bus, second;
    for (int n = 1; n <= 10; ++n)
        second.AddReader({.number = n, .model = sim::Model::Both, .faults = {}});
    for (int n = 1; n <= 30; ++n) {
        sim::Faults faults;
        if (n == 23)
            faults.wrongStore = 30;
        bus.AddReader({.number = n,
                       .model = n % 4 == 0 ? sim::Model::PingStd : sim::Model::Both,
                       .faults = faults});
    }
    // Reader 12 holds the profile's values already: the apply leaves it unchanged.
    (*bus.Params(12))[Param("SECURITY_LEVEL").offset] = 6;
    (*bus.Params(12))[Param("VERIFY_QUALITY").offset] = 45;
    if (!bus.ListenTcp("127.0.0.1", 0) || !second.ListenTcp("127.0.0.1", 0))
        return 1;
    SiteView view(SiteHost{}, QString("127.0.0.1:%1").arg(bus.TcpPort()), nullptr);
    const QString first = QString("127.0.0.1:%1").arg(bus.TcpPort());
    if (!view.AddBus(QString("127.0.0.1:%1").arg(second.TcpPort())))
        return 1;
    view.findChild<QLineEdit*>("siteNumbers")->setText("1-60");
    view.findChild<QLineEdit*>("siteName")->setText("Depot North");
    view.findChild<QLineEdit*>("siteOperator")->setText("A. Fitter");
    view.show();
    if (!view.StartScan() || !Await(view))
        return 1;
    const QString profile = dir.filePath("site.json");
    QFile f(profile);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(commission::ProfileJson({{&Param("SECURITY_LEVEL"), 6}, {&Param("VERIFY_QUALITY"), 45}},
                                    0, {}, "now"));
    f.close();
    view.LoadProfileFrom(profile);
    view.ShowBus(first);
    view.SelectKeys({{first, 5}});
    if (!Save(view, out.filePath("site-scan.png")))
        return 1;
    std::set<SiteKey> all;
    for (int n = 1; n <= 30; ++n)
        all.insert({first, n});
    for (int n = 1; n <= 10; ++n)
        all.insert({QString("127.0.0.1:%1").arg(second.TcpPort()), n});
    view.SelectKeys(all);
    if (!view.StartApply(true) || !Await(view))
        return 1;
    view.ShowBus(first);
    view.SelectKeys({{first, 23}});
    QCoreApplication::processEvents();
    if (!Save(view, out.filePath("site-view.png")))
        return 1;
    view.resize(kSmallScreen);
    if (!Save(view, out.filePath("site-view-1366x768.png")))
        return 1;
    // The call-back: the cable goes bad after reader 24 and reader 9 answers slowly; a health
    // check of the first bus, its map in link-quality colours.
    for (int n = 25; n <= 30; ++n)
        bus.SetFaults(n, {.seed = static_cast<uint32_t>(n), .loss = 0.15});
    bus.SetFaults(9, {.delayMs = 60});
    std::set<SiteKey> firstBus;
    for (int n = 1; n <= 30; ++n)
        firstBus.insert({first, n});
    view.SelectKeys(firstBus);
    if (!view.StartHealth(20, false) || !Await(view))
        return 1;
    view.findChild<QComboBox*>("siteMapMode")->setCurrentIndex(1);
    if (auto* panes = view.findChild<QTabWidget*>("sitePanes"))
        panes->setCurrentWidget(view.findChild<QWidget*>("siteHealth"));
    view.SelectKeys({{first, 27}});
    view.resize(kHealthShot);
    if (!Save(view, out.filePath("site-health.png")))
        return 1;
    for (int n = 1; n <= 30; ++n)
        bus.SetFaults(n, {});
    if (!GermanSite(out, first, QString("127.0.0.1:%1").arg(second.TcpPort()), profile))
        return 1;
    if (!WrongLine(out))
        return 1;
    QTemporaryDir plans;
    return DoorPlanShots(out, plans.path()) ? 0 : 1;
}
