#pragma once
// A small coloured label: the transmit and receive lamps of the window.

#include <QColor>
#include <QLabel>

namespace zel {

class Lamp : public QLabel {
    Q_OBJECT
public:
    static constexpr int kWidth = 30;
    static constexpr int kHeight = 18;

    Lamp(const QString& name, const QString& hint, const QColor& idle, QWidget* parent);

    QColor Color() const { return FColor; }
    void SetColor(const QColor& color);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QColor FColor;
};

} // namespace zel
