/*
 * Collects traffic events in a queue, moves them to the table model in batches and shows them
 * through a filter by reader. Showing and hiding the window switches the source on and off through
 * FListen. Add() queues and starts one timer, Flush() empties the queue into the model, and the
 * view reads the model through FFilter. Saving walks the filtered rows, so a file holds the reader
 * chosen at that moment. The queue has no lock: Add() belongs on the widget's own thread.
 */
#include "ui/traffic/TrafficMonitor.h"

#include "files/PcapWriter.h"
#include "files/SaveFile.h"
#include "helpers/SafeText.h"
#include "ui/RecentPlaces.h"
#include "ui/traffic/LinkStatsPane.h"
#include "ui/traffic/TrafficModel.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zel {

namespace {

// One width per column, in the order of TrafficModel::Column. The last is only a starting value,
// as that section stretches to fill the table.
constexpr int kColumnWidths[TrafficModel::kColumns] = {70, 30, 50, 90, 50, 90, 300};
constexpr int kFramesShare = 3, kStatsShare = 2; // of the height, frames above statistics

// Rows of one reader, or all of them.
class ReaderFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void SetReader(int reader) {
        FReader = reader;
        invalidateFilter();
    }

protected:
    // The reader role does not depend on the column, so column 0 serves. Stray runs answer -1:
    // they show under 0, which accepts every row, and vanish once a reader from 1 to 255 is
    // chosen.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        return FReader == 0 ||
               sourceModel()->index(row, 0, parent).data(TrafficModel::kReaderRole).toInt() ==
                   FReader;
    }

private:
    int FReader = 0;
};

} // namespace

TrafficMonitor::TrafficMonitor(std::function<void(bool)> listen, QWidget* parent)
    : QWidget(parent, Qt::Window), FListen(std::move(listen)), FModel(new TrafficModel(this)),
      FFilter(new ReaderFilter(this)) {
    setObjectName("frmTraffic");
    setWindowTitle(tr("Traffic monitor"));
    // Its own size, unless the screen it opens on is smaller (a laptop at 150 %).
    const QScreen* on = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Room for the title bar is taken off the height first: with 1280 x 600 available the window
    // opens at 760 x 560.
    resize(
        QSize(kWidth, kHeight).boundedTo(on->availableGeometry().size() - QSize(0, kTitleBarPx)));
    FFilter->setSourceModel(FModel);

    tblTraffic = new QTableView(this);
    tblTraffic->setObjectName("tblTraffic");
    tblTraffic->setModel(FFilter);
    tblTraffic->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblTraffic->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblTraffic->setWordWrap(false);
    tblTraffic->setTextElideMode(Qt::ElideNone); // eliding lays out every long hex cell
    tblTraffic->verticalHeader()->hide();
    // Fixed sizes: measuring 10000 rows' contents would cost more than the rows themselves.
    tblTraffic->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tblTraffic->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // wide enough for the values, and never narrower than the heading in this font
    for (int c = 0; c < TrafficModel::kColumns; ++c)
        tblTraffic->setColumnWidth(
            c, std::max(kColumnWidths[c], tblTraffic->horizontalHeader()->sectionSizeHint(c)));
    tblTraffic->horizontalHeader()->setStretchLastSection(true);

    btnPause = new QPushButton(tr("Pause"), this);
    btnPause->setObjectName("btnPause");
    btnPause->setCheckable(true);
    auto* btnClear = new QPushButton(tr("Clear"), this);
    btnClear->setObjectName("btnClear");
    spnReader = new QSpinBox(this);
    spnReader->setObjectName("spnReader");
    spnReader->setRange(0, 255);
    // Qt shows this text in place of the range's minimum, so 0 reads as "all", matching what 0
    // means to ReaderFilter.
    spnReader->setSpecialValueText(tr("all"));
    auto* btnSaveAs = new QPushButton(tr("Save as\u2026"), this);
    btnSaveAs->setObjectName("btnSaveAs");

    auto* bar = new QHBoxLayout;
    bar->addWidget(btnPause);
    bar->addWidget(btnClear);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(tr("Reader:"), this));
    bar->addWidget(spnReader);
    bar->addStretch(1);
    bar->addWidget(btnSaveAs);
    FStats = new LinkStatsPane(this);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(tblTraffic);
    split->addWidget(FStats);
    split->setStretchFactor(0, kFramesShare);
    split->setStretchFactor(1, kStatsShare);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(split, 1);

    connect(btnPause, &QPushButton::toggled, this, &TrafficMonitor::SetPaused);
    connect(btnClear, &QPushButton::clicked, this, &TrafficMonitor::Clear);
    connect(spnReader, &QSpinBox::valueChanged, this, &TrafficMonitor::SetReaderFilter);
    connect(btnSaveAs, &QPushButton::clicked, this, &TrafficMonitor::SaveAsClick);
}

TrafficMonitor::~TrafficMonitor() = default;

void TrafficMonitor::SetStats(std::shared_ptr<commission::LinkStats> stats) {
    FStats->SetSource(std::move(stats));
}

