// The site view's window: its controls, the selection shared by map and table, the profile and
// its differences, the report, and closing while a job runs.
#include "ui/site/SiteView.h"

#include "files/ProfileFile.h"
#include "helpers/Language.h"
#include "helpers/SafeText.h"
#include "helpers/Translations.h"
#include "reader/ParamBlock.h"
#include "reports/DoorFindings.h"
#include "reports/paint/ReportFile.h"
#include "ui/WindowSettings.h"
#include "ui/site/BusMapAccessible.h"
#include "ui/site/BusMapWidget.h"
#include "ui/site/PlanPane.h"
#include "ui/site/ProfileEditor.h"
#include "ui/site/SiteModel.h"
#include "ui/site/WatchPane.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include <QVBoxLayout>
#include <memory>

#include <algorithm>
#include <array>

namespace zel {

using namespace commission;

namespace {

// Returns the same pointer with its own type, so that a widget can be made, named and stored in
// one expression, also inside Keyed(). The object name is what style sheets and
// QObject::findChild() match.
template <class W> W* Named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A table row one line of text high, whatever the font and the screen's scale.
int RowHeight(const QWidget& table) {
    // The height follows the widget's current font: a font 16 pixels high gives rows of 20. It is
    // read once, when the table is built.
    constexpr int kRowPaddingPx = 4;
    return table.fontMetrics().height() + kRowPaddingPx;
}

// The button's key, and its hint naming the key: every action is reachable without the mouse.
QPushButton* Keyed(QPushButton* button, const QKeySequence& key, const QString& hint) {
    // The hint shows the key in the platform's own notation, because the key appears nowhere in
    // the button's text. A disabled button does not react to its shortcut either, so what
    // UpdateButtons() disables is closed to the keyboard as well.
    button->setShortcut(key);
    button->setToolTip(hint + " (" + key.toString(QKeySequence::NativeText) + ")");
    return button;
}

// A field's caption whose Alt key takes the focus to the field.
QLabel* Caption(const QString& text, QWidget* field, QWidget* parent) {
    // The text has to carry an ampersand for this to work: with "&Bus:" QLabel turns Alt+B into a
    // focus change to its buddy. The letters must differ between captions and check boxes of the
    // window, or Alt moves between the clashing ones.
    auto* label = new QLabel(text, parent);
    label->setBuddy(field);
    return label;
}

} // namespace

// The engine has to exist before the model, since the model is built on a reference to the
// engine's state, and the proxy in turn shows the model. Members are initialised in the order the
// class declares them, not in the order written here, so that declaration order must not be
// changed.
SiteView::SiteView(SiteHost host, const QString& port, QWidget* parent)
    : QWidget(parent, Qt::Window), FHost(std::move(host)),
      FEngine(new SiteEngine({QStringLiteral("window"), {}, {}, {}, {}}, this)),
      FModel(new SiteModel(FEngine->State(), this)), FSorted(new QSortFilterProxyModel(this)) {
    // The engine is given its listener before any bus is added, so nothing it reports from then on
    // is missed. The destructor takes it away again first thing after saving.
    FEngine->SetListener(this);
    setObjectName("SiteView");
    setWindowTitle(tr("Site"));
    // Its own size where the screen has room, else the screen's: a 150 % laptop screen is
    // smaller than the view's rows want, and the view scrolls there instead of leaving it.
    const QRect room = screen()->availableGeometry();
    // This comes before Build(), although resizeEvent() uses layouts which Build() makes. That
    // works because Qt holds back the resize event of a hidden widget until it is shown.
    resize(std::min(kWidth, room.width()), std::min(kHeight, room.height()));
    // Centres the window in the usable area: 1600 pixels wide on a 1920 pixel screen, it starts
    // (1920 - 1600) / 2 = 160 from the left. When the screen was the smaller one, the sizes are
    // equal and the offset is 0. The frame is not counted yet; showEvent() corrects for it.
    move(room.topLeft() + QPoint((room.width() - width()) / 2, (room.height() - height()) / 2));
    FSorted->setSourceModel(FModel);
    // The proxy compares the model's values under this role and not the displayed text. Compared
    // as text, reader 10 would come before reader 9.
    FSorted->setSortRole(SiteModel::kSortRole);
    // Build() comes first because RestoreState() writes into the widgets it makes. RestoreState()
    // in turn comes before the given port is added, so that the check against Buses() sees the
    // restored buses and a port already in the list is not added twice.
    Build();
    RestoreState();
    ShowRecentBuses();
    // Set again because RestoreState() clears the flag behind its own buses. It marks the calls of
    // AddBus() which do not come from the user's typing, and has to be false again before the user
    // can add one.
    FAutoAdd = true;
    if (!port.isEmpty() && !Buses().contains(port))
        AddBus(port);
    FAutoAdd = false;
    ShowMap();
}

// Counterpart of SaveState(). Without a settings file the view starts empty and saves nothing. The
// buses come before the profile, and the fields are filled last; the profile goes through
// LoadProfileFrom(), so it is checked and logged like one the user opens.
void SiteView::RestoreState() {
    if (FHost.settingsFile.isEmpty())
        return;
    const SavedSite state = LoadSiteState(FHost.settingsFile);
    FAutoAdd = true;
    for (const QString& bus : state.buses)
        AddBus(bus);
    FAutoAdd = false;
    // A remembered profile whose file is gone is passed over without a message. The same happens
    // after a profile was taken from a reader: the saved path is then a text such as "reader 003
    // on COM1", which names no file, so the next start has no profile.
    if (!state.profile.isEmpty() && QFileInfo::exists(state.profile))
        LoadProfileFrom(state.profile);
    FSite->setText(state.site);
    FOperator->setText(state.operatorName);
    FPlanPane->SetRecent(state.recentPlans);
}

// Called when an idle window closes and again from the destructor; the second call writes the
// values as they are then. The site and the operator are stored without surrounding blanks.
void SiteView::SaveState() const {
    if (FHost.settingsFile.isEmpty())
        return;
    SaveSiteState(FHost.settingsFile, {Buses(), FProfilePath, FSite->text().trimmed(),
                                       FOperator->text().trimmed(), FPlanPane->Recent()});
}

SiteView::~SiteView() {
    // Has to come first: it reads the buses, the text fields and the plan pane, and these are
    // still alive here, because Qt deletes the child widgets only in the base class's destructor,
    // after this body.
    SaveState();
    // Only when the window goes with its parent mid-job: each bus ends at its next number.
    FEngine->SetListener(nullptr);
    // Tells the host that the job is over, since with the listener gone the end of the job can no
    // longer be reported through this window. It is asked before the engine is deleted.
    if (Working() && FHost.setSiteWorking)
        FHost.setSiteWorking(false);
    // The order matters, as the model holds a reference into the engine's state. Left to Qt, the
    // children would be deleted in the order they were added, the engine first, and the model
    // would outlive the state it observes. Deleting a child here also takes it off the parent's
    // list, so it is not deleted twice.
    delete FModel; // before the engine's state it shows
    FModel = nullptr;
    delete FEngine; // waits for its workers
}

// Makes the widgets and connects them, from the inside out: first the map, the tables and the
// panes, then the splitters that hold them, and last the rows of controls around them. A widget
// must exist before the step that lays it out, so the calls cannot be moved freely.
void SiteView::Build() {
    InstallBusMapAccessibility();
    FMap = new BusMapWidget(this);
    FMapLabel = Named(new QLabel(this), "siteMapBus");
    // The map asks for this text when it needs it, so it is put together from the reader's state
    // at that moment and from the bus the map shows then. A number without a reader gives an empty
    // text. Otherwise the model and the status share the first line, and the differences and the
    // error follow on lines of their own.
    FMap->SetDetail([this](int n) {
        const SiteReader* r = FModel->Reader(MapBus(), n);
        if (!r)
            return QString();
        // Each thing once: the legend ("KR300T", "written and verified") already heads it.
        const QString legend = QString::fromLatin1(StyleOf(FModel->Map(MapBus()).At(n)).legend);
        const QString status = SiteModel::StatusText(*r);
        QStringList parts;
        // The model is left out when the legend is exactly its name, and the status when the
        // legend already contains it. For a KR300T whose legend reads "KR300T", the first line
        // therefore holds the status alone, or nothing.
        if (legend != QLatin1String(ModelName(r->model)))
            parts << QString(ModelName(r->model));
        if (!status.isEmpty() && !legend.contains(status))
            parts << status;
        QString text = parts.join(", ");
        // The line break is put in only when something stands before it, so a text that begins
        // with the differences has no empty first line. The error below follows the same rule.
        if (!r->diffs.empty())
            text += (text.isEmpty() ? "" : "\n") + ChangesText(r->diffs);
        if (!r->error.isEmpty())
            text += (text.isEmpty() ? "" : "\n") + r->error;
        return text;
    });
    FRefresh = new QTimer(this);
    FRefresh->setSingleShot(true);
    FRefresh->setInterval(kRefreshMs);
    connect(FRefresh, &QTimer::timeout, this, &SiteView::Refresh);
    // A running timer is left alone on purpose. The first change starts it and those that follow
    // within kRefreshMs share its one Refresh(), so a scan that changes many readers redraws at a
    // steady pace. Restarting it at each change would put the refresh off for as long as changes
    // keep coming.
    connect(FModel, &SiteModel::mapChanged, this, [this] {
        if (!FRefresh->isActive())
            FRefresh->start();
    });
    FAges = new QTimer(this);
    FAges->setInterval(kAgeRefreshMs);
    // The blocks grow older, and other runs (zelctl, the main window) may write their readers.
    connect(FAges, &QTimer::timeout, this, [this] {
        // Skipped during a job of this window; the ages are redrawn in either case.
        if (!Working())
            CheckStale();
        FModel->AgesChanged();
    });
    FAges->start();
    connect(FMap, &BusMapWidget::selectionChanged, this, &SiteView::MapSelectionChanged);

    FTable = Named(new QTableView(this), "siteReaders");
    FTable->setModel(FSorted);
    FTable->setSortingEnabled(true);
    // The first order is by bus, ascending; after that a click on a heading decides. Sorting
    // happens in the proxy, so a row of the table is not a row of SiteModel.
    FTable->sortByColumn(SiteModel::ColBus, Qt::AscendingOrder);
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->verticalHeader()->hide();
    // One line a reader, so that 40 of them fit a 1080-pixel screen; a cell too narrow for its
    // text is elided, and its tooltip holds the whole.
    FTable->setWordWrap(false);
    FTable->setTextElideMode(Qt::ElideRight);
    FTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FTable->verticalHeader()->setDefaultSectionSize(RowHeight(*FTable));
    // One Tab stop: the arrows move inside it.
    FTable->setTabKeyNavigation(false);
    FTable->horizontalHeader()->setStretchLastSection(true);
    // Widths from the font, once: sizing to contents would measure every row at each change
    // during a scan. Each column fits its heading (with the sort mark) and a typical value; a
    // longer one is elided, with the whole in its tooltip.
    const QString typical[] = {"127.0.0.1:45429",
                               "255",
                               "Meeting room 1.10",
                               "A, 1, West wing",
                               "not verified",
                               "KR300/KR500",
                               tr("999.9 ms"),
                               tr("mismatch: VERIFY_QUALITY"),
                               tr("59 min ago"),
                               tr("2.5 % lost, p95 99.9 ms"),
                               ""};
    constexpr int kCellPaddingPx = 12;
    // The list of typical values is indexed by SiteModel::Column, with one entry per column in the
    // enum's order. A new column needs its entry at the same place, or the widths shift and the
    // last index runs past the list. The empty last entry leaves that column at its heading's
    // width, and it stretches to the edge anyway.
    for (int c = 0; c < SiteModel::ColumnCount; ++c)
        FTable->setColumnWidth(
            c, std::max(FTable->horizontalHeader()->sectionSizeHint(c),
                        FTable->fontMetrics().horizontalAdvance(typical[c]) + kCellPaddingPx));
    // Must stay below setModel(), because a view gets a new selection model with each model it is
    // given, and a connection made to the earlier one would no longer hear anything.
    connect(FTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SiteView::TableSelectionChanged);
    // The index belongs to the sorted proxy, so its row says nothing about the model's order. Bus
    // and number are therefore asked for through the proxy under their own roles, which gives the
    // right reader however the table is sorted and whichever column was clicked.
    connect(FTable, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        ReaderDoubleClicked({FSorted->data(i, SiteModel::kBusRole).toString(),
                             FSorted->data(i, SiteModel::kNumberRole).toInt()});
    });

