/*
 * Builds the panel where a connection is chosen, opened and closed and a search range is entered,
 * and turns the user's actions into signals. It opens no link and runs no search itself: whoever
 * receives the signals does the work and reports back through SetConnected. That call switches the
 * connection box and the search group in opposite directions, and the box's enabled state is the
 * panel's only record of being connected. The remaining methods pass values between the owner and
 * the widgets.
 */
#include "ui/main/ConnectionPanel.h"

#include "ui/Controls.h"
#include "ui/SpinField.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace zel {

using namespace controls;

namespace {

constexpr int kCommWidth = 104;
constexpr int kSpinWidth = 52;
constexpr int kMargin = 6;

} // namespace

ConnectionPanel::ConnectionPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("Panel1");
    Bevel(this);
    setFrameShadow(QFrame::Sunken);
    setFixedWidth(kWidth);

    cbxComm = Named(new QComboBox(this), "cbxComm");
    // The order matters: the index is what CommItem returns and what is compared with kCommTcp.
    // Adding the first item also makes COM1 the current one.
    cbxComm->addItems({"COM1", "COM2", "TCP/IP (TCP)"});
    cbxComm->setFixedWidth(kCommWidth);
    // With this policy a right click emits customContextMenuRequested, which is passed on below.
    cbxComm->setContextMenuPolicy(Qt::CustomContextMenu);
    edtIP = Named(new QLineEdit(QString::fromLatin1(kDefaultAddress), this), "edtIP");
    // Matches COM1 as the starting item; the handler that keeps the two in step is connected
    // further down.
    edtIP->setEnabled(false);
    btnConnect = GlyphButton("btnConnect", tr("Connect"), "network-transmit-receive",
                             QStyle::SP_DialogApplyButton, this);
    btnDisconnect = GlyphButton("btnDisconnect", tr("Disconnect"), "network-offline",
                                QStyle::SP_BrowserStop, this);

    auto* line = new QHBoxLayout;
    line->addWidget(cbxComm);
    line->addWidget(edtIP, 1);
    line->addWidget(btnConnect);
    line->addWidget(btnDisconnect);

    // Two bevels: the panel itself is the lowered outer one, this frame the raised inner one.
    auto* inner = new QFrame(this);
    Bevel(inner);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(inner);

    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addLayout(line);
    // This call creates TestMach and btnStop, so it has to come before the connects that use them.
    layout->addWidget(BuildSearchGroup());
    layout->addStretch(1); // a maximised window's height goes to the log, not to an empty box

    // Runs for a choice made in code as well as by the user. The address field is switched first,
    // so a receiver of commChanged finds it in its new state.
    connect(cbxComm, &QComboBox::currentIndexChanged, this, [this] {
        edtIP->setEnabled(CommItem() == kCommTcp);
        emit commChanged();
    });
    // The position arrives in the box's own coordinates; a menu is opened at a screen position,
    // hence the mapping.
    connect(cbxComm, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { emit commMenuRequested(cbxComm->mapToGlobal(pos)); });
    cbxComm->installEventFilter(this); // a hint names the device as it is when shown
    connect(btnConnect, &QToolButton::clicked, this, &ConnectionPanel::connectRequested);
    // Return in the address field acts like the Connect button; a disabled field takes no keys, so
    // this works only with the TCP item chosen.
    connect(edtIP, &QLineEdit::returnPressed, this, &ConnectionPanel::connectRequested);
    connect(btnDisconnect, &QToolButton::clicked, this, &ConnectionPanel::disconnectRequested);
    connect(TestMach, &QPushButton::clicked, this, &ConnectionPanel::searchRequested);
    connect(btnStop, &QPushButton::clicked, this, &ConnectionPanel::stopRequested);
}

