/*
 * Draws the bus map and turns mouse and keyboard input into a set of selected numbers. Geometry
 * comes from BusMapGeometry in its own units, and Scale() converts between those and pixels for
 * painting, hit testing and cell rectangles alike. Clicks, drags and Shift with a movement key all
 * end in SelectRange, which rebuilds the selection from FBeforeDrag plus the range from FAnchor,
 * repaints and emits selectionChanged if the set differs. The map itself is only pointed to, so
 * whoever calls SetMap must keep it alive while it is shown.
 */
#include "ui/site/BusMapWidget.h"

#include "reports/paint/BusMapPaint.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace zel {

using commission::BusMap;
using G = commission::BusMapGeometry;

BusMapWidget::BusMapWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("busMap");
    // Without tracking, move events come only while a button is held, which is all that dragging
    // needs.
    setMouseTracking(false);
    // Lets both Tab and a click give the map the focus, without which the arrow keys would not
    // reach it.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Bus map"));
    setMinimumSize(400, 200);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Layouts read this flag from the size policy; with it they ask heightForWidth.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize BusMapWidget::sizeHint() const {
    return {640, heightForWidth(640)};
}

int BusMapWidget::heightForWidth(int width) const {
    // Room for the legend of every state: a new state never lays the window out again.
    static const BusMap every = [] {
        BusMap m;
        // One cell for each state, so the legend of this sample map holds them all.
        for (int i = 0; i < commission::kMapStateCount; ++i)
            m.Set(i + 1, static_cast<commission::MapState>(i));
        return m;
    }();
    return qCeil(G::Height(every) * width / G::kWidth);
}

// Pixels per geometry unit. It follows the width alone and serves both axes, so cells keep their
// proportions and spare height stays empty below.
qreal BusMapWidget::Scale() const {
    return width() / G::kWidth;
}

// The inverse of CellAt, except that the gap to the right of and below a cell counts as part of
// that cell.
int BusMapWidget::NumberAt(const QPoint& pos) const {
    const qreal x = pos.x() / Scale(), y = pos.y() / Scale();
    const int column = static_cast<int>(x / G::kCellWidth);
    const int row = static_cast<int>(y / G::kCellHeight);
    // The signs are tested as well as the indexes, because the casts round towards zero: an x of
    // -0.5 would otherwise land in column 0.
    if (x < 0 || y < 0 || column >= BusMap::kColumns || row >= BusMap::kRows)
        return 0;
    const int n = row * BusMap::kColumns + column + 1;
    // The grid may have places after the last number; they count as no cell.
    return n <= BusMap::kLast ? n : 0;
}

QRect BusMapWidget::CellRect(int number) const {
    const auto [x, y] = G::CellAt(number);
    return QRectF(x * Scale(), y * Scale(), (G::kCellWidth - G::kCellGap) * Scale(),
                  (G::kCellHeight - G::kCellGap) * Scale())
        .toRect();
}

QString BusMapWidget::CellText(int number) const {
    if (!FMap)
        return {};
    // Builds for example "003: Main entrance, missing: " and then the legend of the cell's state.
    // The number is padded to three digits.
    QString text = QString::asprintf("%03d: ", number);
    if (const auto door = FDoors.names.find(number); door != FDoors.names.end())
        text += door->second + (FDoors.missing.count(number) ? tr(", missing: ") : ", ");
    else if (FDoors.unplanned.count(number))
        text += tr("no door planned, ");
    text += commission::StyleOf(FMap->At(number)).legend;
    if (FDetail)
        if (const QString more = FDetail(number); !more.isEmpty())
            text += "\n" + more;
    return text;
}

QPoint BusMapWidget::CentreOf(int number) const {
    const auto [x, y] = G::CellAt(number);
    return QPointF((x + G::kCellWidth / 2) * Scale(), (y + G::kCellHeight / 2) * Scale()).toPoint();
}

void BusMapWidget::SetSelection(std::set<int> numbers) {
    FSelection = std::move(numbers);
    update();
}

// Starts each time from the selection before the drag, so a drag can shrink again: from anchor 10
// to 7 selects 7 to 10, and moving back to 9 leaves 9 and 10.
void BusMapWidget::SelectRange(int from, int to) {
    std::set<int> s = FBeforeDrag;
    for (int n = std::min(from, to); n <= std::max(from, to); ++n)
        s.insert(n);
    // A drag reports many positions inside one cell; listeners hear only of real changes.
    if (s != FSelection) {
        FSelection = std::move(s);
        update();
        emit selectionChanged();
    }
}

void BusMapWidget::mousePressEvent(QMouseEvent* event) {
    const int n = NumberAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || n == 0)
        return;
    Choose(n, event->modifiers());
}

