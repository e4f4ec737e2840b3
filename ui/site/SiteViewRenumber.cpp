// Renumbering from the site view, on the bus the map shows: one reader onto a free number, and
// the guided assignment of numbers to readers that all arrive at the number they were shipped
// with. The engine runs both, recorded in the journal first.
#include "reader/AddressList.h"
#include "ui/site/BusMapWidget.h"
#include "ui/site/SiteModel.h"
#include "ui/site/SiteView.h"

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

QString Num(int n) {
    return QString::asprintf("%03d", n);
}

} // namespace

void SiteView::RenumberClick() {
    const std::set<SiteKey> selected = SelectedReaders();
    if (selected.size() != 1 || selected.begin()->bus != MapBus())
        return;
    const int from = selected.begin()->number;
    // The next number after it that no reader is known to hold, round from the top.
    int suggested = from;
    for (int step = 1; step < BusMap::kLast; ++step) {
        const int n = (from - 1 + step) % BusMap::kLast + 1;
        if (!FModel->Reader(MapBus(), n)) {
            suggested = n;
            break;
        }
    }
    bool ok = false;
    const int to =
        QInputDialog::getInt(this, tr("Renumber"), tr("New number for reader ") + Num(from) + ":",
                             suggested, BusMap::kFirst, BusMap::kLast, 1, &ok);
    if (ok)
        StartRenumber(from, to);
}

bool SiteView::StartRenumber(int from, int to) {
    if (from == to) {
        Log(tr("Renumbering refused: the reader is at %1 already").arg(Num(to)));
        return false;
    }
    const RenumberRequest request{from, to, ModelChoice::Both};
    const QString bus = MapBus();
    return Run(
        tr("Renumber ") + Num(from) + tr(" to ") + Num(to), {bus},
        [this, request, bus]() { return FEngine->Renumber(request, bus); },
        [this, from, to](const SiteOutcome& outcome) {
            const SiteEvent* e = outcome.readers.empty() ? nullptr : &outcome.readers.front();
            if (e && e->r.status == ReaderStatus::Renumbered) {
                FMap->SetSelection({to});
                FSummary->setText(tr("Reader ") + Num(from) + tr(" renumbered to ") + Num(to));
            } else if (e && e->r.status == ReaderStatus::Refused) {
                FSummary->setText(tr("Renumbering refused: ") + e->r.error);
            } else if (e && e->r.status == ReaderStatus::Absent) {
                FSummary->setText(tr("Renumbering failed: reader ") + Num(from) +
                                  tr(" does not answer"));
            } else {
                FSummary->setText(tr("Renumbering failed: ") +
                                  (e ? e->r.error : SummaryOf(tr("Renumber"), outcome)));
            }
            Log(FSummary->text());
        });
}

// A reader at `shipped` goes to the first number of the list that no reader answers at, by the
// rules zelctl assign follows: a number somebody answers at is passed over, several readers at
// `shipped` stop it before anything is sent.
bool SiteView::StartAssignStep(int shipped, const std::vector<int>& numbers) {
    AssignRequest request;
    request.shipped = shipped;
    for (int n : numbers)
        if (n != shipped)
            request.numbers.push_back(n);
    request.readers = 1;  // one reader per press of Next reader
    request.wait = false; // the operator connects it first
    if (request.numbers.empty()) {
        Log(tr("Assign: every number of the list has a reader"));
        return false;
    }
    const QString bus = MapBus();
    return Run(
        tr("Assign from ") + Num(shipped), {bus},
        [this, request, bus]() { return FEngine->Assign(request, bus); },
        [this, shipped](const SiteOutcome& outcome) {
            const SiteEvent* e = outcome.readers.empty() ? nullptr : &outcome.readers.back();
            if (!e)
                FSummary->setText(tr("Assign: nothing answers at ") + Num(shipped) +
                                  tr("; connect the next reader and press Next reader"));
            else if (e->r.status == ReaderStatus::Assigned)
                FSummary->setText(tr("Assign: the reader from ") + Num(shipped) + tr(" is now ") +
                                  Num(e->to) +
                                  tr("; connect the next reader and press Next reader"));
            else if (e->r.status == ReaderStatus::Refused)
                FSummary->setText(tr("Assign refused: ") + e->r.error);
            else
                FSummary->setText(tr("Assign: renumbering to ") + Num(e->to) + tr(" failed: ") +
                                  e->r.error);
            Log(FSummary->text());
        });
}

void SiteView::AssignClick() {
    if (FPlan) {
        AssignPlanClick();
        return;
    }
    constexpr int kAssignTextChars = 60; // the status line's width, in characters
    auto* dialog = new QDialog(this);
    dialog->setObjectName("siteAssignDialog");
    dialog->setWindowTitle(tr("Assign numbers"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* shipped = new QSpinBox(dialog);
    shipped->setObjectName("assignShipped");
    shipped->setRange(BusMap::kFirst, BusMap::kLast);
    shipped->setValue(1);
    auto* list = new QLineEdit("2-255", dialog);
    list->setObjectName("assignNumbers");
    auto* status =
        new QLabel(tr("Connect one new reader at a time, then press Next reader."), dialog);
    status->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    QPushButton* next = buttons->addButton(tr("Next reader"), QDialogButtonBox::ActionRole);
    auto* form = new QFormLayout(dialog);
    // The dialog grows with what the status says (below): a step's summary is read whole.
    status->setMinimumWidth(status->fontMetrics().averageCharWidth() * kAssignTextChars);
    form->addRow(tr("Shipped at:"), shipped);
    form->addRow(tr("Numbers to give:"), list);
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
        if (StartAssignStep(shipped->value(), *numbers))
            status->setText(tr("Working\u2026"));
    });
    connect(this, &SiteView::workFinished, dialog, [this, status] { status->setText(Summary()); });
    connect(this, &SiteView::workFinished, dialog, &QWidget::adjustSize, Qt::QueuedConnection);
    dialog->show();
}

} // namespace zel