    // Made empty, with its three columns fixed; ShowDiff() fills it anew and changes the third
    // heading according to what it compares.
    FDiff = Named(new QTableWidget(0, 3, this), "siteDiff");
    FDiff->setHorizontalHeaderLabels({tr("Setting"), tr("Reader's value"), tr("Profile's value")});
    FDiff->verticalHeader()->hide();
    FDiff->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FDiff->verticalHeader()->setDefaultSectionSize(RowHeight(*FDiff));
    FDiff->setWordWrap(false);
    FDiff->setTabKeyNavigation(false);
    // The setting's name is the longest text: its column fits it, the values share the rest.
    FDiff->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    FDiff->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    FDiff->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    FDiff->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // The selected reader's differences, and the last health checks' readers, as tabs.
    FHealthPane = Named(new QTableWidget(0, 0, this), "siteHealth");
    FHealthPane->verticalHeader()->hide();
    FHealthPane->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FHealthPane->verticalHeader()->setDefaultSectionSize(RowHeight(*FHealthPane));
    FHealthPane->setWordWrap(false);
    FHealthPane->setTabKeyNavigation(false);
    FHealthPane->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FHealthPane->horizontalHeader()->setStretchLastSection(true);
    FPanes = Named(new QTabWidget(this), "sitePanes");
    FPanes->addTab(FDiff, tr("Differences"));
    FPanes->addTab(FHealthPane, tr("Link health"));
    FWatchPane = Named(new WatchPane(this), "siteWatch");
    FPanes->addTab(FWatchPane, tr("Watch"));
    // The pane's own stop goes the same way as the Stop button, through RequestStop().
    connect(FWatchPane, &WatchPane::stopRequested, this, &SiteView::RequestStop);
    BuildEditor();
    BuildPlanPane();

