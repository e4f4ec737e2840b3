// The handlers that talk to readers: search, read, write, renumber and auto exposure.
#include "protocol/TZEL.h"
#include "ui/Lamp.h"
#include "ui/ParamPage.h"
#include "ui/SearchProgress.h"
#include "ui/SpinField.h"
#include "ui/TfrmMain.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>

namespace zel {

namespace {

constexpr int kModelPingT = 0;   // "KR300T": probe 88
constexpr int kModelPingStd = 1; // "KR300/KR500": probe 49
constexpr uint8_t kWriteConfirmed = 0xFF;

QString ReaderLine(const char* format, int number) {
    return QString::asprintf(format, number);
}

} // namespace

int TfrmMain::SelectedModel() const {
    // An edited text that is no item counts as no selection.
    const int i = cbxModel->currentIndex();
    return i >= 0 && cbxModel->currentText() == cbxModel->itemText(i) ? i : -1;
}

// The probe step that opens every reader operation: false, after logging `failure` with the
// reader's number, when it does not answer; false without a word while the window closes.
bool TfrmMain::ProbeReader(const char* failure) {
    const auto reader = static_cast<uint8_t>(edtMNO->Value());
    if (SelectedModel() == kModelPingT)
        FReader->PingT(reader);
    else
        FReader->PingStd(reader);
    const bool responded = FReader->Responded();
    if (Closing())
        return false;
    if (!responded)
        AddMessage(ReaderLine(failure, edtMNO->Value()));
    return responded;
}

// The model group whose probe number n answers, or -1 when neither does.
int TfrmMain::ProbeModel(int number) {
    const auto reader = static_cast<uint8_t>(number);
    if (FReader->PingT(reader))
        return kModelPingT;
    if (FReader->PingStd(reader))
        return kModelPingStd;
    return -1;
}

void TfrmMain::SearchMachClick() {
    const PhaseScope phase(*this, Phase::Operating);
    if (phase.Refused())
        return;
    const int first = schstr->Value();
    const int last = schend->Value();
    if (last < first)
        return;
    FStopRequest = false;
    FFound = false;
    FSearchProgress->Start(first, last);
    // Gone when the search ends, however it ends.
    const std::unique_ptr<SearchProgress, void (*)(SearchProgress*)> shown(
        FSearchProgress, [](SearchProgress* p) { p->Finish(); });
    int n = first;
    int model = -1;
    for (; n <= last; ++n) {
        FSearchProgress->Probing(n, 0);
        model = ProbeModel(n);
        if (Closing())
            return;
        if (model >= 0) {
            FFound = true;
            break;
        }
        if (FStopRequest)
            return;
    }
    if (!FFound) {
        AddMessage("Reader not Found !!");
        return;
    }
    edtMNO->SetValue(n);
    cbxModel->setCurrentIndex(model);
    Panel2->setEnabled(true);
    AddMessage(QString::asprintf("Find %s [%.3d] !!", qPrintable(cbxModel->itemText(model)), n));
}

void TfrmMain::btnStopClick() {
    FStopRequest = true;
}

// Reads the reader's block into FReader->FParams, logging a failure; true when it holds it.
bool TfrmMain::ReadBlock(int reader) {
    AddMessage("Read ZEL Parameter...");
    FReader->SetTarget(static_cast<int16_t>(reader));
    FReader->ReadParams();
    ForgetBlock();
    if (Closing())
        return false;
    if (FReader->TimedOut()) {
        AddMessage("False !!!");
        return false;
    }
    if (FReader->FType != TZEL::kLayoutType) {
        AddMessage("ZEL Type Error");
        return false;
    }
    FBlockReader = reader;
    FBlockSerial = FReader->FParamsSerial;
    return true;
}

bool TfrmMain::BlockHeldFor(int reader) const {
    return FBlockReader == reader && FBlockSerial == FReader->FParamsSerial;
}

void TfrmMain::btnReadClick() {
    const PhaseScope phase(*this, Phase::Operating);
    if (phase.Refused() || !ProbeReader("[%.3d] no Responded !!"))
        return;
    if (!ReadBlock(edtMNO->Value()))
        return;
    LoadPage();
    AddMessage("Read Parameter Completed");
}

// Every field must hold a number a word can take; the first that does not stops the write.
bool TfrmMain::CheckPageFields() {
    for (int i = 1; i <= ParamPage::kFields; ++i) {
        auto* field = findChild<QLineEdit*>(QString::asprintf("edt02_%.2d", i));
        if (ParamPage::IsValidNumber(field->text()))
            continue;
        AddMessage("Invalid Number");
        if (field->isEnabled())
            field->setFocus();
        return false;
    }
    return true;
}

void TfrmMain::btnWriteClick() {
    const PhaseScope phase(*this, Phase::Operating);
    if (phase.Refused() || !ProbeReader("[%.3d] no Responded !!"))
        return;
    AddMessage("Write ZEL Parameter");
    if (PageActive() && !CheckPageFields())
        return;
    // The words the page does not show (and, with advanced mode off, the advanced ones) go back
    // as this reader holds them: without its block in hand, read it first.
    const int reader = edtMNO->Value();
    if (!BlockHeldFor(reader)) {
        if (!ReadBlock(reader))
            return;
        if (!FAdvanced)
            tabZEL02->LoadAdvanced(*FReader);
        AddMessage("Read Parameter Completed");
    }
    if (PageActive()) {
        StorePage();
        AddMessage("Write Parameter Completed");
    }
    FReader->SetTarget(static_cast<int16_t>(reader)); // the reader whose block this is
    FReader->FType = TZEL::kLayoutType;
    FReader->WriteParams();
    if (Closing())
        return;
    if (FReader->TimedOut())
        AddMessage("Time Out!!");
    else if (FReader->FResult == kWriteConfirmed)
        AddMessage("Write Parameter !!");
    else
        AddMessage("Write Parameter Failed !!");
}

void TfrmMain::btSetRMNoClick() {
    const PhaseScope phase(*this, Phase::Operating);
    if (phase.Refused() || !ProbeReader("[%.3d] No Responded!!"))
        return;
    AddMessage(QString::asprintf("[%.3d] ==> [%.3d]", edtMNO->Value(), SpinEdit1->Value()));
    FReader->SetTarget(static_cast<int16_t>(edtMNO->Value()));
    FReader->SetReaderNo(SpinEdit1->Value());
    if (Closing())
        return;
    if (!FReader->Responded()) {
        AddMessage(ReaderLine("[%.3d] Setting Failed!!", edtMNO->Value()));
        return;
    }
    if (FBlockReader == edtMNO->Value())
        FBlockReader = SpinEdit1->Value(); // the same reader under its new number
    edtMNO->SetValue(SpinEdit1->Value());
    if (lblTx->Color() == kLampYellow)
        lblTx->SetColor(kLampOlive);
    lblRx->SetColor(kLampGreen);
    AddMessage("Setting Completed!!");
}

void TfrmMain::btnFPSClick() {
    const PhaseScope phase(*this, Phase::Operating);
    if (phase.Refused() || !ProbeReader("[%.3d] no Responded !!"))
        return;
    AddMessage("Auto-Exposure ...");
    FReader->SetTarget(static_cast<int16_t>(edtMNO->Value()));
    FReader->AutoExposure();
    if (Closing())
        return;
    // Only a whole scan block in the answer to this request counts: an empty, short or corrupt
    // reply must not put zeros on the page for a later write to send.
    if (!FReader->Responded() || !FReader->FScanComplete) {
        AddMessage("False !!!");
        return;
    }
    AddMessage("Success !!!");
    if (PageActive()) {
        tabZEL02->Field(5)->setText(QString::number(FReader->ScanWord(2)));
        tabZEL02->Field(6)->setText(QString::number(FReader->ScanWord(6)));
    }
}

} // namespace zel