// Shared by the mouse and the Space key. It moves the keyboard's cell along, so that arrows
// continue from the last cell clicked.
void BusMapWidget::Choose(int n, Qt::KeyboardModifiers modifiers) {
    FCurrent = n;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (shift && FAnchor) { // Shift-click: from the last clicked cell to this one
        FBeforeDrag = ctrl ? FSelection : std::set<int>{};
        SelectRange(FAnchor, n);
        return;
    }
    FBeforeDrag = ctrl ? FSelection : std::set<int>{};
    if (ctrl && FSelection.count(n)) { // Ctrl-click takes a selected cell out
        FSelection.erase(n);
        // Taken again after the removal, so a drag that follows adds its range to the remaining
        // cells.
        FBeforeDrag = FSelection;
        update();
        emit selectionChanged();
        FAnchor = n;
        return;
    }
    FAnchor = n;
    SelectRange(n, n);
    // SelectRange repaints only for a changed selection, but the dashed frame may have moved even
    // if the selection stayed the same.
    update();
}

void BusMapWidget::keyPressEvent(QKeyEvent* event) {
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -BusMap::kColumns;
        break;
    case Qt::Key_Down:
        step = BusMap::kColumns;
        break;
    case Qt::Key_Home:
        // Home and End are expressed as steps too: from 40, End gives 215 and so reaches 255.
        step = BusMap::kFirst - FCurrent;
        break;
    case Qt::Key_End:
        step = BusMap::kLast - FCurrent;
        break;
    case Qt::Key_Space:
    case Qt::Key_Select:
        Choose(FCurrent, event->modifiers());
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    const int to = FCurrent + step;
    // A step past either end is dropped, not shortened: Up in the first row stays where it is.
    // Left and Right run on from one row into the next.
    if (to < BusMap::kFirst || to > BusMap::kLast)
        return;
    if (event->modifiers() & Qt::ShiftModifier) { // Shift+arrow extends from the anchor
        // 0 means that no cell was chosen yet; the range then starts where the keyboard stood
        // before this step.
        if (!FAnchor)
            FAnchor = FCurrent;
        FCurrent = to;
        FBeforeDrag = (event->modifiers() & Qt::ControlModifier) ? FBeforeDrag : std::set<int>{};
        SelectRange(FAnchor, to);
    } else {
        // Without Shift only the dashed frame moves; selection and anchor stay.
        FCurrent = to;
    }
    update();
}

void BusMapWidget::focusInEvent(QFocusEvent* event) {
    // The dashed frame is drawn only with the focus, so gaining or losing it needs a repaint.
    update();
    QWidget::focusInEvent(event);
}

void BusMapWidget::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void BusMapWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || !FAnchor)
        return;
    // Outside the cells the range keeps its last extent.
    if (const int n = NumberAt(event->position().toPoint()))
        SelectRange(FAnchor, n);
}

bool BusMapWidget::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip || !FMap)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const int n = NumberAt(help->pos());
    if (n == 0) {
        // Between or beyond cells an old tooltip must not linger, and the event still counts as
        // handled.
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(help->globalPos(), CellText(n), this);
    return true;
}

// Expects a painter already scaled to geometry units, and has to run after the map is painted,
// since its marks cover parts of it.
void BusMapWidget::PaintDoors(QPainter& painter) const {
    const qreal side = G::kCellWidth - G::kCellGap, high = G::kCellHeight - G::kCellGap;
    QFont font = painter.font();
    font.setPixelSize(qRound(G::kNumberSize));
    painter.setFont(font);
    for (int n : FDoors.missing) {
        const auto [x, y] = G::CellAt(n);
        const QRectF cell(x, y, side, high);
        // Covers the cell completely, and with it the number, which is why the number is drawn
        // again below.
        painter.fillRect(cell, QColor(QRgb(kMissingDoorFill)));
        painter.setPen(QColor(QRgb(kMissingDoorInk)));
        painter.drawText(cell, Qt::AlignCenter, QString::number(n));
    }
    // A corner cut off the cell: its state's colour stays readable beside the mark.
    constexpr qreal kMarkSide = 7;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QRgb(kUnplannedMark)));
    for (int n : FDoors.unplanned) {
        const auto [x, y] = G::CellAt(n);
        // The three points form a triangle in the top right corner.
        const QPointF corner[] = {
            {x + side - kMarkSide, y}, {x + side, y}, {x + side, y + kMarkSide}};
        painter.drawPolygon(corner, 3);
    }
}

void BusMapWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().base());
    // With no map set, an empty one is drawn, so the grid is there from the start.
    const BusMap empty;
    // This call is given the width in pixels and therefore comes before the scaling; everything
    // after it draws in geometry units.
    commission::PaintBusMap(painter, QPointF(0, 0), width(), FMap ? *FMap : empty);
    painter.scale(Scale(), Scale());
    PaintDoors(painter);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette().highlight().color(), 2.2));
    // Selection frames come after the door marks so that neither fill hides them.
    for (int n : FSelection) {
        const auto [x, y] = G::CellAt(n);
        painter.drawRect(QRectF(x, y, G::kCellWidth - G::kCellGap, G::kCellHeight - G::kCellGap));
    }
    if (hasFocus()) { // where the keyboard is: a dashed frame just inside the cell
        const auto [x, y] = G::CellAt(FCurrent);
        constexpr qreal kInset = 1.6;
        QPen pen(palette().text().color(), 1.2, Qt::DashLine);
        painter.setPen(pen);
        painter.drawRect(QRectF(x + kInset, y + kInset, G::kCellWidth - G::kCellGap - 2 * kInset,
                                G::kCellHeight - G::kCellGap - 2 * kInset));
    }
}

} // namespace zel
