// Renumbering from the site view, on the bus the map shows: one reader onto a free number, and
// the guided assignment of numbers to readers that all arrive at the number they were shipped
// with.
#include "reader/AddressList.h"
#include "reader/BusWorker.h"
#include "records/Journal.h"
#include "records/JournalWrites.h"
#include "ui/BusMapWidget.h"
#include "ui/SiteModel.h"
#include "ui/SiteView.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace zel {

using namespace commission;

namespace {

// Three digits, padded with zeros: 7 gives "007", 255 stays as it is.
QString Num(int n) {
    return QString::asprintf("%03d", n);
}

} // namespace

void SiteView::RenumberClick() {
    const std::set<SiteKey> selected = SelectedReaders();
    if (selected.size() != 1 || selected.begin()->bus != MapBus())
        return;
    const int from = selected.begin()->number;
    int suggested = 1;
    // With readers at 1, 2 and 4 the suggestion is 3. The search stops at kLast without testing
    // it, so on a full bus the suggestion may be taken.
    while (suggested < BusMap::kLast && FModel->Reader(MapBus(), suggested))
        ++suggested;
    bool ok = false;
    const int to =
        QInputDialog::getInt(this, "Renumber", "New number for reader " + Num(from) + ":",
                             suggested, BusMap::kFirst, BusMap::kLast, 1, &ok);
    if (ok)
        StartRenumber(from, to);
}

// Settles what can be told without the bus, then hands the write to a worker through Run. True
// means it was started; the outcome comes later in the summary and the log.
bool SiteView::StartRenumber(int from, int to) {
    if (from == to) {
        Log("Renumbering refused: the reader is at " + Num(to) + " already");
        return false;
    }
    commission::Journal* journal = OpenJournal();
    if (!journal) {
        Log("Renumbering refused: there is no journal to record it in");
        return false;
    }
    // Made on the view's thread and copied into the job, so the worker needn't read the view's
    // fields. The journal goes in as a plain pointer and must outlive the job.
    const JournalEntry entry = NewEntry(JournalKind::Renumber);
    return Run("Renumber " + Num(from) + " to " + Num(to), {MapBus()},
               [this, from, to, journal, entry](ReaderBus& bus, const QString& label, RunControl&) {
                   bool recorded = false;
                   const RenumberOutcome r = RecordedRenumber(bus, *journal, entry, label, from, to,
                                                              ModelChoice::Both, recorded);
                   // Model, map and labels belong to the view's thread, so the outcome goes there
                   // as a copy. Only Renumbered changes the model and the map's selection; the
                   // other outcomes just say why.
                   Post([this, label, from, to, r] {
                       const QString why = r.error;
                       switch (r.status) {
                       case RenumberOutcome::Status::Renumbered:
                           FModel->Renumbered(label, from, to);
                           FMap->SetSelection({to});
                           FSummary->setText("Reader " + Num(from) + " renumbered to " + Num(to));
                           break;
                       case RenumberOutcome::Status::Occupied:
                       case RenumberOutcome::Status::Several:
                           FSummary->setText("Renumbering refused: " + why);
                           break;
                       case RenumberOutcome::Status::Failed:
                           FSummary->setText("Renumbering failed: " + why);
                           break;
                       }
                       Log(FSummary->text());
                   });
               });
}

