// Renumbering from "Setting": a reader moves only onto a number nobody answers at, and only an
// answer at the new number with none left at the old one confirms the move.
#include "protocol/TZEL.h"
#include "reader/ReaderSession.h"
#include "ui/main/Lamp.h"
#include "ui/main/ParamPage.h"
#include "ui/main/ReaderPanel.h"
#include "ui/main/TfrmMain.h"

namespace zel {

namespace {

// `format`'s %1 is the reader's number, three digits as the window writes it.
QString ReaderLine(const QString& format, int number) {
    return format.arg(number, 3, 10, QChar('0'));
}

} // namespace

void TfrmMain::btSetRMNoClick() {
    const PhaseScope phase(*this, Phase::Operating);
    if (phase.Refused() || SameNumber() || !ProbeReader(tr("[%1] No Responded!!")))
        return;
    AddMessage(QString::asprintf("[%.3d] ==> [%.3d]", Panel2->Reader(), Panel2->NewNumber()));
    const int from = Panel2->Reader();
    const int to = Panel2->NewNumber();
    if (SameNumber() || !NumberFree(to))
        return;
    // No record, no renumbering: the journal is what undo and the site view go by.
    QString why;
    const int64_t entry = FRecords.RecordRenumber(SitePort(), from, to, Panel2->ChosenModel(), why);
    if (entry == 0) {
        AddMessage(tr("Setting refused: %1; nothing sent").arg(why));
        return;
    }
    // Any valid reply acknowledges, whatever its result byte: the probes that follow tell
    // whether the reader moved.
    FSession->SendRenumber(from, to);
    if (Closing()) {
        FinishRenumber(entry, from, false);
        return;
    }
    if (FSession->LastAnswer() != commission::ReaderSession::Answer::Valid) {
        FinishRenumber(entry, from, false);
        ReportFailure(ReaderLine(tr("[%1] Setting Failed!!"), from));
        return;
    }
    FinishRenumber(entry, from, ConfirmRenumbering(from, to));
}

void TfrmMain::FinishRenumber(int64_t entry, int from, bool confirmed) {
    if (const QString why = FRecords.FinishRenumber(entry, SitePort(), from, confirmed);
        !why.isEmpty() && !Closing())
        AddMessage(tr("The journal did not take the renumbering's outcome: %1").arg(why));
}

// A renumbering onto the number the reader has is refused before anything is sent.
bool TfrmMain::SameNumber() {
    if (Panel2->Reader() != Panel2->NewNumber())
        return false;
    AddMessage(ReaderLine(tr("[%1] is its number already: not renumbered"), Panel2->Reader()));
    return true;
}

// Nothing may answer at `number`, to either probe: a second reader there would share it.
// False, after saying why, when something does or the link is down.
bool TfrmMain::NumberFree(int number) {
    const bool taken = FSession->AnyAnswers(number);
    if (Closing() || ReportLinkDown())
        return false;
    if (taken)
        AddMessage(ReaderLine(tr("[%1] already answers: not renumbered"), number));
    return !taken;
}

// The reader acknowledged: it must now answer at `to` and no longer at `from`. edtMNO names
// where it answered; what was not confirmed is said after the acknowledgement's line. True when
// the move is confirmed.
bool TfrmMain::ConfirmRenumbering(int from, int to) {
    const bool atNew = ProbeAs(to, true);
    const bool atOld = !Closing() && LinkDown().isEmpty() && ProbeAs(from, false);
    if (Closing())
        return false;
    const bool confirmed = atNew && !atOld;
    if (confirmed && tabZEL02->Source() == from)
        tabZEL02->SetSource(to);
    if (confirmed && FBlockReader == from)
        FBlockReader = to; // the same reader under its new number
    else
        ForgetBlock();
    if (atNew)
        Panel2->SetReader(to);
    if (Panel2->TxLamp()->Color() == kLampYellow)
        Panel2->TxLamp()->SetColor(kLampOlive);
    Panel2->RxLamp()->SetColor(kLampGreen);
    AddMessage(tr("Setting Completed!!"));
    if (confirmed || ReportLinkDown())
        return confirmed;
    if (!atNew)
        AddMessage(ReaderLine(tr("[%1] does not answer: renumbering not confirmed"), to));
    if (atOld)
        AddMessage(ReaderLine(tr("[%1] still answers: renumbering not confirmed"), from));
    return false;
}

} // namespace zel