    FLog = Named(new QPlainTextEdit(this), "siteLog");
    FLog->setReadOnly(true);
    // Past 2000 paragraphs the oldest are dropped, so a view left open for days does not grow
    // without end. LogLines() can therefore return the recent part of a long log only.
    FLog->setMaximumBlockCount(2000);

    // The readers table has the right half to itself, so that 40 rows fit a 1080-pixel screen;
    // the selected reader's differences and the log share the left half under the map.
    auto* below = new QSplitter(Qt::Vertical, this);
    below->addWidget(FPanes);
    below->addWidget(FLog);
    below->setStretchFactor(0, 1);
    below->setStretchFactor(1, 1);
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    FMapMode = Named(new QComboBox(left), "siteMapMode");
    FMapMode->addItems({tr("Status"), tr("Link quality")});
    FMapMode->setToolTip(
        tr("What the map's colours show: each reader's last outcome, or its link's "
           "quality from the last health check"));
    // Connected after the entries are added: the first entry moves the current index from -1 to 0,
    // and that signal would otherwise run ShowMapMode() while the window is half built.
    connect(FMapMode, &QComboBox::currentIndexChanged, this, [this] { ShowMapMode(); });
    auto* mapHead = new QHBoxLayout;
    mapHead->addWidget(FMapLabel, 1);
    mapHead->addWidget(FMapMode);
    leftLayout->addLayout(mapHead);
    leftLayout->addWidget(FMap);
    leftLayout->addWidget(below, 1);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(left);
    split->addWidget(FTable);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    // The sizes set the first division, half and half; the equal stretch factors keep the
    // proportion when the window is resized, until the user drags the handle.
    split->setSizes({kWidth / 2, kWidth / 2});

