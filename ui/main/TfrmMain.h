#pragma once
// The program's one window: connection panel, lamps, message log, the parameter page and the
// handlers that search readers and run the reader operations.

#include "journal/ConnectionLock.h"
#include "journal/WriteRecord.h"
#include "reader/ParamBlock.h"
#include "ui/main/ConnectionPanel.h"
#include "ui/main/Lamp.h"

#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <set>

class QAction;
class QMenu;
class QTabWidget;
class QTimer;

namespace zel {

namespace commission {
class ReaderSession;
struct LinkSnapshot;
} // namespace commission

class MessageLog;
class ParamPage;
class ReaderPanel;
class SearchProgress;
class SiteView;
class TrafficMonitor;
class TZEL;

class TfrmMain : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 752; // 760 x 539 with a Windows frame around it
    static constexpr int kClientHeight = 506;
    static constexpr int kTopStripHeight = 163;
    static constexpr int kPageHeight = 343;
    static constexpr int kTimerMs = 1000;
    static constexpr int kWaitFactor = 1;
    static constexpr int kCommTcp = ConnectionPanel::kCommTcp;
    static constexpr const char* kDefaultAddress = ConnectionPanel::kDefaultAddress;
    // Logged at the first start, when no settings file holds the window's state yet.
    static constexpr const char* kFirstStartHint =
        QT_TR_NOOP("Many readers? Site view\u2026 (Ctrl+B)");

    // With a settings file the window starts as it was left and remembers the COM choices;
    // without one it starts with the defaults and keeps nothing.
    explicit TfrmMain(QWidget* parent = nullptr, const QString& settingsFile = {});
    ~TfrmMain() override;

    // Window, connection panel, lamps and log
    void FormCreate();
    void FormDestroy();
    void cbxCommChange();
    void btnConnectClick();
    void btnDisconnectClick();
    void Timer1Timer();
    void C1Click();
    // Asks where, then writes the log's lines with the time each was added.
    void SaveLogClick();
    void SerialPortsClick();
    void TxLamp();
    void RxLamp();
    void AddMessage(const QString& text);
    // Parameter page
    void btnDefaultClick();
    void lblTxDblClick();
    void LoadPage();
    void StorePage();
    // Traffic monitor and profiles (TfrmMainTools.cpp)
    void TrafficMonitorClick();
    TrafficMonitor* Monitor() const { return FMonitor; }
    void SaveProfileClick();
    void LoadProfileClick();
    // The site view (TfrmMainSite.cpp): the whole bus in a window of its own.
    void SiteViewClick();
    SiteView* Site() const { return FSite; }
    // The connection as the site view names a bus: "COM1", or "host:port" for TCP.
    QString SitePort() const;
    // Takes a reader from the site view: connects to `port` when not connected, puts the
    // number and model into the panel and reads it.
    void TakeReader(const QString& port, int number, int model);
    // The page's fields as a profile: all nineteen in advanced mode, else the advanced ones
    // left out; EXP_BRIGHTNESS and EXP_GAIN only with "Include exposure" ticked. A field that
    // will not do is left out with a log line naming it. False, after a message box, when the
    // file cannot be written.
    bool SaveProfileTo(const QString& path);
    // Fills the fields from a profile; nothing is sent. Refused with a message box naming the
    // key; greyed advanced fields are left alone and named.
    bool LoadProfileFrom(const QString& path);
    // Reader search and operations
    void SearchMachClick();
    void btnStopClick();
    void btnReadClick();
    void btnWriteClick();
    void btSetRMNoClick();
    void btnFPSClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the window is doing: every wait happens inside Connecting or Operating.
    enum class Phase { Idle, Connecting, Operating };
    // Asked for while the window was not idle, carried out once it is.
    enum class Request { None, Disconnect, Close };

    // Holds the window in a phase for a handler's lifetime. Refused when the window is not idle
    // or is closing; a Disconnect or close asked for meanwhile is carried out at its end.
    class PhaseScope {
    public:
        PhaseScope(TfrmMain& window, Phase phase);
        ~PhaseScope();
        PhaseScope(const PhaseScope&) = delete;
        PhaseScope& operator=(const PhaseScope&) = delete;
        bool Refused() const { return FRefused; }

    private:
        TfrmMain& FWindow;
        bool FRefused;
    };

    void BuildWindow();
    void BuildLog();
    void BuildSiteButton();
    QTabWidget* BuildPages();
    void ConnectSignals();

