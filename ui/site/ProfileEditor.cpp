#include "ui/site/ProfileEditor.h"

#include "reader/ParamBlock.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <QValidator>
#include <algorithm>

namespace zel {

using namespace commission;

namespace {

constexpr int kMaxDigits = 5; // 65535
constexpr const char* kNoPlan = QT_TRANSLATE_NOOP("zel::ProfileEditor", "(no plan)");

// Digits whose value is in range, or could still get there by typing more; no leading zero.
class RangeValidator : public QValidator {
public:
    RangeValidator(uint16_t min, uint16_t max, QObject* parent)
        : QValidator(parent), FMin(min), FMax(max) {}
    State validate(QString& text, int&) const override {
        if (text.isEmpty())
            return Acceptable; // the setting is left as each reader has it
        if (text.size() > kMaxDigits || (text.size() > 1 && text.startsWith('0')))
            return Invalid;
        for (const QChar c : text)
            if (!c.isDigit())
                return Invalid;
        const long v = text.toLong();
        if (v >= FMin && v <= FMax)
            return Acceptable;
        // The values it may grow into: v0-v9, v00-v99, ...
        if (v == 0)
            return Invalid;
        for (long low = v * 10, span = 10; low <= FMax; low *= 10, span *= 10)
            if (low + span - 1 >= FMin)
                return Intermediate;
        return Invalid;
    }

private:
    uint16_t FMin, FMax;
};

QString RangeText(const ParamSpec& p) {
    return QStringLiteral("%1 - %2").arg(p.min).arg(p.max);
}

} // namespace

ProfileEditor::ProfileEditor(QWidget* parent) : QWidget(parent) {
    auto* inner = new QWidget;
    auto* grid = new QGridLayout(inner);
    grid->addWidget(new QLabel(tr("Setting"), inner), 0, 0);
    grid->addWidget(new QLabel(tr("Range"), inner), 0, 1);
    grid->addWidget(new QLabel(tr("Profile's value"), inner), 0, 2);
    FReaderHead = new QLabel(tr("Reader's value"), inner);
    grid->addWidget(FReaderHead, 0, 3);
    for (int i = 0; i < kParamCount; ++i) {
        Row& row = FRows[i];
        row.param = &kParamSpecs[i];
        row.name = new QLabel(QString::fromLatin1(row.param->name), inner);
        row.range = new QLabel(RangeText(*row.param), inner);
        row.field = new QLineEdit(inner);
        row.field->setObjectName(QString("profileField_") + row.param->name);
        row.field->setValidator(new RangeValidator(row.param->min, row.param->max, row.field));
        row.field->setPlaceholderText(tr("as each reader has it"));
        row.field->setToolTip(tr("%1: %2; empty leaves it as each reader has it")
                                  .arg(row.param->name, RangeText(*row.param)));
        row.name->setBuddy(row.field);
        row.reader = new QLabel(inner);
        row.reader->setObjectName(QString("profileReader_") + row.param->name);
        grid->addWidget(row.name, i + 1, 0);
        grid->addWidget(row.range, i + 1, 1);
        grid->addWidget(row.field, i + 1, 2);
        grid->addWidget(row.reader, i + 1, 3);
        connect(row.field, &QLineEdit::textEdited, this, [this, &row] { FieldChanged(row); });
        // A keystroke the range does not allow is refused; say why where the user looks.
        connect(row.field, &QLineEdit::inputRejected, this, [this, &row] {
            FProblem->setText(tr("%1 takes %2").arg(row.param->name, RangeText(*row.param)));
        });
    }
    // Tight rows: the pane shares the left half with the map and the log.
    constexpr int kRowGapPx = 2;
    grid->setContentsMargins(kRowGapPx, kRowGapPx, kRowGapPx, kRowGapPx);
    grid->setVerticalSpacing(kRowGapPx);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(kParamCount + 1, 1);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(inner);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);

