// The site view's buses: the list the engine works on, the map's choice among them, the
// selection the map and the table share, and starting a job without ever opening the main
// window's port twice.
#include "helpers/SafeText.h"
#include "ports/HostLookup.h"
#include "ui/site/BusMapWidget.h"
#include "ui/site/SiteModel.h"
#include "ui/site/SiteView.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace zel {

using namespace commission;

namespace {

constexpr QRgb kLostInk = 0xB00020;

} // namespace

QStringList SiteView::Buses() const {
    return FEngine->Buses().Labels();
}

bool SiteView::AddBus(const QString& text) {
    if (Working()) {
        Log(tr("Add bus refused: the site view is working"));
        return false;
    }
    QString error;
    auto port = ParsePort(text.trimmed(), error);
    if (!port) {
        Log(tr("No bus: ") + error);
        return false;
    }
    // One bus, one identity, and a name that does not resolve is said at once; the window
    // stays live while the name server answers.
    if (!ResolvePortLive(*port, error)) {
        Log(tr("No bus: ") + error);
        return false;
    }
    if (const QString refused = FEngine->AddBus(*port); !refused.isEmpty()) {
        Log(refused);
        return false;
    }
    FBusList->addItem(port->label);
    if (!FAutoAdd)
        UsedBus(*port);
    if (FBusList->count() == 1)
        FBusList->setCurrentRow(0);
    FBus->clear();
    UpdateButtons();
    return true;
}

bool SiteView::RemoveBus(const QString& bus) {
    const int row = static_cast<int>(Buses().indexOf(bus));
    if (Working() || row < 0 || !FEngine->RemoveBus(bus))
        return false;
    delete FBusList->takeItem(row); // the map moves to another bus first
    ShowMap();
    UpdateButtons();
    return true;
}

// The list follows the engine's buses (an undo may add one) and marks each one lost, with why.
void SiteView::UpdateBusList() {
    const QStringList buses = Buses();
    for (int i = FBusList->count(); i < buses.size(); ++i)
        FBusList->addItem(buses[i]);
    for (int i = 0; i < FBusList->count(); ++i) {
        QListWidgetItem* item = FBusList->item(i);
        const auto& states = FEngine->BusStates();
        const auto at = std::find_if(states.begin(), states.end(),
                                     [&](const BusState& s) { return s.bus == item->text(); });
        const bool lost = at != states.end() && at->reach == BusReach::Unreachable;
        // Reached, but what came was no reply: the line, not the readers, is the likely fault.
        const bool garbled = at != states.end() && !lost && at->noReply.Seen();
        item->setForeground(lost || garbled ? QBrush(QColor(kLostInk)) : QBrush());
        item->setToolTip(lost ? VisibleText(item->text() + ": " + at->cause)
                         : garbled
                             ? item->text() + ": " +
                                   (at->noReply.telnet ? TelnetText(item->text())
                                                       : NoReplyText(at->noReply, Who().lineCheck))
                             : item->text());
    }
    if (!FBusList->currentItem() && FBusList->count() > 0)
        FBusList->setCurrentRow(0);
}

QString SiteView::MapBus() const {
    const QListWidgetItem* item = FBusList->currentItem();
    return item ? item->text() : QString();
}

void SiteView::ShowBus(const QString& bus) {
    const auto items = FBusList->findItems(bus, Qt::MatchExactly);
    if (!items.isEmpty())
        FBusList->setCurrentItem(items.front());
}

// The map shows its bus's picture and, of the readers selected, those on that bus.
void SiteView::ShowMap() {
    const QString bus = MapBus();
    ShowMapMode();
    FMapLabel->setText(bus.isEmpty() ? tr("No bus") : tr("Bus map of ") + bus);
    std::set<int> numbers;
    for (const SiteKey& k : SelectedReaders())
        if (k.bus == bus)
            numbers.insert(k.number);
    FMap->SetSelection(numbers);
    ShowDiff();
    UpdateDoors();
    UpdateButtons();
}

