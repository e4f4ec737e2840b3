#pragma once
// The bus map of the site view: the commissioning layer's picture of numbers 1-255 (the same
// one the report holds), with a tooltip per cell and a selection made by click, drag or
// Shift-click, drawn as a frame around each selected cell. From the keyboard the arrows move a
// current cell (drawn dashed while the map has the focus), Space selects it, Shift extends and
// Ctrl+Space adds or takes it out.

#include "reports/BusMap.h"

#include <QWidget>

class QPainter;

#include <functional>
#include <map>
#include <set>

namespace zel {

// An open plan's doors on the bus the map shows: their names for the tooltips, the numbers where
// a planned door has no reader, and the readers at numbers no door has.
struct DoorMarks {
    std::map<int, QString> names;
    std::set<int> missing;
    std::set<int> unplanned;
};

class BusMapWidget : public QWidget {
    Q_OBJECT
public:
    // A missing door's cell, in a colour no reader's state has; an unplanned reader's corner.
    static constexpr uint32_t kMissingDoorFill = 0xFF4FA3;
    static constexpr uint32_t kMissingDoorInk = 0x000000;
    static constexpr uint32_t kUnplannedMark = 0x202020;

    explicit BusMapWidget(QWidget* parent = nullptr);

    // The map it draws, or nullptr.
    const commission::BusMap* Shown() const { return FMap; }
    void SetMap(const commission::BusMap* map) {
        FMap = map;
        update();
    }
    // What a cell's tooltip says beyond its number and state.
    void SetDetail(std::function<QString(int number)> detail) { FDetail = std::move(detail); }

    void SetDoors(DoorMarks doors) {
        FDoors = std::move(doors);
        update();
    }
    const DoorMarks& Doors() const { return FDoors; }

    const std::set<int>& Selection() const { return FSelection; }
    // Without emitting selectionChanged: for keeping the map in step with the table.
    void SetSelection(std::set<int> numbers);
    // The number under a point of the widget, or 0.
    int NumberAt(const QPoint& pos) const;
    // A number's cell, in widget coordinates.
    QRect CellRect(int number) const;
    // What a cell says, to its tooltip and to a screen reader: "003: KR300T" and the detail.
    QString CellText(int number) const;
    // The centre of a number's cell, in widget coordinates.
    QPoint CentreOf(int number) const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    qreal Scale() const;
    void SelectRange(int from, int to);
    // Selects `number` as a click would with those modifiers.
    void Choose(int number, Qt::KeyboardModifiers modifiers);
    void PaintDoors(QPainter& painter) const;

    const commission::BusMap* FMap = nullptr;
    std::function<QString(int)> FDetail;
    DoorMarks FDoors;
    std::set<int> FSelection;
    std::set<int> FBeforeDrag; // with Ctrl, a drag adds to what was selected
    int FAnchor = 0;
    int FCurrent = commission::BusMap::kFirst; // the keyboard's cell
};

} // namespace zel
