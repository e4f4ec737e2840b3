// The handlers that talk to readers: search, read, write, renumber and auto exposure.
#include "engine/SiteJobs.h"
#include "protocol/TZEL.h"
#include "reader/ReaderSession.h"
#include "reports/Report.h"
#include "ui/main/ParamPage.h"
#include "ui/main/ReaderPanel.h"
#include "ui/main/SearchProgress.h"
#include "ui/main/TfrmMain.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QMessageBox>

#include <utility>

namespace zel {

namespace {

using commission::Model;
using commission::ModelChoice;
using Answer = commission::ReaderSession::Answer;

// cbxModel's items are the model groups in their order; no item chosen probes with 49.
ModelChoice ChoiceOf(int item) {
    return item == static_cast<int>(Model::T) ? ModelChoice::T : ModelChoice::Std;
}

// What a reader listens with: a change may leave it deaf to this line.
constexpr const char* kLineSettings[] = {"COMM_SPEED", "USING_CHECKSUM"};

// `format`'s %1 is the reader's number, three digits as the window writes it.
QString ReaderLine(const QString& format, int number) {
    return format.arg(number, 3, 10, QChar('0'));
}

} // namespace

// The probe step that opens every reader operation: false, after logging `failure` with the
// reader's number, when it does not answer; false without a word while the window closes.
bool TfrmMain::ProbeReader(const QString& failure) {
    const bool responded = ProbeAs(Panel2->Reader(), true);
    if (Closing())
        return false;
    if (!responded)
        ReportFailure(ReaderLine(failure, Panel2->Reader()));
    return responded;
}

// The selected model's probe of `number`: with `strict`, true for a valid answer (the probe
// step's rule); without, for any reply in time.
bool TfrmMain::ProbeAs(int number, bool strict) {
    const bool replied = FSession->Probe(number, ChoiceOf(Panel2->SelectedModel())).has_value();
    return strict ? FSession->LastAnswer() == Answer::Valid : replied;
}

// The model group whose probe number n answers, or -1 when neither does.
int TfrmMain::ProbeModel(int number) {
    if (FSession->Probe(number, ModelChoice::T))
        return static_cast<int>(Model::T);
    if (!LinkDown().isEmpty()) // the second probe could only try to reconnect
        return ReaderPanel::kNoModel;
    if (FSession->Probe(number, ModelChoice::Std))
        return static_cast<int>(Model::Std);
    return ReaderPanel::kNoModel;
}

void TfrmMain::SearchMachClick() {
    const PhaseScope phase(*this, Phase::Operating);
    if (phase.Refused())
        return;
    const int first = Panel1->SearchFirst();
    const int last = Panel1->SearchLast();
    if (last < first)
        return;
    FStopRequest = false;
    FFound = false;
    FSearchProgress->Start(first, last);
    // Gone when the search ends, however it ends.
    const std::unique_ptr<SearchProgress, void (*)(SearchProgress*)> shown(
        FSearchProgress, [](SearchProgress* p) { p->Finish(); });
    const commission::LinkSnapshot before = FSession->Stats().Snapshot();
    std::set<int> probed;
    int n = first;
    int model = ReaderPanel::kNoModel;
    for (; n <= last; ++n) {
        FSearchProgress->Probing(n, 0);
        probed.insert(n);
        model = ProbeModel(n);
        if (Closing())
            return;
        if (model >= 0) {
            FFound = true;
            break;
        }
        if (FStopRequest)
            return;
        if (const QString down = LinkDown(); !down.isEmpty()) {
            AddMessage(
                tr("Link down: %1, search stopped at [%2]").arg(down).arg(n, 3, 10, QChar('0')));
            return;
        }
    }
    if (!FFound) {
        AddMessage(tr("Reader not Found !!"));
        LogNoReply(before, probed);
        return;
    }
    Panel2->SetReader(n);
    Panel2->SelectModel(model);
    Panel2->setEnabled(true);
    AddMessage(tr("Find %1 [%2] !!").arg(Panel2->ModelText(model)).arg(n, 3, 10, QChar('0')));
}

// After a search that found nobody: bytes that came and were no reply point at the line, not
// at the readers (a converter at another speed, or its RFC 2217 port given as host,port).
void TfrmMain::LogNoReply(const commission::LinkSnapshot& before, const std::set<int>& probed) {
    const commission::NoReply seen =
        commission::NoRepliesAmong(before, FSession->Stats().Snapshot(), probed, {});
    // Telnet negotiation names the fix itself; the garbled replies behind it are the symptom.
    if (FReader->FActive && FReader->FActive->TelnetHeard())
        AddMessage(commission::TelnetText(Panel1->Address()));
    if (seen.bytes > 0)
        AddMessage(commission::NoReplyText(seen, tr("Line check\u2026 in the site view")));
}

void TfrmMain::btnStopClick() {
    FStopRequest = true;
}

bool TfrmMain::ReadBlock(int reader, bool quiet) {
    if (!quiet)
        AddMessage(tr("Read ZEL Parameter..."));
    const bool read = FSession->Read(reader).ok;
    ForgetBlock();
    if (Closing())
        return false;
    if (FSession->LastAnswer() == Answer::None) {
        ReportFailure(tr("False !!!"));
        return false;
    }
    // A refused reply (checksum, size) leaves no block of the layout either.
    if (!read) {
        AddMessage(tr("ZEL Type Error"));
        return false;
    }
    FBlockReader = reader;
    FBlockSerial = FReader->ParamsSerial();
    FBlockDrops = LinkDrops();
    return true;
}

bool TfrmMain::BlockHeldFor(int reader) const {
    return FBlockReader == reader && FBlockSerial == FReader->ParamsSerial() &&
           FBlockDrops == LinkDrops();
}

void TfrmMain::NotePageRead(int reader) {
    FPageRead = commission::PageRead{FConnection, reader, FReader->FParams, FRecords.Mark()};
}

bool TfrmMain::ConfirmUnchanged(int reader) {
    if (!FPageRead || FPageRead->reader != reader || FPageRead->connection != FConnection)
        return true;
    const QString changed =
        FRecords.ChangedSince(*FPageRead, FReader->FParams, FAdvanced, SitePort());
    if (changed.isEmpty())
        return true;
    const QString line = ReaderLine(tr("[%1] changed since the page was read: "), reader) + changed;
    AddMessage(line);
    const auto answer = QMessageBox::question(this, tr("Write Parameter"),
                                              tr("%1.\n\nWrite the page over it?").arg(line),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes && !Closing(); // closed meanwhile: nothing is sent
}

void TfrmMain::btnReadClick() {
    const PhaseScope phase(*this, Phase::Operating);
    if (phase.Refused() || !ProbeReader(tr("[%1] no Responded !!")))
        return;
    if (!ReadBlock(Panel2->Reader()))
        return;
    NotePageRead(Panel2->Reader());
    LoadPage();
    tabZEL02->SetSource(Panel2->Reader());
    tabZEL02->MarkWritten();
    AddMessage(tr("Read Parameter Completed"));
}

// Every field must hold a whole number, and every field the write takes from the page one in its
// setting's range; the first that does not stops the write, named with its range.
bool TfrmMain::CheckPageFields() {
    const ParamPage::FieldList& fields = tabZEL02->Fields();
    for (int i = 1; i <= ParamPage::kFields; ++i) {
        QLineEdit* field = fields[static_cast<size_t>(i - 1)];
        const bool sent = FAdvanced || !kParamSpecs[i - 1].advanced;
        const QString problem = ParamPage::Problem(i, field->text(), sent);
        if (problem.isEmpty())
            continue;
        AddMessage(tr("Invalid Number"));
        AddMessage(problem);
        if (field->isEnabled())
            field->setFocus();
        return false;
    }
    return true;
}

// A write that changes how the reader listens on the line asks first: true to go on.
bool TfrmMain::ConfirmLineSettings() {
    QStringList changes;
    for (const char* name : kLineSettings) {
        const ParamSpec& param = *FindParam(name);
        const uint16_t have = FReader->ParamWord(param.offset);
        const QString want = tabZEL02->Field(param)->text();
        if (want.toUInt() != have)
            changes << tr("%1 from %2 to %3").arg(name).arg(have).arg(want);
    }
    if (changes.isEmpty())
        return true;
    const QString text = tr("This write changes %1.\n\nAfterwards the reader may no longer answer "
                            "on this line (at 9600 "
                            "baud, or without checksums). Write it?")
                             .arg(changes.join(tr(" and ")));
    const auto answer = QMessageBox::question(this, tr("Write Parameter"), text,
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes && !Closing(); // closed meanwhile: nothing is sent
}

void TfrmMain::btnWriteClick() {
    const PhaseScope phase(*this, Phase::Operating);
    if (phase.Refused() || !ProbeReader(tr("[%1] no Responded !!")))
        return;
    AddMessage(tr("Write ZEL Parameter"));
    if (PageActive() && !CheckPageFields())
        return;
    // The words the page does not show (and, with advanced mode off, the advanced ones) go back
    // as this reader holds them: without its block in hand, read it first.
    // A block in hand is read again all the same, quietly: another run may have written the
    // reader since.
    const int reader = Panel2->Reader();
    if (!BlockHeldFor(reader)) {
        if (!ReadBlock(reader))
            return;
        if (!FAdvanced)
            tabZEL02->LoadAdvanced(*FReader);
        AddMessage(tr("Read Parameter Completed"));
    } else if (!ReadBlock(reader, true)) {
        return;
    }
    const commission::Block held = FReader->FParams; // as the reader holds it, for the journal
    if (PageActive() && !ConfirmUnchanged(reader)) {
        if (!Closing())
            AddMessage(tr("Write cancelled: nothing sent"));
        return;
    }
    if (PageActive()) {
        if (FAdvanced && !ConfirmLineSettings()) {
            if (!Closing())
                AddMessage(tr("Write cancelled: nothing sent"));
            return;
        }
        StorePage();
        AddMessage(tr("Write Parameter Completed"));
    }
    // The site journal holds every write before it is sent: no record, no write.
    const std::optional<int64_t> recorded = RecordWrite(reader, held, FReader->FParams);
    if (!recorded)
        return;
    const int64_t entry = *recorded;
    // To the reader whose block this is, whatever edtMNO says by now.
    const bool confirmed = FSession->SendWrite(reader, FReader->FParams).isEmpty();
    if (Closing())
        return;
    if (confirmed) {
        AddMessage(tr("Write Parameter !!"));
        VerifyWrite(reader, FReader->FParams, entry);
        return;
    }
    FinishWrite(entry, reader, {});
    ForgetBlock(); // the block sent may or may not be what the reader holds now
    ReportFailure(FSession->LastAnswer() == Answer::None ? tr("Time Out!!")
                                                         : tr("Write Parameter Failed !!"));
}

// The reader is read back after a confirmed write: "Verified", or each setting it holds other
// than it was sent. What it holds then is the block the window keeps for it.
void TfrmMain::VerifyWrite(int reader, commission::Block sent, int64_t entry) {
    const commission::WriteOutcome back = FSession->ReadBack(reader, sent);
    FinishWrite(entry, reader, back);
    if (Closing())
        return;
    if (back.status == commission::WriteOutcome::Status::Failed) {
        ForgetBlock();
        ReportFailure(tr("Read back failed: %1").arg(back.error));
        return;
    }
    FBlockReader = reader;
    FBlockSerial = FReader->ParamsSerial();
    FBlockDrops = LinkDrops();
    if (PageActive()) // the page was written: what it holds now, this write's entry included
        NotePageRead(reader);
    if (back.status == commission::WriteOutcome::Status::Written) {
        tabZEL02->SetSource(reader);
        tabZEL02->MarkWritten(); // a read-back that differs leaves the marks: the reader differs
        AddMessage(tr("Verified"));
        return;
    }
    AddMessage(tr("Read back: %1").arg(back.differences.join(", ")));
}

void TfrmMain::btnFPSClick() {
    const PhaseScope phase(*this, Phase::Operating);
    if (phase.Refused() || !ProbeReader(tr("[%1] no Responded !!")))
        return;
    AddMessage(tr("Auto-Exposure ..."));
    // Only a whole scan block in the answer to this request counts: an empty, short or corrupt
    // reply must not put zeros on the page for a later write to send.
    const commission::ExposureOutcome scan = FSession->AutoExposure(Panel2->Reader());
    if (Closing())
        return;
    if (!scan.ok) {
        ReportFailure(tr("False !!!"));
        return;
    }
    AddMessage(tr("Success !!!"));
    if (!PageActive())
        return;
    // A result outside its range goes onto the page as it came: a write refuses it, naming it.
    for (const auto& [field, value] : {std::pair{5, scan.brightness}, std::pair{6, scan.gain}}) {
        const QString text = QString::number(value);
        tabZEL02->Field(field)->setText(text);
        if (const QString problem = ParamPage::Problem(field, text, true); !problem.isEmpty())
            AddMessage(problem);
    }
}

} // namespace zel

namespace zel {

std::optional<int64_t> TfrmMain::RecordWrite(int reader, const commission::Block& before,
                                             const commission::Block& sent) {
    QString why;
    const int64_t entry =
        FRecords.Record(SitePort(), reader, Panel2->ChosenModel(), before, sent, FAdvanced, why);
    if (entry != 0)
        return entry;
    const auto answer = QMessageBox::question(
        this, tr("Write Parameter"),
        tr("the site journal cannot record this write: write without a record?\n\n%1").arg(why),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes || Closing()) {
        if (!Closing())
            AddMessage(tr("Write refused: %1; nothing sent").arg(why));
        return std::nullopt;
    }
    AddMessage(tr("Writing without a record: %1").arg(why));
    return 0;
}

void TfrmMain::FinishWrite(int64_t entry, int reader, const commission::WriteOutcome& back) {
    if (const QString why = FRecords.Finish(entry, SitePort(), reader, back); !why.isEmpty())
        AddMessage(tr("The journal did not take the write's outcome: %1").arg(why));
}

} // namespace zel
