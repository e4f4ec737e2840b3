// The site view seen from the main window: opening it, the guard that keeps the two windows
// from talking over one another, and a reader handed over from it.
#include "ui/SiteView.h"
#include "ui/SpinField.h"
#include "ui/TfrmMain.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>

namespace zel {

void TfrmMain::SiteViewClick() {
    if (!FSite) {
        SiteHost host;
        host.heldPort = [this] { return cbxComm->isEnabled() ? QString() : SitePort(); };
        host.busy = [this] { return FPhase != Phase::Idle; };
        host.disconnect = [this] { btnDisconnectClick(); };
        host.setSiteWorking = [this](bool working) { FSiteWorking = working; };
        host.takeReader = [this](const QString& port, int number, int model) {
            TakeReader(port, number, model);
        };
        FSite = new SiteView(std::move(host), SitePort(), this);
    }
    FSite->show();
    FSite->raise();
    FSite->activateWindow();
}

QString TfrmMain::SitePort() const {
    if (cbxComm->currentIndex() == kCommTcp)
        return edtIP->text().trimmed().replace(',', ':');
    return QString("COM%1").arg(cbxComm->currentIndex() + 1);
}

bool TfrmMain::SiteRefuses() {
    if (FSiteWorking)
        AddMessage("Refused: the site view is working on a bus; try again when it has finished");
    return FSiteWorking;
}

void TfrmMain::TakeReader(const QString& port, int number, int model) {
    if (cbxComm->isEnabled()) { // not connected: to the site view's bus, when the panel can say it
        if (port.startsWith("COM") && port.mid(3).toInt() >= 1 &&
            port.mid(3).toInt() < kCommTcp + 1) {
            cbxComm->setCurrentIndex(port.mid(3).toInt() - 1);
        } else {
            const int colon = port.lastIndexOf(':');
            if (colon <= 0) {
                AddMessage("Connect to " + port + " first, then read the reader here");
                return;
            }
            cbxComm->setCurrentIndex(kCommTcp);
            edtIP->setText(port.left(colon) + "," + port.mid(colon + 1));
        }
        cbxCommChange();
        btnConnectClick();
        if (cbxComm->isEnabled())
            return; // the connect said why
    }
    edtMNO->SetValue(number);
    cbxModel->setCurrentIndex(model);
    Panel2->setEnabled(true);
    AddMessage(QString::asprintf("Reader [%.3d] from the site view", number));
    raise();
    activateWindow();
    btnReadClick();
}

} // namespace zel