    FSummary = Named(new QLabel(this), "siteSummary");
    FSummary->setWordWrap(true);
    FSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Made without a parent because the scroll area takes ownership in setWidget(). resizeEvent()
    // reads this widget's margins, so it is kept as a member.
    FContent = new QWidget;
    auto* layout = new QVBoxLayout(FContent);
    // Has to be called before the progress line is laid out: BuildBusRow() also creates FProgress
    // and FProgressText, which are shown not in its row but in the line below. Adding them to this
    // layout moves them to the new parent.
    layout->addWidget(BuildBusRow());
    auto* progress = new QHBoxLayout;
    progress->addWidget(FProgress, 1);
    progress->addWidget(FProgressText);
    layout->addLayout(progress);
    layout->addWidget(BuildProfileRow());
    layout->addWidget(split, 1);
    layout->addWidget(FSummary);
    layout->addWidget(BuildActionRow());
    auto* scroll = Named(new QScrollArea(this), "siteScroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(FContent);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    // Last, since it needs the widgets of all rows, and Qt links two widgets for the Tab key only
    // when both are in the same window.
    SetTabOrder();
}

// Tab follows the work: the bus, the scan, the profile, the map and the readers, the apply and
// the other jobs, then the report's site, operator and button.
void SiteView::SetTabOrder() {
    const QWidget* const order[] = {
        FBus,        FAddBus, FRemoveBus, FBusList,  FNumbers,  FModelChoice, FLimit,    FScan,
        FStopButton, FLoad,   FTake,      FAdvanced, FExposure, FMapMode,     FMap,      FTable,
        FPanes,      FDiff,   FApply,     FUndo,     FHistory,  FRestore,     FRenumber, FAssign,
        FHealth,     FWatch,  FSite,      FOperator, FReport,   FLog};
    // Links each entry to the one before it, starting with FBus to FAddBus, so the order of the
    // list is the order of the Tab key and a new control is put in by adding it at its place. The
    // casts are needed because QWidget::setTabOrder() takes pointers to non-const.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));
}

QWidget* SiteView::BuildBusRow() {
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    FBus = Named(new QLineEdit(row), "siteBus");
    FBus->setMinimumWidth(170);
    FBus->setPlaceholderText(tr("COM1, /dev/ttyUSB0, host:port or host,port"));
    FBus->setToolTip(tr("A bus to add: a serial port, or a TCP converter's host:port or host,port "
                        "(Enter adds it)"));
    FAddBus = Keyed(Named(new QPushButton(tr("Add bus"), row), "siteAddBus"),
                    QKeySequence(Qt::CTRL | Qt::Key_Insert), tr("Add the bus typed beside it"));
    FRemoveBus = Keyed(Named(new QPushButton(tr("Remove bus"), row), "siteRemoveBus"),
                       QKeySequence(Qt::CTRL | Qt::Key_Delete),
                       tr("Take the bus selected in the list out of the view"));
    FBusList = Named(new QListWidget(row), "siteBuses");
    FBusList->setToolTip(
        tr("The buses a scan, an apply and the report cover; the map shows the one "
           "selected here, and renumbering, undo and restore work on it"));
    // Room for about three buses, with 8 pixels for the frame; with more of them the list scrolls
    // and the row keeps its height.
    FBusList->setMaximumHeight(3 * FBusList->fontMetrics().height() + 8);
    FBusList->setMinimumWidth(170);
    // Starts with the whole range of numbers, so that a scan without any typing covers 1 to 255.
    FNumbers = Named(new QLineEdit("1-255", row), "siteNumbers");
    FNumbers->setToolTip(tr("Reader numbers: 3, 1-10,20 or all"));
    FNumbers->setMinimumWidth(80);
    FModelChoice = Named(new QComboBox(row), "siteModel");
    FModelChoice->addItems({tr("KR300T and KR300/KR500"), "KR300T", "KR300/KR500"});
    FLimit = Named(new QLineEdit(row), "siteLimit");
    FLimit->setPlaceholderText(tr("fast default"));
    FLimit->setToolTip(tr("Each probe's limit in ms; empty: the scan's fast default, which follows "
                          "the line and the slowest reader seen"));
    FLimit->setMinimumWidth(90);
    FLimit->setMaximumWidth(110);
    FScan = Keyed(Named(new QPushButton(tr("Scan"), row), "siteScan"), QKeySequence(Qt::Key_F5),
                  tr("Scan the numbers on every bus, then read the readers found"));
    FStopButton =
        Keyed(Named(new QPushButton(tr("Stop"), row), "siteStop"), QKeySequence(Qt::Key_Escape),
              tr("Stop the job on every bus after the reader it is on"));
    FProgress = Named(new QProgressBar(row), "siteProgress");
    FProgressText = Named(new QLabel(row), "siteProgressText");
    // As wide as its longest text: a new count never lays the window out again.
    FProgressText->setMinimumWidth(FProgressText->fontMetrics().horizontalAdvance(
        tr("255 of 255, 255 readers found, about 9999 s left")));
    connect(FScan, &QPushButton::clicked, this, [this] { StartScan(); });
    connect(FStopButton, &QPushButton::clicked, this, &SiteView::RequestStop);
    // Enter in the field and the button beside it do the same. Removing works on the bus the map
    // shows, not on the text typed in the field.
    connect(FBus, &QLineEdit::returnPressed, this, [this] { AddBus(FBus->text()); });
    connect(FAddBus, &QPushButton::clicked, this, [this] { AddBus(FBus->text()); });
    connect(FRemoveBus, &QPushButton::clicked, this, [this] { RemoveBus(MapBus()); });
    // The bus selected here is the map's bus, so each change of the current row redraws the map
    // for it.
    connect(FBusList, &QListWidget::currentRowChanged, this, [this] { ShowMap(); });
    BuildLineCheck();
    h->addWidget(Caption(tr("&Bus:"), FBus, row));
    h->addWidget(FBus, 2);
    h->addWidget(FAddBus);
    h->addWidget(FRemoveBus);
    h->addWidget(FBusList, 2);
    h->addWidget(Caption(tr("&Numbers:"), FNumbers, row));
    h->addWidget(FNumbers, 1);
    h->addWidget(FModelChoice);
    h->addWidget(Caption(tr("&Limit (ms):"), FLimit, row));
    h->addWidget(FLimit);
    h->addWidget(FScan);
    h->addWidget(FStopButton);
    return row;
}

QWidget* SiteView::BuildProfileRow() {
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    FLoad = Keyed(Named(new QPushButton(tr("Load profile\u2026"), row), "siteLoadProfile"),
                  QKeySequence(Qt::CTRL | Qt::Key_O), tr("Load a profile file"));
    FTake = Keyed(Named(new QPushButton(tr("Take from reader"), row), "siteTakeProfile"),
                  QKeySequence(Qt::CTRL | Qt::Key_T),
                  tr("Take the profile from the selected reader, as it holds it now"));
    FAdvanced = Named(new QCheckBox(tr("A&dvanced settings"), row), "siteAdvanced");
    FAdvanced->setToolTip(tr("The five advanced settings too (Alt+D)"));
    FExposure = Named(new QCheckBox(tr("Include e&xposure"), row), "siteExposure");
    FExposure->setToolTip(tr("EXP_BRIGHTNESS and EXP_GAIN are each reader's own auto-exposure "
                             "result; left alone unless ticked (Alt+X)"));
    FProfileLabel = Named(new QLabel(tr("No profile"), row), "siteProfile");
    connect(FLoad, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, tr("Load profile"),
                                                          FRecent.Folder(FileKind::Profile),
                                                          tr("Profiles (*.json);;All files (*)"));
        if (!path.isEmpty())
            LoadProfileFrom(path);
    });
    connect(FTake, &QPushButton::clicked, this, &SiteView::TakeProfile);
    // Both slots hang on the same signal and Qt calls them in the order they were connected:
    // AdvancedToggled() first, then ApplyProfileOptions(), which hands the new choice to the state
    // and refreshes the differences. Swapping the two lines swaps the calls.
    connect(FAdvanced, &QCheckBox::toggled, this, &SiteView::AdvancedToggled);
    connect(FAdvanced, &QCheckBox::toggled, this, &SiteView::ApplyProfileOptions);
    connect(FExposure, &QCheckBox::toggled, this, &SiteView::ApplyProfileOptions);
    h->addWidget(FLoad);
    h->addWidget(FTake);
    h->addWidget(FAdvanced);
    h->addWidget(FExposure);
    h->addWidget(FProfileLabel, 1);
    return row;
}

