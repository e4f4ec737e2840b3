// The site view's buses: the list it works on, the map's choice among them, the selection the
// map and the table share, and a job run on every bus at once, one worker each, without ever
// opening the main window's port twice.
#include "reader/BusWorker.h"
#include "ui/BusMapWidget.h"
#include "ui/SiteModel.h"
#include "ui/SiteView.h"

#include <QDateTime>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace zel {

using namespace commission;

QStringList SiteView::Buses() const {
    QStringList out;
    for (const PortSpec& p : FPorts)
        out << p.label;
    return out;
}

// FPorts and FBusList both grow at the end, so one row number serves for the two; RemoveBus relies
// on this. Text that doesn't parse, or that names a bus already listed, changes neither.
bool SiteView::AddBus(const QString& text) {
    if (Working()) {
        Log("Add bus refused: the site view is working");
        return false;
    }
    QString error;
    const auto port = ParsePort(text.trimmed(), error);
    if (!port) {
        Log("No bus: " + error);
        return false;
    }
    // Parsed ports are compared, not their text, so another spelling of a listed bus is caught
    // before two workers could open one port.
    for (const PortSpec& p : FPorts)
        if (SameBus(p, *port)) {
            Log(QString("%1 and %2 are the same bus; give each bus once")
                    .arg(p.label, text.trimmed()));
            return false;
        }
    FPorts.push_back(*port);
    FBusList->addItem(port->label);
    // The first bus becomes the current row, so that MapBus has a bus to name.
    if (FBusList->count() == 1)
        FBusList->setCurrentRow(0);
    FBus->clear();
    UpdateButtons();
    return true;
}

bool SiteView::RemoveBus(const QString& bus) {
    const QStringList buses = Buses();
    const int row = static_cast<int>(buses.indexOf(bus));
    if (Working() || row < 0)
        return false;
    FPorts.erase(FPorts.begin() + row);
    delete FBusList->takeItem(row); // the map moves to another bus first
    std::erase_if(FBuses, [&](const BusState& b) { return b.bus == bus; });
    FModel->RemoveBus(bus);
    ShowMap();
    UpdateButtons();
    return true;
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
    // The widget gets the address of the model's own map, not a copy, so it has to be pointed
    // elsewhere before the model drops this bus.
    FMap->SetMap(&FModel->Map(bus));
    FMapLabel->setText(bus.isEmpty() ? QString("No bus") : "Bus map of " + bus);
    std::set<int> numbers;
    for (const SiteKey& k : SelectedReaders())
        if (k.bus == bus)
            numbers.insert(k.number);
    FMap->SetSelection(numbers);
    ShowDiff();
    UpdateButtons();
}

// Reads through the sorted model, whose rows are the table's whatever the sort order. selectedRows
// gives only rows selected across all columns, which is why SelectKeys selects up to the last one.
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

// Replaces the table's selection. Keys with no reader are skipped, and if none is left the
// selection is cleared.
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
    // A change of the table's selection would come back through TableSelectionChanged and set the
    // map again; the flag makes that call return at once.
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
    // This comes before the numbers are gathered, because MapBus then names the new bus. Readers 3
    // and 7 on one other bus bring its map and frame both; with readers on two buses the map stays
    // and only its own are framed.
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

std::optional<PortSpec> SiteView::PortOf(const QString& bus) const {
    for (const PortSpec& p : FPorts)
        if (p.label == bus)
            return p;
    return std::nullopt;
}

