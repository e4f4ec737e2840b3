#pragma once
// A profile edited in place: each of the nineteen settings with its range, the value the
// profile gives it (empty: left as each reader has it) and one reader's value beside it. A
// field takes no keystroke that leaves its range out of reach; a number not yet in range is
// marked and named. The editor only edits: what a profile does to readers is the owner's.

#include "reader/Profile.h"

#include <QWidget>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zel {

class ProfileEditor : public QWidget {
    Q_OBJECT
public:
    explicit ProfileEditor(QWidget* parent);

    // Fills the fields from `profile` (none: all empty); the fields' later edits keep its
    // other facts.
    void SetProfile(const std::optional<commission::Profile>& profile);
    // The profile as the fields give it, its settings in field order; none when no field
    // holds a value in range.
    std::optional<commission::Profile> Edited() const;
    // Empty while every field holds a value in range or nothing; else what is wrong.
    QString Problem() const;
    // The values of `whose` beside the fields; no block: none shown.
    void SetReader(const QString& whose, const std::optional<commission::Block>& block);
    // The advanced settings' rows are shown only while `shown`.
    void SetAdvanced(bool shown);
    // What the owner counted of the edited profile ("2 of 4 readers would change").
    void SetReach(const QString& text);
    QString Reach() const;
    QLineEdit* Field(const char* name) const;
    // The plan's groups to choose from, after "(no plan)"; the one chosen stays while it is
    // among them.
    void SetGroups(const QStringList& names);
    // The group whose profile is edited; empty for the plain profile.
    QString Group() const;
    void ChooseGroup(const QString& name);

signals:
    void edited();
    void groupChosen();
    void saveRequested();

private:
    struct Row {
        const ParamSpec* param = nullptr;
        QLabel* name = nullptr;
        QLabel* range = nullptr;
        QLineEdit* field = nullptr;
        QLabel* reader = nullptr;
    };
    void FieldChanged(Row& row);
    void ShowProblem(const QString& text);

    std::array<Row, kParamCount> FRows;
    commission::Profile FBase;
    bool FFilling = false;
    QComboBox* FGroup = nullptr;
    QLabel* FReaderHead = nullptr;
    QLabel* FReach = nullptr;
    QLabel* FProblem = nullptr;
    QPushButton* FSave = nullptr;
};

} // namespace zel