QWidget* SiteView::BuildActionRow() {
    auto* row = new QWidget(this);
    // One line where it fits, else the report under the jobs (German on a laptop screen).
    FActionLines = new QBoxLayout(QBoxLayout::LeftToRight, row);
    FActionLines->setContentsMargins(0, 0, 0, 0);
    auto* h = new QHBoxLayout;
    auto* report = new QHBoxLayout;
    FActionLines->addLayout(h);
    FActionLines->addLayout(report);
    FApply = Keyed(Named(new QPushButton(tr("Apply to selection\u2026"), row), "siteApply"),
                   QKeySequence(Qt::CTRL | Qt::Key_Return),
                   tr("Write the profile's changes to the selected readers, asked first"));
    FUndo = Keyed(Named(new QPushButton(tr("Undo last operation"), row), "siteUndo"),
                  QKeySequence(Qt::CTRL | Qt::Key_U),
                  tr("Take back the journal's last operation that wrote readers, asked first"));
    FHistory = Keyed(Named(new QPushButton(tr("History…"), row), "siteHistoryButton"),
                     QKeySequence(Qt::CTRL | Qt::Key_H),
                     tr("Every operation the journal holds, from either face; go back to one"));
    FRestore = Keyed(Named(new QPushButton(tr("Restore\u2026"), row), "siteRestore"),
                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
                     tr("Restore a backup file onto the bus the map shows, asked first"));
    FRenumber = Keyed(Named(new QPushButton(tr("Renumber\u2026"), row), "siteRenumber"),
                      QKeySequence(Qt::Key_F2), tr("Give the selected reader a new number"));
    FAssign = Keyed(Named(new QPushButton(tr("Assign numbers\u2026"), row), "siteAssign"),
                    QKeySequence(Qt::CTRL | Qt::Key_N),
                    tr("Number new readers that all arrive at one number, one at a time"));
    FReport = Keyed(Named(new QPushButton(tr("Save report\u2026"), row), "siteReport"),
                    QKeySequence(Qt::CTRL | Qt::Key_S),
                    tr("Save the report of every bus: JSON, CSV, HTML or PDF by the extension"));
    FSite = Named(new QLineEdit(row), "siteName");
    FSite->setPlaceholderText(tr("site name"));
    FOperator = Named(new QLineEdit(row), "siteOperator");
    FOperator->setPlaceholderText(tr("operator"));
    // The plan is looked at when the button is clicked, so the same button serves both ways.
    // UpdateButtons() sets the caption by the same test, which keeps the text in step with what a
    // click does.
    connect(FApply, &QPushButton::clicked, this,
            [this] { FPlan ? StartApplyPlan() : StartApply(); });
    connect(FUndo, &QPushButton::clicked, this, [this] { StartUndo(); });
    connect(FHistory, &QPushButton::clicked, this, &SiteView::HistoryClick);
    FHealth = Keyed(Named(new QPushButton(tr("Health\u2026"), row), "siteHealthButton"),
                    QKeySequence(Qt::CTRL | Qt::Key_L),
                    tr("Probe the selected readers round by round and judge each link, with the "
                       "cause and a fix"));
    connect(FHealth, &QPushButton::clicked, this, &SiteView::HealthClick);
    FWatch = Keyed(Named(new QPushButton(tr("Watch"), row), "siteWatchButton"),
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L),
                   tr("Probe the selected readers once a round until stopped, with live counters "
                      "and a plot: move a cable and see the effect"));
    connect(FWatch, &QPushButton::clicked, this, [this] { StartWatch(); });
    connect(FRestore, &QPushButton::clicked, this, &SiteView::RestoreClick);
    connect(FRenumber, &QPushButton::clicked, this, &SiteView::RenumberClick);
    connect(FAssign, &QPushButton::clicked, this, &SiteView::AssignClick);
    connect(FReport, &QPushButton::clicked, this, &SiteView::SaveReportClick);
    for (QWidget* w : std::initializer_list<QWidget*>{FApply, FUndo, FHistory, FRestore, FRenumber,
                                                      FAssign, FHealth, FWatch})
        h->addWidget(w);
    h->addStretch(1);
    report->addWidget(Caption(tr("S&ite:"), FSite, row));
    report->addWidget(FSite, 1);
    report->addWidget(Caption(tr("O&perator:"), FOperator, row));
    report->addWidget(FOperator, 1);
    report->addWidget(FReport);
    // The report's own language: a German window may write the French site manager's report.
    FReportLanguage = Named(new QComboBox(row), "siteReportLanguage");
    // The visible entry is the language's name, while its code is kept as the entry's data.
    // SaveReportTo() reads the data, so the names may change without touching the report.
    for (const QString& code : Languages())
        FReportLanguage->addItem(LanguageName(code), code);
    // findData() gives -1 for a language that is not in the list; max() turns this into 0, the
    // first entry, so that the box does not stand without a choice.
    FReportLanguage->setCurrentIndex(std::max(0, FReportLanguage->findData(InstalledLanguage())));
    FReportLanguage->setToolTip(tr("The language the saved report is written in"));
    FReportLanguage->setAccessibleName(tr("Report language"));
    report->addWidget(FReportLanguage);
    return row;
}

