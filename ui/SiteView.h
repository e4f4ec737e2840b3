#pragma once
// The site view: whole buses at once. A scan of every bus on its list fills a table of the
// readers found and a bus map per bus; a profile, loaded or taken from a reader, shows what
// differs; an apply backs up the readers it changes on every bus in one file and writes the
// selection with read-back verification; a report covers every bus. The last apply is undone,
// a backup restored and readers renumbered on the bus the map shows. All of it runs through the
// commissioning layer, one bus worker per bus at the same time, so the window never waits for a
// reader.

#include "ports/PortSpec.h"
#include "reader/Apply.h"
#include "reader/Backup.h"
#include "reader/Profile.h"
#include "reader/RunControl.h"
#include "records/Journal.h"
#include "records/Report.h"
#include "ui/SiteModel.h"

#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <set>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QTableWidget;
class QTimer;

namespace zel::commission {
class BusWorker;
}

namespace zel {

class BusMapWidget;

// What the site view needs of the main window, which holds a link of its own.
struct SiteHost {
    std::function<QString()> heldPort;        // the port its link holds, or empty
    std::function<bool()> busy;               // in a reader operation
    std::function<void()> disconnect;         // lets go of its link
    std::function<void(bool)> setSiteWorking; // refuses its reader operations meanwhile
    // Takes one reader over: its number and model (0 "KR300T", 1 "KR300/KR500"), then reads it.
    std::function<void(const QString& port, int number, int model)> takeReader;
    // Where the view keeps its buses, profile, site and operator between runs; none: nowhere.
    QString settingsFile;
};

class SiteView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 1100;
    static constexpr int kHeight = 720;
    // The map and the progress are redrawn at most this often: a scan of three buses changes
    // them hundreds of times a second.
    static constexpr int kRefreshMs = 50;

    SiteView(SiteHost host, const QString& port, QWidget* parent);
    ~SiteView() override;

    bool Working() const { return !FWorkers.empty(); }
    // The current job ends on every bus after the number or reader it is on.
    void RequestStop();

    // The buses the view works on, in the order added.
    QStringList Buses() const;
    // Refused (with a log line, false) while a job runs, or when `text` is no bus or a bus on
    // the list already, however it is spelled.
    bool AddBus(const QString& text);
    bool RemoveBus(const QString& bus);
    // The bus the map shows; renumbering, assigning, undo and restore work on it alone.
    QString MapBus() const;
    void ShowBus(const QString& bus);

    // Each refuses (with a log line, returning false) while a job runs or the main window is
    // in an operation, or when there is no bus.
    bool StartScan();
    // Asks first (a box listing the readers and their changes) unless `confirmed`.
    bool StartApply(bool confirmed = false);
    // Takes back the journal's last operation that wrote readers, whichever face ran it, on
    // every bus it touched (a bus not on the list is added), each reader written whole and read
    // back; asks first (a box listing the readers and their changes) unless `confirmed`.
    // Nothing to undo says so.
    bool StartUndo(bool confirmed = false);
    // A backup file restored onto the map's bus likewise; a refused file says why in a box.
    bool StartRestoreFrom(const QString& path, bool confirmed = false);
    bool StartRenumber(int from, int to);
    // Polls `shipped`; a reader there goes to the first number of `numbers` no reader holds.
    bool StartAssignStep(int shipped, const std::vector<int>& numbers);

    bool LoadProfileFrom(const QString& path);
    // The selected reader's settings as the profile (exposure only when ticked), read from the
    // reader now; false when it cannot start. The profile is there once the job has ended.
    bool TakeProfile();
    // Empty on success, else why.
    QString SaveReportTo(const QString& path);

    SiteModel& Model() const { return *FModel; }
    BusMapWidget& Map() const { return *FMap; }
    std::set<SiteKey> SelectedReaders() const;
    // Numbers on the map's bus, as a click on the map would.
    void SelectReaders(const std::set<int>& numbers);
    // Readers on any bus, as the table would.
    void SelectKeys(const std::set<SiteKey>& readers);
    QStringList LogLines() const;
    QString Summary() const;
    const std::optional<commission::Profile>& LoadedProfile() const { return FProfile; }
    // The journal entry of this view's last apply, restore or undo ("journal entry 7"), or empty.
    const QString& RecordName() const { return FRecordName; }
    // The journal entry it recorded, or 0.
    int64_t RecordId() const { return FGateEntry.id; }

signals:
    void workFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Its buses, profile, site and operator, for the next run.
    void SaveState() const;
    void RestoreState();

private:
    // Runs on one bus's own thread; `run` is shared by every bus of the job.
    using Job = std::function<void(commission::ReaderBus&, const QString& bus,
                                   commission::RunControl& run)>;

