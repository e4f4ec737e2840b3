#pragma once
// A small plot of a live link check over time: the loss over the last rounds (0-100 %, left)
// and the round trip (right, scaled to the largest shown), a point a round. Painted with
// QPainter.

#include <QWidget>

#include <optional>
#include <vector>

namespace zel {

struct LinkPoint {
    double lostPct = 0;
    std::optional<double> rttMs; // none: the round was lost
};

class LinkPlot : public QWidget {
    Q_OBJECT
public:
    explicit LinkPlot(QWidget* parent = nullptr);

    void SetPoints(std::vector<LinkPoint> points, const QString& title);
    // What the loss line is: "lost %, last 10 rounds".
    void SetLossCaption(const QString& caption) { FLossCaption = caption; }
    const std::vector<LinkPoint>& Points() const { return FPoints; }
    QSize sizeHint() const override { return {360, 140}; }
    QSize minimumSizeHint() const override { return {160, 100}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<LinkPoint> FPoints;
    QString FTitle;
    QString FLossCaption = QStringLiteral("lost %");
};

} // namespace zel
