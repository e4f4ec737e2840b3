// Makes docs/site-view.png: the site view after an apply over 40 simulated readers on two buses,
// one of which stores something else than it was sent. Usage: site_screenshot OUTPUT.png
#include "protocol/ParamTable.h"
#include "records/ProfileFile.h"
#include "records/SaveFile.h"
#include "sim/SimBus.h"
#include "ui/SiteModel.h"
#include "ui/SiteView.h"
#include "ui/ZelApplication.h"

#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>

using namespace zel;

namespace {

// The limit holds for each wait on its own, so the scan and the apply may each take up to two
// minutes before the program gives up.
constexpr int kLimitMs = 120000;

// main never enters exec(), so this loop is what delivers the events the scan and the apply live
// on. False means the view was still working when the limit passed.
bool Await(const SiteView& view) {
    const qint64 t0 = QDateTime::currentMSecsSinceEpoch();
    while (view.Working() && QDateTime::currentMSecsSinceEpoch() - t0 < kLimitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return !view.Working();
}

// Returns a reference into the table, because main puts the entry's address into the profile's
// list. A misspelt name aborts at once rather than yielding a wrong offset.
const ParamSpec& Param(const char* name) {
    for (const ParamSpec& p : kParamSpecs)
        if (std::string_view(p.name) == name)
            return p;
    std::abort();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: site_screenshot OUTPUT.png\n");
        return 2;
    }
    // The apply's backup and last-apply record go here, not into the user's own.
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    ZelApplication app(argc, argv);
    sim::SimBus bus, second;
    // Numbers 1 to 10 exist on both buses, so a number alone does not identify a reader here.
    for (int n = 1; n <= 10; ++n)
        second.AddReader({.number = n, .model = sim::Model::Both, .faults = {}});
    for (int n = 1; n <= 30; ++n) {
        sim::Faults faults;
        if (n == 23)
            faults.wrongStore = 30;
        // Numbers 4, 8, 12 and so on up to 28 get the second model, seven of the thirty.
        bus.AddReader({.number = n,
                       .model = n % 4 == 0 ? sim::Model::PingStd : sim::Model::Both,
                       .faults = faults});
    }
    // Reader 12 holds the profile's values already: the apply leaves it unchanged.
    (*bus.Params(12))[Param("SECURITY_LEVEL").offset] = 6;
    (*bus.Params(12))[Param("VERIFY_QUALITY").offset] = 45;
    // Port 0 lets the system pick a free port, so TcpPort() is read only after this.
    if (!bus.ListenTcp("127.0.0.1", 0) || !second.ListenTcp("127.0.0.1", 0))
        return 1;
    SiteView view(SiteHost{}, QString("127.0.0.1:%1").arg(bus.TcpPort()), nullptr);
    const QString first = QString("127.0.0.1:%1").arg(bus.TcpPort());
    if (!view.AddBus(QString("127.0.0.1:%1").arg(second.TcpPort())))
        return 1;
    // The range runs past the highest numbers, 30 and 10, so the scan also meets numbers without a
    // reader.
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
    // Closing flushes the buffered JSON; the next call reads the file by its path.
    f.close();
    view.LoadProfileFrom(profile);
    // 30 keys for the first bus and 10 for the second; the address text keeps equal numbers apart.
    std::set<SiteKey> all;
    for (int n = 1; n <= 30; ++n)
        all.insert({first, n});
    for (int n = 1; n <= 10; ++n)
        all.insert({QString("127.0.0.1:%1").arg(second.TcpPort()), n});
    view.SelectKeys(all);
    if (!view.StartApply(true) || !Await(view))
        return 1;
    view.ShowBus(first);
    // Narrowing the selection to the faulty reader comes after the apply, which needed all 40
    // selected.
    view.SelectKeys({{first, 23}});
    QCoreApplication::processEvents();
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QPixmap shot = view.grab();
    // An empty text means the picture was saved, and it decides the exit code.
    const QString why =
        zel::commission::SaveFileWith(path, [&shot](QIODevice& d) { return shot.save(&d, "PNG"); });
    if (!why.isEmpty())
        std::fprintf(stderr, "site_screenshot: %s\n", qPrintable(why));
    return why.isEmpty() ? 0 : 1;
}
