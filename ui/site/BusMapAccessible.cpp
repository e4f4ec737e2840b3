/*
 * Gives assistive technology a tree for the painted bus map: one interface for the widget and,
 * below it, one for each cell. Qt asks the installed factory for the map's interface, which makes
 * a cell's interface when that child is first requested and keeps its registered id. The cells
 * store no text or position; they ask the widget each time, so their answers follow what it shows
 * now. Installation has to happen before Qt is asked for the map's interface, or the factory is
 * not consulted for it.
 */
#include "ui/site/BusMapAccessible.h"

#include "reports/BusMap.h"
#include "ui/site/BusMapWidget.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <array>

namespace zel {

namespace {

using commission::BusMap;

// One cell: a child without a widget of its own, its place and words asked of the map.
class CellInterface : public QAccessibleInterface {
public:
    CellInterface(BusMapWidget* map, int number) : FMap(map), FNumber(number) {}
    // The QPointer turns null when the widget is destroyed, so a cell still held by a client
    // reports itself invalid and answers with empty values.
    bool isValid() const override { return !FMap.isNull(); }
    // A cell has no QObject, so it is known by the id it was registered under.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FMap ? FMap->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return FMap ? QAccessible::queryAccessibleInterface(FMap.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // Splits the tooltip text at its first line break: "003: KR300T" becomes the name, and the
    // detail lines after it the description.
    QString text(QAccessible::Text t) const override {
        if (!FMap)
            return {};
        const QString all = FMap->CellText(FNumber);
        if (t == QAccessible::Name)
            return all.section('\n', 0, 0);
        return t == QAccessible::Description ? all.section('\n', 1) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!FMap)
            return {};
        const QRect r = FMap->CellRect(FNumber);
        // Accessibility works in screen coordinates, while CellRect answers in those of the
        // widget.
        return QRect(FMap->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.selectable = true;
        s.selected = FMap && FMap->Selection().count(FNumber) > 0;
        return s;
    }

private:
    QPointer<BusMapWidget> FMap;
    int FNumber;
};

// The map: a widget whose children are its 255 cells, made when first asked for.
class MapInterface : public QAccessibleWidget {
public:
    explicit MapInterface(BusMapWidget* map) : QAccessibleWidget(map, QAccessible::Table) {}
    // Qt's registry owns the registered cells, so they are deleted through it by id; ids still 0
    // were never made.
    ~MapInterface() override {
        for (QAccessible::Id id : FCells)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return BusMap::kLast; }
    // Index 0 is the cell of number kFirst. The checks on both ends keep the array access below in
    // range.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= BusMap::kLast)
            return nullptr;
        QAccessible::Id& id = FCells[static_cast<size_t>(index)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(
                new CellInterface(static_cast<BusMapWidget*>(widget()), index + BusMap::kFirst));
        return QAccessible::accessibleInterface(id);
    }
    // Looks only among cells already made, since an interface that child() has not handed out
    // cannot be one of ours.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (size_t i = 0; i < FCells.size(); ++i)
            if (FCells[i] && QAccessible::accessibleInterface(FCells[i]) == child)
                return static_cast<int>(i);
        return -1;
    }
    // NumberAt gives 0 outside the cells, which becomes no child.
    QAccessibleInterface* childAt(int x, int y) const override {
        const auto* map = static_cast<const BusMapWidget*>(widget());
        const int n = map->NumberAt(map->mapFromGlobal(QPoint(x, y)));
        return n ? child(n - BusMap::kFirst) : nullptr;
    }

private:
    // Mutable because child() is const yet fills it on demand; 0 marks a cell not made yet.
    mutable std::array<QAccessible::Id, BusMap::kLast> FCells{};
};

// Returning nullptr for other objects lets Qt go on to its other factories. The class name is
// compared as text, so it must follow any renaming of the widget or its namespace.
QAccessibleInterface* MapFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("zel::BusMapWidget") || !object || !object->isWidgetType())
        return nullptr;
    return new MapInterface(static_cast<BusMapWidget*>(object));
}

} // namespace

void InstallBusMapAccessibility() {
    // The initialiser of a static local runs once, which keeps repeated calls from installing the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(MapFactory);
        return true;
    }();
    (void)installed;
}

} // namespace zel
