/*
 * Drives the main window of a reader setup tool: opening and closing the link, the Tx and Rx
 * lamps, the log and the small commands of the parameter page. The constructor builds the widgets,
 * creates the reader object and its hooks, and connects the signals last. A handler that may wait
 * holds a PhaseScope, which refuses a second operation meanwhile and, when it ends, carries out a
 * Disconnect or Close asked for during the wait. Frames flip the lamps through the hooks, and
 * Timer1 turns them dark again.
 */
#include "ui/TfrmMain.h"

#include "protocol/TZEL.h"
#include "ui/Lamp.h"
#include "ui/MessageLog.h"
#include "ui/ParamPage.h"
#include "ui/SiteView.h"
#include "ui/SpinField.h"
#include "ui/ZelApplication.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <optional>
#include <utility>

namespace zel {

TfrmMain::TfrmMain(QWidget* parent, const QString& settingsFile)
    : QWidget(parent), FSettingsFile(settingsFile) {
    BuildWindow();
    FormCreate();
    RestoreState();
    // Connected only after FormCreate and RestoreState, so control changes made there do not run
    // these handlers.
    ConnectSignals();
    Timer1->start();
}

TfrmMain::~TfrmMain() {
    // Before this window's members go: a site view mid-job ends its worker and tells us so.
    delete FSite;
    SaveState();
    // The reader goes while the lamps and the log still exist: its hooks use them, and QWidget
    // deletes the child widgets only after this body has ended.
    FormDestroy();
}

void TfrmMain::ConnectSignals() {
    // Every handler runs inside ZelApplication::Run, which shows what it raises.
    const auto on = [this](void (TfrmMain::*handler)()) {
        // Takes no arguments, so it fits signals that carry some, such as clicked(bool). The
        // member pointer is captured by value because the parameter is gone when the signal fires.
        return [this, handler] { ZelApplication::Run([this, handler] { (this->*handler)(); }); };
    };
    connect(cbxComm, &QComboBox::currentIndexChanged, this, on(&TfrmMain::cbxCommChange));
    connect(btnConnect, &QToolButton::clicked, this, on(&TfrmMain::btnConnectClick));
    connect(edtIP, &QLineEdit::returnPressed, this, on(&TfrmMain::btnConnectClick));
    // Enter presses a focused button, as Space does.
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        b->installEventFilter(this);
    connect(btnDisconnect, &QToolButton::clicked, this, on(&TfrmMain::btnDisconnectClick));
    connect(Timer1, &QTimer::timeout, this, on(&TfrmMain::Timer1Timer));
    connect(C1, &QAction::triggered, this, on(&TfrmMain::C1Click));
    connect(FSaveLogAction, &QAction::triggered, this, on(&TfrmMain::SaveLogClick));
    connect(FPortsAction, &QAction::triggered, this, on(&TfrmMain::SerialPortsClick));
    // A scroll area reports this position in the coordinates of its viewport, so the viewport has
    // to map it.
    connect(FingerMess, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        popMenu1->popup(FingerMess->viewport()->mapToGlobal(pos));
    });
    connect(cbxComm, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { FCommMenu->popup(cbxComm->mapToGlobal(pos)); });
    cbxComm->installEventFilter(this); // a tooltip names the device as it is when shown
    connect(lblTx, &Lamp::doubleClicked, this, on(&TfrmMain::lblTxDblClick));
    connect(lblRx, &Lamp::doubleClicked, this, on(&TfrmMain::TrafficMonitorClick));
    connect(FMonitorAction, &QAction::triggered, this, on(&TfrmMain::TrafficMonitorClick));
    connect(FSiteAction, &QAction::triggered, this, on(&TfrmMain::SiteViewClick));
    connect(tabZEL02, &ParamPage::saveProfileRequested, this, on(&TfrmMain::SaveProfileClick));
    connect(tabZEL02, &ParamPage::loadProfileRequested, this, on(&TfrmMain::LoadProfileClick));
    connect(btnDefault, &QToolButton::clicked, this, on(&TfrmMain::btnDefaultClick));
    connect(TestMach, &QPushButton::clicked, this, on(&TfrmMain::SearchMachClick));
    connect(btnStop, &QPushButton::clicked, this, on(&TfrmMain::btnStopClick));
    connect(btnRead, &QToolButton::clicked, this, on(&TfrmMain::btnReadClick));
    connect(btnWrite, &QToolButton::clicked, this, on(&TfrmMain::btnWriteClick));
    connect(btSetRMNo, &QPushButton::clicked, this, on(&TfrmMain::btSetRMNoClick));
    connect(btnFPS, &QToolButton::clicked, this, on(&TfrmMain::btnFPSClick));
}