    void Build();
    QWidget* BuildBusRow();
    QWidget* BuildProfileRow();
    QWidget* BuildActionRow();
    void SetTabOrder();
    void Log(const QString& text);
    // Checks the guard, then runs `job` on a worker per bus, all at once; each link opens first.
    // `done` follows on this thread once every bus has ended.
    bool Run(const QString& what, const QStringList& buses, Job job,
             std::function<void()> done = {});
    // Lets go of the main window's link when it holds one of `buses`, if the operator agrees.
    bool TakeHeldPort(const QString& what, const QStringList& buses);
    std::optional<commission::PortSpec> PortOf(const QString& bus) const;
    void NoteBus(const QString& bus, const QString& lostCause);
    void WorkerEnded(commission::BusWorker* worker);
    void Post(std::function<void()> fn);
    void UpdateButtons();
    void ShowDiff();
    void ShowMap();
    void MapSelectionChanged();
    void TableSelectionChanged();
    void ApplyProfileOptions();
    void StartProgress(int total);
    void Step(int found);
    void Refresh();
    void ApplyFinished();
    // On this thread once every bus has planned or ended: one backup of them all, then the
    // buses write, or none does.
    void GateCheck();
    // The entry committed to the journal before any bus writes; false: nothing is written.
    bool RecordAtGate();
    // The journal, opened on first use; nullptr (said in the log) when it cannot be.
    commission::Journal* OpenJournal();
    // A journal entry of this view: who, where, when.
    commission::JournalEntry NewEntry(commission::JournalKind kind) const;
    // What became of the writes, into the entry recorded at the gate.
    void FinishRecord();
    bool StartRestore(std::shared_ptr<const commission::Backup> backup, const QString& path,
                      bool advanced, bool confirmed, int64_t undoes);
    bool ConfirmRestore(const QString& path, const QStringList& lines);
    // The bus of the list that `label` names, however spelled; added when missing. Empty when
    // it is no bus.
    QString ListedBus(const QString& label);
    // Once every bus has ended: the summary, and an undo with every reader back marks its
    // entry undone.
    void RestoreFinished(bool undo);
    bool ProfileFromBlock(const SiteKey& key, commission::Model model,
                          const commission::Block& block);
    void RestoreClick();
    void RenumberClick();
    void AssignClick();
    void SaveReportClick();
    void ReaderDoubleClicked(const SiteKey& reader);

    SiteHost FHost;
    SiteModel* FModel;
    QSortFilterProxyModel* FSorted;
    std::optional<commission::Profile> FProfile;
    QString FProfilePath;
    bool FApplied = false;
    std::vector<commission::PortSpec> FPorts; // the bus list's, in its order
    std::vector<commission::BusState> FBuses; // those a job has worked on
    std::vector<std::pair<QString, commission::ReaderApply>> FLastApply; // (bus, outcome)
    QString FRecordName;
    std::unique_ptr<commission::Journal> FJournal;
    commission::JournalEntry FGateEntry; // what the gate records, then the entry recorded
    QStringList FGateLines;              // a restore's changes, asked about at the gate
    QString FGateSource;
    bool FGateAsk = false;
    bool FGateConfirmed = false;

    std::vector<commission::BusWorker*> FWorkers;
    std::shared_ptr<commission::RunControl> FControl;
    std::function<void()> FWhenDone;
    int FJobBuses = 0, FEnded = 0, FAtGate = 0;
    bool FGatePending = false;
    commission::Backup FToBackUp; // readers about to be written, gathered from every bus
    bool FCloseWhenDone = false;
    bool FSyncing = false;
    qint64 FStarted = 0;
    int FDone = 0, FTotal = 0, FFoundCount = 0;
    bool FBusLost = false; // a bus of the running job did not open or went down
    QString FFinalState; // how the last job ended: "done", "stopped" or "bus lost"; empty while one
                         // runs
    QTimer* FRefresh = nullptr;

    QLineEdit* FBus = nullptr;
    QListWidget* FBusList = nullptr;
    QPushButton* FAddBus = nullptr;
    QPushButton* FRemoveBus = nullptr;
    QLabel* FMapLabel = nullptr;
    QLineEdit* FNumbers = nullptr;
    QComboBox* FModelChoice = nullptr;
    QLineEdit* FLimit = nullptr;
    QPushButton* FScan = nullptr;
    QPushButton* FStopButton = nullptr;
    QProgressBar* FProgress = nullptr;
    QLabel* FProgressText = nullptr;
    BusMapWidget* FMap = nullptr;
    QTableView* FTable = nullptr;
    QTableWidget* FDiff = nullptr;
    QLabel* FProfileLabel = nullptr;
    QCheckBox* FAdvanced = nullptr;
    QCheckBox* FExposure = nullptr;
    QPushButton* FLoad = nullptr;
    QPushButton* FTake = nullptr;
    QPushButton* FApply = nullptr;
    QPushButton* FUndo = nullptr;
    QPushButton* FRestore = nullptr;
    QPushButton* FRenumber = nullptr;
    QPushButton* FAssign = nullptr;
    QPushButton* FReport = nullptr;
    QLineEdit* FSite = nullptr;
    QLineEdit* FOperator = nullptr;
    QLabel* FSummary = nullptr;
    QPlainTextEdit* FLog = nullptr;
};

} // namespace zel
