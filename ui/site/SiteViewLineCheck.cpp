// The site view's Line check… on a bus: the engine's line check over the numbers field, a run
// like the others so the window stays live; what it found goes to the log and the summary.
#include "engine/LineCheck.h"
#include "reader/AddressList.h"
#include "ui/site/SiteView.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

namespace zel {

using namespace commission;

namespace {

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
    LineSearchRequest request;
    request.numbers = *numbers;
    request.model = LineModel(FModelChoice->currentIndex());
    const QString numbersText = FNumbers->text();
    return Run(
        what, {bus},
        [this, request, bus, numbersText]() {
            const Started started = FEngine->LineCheck(request, bus);
            if (started)
                Log(tr("Line check of %1: %2 settings, numbers %3")
                        .arg(bus)
                        .arg(LineSearchOrder().size())
                        .arg(numbersText));
            return started;
        },
        [this, bus](const SiteOutcome& outcome) {
            const QString text = tr("Line check of %1: ").arg(bus) + LineCheckOf(outcome).Summary();
            Log(text);
            FSummary->setText(text);
        });
}

} // namespace zel