    void Disconnect();
    // Serial ports: the device behind each COM entry, why it will not open, what is remembered.
    void UpdateCommHint();
    void LogPortDiagnosis(int comNumber);
    void RestoreState();
    // A network bus connected to: the address field offers it first from now on.
    void UsedAddress(const QString& address);
    void ShowRecentAddresses();
    void SaveState() const;
    bool Closing() const { return FRequest == Request::Close; }
    // True, after a log line, while the site view works on a bus.
    bool SiteRefuses();
    int ProbeModel(int number);
    bool ProbeReader(const QString& failure);
    bool ProbeAs(int number, bool strict);
    bool PageActive() const;
    bool CheckPageFields();
    bool ConfirmLineSettings();
    // Reads the reader's block into FReader->FParams, logging a failure (and, unless `quiet`,
    // the read itself); true when it holds it.
    bool ReadBlock(int reader, bool quiet = false);
    // The page as read from `reader` just now: what a later write compares the reader with.
    void NotePageRead(int reader);
    // False, after a log line and a question answered No, when the reader holds other settings
    // than when the page was read: a write would undo another run's change unseen.
    bool ConfirmUnchanged(int reader);
    bool BlockHeldFor(int reader) const;
    void ForgetBlock() { FBlockReader = 0; }
    uint32_t LinkDrops() const;
    // Renumbering (TfrmMainRenumber.cpp)
    bool SameNumber();
    bool NumberFree(int number);
    bool ConfirmRenumbering(int from, int to);
    // The renumbering's outcome into its journal entry; a journal that will not take it is said.
    void FinishRenumber(int64_t entry, int from, bool confirmed);
    void VerifyWrite(int reader, std::array<uint8_t, 64> sent, int64_t entry);
    // A write recorded in the site journal before it is sent, as every write of a reader is:
    // the entry's id. A journal that cannot record it asks whether to write without a record,
    // as the window always could: 0 on a yes; nothing, after a log line, on a no.
    std::optional<int64_t> RecordWrite(int reader, const commission::Block& before,
                                       const commission::Block& sent);
    void FinishWrite(int64_t entry, int reader, const commission::WriteOutcome& back);
    // Links that go away (TfrmMainLink.cpp)
    void LogNoReply(const commission::LinkSnapshot& before, const std::set<int>& probed);
    QString LinkDown() const;
    bool ReportLinkDown();
    // Logs a failure line as the window always has, then, when the link is down, why.
    void ReportFailure(const QString& line);
    void LogAddressForm(const QString& address);
    // The link manager's connection text for the address field: every form a bus takes
    // (host,port, host:port, [v6]:port, tcp://, rfc2217://), else "TCP," and the text as typed
    // (host,port,greeting).
    static QString TcpConnection(const QString& address);
    // False, after the log says why, when the address names a host that does not resolve; the
    // window stays live while the name server answers.
    bool HostResolves(const QString& address);
    void LogConverter(int32_t index);

    std::unique_ptr<TZEL> FReader;
    // Every reader exchange of the window goes through it; it works on FReader.
    std::unique_ptr<commission::ReaderSession> FSession;
    QString FSettingsFile;
    bool FAdvanced = false;
    bool FFound = false;
    bool FStopRequest = false;
    // The reader whose block a successful read left in FReader->FParams (0: none), and the
    // block's serial then: a write sends only words that came from the reader it addresses.
    int FBlockReader = 0;
    uint32_t FBlockSerial = 0;
    uint32_t FBlockDrops = 0; // the link's drop count then: after a drop the far end may differ
    std::optional<commission::PageRead> FPageRead; // where the page's values came from

    QString FConnection; // what the open link was opened with: Connect with it again does nothing
    commission::WriteRecord FRecords{QStringLiteral("window")}; // each write, in the journal
    commission::ConnectionLock FBusLock; // the connection's bus, while it is open
    Phase FPhase = Phase::Idle;
    bool FSiteWorking = false; // the site view has a link: reader operations wait
    Request FRequest = Request::None;

    ConnectionPanel* Panel1 = nullptr;
    ReaderPanel* Panel2 = nullptr;
    MessageLog* FingerMess = nullptr;
    QMenu* popMenu1 = nullptr;
    QAction* C1 = nullptr;
    QAction* FSaveLogAction = nullptr;
    QAction* FPortsAction = nullptr; // "Serial ports…", in popMenu1 and FCommMenu
    QMenu* FCommMenu = nullptr;      // cbxComm's: the log is disabled until a reader is found
    QAction* FMonitorAction = nullptr;
    TrafficMonitor* FMonitor = nullptr;
    QAction* FSiteAction = nullptr; // "Site…", in popMenu1 and FCommMenu
    SiteView* FSite = nullptr;

    QTabWidget* pgZEL = nullptr;
    ParamPage* tabZEL02 = nullptr;
    QTimer* Timer1 = nullptr;
    SearchProgress* FSearchProgress = nullptr;
};

} // namespace zel
