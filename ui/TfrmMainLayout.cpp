// Building the window's controls: sizes, captions, hints and initial states.
#include "ui/Lamp.h"
#include "ui/MessageLog.h"
#include "ui/ParamPage.h"
#include "ui/SearchProgress.h"
#include "ui/SpinField.h"
#include "ui/TfrmMain.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zel {

namespace {

constexpr int kFontPixels = 13;
constexpr int kLogFontPixels = 11;
// Sizes here are in pixels. A button of 28 around an icon of 20 leaves 4 on each side.
constexpr int kGlyphButtonSize = 28;
constexpr int kGlyphIconSize = 20;
constexpr int kCommWidth = 104;
constexpr int kSpinWidth = 52;
constexpr int kReaderInfoWidth = 250;
constexpr int kSettingWidth = 62;
constexpr int kMargin = 6;

// The families are tried in order. A size in pixels rather than points keeps the text in
// proportion to the fixed pixel widths above.
QFont WindowFont(int pixels) {
    QFont f;
    // The original face where it exists, the platform's sans serif elsewhere.
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                   QStringLiteral("Sans Serif")});
    f.setPixelSize(pixels);
    return f;
}

// Returns the widget it was given, with its own type, so creating, naming and assigning fit in one
// expression. Ownership stays with the widget's parent.
template <class W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The text is taken as Latin-1, so a character outside that set needs a QString made another way,
// as the menu entries with an ellipsis do.
QLabel* Caption(const char* name, const char* text, QWidget* parent) {
    return Named(new QLabel(QString::fromLatin1(text), parent), name);
}

QPushButton* TextButton(const char* name, const char* text, QWidget* parent) {
    return Named(new QPushButton(QString::fromLatin1(text), parent), name);
}

// Holds the log's place in a panel whose disabling would make the log unreadable: the log is a
// child of an ancestor further up and follows this slot wherever the layout puts it.
class LogSlot : public QWidget {
public:
    // Moving a panel sends no Move event to the widgets inside it, so each level between the slot
    // and the log's parent is watched. That parent must be an ancestor of the slot. The walk sees
    // the parents as they are now: the strip that later takes in Panel2 is not watched, which
    // works because it stays at the window's origin.
    LogSlot(QWidget* log, QWidget* parent) : QWidget(parent), FLog(log) {
        for (QWidget* w = this; w && w != log->parentWidget(); w = w->parentWidget())
            w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type t = event->type();
        if (t == QEvent::Move || t == QEvent::Resize || t == QEvent::Show) {
            // Maps the slot's top left corner into the coordinates of the log's parent. When a
            // panel resizes, this may run before its layout has moved the slot, but the slot's own
            // event then follows and corrects it.
            FLog->setGeometry(QRect(mapTo(FLog->parentWidget(), QPoint()), size()));
            // The log is a sibling of the strip that contains the slot and would be hidden if the
            // strip lay above it.
            FLog->raise();
        }
        // The base class returns false, so the watched widget still handles the event itself.
        return QWidget::eventFilter(watched, event);
    }

private:
    // Not owned: the log is a child of the window.
    QWidget* FLog;
};

// Raised by default; BuildPanel1 turns its own panel to sunken.
QFrame* Bevelled(const char* name, QWidget* parent) {
    auto* panel = Named(new QFrame(parent), name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    return panel;
}

} // namespace

// Builds from the outside in: a strip with the two panels on top, the pages below. Controls begin
// in the unconnected state, and the constructor must call this first because the later steps use
// the widgets made here.
void TfrmMain::BuildWindow() {
    setObjectName("frmMain");
    setWindowTitle("ZEL Setup");
    setFont(WindowFont(kFontPixels));
    resize(kClientWidth, kClientHeight);

    auto* strip = new QWidget(this);
    // The strip, and with it the log, takes what a maximised window adds; the page keeps its
    // height.
    strip->setMinimumHeight(kTopStripHeight);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->setSpacing(0);
    stripLayout->addWidget(BuildPanel1());
    stripLayout->addWidget(BuildPanel2(), 1);
    // Has to follow both panels: BuildPanel1 makes the combo box, and BuildLogGroup, through
    // BuildPanel2, makes the three actions. They are the same objects as in the log's menu, so one
    // connection serves both menus.
    FCommMenu = Named(new QMenu(cbxComm), "popComm");
    FCommMenu->addAction(FPortsAction);
    FCommMenu->addAction(FMonitorAction);
    FCommMenu->addAction(FSiteAction);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // Only the strip has a stretch factor, and the pages have a fixed height, so extra height goes
    // to the strip.
    root->addWidget(strip, 1);
    root->addWidget(BuildPages());

    // One object serves each search: SearchMachClick starts it and finishes it.
    FSearchProgress = new SearchProgress(this);
    Timer1 = Named(new QTimer(this), "Timer1");
    Timer1->setInterval(kTimerMs);
}

