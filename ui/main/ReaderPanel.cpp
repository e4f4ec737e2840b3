/*
 * Lays out the reader's group and the button row on the left and the log's group on the right, and
 * passes button clicks on as signals without acting on a reader itself. The panel starts disabled,
 * and Qt disables children along with their parent. The log and the site button therefore stay
 * children of a widget further up, and HoldLog and HoldSiteButton put a HeldSlot into the layout
 * that moves them along. Both need the layouts made by the constructor.
 */
#include "ui/main/ReaderPanel.h"

#include "ui/Controls.h"
#include "ui/SpinField.h"
#include "ui/main/Lamp.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zel {

using namespace controls;

namespace {

constexpr int kSpinWidth = 52;
constexpr int kReaderInfoWidth = 250;
constexpr int kSettingWidth = 62;
constexpr int kMargin = 6;
constexpr int kLogMargin = 4;
constexpr int kInfoRowSpacing = 3;
constexpr int kInfoColumnSpacing = 4;

// Holds the place of a widget that must stay usable in a panel whose disabling would disable it
// (the log, the site view's button): the widget is a child of an ancestor further up and
// follows this slot wherever the layout puts it.
class HeldSlot : public QWidget {
public:
    // `held` must already be a child of one of this slot's ancestors, and `parent` must already be
    // in its final place, because the chain of watched widgets is fixed here.
    HeldSlot(QWidget* held, QWidget* parent) : QWidget(parent), FHeld(held) {
        // The held widget's position is the sum of the offsets of the slot and of each widget
        // between it and the held widget's parent, so a move of any of them counts. A slot at (4,
        // 20) in a group at (260, 6) in a panel at (0, 100) puts it at (264, 126).
        for (QWidget* w = this; w && w != held->parentWidget(); w = w->parentWidget())
            w->installEventFilter(this);
        setSizePolicy(held->sizePolicy());
    }
    // Asked of the held widget each time, so the layout reserves the room that it wants now.
    QSize sizeHint() const override { return FHeld->sizeHint(); }
    QSize minimumSizeHint() const override { return FHeld->minimumSizeHint(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type t = event->type();
        // The geometry is set on Show as well, so the held widget is placed when its slot first
        // appears.
        if (t == QEvent::Move || t == QEvent::Resize || t == QEvent::Show) {
            // The slot's origin is translated into the coordinates of the held widget's parent;
            // mapTo requires that parent to be an ancestor of the slot.
            FHeld->setGeometry(QRect(mapTo(FHeld->parentWidget(), QPoint()), size()));
            // The held widget is a sibling of one of the slot's ancestors, which would otherwise
            // be able to cover it.
            FHeld->raise();
        }
        // The base class returns false, so the watched widget still gets its event.
        return QWidget::eventFilter(watched, event);
    }

private:
    // Not owned: the held widget belongs to its own parent.
    QWidget* FHeld;
};

} // namespace

ReaderPanel::ReaderPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("Panel2");
    Bevel(this);
    // A maximised window gives its height to the log: the reader's group and the buttons keep
    // theirs, at the top.
    auto* left = new QVBoxLayout;
    left->addWidget(BuildReaderInfoGroup());
    left->addWidget(BuildButtonRow());
    left->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addLayout(left);
    // The stretch factor gives spare width to the log, as the reader's group has a fixed one.
    layout->addWidget(BuildLogGroup(), 1);
    // The panel stays disabled until its user enables it.
    setEnabled(false);

    // The buttons are created by the builders above, so the connections have to follow them.
    connect(btSetRMNo, &QPushButton::clicked, this, &ReaderPanel::renumberRequested);
    connect(btnRead, &QToolButton::clicked, this, &ReaderPanel::readRequested);
    connect(btnWrite, &QToolButton::clicked, this, &ReaderPanel::writeRequested);
    connect(btnFPS, &QToolButton::clicked, this, &ReaderPanel::fingerScanRequested);
    connect(btnDefault, &QToolButton::clicked, this, &ReaderPanel::defaultRequested);
}