void SiteView::Log(const QString& text) {
    FLog->appendPlainText(VisibleText(text)); // a bus name or a reader's text shown as it is
}

QStringList SiteView::LogLines() const {
    // Splits the text by lines and not by entries: a message of two lines comes back as two
    // strings, and empty lines are dropped.
    return FLog->toPlainText().split('\n', Qt::SkipEmptyParts);
}

QString SiteView::Summary() const {
    return FSummary->text();
}

// Derives the state of the controls afresh from the job, the selection, the profile and the plan,
// and keeps nothing between calls. Whoever changes one of these has to call it afterwards, as
// ApplyProfileOptions() does.
void SiteView::UpdateButtons() {
    if (!FScan)
        return; // still being built
    const bool idle = !Working();
    const std::set<SiteKey> selected = SelectedReaders();
    FScan->setEnabled(idle && !Buses().isEmpty());
    FStopButton->setEnabled(!idle);
    FBus->setEnabled(idle);
    FAddBus->setEnabled(idle);
    FRemoveBus->setEnabled(idle && !MapBus().isEmpty());
    FLoad->setEnabled(idle);
    FEditor->setEnabled(idle); // the profile a running apply writes stays as it was asked
    // Taking a profile and renumbering concern one reader, so they need a selection of exactly
    // one. With none or with two the buttons stay off.
    FTake->setEnabled(idle && selected.size() == 1);
    // With a plan open, Apply gives every door its group's profile.
    FApply->setText(FPlan ? "Apply by plan\u2026" : "Apply to selection\u2026");
    // With a plan open neither a selection nor a loaded profile is needed. Without one, three
    // things must hold: a profile, at least one selected reader and no problem reported by the
    // editor. A loaded profile with nothing selected therefore leaves the button off.
    FApply->setEnabled(idle &&
                       (FPlan || (FProfile && !selected.empty() && FEditor->Problem().isEmpty())));
    FUndo->setEnabled(idle);
    if (FPlanPane)
        FPlanPane->SetIdle(idle);
    FHistory->setEnabled(idle);
    FHealth->setEnabled(idle && !Buses().isEmpty()); // with no readers: the Numbers field
    // Watching needs readers already in the table, while a health check above is content with a
    // bus, as it can take its numbers from the field.
    FWatch->setEnabled(idle && !FModel->Readers().empty());
    FRestore->setEnabled(idle);
    FRenumber->setEnabled(idle && selected.size() == 1);
    FAssign->setEnabled(idle);
    // A report needs at least one record on the listed buses; readers of a bus that was removed
    // from the list do not count.
    FReport->setEnabled(idle && !FEngine->State().Records(Buses()).empty());
}

void SiteView::RequestStop() {
    FEngine->Stop();
}

void SiteView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Adds up what both inner lines need side by side: their minimum widths and the spacing
    // between them. With 900 and 500 pixels and a spacing of 6 that is 1406; a window 1400 wide
    // with margins of 9 offers 1382, so the report goes below the jobs.
    int oneLine = FActionLines->spacing() * (FActionLines->count() - 1);
    for (int i = 0; i < FActionLines->count(); ++i)
        oneLine += FActionLines->itemAt(i)->minimumSize().width();
    const QMargins margins = FContent->layout()->contentsMargins();
    const auto direction = width() - margins.left() - margins.right() < oneLine
                               ? QBoxLayout::TopToBottom
                               : QBoxLayout::LeftToRight;
    // Set only when it differs, since each change of direction lays the row out again, and resize
    // events come in quick succession while the user drags the window's edge.
    if (FActionLines->direction() != direction)
        FActionLines->setDirection(direction);
}

void SiteView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    const QRect room = screen()->availableGeometry();
    const QSize frame = frameGeometry().size() - size(); // known once the window is shown
    // The usable area minus the frame, because resize() sets the inner size. Without this a window
    // as large as the screen would push its title bar or lower edge out of view.
    resize(size().boundedTo(room.size() - frame));
    const QRect outer = frameGeometry();
    // Moves the window by the distance its outer edge lies outside the area, or by 0.
    // QRect::right() is the last pixel inside, hence the + 1: in an area from 0 to 1919, a window
    // 1000 wide may start at 1919 - 1000 + 1 = 920 at most, so one at 1100 moves by -180. The
    // resize before it matters, as std::clamp() needs an upper bound not below the lower one.
    move(pos() + QPoint(std::clamp(outer.left(), room.left(), room.right() - outer.width() + 1) -
                            outer.left(),
                        std::clamp(outer.top(), room.top(), room.bottom() - outer.height() + 1) -
                            outer.top()));
}

// Three ways out. Idle, and the question about the plan's changes answered against closing: the
// window stays. Idle otherwise: the state is saved and the window closes. During a job: the close
// is refused for now, the job is asked to stop and FCloseWhenDone remembers the wish; the plan's
// changes are not asked about at this point.
void SiteView::closeEvent(QCloseEvent* event) {
    if (!Working() && !KeepPlanChanges(tr("Close"))) {
        event->ignore();
        return;
    }
    if (!Working()) {
        // Saved here as well as in the destructor, since an accepted close only hides a window
        // unless Qt was told to delete it, and the object may live on for a long time.
        SaveState();
        event->accept();
        return;
    }
    // The worker still posts to this window: it closes once the job has ended.
    Log(tr("Stopping; the window closes when the current reader is done"));
    RequestStop();
    FCloseWhenDone = true;
    event->ignore();
}

