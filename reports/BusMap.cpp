/*
 * Turns reader outcomes into coloured cells and lays them out as one picture of a bus. MapStateOf
 * picks the state, BusMap holds it by reader number, and StyleOf looks up its legend text and
 * colours. Used counts the states that occur, and from that count come both the legend and the
 * picture's height. BusMapSvg walks the grid and then the legend, taking positions from
 * BusMapGeometry, whose origin is the top-left corner.
 */
#include "reports/BusMap.h"

namespace zel::commission {

namespace {

using G = BusMapGeometry;

// Light fills for what is not a reader, strong ones for readers and outcomes; printable in
// grey too (each state differs in lightness from its neighbours in the legend).
constexpr std::array<MapStyle, kMapStateCount> kStyles{{
    {"not probed", 0xF4F4F4, 0x9A9A9A},
    {"probing", 0xFFE680, 0x000000},
    {"absent", 0xD0D0D0, 0x555555},
    {"not reached", 0xEBD3D3, 0x8A2A2A},
    {"KR300T", 0x2F6FB7, 0xFFFFFF},
    {"KR300/KR500", 0x62B5C9, 0x000000},
    {"failed", 0xC62828, 0xFFFFFF},
    {"differs from the profile", 0xF09A28, 0x000000},
    {"unchanged", 0xA8D8B0, 0x000000},
    {"written and verified", 0x2E8B3E, 0xFFFFFF},
    {"mismatch", 0x7B1FA2, 0xFFFFFF},
    {"link good", 0x2E8B3E, 0xFFFFFF},
    {"link marginal", 0xF2C230, 0x000000},
    {"link bad", 0xC62828, 0xFFFFFF},
}};

constexpr qreal kSvgNumberBaseline = 0.68; // of the cell's height, for the digits to look centred

// The 'g' format drops trailing zeros and rounds to six significant digits, so 30.0 is written
// "30" and 12.58 stays "12.58". It always writes a decimal point, whatever the locale, as SVG
// attributes need.
QString Num(qreal v) {
    return QString::number(v, 'g', 6);
}

} // namespace

// The enum value is the index into kStyles, so a state added or moved in MapState needs the same
// change in the table and in kMapStateCount.
const MapStyle& StyleOf(MapState state) {
    return kStyles[static_cast<size_t>(state)];
}

// A status listed in the switch decides the state alone, and `model` and `differs` are then not
// looked at. The other statuses reach the tests below the switch.
MapState MapStateOf(ReaderStatus status, std::optional<Model> model, bool differs) {
    switch (status) {
    case ReaderStatus::Absent:
        return MapState::Absent;
    case ReaderStatus::NotDone:
        return MapState::NotProbed;
    case ReaderStatus::NotReached:
        return MapState::NotReached;
    case ReaderStatus::Failed:
    case ReaderStatus::Refused:
        return MapState::Failed;
    case ReaderStatus::Mismatch:
        return MapState::Mismatch;
    case ReaderStatus::Written:
        return MapState::Verified;
    case ReaderStatus::Unchanged:
        return MapState::Unchanged;
    case ReaderStatus::Differs:
        return MapState::Differs;
    default:
        break;
    }
    // Tested before the model, so a reader that differs is shown as Differs whether it is a T or
    // not.
    if (differs)
        return MapState::Differs;
    if (!model)
        return MapState::Absent;
    return *model == Model::T ? MapState::T : MapState::Std;
}

// The mask keeps a value with bits above the low 24 from giving more than six digits, since the
// width in arg is a minimum. The padding keeps leading zeros: 0x0000FF becomes "#0000FF".
QString ColourName(uint32_t rgb) {
    return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QChar('0')).toUpper();
}

void BusMap::Set(int number, MapState state) {
    if (number >= kFirst && number <= kLast)
        FStates[static_cast<size_t>(number)] = state;
}

// An outside number reads as NotProbed, the same state a number has before its first Set, because
// FStates starts zeroed and NotProbed is the enum's first value.
MapState BusMap::At(int number) const {
    if (number < kFirst || number > kLast)
        return MapState::NotProbed;
    return FStates[static_cast<size_t>(number)];
}

// Counts through the full number range first, then reads the counts in enum order, which is what
// puts the result in legend order. The counts add up to 255, so the list is never empty: an
// untouched map gives one entry, NotProbed with 255.
std::vector<std::pair<MapState, int>> BusMap::Used() const {
    std::array<int, kMapStateCount> counts{};
    for (int n = kFirst; n <= kLast; ++n)
        ++counts[static_cast<size_t>(At(n))];
    std::vector<std::pair<MapState, int>> used;
    for (int s = 0; s < kMapStateCount; ++s)
        if (counts[static_cast<size_t>(s)] > 0)
            used.emplace_back(static_cast<MapState>(s), counts[static_cast<size_t>(s)]);
    return used;
}