// The button starts as a child of the window and moves to the panel whose layout takes it. The
// standardIcon number must be a QStyle::StandardPixmap value; that icon is used when the desktop
// theme has none called themeIcon.
QToolButton* TfrmMain::GlyphButton(const QString& name, const QString& hint, const char* themeIcon,
                                   int standardIcon) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setFixedSize(kGlyphButtonSize, kGlyphButtonSize);
    b->setIconSize(QSize(kGlyphIconSize, kGlyphIconSize));
    const QIcon fallback =
        style()->standardIcon(static_cast<QStyle::StandardPixmap>(standardIcon), nullptr, b);
    b->setIcon(QIcon::fromTheme(QString::fromLatin1(themeIcon), fallback));
    return b;
}

QFrame* TfrmMain::BuildPanel1() {
    Panel1 = Bevelled("Panel1", this);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setFixedWidth(kPanel1Width);

    cbxComm = Named(new QComboBox(Panel1), "cbxComm");
    // The order matters: btnConnectClick takes the index plus one as the COM number, so index 1 is
    // COM2, and the TCP entry must stand at kCommTcp.
    cbxComm->addItems({"COM1", "COM2", "TCP/IP (TCP)"});
    cbxComm->setFixedWidth(kCommWidth);
    cbxComm->setContextMenuPolicy(Qt::CustomContextMenu);
    edtIP = Named(new QLineEdit(QString::fromLatin1(kDefaultAddress), Panel1), "edtIP");
    // COM1 is selected at first and needs no address; cbxCommChange enables the field for TCP.
    edtIP->setEnabled(false);
    btnConnect = GlyphButton("btnConnect", "Connect", "network-transmit-receive",
                             QStyle::SP_DialogApplyButton);
    btnDisconnect =
        GlyphButton("btnDisconnect", "Disconnect", "network-offline", QStyle::SP_BrowserStop);

    // Has no parent yet. Adding it to the inner frame's layout below makes its widgets children of
    // that frame, so the frame does not cover them.
    auto* line = new QHBoxLayout;
    line->addWidget(cbxComm);
    line->addWidget(edtIP, 1);
    line->addWidget(btnConnect);
    line->addWidget(btnDisconnect);

    // Two bevels: Panel1 itself is the lowered outer one, this frame the raised inner one.
    auto* inner = new QFrame(Panel1);
    inner->setFrameStyle(QFrame::Panel | QFrame::Raised);
    inner->setLineWidth(1);
    auto* outer = new QVBoxLayout(Panel1);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(inner);

    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addLayout(line);
    layout->addWidget(BuildSearchGroup(), 1);
    return Panel1;
}

// The range to search and its two buttons. The "Exit" button only sets FStopRequest, which the
// search loop looks at between two reader numbers, so a probe under way still finishes.
QGroupBox* TfrmMain::BuildSearchGroup() {
    GroupBox1 = Named(new QGroupBox("Search Range", Panel1), "GroupBox1");
    Label9 = Caption("Label9", "Start No.", GroupBox1);
    schstr = new SpinField("schstr", GroupBox1);
    Label10 = Caption("Label10", "End No.", GroupBox1);
    schend = new SpinField("schend", GroupBox1);
    TestMach = TextButton("TestMach", "Start", GroupBox1);
    btnStop = TextButton("btnStop", "Exit", GroupBox1);
    for (SpinField* s : {schstr, schend})
        s->setFixedWidth(kSpinWidth);

    auto* grid = new QGridLayout(GroupBox1);
    grid->addWidget(Label9, 0, 0, Qt::AlignRight);
    grid->addWidget(schstr, 0, 1);
    grid->addWidget(Label10, 0, 2, Qt::AlignRight);
    grid->addWidget(schend, 0, 3);
    grid->addWidget(TestMach, 1, 0, 1, 2);
    grid->addWidget(btnStop, 1, 2, 1, 2);
    // Enabled by btnConnectClick once a link is open, disabled again by Disconnect.
    GroupBox1->setEnabled(false);
    return GroupBox1;
}

QFrame* TfrmMain::BuildPanel2() {
    Panel2 = Bevelled("Panel2", this);
    auto* left = new QVBoxLayout;
    left->addWidget(BuildReaderInfoGroup(), 1);
    left->addWidget(BuildButtonRow());

    auto* layout = new QHBoxLayout(Panel2);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addLayout(left);
    layout->addWidget(BuildLogGroup(), 1);
    // Disables the reader fields, lamps and buttons inside it until a search finds a reader. The
    // log is no child of this panel and stays usable.
    Panel2->setEnabled(false);
    return Panel2;
}

