#pragma once
// The door schedule's first rows and the column each plan field is taken from, guessed from the
// header: the user confirms the mapping once, or changes it first.

#include "plan/DoorSchedule.h"

#include <QDialog>

#include <array>

class QComboBox;

namespace zel {

class ScheduleImportDialog : public QDialog {
    Q_OBJECT
public:
    ScheduleImportDialog(const commission::SchedulePreview& preview, const QString& file,
                         QWidget* parent);

    // The mapping as the combo boxes show it now.
    commission::ColumnMapping Mapping() const;
    // The combo box of one field (objectName "scheduleColumn_<field>").
    QComboBox* Choice(commission::ScheduleField field) const;

private:
    std::array<QComboBox*, commission::kScheduleFieldCount> FChoices{};
};

} // namespace zel
