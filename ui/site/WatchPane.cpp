/*
 * Shows a running link watch as a table of counters with a plot for one reader. Each tick handed
 * to Take carries one bus's round: it replaces that bus's entry in FLast, from which the table is
 * drawn, and adds to each reader's history in FRounds, from which the plot is drawn. The table's
 * current row links the two, as its bus and reader cells give the key to the history. Begin must
 * come before a new watch's first tick, or old rounds would mix with new ones. The pane does no
 * probing itself: pressing Stop only emits a signal, and SetRunning sets which controls are live.
 */
#include "ui/site/WatchPane.h"

#include "helpers/SafeText.h"
#include "ui/site/LinkPlot.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zel {

using namespace commission;

namespace {

// The headings must stay in the same order as the values Cells returns, as the two are matched by
// position only. The macro just marks the strings for translation; the constructor calls tr on
// them.
const char* const kColumns[] = {QT_TRANSLATE_NOOP("zel::WatchPane", "Bus"),
                                QT_TRANSLATE_NOOP("zel::WatchPane", "Reader"),
                                QT_TRANSLATE_NOOP("zel::WatchPane", "Sent"),
                                QT_TRANSLATE_NOOP("zel::WatchPane", "Answered"),
                                QT_TRANSLATE_NOOP("zel::WatchPane", "Lost %"),
                                QT_TRANSLATE_NOOP("zel::WatchPane", "95 % margin"),
                                QT_TRANSLATE_NOOP("zel::WatchPane", "Bad sums"),
                                QT_TRANSLATE_NOOP("zel::WatchPane", "Garbled"),
                                QT_TRANSLATE_NOOP("zel::WatchPane", "RTT last"),
                                QT_TRANSLATE_NOOP("zel::WatchPane", "RTT median"),
                                QT_TRANSLATE_NOOP("zel::WatchPane", "RTT max")};
// ShowPlot reads these two cells back to find a reader's history, so they must follow the columns
// if those are moved.
constexpr int kBusColumn = 0, kReaderColumn = 1;

QString Ms(double ms) {
    return QString::number(ms, 'f', 1) + WatchPane::tr(" ms");
}

// Until a round trip has been measured, the median and maximum show a dash, so that no one takes a
// 0 for a real time. The last round trip is optional by itself: a reader with a good median still
// reads "lost" when its latest probe got no answer.
QStringList Cells(const QString& bus, const WatchReader& r) {
    const LossMargin m = r.Margin();
    const bool any = r.rtt.count > 0;
    return {bus,
            QString::number(r.reader),
            QString::number(r.sent),
            QString::number(r.answered),
            QString::number(r.LostPct(), 'f', 1),
            QStringLiteral("%1\u2013%2 %").arg(m.lowPct, 0, 'f', 1).arg(m.highPct, 0, 'f', 1),
            QString::number(r.badChecksum),
            QString::number(r.garbled),
            r.lastRttMs ? Ms(*r.lastRttMs) : QStringLiteral("lost"),
            any ? Ms(r.rtt.medianMs) : QStringLiteral("\u2013"),
            any ? Ms(r.rtt.maxMs) : QStringLiteral("\u2013")};
}

} // namespace