// Holds the number of the reader that the operations address, its model, and below the line the
// new number that btSetRMNoClick gives it.
QGroupBox* TfrmMain::BuildReaderInfoGroup() {
    GroupBox2 = Named(new QGroupBox("Reader Info.", Panel2), "GroupBox2");
    GroupBox2->setFixedWidth(kReaderInfoWidth);
    Label37 = Caption("Label37", "Src. Reader No.", GroupBox2);
    edtMNO = new SpinField("edtMNO", GroupBox2);
    Label4 = Caption("Label4", "Model", GroupBox2);
    cbxModel = Named(new QComboBox(GroupBox2), "cbxModel");
    cbxModel->setEditable(true);
    // Otherwise Enter in the editable text would add an item, and SelectedModel would take it for
    // a model.
    cbxModel->setInsertPolicy(QComboBox::NoInsert);
    // The order must match kModelPingT (0) and kModelPingStd (1), since ProbeModel's result is
    // used as the index here.
    cbxModel->addItems({"KR300T", "KR300/KR500"});
    // No model is chosen until a search or the user sets one; ProbeReader then uses PingStd.
    cbxModel->setCurrentIndex(-1);
    auto* separator = new QFrame(GroupBox2);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    Label3 = Caption("Label3", "Reader No", GroupBox2);
    SpinEdit1 = new SpinField("SpinEdit1", GroupBox2);
    btSetRMNo = TextButton("btSetRMNo", "Setting", GroupBox2);
    btSetRMNo->setFixedWidth(kSettingWidth);
    for (SpinField* s : {edtMNO, SpinEdit1})
        s->setFixedWidth(kSpinWidth);

    auto* grid = new QGridLayout(GroupBox2);
    grid->setVerticalSpacing(3);
    grid->addWidget(Label37, 0, 0);
    grid->addWidget(edtMNO, 0, 1, Qt::AlignLeft);
    grid->addWidget(Label4, 1, 0);
    grid->addWidget(cbxModel, 1, 1, 1, 2);
    grid->addWidget(separator, 2, 0, 1, 3);
    grid->addWidget(Label3, 3, 0);
    grid->addWidget(SpinEdit1, 3, 1, Qt::AlignLeft);
    grid->addWidget(btSetRMNo, 3, 2);
    return GroupBox2;
}

QWidget* TfrmMain::BuildButtonRow() {
    auto* row = new QWidget(Panel2);
    // The lamps must start in their dark colours: TxLamp and RxLamp compare with these, so the
    // first frame lights them.
    lblTx = new Lamp("lblTx", "Tx", kLampOlive, row);
    lblRx = new Lamp("lblRx", "Rx", kLampGreen, row);
    btnRead =
        GlyphButton("btnRead", "Read Parameter", "document-open", QStyle::SP_DialogOpenButton);
    btnWrite =
        GlyphButton("btnWrite", "Write Parameter", "document-save", QStyle::SP_DialogSaveButton);
    btnFPS =
        GlyphButton("btnFPS", "Finger Scan", "camera-photo", QStyle::SP_FileDialogContentsView);
    btnDefault =
        GlyphButton("btnDefault", "Default", "document-revert", QStyle::SP_DialogResetButton);

    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lblTx);
    layout->addWidget(lblRx);
    layout->addStretch(1);
    // Adding the buttons to this layout makes them children of the row, and so they are disabled
    // together with Panel2.
    for (QToolButton* b : {btnRead, btnWrite, btnFPS, btnDefault})
        layout->addWidget(b);
    return row;
}

QGroupBox* TfrmMain::BuildLogGroup() {
    GroupBox3 = Named(new QGroupBox("Finger Scan", Panel2), "GroupBox3");
    // Readable, scrollable and copyable while the panel is still disabled: after a failed connect
    // the line that says how to fix it must be reachable.
    FingerMess = new MessageLog("FingerMess", this);
    FingerMess->setFont(WindowFont(kLogFontPixels));
    // With this policy the log shows no menu of its own but emits a signal, on which
    // ConnectSignals opens popMenu1.
    FingerMess->setContextMenuPolicy(Qt::CustomContextMenu);
    popMenu1 = Named(new QMenu(FingerMess), "popMenu1");
    C1 = Named(popMenu1->addAction("&Clear All"), "C1");
    FSaveLogAction = Named(popMenu1->addAction("Save log\u2026"), "SaveLog");
    FPortsAction = Named(popMenu1->addAction("Serial ports\u2026"), "SerialPorts");
    FMonitorAction = Named(popMenu1->addAction("Traffic monitor\u2026"), "TrafficMonitor");
    // The log and the lamps stay disabled until a reader is found; the shortcut opens the
    // monitor before that, to watch the search itself.
    FMonitorAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    // A shortcut works through the widgets its action was added to; the window is enabled from the
    // start, unlike Panel2.
    addAction(FMonitorAction);
    FSiteAction = Named(popMenu1->addAction("Site\u2026"), "SiteView");
    FSiteAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    addAction(FSiteAction);

    auto* layout = new QVBoxLayout(GroupBox3);
    layout->setContentsMargins(4, 4, 4, 4);
    // The slot takes the log's place in the layout and passes on its position and size.
    layout->addWidget(new LogSlot(FingerMess, GroupBox3));
    return GroupBox3;
}

QTabWidget* TfrmMain::BuildPages() {
    pgZEL = Named(new QTabWidget(this), "pgZEL");
    // Fixed, so that the strip above takes the height a larger window adds.
    pgZEL->setFixedHeight(kPageHeight);
    // PageActive compares the current tab with this page, and the page commands do nothing when
    // another is shown.
    tabZEL02 = new ParamPage(pgZEL);
    pgZEL->addTab(tabZEL02, "ZEL02");
    return pgZEL;
}

} // namespace zel
