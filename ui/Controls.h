#pragma once
// Small makers for the window's controls: each control carries its object name from the start,
// so that the window and its tests find it by that name.

#include <QFont>
#include <QString>
#include <QStyle>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace zel::controls {

// The window's face at `pixels` height: the original where it exists, a sans serif elsewhere.
QFont WindowFont(int pixels);

template <class W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* Caption(const char* name, const QString& text, QWidget* parent);
QPushButton* TextButton(const char* name, const QString& text, QWidget* parent);
// A square button with a themed icon (the style's own where the theme has none) and a hint,
// which is also its name for a screen reader: the button has no text of its own.
QToolButton* GlyphButton(const char* name, const QString& hint, const char* themeIcon,
                         QStyle::StandardPixmap fallback, QWidget* parent);
// A raised one-pixel bevel; a caller wanting a lowered one sets the frame's shadow after.
void Bevel(QFrame* frame);

} // namespace zel::controls