// The way from a bus's thread to the view: `fn` waits in the event queue and runs on the view's
// thread, so the worker doesn't block and widgets aren't touched from outside. Calls posted by one
// worker run in the order posted.
void SiteView::Post(std::function<void()> fn) {
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

// True means the job may open its ports: the main window holds none, holds one outside `buses`, or
// has just been told to let go. Ports are compared as parsed, since the main window may spell its
// own differently.
bool SiteView::TakeHeldPort(const QString& what, const QStringList& buses) {
    const QString held = FHost.heldPort ? FHost.heldPort() : QString();
    if (held.isEmpty())
        return true;
    QString error;
    const auto heldSpec = ParsePort(held, error);
    const bool shared = heldSpec && std::any_of(buses.begin(), buses.end(), [&](const QString& b) {
                            return SameBus(*heldSpec, *PortOf(b));
                        });
    if (!shared)
        return true;
    const auto answer = QMessageBox::question(
        this, "Site",
        QString("The main window is connected to %1. Disconnect it there and go on?").arg(held));
    if (answer != QMessageBox::Yes) {
        Log(what + " refused: the main window is connected to " + held +
            "; disconnect it there first");
        return false;
    }
    if (FHost.disconnect)
        FHost.disconnect();
    return true;
}

// True means only that the workers were started; results arrive later through Post and `done`. The
// checks come before any job state is touched, so a refusal leaves the last job's final state as
// it was. `buses` must hold labels from the list.
bool SiteView::Run(const QString& what, const QStringList& buses, Job job,
                   std::function<void()> done) {
    if (Working()) {
        Log(what + " refused: the site view is already working");
        return false;
    }
    if (FHost.busy && FHost.busy()) {
        Log(what + " refused: the main window is in a reader operation; try again when it has "
                   "finished");
        return false;
    }
    if (buses.isEmpty()) {
        Log(what + " refused: add a bus first");
        return false;
    }
    // Never two links on one port: the main window lets go of it first, or nothing starts.
    if (!TakeHeldPort(what, buses))
        return false;
    // A new control for each job, so a stop asked of the last one doesn't carry over. Every worker
    // holds a share of it.
    FControl = std::make_shared<RunControl>();
    FWhenDone = std::move(done);
    FJobBuses = static_cast<int>(buses.size());
    FEnded = FAtGate = 0;
    FBusLost = false;
    FFinalState.clear();
    for (const QString& label : buses) {
        auto* worker =
            new BusWorker(*PortOf(label), [this, run = FControl, job, label](ReaderBus& bus) {
                // A bus that fails to open skips the job, but its thread still ends and is counted
                // in WorkerEnded like the others.
                if (const auto failure = bus.Open()) {
                    Post([this, label, why = failure->message] {
                        FBusLost = true;
                        NoteBus(label, why);
                        Log(why);
                    });
                    return;
                }
                job(bus, label, *run);
                // Asked after the job has returned. One lost link marks the whole job, and a bus
                // that ended well doesn't clear the mark.
                const auto lost = bus.LinkLost();
                Post([this, label, cause = lost ? *lost : QString()] {
                    FBusLost = FBusLost || !cause.isEmpty();
                    NoteBus(label, cause);
                    if (!cause.isEmpty())
                        Log(label + ": link lost: " + cause);
                });
            });
        // The signal comes from the worker's thread and is queued to this one behind the job's own
        // posts, so FBusLost is up to date when WorkerEnded reads it.
        connect(worker, &QThread::finished, this, [this, worker] { WorkerEnded(worker); });
        FWorkers.push_back(worker);
    }
    if (FHost.setSiteWorking)
        FHost.setSiteWorking(true);
    FStarted = QDateTime::currentMSecsSinceEpoch();
    Log(what + " on " + buses.join(", "));
    for (BusWorker* w : FWorkers)
        w->start();
    UpdateButtons();
    return true;
}

// A bus's state for the report: reached, or why not.
void SiteView::NoteBus(const QString& bus, const QString& lostCause) {
    BusState state{bus, lostCause.isEmpty() ? BusReach::Reached : BusReach::Unreachable, lostCause};
    const auto at =
        std::find_if(FBuses.begin(), FBuses.end(), [&](const BusState& b) { return b.bus == bus; });
    if (at != FBuses.end())
        *at = state;
    else
        FBuses.push_back(state);
}

// Runs once per bus. The worker is counted as ended before GateCheck, so the gate can allow for a
// bus that never reached it. What follows the Working test waits for the last bus.
void SiteView::WorkerEnded(BusWorker* worker) {
    FWorkers.erase(std::find(FWorkers.begin(), FWorkers.end(), worker));
    delete worker; // its thread has ended: no wait
    ++FEnded;
    GateCheck();
    if (Working())
        return;
    if (FHost.setSiteWorking)
        FHost.setSiteWorking(false);
    // A stop outranks a lost bus. The state is set before `done`, which can then read how the job
    // ended.
    FFinalState = FControl && FControl->StopRequested() ? QStringLiteral("stopped")
                  : FBusLost                            ? QStringLiteral("bus lost")
                                                        : QStringLiteral("done");
    // Moved out and cleared first, so that a job started from within `done` keeps the callback it
    // sets.
    if (auto done = std::move(FWhenDone)) {
        FWhenDone = nullptr;
        done();
    }
    UpdateButtons();
    Refresh();
    emit workFinished();
    if (FCloseWhenDone)
        close();
}

} // namespace zel
