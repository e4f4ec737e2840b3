#pragma once
// The picture of one bus: the reader numbers 1-255 as a grid, each cell coloured by what is
// known of that number, with a legend of the states that occur. One geometry and one colour
// table serve every face: QPainter draws it (reports/paint/BusMapPaint.h: the PDF report, a
// window's site view) and the HTML report gets the same picture as inline SVG.

#include "reader/ReaderSession.h"
#include "reader/ReaderStatus.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace zel::commission {

// In legend order.
enum class MapState : uint8_t {
    NotProbed,
    Probing,
    Absent,
    NotReached,
    T,
    Std,
    Failed,
    Differs,
    Unchanged,
    Verified,
    Mismatch,
    // A health check's verdicts, the map's other mode.
    LinkGood,
    LinkMarginal,
    LinkBad,
};
inline constexpr int kMapStateCount = 14;

struct MapStyle {
    const char* legend; // the state's name in the legend
    uint32_t fill;      // 0xRRGGBB
    uint32_t ink;       // the number's colour on that fill
};
const MapStyle& StyleOf(MapState state);

// The one mapping from what became of a reader to its cell: the operation's outcome first, then
// whether it differs from the profile, then its model. `model` is none when nothing answered.
MapState MapStateOf(ReaderStatus status, std::optional<Model> model, bool differs);
// "#RRGGBB"
QString ColourName(uint32_t rgb);

class BusMap {
public:
    static constexpr int kFirst = 1, kLast = 255;
    static constexpr int kColumns = 20; // rows start at 1, 21, 41...: easy to read in decimal
    static constexpr int kRows = (kLast + kColumns - 1) / kColumns;

    // Numbers outside 1-255 are ignored.
    void Set(int number, MapState state);
    MapState At(int number) const;
    // The states that occur, in legend order, each with how many numbers hold it.
    std::vector<std::pair<MapState, int>> Used() const;

private:
    std::array<MapState, kLast + 1> FStates{}; // [0] unused
};

// The picture's geometry in its own units: kWidth wide, Height(map) high. Callers scale it.
struct BusMapGeometry {
    static constexpr qreal kWidth = 600;
    static constexpr qreal kCellWidth = kWidth / BusMap::kColumns, kCellHeight = 20;
    static constexpr qreal kCellGap = 1.5;
    static constexpr qreal kNumberSize = 8.5; // font pixel size of the cell numbers
    static constexpr qreal kLegendTop = BusMap::kRows * kCellHeight + 10;
    static constexpr int kLegendColumns = 3;
    static constexpr qreal kLegendRowHeight = 18, kSwatch = 11, kLegendTextSize = 10;

    static qreal Height(const BusMap& map);
    // The cell of `number`, gap included: x, y of its top-left corner.
    static std::pair<qreal, qreal> CellAt(int number);
    // The top-left corner of legend entry `index`.
    static std::pair<qreal, qreal> LegendAt(int index);
};

// "absent (215)": the legend entry of a state held by `count` numbers.
QString LegendText(MapState state, int count);

// The same picture as an <svg> element, `title` read out by screen readers.
QString BusMapSvg(const BusMap& map, const QString& title);

} // namespace zel::commission
