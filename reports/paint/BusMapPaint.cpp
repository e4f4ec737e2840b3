/*
 * Paints the bus map as a grid of numbered cells with a legend of the states in use below or
 * beside it as BusMapGeometry places them. Positions and sizes are in the geometry's own units;
 * the painter's scale fits them to the width asked for. The painter's state is saved first and
 * restored at the end.
 */
#include "reports/paint/BusMapPaint.h"

#include <QColor>
#include <QFont>
#include <QPainter>

namespace zel::commission {

namespace {

using G = BusMapGeometry;

QColor Colour(uint32_t rgb) {
    return QColor(static_cast<QRgb>(rgb));
}

QFont PixelFont(qreal size) {
    QFont f(QStringLiteral("DejaVu Sans"));
    // Pixel sizes are whole numbers, so the size is rounded before the painter scales it.
    f.setPixelSize(qRound(size));
    f.setStyleStrategy(QFont::PreferNoShaping); // no ligatures: a PDF's text reads "fi"
    return f;
}

} // namespace

qreal PaintBusMap(QPainter& painter, const QPointF& topLeft, qreal width, const BusMap& map) {
    // Pens and fonts scale along: at twice kWidth everything is drawn twice as large.
    const qreal scale = width / G::kWidth;
    painter.save();
    painter.translate(topLeft);
    painter.scale(scale, scale);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 0.5));
    painter.setFont(PixelFont(G::kNumberSize));
    for (int n = BusMap::kFirst; n <= BusMap::kLast; ++n) {
        const MapStyle& style = StyleOf(map.At(n));
        const auto [x, y] = G::CellAt(n);
        const QRectF cell(x, y, G::kCellWidth - G::kCellGap, G::kCellHeight - G::kCellGap);
        painter.setBrush(Colour(style.fill));
        // Set anew for each cell, since the previous number left its ink colour in the pen.
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 0.5));
        painter.drawRect(cell);
        painter.setPen(Colour(style.ink));
        painter.drawText(cell, Qt::AlignCenter, QString::number(n));
    }
    painter.setFont(PixelFont(G::kLegendTextSize));
    const auto used = map.Used();
    for (size_t i = 0; i < used.size(); ++i) {
        const auto [x, y] = G::LegendAt(static_cast<int>(i));
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 0.5));
        painter.setBrush(Colour(StyleOf(used[i].first).fill));
        // Half the spare row height goes above the swatch, centring it beside its text.
        painter.drawRect(
            QRectF(x, y + (G::kLegendRowHeight - G::kSwatch) / 2, G::kSwatch, G::kSwatch));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x + G::kSwatch + 5, y, G::kWidth / G::kLegendColumns - G::kSwatch,
                                G::kLegendRowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         LegendText(used[i].first, used[i].second));
    }
    painter.restore();
    // Back in the caller's units, ready for placing what follows.
    return G::Height(map) * scale;
}

} // namespace zel::commission
