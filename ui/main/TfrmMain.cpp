#include "ui/main/TfrmMain.h"

#include "comm/LinkCause.h"
#include "protocol/TZEL.h"
#include "reader/ReaderSession.h"
#include "ui/ZelApplication.h"
#include "ui/main/Lamp.h"
#include "ui/main/MessageLog.h"
#include "ui/main/ParamPage.h"
#include "ui/main/ReaderPanel.h"
#include "ui/site/SiteView.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>

#include <optional>
#include <utility>

namespace zel {

TfrmMain::TfrmMain(QWidget* parent, const QString& settingsFile)
    : QWidget(parent), FSettingsFile(settingsFile) {
    BuildWindow();
    FormCreate();
    RestoreState();
    ConnectSignals();
    Timer1->start();
}

TfrmMain::~TfrmMain() {
    // Before this window's members go: a site view mid-job ends its worker and tells us so.
    delete FSite;
    SaveState();
    FormDestroy();
}

void TfrmMain::ConnectSignals() {
    // Every handler runs inside ZelApplication::Run, which shows what it raises.
    const auto on = [this](void (TfrmMain::*handler)()) {
        return [this, handler] { ZelApplication::Run([this, handler] { (this->*handler)(); }); };
    };
    connect(Panel1, &ConnectionPanel::commChanged, this, on(&TfrmMain::cbxCommChange));
    connect(Panel1, &ConnectionPanel::connectRequested, this, on(&TfrmMain::btnConnectClick));
    // Enter presses a focused button, as Space does.
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        b->installEventFilter(this);
    connect(Panel1, &ConnectionPanel::disconnectRequested, this, on(&TfrmMain::btnDisconnectClick));
    connect(Timer1, &QTimer::timeout, this, on(&TfrmMain::Timer1Timer));
    connect(C1, &QAction::triggered, this, on(&TfrmMain::C1Click));
    connect(FSaveLogAction, &QAction::triggered, this, on(&TfrmMain::SaveLogClick));
    connect(FPortsAction, &QAction::triggered, this, on(&TfrmMain::SerialPortsClick));
    connect(FingerMess, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        popMenu1->popup(FingerMess->viewport()->mapToGlobal(pos));
    });
    connect(Panel1, &ConnectionPanel::commMenuRequested, this,
            [this](const QPoint& at) { FCommMenu->popup(at); });
    connect(Panel1, &ConnectionPanel::commHintWanted, this, &TfrmMain::UpdateCommHint);
    connect(Panel2->TxLamp(), &Lamp::doubleClicked, this, on(&TfrmMain::lblTxDblClick));
    connect(Panel2->RxLamp(), &Lamp::doubleClicked, this, on(&TfrmMain::TrafficMonitorClick));
    connect(FMonitorAction, &QAction::triggered, this, on(&TfrmMain::TrafficMonitorClick));
    connect(FSiteAction, &QAction::triggered, this, on(&TfrmMain::SiteViewClick));
    connect(tabZEL02, &ParamPage::saveProfileRequested, this, on(&TfrmMain::SaveProfileClick));
    connect(tabZEL02, &ParamPage::loadProfileRequested, this, on(&TfrmMain::LoadProfileClick));
    connect(Panel2, &ReaderPanel::defaultRequested, this, on(&TfrmMain::btnDefaultClick));
    connect(Panel1, &ConnectionPanel::searchRequested, this, on(&TfrmMain::SearchMachClick));
    connect(Panel1, &ConnectionPanel::stopRequested, this, on(&TfrmMain::btnStopClick));
    connect(Panel2, &ReaderPanel::readRequested, this, on(&TfrmMain::btnReadClick));
    connect(Panel2, &ReaderPanel::writeRequested, this, on(&TfrmMain::btnWriteClick));
    connect(Panel2, &ReaderPanel::renumberRequested, this, on(&TfrmMain::btSetRMNoClick));
    connect(Panel2, &ReaderPanel::fingerScanRequested, this, on(&TfrmMain::btnFPSClick));
}