QGroupBox* ConnectionPanel::BuildSearchGroup() {
    GroupBox1 = Named(new QGroupBox(tr("Search Range"), this), "GroupBox1");
    Label9 = Caption("Label9", tr("Start No."), GroupBox1);
    schstr = new SpinField("schstr", GroupBox1);
    Label10 = Caption("Label10", tr("End No."), GroupBox1);
    schend = new SpinField("schend", GroupBox1);
    TestMach = TextButton("TestMach", tr("Start"), GroupBox1);
    btnStop = TextButton("btnStop", tr("Exit"), GroupBox1);
    for (SpinField* s : {schstr, schend})
        s->setFixedWidth(kSpinWidth);

    auto* grid = new QGridLayout(GroupBox1);
    grid->addWidget(Label9, 0, 0, Qt::AlignRight);
    grid->addWidget(schstr, 0, 1);
    grid->addWidget(Label10, 0, 2, Qt::AlignRight);
    grid->addWidget(schend, 0, 3);
    grid->addWidget(TestMach, 1, 0, 1, 2);
    grid->addWidget(btnStop, 1, 2, 1, 2);
    // Stays disabled, both buttons included, until SetConnected(true).
    GroupBox1->setEnabled(false);
    return GroupBox1;
}

int ConnectionPanel::CommItem() const {
    return cbxComm->currentIndex();
}

QString ConnectionPanel::CommText() const {
    return cbxComm->currentText();
}

// Choosing the item that is already current emits no change signal, so the address field is set
// here too. A real change also emits commChanged.
void ConnectionPanel::ChooseComm(int item) {
    cbxComm->setCurrentIndex(item);
    edtIP->setEnabled(CommItem() == kCommTcp);
}

QString ConnectionPanel::Address() const {
    return edtIP->text();
}

void ConnectionPanel::SetAddress(const QString& address) {
    edtIP->setText(address);
}

void ConnectionPanel::SetRecentAddresses(const QStringList& addresses) {
    if (!edtIP->completer()) {
        auto* completer = new QCompleter(new QStringListModel(edtIP), edtIP);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setFilterMode(Qt::MatchContains);
        edtIP->setCompleter(completer);
    }
    // The cast relies on the field's completer being the one made above; giving edtIP a completer
    // with another model would break it here and in RecentAddresses.
    static_cast<QStringListModel*>(edtIP->completer()->model())->setStringList(addresses);
}

QStringList ConnectionPanel::RecentAddresses() const {
    return edtIP->completer()
               ? static_cast<QStringListModel*>(edtIP->completer()->model())->stringList()
               : QStringList();
}

// The address field is left alone, so with the TCP item chosen it can still be edited while
// connected.
void ConnectionPanel::SetConnected(bool connected) {
    cbxComm->setEnabled(!connected);
    GroupBox1->setEnabled(connected);
}

// A widget also counts as disabled while its parent is, so disabling the whole panel would make
// this return true without a connection.
bool ConnectionPanel::Connected() const {
    return !cbxComm->isEnabled();
}

int ConnectionPanel::SearchFirst() const {
    return schstr->Value();
}

int ConnectionPanel::SearchLast() const {
    return schend->Value();
}

// Each number is clamped into 1-255 by itself, so 0 becomes 1 and 300 becomes 255; the order of
// the two is not checked.
void ConnectionPanel::SetSearchRange(int first, int last) {
    schstr->SetValue(first);
    schend->SetValue(last);
}

// Items past the end of the list get an empty hint, which clears an older one. The item hints show
// in the open list, the last line's hint on the closed box.
void ConnectionPanel::SetCommHints(const QStringList& hints) {
    for (int item = 0; item < kCommItems; ++item)
        cbxComm->setItemData(item, hints.value(item), Qt::ToolTipRole);
    cbxComm->setToolTip(hints.value(CommItem()));
}

// The signal goes out before the box handles the event, so a directly connected receiver can call
// SetCommHints in time for this very hint. The event is then passed on, not consumed, or no hint
// would appear.
bool ConnectionPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cbxComm && event->type() == QEvent::ToolTip)
        emit commHintWanted();
    return QFrame::eventFilter(watched, event);
}

} // namespace zel