// The differences of the one selected reader, setting by setting: from the profile, or after a
// mismatch what it holds otherwise than was sent.
void SiteView::ShowDiff() {
    // Cleared before anything is decided, so that a selection of none or of several readers leaves
    // an empty table and not the rows of the reader selected before. The headings go back to the
    // profile's for the same reason.
    FDiff->setRowCount(0);
    FDiff->setHorizontalHeaderLabels({tr("Setting"), tr("Reader's value"), tr("Profile's value")});
    const std::set<SiteKey> selected = SelectedReaders();
    if (selected.size() != 1)
        return;
    const SiteReader* r = FModel->Reader(selected.begin()->bus, selected.begin()->number);
    std::vector<std::array<QString, 3>> rows;
    for (const Difference& d : r->diffs)
        rows.push_back(
            {QString::fromLatin1(d.param->name), QString::number(d.have), QString::number(d.want)});
    // What was read back after a write takes precedence: the rows gathered from the profile's
    // differences are thrown away and the third column now shows the value sent. The two kinds are
    // never mixed in one table, because the heading could be right for one of them only.
    if (!r->readBack.empty()) {
        FDiff->setHorizontalHeaderLabels({tr("Setting"), tr("Reader's value"), tr("Value sent")});
        rows.clear();
        // A word that belongs to no known setting is shown with its place in the block. A word is
        // two bytes, so one at offset 6 gets "(bytes 6-7)" after its name.
        for (const WordDifference& d : r->readBack)
            rows.push_back(
                {d.param ? WordName(d)
                         : tr("%1 (bytes %2-%3)").arg(WordName(d)).arg(d.offset).arg(d.offset + 1),
                 QString::number(d.held), QString::number(d.sent)});
    }
    for (const auto& cells : rows) {
        const int row = FDiff->rowCount();
        FDiff->insertRow(row);
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // The cells are one line high and do not wrap, so the tooltip carries the whole text
            // when the column is too narrow.
            item->setToolTip(cells[c]);
            FDiff->setItem(row, c, item);
        }
    }
}

// Brings the state, the differences, the editor's facts and the buttons in line with the profile
// and the two check boxes. It runs after each load or take and at each change of a box.
void SiteView::ApplyProfileOptions() {
    // Works on a copy. FProfile keeps its exposure settings, so ticking the box later brings them
    // back without loading the file again. With no profile the copy is empty and is handed on as
    // such.
    std::optional<Profile> shown = FProfile;
    if (shown && !FExposure->isChecked())
        TakeExposure(*shown); // as apply will write it
    FEngine->State().SetProfile(shown, FAdvanced->isChecked());
    // After SetProfile(), because ShowDiff() shows the differences stored with the readers, and
    // these have to be measured against the new profile first.
    ShowDiff();
    ShowEditorFacts();
    UpdateButtons();
}

// Reads into a local first: when the file is refused, the reason is logged and the profile, its
// path and its label stay as they were. Members are replaced only once the whole file was
// accepted.
bool SiteView::LoadProfileFrom(const QString& path) {
    QString error;
    auto profile = LoadProfile(path, error);
    if (!profile) {
        Log(tr("The profile was refused: ") + error);
        return false;
    }
    FProfile = std::move(profile);
    FProfilePath = path;
    FRecent.UsedFile(FileKind::Profile, path);
    FEditor->ChooseGroup({}); // a profile loaded or taken is the plain one
    FEditor->SetProfile(FProfile);
    FProfileLabel->setText(tr("Profile: %1 (%2 settings, SHA-256 %3\u2026)")
                               .arg(QFileInfo(path).fileName())
                               .arg(FProfile->settings.size())
                               .arg(FProfile->sha256.left(12)));
    Log(tr("Profile loaded: ") + path);
    // Comes last, once FProfile and the editor agree, so that the comparison and the buttons work
    // on the new profile.
    ApplyProfileOptions();
    return true;
}

// The result says whether the read was started, not whether a profile was taken. The reader is
// read as a job of its own, and the profile is made in the second callback, when the outcome
// arrives; a failed read shows up in the log and leaves the present profile alone.
bool SiteView::TakeProfile() {
    const std::set<SiteKey> selected = SelectedReaders();
    const SiteReader* r = selected.size() == 1
                              ? FModel->Reader(selected.begin()->bus, selected.begin()->number)
                              : nullptr;
    if (!r) {
        Log(tr("Take a profile from one reader: select it first"));
        return false;
    }
    // What the reader holds now, not what a scan read before some later write.
    const SiteKey key = *selected.begin();
    ReadRequest request;
    request.numbers = {key.number};
    return Run(
        tr("Take profile from ") + QString::asprintf("reader %03d", key.number), {key.bus},
        [this, request, key]() { return FEngine->Read(request, SiteOp::Read, {key.bus}); },
        [this, key](const SiteOutcome& outcome) {
            const SiteEvent* read = nullptr;
            // Goes through all events without stopping at the first match, so with several for
            // this reader the last one counts. The pointer refers into the outcome and is used
            // within this callback only.
            for (const SiteEvent& e : outcome.readers)
                if (e.r.reader == key.number)
                    read = &e;
            // All three must hold: an event for the reader, the status of a completed read, and
            // the block itself. Otherwise the log gets the reader's own error, or "it does not
            // answer" when there is none.
            if (!read || read->r.status != ReaderStatus::Read || !read->r.after) {
                Log(QString::asprintf("Reader %03d could not be read: ", key.number) +
                    (read && !read->r.error.isEmpty() ? read->r.error : tr("it does not answer")) +
                    tr("; no profile taken"));
                return;
            }
            // A reader whose model did not come with the answer is treated as Model::T.
            ProfileFromBlock(key, read->r.model.value_or(Model::T), *read->r.after);
        });
}

