#pragma once
// The bus map drawn with QPainter: the PDF report's page and a window's site view.

#include "reports/BusMap.h"

class QPainter;
class QPointF;

namespace zel::commission {

// Draws the map with its top-left corner at `topLeft`, `width` wide; returns the height drawn.
qreal PaintBusMap(QPainter& painter, const QPointF& topLeft, qreal width, const BusMap& map);

} // namespace zel::commission
