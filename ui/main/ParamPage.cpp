/*
 * Shows the reader's parameter words as decimal text fields and carries them to and from a TZEL,
 * with kParamSpecs supplying each field's offset, range, initial text and advanced flag. Loading,
 * storing and resetting walk that table by index, so the table, the labels and the fields must
 * stay in one order. An edit reaches UpdateMarks through textChanged, which compares the fields
 * with the texts kept in FWritten. Loading does not move that baseline: the caller follows it with
 * MarkWritten once the fields match the reader, and with SetSource to name where they came from.
 */
#include "ui/main/ParamPage.h"

#include "files/ProfileFile.h"
#include "helpers/ByteStr.h"
#include "helpers/ZelError.h"
#include "protocol/ParamTable.h"
#include "protocol/TZEL.h"
#include "ui/main/ParamLabels.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace zel {

namespace {

constexpr int kFieldWidth = 72;
constexpr int kRowSpacing = 6;
constexpr int kColumnGap = 24;
// Nine digits make at most 999999999, which a qint64 holds with ease.
constexpr qsizetype kLongestWordDigits = 9; // more digits are out of every range, unconverted

} // namespace

ParamPage::ParamPage(QWidget* parent) : QWidget(parent) {
    setObjectName("tabZEL02");
    auto* grid = new QGridLayout(this);
    grid->setVerticalSpacing(kRowSpacing);
    grid->setColumnMinimumWidth(2, kColumnGap);
    // The rows come first: AddProfileActions measures a field and AddStatusRow records the fields'
    // texts. SetAdvanced comes last because it also shows or hides the label that AddStatusRow
    // makes.
    for (int i = 0; i < kFields; ++i)
        AddRow(i);
    // The row below the status line takes all spare height, so the fields stay together at the
    // top.
    grid->setRowStretch(kLeftColumnFields + 1, 1);
    AddProfileActions();
    AddStatusRow();
    SetAdvanced(false);
}

void ParamPage::AddStatusRow() {
    FSource = new QLabel(this);
    FSource->setObjectName("lblSource");
    FUnwritten = new QLabel(tr("not written"), this);
    FUnwritten->setObjectName("lblNotWritten");
    FUnwritten->setToolTip(tr("The fields in bold differ from what the reader was last read or "
                              "written with"));
    FUnwritten->setStyleSheet("QLabel { color: #b00000; font-weight: bold; }");
    FAdvancedMode = new QLabel(tr("Advanced mode on"), this);
    FAdvancedMode->setObjectName("lblAdvancedMode");
    FAdvancedMode->setStyleSheet("QLabel { color: #b00000; }");
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(FSource);
    row->addWidget(FUnwritten);
    row->addStretch(1);
    row->addWidget(FAdvancedMode);
    // Rows 0 to 9 hold the fields, so row 10 is the first free one. It spans all five columns:
    // label, field, gap, label, field.
    static_cast<QGridLayout*>(layout())->addLayout(row, kLeftColumnFields, 0, 1, 5);
    // The initial texts become the first baseline, appended in field order so that FWritten[i - 1]
    // belongs to field i. A new page therefore starts with nothing marked.
    for (int i = 1; i <= kFields; ++i) {
        FWritten << Field(i)->text();
        connect(Field(i), &QLineEdit::textChanged, this, &ParamPage::UpdateMarks);
    }
    SetSource(0);
    UpdateMarks();
}

void ParamPage::SetSource(int reader) {
    FSourceReader = reader;
    // The number is padded to three digits, so 3 reads "From reader 003".
    FSource->setText(reader > 0 ? tr("From reader %1").arg(reader, 3, 10, QChar('0'))
                                : tr("Not read from a reader"));
}

// Takes the present texts as the new baseline. The fields do not change, so no textChanged arrives
// and the marks have to be renewed by hand.
void ParamPage::MarkWritten() {
    for (int i = 1; i <= kFields; ++i)
        FWritten[i - 1] = Field(i)->text();
    UpdateMarks();
}

bool ParamPage::Unwritten() const {
    // The label itself is the state. isHidden tells only whether the label was hidden explicitly,
    // whereas isVisible would also be false while the whole page is out of sight.
    return !FUnwritten->isHidden();
}

// Goes over all fields at each edit, because the label depends on them together. Texts are
// compared, not numbers: "05" differs from "5", and typing the old text back clears the mark.
void ParamPage::UpdateMarks() {
    bool any = false;
    for (int i = 1; i <= kFields; ++i) {
        QLineEdit* field = Field(i);
        const bool differs = field->text() != FWritten.value(i - 1);
        QFont font = field->font();
        font.setBold(differs);
        field->setFont(font);
        any = any || differs;
    }
    FUnwritten->setHidden(!any);
}

void ParamPage::AddProfileActions() {
    auto* save = new QAction(tr("Save profile\u2026"), this);
    save->setObjectName("SaveProfile");
    auto* load = new QAction(tr("Load profile\u2026"), this);
    load->setObjectName("LoadProfile");
    connect(save, &QAction::triggered, this, &ParamPage::saveProfileRequested);
    connect(load, &QAction::triggered, this, &ParamPage::loadProfileRequested);
    addAction(save);
    addAction(load);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // The right column holds one field less than the left: its last row takes the buttons, so
    // that no field moves.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    auto* exposure = new QCheckBox(tr("Include exposure"), this);
    exposure->setObjectName("chkIncludeExposure");
    FIncludeExposure = exposure;
    exposure->setToolTip(
        tr("Save profile\u2026 keeps EXP_BRIGHTNESS and EXP_GAIN, each reader's own "
           "Finger Scan result, only when this is ticked"));
    row->addWidget(exposure);
    // Each button takes its text and its trigger from the action, so a click and the menu entry
    // end in the same signal.
    for (QAction* a : {save, load}) {
        auto* b = new QToolButton(this);
        b->setObjectName(a == save ? "btnSaveProfile" : "btnLoadProfile");
        b->setDefaultAction(a);
        // Capped at a field's height, so that this row grows no taller than the others.
        b->setMaximumHeight(Field(1)->sizeHint().height());
        row->addWidget(b);
    }
    // The nine fields on the right fill rows 0 to 8, which leaves row 9 of columns 3 and 4 free.
    static_cast<QGridLayout*>(layout())->addLayout(row, kLeftColumnFields - 1, 3, 1, 2);
}