std::set<SiteKey> SiteView::SelectedReaders() const {
    std::set<SiteKey> out;
    for (const QModelIndex& i : FTable->selectionModel()->selectedRows())
        out.insert({FSorted->data(i, SiteModel::kBusRole).toString(),
                    FSorted->data(i, SiteModel::kNumberRole).toInt()});
    return out;
}

void SiteView::SelectReaders(const std::set<int>& numbers) {
    FMap->SetSelection(numbers);
    MapSelectionChanged();
}

void SiteView::SelectKeys(const std::set<SiteKey>& readers) {
    QItemSelection selection;
    for (const SiteKey& k : readers) {
        const int row = FModel->RowOf(k.bus, k.number);
        if (row < 0)
            continue;
        const QModelIndex i = FSorted->mapFromSource(FModel->index(row, 0));
        selection.select(i, i.siblingAtColumn(SiteModel::ColumnCount - 1));
    }
    FTable->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!selection.isEmpty()) // the first reader chosen on the map is seen in the table too
        FTable->scrollTo(selection.indexes().front().siblingAtColumn(0));
}

// The map's selection becomes the table's: readers on the map's bus.
void SiteView::MapSelectionChanged() {
    if (FSyncing)
        return;
    FSyncing = true;
    std::set<SiteKey> keys;
    for (int n : FMap->Selection())
        keys.insert({MapBus(), n});
    SelectKeys(keys);
    const QModelIndexList rows = FTable->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        FTable->scrollTo(rows.first());
    FSyncing = false;
    ShowDiff();
    UpdateButtons();
}

// The table's selection frames its cells on the map; a selection on one other bus brings
// that bus's map.
void SiteView::TableSelectionChanged() {
    if (FSyncing)
        return;
    FSyncing = true;
    const std::set<SiteKey> keys = SelectedReaders();
    std::set<QString> buses;
    for (const SiteKey& k : keys)
        buses.insert(k.bus);
    if (buses.size() == 1 && *buses.begin() != MapBus())
        ShowBus(*buses.begin());
    std::set<int> numbers;
    for (const SiteKey& k : keys)
        if (k.bus == MapBus())
            numbers.insert(k.number);
    FMap->SetSelection(numbers);
    FSyncing = false;
    ShowDiff();
    UpdateButtons();
}

bool SiteView::TakeHeldPort(const QString& what, const QStringList& buses) {
    const QString held = FHost.heldPort ? FHost.heldPort() : QString();
    if (held.isEmpty())
        return true;
    QString error;
    auto heldPort = ParsePort(held, error);
    if (!heldPort)
        return true;
    ResolvePortLive(*heldPort, error);
    QString shared;
    for (const QString& b : buses) {
        auto port = FEngine->Buses().PortOf(b);
        if (!port)
            port = ParsePort(b, error);
        if (port && port->identity.isEmpty())
            ResolvePortLive(*port, error);
        if (port && SameBus(*heldPort, *port))
            shared = LockName(*heldPort);
    }
    if (shared.isEmpty())
        return true;
    // Once the operator has let the site view have a bus, it takes it again without asking.
    if (!FHandedOver.count(shared)) {
        const auto answer = QMessageBox::question(
            this, tr("Site"),
            tr("The main window is connected to %1. Disconnect it there and go on?").arg(held));
        if (answer != QMessageBox::Yes) {
            Log(what + tr(" refused: the main window is connected to ") + held +
                tr("; disconnect it there first"));
            return false;
        }
        FHandedOver.insert(shared);
    }
    if (FHost.disconnect)
        FHost.disconnect();
    return true;
}

commission::SiteWho SiteView::Who() const {
    SiteWho who;
    who.face = QStringLiteral("window");
    who.holder = QStringLiteral("the window's site view");
    who.tool = QCoreApplication::applicationVersion();
    who.operatorName = FOperator->text().trimmed();
    who.site = FSite->text().trimmed();
    who.advancedChoice = QStringLiteral("\"Advanced settings\"");
    who.lineCheck = QStringLiteral("Line check\u2026");
    return who;
}

