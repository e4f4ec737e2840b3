#include "ui/SpinField.h"

#include <QKeyEvent>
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

void SpinField::keyPressEvent(QKeyEvent* event) {
    // In a read-only text Home and End would only move the cursor.
    if (event->key() == Qt::Key_Home || event->key() == Qt::Key_End) {
        SetValue(event->key() == Qt::Key_Home ? kMin : kMax);
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

} // namespace zel
