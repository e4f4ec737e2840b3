// The site view's health check: the selected readers probed round by round on every bus at once,
// their links judged by the engine; the verdicts in the log, in the health pane, in the table's
// Link column and on the map in link-quality colours.
#include "helpers/SafeText.h"
#include "reader/AddressList.h"
#include "reports/HealthRecord.h"
#include "ui/site/BusMapWidget.h"
#include "ui/site/SiteModel.h"
#include "ui/site/SiteView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

namespace zel {

using namespace commission;

namespace {

constexpr int kMaxRounds = 1000;
// Numbers nobody answers at cost the protocol's limit each, every round.
constexpr size_t kAbsentHealthMaxNumbers = 20;

} // namespace

void SiteView::ShowMapMode() {
    const QString bus = MapBus();
    if (FMapMode && FMapMode->currentIndex() == 1) {
        FLinkMap = FEngine->State().LinkMap(bus);
        FMap->SetMap(&FLinkMap);
    } else {
        FMap->SetMap(&FModel->Map(bus));
    }
    FMap->update();
}

bool SiteView::StartHealth(int rounds, bool read) {
    std::set<SiteKey> chosen = SelectedReaders();
    if (chosen.empty())
        for (const SiteReader& r : FModel->Readers())
            chosen.insert(r.Key());
    HealthRequest request;
    request.rounds = rounds;
    request.read = read;
    QStringList buses;
    for (const SiteKey& k : chosen) {
        request.perBus[k.bus].push_back(k.number);
        if (!buses.contains(k.bus))
            buses << k.bus;
    }
    // A bus where the scan found nobody is checked at the Numbers field's few numbers: what
    // comes in their turns tells a line at another speed from readers without power.
    if (chosen.empty()) {
        QString error;
        const auto numbers = ParseAddressList(FNumbers->text().trimmed(), error);
        if (!numbers || numbers->empty() || numbers->size() > kAbsentHealthMaxNumbers ||
            FEngine->Buses().Labels().isEmpty()) {
            Log(QStringLiteral("Health refused: scan first, then select the readers to check (or "
                               "give at most %1 numbers to check where nobody was found)")
                    .arg(kAbsentHealthMaxNumbers));
            return false;
        }
        request.numbers = *numbers;
        buses = FEngine->Buses().Labels();
    }
    return Run(
        tr("Health"), buses, [this, request]() { return FEngine->Health(request); },
        [this](const SiteOutcome& outcome) {
            QStringList verdicts;
            for (const BusHealth& h : outcome.health)
                verdicts << h.bus + " " + VerdictName(h.verdict);
            FSummary->setText(tr("Health: ") +
                              (verdicts.isEmpty() ? tr("nothing checked") : verdicts.join(", ")) +
                              (outcome.stopped ? tr(" (stopped)") : QString()));
            Log(FSummary->text());
            ShowHealth();
            FPanes->setCurrentWidget(FHealthPane);
        });
}

// Each bus as its check ends: the bus's verdict with its findings, and every reader that is not
// good with its advice.
void SiteView::Health(const BusHealth& health) {
    Log(tr("Health of ") + BusVerdictText(health));
    for (const ReaderHealth& r : health.readers)
        if (r.verdict != Verdict::Good)
            Log(QString::asprintf("  reader %03d: ", r.reader) + VerdictName(r.verdict) + ": " +
                r.advice);
    ShowHealth();
}

// The last check of every bus, a row per reader.
void SiteView::ShowHealth() {
    const QStringList columns = QStringList{tr("Bus")} + HealthColumns();
    FHealthPane->setColumnCount(static_cast<int>(columns.size()));
    FHealthPane->setHorizontalHeaderLabels(columns);
    FHealthPane->setRowCount(0);
    for (const BusHealth& h : FEngine->State().Healths(Buses()))
        for (const ReaderHealth& r : h.readers) {
            const int row = FHealthPane->rowCount();
            FHealthPane->insertRow(row);
            const QStringList cells = QStringList{h.bus} + HealthCells(r);
            for (int c = 0; c < cells.size(); ++c) {
                auto* item = new QTableWidgetItem(VisibleText(cells[c]));
                item->setToolTip(VisibleText(cells[c]));
                FHealthPane->setItem(row, c, item);
            }
        }
    FHealthPane->resizeColumnsToContents();
    ShowMapMode();
}

void SiteView::HealthClick() {
    auto* dialog = new QDialog(this);
    dialog->setObjectName("siteHealthDialog");
    dialog->setWindowTitle(tr("Health check"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* rounds = new QSpinBox(dialog);
    rounds->setObjectName("healthRounds");
    rounds->setRange(1, kMaxRounds);
    rounds->setValue(kDefaultHealthRounds);
    auto* read = new QCheckBox(tr("Read the parameter block too (finds marginal lines)"), dialog);
    read->setObjectName("healthRead");
    const size_t count =
        SelectedReaders().empty() ? FModel->Readers().size() : SelectedReaders().size();
    auto* what =
        new QLabel(tr("Probes %1 reader(s) round by round on every bus at once and judges each "
                      "link: losses, checksums, round trips, several readers at one number.")
                       .arg(count),
                   dialog);
    what->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    auto* form = new QFormLayout(dialog);
    form->addRow(what);
    form->addRow(tr("Rounds:"), rounds);
    form->addRow(read);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, dialog, [this, dialog, rounds, read] {
        dialog->accept();
        StartHealth(rounds->value(), read->isChecked());
    });
    dialog->open();
}

} // namespace zel
