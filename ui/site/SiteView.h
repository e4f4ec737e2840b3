#pragma once
// The site view: whole buses at once, the window's face of the site engine. A scan of every bus
// on its list fills a table of the readers found and a bus map per bus; a profile, loaded or
// taken from a reader, shows what differs; an apply records the readers it changes on every bus
// in the journal and writes the selection with read-back verification; undo takes back the
// journal's last operation on every bus it touched; a report covers every bus. The engine runs
// every job, one bus worker per bus at the same time, so the window never waits for a reader;
// the view only chooses, confirms and shows.

#include "engine/SiteEngine.h"
#include "plan/DoorSchedule.h"
#include "plan/DoorStates.h"
#include "ports/PortSpec.h"
#include "reader/Profile.h"
#include "ui/RecentPlaces.h"
#include "ui/site/SiteModel.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <set>

class QBoxLayout;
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
class QTabWidget;
class QTimer;

namespace zel {

class BusMapWidget;
class ProfileEditor;
class PlanPane;
class WatchPane;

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

class SiteView : public QWidget, private commission::SiteListener {
    Q_OBJECT
public:
    static constexpr int kWidth = 1100;
    static constexpr int kHeight = 720;
    // The map and the progress are redrawn at most this often: a scan of three buses changes
    // them hundreds of times a second.
    static constexpr int kRefreshMs = 50;
    static constexpr int kAgeRefreshMs = 5000; // the blocks' ages in the table

    SiteView(SiteHost host, const QString& port, QWidget* parent);
    ~SiteView() override;

    bool Working() const { return FEngine->Working(); }
    // The current job ends on every bus after the number or reader it is on.
    void RequestStop();

    // The buses the view works on, in the order added.
    QStringList Buses() const;
    // Refused (with a log line, false) while a job runs, or when `text` is no bus or a bus on
    // the list already, however it is spelled.
    bool AddBus(const QString& text);
    bool RemoveBus(const QString& bus);
    // The bus the map shows; renumbering, assigning and restore work on it alone.
    QString MapBus() const;
    void ShowBus(const QString& bus);

    // Each refuses (with a log line, returning false) while a job runs or the main window is
    // in an operation, or when there is no bus.
    bool StartScan();
    // Plans every selected reader; once each bus has planned, asks (a box listing the readers
    // that change and their changes) unless `confirmed`, records, then writes.
    bool StartApply(bool confirmed = false);
    // Takes back the journal's last operation that wrote readers, whichever face ran it, on
    // every bus it touched (a bus not on the list is added), each reader written whole and read
    // back, or renumbered back; asks first unless `confirmed`. Nothing to undo says so.
    bool StartUndo(bool confirmed = false);
    // Goes back to journal entry `to`: it and every later operation, newest first, on every bus
    // they touched; asks once unless `confirmed`.
    bool StartUndoTo(int64_t to, bool confirmed = false);
    // A backup file restored onto the map's bus likewise; a refused file says why in a box.
    bool StartRestoreFrom(const QString& path, bool confirmed = false);
    bool StartRenumber(int from, int to);
    // A reader at `shipped` goes to the first number of `numbers` no reader answers at.
    bool StartAssignStep(int shipped, const std::vector<int>& numbers);

    // A health check of the selected readers (all that the table holds when none is selected),
    // on every bus at once: their Link column, the map's link-quality mode, the verdicts in the
    // log and in the health pane, and the report's Bus quality section.
    bool StartHealth(int rounds = commission::kDefaultHealthRounds, bool read = false);
    // A live link check of the selected readers (all that the table holds when none is
    // selected), a round every interval of the watch pane until stopped: its counters and plot
    // in the watch pane.
    bool StartWatch();
    WatchPane& WatchView() const { return *FWatchPane; }
    // Line check… on a bus: the speeds and formats its readers may answer at, searched with the
    // numbers field on a thread of its own; workFinished once it is done.
    bool StartLineCheck(const QString& bus);

    // Each door of the open plan its own group's profile, on the plan's buses (added to the list
    // when missing); asks once (each door's changes) unless `confirmed`.
    bool StartApplyPlan(bool confirmed = false);
    // Assign by plan: the reader connected at `shipped` on the bus of the plan's door `door` gets
    // its number and its group's settings; the summary then names the next door.
    bool StartAssignDoor(size_t door, int shipped);
    // The first door of the open plan from `from` on that the journal has not done, if any.
    std::optional<size_t> NextDoor(size_t from = 0) const;

