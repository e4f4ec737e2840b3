#pragma once
// A small coloured label: the transmit and receive lamps of the window.

#include <QColor>
#include <QLabel>

namespace zel {

inline const QColor kLampOlive{128, 128, 0};
inline const QColor kLampYellow{255, 255, 0};
inline const QColor kLampGreen{0, 128, 0};
inline const QColor kLampLime{0, 255, 0};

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
