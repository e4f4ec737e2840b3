// The window and the serial ports: which device each COM entry is, why a port will not open,
// the "Serial ports…" dialog, and what the window remembers between runs.
#include "comm/SerialComponent.h"
#include "ports/PortChoices.h"
#include "ports/PortDiagnosis.h"
#include "ports/PortDiscovery.h"
#include "ports/PortObserver.h"
#include "ports/PortSpec.h"
#include "ui/RecentPlaces.h"
#include "ui/WindowSettings.h"
#include "ui/main/PortsDialog.h"
#include "ui/main/TfrmMain.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include <algorithm>

namespace zel {

using namespace commission;

namespace {

// "COM1: /dev/ttyUSB0 (usb-FTDI_…-if00-port0), set by $ZEL_COM1"
QString ComHint(int number, const std::vector<PortInfo>& ports) {
    const ComAssignment a = AssignmentOf(number);
    QString hint = QStringLiteral("COM%1: %2").arg(number).arg(a.device);
    const auto port = std::find_if(ports.begin(), ports.end(), [&](const PortInfo& p) {
        return std::find(p.com.begin(), p.com.end(), number) != p.com.end();
    });
    if (port == ports.end()) {
        hint += TfrmMain::tr(", not present");
    } else {
        if (port->device != a.device)
            hint += QStringLiteral(" = ") + port->device;
        if (!port->byId.isEmpty() && port->byId != a.device)
            hint += QStringLiteral(" (%1)").arg(QFileInfo(port->byId).fileName());
        if (!port->product.isEmpty())
            hint += QStringLiteral(", ") + port->product;
    }
    if (a.source == ComAssignment::Source::Environment)
        hint += TfrmMain::tr(", set by $ZEL_COM%1").arg(number);
    else if (a.source == ComAssignment::Source::Chosen)
        hint += TfrmMain::tr(", as chosen under Serial ports\u2026");
    return hint;
}

// "Will not open: …" and "Fix: …" lines, or nothing when the port opens.
QString TroubleHint(int number, const std::vector<PortInfo>& ports) {
    const std::string path = TSerialComponent::DevicePath(static_cast<uint16_t>(number));
    const Diagnosis d = Diagnose(ObservePort(QFile::decodeName(path.c_str()), PortPaths(ports)));
    if (d.verdict == PortVerdict::Ok)
        return {};
    return TfrmMain::tr("\nWill not open: %1\nFix: %2").arg(d.cause, d.fix);
}

} // namespace

void TfrmMain::UpdateCommHint() {
    const std::vector<PortInfo> ports = DiscoverPorts();
    const QString menu = tr("\nRight-click: Serial ports\u2026");
    // While connected the list is disabled, shows no hint, and the open port is ours.
    const bool diagnose = !Panel1->Connected();
    QStringList hints;
    for (int item = 0; item < kCommTcp; ++item)
        hints << ComHint(item + 1, ports) + (diagnose ? TroubleHint(item + 1, ports) : QString()) +
                     menu;
    hints << tr("TCP/IP (TCP): the address beside, host,port; a converter that "
                "should be set to 9600 8N2: rfc2217://host:port") +
                 menu;
    Panel1->SetCommHints(hints);
}

void TfrmMain::LogPortDiagnosis(int comNumber) {
    const std::string path = TSerialComponent::DevicePath(static_cast<uint16_t>(comNumber));
    const Diagnosis d =
        Diagnose(ObservePort(QFile::decodeName(path.c_str()), PortPaths(DiscoverPorts())));
    if (d.verdict == PortVerdict::Ok)
        return; // it opens now: the failure was of another kind, and its line says which
    AddMessage(tr("Cause: %1").arg(d.cause));
    AddMessage(tr("Fix: %1").arg(d.fix));
}

void TfrmMain::SerialPortsClick() {
    if (auto* open = findChild<PortsDialog*>()) {
        open->raise();
        return;
    }
    auto* dialog = new PortsDialog({}, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const PortChoices choices = dialog->Choices();
        ApplyPortChoices(choices);
        if (!FSettingsFile.isEmpty())
            SavePortChoices(FSettingsFile, choices);
        UpdateCommHint();
    });
    dialog->open(); // not exec(): a search waiting further down the stack goes on meanwhile
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (button && (key == Qt::Key_Return || key == Qt::Key_Enter) && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmMain::UsedAddress(const QString& address) {
    QString error;
    if (const auto port = commission::ParsePort(address.trimmed(), error)) {
        RecentPlaces(FSettingsFile).UsedBus(*port);
        ShowRecentAddresses();
    }
}

// Only the buses the address field can take: those reached over the network.
void TfrmMain::ShowRecentAddresses() {
    QStringList network;
    for (const QString& bus : RecentPlaces(FSettingsFile).Buses()) {
        QString error;
        if (const auto port = commission::ParsePort(bus, error); port && IsNetwork(*port))
            network << bus;
    }
    Panel1->SetRecentAddresses(network);
}

void TfrmMain::RestoreState() {
    WindowState w{
        Panel1->CommItem(), Panel1->Address(), Panel1->SearchFirst(), Panel1->SearchLast(), {}};
    if (!FSettingsFile.isEmpty()) {
        if (!HasWindowState(FSettingsFile)) // the first start: where the whole-bus work is
            AddMessage(tr(kFirstStartHint));
        w = LoadWindowState(FSettingsFile, w);
        ApplyPortChoices(LoadPortChoices(FSettingsFile));
    }
    Panel1->ChooseComm(w.connection);
    Panel1->SetAddress(w.tcpText);
    Panel1->SetSearchRange(w.searchStart, w.searchEnd);
    ShowRecentAddresses();
    cbxCommChange();
    // A remembered place only when it is still on a screen (a monitor may have gone).
    if (w.position && QGuiApplication::screenAt(*w.position))
        move(*w.position);
    else if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void TfrmMain::SaveState() const {
    if (FSettingsFile.isEmpty())
        return;
    SaveWindowState(FSettingsFile, {Panel1->CommItem(), Panel1->Address(), Panel1->SearchFirst(),
                                    Panel1->SearchLast(), pos()});
}

} // namespace zel