bool SiteView::ProfileFromBlock(const SiteKey& key, commission::Model model, const Block& block) {
    QStringList outOfRange;
    Profile p;
    // Whether the exposure settings are wanted is decided by the box as it stands now. Settings
    // the block holds outside their range are not taken over; their names are collected and logged
    // further down, once the profile has been accepted.
    p.settings = ProfileSettings(block, FExposure->isChecked(), outOfRange);
    p.createdAt = UtcNow();
    p.sourceReader = key.number;
    p.sourceModel = ModelName(model);
    const QByteArray json = ProfileJson(p.settings, key.number, p.sourceModel, p.createdAt);
    QString error;
    // The settings go through JSON and back instead of being used directly. So a profile from a
    // reader passes the same checks as one from a file and gets its sha256, which the report
    // prints for an apply.
    FProfile = ParseProfile(json, error); // as a file of it would load, with its SHA-256
    if (!FProfile) {
        Log(tr("The profile was refused: ") + error);
        return false;
    }
    // Not a path but a description, such as "reader 003 on COM1", used for the label, the log and
    // the report. The bus is appended and not passed through the format string.
    FProfilePath = QString::asprintf("reader %03d on ", key.number) + key.bus;
    FEditor->ChooseGroup({}); // a profile loaded or taken is the plain one
    FEditor->SetProfile(FProfile);
    for (const QString& s : outOfRange)
        Log(tr("Left out of the profile: ") + s);
    FProfileLabel->setText(
        tr("Profile: taken from %1 (%2 settings)").arg(FProfilePath).arg(p.settings.size()));
    Log(tr("Profile taken from ") + FProfilePath + tr(" as it holds it now"));
    ApplyProfileOptions();
    return true;
}

void SiteView::SaveReportClick() {
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save report"), FRecent.StartPath(FileKind::Report, "site-report.html"),
        tr("Reports (*.html *.pdf *.json *.csv);;HTML (*.html);;PDF (*.pdf);;JSON (*.json);;CSV "
           "(*.csv)"));
    // An empty path means the dialog was cancelled, so nothing is written or logged.
    if (path.isEmpty())
        return;
    if (const QString error = SaveReportTo(path); !error.isEmpty()) {
        Log(tr("Report not saved: ") + error);
        QMessageBox::warning(this, tr("Save report"), tr("The report was not saved: ") + error);
    }
}

// Gathers everything for the report into one ReportMeta and lets WriteReport() write it. Returns
// an empty string on success and the reason otherwise. It asks nothing and shows no dialog, which
// is left to SaveReportClick().
QString SiteView::SaveReportTo(const QString& path) {
    ReportMeta meta;
    meta.toolName = QStringLiteral("zel-setup");
    meta.toolVersion = QCoreApplication::applicationVersion();
    meta.created = LocalNow();
    meta.operatorName = FOperator->text().trimmed();
    meta.site = FSite->text().trimmed();
    // A first value only; the branches below replace it when the last operation was recorded and
    // is not an apply with a profile.
    meta.command = FApplied ? "apply" : "report";
    meta.words = ReportWords(FReportLanguage->currentData().toString());
    const QStringList buses = Buses();
    // The outer loop runs over the list, the inner one looks up the state, so the report's order
    // is that of the list and not of the engine. A bus without a state adds nothing.
    for (const QString& b : buses) // in the list's order
        for (const BusState& state : FEngine->BusStates())
            if (state.bus == b)
                meta.buses.push_back(state);
    const std::vector<ReaderRecord> records = FEngine->State().Records(buses);
    // Numbers are gathered across buses without repeats: reader 3 on two buses gives a single 3.
    // They are sorted afterwards, since the records come bus by bus.
    for (const ReaderRecord& r : records) // the numbers asked for, on every bus
        if (std::find(meta.addresses.begin(), meta.addresses.end(), r.reader) ==
            meta.addresses.end())
            meta.addresses.push_back(r.reader);
    std::sort(meta.addresses.begin(), meta.addresses.end());
    // The heading is the last operation's own: an undo or a restore is never headed with the
    // profile of the apply it followed.
    const SiteOp last = FRun ? FRun->Op() : SiteOp::Scan;
    // Path and SHA-256 of the profile go in only when the last operation was an apply and its
    // profile is still there. After an apply followed by an undo the second branch runs: the
    // heading takes the undo's name and its record, without a profile. If neither fits, the
    // command set above stays.
    if (FApplied && FProfile && last == SiteOp::Apply) {
        meta.profilePath = FProfilePath;
        meta.profileSha256 = FProfile->sha256;
        meta.backupPath = FRecordName;
    } else if (FApplied && FRecordId > 0) {
        meta.command = SiteOpName(last);
        meta.backupPath = FRecordName;
    }
    // The last health check of each bus, as its Bus quality section.
    meta.health = FEngine->State().Healths(buses);
    // Every operation of this view since it opened, each under its own heading.
    QString missing;
    // Operations that cannot be included do not stop the report; the reason is logged and the rest
    // is written.
    meta.operations = FEngine->RecordedOperations(missing);
    if (!missing.isEmpty())
        Log(tr("The report's operations are not all in it: ") + missing);
    if (FPlan)
        AddPlanDoors(meta, records);
    const QString error = WriteReport(path, meta, records);
    // Only a report that was written enters the recent files, so the next dialog does not start
    // from a path that failed.
    if (error.isEmpty())
        FRecent.UsedFile(FileKind::Report, path);
    Log(error.isEmpty() ? tr("Report saved: ") + path : tr("The report was not saved: ") + error);
    return error;
}

// Hands a reader over to the main window through the host's callback. A row that has vanished
// meanwhile is ignored. During a job the request is refused with a line in the log and not kept
// for later, so the user has to click again.
void SiteView::ReaderDoubleClicked(const SiteKey& reader) {
    const SiteReader* r = FModel->Reader(reader.bus, reader.number);
    if (!r)
        return;
    if (Working()) {
        Log(tr("The reader goes to the main window once the job has ended"));
        return;
    }
    // The callback is optional; without it a double click has no effect. The model is passed as a
    // plain int, so the host does not need the engine's type.
    if (FHost.takeReader)
        FHost.takeReader(reader.bus, reader.number, static_cast<int>(r->model));
}

} // namespace zel