void TfrmMain::FormCreate() {
    FReader = std::make_unique<TZEL>();
    FReader->FOnFrameRx = [this] { RxLamp(); };
    FReader->FOnFrameTx = [this] { TxLamp(); };
    // OpenLink hands the manager's hooks to the link it opens, so this must be set first.
    FReader->FErrorTextProc = [this](const Bytes& text) {
        AddMessage(QString::fromStdString(text));
    };
    FAdvanced = false;
    // The first item is a serial port, which matches the address field that BuildPanel1 left
    // disabled.
    cbxComm->setCurrentIndex(0);
}

void TfrmMain::FormDestroy() {
    FReader.reset();
}

// A scope takes hold only when the phase is Idle. A refused one changes nothing, here or in its
// destructor, so it cannot end the phase of the operation that is running. Callers must test
// Refused() before they act.
TfrmMain::PhaseScope::PhaseScope(TfrmMain& window, Phase phase)
    : FWindow(window),
      FRefused(window.FPhase != Phase::Idle || window.Closing() || window.SiteRefuses()) {
    if (!FRefused)
        FWindow.FPhase = phase;
}

TfrmMain::PhaseScope::~PhaseScope() {
    if (FRefused)
        return;
    // Idle again before the request is carried out. Example: Disconnect clicked during Connecting
    // only sets FRequest; once OpenLink has returned, this destructor takes the request and closes
    // the new link.
    FWindow.FPhase = Phase::Idle;
    // The exchange also clears the request, or the next scope would carry it out a second time.
    const Request request = std::exchange(FWindow.FRequest, Request::None);
    if (request == Request::Disconnect)
        FWindow.Disconnect();
    else if (request == Request::Close) // from the event loop, once this handler has returned
        QMetaObject::invokeMethod(&FWindow, &QWidget::close, Qt::QueuedConnection);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (FSite && FSite->Working()) { // its worker posts to it: close once the job has ended
        FSite->RequestStop();
        // Single shot, because the close it triggers comes back through closeEvent and may have to
        // connect again.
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
    // Replaces a Disconnect noted earlier, while btnDisconnectClick leaves a pending close alone.
    // The ending PhaseScope then queues close(), which finds the phase Idle above.
    FRequest = Request::Close;
    event->ignore();
}

void TfrmMain::cbxCommChange() {
    edtIP->setEnabled(cbxComm->currentIndex() == kCommTcp);
    UpdateCommHint();
}

void TfrmMain::btnConnectClick() {
    // The disabled combo box marks an open link: it is disabled below on success and enabled again
    // by Disconnect.
    if (!cbxComm->isEnabled() || FPhase == Phase::Connecting || Closing() || SiteRefuses())
        return;
    // During an operation (a search that a Disconnect is ending) the operation's phase holds.
    std::optional<PhaseScope> phase;
    if (FPhase == Phase::Idle)
        phase.emplace(*this, Phase::Connecting);
    // Read once before OpenLink, so the messages below name what was asked for even if a control
    // changes during the wait.
    const int item = cbxComm->currentIndex();
    const QString itemText = cbxComm->currentText();
    const QString address = edtIP->text();
    const QString connection = item == kCommTcp
                                   ? QStringLiteral("TCP,") + address
                                   : QString::asprintf("RS232,%.1d,9600,8,2", item + 1);
    const int32_t index = FReader->OpenLink(connection.toStdString(), kWaitFactor);
    ForgetBlock(); // another bus, or the same one anew: its readers must be read again
    // Without a link the combo box stays enabled for another try.
    if (index == -1) {
        AddMessage(itemText + " is Opened!!");
        if (!FReader->FLastErrorText.empty())
            AddMessage(QString::fromStdString(FReader->FLastErrorText));
        if (item == kCommTcp)
            LogAddressForm(address);
        else
            LogPortDiagnosis(item + 1);
    } else {
        if (item == kCommTcp)
            LogRefusedConnect(index, address);
        // A TCP link whose connection was refused gets here too and counts as open until
        // Disconnect. Panel2 stays disabled until a search finds a reader.
        cbxComm->setEnabled(false);
        GroupBox1->setEnabled(true);
        AddMessage("Open " + itemText + " ..");
    }
}

void TfrmMain::btnDisconnectClick() {
    switch (FPhase) {
    case Phase::Connecting: // carried out once OpenLink is done
        if (!Closing())
            FRequest = Request::Disconnect;
        return;
    case Phase::Operating: // the operation's wait ends when its link goes
        // No scope here: the running operation holds the phase, so a new one would be refused.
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
    // GroupBox1 (with "Exit") is disabled below: a running search must end by itself.
    FStopRequest = true;
    FReader->CloseAll();
    // With the block forgotten, the next write has to read the reader first and cannot send back
    // words from before.
    ForgetBlock();
    cbxComm->setEnabled(true);
    Panel2->setEnabled(false);
    GroupBox1->setEnabled(false);
    AddMessage(cbxComm->currentText() + " is Free!!");
}

// Each frame flips the lamp, so a run of frames flickers: olive to yellow, then back to olive with
// the next.
void TfrmMain::TxLamp() {
    lblTx->SetColor(lblTx->Color() == kLampOlive ? kLampYellow : kLampOlive);
}

void TfrmMain::RxLamp() {
    lblRx->SetColor(lblRx->Color() == kLampGreen ? kLampLime : kLampGreen);
}

// The timer runs freely and no frame restarts it, so a lamp may go dark at any moment up to one
// interval after it was lit.
void TfrmMain::Timer1Timer() {
    if (lblTx->Color() == kLampYellow)
        lblTx->SetColor(kLampOlive);
    if (lblRx->Color() == kLampLime)
        lblRx->SetColor(kLampGreen);
}

void TfrmMain::AddMessage(const QString& text) {
    FingerMess->Add(text);
}

void TfrmMain::C1Click() {
    FingerMess->Clear();
}

void TfrmMain::SaveLogClick() {
    const QString path = QFileDialog::getSaveFileName(this, "Save log", "zel-setup-log.txt",
                                                      "Text files (*.txt);;All files (*)");
    // The path is empty when the dialog was cancelled.
    if (path.isEmpty())
        return;
    QString error;
    if (!FingerMess->Save(path, &error))
        QMessageBox::warning(this, "Save log", "The log could not be saved: " + error);
}

bool TfrmMain::PageActive() const {
    return pgZEL->currentWidget() == tabZEL02;
}

void TfrmMain::btnDefaultClick() {
    if (!PageActive())
        return;
    // Changes the page only; the reader keeps its values until btnWriteClick sends them.
    tabZEL02->SetDefaults(FAdvanced);
    AddMessage(FAdvanced ? "Default values on the page, not written yet"
                         : "Default values on the page (advanced fields left as they are), not "
                           "written yet");
}

void TfrmMain::lblTxDblClick() {
    FAdvanced = !FAdvanced;
    tabZEL02->SetAdvanced(FAdvanced);
    AddMessage(FAdvanced ? "Advanced mode on" : "Advanced mode off");
}

void TfrmMain::LoadPage() {
    tabZEL02->LoadPage(*FReader);
}

// Moves the page into the reader object's block, which must already be that of the target reader:
// btnWriteClick reads it first if it is not.
void TfrmMain::StorePage() {
    tabZEL02->StorePage(*FReader, FAdvanced);
}

} // namespace zel