bool SiteView::Run(const QString& what, const QStringList& buses,
                   const std::function<Started()>& start, Done done) {
    if (Working()) {
        Log(what + tr(" refused: the site view is already working"));
        return false;
    }
    if (FHost.busy && FHost.busy()) {
        Log(what + tr(" refused: the main window is in a reader operation; try again when it has "
                      "finished"));
        return false;
    }
    if (buses.isEmpty()) {
        Log(what + tr(" refused: add a bus first"));
        return false;
    }
    // Never two links on one port: the main window lets go of it first, or nothing starts.
    if (!TakeHeldPort(what, buses))
        return false;
    FEngine->SetWho(Who());
    FStaleUnchecked = false; // each job asks the journal again
    CheckStale();
    FWhat = what;
    FLostBuses = 0;
    FFinalState.clear();
    if (FHost.setSiteWorking)
        FHost.setSiteWorking(true);
    const Started started = start();
    if (!started) {
        if (FHost.setSiteWorking)
            FHost.setSiteWorking(false);
        FSummary->setText(what + tr(" refused: ") + started.refusal().why);
        Log(FSummary->text());
        UpdateBusList();
        return false;
    }
    FRun = started.run();
    // Its buses are locked now: no other run writes them before the job reads them.
    MarkJournal();
    FWhenDone = std::move(done);
    FStarted = QDateTime::currentMSecsSinceEpoch();
    Log(what + tr(" on ") + buses.join(", "));
    UpdateBusList();
    if (!FRefresh->isActive())
        FRefresh->start();
    UpdateButtons();
    return true;
}

void SiteView::Bus(const BusState& state) {
    if (state.reach == BusReach::Unreachable)
        ++FLostBuses;
    UpdateBusList();
}

void SiteView::Finished(const SiteOutcome& outcome) {
    if (FHost.setSiteWorking)
        FHost.setSiteWorking(false);
    FFinalState = outcome.stopped ? QStringLiteral("stopped") : QStringLiteral("done");
    if (FLostBuses > 0)
        FFinalState =
            QString("stopped: %1 bus%2 lost").arg(FLostBuses).arg(FLostBuses > 1 ? "es" : "");
    RecordedBy(outcome);
    if (auto done = std::move(FWhenDone)) {
        FWhenDone = nullptr;
        done(outcome);
    }
    FConfirmed = false;
    UpdateBusList();
    ShowDiff(); // the selected reader's outcome may have differences of its own (a mismatch)
    UpdateButtons();
    Refresh();
    emit workFinished();
    if (FCloseWhenDone)
        close();
}

void SiteView::Note(NoteLevel level, const QString& text) {
    if (level != NoteLevel::Error && level != NoteLevel::Note)
        return;
    // The engine's words name the operation first ("apply: nothing written"); the log's lines
    // begin with a capital, but a bus's name stays as it is written.
    static const QStringList kLeading{"apply",  "restore",  "undo",    "write",  "renumber",
                                      "assign", "exposure", "journal", "backup", "every"};
    QString line = text;
    const QString first = line.section(QRegularExpression("[ :]"), 0, 0);
    if (kLeading.contains(first))
        line[0] = line[0].toUpper();
    Log(line);
}

// Other runs (zelctl, the main window) may have written the readers since their blocks were read.
void SiteView::CheckStale() {
    FEngine->MarkWrittenSince([this] { return StaleJournal(); });
}

// The journal the staleness of blocks is judged by. One that would not open is not asked again
// every few seconds: a job says why.
Journal* SiteView::StaleJournal() {
    if (FStaleUnchecked)
        return nullptr;
    Journal* journal = FEngine->OpenJournal();
    FStaleUnchecked = journal == nullptr;
    return journal;
}

// The blocks the job reads are read after every entry the journal holds now.
void SiteView::MarkJournal() {
    if (Journal* journal = StaleJournal())
        FEngine->MarkJournal(*journal);
}

} // namespace zel
