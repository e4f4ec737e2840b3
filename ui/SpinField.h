#pragma once
// A reader-number field, 1-255: its text takes no typing, Backspace, cut or paste; the spin
// buttons, the Up and Down keys and the mouse wheel step it, Home and End go to 1 and 255.

#include <QSpinBox>

namespace zel {

class SpinField : public QSpinBox {
    Q_OBJECT
public:
    static constexpr int kMin = 1;
    static constexpr int kMax = 255;

    SpinField(const QString& name, QWidget* parent);

    // The text as a decimal number, or 1 when it is not one.
    int Value() const;
    // Clamped into 1-255.
    void SetValue(int value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace zel
