/*
 * Each maker allocates its widget under the given parent, which then owns and deletes it, and
 * passes it through Named before handing it back. With a null parent the caller owns it.
 */
#include "ui/Controls.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace zel::controls {

namespace {

constexpr int kGlyphButtonSize = 28;
// Centred in the 28-pixel button, the icon leaves (28 - 20) / 2 = 4 pixels on each side.
constexpr int kGlyphIconSize = 20;

} // namespace

QFont WindowFont(int pixels) {
    QFont f;
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                   QStringLiteral("Sans Serif")});
    // Set in pixels, not points, so the text does not grow with the screen's DPI.
    f.setPixelSize(pixels);
    return f;
}

QLabel* Caption(const char* name, const QString& text, QWidget* parent) {
    return Named(new QLabel(text, parent), name);
}

QPushButton* TextButton(const char* name, const QString& text, QWidget* parent) {
    return Named(new QPushButton(text, parent), name);
}

QToolButton* GlyphButton(const char* name, const QString& hint, const char* themeIcon,
                         QStyle::StandardPixmap fallback, QWidget* parent) {
    auto* b = Named(new QToolButton(parent), name);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setFixedSize(kGlyphButtonSize, kGlyphButtonSize);
    b->setIconSize(QSize(kGlyphIconSize, kGlyphIconSize));
    // Made first because fromTheme takes its fallback as a finished icon.
    const QIcon standard = b->style()->standardIcon(fallback, nullptr, b);
    b->setIcon(QIcon::fromTheme(QString::fromLatin1(themeIcon), standard));
    return b;
}

void Bevel(QFrame* frame) {
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(1);
}

} // namespace zel::controls