    bool LoadProfileFrom(const QString& path);
    // The edited profile, whole, through the profile writer; empty on success, else why.
    QString SaveProfileTo(const QString& path);
    ProfileEditor& Editor() const { return *FEditor; }
    // The buses and folders this view and the main window used last.
    const RecentPlaces& Recent() const { return FRecent; }
    // The selected reader's settings as the profile (exposure only when ticked), read from the
    // reader now; false when it cannot start. The profile is there once the job has ended.
    bool TakeProfile();
    // Empty on success, else why.
    QString SaveReportTo(const QString& path);

    SiteModel& Model() const { return *FModel; }
    commission::SiteEngine& Engine() const { return *FEngine; }
    // The running job, or the last one; nullptr before the first.
    const commission::OperationRun* LastRun() const { return FRun; }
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
    int64_t RecordId() const { return FRecordId; }

    // The door plan. Opening one adds its buses to the list and its site's name to the report's;
    // the plan changes in memory only (adopt, move, import) until Save plan writes it whole.
    // Each refuses (a log line, false) while a job runs, or with unsaved changes the user keeps.
    bool OpenPlan(const QString& path);
    // The door schedule's doors on the open plan's buses and groups, columns as `mapping` says;
    // none: the dialog shows the first rows and the guessed mapping to confirm. A refused
    // schedule says its row and column in a box and changes nothing.
    bool ImportScheduleFrom(const QString& path,
                            const std::optional<commission::ColumnMapping>& mapping = {});
    // Save plan: to the file it came from, or one the user names. Empty on success, else why.
    QString SavePlanTo(const QString& path);
    // A reader no door is planned for becomes door `name` of the plan's first group; asks for
    // the name unless `confirmed`.
    bool AdoptAsDoor(const SiteKey& reader, const QString& name = {}, bool confirmed = false);
    // Door `door` is planned at `number` instead; asks first unless `confirmed`.
    bool MoveDoorTo(const QString& door, int number, bool confirmed = false);
    const std::optional<commission::DoorPlan>& Plan() const { return FPlan; }
    const QString& PlanPath() const { return FPlanPath; }
    bool PlanChanged() const { return FPlanChanged; }
    const commission::DoorCheck& DoorStates() const { return FDoorCheck; }
    PlanPane& PlanView() const { return *FPlanPane; }

signals:
    void workFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Keeps the window, its frame included, within the screen it opens on.
    void showEvent(QShowEvent* event) override;
    // Folds the row of jobs and report into two lines when one is wider than the view.
    void resizeEvent(QResizeEvent* event) override;
    // Its buses, profile, site and operator, for the next run.
    void SaveState() const;
    void RestoreState();

private:
    using Done = std::function<void(const commission::SiteOutcome&)>;

    void Build();
    QWidget* BuildBusRow();
    QWidget* BuildProfileRow();
    QWidget* BuildActionRow();
    void SetTabOrder();
    void Log(const QString& text);
    // Checks the guard, then starts the engine's operation on `buses`; `done` follows on this
    // thread once every bus has ended.
    bool Run(const QString& what, const QStringList& buses,
             const std::function<commission::Started()>& start, Done done);
    // Lets go of the main window's link when it holds one of `buses`; asks once per bus.
    bool TakeHeldPort(const QString& what, const QStringList& buses);
    void UpdateButtons();
    void ShowDiff();
    void ShowMap();
    void MapSelectionChanged();
    void TableSelectionChanged();
    void ApplyProfileOptions();
    void Refresh();
    void UpdateBusList();
    // What the engine knows of writes by others since its blocks were read.
    void CheckStale();
    // Blocks read from now on were read after the journal's newest entry.
    commission::Journal* StaleJournal();
    void MarkJournal();
    commission::SiteWho Who() const;
    QString SummaryOf(const QString& what, const commission::SiteOutcome& outcome) const;
    void RecordedBy(const commission::SiteOutcome& outcome);
    bool StartRestore(commission::RestoreRequest request);
    bool ProfileFromBlock(const SiteKey& key, commission::Model model,
                          const commission::Block& block);
    void RestoreClick();
    void HistoryClick();
    void HealthClick();
    // The map's picture in the chosen mode: what became of each reader, or its link's quality.
    void ShowMapMode();
    void ShowHealth();
    void RenumberClick();
    void AssignClick();
    // Assign by plan's dialog: the door to connect, Assign door, Skip, Back.
    void AssignPlanClick();
    void SaveReportClick();
    void ReaderDoubleClicked(const SiteKey& reader);
    void BuildLineCheck();
    // The labels of the open plan's buses, each added to the list when missing; empty (said in
    // the log) when one cannot be.
    QStringList PlanBuses(const QString& what);
    // The profile editor: built into the panes, filled by each profile loaded or taken.
    void BuildEditor();
    void ProfileEdited();
    // With a plan open the editor edits one of its groups: the plan changes in memory.
    commission::DoorGroup* EditedGroup();
    void EditorGroupChosen();
    void GroupEdited(commission::DoorGroup& group);
    void AdvancedToggled(bool on);
    // The readers at the doors of `group`, on the buses listed.
    std::set<commission::SiteKey> GroupReaders(const QString& group) const;
    void ShowGroupReach(const commission::DoorGroup& group);
    // The reader shown beside the fields and the count of readers the profile would change.
    void ShowEditorFacts();
    void SaveProfileClick();
    void UsedBus(const commission::PortSpec& port);
    // The bus field offers the buses used last, most recent first.
    void ShowRecentBuses();

