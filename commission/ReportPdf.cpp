// The report as a printable PDF, drawn with QPdfWriter (works on the offscreen platform).
#include "commission/Report.h"
#include "commission/SaveFile.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

namespace zel::commission {

namespace {

// Drawing coordinates are dots at this resolution, while fonts are given in points: 9 pt is 9 / 72
// inch, or 37.5 dots.
constexpr int kDpi = 300;
constexpr qreal kTitlePt = 16, kTextPt = 9, kSmallPt = 8;
constexpr int kColumns = 2; // settings per reader, side by side

// Draws lines top to bottom, starting a new page when the next block does not fit.
class PdfPage {
public:
    // The painter must already be active on the writer, because the usable area is measured once,
    // here. A4 less 15 mm on each side gives about 2126 by 3153 dots.
    PdfPage(QPdfWriter& writer, QPainter& painter) : FWriter(writer), FPainter(painter) {
        FWidth = painter.viewport().width();
        FHeight = painter.viewport().height();
    }
    void Font(qreal points, bool bold = false) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(points);
        f.setBold(bold);
        FPainter.setFont(f);
    }
    qreal LineHeight() const { return QFontMetricsF(FPainter.font()).lineSpacing(); }
    // FY is the bottom of what has been drawn so far. A block taller than a page merely starts on
    // a fresh one; Line and Row ask again for each line and break it further.
    void Need(qreal height) {
        if (FY + height <= FHeight)
            return;
        FWriter.newPage();
        FY = 0;
    }
    void Line(const QString& text, qreal x = 0) {
        Need(LineHeight());
        FY += LineHeight();
        // FY is already at the line's bottom edge, and drawText wants the baseline, so the text is
        // raised by the descent to keep the tails of letters inside the line.
        FPainter.drawText(QPointF(x, FY - QFontMetricsF(FPainter.font()).descent()), text);
    }
    void Row(const QStringList& cells) {
        Need(LineHeight());
        FY += LineHeight();
        const qreal cell = FWidth / cells.size();
        for (int i = 0; i < cells.size(); ++i)
            FPainter.drawText(QPointF(i * cell, FY - QFontMetricsF(FPainter.font()).descent()),
                              cells[i]);
    }
    // May push FY past the page's end; the next Need then starts a new page.
    void Gap(qreal lines = 0.5) { FY += LineHeight() * lines; }
    qreal Width() const { return FWidth; }

private:
    QPdfWriter& FWriter;
    QPainter& FPainter;
    qreal FY = 0;
    int FWidth = 0, FHeight = 0;
};

// Requires that r.after is set, which DrawReader checks before it draws any setting.
QString Setting(const ReaderRecord& r, const ParamSpec& s) {
    const uint16_t now = SettingValue(*r.after, s);
    QString text = QStringLiteral("%1 = %2").arg(s.name).arg(now);
    if (r.before && SettingValue(*r.before, s) != now)
        text += QStringLiteral("  (was %1)").arg(SettingValue(*r.before, s));
    return text;
}

void DrawReader(PdfPage& page, const ReaderRecord& r) {
    // Rounds up, so that an odd count gets a last row of its own: 21 settings in 2 columns take
    // (21 + 1) / 2 = 11 rows.
    const int rows = (static_cast<int>(kParamSpecs.size()) + kColumns - 1) / kColumns;
    page.Font(kTextPt, true);
    // Keeps a reader's block on one page. The two extra lines are for the headline and a possible
    // error. The font has to be set first because the line height depends on it, and the
    // headline's larger size leaves some slack for the smaller rows.
    page.Need(page.LineHeight() * (rows + 2));
    QString head = QStringLiteral("Reader %1   %2   bus %3   %4")
                       .arg(r.reader, 3, 10, QChar('0'))
                       .arg(QString::fromStdString(r.model), QString::fromStdString(r.bus),
                            QString::fromStdString(r.status));
    if (!r.verification.empty())
        head += " / " + QString::fromStdString(r.verification);
    page.Line(head);
    page.Font(kSmallPt);
    if (!r.error.empty())
        page.Line(QString::fromStdString(r.error));
    if (!r.after) {
        page.Gap();
        return;
    }
    for (int i = 0; i < rows; ++i) {
        QStringList cells;
        // Settings run down the first column, then down the second: with 21 settings and 11 rows,
        // row 0 shows settings 0 and 11. Row 10 would pair 10 with 21, which does not exist, so it
        // gets a single cell.
        for (int c = 0; c < kColumns; ++c)
            if (const size_t k = static_cast<size_t>(c * rows + i); k < kParamSpecs.size())
                cells << Setting(r, kParamSpecs[k]);
        page.Row(cells);
    }
    page.Gap();
}

bool Draw(QIODevice& device, const ReportMeta& meta, const std::vector<ReaderRecord>& readers) {
    QPdfWriter writer(&device);
    // Resolution, page size and margins must be set before the painter begins, since PdfPage takes
    // its dimensions from the painter.
    writer.setResolution(kDpi);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setTitle(QStringLiteral("ZEL commissioning report"));
    writer.setCreator(QStringLiteral("zelctl ") + meta.toolVersion);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    PdfPage page(writer, painter);
    page.Font(kTitlePt, true);
    page.Line(QStringLiteral("ZEL commissioning report"));
    page.Gap();
    page.Font(kTextPt);
    const auto answering = AnsweringReaders(readers);
    page.Line("Tool: zelctl " + meta.toolVersion + "    Created (UTC): " + meta.createdAt);
    page.Line("Operator: " + meta.operatorName);
    page.Line("Connection: " + meta.connections.join(", "));
    if (!meta.profileSha256.isEmpty()) {
        page.Line("Profile: " + meta.profilePath + (meta.dryRun ? " (dry run)" : ""));
        page.Line("Profile SHA-256: " + meta.profileSha256);
    }
    page.Line(QStringLiteral("Readers: %1 answered, %2 absent")
                  .arg(answering.size())
                  .arg(readers.size() - answering.size()));
    page.Gap(1);
    for (const ReaderRecord* r : answering)
        DrawReader(page, *r);
    // Ending the painter finishes the document, so its result is part of the success reported to
    // SaveFileWith.
    return painter.end();
}

} // namespace

QString WriteReportPdf(const QString& path, const ReportMeta& meta,
                       const std::vector<ReaderRecord>& readers) {
    return SaveFileWith(path, [&](QIODevice& d) { return Draw(d, meta, readers); });
}

} // namespace zel::commission