qreal BusMapGeometry::Height(const BusMap& map) {
    const int entries = static_cast<int>(map.Used().size());
    // Rounds up, so a part-filled legend row gets its full height. Four states give (4 + 2) / 3 =
    // 2 rows, and the height is 270 + 2 * 18 = 306.
    const int rows = (entries + kLegendColumns - 1) / kLegendColumns;
    return kLegendTop + rows * kLegendRowHeight;
}

// Both divisions must stay in integers, as they yield whole columns and rows. Number 21 has i =
// 20, so column 0 and row 1, at (0, 20); number 255 has i = 254, so column 14 and row 12, at (420,
// 240). The number is not checked here.
std::pair<qreal, qreal> BusMapGeometry::CellAt(int number) {
    const int i = number - BusMap::kFirst;
    return {(i % BusMap::kColumns) * kCellWidth, (i / BusMap::kColumns) * kCellHeight};
}

// Entries fill a row from left to right before the next one starts: index 4 is column 1 of row 1,
// at (200, 288).
std::pair<qreal, qreal> BusMapGeometry::LegendAt(int index) {
    return {(index % kLegendColumns) * (kWidth / kLegendColumns),
            kLegendTop + (index / kLegendColumns) * kLegendRowHeight};
}

QString LegendText(MapState state, int count) {
    return QStringLiteral("%1 (%2)").arg(QString::fromLatin1(StyleOf(state).legend)).arg(count);
}

QString BusMapSvg(const BusMap& map, const QString& title) {
    const qreal height = G::Height(map);
    // The three texts go in with a single arg call, so a "%1" inside the title is left as it
    // stands instead of being taken for a placeholder.
    QString s = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"busmap\" "
                               "viewBox=\"0 0 %1 %2\" role=\"img\"><title>%3</title>\n")
                    .arg(Num(G::kWidth), Num(height), title.toHtmlEscaped());
    s += QStringLiteral("<g stroke=\"#808080\" stroke-width=\"0.5\" font-family=\"DejaVu Sans, "
                        "sans-serif\" font-size=\"%1\" text-anchor=\"middle\">\n")
             .arg(Num(G::kNumberSize));
    // The gap is taken off the right and bottom of a cell, leaving a 28.5 by 18.5 rectangle; the
    // cell positions themselves do not change.
    const qreal w = G::kCellWidth - G::kCellGap, h = G::kCellHeight - G::kCellGap;
    for (int n = BusMap::kFirst; n <= BusMap::kLast; ++n) {
        const MapStyle& style = StyleOf(map.At(n));
        const auto [x, y] = G::CellAt(n);
        // The call with eight strings fills %1 to %8 together; the number follows in its own arg
        // because it is an int, and lands in %9, the lowest placeholder left. The text sets stroke
        // to none because it would otherwise inherit the group's grey outline.
        s += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>"
                            "<text x=\"%6\" y=\"%7\" fill=\"%8\" stroke=\"none\">%9</text>\n")
                 .arg(Num(x), Num(y), Num(w), Num(h), ColourName(style.fill), Num(x + w / 2),
                      Num(y + h * kSvgNumberBaseline), ColourName(style.ink))
                 .arg(n);
    }
    s += "</g>\n<g font-family=\"DejaVu Sans, sans-serif\" font-size=\"" + Num(G::kLegendTextSize) +
         "\">\n";
    // The same list that G::Height measured, so the entries end within the viewBox height.
    const auto used = map.Used();
    for (size_t i = 0; i < used.size(); ++i) {
        const auto [x, y] = G::LegendAt(static_cast<int>(i));
        // %3 serves as width and height, making the swatch square. It is centred in its row by (18
        // - 11) / 2 = 3.5, and the text starts 5 units to its right.
        s += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%3\" fill=\"%4\" "
                            "stroke=\"#808080\" stroke-width=\"0.5\"/>"
                            "<text x=\"%5\" y=\"%6\">%7</text>\n")
                 .arg(Num(x), Num(y + (G::kLegendRowHeight - G::kSwatch) / 2), Num(G::kSwatch),
                      ColourName(StyleOf(used[i].first).fill), Num(x + G::kSwatch + 5),
                      Num(y + G::kLegendRowHeight * kSvgNumberBaseline),
                      LegendText(used[i].first, used[i].second).toHtmlEscaped());
    }
    return s + "</g>\n</svg>\n";
}

} // namespace zel::commission
