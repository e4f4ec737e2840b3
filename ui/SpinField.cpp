#include "ui/SpinField.h"

#include <QLineEdit>
#include <algorithm>

namespace zel {

SpinField::SpinField(const QString& name, QWidget* parent) : QSpinBox(parent) {
    setObjectName(name);
    setRange(kMin, kMax);
    setSingleStep(1);
    setValue(kMin);
    // The spin box still steps on Up/Down and its buttons; only the text refuses edits.
    lineEdit()->setReadOnly(true);
}

int SpinField::Value() const {
    bool ok = false;
    const int v = cleanText().toInt(&ok, 10);
    return ok ? v : 1;
}

void SpinField::SetValue(int value) {
    setValue(std::clamp(value, kMin, kMax));
}

} // namespace zel
