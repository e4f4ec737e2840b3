/*
 * Spreads blocks of known height over pages. Blocks are added in order, Layout gives each a page
 * and a height on it, and DrawPage paints one page from that; anything added later needs a new
 * Layout.
 */
#include "reports/paint/PdfFlow.h"

#include <QPainter>

namespace zel::commission {

int PdfFlow::Add(qreal height, Draw draw, bool keepWithNext) {
    FItems.push_back({.height = height, .draw = std::move(draw), .keepWithNext = keepWithNext});
    // This index is what AddRow takes as `header`.
    return static_cast<int>(FItems.size()) - 1;
}

void PdfFlow::AddRow(qreal height, Draw draw, int header) {
    FItems.push_back({.height = height, .draw = std::move(draw), .header = header});
}

void PdfFlow::Space(qreal height) {
    FItems.push_back({.height = height});
}

// The block's height, and the next block's too (spaces between included) while it keeps
// with it.
qreal PdfFlow::NeedFrom(size_t index) const {
    qreal need = FItems[index].height;
    // A kept heading of 20, a space of 5 and a row of 30 need 55 together.
    for (size_t i = index; i + 1 < FItems.size() && (FItems[i].keepWithNext || !FItems[i].draw);
         ++i)
        need += FItems[i + 1].height;
    return need;
}

int PdfFlow::Layout(qreal pageHeight) {
    FPlaced.clear();
    int page = 0;
    qreal y = 0;
    for (size_t i = 0; i < FItems.size(); ++i) {
        const Item& item = FItems[i];
        if (!item.draw) {
            // A space at the top of a page is dropped.
            if (y > 0)
                y += item.height;
            continue;
        }
        // A block too tall for any page is still placed, at the top of one.
        if (y > 0 && y + NeedFrom(i) > pageHeight) {
            ++page;
            y = 0;
            // A row that opens a new page gets its table's header again above it.
            if (item.header >= 0) {
                FPlaced.push_back({static_cast<size_t>(item.header), page, y});
                y += FItems[static_cast<size_t>(item.header)].height;
            }
        }
        FPlaced.push_back({i, page, y});
        y += item.height;
    }
    return page + 1;
}

void PdfFlow::DrawPage(QPainter& painter, int page, const QRectF& content) const {
    for (const Placed& p : FPlaced) {
        if (p.page != page)
            continue;
        const Item& item = FItems[p.item];
        painter.save();
        item.draw(painter,
                  QRectF(content.left(), content.top() + p.y, content.width(), item.height));
        painter.restore();
    }
}

} // namespace zel::commission