void TfrmMain::FormCreate() {
    FReader = std::make_unique<TZEL>();
    FSession = std::make_unique<commission::ReaderSession>(
        *FReader, commission::ReaderSession::Waits::Protocol);
    FReader->FOnFrameRx = [this] { RxLamp(); };
    FReader->FOnFrameTx = [this] { TxLamp(); };
    // OpenLink hands the manager's hooks to the link it opens, so this must be set first.
    FReader->FErrorTextProc = [this](const Bytes& text) {
        AddMessage(QString::fromStdString(WithCauseWords(text))); // never a bare code
    };
    FAdvanced = false;
    Panel1->ChooseComm(0);
}

void TfrmMain::FormDestroy() {
    FSession.reset();
    FReader.reset();
}

TfrmMain::PhaseScope::PhaseScope(TfrmMain& window, Phase phase)
    : FWindow(window),
      FRefused(window.FPhase != Phase::Idle || window.Closing() || window.SiteRefuses()) {
    if (!FRefused)
        FWindow.FPhase = phase;
}

TfrmMain::PhaseScope::~PhaseScope() {
    if (FRefused)
        return;
    FWindow.FPhase = Phase::Idle;
    const Request request = std::exchange(FWindow.FRequest, Request::None);
    if (request == Request::Disconnect)
        FWindow.Disconnect();
    else if (request == Request::Close) // from the event loop, once this handler has returned
        QMetaObject::invokeMethod(&FWindow, &QWidget::close, Qt::QueuedConnection);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (FSite && FSite->Working()) { // its worker posts to it: close once the job has ended
        const auto answer = QMessageBox::question(
            this, tr("ZEL Setup"),
            tr("The site view is still working. Stop it after the current reader and close?\n\n"
               "What it has written stays in the journal."));
        if (answer != QMessageBox::Yes) {
            event->ignore();
            return;
        }
        FSite->RequestStop();
        connect(FSite, &SiteView::workFinished, this, &QWidget::close, Qt::SingleShotConnection);
        event->ignore();
        return;
    }
    if (FPhase == Phase::Idle) {
        event->accept();
        return;
    }
    // A handler further down the stack is waiting: end its wait, close once it has returned.
    FReader->Abort();
    FStopRequest = true;
    FRequest = Request::Close;
    event->ignore();
}

// The address field follows the choice in the panel itself.
void TfrmMain::cbxCommChange() {
    UpdateCommHint();
}

void TfrmMain::btnConnectClick() {
    if (FPhase == Phase::Connecting || Closing() || SiteRefuses())
        return;
    const int item = Panel1->CommItem();
    const QString address = Panel1->Address();
    const QString connection = item == kCommTcp
                                   ? TcpConnection(address)
                                   : QString::asprintf("RS232,%.1d,9600,8,2", item + 1);
    // The same address again does nothing; a changed one replaces the link, when no operation
    // is using it.
    if (Panel1->Connected() && (connection == FConnection || FPhase != Phase::Idle))
        return;
    // During an operation (a search that a Disconnect is ending) the operation's phase holds.
    std::optional<PhaseScope> phase;
    if (FPhase == Phase::Idle)
        phase.emplace(*this, Phase::Connecting);
    if (Panel1->Connected())
        Disconnect();
    const QString itemText = Panel1->CommText();
    if (item == kCommTcp && !HostResolves(address))
        return;
    // The bus is held like any run's before a byte goes to it: another run working it refuses.
    QString note;
    const QString held = FBusLock.Take(item == kCommTcp ? address : itemText, note);
    if (!note.isEmpty())
        AddMessage(note);
    if (!held.isEmpty()) {
        // The classic failure line, then why: the bus is another run's.
        AddMessage(itemText + " is Opened!!");
        AddMessage(tr("Not opened: %1").arg(held));
        return;
    }
    const int32_t index = FReader->OpenLink(connection.toStdString(), kWaitFactor);
    ForgetBlock(); // another bus, or the same one anew: its readers must be read again
    if (index == -1) {
        FBusLock.Release();
        // What is wrong with the text comes first: the failure line alone reads like success.
        if (item == kCommTcp && FReader->LastErrorText().empty())
            LogAddressForm(address);
        AddMessage(itemText + " is Opened!!");
        if (!FReader->LastErrorText().empty())
            AddMessage(QString::fromStdString(FReader->LastErrorText()));
        if (item != kCommTcp)
            LogPortDiagnosis(item + 1);
    } else {
        FConnection = connection;
        Panel1->SetConnected(true);
        AddMessage(tr("Open %1 ..").arg(itemText));
        if (item == kCommTcp) {
            LogConverter(index);
            UsedAddress(address);
        }
    }
}