QGroupBox* ReaderPanel::BuildReaderInfoGroup() {
    GroupBox2 = Named(new QGroupBox(tr("Reader Info."), this), "GroupBox2");
    GroupBox2->setFixedWidth(kReaderInfoWidth);
    Label37 = Caption("Label37", tr("Src. Reader No."), GroupBox2);
    edtMNO = new SpinField("edtMNO", GroupBox2);
    Label4 = Caption("Label4", tr("Model"), GroupBox2);
    cbxModel = Named(new QComboBox(GroupBox2), "cbxModel");
    cbxModel->setEditable(true);
    // Typed text never joins the list, so the item indexes stay those that ChosenModel converts.
    cbxModel->setInsertPolicy(QComboBox::NoInsert);
    // The order matters: an item's index is cast to commission::Model, so the first item must be
    // the model with value 0 and the second the one with value 1.
    cbxModel->addItems({"KR300T", "KR300/KR500"});
    // Filling an empty combo box selects its first item, so the choice is cleared after the items
    // are added.
    cbxModel->setCurrentIndex(kNoModel);
    auto* separator = new QFrame(GroupBox2);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    Label3 = Caption("Label3", tr("Reader No"), GroupBox2);
    SpinEdit1 = new SpinField("SpinEdit1", GroupBox2);
    btSetRMNo = TextButton("btSetRMNo", tr("Setting"), GroupBox2);
    btSetRMNo->setFixedWidth(kSettingWidth);
    for (SpinField* s : {edtMNO, SpinEdit1})
        s->setFixedWidth(kSpinWidth);

    auto* grid = new QGridLayout(GroupBox2);
    grid->setVerticalSpacing(kInfoRowSpacing);
    grid->setHorizontalSpacing(kInfoColumnSpacing); // "Src. Reader No." whole in the fixed width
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

QWidget* ReaderPanel::BuildButtonRow() {
    auto* row = new QWidget(this);
    lblTx = new Lamp("lblTx", "Tx", kLampOlive, row);
    lblRx = new Lamp("lblRx", "Rx", kLampGreen, row);
    btnRead = GlyphButton("btnRead", tr("Read Parameter"), "document-open",
                          QStyle::SP_DialogOpenButton, row);
    btnWrite = GlyphButton("btnWrite", tr("Write Parameter"), "document-save",
                           QStyle::SP_DialogSaveButton, row);
    btnFPS = GlyphButton("btnFPS", tr("Finger Scan"), "camera-photo",
                         QStyle::SP_FileDialogContentsView, row);
    btnDefault = GlyphButton("btnDefault", tr("Default"), "document-revert",
                             QStyle::SP_DialogResetButton, row);

    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lblTx);
    layout->addWidget(lblRx);
    layout->addStretch(1);
    for (QToolButton* b : {btnRead, btnWrite, btnFPS, btnDefault})
        layout->addWidget(b);
    // Kept so that HoldSiteButton can add its slot after the last of these buttons.
    FButtons = layout;
    return row;
}

// The group's layout stays empty until HoldLog fills it.
QGroupBox* ReaderPanel::BuildLogGroup() {
    GroupBox3 = Named(new QGroupBox(tr("Finger Scan"), this), "GroupBox3");
    auto* layout = new QVBoxLayout(GroupBox3);
    layout->setContentsMargins(kLogMargin, kLogMargin, kLogMargin, kLogMargin);
    return GroupBox3;
}

// Only the slot becomes a child of the group. The log keeps its parent, which must lie above this
// panel for the log to stay usable while the panel is disabled.
void ReaderPanel::HoldLog(QWidget* log) {
    GroupBox3->layout()->addWidget(new HeldSlot(log, GroupBox3));
}

void ReaderPanel::HoldSiteButton(QWidget* button) {
    // The slot's parent is the row widget that owns the layout, so the slot is part of the chain
    // of widgets it watches.
    FButtons->addWidget(new HeldSlot(button, FButtons->parentWidget()));
}

int ReaderPanel::Reader() const {
    return edtMNO->Value();
}

void ReaderPanel::SetReader(int number) {
    edtMNO->SetValue(number);
}

// The number to be given by the Setting button, from SpinEdit1; Reader() returns the one in
// edtMNO.
int ReaderPanel::NewNumber() const {
    return SpinEdit1->Value();
}

// The text can be edited while the index stays on the old item, so the index counts only if the
// text still matches it. With item 0 chosen and the text changed to "KR300", the result is
// kNoModel.
int ReaderPanel::SelectedModel() const {
    const int i = cbxModel->currentIndex();
    return i >= 0 && cbxModel->currentText() == cbxModel->itemText(i) ? i : kNoModel;
}

std::optional<commission::Model> ReaderPanel::ChosenModel() const {
    const int item = SelectedModel();
    // The item index becomes the enum value directly; kNoModel has to be sorted out first, as it
    // stands for no model.
    return item == kNoModel ? std::nullopt : std::optional(static_cast<commission::Model>(item));
}

void ReaderPanel::SelectModel(int model) {
    cbxModel->setCurrentIndex(model);
}

// An index without an item gives an empty string.
QString ReaderPanel::ModelText(int model) const {
    return cbxModel->itemText(model);
}

} // namespace zel
