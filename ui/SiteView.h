#pragma once
// The site view: a whole bus at once. A scan fills a bus map and a table of the readers found;
// a profile, loaded or taken from a reader, shows what differs; an apply backs up the readers
// it changes and writes the selection with read-back verification; the last apply is undone or a
// backup restored, verified; readers are renumbered; a report is saved. All of it runs
// through the commissioning layer, each job on a bus worker of its own, so the window never
// waits for a reader.

#include "ports/PortSpec.h"
#include "reader/Apply.h"
#include "reader/Backup.h"
#include "reader/Profile.h"
#include "records/Report.h"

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
class SiteModel;

// What the site view needs of the main window, which holds a link of its own.
struct SiteHost {
    std::function<QString()> heldPort;        // the port its link holds, or empty
    std::function<bool()> busy;               // in a reader operation
    std::function<void()> disconnect;         // lets go of its link
    std::function<void(bool)> setSiteWorking; // refuses its reader operations meanwhile
    // Takes one reader over: its number and model (0 "KR300T", 1 "KR300/KR500"), then reads it.
    std::function<void(const QString& port, int number, int model)> takeReader;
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

    bool Working() const { return FWorker != nullptr; }
    // The current job ends after the number or reader it is on.
    void RequestStop();

    // Each refuses (with a log line, returning false) while a job runs or the main window is
    // in an operation, or when the bus field is no bus.
    bool StartScan();
    // Asks first (a box listing the readers and their changes) unless `confirmed`.
    bool StartApply(bool confirmed = false);
    // The last apply's automatic backup, restored with read-back verification; asks first (a
    // box listing the readers and their changes) unless `confirmed`. Nothing to undo says so.
    bool StartUndo(bool confirmed = false);
    // A backup file restored onto the view's bus likewise; a refused file says why in a box.
    bool StartRestoreFrom(const QString& path, bool confirmed = false);
    bool StartRenumber(int from, int to);
    // Polls `shipped`; a reader there goes to the first number of `numbers` no reader holds.
    bool StartAssignStep(int shipped, const std::vector<int>& numbers);

    bool LoadProfileFrom(const QString& path);
    // The selected reader's settings as the profile (exposure only when ticked).
    bool TakeProfile();
    // Empty on success, else why.
    QString SaveReportTo(const QString& path);

    SiteModel& Model() const { return *FModel; }
    BusMapWidget& Map() const { return *FMap; }
    std::set<int> SelectedReaders() const;
    void SelectReaders(const std::set<int>& numbers);
    QStringList LogLines() const;
    QString Summary() const;
    const std::optional<commission::Profile>& LoadedProfile() const { return FProfile; }
    // The last apply's backup in this view, or empty.
    const QString& BackupPath() const { return FBackupPath; }

signals:
    void workFinished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    using Job = std::function<void(commission::ReaderBus&, const std::atomic<bool>& stop)>;

    void Build();
    QWidget* BuildBusRow();
    QWidget* BuildProfileRow();
    QWidget* BuildActionRow();
    void Log(const QString& text);
    // Checks the guard and the bus, then runs `job` on a worker; the link opens first.
    bool Run(const QString& what, Job job);
    std::optional<commission::PortSpec> BusSpec();
    void Finished();
    void Post(std::function<void()> fn);
    void UpdateButtons();
    void ShowDiff();
    void MapSelectionChanged();
    void TableSelectionChanged();
    void ApplyProfileOptions();
    void Progress(int done, int total, int found);
    void Refresh();
    void ApplyFinished();
    bool KeepBackup(commission::Backup backup, const std::vector<commission::ReaderApply>& plan,
                    bool advanced);
    bool StartRestore(std::shared_ptr<const commission::Backup> backup, const QString& path,
                      bool advanced, bool confirmed, bool undo);
    bool ConfirmRestore(const QString& path, const QStringList& lines);
    void RestoreFinished(const std::vector<commission::ReaderApply>& rows, bool undo);
    void RestoreClick();
    void RenumberClick();
    void AssignClick();
    void SaveReportClick();
    void ReaderDoubleClicked(int number);

    SiteHost FHost;
    SiteModel* FModel;
    QSortFilterProxyModel* FSorted;
    std::optional<commission::Profile> FProfile;
    QString FProfilePath;
    bool FApplied = false;
    std::vector<commission::BusState> FBuses;
    std::vector<commission::ReaderApply> FLastApply;
    QString FBackupPath;

    commission::BusWorker* FWorker = nullptr;
    std::shared_ptr<std::atomic<bool>> FStop;
    bool FCloseWhenDone = false;
    bool FSyncing = false;
    qint64 FStarted = 0;
    int FDone = 0, FTotal = 0, FFoundCount = 0;
    QTimer* FRefresh = nullptr;

    QLineEdit* FBus = nullptr;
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