// A reader at `shipped` goes to the first number of the list that no reader holds; a number
// some reader answers at after all is refused by the renumbering and the next one tried.
bool SiteView::StartAssignStep(int shipped, const std::vector<int>& numbers) {
    // The model knows only the readers found so far, so this is a first sieve. With `shipped` 1,
    // the list 1-5 and readers known at 2 and 3, the job gets 4 and 5, in that order.
    std::vector<int> free;
    for (int n : numbers)
        if (n != shipped && !FModel->Reader(MapBus(), n))
            free.push_back(n);
    if (free.empty()) {
        Log("Assign: every number of the list has a reader");
        return false;
    }
    commission::Journal* journal = OpenJournal();
    if (!journal) {
        Log("Assign refused: there is no journal to record it in");
        return false;
    }
    const JournalEntry entry = NewEntry(JournalKind::Assign);
    return Run("Assign from " + Num(shipped), {MapBus()},
               [this, shipped, free, journal, entry](ReaderBus& bus, const QString& label,
                                                     RunControl& run) {
                   // Probed once before any write, and the answer kept: its model and round-trip
                   // time fill the new row. If nothing answers, the step ends with nothing
                   // written.
                   const auto hit = bus.Probe(shipped, ModelChoice::Both);
                   if (!hit) {
                       Post([this, shipped] {
                           FSummary->setText("Assign: nothing answers at " + Num(shipped) +
                                             "; connect the next reader and press Next reader");
                           Log(FSummary->text());
                       });
                       return;
                   }
                   for (int to : free) {
                       // A stop takes effect between two numbers, not in the middle of a
                       // renumbering.
                       if (run.StopRequested())
                           return;
                       bool recorded = false;
                       const RenumberOutcome r = RecordedRenumber(
                           bus, *journal, entry, label, shipped, to, ModelChoice::Both, recorded);
                       if (r.status == RenumberOutcome::Status::Several) {
                           Post([this, why = r.error] {
                               FSummary->setText("Assign refused: " + why);
                               Log(FSummary->text());
                           });
                           return;
                       }
                       // Occupied is the one outcome that goes on to the next number. With 4 and 5
                       // free and a reader unknown to the model at 4, the first try is logged and
                       // 5 is tried.
                       if (r.status == RenumberOutcome::Status::Occupied) {
                           Post([this, why = r.error] { Log("Assign: " + why); });
                           continue;
                       }
                       // Renumbered and Failed both end the step here, so a failed renumbering
                       // isn't followed by a try at another number.
                       Post([this, label, shipped, to, r, hit = *hit] {
                           if (r.status == RenumberOutcome::Status::Renumbered) {
                               // The reader at `shipped` may have no row, since the probe above
                               // doesn't add one. So the old number is marked absent and the new
                               // one found with the probe's values, where StartRenumber moves a
                               // row.
                               FModel->Absent(label, shipped);
                               FModel->Found(label, to, hit.model, hit.rttMs);
                               FModel->SetStatus(label, to, "assigned");
                               FSummary->setText("Assign: the reader from " + Num(shipped) +
                                                 " is now " + Num(to) +
                                                 "; connect the next reader and press Next reader");
                           } else {
                               FSummary->setText("Assign: renumbering to " + Num(to) +
                                                 " failed: " + r.error);
                           }
                           Log(FSummary->text());
                       });
                       return;
                   }
                   // Reached only when each free number came back Occupied; the other ways out of
                   // the loop return.
                   Post([this] { Log("Assign: every free number of the list answered already"); });
               });
}

// The dialog isn't modal: show returns at once, and each press of Next reader runs one
// StartAssignStep while the dialog stays open.
void SiteView::AssignClick() {
    constexpr int kAssignTextChars = 60; // the status line's width, in characters
    auto* dialog = new QDialog(this);
    dialog->setObjectName("siteAssignDialog");
    dialog->setWindowTitle("Assign numbers");
    // Closing deletes the dialog and its child widgets. The connections below use it as receiver
    // or context, so Qt drops them then and no lambda touches a label that is gone.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* shipped = new QSpinBox(dialog);
    shipped->setObjectName("assignShipped");
    shipped->setRange(BusMap::kFirst, BusMap::kLast);
    shipped->setValue(1);
    auto* list = new QLineEdit("2-255", dialog);
    list->setObjectName("assignNumbers");
    auto* status = new QLabel("Connect one new reader at a time, then press Next reader.", dialog);
    status->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    QPushButton* next = buttons->addButton("Next reader", QDialogButtonBox::ActionRole);
    auto* form = new QFormLayout(dialog);
    // The dialog grows with what the status says (below): a step's summary is read whole.
    status->setMinimumWidth(status->fontMetrics().averageCharWidth() * kAssignTextChars);
    form->addRow("Shipped at:", shipped);
    form->addRow("Numbers to give:", list);
    form->addRow(status);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    connect(next, &QPushButton::clicked, dialog, [this, shipped, list, status] {
        QString error;
        const auto numbers = ParseAddressList(list->text(), error);
        if (!numbers) {
            status->setText(error);
            return;
        }
        // The job ends through queued calls, so workFinished can't arrive before this text is set.
        // A refused start leaves the status as it was.
        if (StartAssignStep(shipped->value(), *numbers))
            status->setText("Working\u2026");
    });
    // Emitted after any job of the view, so the status shows the latest summary even when the job
    // wasn't started from this dialog.
    connect(this, &SiteView::workFinished, dialog, [this, status] { status->setText(Summary()); });
    // Queued, so the size is worked out after the new text is in the label.
    connect(this, &SiteView::workFinished, dialog, &QWidget::adjustSize, Qt::QueuedConnection);
    dialog->show();
}

} // namespace zel