void TfrmMain::btnDisconnectClick() {
    switch (FPhase) {
    case Phase::Connecting: // carried out once OpenLink is done
        if (!Closing())
            FRequest = Request::Disconnect;
        return;
    case Phase::Operating: // the operation's wait ends when its link goes
        Disconnect();
        return;
    case Phase::Idle: {
        const PhaseScope phase(*this, Phase::Operating); // closing a port may wait
        if (!phase.Refused())
            Disconnect();
        return;
    }
    }
}

void TfrmMain::Disconnect() {
    // The search range (with "Exit") is disabled below: a running search must end by itself.
    FStopRequest = true;
    FReader->CloseAll();
    FBusLock.Release();
    ForgetBlock();
    FConnection.clear();
    Panel1->SetConnected(false);
    Panel2->setEnabled(false);
    AddMessage(Panel1->CommText() + " is Free!!");
}

void TfrmMain::TxLamp() {
    Lamp* lblTx = Panel2->TxLamp();
    lblTx->SetColor(lblTx->Color() == kLampOlive ? kLampYellow : kLampOlive);
}

void TfrmMain::RxLamp() {
    Lamp* lblRx = Panel2->RxLamp();
    lblRx->SetColor(lblRx->Color() == kLampGreen ? kLampLime : kLampGreen);
}

void TfrmMain::Timer1Timer() {
    if (Panel2->TxLamp()->Color() == kLampYellow)
        Panel2->TxLamp()->SetColor(kLampOlive);
    if (Panel2->RxLamp()->Color() == kLampLime)
        Panel2->RxLamp()->SetColor(kLampGreen);
}

void TfrmMain::AddMessage(const QString& text) {
    FingerMess->Add(text);
}

void TfrmMain::C1Click() {
    FingerMess->Clear();
}

void TfrmMain::SaveLogClick() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Save log"), "zel-setup-log.txt",
                                                      tr("Text files (*.txt);;All files (*)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!FingerMess->Save(path, &error)) {
        AddMessage(tr("Log not saved: %1").arg(error));
        QMessageBox::warning(this, tr("Save log"), tr("The log could not be saved: %1").arg(error));
    }
}

bool TfrmMain::PageActive() const {
    return pgZEL->currentWidget() == tabZEL02;
}

void TfrmMain::btnDefaultClick() {
    if (!PageActive())
        return;
    tabZEL02->SetDefaults(FAdvanced);
    AddMessage(FAdvanced ? tr("Default values on the page, not written yet")
                         : tr("Default values on the page (advanced fields left as they are), not "
                              "written yet"));
}

void TfrmMain::lblTxDblClick() {
    FAdvanced = !FAdvanced;
    tabZEL02->SetAdvanced(FAdvanced);
    AddMessage(FAdvanced ? tr("Advanced mode on") : tr("Advanced mode off"));
}

void TfrmMain::LoadPage() {
    tabZEL02->LoadPage(*FReader);
}

void TfrmMain::StorePage() {
    tabZEL02->StorePage(*FReader, FAdvanced);
}

} // namespace zel
