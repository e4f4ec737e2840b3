#include "ui/ParamPage.h"

#include "helpers/ByteStr.h"
#include "helpers/ZelError.h"
#include "protocol/TZEL.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace zel {

namespace {

struct FieldSpec {
    const char* labelName;
    const char* caption;
    const char* initial;
    size_t offset; // byte offset of the word in the parameter block
    bool advanced;
};

// In field order: edt02_01 .. edt02_19.
constexpr FieldSpec kSpecs[ParamPage::kFields] = {
    {"Label11", "USING_MASTER_AUTHENICATION (0 - 1)", "0", 2, false},
    {"Label19", "SECURITY_LEVEL (1 - 9)", "5", 6, false},
    {"lbl02_03", "USING_RELAY (0 - 1)", "0", 8, true},
    {"lbl02_04", "COMM_SPEED", "17", 10, true},
    {"Label22", "EXP_BRIGHTNESS (0 - 1000)", "200", 12, false},
    {"Label24", "EXP_GAIN (0 - 63)", "40", 16, false},
    {"Label25", "SECURITY_LEVEL_IDENTIFY (1 - 9)", "3", 18, false},
    {"lbl02_08", "WIEGAND_FORMAT", "300", 20, true},
    {"lbl02_09", "WIEGAND_SITE_CODE", "0", 22, true},
    {"Label28", "REGISTER_QUALITY (30 - 100)", "40", 24, false},
    {"Label29", "VERIFY_QUALITY (10 - 100)", "30", 26, false},
    {"Label30", "EXP_CONTRAST (0 - 100)", "0", 28, false},
    {"Label31", "AUTO_IDENTIFY_RELAY_TIME (0 - 10000)", "0", 30, false},
    {"lbl02_14", "USING_CHECKSUM (0 - 1)", "0", 34, true},
    {"Label34", "USING_HIGH_SECURITY (0 - 1)", "1", 36, false},
    {"Label23", "SMART_CAPTURE (0 - 1)", "0", 38, false},
    {"Label32", "USING_DIFF_FP_REGISTER (0 - 1)", "0", 40, false},
    {"Label36", "QUALITY_FEEDBACK (0 - 1)", "0", 42, false},
    {"Label35", "IDENTIRY_RANGE (0 - 255)", "0", 44, false},
};

constexpr int kFieldWidth = 72;
constexpr int kRowSpacing = 6;
constexpr int kColumnGap = 24;

} // namespace

ParamPage::ParamPage(QWidget* parent) : QWidget(parent) {
    setObjectName("tabZEL02");
    auto* grid = new QGridLayout(this);
    grid->setVerticalSpacing(kRowSpacing);
    grid->setColumnMinimumWidth(2, kColumnGap);
    for (int i = 0; i < kFields; ++i)
        AddRow(i);
    grid->setRowStretch(kLeftColumnFields, 1);
    SetAdvanced(false);
}

void ParamPage::AddRow(int index) {
    const FieldSpec& s = kSpecs[index];
    auto* label = new QLabel(QString::fromLatin1(s.caption), this);
    label->setObjectName(QString::fromLatin1(s.labelName));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* field = new QLineEdit(QString::fromLatin1(s.initial), this);
    field->setObjectName(FieldName(index + 1));
    field->setFixedWidth(kFieldWidth);
    label->setBuddy(field);
    // Left column 01-10, right column 11-19, each top to bottom.
    const int row = index % kLeftColumnFields;
    const int column = index < kLeftColumnFields ? 0 : 3;
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->addWidget(label, row, column);
    grid->addWidget(field, row, column + 1);
}

QString ParamPage::FieldName(int number) {
    return QString::asprintf("edt02_%.2d", number);
}

QLineEdit* ParamPage::Field(int number) const {
    return findChild<QLineEdit*>(FieldName(number), Qt::FindDirectChildrenOnly);
}

void ParamPage::LoadPage(const TZEL& reader, bool advanced) {
    for (int i = 0; i < kFields; ++i) {
        if (kSpecs[i].advanced && !advanced)
            continue;
        Field(i + 1)->setText(QString::number(reader.ParamWord(kSpecs[i].offset)));
    }
}

void ParamPage::StorePage(TZEL& reader) const {
    for (int i = 0; i < kFields; ++i) {
        const QString text = Field(i + 1)->text();
        const auto value = TextToInt(text.toStdString());
        if (!value)
            throw ZelError("'" + text.toStdString() + "' is not a valid integer value.");
        reader.SetParamWord(kSpecs[i].offset, static_cast<uint16_t>(*value & 0xFFFF));
    }
}

void ParamPage::SetDefaults() {
    for (int i = 0; i < kFields; ++i)
        Field(i + 1)->setText(QString::fromLatin1(kSpecs[i].initial));
}

void ParamPage::SetAdvanced(bool on) {
    for (int i = 0; i < kFields; ++i) {
        if (!kSpecs[i].advanced)
            continue;
        findChild<QLabel*>(QString::fromLatin1(kSpecs[i].labelName))->setEnabled(on);
        Field(i + 1)->setEnabled(on);
    }
}

bool ParamPage::IsValidNumber(const QString& text) {
    const Bytes bytes = text.toStdString();
    if (!IsDigitsOnly(bytes))
        return false;
    const auto value = TextToInt(bytes);
    return value && *value <= kMaxWord;
}

} // namespace zel
