// The site view's Line check… on a bus: the line search of the core over the numbers field, on a
// thread of its own so the window stays live; what it found goes to the log and the summary.
#include "engine/LineCheck.h"
#include "reader/AddressList.h"
#include "ui/site/SiteView.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QThread>

namespace zel {

using namespace commission;

namespace {

constexpr const char* kHolder = "the window's site view";
// A search of this many numbers takes about half a minute at every setting tried.
constexpr size_t kLineCheckMaxNumbers = 20;

ModelChoice LineModel(int index) {
    return index == 1 ? ModelChoice::T : index == 2 ? ModelChoice::Std : ModelChoice::Both;
}

} // namespace

void SiteView::BuildLineCheck() {
    auto* check = new QAction(tr("Line check…"), FBusList);
    check->setObjectName("siteLineCheck");
    check->setToolTip(tr("Find the speed and format the bus's readers answer at: tries 1200 to "
                         "115200 baud as 8N2, 8N1, 8E1 and 8O1 with the numbers given, then puts "
                         "the line back to 9600 8N2 (a serial port or rfc2217:// only)"));
    FBusList->setContextMenuPolicy(Qt::ActionsContextMenu);
    FBusList->addAction(check);
    connect(check, &QAction::triggered, this, [this] { StartLineCheck(MapBus()); });
}

bool SiteView::StartLineCheck(const QString& bus) {
    const QString what = tr("Line check");
    if (Working()) {
        Log(what + tr(" refused: a job is running"));
        return false;
    }
    const std::optional<PortSpec> port = FEngine->Buses().PortOf(bus);
    if (!port) {
        Log(what + tr(" refused: choose a bus in the list"));
        return false;
    }
    QString error;
    const auto numbers = ParseAddressList(FNumbers->text().trimmed(), error);
    if (!numbers || numbers->empty()) {
        Log(what + tr(" refused: ") + error);
        return false;
    }
    if (numbers->size() > kLineCheckMaxNumbers) {
        Log(what + tr(" refused: give at most %1 numbers (each is probed at all %2 settings)")
                       .arg(kLineCheckMaxNumbers)
                       .arg(LineSearchOrder().size()));
        return false;
    }
    if (port->kind == PortSpec::Kind::Tcp) { // said before the main window is asked anything
        Log(what + tr(" refused: ") + CannotSetLine(*port));
        return false;
    }
    if (!TakeHeldPort(what, {bus}))
        return false;
    LineSearchRequest request;
    request.numbers = *numbers;
    request.model = LineModel(FModelChoice->currentIndex());
    const size_t settings = LineSearchOrder().size();
    Log(tr("Line check of %1: %2 settings, numbers %3")
            .arg(bus)
            .arg(settings)
            .arg(FNumbers->text()));
    auto outcome = std::make_shared<LineCheckOutcome>();
    FLineStop = std::make_shared<std::atomic<bool>>(false);
    const auto stop = FLineStop;
    const PortSpec where = *port;
    FLineWorker = QThread::create([outcome, stop, where, request] {
        LineSearchHooks hooks;
        hooks.stop = [stop] { return stop->load(); };
        *outcome = CheckLine(where, request, kHolder, hooks);
    });
    connect(FLineWorker, &QThread::finished, this, [this, outcome, bus] {
        FLineWorker->deleteLater();
        FLineWorker = nullptr;
        const QString text = tr("Line check of %1: ").arg(bus) + outcome->Summary();
        Log(text);
        FSummary->setText(text);
        UpdateButtons();
        emit workFinished();
    });
    FLineWorker->start();
    UpdateButtons();
    return true;
}

void SiteView::StopLineCheck(bool wait) {
    if (!FLineWorker)
        return;
    FLineStop->store(true);
    if (!wait)
        return; // its end is reported as usual
    FLineWorker->disconnect(this);
    FLineWorker->wait(); // at most a probe and the way back to 9600 8N2
    delete FLineWorker;
    FLineWorker = nullptr;
}

} // namespace zel
