// Putting the window together: the connection panel and the reader panel side by side in the
// top strip, the log in the reader panel's group, the parameter page below.
#include "ui/Controls.h"
#include "ui/main/MessageLog.h"
#include "ui/main/ParamPage.h"
#include "ui/main/ReaderPanel.h"
#include "ui/main/SearchProgress.h"
#include "ui/main/TfrmMain.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zel {

using controls::Named;

namespace {

constexpr int kFontPixels = 13;
constexpr int kLogFontPixels = 11;
const char* const kSiteHint =
    QT_TRANSLATE_NOOP("zel::TfrmMain", "Site view (Ctrl+B): many readers, whole buses at once");

} // namespace

void TfrmMain::BuildWindow() {
    setObjectName("frmMain");
    setWindowTitle(tr("ZEL Setup"));
    setFont(controls::WindowFont(kFontPixels));
    resize(kClientWidth, kClientHeight);

    auto* strip = new QWidget(this);
    // The strip, and with it the log, takes what a maximised window adds; the page keeps its
    // height.
    strip->setMinimumHeight(kTopStripHeight);
    Panel1 = new ConnectionPanel(strip);
    Panel2 = new ReaderPanel(strip);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->setSpacing(0);
    stripLayout->addWidget(Panel1);
    stripLayout->addWidget(Panel2, 1);
    BuildLog();
    FCommMenu = Named(new QMenu(Panel1), "popComm");
    FCommMenu->addAction(FPortsAction);
    FCommMenu->addAction(FMonitorAction);
    FCommMenu->addAction(FSiteAction);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(strip, 1);
    root->addWidget(BuildPages());

    FSearchProgress = new SearchProgress(this);
    Timer1 = Named(new QTimer(this), "Timer1");
    Timer1->setInterval(kTimerMs);
}

void TfrmMain::BuildLog() {
    // Readable, scrollable and copyable while the reader panel is still disabled: after a failed
    // connect the line that says how to fix it must be reachable.
    FingerMess = new MessageLog("FingerMess", this);
    FingerMess->setFont(controls::WindowFont(kLogFontPixels));
    FingerMess->setContextMenuPolicy(Qt::CustomContextMenu);
    Panel2->HoldLog(FingerMess);
    popMenu1 = Named(new QMenu(FingerMess), "popMenu1");
    C1 = Named(popMenu1->addAction("&Clear All"), "C1");
    FSaveLogAction = Named(popMenu1->addAction(tr("Save log\u2026")), "SaveLog");
    FPortsAction = Named(popMenu1->addAction(tr("Serial ports\u2026")), "SerialPorts");
    FMonitorAction = Named(popMenu1->addAction(tr("Traffic monitor\u2026")), "TrafficMonitor");
    // The log and the lamps stay disabled until a reader is found; the shortcut opens the
    // monitor before that, to watch the search itself.
    FMonitorAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    addAction(FMonitorAction);
    FSiteAction = Named(popMenu1->addAction(tr("Site\u2026")), "SiteView");
    FSiteAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    FSiteAction->setToolTip(tr(kSiteHint));
    addAction(FSiteAction);
    BuildSiteButton();
}

// In sight beside the operation buttons, and usable before a reader is found, as the log is.
void TfrmMain::BuildSiteButton() {
    auto* button = controls::GlyphButton("btnSite", tr(kSiteHint), "network-workgroup",
                                         QStyle::SP_FileDialogDetailedView, this);
    button->setAccessibleName(tr("Site view"));
    connect(button, &QToolButton::clicked, FSiteAction, &QAction::trigger);
    Panel2->HoldSiteButton(button);
}

QTabWidget* TfrmMain::BuildPages() {
    pgZEL = Named(new QTabWidget(this), "pgZEL");
    pgZEL->setFixedHeight(kPageHeight);
    tabZEL02 = new ParamPage(pgZEL);
    pgZEL->addTab(tabZEL02, "ZEL02");
    return pgZEL;
}

} // namespace zel
