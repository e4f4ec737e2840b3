// The door plan's pictures for the manual: schedule-import.png (the sample schedule's first rows
// and the mapping guessed from its header) and site-doors.png (the site view with the sample's
// 40 doors after a scan and an apply per group, the Doors pane listing them by state).
#include "files/LoadFile.h"
#include "files/SaveFile.h"
#include "plan/DoorSchedule.h"
#include "plan/PlanFile.h"
#include "protocol/ParamTable.h"
#include "sim/SimBus.h"
#include "ui/site/PlanPane.h"
#include "ui/site/ScheduleImportDialog.h"
#include "ui/site/SiteView.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>

#include <cstdio>

using namespace zel;
using namespace zel::commission;

namespace {

constexpr int kLimitMs = 120000;
constexpr QSize kDoorsShot(1366, 1000); // tall enough for the Doors pane's first states
const char* const kSample = ZEL_SOURCE_DIR "/docs/sample-door-schedule.csv";

// The sample's doors: Riser A holds 1-20, Riser B 21-40.
constexpr int kFirstB = 21, kLastB = 40;
constexpr int kMissing = 10;               // First aid: no reader connected yet
constexpr int kWrongModel = 4;             // Goods in: a KR300/KR500 where a KR300T is planned
constexpr int kArchive = 3;                // planned as a KR300/KR500
constexpr int kStoresElse = 15;            // Office 1.03: its reader keeps another value
constexpr int kAlreadySet = 1;             // Main entrance: set by hand, never verified
constexpr int kUnplannedA = 45;            // a reader on Riser A that no door has
constexpr int kWrongNumber = 30, kAt = 50; // Office 2.11's reader answers at 50

bool Await(const SiteView& view) {
    const qint64 t0 = QDateTime::currentMSecsSinceEpoch();
    while (view.Working() && QDateTime::currentMSecsSinceEpoch() - t0 < kLimitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return !view.Working();
}

bool Save(QWidget& w, const QString& path) {
    QCoreApplication::processEvents();
    const QPixmap shot = w.grab();
    const QString why = SaveFileWith(path, [&shot](QIODevice& d) { return shot.save(&d, "PNG"); });
    if (!why.isEmpty())
        std::fprintf(stderr, "doc_screenshots: %s\n", qPrintable(why));
    return why.isEmpty();
}

const ParamSpec& Param(const char* name) {
    for (const ParamSpec& p : kParamSpecs)
        if (std::string_view(p.name) == name)
            return p;
    std::abort();
}

const QJsonObject kEntrance{{"SECURITY_LEVEL", 7}, {"VERIFY_QUALITY", 45}};
const QJsonObject kOffice{{"SECURITY_LEVEL", 4}, {"REGISTER_QUALITY", 50}};

// The plan a newcomer makes: the sample imported on a base plan of the two buses and the two
// groups' settings.
QString MakePlan(const QString& dir, const QString& busA, const QString& busB) {
    const QJsonObject base{
        {"format", "zel-site"},
        {"schemaVersion", 1},
        {"site", QJsonObject{{"name", "Harbour House"}, {"customer", "Port Authority"}}},
        {"buses", QJsonArray{QJsonObject{{"name", "Riser A"}, {"address", busA}},
                             QJsonObject{{"name", "Riser B"}, {"address", busB}}}},
        {"groups", QJsonArray{QJsonObject{{"name", "Entrance"}, {"parameters", kEntrance}},
                              QJsonObject{{"name", "Office"}, {"parameters", kOffice}}}},
        {"doors", QJsonArray{}}};
    QString error;
    const auto basePlan = ParsePlan(QJsonDocument(base).toJson(), error);
    const auto plan = basePlan ? ImportScheduleFile(kSample, {}, *basePlan, error) : basePlan;
    const QString path = dir + "/harbour-house.zelsite";
    if (plan)
        error = SavePlan(path, *plan);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "doc_screenshots: the sample plan: %s\n", qPrintable(error));
        return {};
    }
    return path;
}

sim::Model ModelAt(int number) {
    return number == kArchive || number == kWrongModel ? sim::Model::PingStd : sim::Model::PingT;
}

