// The site view seen from the main window: opening it, the guard that keeps the two windows
// from talking over one another, and a reader handed over from it.
#include "ui/main/ReaderPanel.h"
#include "ui/main/TfrmMain.h"
#include "ui/site/SiteView.h"

namespace zel {

void TfrmMain::SiteViewClick() {
    if (!FSite) {
        SiteHost host;
        host.heldPort = [this] { return Panel1->Connected() ? SitePort() : QString(); };
        host.busy = [this] { return FPhase != Phase::Idle; };
        host.disconnect = [this] { btnDisconnectClick(); };
        host.setSiteWorking = [this](bool working) { FSiteWorking = working; };
        host.takeReader = [this](const QString& port, int number, int model) {
            TakeReader(port, number, model);
        };
        host.settingsFile = FSettingsFile;
        FSite = new SiteView(std::move(host), SitePort(), this);
    }
    FSite->show();
    FSite->raise();
    FSite->activateWindow();
}

QString TfrmMain::SitePort() const {
    if (Panel1->CommItem() == kCommTcp)
        return Panel1->Address().trimmed().replace(',', ':');
    return QString("COM%1").arg(Panel1->CommItem() + 1);
}

bool TfrmMain::SiteRefuses() {
    if (FSiteWorking)
        AddMessage(
            tr("Refused: the site view is working on a bus; try again when it has finished"));
    return FSiteWorking;
}

void TfrmMain::TakeReader(const QString& port, int number, int model) {
    if (!Panel1->Connected()) { // not connected: to the site view's bus, when the panel can say it
        if (port.startsWith("COM") && port.mid(3).toInt() >= 1 &&
            port.mid(3).toInt() < kCommTcp + 1) {
            Panel1->ChooseComm(port.mid(3).toInt() - 1);
        } else {
            const int colon = port.lastIndexOf(':');
            if (colon <= 0) {
                AddMessage(tr("Connect to %1 first, then read the reader here").arg(port));
                return;
            }
            Panel1->ChooseComm(kCommTcp);
            Panel1->SetAddress(port.left(colon) + "," + port.mid(colon + 1));
        }
        cbxCommChange();
        btnConnectClick();
        if (!Panel1->Connected())
            return; // the connect said why
    }
    Panel2->SetReader(number);
    Panel2->SelectModel(model);
    Panel2->setEnabled(true);
    AddMessage(tr("Reader [%1] from the site view").arg(number, 3, 10, QChar('0')));
    raise();
    activateWindow();
    btnReadClick();
}

} // namespace zel