void TrafficMonitor::showEvent(QShowEvent* event) {
    if (FListen)
        FListen(true);
    QWidget::showEvent(event);
}

void TrafficMonitor::hideEvent(QHideEvent* event) {
    if (FListen)
        FListen(false);
    QWidget::hideEvent(event);
}

// Events that arrive while paused are dropped, not kept for later; those queued before the pause
// still reach the table. FFlushQueued keeps a burst to a single timer, started by its first event.
void TrafficMonitor::Add(const TrafficEvent& event) {
    if (FPaused)
        return;
    FPending.push_back(event);
    if (FFlushQueued)
        return;
    FFlushQueued = true;
    QTimer::singleShot(kFlushMs, this, &TrafficMonitor::Flush);
}

void TrafficMonitor::Flush() {
    // Cleared before the empty check, or a flush that finds nothing, as after Clear(), would leave
    // Add() waiting for a timer that never comes.
    FFlushQueued = false;
    if (FPending.empty())
        return;
    const QScrollBar* bar = tblTraffic->verticalScrollBar();
    // Must be read before Append(), which changes the scroll range. An empty table counts as being
    // at the end, so following starts with the first rows.
    const bool atEnd = bar->value() == bar->maximum();
    FModel->Append(FPending);
    FPending.clear();
    if (atEnd) // follows the traffic unless the user has scrolled back
        tblTraffic->scrollToBottom();
}

void TrafficMonitor::Clear() {
    // Without this, events still queued would reappear in the emptied table at the next flush.
    FPending.clear();
    FModel->Clear();
}

void TrafficMonitor::SetPaused(bool paused) {
    FPaused = paused;
    // Keeps button and state in step when the call comes from code. setChecked() emits toggled,
    // which enters here again; by then the two agree and it goes no further.
    if (btnPause->isChecked() != paused)
        btnPause->setChecked(paused);
    btnPause->setText(paused ? tr("Resume") : tr("Pause"));
}

void TrafficMonitor::SetReaderFilter(int reader) {
    // The cast holds because the constructor creates FFilter as a ReaderFilter and nothing
    // replaces it. Setting the spin box below re-enters once with the same number.
    static_cast<ReaderFilter*>(FFilter)->SetReader(reader);
    if (spnReader->value() != reader)
        spnReader->setValue(reader);
}

int TrafficMonitor::ShownRows() const {
    return FFilter->rowCount();
}

QStringList TrafficMonitor::ShownRow(int row) const {
    QStringList cells;
    for (int c = 0; c < TrafficModel::kColumns; ++c)
        cells << FFilter->index(row, c).data().toString();
    return cells;
}

bool TrafficMonitor::SaveAs(const QString& path, QString* error) const {
    // The extension alone picks the format, in either case: "a.CSV" becomes CSV, any other name or
    // none a capture. The place is remembered only after a successful save.
    const bool saved =
        path.endsWith(".csv", Qt::CaseInsensitive) ? SaveCsv(path, error) : SavePcap(path, error);
    if (saved)
        RecentPlaces(FSettingsFile).UsedFile(FileKind::Capture, path);
    return saved;
}

bool TrafficMonitor::SaveCsv(const QString& path, QString* error) const {
    QStringList titles;
    // ColumnKey() rather than the model's headings, so the titles stay the same in every interface
    // language.
    for (int c = 0; c < TrafficModel::kColumns; ++c)
        titles << CsvField(TrafficModel::ColumnKey(c));
    QString csv = titles.join(',') + "\r\n";
    for (int row = 0; row < ShownRows(); ++row) {
        QStringList cells = ShownRow(row);
        for (QString& cell : cells)
            cell = CsvField(cell);
        csv += cells.join(',') + "\r\n";
    }
    // An empty string means success; the caller may pass a null error if the reason does not
    // matter.
    const QString why = commission::SaveFile(path, csv.toUtf8());
    if (error)
        *error = why;
    return why.isEmpty();
}

bool TrafficMonitor::SavePcap(const QString& path, QString* error) const {
    commission::PcapWriter writer(path);
    for (int row = 0; row < ShownRows(); ++row)
        writer.Write(FModel->Event(FFilter->mapToSource(FFilter->index(row, 0)).row()));
    // Success is judged only here, from the text Close() returns.
    const QString why = writer.Close();
    if (error)
        *error = why;
    return why.isEmpty();
}

void TrafficMonitor::SaveAsClick() {
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save traffic"),
        RecentPlaces(FSettingsFile).StartPath(FileKind::Capture, "zel-traffic.pcap"),
        tr("Capture files (*.pcap);;CSV files (*.csv);;All files (*)"));
    // An empty path means the dialog was cancelled, which is neither logged nor reported.
    if (path.isEmpty())
        return;
    QString error;
    if (SaveAs(path, &error))
        return;
    if (FLog)
        FLog(tr("Traffic not saved: ") + error);
    QMessageBox::warning(this, tr("Save traffic"), tr("The traffic could not be saved: ") + error);
}

} // namespace zel