bool ImportDialog(const QDir& out) {
    QByteArray bytes;
    QString error = LoadRegularFile(kSample, kMaxScheduleBytes, bytes);
    const auto preview = error.isEmpty() ? PreviewSchedule(bytes, error) : std::nullopt;
    if (!preview) {
        std::fprintf(stderr, "doc_screenshots: %s\n", qPrintable(error));
        return false;
    }
    ScheduleImportDialog dialog(*preview, "sample-door-schedule.csv", nullptr);
    dialog.resize(1180, dialog.sizeHint().height());
    dialog.show();
    return Save(dialog, out.filePath("schedule-import.png"));
}

// One group's profile applied to the doors of that group on one bus.
bool ApplyOneGroup(SiteView& view, const QString& dir, const DoorPlan& plan, const QString& group,
                   const QString& bus, const QString& address) {
    QJsonObject settings = group == "Entrance" ? kEntrance : kOffice;
    const QString path = dir + "/" + group + ".json";
    const QByteArray json =
        QJsonDocument(
            QJsonObject{{"format", "zel-profile"}, {"schemaVersion", 1}, {"parameters", settings}})
            .toJson();
    if (!SaveFileWith(path, [&json](QIODevice& d) { return d.write(json) == json.size(); })
             .isEmpty() ||
        !view.LoadProfileFrom(path))
        return false;
    std::set<SiteKey> doors;
    for (const Door& d : plan.doors)
        if (d.group == group && d.bus == bus && d.number != kMissing)
            doors.insert({address, d.number});
    view.SelectKeys(doors);
    return view.StartApply(true) && Await(view);
}

} // namespace

bool DoorPlanShots(const QDir& out, const QString& scratch);

bool DoorPlanShots(const QDir& out, const QString& scratch) {
    if (!ImportDialog(out))
        return false;
    sim::SimBus a, b;
    for (int n = 1; n <= 20; ++n) {
        if (n == kMissing)
            continue;
        sim::Faults faults;
        if (n == kStoresElse)
            faults.wrongStore = Param("SECURITY_LEVEL").offset;
        a.AddReader({.number = n, .model = ModelAt(n), .faults = faults});
    }
    a.AddReader({.number = kUnplannedA, .model = sim::Model::PingT, .faults = {}});
    for (int n = kFirstB; n <= kLastB; ++n)
        b.AddReader(
            {.number = n == kWrongNumber ? kAt : n, .model = sim::Model::PingT, .faults = {}});
    (*a.Params(kAlreadySet))[Param("SECURITY_LEVEL").offset] = 7;
    (*a.Params(kAlreadySet))[Param("VERIFY_QUALITY").offset] = 45;
    if (!a.ListenTcp("127.0.0.1", 0) || !b.ListenTcp("127.0.0.1", 0))
        return false;
    const QString busA = QString("127.0.0.1:%1").arg(a.TcpPort());
    const QString busB = QString("127.0.0.1:%1").arg(b.TcpPort());
    const QString planPath = MakePlan(scratch, busA, busB);
    if (planPath.isEmpty())
        return false;
    SiteView view(SiteHost{}, busA, nullptr);
    view.resize(kDoorsShot);
    view.show();
    if (!view.OpenPlan(planPath))
        return false;
    view.findChild<QLineEdit*>("siteNumbers")->setText("1-60");
    view.findChild<QLineEdit*>("siteOperator")->setText("A. Fitter");
    if (!view.StartScan() || !Await(view))
        return false;
    const DoorPlan& plan = *view.Plan();
    // Office on Riser A and Entrance on Riser B: the other doors still differ.
    if (!ApplyOneGroup(view, scratch, plan, "Office", "Riser A", busA) ||
        !ApplyOneGroup(view, scratch, plan, "Entrance", "Riser B", busB))
        return false;
    if (auto* panes = view.findChild<QTabWidget*>("sitePanes"))
        panes->setCurrentWidget(&view.PlanView());
    view.ShowBus(busA);
    view.SelectKeys({{busA, kMissing}});
    return Save(view, out.filePath("site-doors.png"));
}