    void BuildPlanPane();
    // The doors' states from the plan, the readers found and the journal, shown in the plan
    // pane, the table's door columns and the map.
    void UpdateDoors();
    void SetPlan(commission::DoorPlan plan, const QString& path, bool changed);
    // Unsaved plan changes: asks to save them; false when the user would rather stay.
    bool KeepPlanChanges(const QString& what);
    // The report's door schedule and punch list, judged with the journal.
    void AddPlanDoors(commission::ReportMeta& meta,
                      const std::vector<commission::ReaderRecord>& records);
    void OpenPlanClick();
    // `path` heads Recent sites.
    void RememberPlan(const QString& path);
    void SavePlanClick();
    void ImportClick();
    void AdoptClick();
    void MoveClick();

    // The engine's listener.
    void Note(commission::NoteLevel level, const QString& text) override;
    void Bus(const commission::BusState& state) override;
    // Asks once the engine's slot has returned, and answers the run.
    void AtGate(commission::OperationRun& run, const commission::WritePlan& plan) override;
    bool Confirm(const commission::WritePlan& plan);
    void Health(const commission::BusHealth& health) override;
    void Watched(const commission::WatchTick& tick) override;
    void Finished(const commission::SiteOutcome& outcome) override;

    SiteHost FHost;
    RecentPlaces FRecent{FHost.settingsFile};
    // Buses the view adds itself (the last run's, the main window's) are not used anew.
    bool FAutoAdd = false;
    commission::SiteEngine* FEngine;
    SiteModel* FModel;
    QSortFilterProxyModel* FSorted;
    std::optional<commission::Profile> FProfile;
    QString FProfilePath;
    bool FApplied = false;
    QString FRecordName;
    int64_t FRecordId = 0;
    std::set<QString> FHandedOver; // buses the main window was asked to let go of once
    bool FStaleUnchecked = false;  // the journal would not open: blocks cannot be checked
    Done FWhenDone;
    QPointer<commission::OperationRun> FRun; // the running job, or the last
    QString FWhat;                           // the running job's name: "Apply", "Undo"
    bool FConfirmed = false;                 // the running job needs no question at the gate
    QString FSource;                         // what the running restore restores from
    bool FCloseWhenDone = false;
    bool FSyncing = false;
    qint64 FStarted = 0;
    int FLostBuses = 0;  // buses of the running job that did not open or went down
    QString FFinalState; // how the last job ended: "done", "stopped", "stopped: 1 bus lost"
    QTimer* FRefresh = nullptr;
    QTimer* FAges = nullptr;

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
    QPushButton* FHistory = nullptr;
    QPushButton* FHealth = nullptr;
    QPushButton* FWatch = nullptr;
    WatchPane* FWatchPane = nullptr;
    ProfileEditor* FEditor = nullptr;
    QComboBox* FMapMode = nullptr;
    QComboBox* FReportLanguage = nullptr; // the saved report's language
    QBoxLayout* FActionLines = nullptr;   // the jobs and the report, side by side or folded
    QWidget* FContent = nullptr;          // everything, in a pane that scrolls on a small screen
    QTabWidget* FPanes = nullptr;
    QTableWidget* FHealthPane = nullptr;
    commission::BusMap FLinkMap; // the map's bus in link quality, while that mode is shown
    QPushButton* FRestore = nullptr;
    QPushButton* FRenumber = nullptr;
    QPushButton* FAssign = nullptr;
    QPushButton* FReport = nullptr;
    QLineEdit* FSite = nullptr;
    QLineEdit* FOperator = nullptr;
    QLabel* FSummary = nullptr;
    QPlainTextEdit* FLog = nullptr;
    std::optional<commission::DoorPlan> FPlan;
    QString FPlanPath;         // the file it came from; empty for an imported plan not saved yet
    QString FPlanSha256;       // of that file as it was read or saved; empty while changed
    bool FPlanChanged = false; // changes not written
    commission::DoorCheck FDoorCheck;
    PlanPane* FPlanPane = nullptr;
};

} // namespace zel