WatchPane::WatchPane(QWidget* parent) : QWidget(parent) {
    FState = new QLabel(tr("Select readers and press Watch: each is probed once a round until "
                           "stopped. Move a cable and see the effect."),
                        this);
    FState->setObjectName("watchState");
    FState->setWordWrap(true);
    FInterval = new QSpinBox(this);
    FInterval->setObjectName("watchInterval");
    FInterval->setRange(static_cast<int>(kMinWatchIntervalMs),
                        static_cast<int>(kMaxWatchIntervalMs));
    FInterval->setSingleStep(100);
    FInterval->setValue(static_cast<int>(kDefaultWatchIntervalMs));
    FInterval->setSuffix(tr(" ms"));
    FInterval->setToolTip(tr("A round every so often: each reader watched is probed once a round"));
    FStop = new QPushButton(tr("&Stop watching"), this);
    FStop->setObjectName("watchStop");
    FStop->setToolTip(tr("End the watch after the probe in progress (Alt+S; Esc stops any job)"));
    FStop->setEnabled(false);
    // The click is passed on as the pane's own signal. The button stays enabled until the owner
    // calls SetRunning(false), since the probe in progress still has to end.
    connect(FStop, &QPushButton::clicked, this, &WatchPane::stopRequested);
    FTable = new QTableWidget(0, static_cast<int>(std::size(kColumns)), this);
    FTable->setObjectName("watchTable");
    QStringList headings;
    for (const char* c : kColumns)
        headings << tr(c);
    FTable->setHorizontalHeaderLabels(headings);
    FTable->verticalHeader()->hide();
    FTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FTable->verticalHeader()->setDefaultSectionSize(FTable->fontMetrics().height() + 6);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTable->setSelectionMode(QAbstractItemView::SingleSelection);
    FTable->setWordWrap(false);
    FTable->setTabKeyNavigation(false);
    // Choosing another row redraws the plot from the stored rounds at once, so it also works after
    // the watch has stopped.
    connect(FTable, &QTableWidget::itemSelectionChanged, this, [this] { ShowPlot(); });
    FPlot = new LinkPlot(this);
    FPlot->setObjectName("watchPlot");
    FPlot->SetLossCaption(QStringLiteral("lost %, last %1 rounds").arg(kLossWindow));
    auto* head = new QHBoxLayout;
    head->addWidget(FState, 1);
    auto* every = new QLabel(tr("&Every:"), this);
    // The buddy makes Alt+E in the label move the focus to the interval box.
    every->setBuddy(FInterval);
    head->addWidget(every);
    head->addWidget(FInterval);
    head->addWidget(FStop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(head);
    // The installer may give the plot more room.
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(FTable);
    split->addWidget(FPlot);
    split->setChildrenCollapsible(false);
    layout->addWidget(split, 1);
}

uint32_t WatchPane::IntervalMs() const {
    return static_cast<uint32_t>(FInterval->value());
}

// Both stores go together with the widgets drawn from them. The table and plot would otherwise
// show the last watch's readers until the first tick came.
void WatchPane::Begin() {
    FLast.clear();
    FRounds.clear();
    FTable->setRowCount(0);
    FPlot->SetPoints({}, {});
    FState->setText(tr("Watching: the first round is on its way"));
}

void WatchPane::SetRunning(bool running) {
    FStop->setEnabled(running);
    // The interval is read once, when the watch is requested, so the box is locked while it runs:
    // a change then would have no effect.
    FInterval->setEnabled(!running);
    if (!running && !FLast.empty()) {
        int rounds = 0;
        for (const WatchTick& t : FLast)
            rounds = std::max(rounds, t.round);
        FState->setText(QStringLiteral("Stopped after %1 round(s)").arg(rounds));
    }
}

std::vector<WatchTick> WatchPane::Last() const {
    return FLast;
}

// FLast keeps one entry per bus, in the order the buses first reported. Replacing in place keeps
// that order, so a bus's rows do not jump about from round to round.
void WatchPane::Take(const WatchTick& tick) {
    const auto at = std::find_if(FLast.begin(), FLast.end(),
                                 [&](const WatchTick& t) { return t.bus == tick.bus; });
    if (at != FLast.end())
        *at = tick;
    else
        FLast.push_back(tick);
    for (const WatchReader& r : tick.readers) {
        // The key holds the bus as well as the number, since readers on two buses may share a
        // number. The first round of a reader creates its history.
        std::vector<WatchReader>& rounds = FRounds[{tick.bus, r.reader}];
        rounds.push_back(r);
        // One round is added at a time, so dropping the oldest once is enough to hold the history
        // at 600.
        if (rounds.size() > kPlotRounds)
            rounds.erase(rounds.begin());
    }
    // The reader count covers all buses heard from so far, while the round and the seconds are
    // those of the bus that has just reported.
    int readers = 0;
    for (const WatchTick& t : FLast)
        readers += static_cast<int>(t.readers.size());
    FState->setText(QStringLiteral("Watching %1 reader(s): round %2, %3 s")
                        .arg(readers)
                        .arg(tick.round)
                        .arg(tick.elapsedS, 0, 'f', 1));
    ShowTable();
    ShowPlot();
}

void WatchPane::ShowTable() {
    int rows = 0;
    for (const WatchTick& t : FLast)
        rows += static_cast<int>(t.readers.size());
    // The current row is noted before the rows change. It is -1 after Begin, and row 0 is then
    // selected below so that the plot has a reader to show; otherwise the user's choice is left
    // alone.
    const int selected = FTable->currentRow();
    FTable->setRowCount(rows);
    int row = 0;
    for (const WatchTick& t : FLast)
        for (const WatchReader& r : t.readers) {
            const QStringList cells = Cells(t.bus, r);
            for (int c = 0; c < cells.size(); ++c) {
                // Existing items are reused and only their text changes, so the selection lasts
                // from one round to the next.
                QTableWidgetItem* item = FTable->item(row, c);
                if (!item) {
                    item = new QTableWidgetItem;
                    FTable->setItem(row, c, item);
                }
                item->setText(VisibleText(cells[c]));
            }
            ++row;
        }
    if (selected < 0 && rows > 0)
        FTable->selectRow(0);
    FTable->resizeColumnsToContents();
}

// The chosen reader's rounds: its loss over the last kLossWindow rounds, and each round trip.
void WatchPane::ShowPlot() {
    // With no current row the first is used. In an empty table item() returns null, and the plot
    // is left as it is.
    const int row = std::max(0, FTable->currentRow());
    const QTableWidgetItem* bus = FTable->item(row, kBusColumn);
    const QTableWidgetItem* reader = FTable->item(row, kReaderColumn);
    if (!bus || !reader)
        return;
    const auto found = FRounds.find({bus->text(), reader->text().toInt()});
    if (found == FRounds.end())
        return;
    const std::vector<WatchReader>& rounds = found->second;
    std::vector<LinkPoint> points;
    for (size_t i = 0; i < rounds.size(); ++i) {
        const WatchReader& now = rounds[i];
        // The counters run from the start of the watch, so a window's loss is the difference
        // between two rounds. At i = 12 the base is round index 2: if sent went from 3 to 13 and
        // lost from 1 to 3, the point is 100 * 2 / 10 = 20 %. The first ten points kept have no
        // such base and use the totals as they stand.
        const WatchReader* before = i >= kLossWindow ? &rounds[i - kLossWindow] : nullptr;
        const uint32_t sent = now.sent - (before ? before->sent : 0);
        const uint32_t lost = now.Lost() - (before ? before->Lost() : 0);
        // If nothing was sent in the window, the loss is put at 0 to avoid a division by zero. The
        // round trip is passed on as an optional, so a lost probe carries no time.
        points.push_back({sent ? 100.0 * lost / sent : 0, now.lastRttMs});
    }
    // A history is created only in Take, which adds a round at once, so there is a last one here.
    // The caption gives the loss over the whole watch, not over the window.
    const WatchReader& last = rounds.back();
    FPlot->SetPoints(std::move(points), QStringLiteral("reader %1 on %2: %3")
                                            .arg(last.reader)
                                            .arg(VisibleText(bus->text()))
                                            .arg(LossText(last)));
}

} // namespace zel