    FReach = new QLabel(this);
    FReach->setObjectName("profileReach");
    FReach->setWordWrap(true);
    FProblem = new QLabel(this);
    FProblem->setObjectName("profileProblem");
    FProblem->setWordWrap(true);
    FProblem->hide(); // takes no line while there is nothing wrong
    FSave = new QPushButton(tr("Save profile\u2026"), this);
    FSave->setObjectName("profileSave");
    FSave->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    FSave->setToolTip(tr("Save the edited profile as a file (") +
                      FSave->shortcut().toString(QKeySequence::NativeText) + ")");
    connect(FSave, &QPushButton::clicked, this, &ProfileEditor::saveRequested);
    FGroup = new QComboBox(this);
    FGroup->setObjectName("profileGroup");
    FGroup->setToolTip(
        tr("The plan's group whose profile is edited; its doors' readers are counted"));
    connect(FGroup, &QComboBox::currentIndexChanged, this, &ProfileEditor::groupChosen);
    SetGroups({});
    auto* chooser = new QLabel(tr("&Group:"), this);
    chooser->setBuddy(FGroup);
    auto* head = new QHBoxLayout;
    head->addWidget(chooser);
    head->addWidget(FGroup);
    head->addWidget(FReach, 1);
    head->addWidget(FSave);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(head);
    layout->addWidget(FProblem);
    layout->addWidget(scroll, 1);
    FSave->setEnabled(false);
}

void ProfileEditor::SetProfile(const std::optional<Profile>& profile) {
    FBase = profile.value_or(Profile{});
    FFilling = true;
    for (Row& row : FRows) {
        row.field->clear();
        for (const SettingChange& c : FBase.settings)
            if (c.param == row.param)
                row.field->setText(QString::number(c.value));
        FieldChanged(row);
    }
    FFilling = false;
    ShowProblem({});
    FSave->setEnabled(Edited().has_value());
}

std::optional<Profile> ProfileEditor::Edited() const {
    Profile p = FBase;
    p.settings.clear();
    for (const Row& row : FRows) {
        bool ok = false;
        const uint text = row.field->text().toUInt(&ok);
        if (ok && CheckValue(*row.param, text).isEmpty())
            p.settings.push_back({row.param, static_cast<uint16_t>(text)});
    }
    if (p.settings.empty())
        return std::nullopt;
    return p;
}

QString ProfileEditor::Problem() const {
    QStringList out;
    for (const Row& row : FRows)
        if (!row.field->hasAcceptableInput())
            out << tr("%1 %2 is outside %3")
                       .arg(row.param->name, row.field->text(), RangeText(*row.param));
    return out.join("; ");
}

void ProfileEditor::FieldChanged(Row& row) {
    const bool bad = !row.field->hasAcceptableInput();
    row.field->setStyleSheet(bad ? "QLineEdit { background: #ffd0d0; }" : QString());
    if (FFilling)
        return;
    ShowProblem(Problem());
    FSave->setEnabled(Edited().has_value() && Problem().isEmpty());
    emit edited();
}

void ProfileEditor::ShowProblem(const QString& text) {
    FProblem->setText(text);
    FProblem->setVisible(!text.isEmpty());
}

void ProfileEditor::SetReader(const QString& whose, const std::optional<Block>& block) {
    FReaderHead->setText(block ? whose + tr("'s value") : tr("Reader's value"));
    for (Row& row : FRows)
        row.reader->setText(block ? QString::number(SettingValue(*block, *row.param)) : QString());
}

void ProfileEditor::SetAdvanced(bool shown) {
    for (Row& row : FRows)
        if (row.param->advanced)
            for (QWidget* w : {static_cast<QWidget*>(row.name), static_cast<QWidget*>(row.range),
                               static_cast<QWidget*>(row.field), static_cast<QWidget*>(row.reader)})
                w->setVisible(shown);
}

void ProfileEditor::SetReach(const QString& text) {
    FReach->setText(text);
}

QString ProfileEditor::Reach() const {
    return FReach->text();
}

void ProfileEditor::SetGroups(const QStringList& names) {
    const QString chosen = Group();
    {
        const QSignalBlocker quiet(FGroup);
        FGroup->clear();
        FGroup->addItem(tr(kNoPlan));
        FGroup->addItems(names);
        FGroup->setCurrentIndex(std::max(0, FGroup->findText(chosen)));
    }
    FGroup->setEnabled(!names.isEmpty());
    if (Group() != chosen)
        emit groupChosen();
}

QString ProfileEditor::Group() const {
    return FGroup->currentIndex() > 0 ? FGroup->currentText() : QString();
}

void ProfileEditor::ChooseGroup(const QString& name) {
    FGroup->setCurrentIndex(std::max(0, FGroup->findText(name)));
}

QLineEdit* ProfileEditor::Field(const char* name) const {
    for (const Row& row : FRows)
        if (qstrcmp(row.param->name, name) == 0)
            return row.field;
    return nullptr;
}

} // namespace zel