// The index counts from 0 while field names and Field() count from 1: index 0 makes "edt02_01".
void ParamPage::AddRow(int index) {
    const ParamSpec& s = kParamSpecs[index];
    const ParamLabel& l = kParamLabels[index];
    auto* label = new QLabel(QString::fromLatin1(l.caption), this);
    label->setObjectName(QString::fromLatin1(l.labelName));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* field = new QLineEdit(QString::fromLatin1(s.initial), this);
    field->setObjectName(FieldName(index + 1));
    field->setFixedWidth(kFieldWidth);
    label->setBuddy(field);
    FLabels[static_cast<size_t>(index)] = label;
    FFields[static_cast<size_t>(index)] = field;
    // Left column 01-10, right column 11-19, each top to bottom.
    const int row = index % kLeftColumnFields;
    // Index 12 (field 13) lands in row 2 with its label in column 3 and its text in column 4;
    // column 2 stays empty as the gap.
    const int column = index < kLeftColumnFields ? 0 : 3;
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->addWidget(label, row, column);
    grid->addWidget(field, row, column + 1);
}

QString ParamPage::FieldName(int number) {
    return QString::asprintf("edt02_%.2d", number);
}

// The position comes from the address, so `param` must be an element of kParamSpecs itself; a copy
// would give a meaningless index.
QLineEdit* ParamPage::Field(const ParamSpec& param) const {
    return FFields[static_cast<size_t>(&param - kParamSpecs.data())];
}

// Each setText that changes a field runs UpdateMarks, so loaded values that differ from the
// baseline show as not written until MarkWritten is called.
void ParamPage::Load(const TZEL& reader, bool advancedOnly) {
    for (int i = 0; i < kFields; ++i) {
        if (advancedOnly && !kParamSpecs[i].advanced)
            continue;
        Field(i + 1)->setText(QString::number(reader.ParamWord(kParamSpecs[i].offset)));
    }
}

void ParamPage::LoadPage(const TZEL& reader) {
    Load(reader, false);
}

void ParamPage::LoadAdvanced(const TZEL& reader) {
    Load(reader, true);
}

// Fields are stored in order up to the first one that is no integer; the words before it are
// already in `reader` when the error is raised.
void ParamPage::StorePage(TZEL& reader, bool advanced) const {
    for (int i = 0; i < kFields; ++i) {
        if (kParamSpecs[i].advanced && !advanced)
            continue;
        const QString text = Field(i + 1)->text();
        const auto value = TextToInt(text.toStdString());
        if (!value)
            throw ZelError("'" + text.toStdString() + "' is not a valid integer value.");
        // Only the low 16 bits are kept, so 65537 would be stored as 1. Range checks belong before
        // this call, with IsValidNumber or Problem.
        reader.SetParamWord(kParamSpecs[i].offset, static_cast<uint16_t>(*value & 0xFFFF));
    }
}

// The baseline stays as it was, so a default that differs from the reader's value is marked as not
// written.
void ParamPage::SetDefaults(bool advanced) {
    for (int i = 0; i < kFields; ++i)
        if (advanced || !kParamSpecs[i].advanced)
            Field(i + 1)->setText(QString::fromLatin1(kParamSpecs[i].initial));
}

// Only the enabled state changes; the texts stay and loading still fills disabled fields.
void ParamPage::SetAdvanced(bool on) {
    for (int i = 0; i < kFields; ++i) {
        if (!kParamSpecs[i].advanced)
            continue;
        FLabels[static_cast<size_t>(i)]->setEnabled(on);
        Field(i + 1)->setEnabled(on);
    }
    FAdvancedMode->setHidden(!on);
}

bool ParamPage::IncludeExposure() const {
    return FIncludeExposure->isChecked();
}

// `number` counts from 1. The digit test comes first and applies even without `inRange`, so the
// conversion below sees nothing but digits. With a range of 1 to 9, the text 12 gives "12 is out
// of range (1 - 9)" after the setting's name.
QString ParamPage::Problem(int number, const QString& text, bool inRange) {
    const ParamSpec& param = kParamSpecs[number - 1];
    const QString range = QString("(%1 - %2)").arg(param.min).arg(param.max);
    const QString name = QString::fromLatin1(param.name);
    if (!IsDigitsOnly(text.toStdString()))
        return tr("%1: '%2' is not a whole number %3").arg(name, text, range);
    if (!inRange)
        return {};
    // On overflow toLongLong returns 0, which would pass for a setting whose range starts at 0.
    // Too long a text therefore counts as the largest number instead.
    const qint64 value = text.size() > kLongestWordDigits ? INT64_MAX : text.toLongLong();
    if (value >= param.min && value <= param.max)
        return {};
    return tr("%1: %2 is out of range %3").arg(name, text, range);
}

// The digit test turns away signs and blanks before conversion. The limit is that of a 16-bit
// word, not of a setting: 65535 passes and 65536 does not.
bool ParamPage::IsValidNumber(const QString& text) {
    const Bytes bytes = text.toStdString();
    if (!IsDigitsOnly(bytes))
        return false;
    const auto value = TextToInt(bytes);
    return value && *value <= kMaxWord;
}

} // namespace zel
