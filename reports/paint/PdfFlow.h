#pragma once
// Blocks laid out top to bottom over pages of one height, never split, then drawn once the
// page count is known, so that every page can say "Page N of M". A table's header row is drawn
// again above its first row on each new page.

#include <QRectF>

#include <functional>
#include <vector>

class QPainter;

namespace zel::commission {

class PdfFlow {
public:
    // Draws a block into its rectangle (the content's width, the block's height).
    using Draw = std::function<void(QPainter&, const QRectF&)>;

    // A block of `height`; `keepWithNext` starts it on a new page rather than leave it last on
    // a page without the block after it. Returns its index.
    int Add(qreal height, Draw draw, bool keepWithNext = false);
    // A table row: on a new page the block `header` (an index from Add) comes first again.
    void AddRow(qreal height, Draw draw, int header);
    // Empty space; dropped at the top of a page.
    void Space(qreal height);

    // Places the blocks on pages `pageHeight` high; returns the page count (at least 1).
    int Layout(qreal pageHeight);
    // Draws the blocks of page `page` (from 0) into `content`.
    void DrawPage(QPainter& painter, int page, const QRectF& content) const;

private:
    struct Item {
        qreal height = 0;
        Draw draw = {}; // none: space
        bool keepWithNext = false;
        int header = -1; // a row: the item that heads it on every page
    };
    struct Placed {
        size_t item;
        int page;
        qreal y;
    };
    qreal NeedFrom(size_t index) const;

    std::vector<Item> FItems;
    std::vector<Placed> FPlaced;
};

} // namespace zel::commission
