/*
 * Shows a colour as the background of a small sunken label and reports double clicks of the left
 * button.
 */
#include "ui/main/Lamp.h"

#include <QMouseEvent>

namespace zel {

Lamp::Lamp(const QString& name, const QString& hint, const QColor& idle, QWidget* parent)
    : QLabel(parent) {
    setObjectName(name);
    setToolTip(hint);
    setFixedSize(kWidth, kHeight);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without this the label would not paint the Window colour that SetColor puts in its palette.
    setAutoFillBackground(true);
    SetColor(idle);
}

void Lamp::SetColor(const QColor& color) {
    FColor = color;
    // Starting from the current palette leaves its other colours alone.
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void Lamp::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}

} // namespace zel
