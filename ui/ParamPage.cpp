/*
 * Shows the reader parameters as labelled edit fields and moves them between the fields and a
 * TZEL. The table kParamSpecs drives everything: entry i describes field i + 1, with its caption,
 * default text, word offset and whether it is advanced. The constructor builds the rows, and later
 * calls find the fields again by object name, so the names must stay unique and in step with
 * FieldName.
 */
#include "ui/ParamPage.h"

#include "helpers/ByteStr.h"
#include "helpers/ZelError.h"
#include "protocol/ParamTable.h"
#include "protocol/TZEL.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace zel {

namespace {

constexpr int kFieldWidth = 72;
constexpr int kRowSpacing = 6;
constexpr int kColumnGap = 24;

} // namespace

ParamPage::ParamPage(QWidget* parent) : QWidget(parent) {
    setObjectName("tabZEL02");
    auto* grid = new QGridLayout(this);
    grid->setVerticalSpacing(kRowSpacing);
    grid->setColumnMinimumWidth(2, kColumnGap);
    // The layout has to exist by now, since AddRow gets it back through layout().
    for (int i = 0; i < kFields; ++i)
        AddRow(i);
    // The row below the last field takes the spare height and keeps the fields together at the
    // top.
    grid->setRowStretch(kLeftColumnFields, 1);
    // Comes last because it looks up the labels and fields that AddRow made.
    SetAdvanced(false);
}

void ParamPage::AddRow(int index) {
    const ParamSpec& s = kParamSpecs[index];
    auto* label = new QLabel(QString::fromLatin1(s.caption), this);
    label->setObjectName(QString::fromLatin1(s.labelName));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* field = new QLineEdit(QString::fromLatin1(s.initial), this);
    field->setObjectName(FieldName(index + 1));
    field->setFixedWidth(kFieldWidth);
    label->setBuddy(field);
    // Left column 01-10, right column 11-19, each top to bottom.
    const int row = index % kLeftColumnFields;
    // Grid column 2 is the gap. Index 10, which is field 11, lands in row 0, column 3.
    const int column = index < kLeftColumnFields ? 0 : 3;
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->addWidget(label, row, column);
    grid->addWidget(field, row, column + 1);
}

QString ParamPage::FieldName(int number) {
    return QString::asprintf("edt02_%.2d", number);
}

// Numbers run from 1 to kFields; for any other the result is null, and the callers here do not
// test for it.
QLineEdit* ParamPage::Field(int number) const {
    return findChild<QLineEdit*>(FieldName(number), Qt::FindDirectChildrenOnly);
}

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

// Fields are stored in table order, and the first text that is no integer ends the loop with a
// ZelError. Without advanced, the reader keeps its words for the advanced parameters.
void ParamPage::StorePage(TZEL& reader, bool advanced) const {
    for (int i = 0; i < kFields; ++i) {
        if (kParamSpecs[i].advanced && !advanced)
            continue;
        const QString text = Field(i + 1)->text();
        const auto value = TextToInt(text.toStdString());
        if (!value)
            throw ZelError("'" + text.toStdString() + "' is not a valid integer value.");
        // Only the low 16 bits are kept, so 65537 is stored as 1.
        reader.SetParamWord(kParamSpecs[i].offset, static_cast<uint16_t>(*value & 0xFFFF));
    }
}

void ParamPage::SetDefaults(bool advanced) {
    for (int i = 0; i < kFields; ++i)
        if (advanced || !kParamSpecs[i].advanced)
            Field(i + 1)->setText(QString::fromLatin1(kParamSpecs[i].initial));
}

void ParamPage::SetAdvanced(bool on) {
    for (int i = 0; i < kFields; ++i) {
        if (!kParamSpecs[i].advanced)
            continue;
        findChild<QLabel*>(QString::fromLatin1(kParamSpecs[i].labelName))->setEnabled(on);
        Field(i + 1)->setEnabled(on);
    }
}

// Stricter than StorePage: the text must be all digits and its value at most kMaxWord.
bool ParamPage::IsValidNumber(const QString& text) {
    const Bytes bytes = text.toStdString();
    if (!IsDigitsOnly(bytes))
        return false;
    const auto value = TextToInt(bytes);
    return value && *value <= kMaxWord;
}

} // namespace zel
