/*
 * Paints loss and round trip of a live link check as two lines over a shared row of rounds.
 * SetPoints replaces the whole series and asks for a repaint; paintEvent then works out every
 * position afresh from the widget's size, with nothing kept between paints. Loss has a fixed scale
 * of 0 to 100, while round trips are scaled to the largest one in the series, so their line can
 * change height when new points arrive.
 */
#include "ui/site/LinkPlot.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace zel {

namespace {

constexpr int kMargin = 6;
constexpr double kDot = 2;
const QColor kLossColour(200, 40, 40);
const QColor kRttColour(40, 90, 200);

} // namespace

LinkPlot::LinkPlot(QWidget* parent) : QWidget(parent) {
    setAccessibleName(tr("Loss and round trip over time"));
}

void LinkPlot::SetPoints(std::vector<LinkPoint> points, const QString& title) {
    FPoints = std::move(points);
    FTitle = title;
    update();
}

void LinkPlot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().base());
    // The title, then the legend, above the plot.
    const int text = fontMetrics().height();
    // Leaves two text lines above the plot, one for the title and one for the legend.
    const QRect area = rect().adjusted(kMargin, kMargin + 2 * text, -kMargin, -kMargin);
    double rttMax = 0;
    // Lost rounds count as 0 here, so a series of only lost rounds keeps the maximum at 0.
    for (const LinkPoint& pt : FPoints)
        rttMax = std::max(rttMax, pt.rttMs.value_or(0));
    const QRect title(kMargin, kMargin / 2, width() - 2 * kMargin, text);
    p.setPen(palette().text().color());
    p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
               FTitle.isEmpty() ? QStringLiteral("no rounds yet") : FTitle);
    const QRect legend = title.translated(0, text);
    p.setPen(kLossColour);
    p.drawText(legend, Qt::AlignLeft | Qt::AlignVCenter,
               FLossCaption + QStringLiteral(" (0\u2013100)"));
    p.setPen(kRttColour);
    p.drawText(legend, Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("round trip (up to %1 ms)").arg(rttMax, 0, 'f', 1));
    p.setPen(palette().mid().color());
    p.drawRect(area);
    for (const double share : {0.25, 0.5, 0.75}) {
        // Measured up from the bottom edge: in a plot 100 high, the line for 0.25 lies 25 above
        // it.
        const int y = area.bottom() - static_cast<int>(share * area.height());
        p.drawLine(area.left(), y, area.right(), y);
    }
    // Frame, grid and captions are already drawn, so an empty plot still shows its layout.
    if (FPoints.empty())
        return;
    // A point a round, the newest at the right edge.
    const double step =
        FPoints.size() > 1 ? static_cast<double>(area.width()) / (FPoints.size() - 1) : 0;
    // The points share the full width: 30 points over 348 pixels are 12 apart. A single point has
    // step 0 and sits at the left edge.
    const auto x = [&](size_t i) { return area.left() + step * static_cast<double>(i); };
    const auto y = [&](double share) { return area.bottom() - share * area.height(); };
    QPainterPath loss, rtt;
    bool rttOpen = false;
    for (size_t i = 0; i < FPoints.size(); ++i) {
        const QPointF at(x(i), y(FPoints[i].lostPct / 100.0));
        i == 0 ? loss.moveTo(at) : loss.lineTo(at);
        // The test on rttMax avoids dividing by zero when every measured time is 0.
        if (FPoints[i].rttMs && rttMax > 0) {
            const QPointF r(x(i), y(*FPoints[i].rttMs / rttMax));
            // After a gap the line starts anew with moveTo, so no stroke bridges the lost rounds.
            rttOpen ? rtt.lineTo(r) : rtt.moveTo(r);
            rttOpen = true;
        } else {
            rttOpen = false; // a lost round breaks the line
        }
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kRttColour, 1.5));
    p.drawPath(rtt);
    // A dot a round trip: one between two lost rounds has no line to show it.
    p.setBrush(kRttColour);
    for (size_t i = 0; i < FPoints.size(); ++i)
        if (FPoints[i].rttMs && rttMax > 0)
            p.drawEllipse(QPointF(x(i), y(*FPoints[i].rttMs / rttMax)), kDot, kDot);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kLossColour, 2));
    // Loss is drawn last and thicker, so it stays visible where the lines cross.
    p.drawPath(loss);
}

} // namespace zel
