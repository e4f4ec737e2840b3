// The report as a printable A4 PDF, drawn with QPdfWriter (works on the offscreen platform):
// the summary, a map per bus, the readers' table, every reader's settings and the signature
// lines, with the site and "Page N of M" on every page.
#include "files/SaveFile.h"
#include "reports/HealthRecord.h"
#include "reports/Report.h"
#include "reports/ReportFacts.h"
#include "reports/ReportOperations.h"
#include "reports/paint/BusMapPaint.h"
#include "reports/paint/PdfFlow.h"
#include "reports/paint/ReportFile.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace zel::commission {

namespace {

// Passed to the writer as its resolution and used by Pt and Mm, so that every length in this file
// is in 1/300 inch. The two uses must share one value, or sizes would no longer match the page.
constexpr int kDpi = 300;
constexpr qreal kTitlePt = 16, kSitePt = 12, kHeadingPt = 11, kTextPt = 9, kSmallPt = 8;
// Set on the writer itself, so the painter's viewport already lies inside these margins.
constexpr qreal kMarginMm = 14;
constexpr qreal kBandMm = 8;    // the header's and the footer's bands inside the margins
constexpr qreal kBandGapPt = 6; // between a band and the content
constexpr qreal kPadPt = 2;     // inside a table cell
constexpr qreal kFactLabelMm = 32;
constexpr int kSettingColumns = 2;
constexpr qreal kBlockPadPt = 3;      // above a reader's heading; twice that below its settings
constexpr qreal kColumnGapPt = 12;    // between the two columns of a reader's settings
constexpr qreal kSignatureGapMm = 11; // room to write above each signature line

const QColor kRule(0x99, 0x99, 0x99);
const QColor kHeaderFill(0xEE, 0xEE, 0xEE);

struct Column {
    QString title;
    qreal weight; // share of what the width has left once every column holds its longest word
};

// Works in two passes. The section methods measure their content and append blocks to FFlow, each
// a height with a closure that paints it; Draw then has the blocks laid out and paints them page
// by page. The closures run after the section methods have returned, so they capture what they
// need by value. Some also capture this, so the object must live until drawing ends. FFlow is not
// cleared, so one object serves one call of Draw.
class PdfReport {
public:
    // A profile hash in the meta data marks a run that applied settings, which decides the columns
    // of the readers' table.
    PdfReport(QPdfWriter& writer, const ReportMeta& meta, const std::vector<ReaderRecord>& readers)
        : FWriter(writer), FMeta(meta), FReaders(readers), FBuses(BusPictures(meta, readers)),
          FApplied(!meta.profileSha256.isEmpty()) {}

    bool Draw(QPainter& painter);

private:
    // A point is 1/72 inch: 9 pt gives 9 * 300 / 72 = 37.5 units.
    qreal Pt(qreal points) const { return points * kDpi / 72.0; }
    // An inch is 25.4 mm: the 8 mm band gives 8 * 300 / 25.4, about 94.5 units.
    qreal Mm(qreal mm) const { return mm * kDpi / 25.4; }
    static QFont Font(qreal points, bool bold = false) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(points);
        f.setBold(bold);
        // No shaping, so no ligatures: "fi" stays two letters that a search or a copy of the
        // text finds.
        f.setStyleStrategy(QFont::PreferNoShaping);
        return f;
    }
    // Measuring against FWriter gives metrics at its resolution, in the same units as Pt and Mm;
    // without a device the font would be measured at the default resolution.
    qreal Line(const QFont& f) const { return QFontMetricsF(f, &FWriter).lineSpacing(); }
    // The height the text takes when wrapped at `width`. The 1e6 is only a rectangle too tall to
    // limit the result. A block must be drawn with the same font, width and wrapping as measured
    // here, or its text no longer fits its height.
    qreal Wrapped(const QFont& f, qreal width, const QString& text) const {
        return QFontMetricsF(f, &FWriter)
            .boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text)
            .height();
    }

    void Paragraph(const QString& text, const QFont& font, bool keepWithNext = false);
    void Heading(const QString& text);
    void Title();
    void Summary();
    void Maps();
    void Table();
    void BusQuality();
    // A header row returns its index for the rows under it to name; other rows return -1.
    int TableRow(const std::vector<qreal>& widths, const QStringList& cells, bool header,
                 int headerIndex);
    void Operations();
    void Doors();
    void Rows(const QStringList& titles, const std::vector<qreal>& weights,
              const std::vector<QStringList>& rows);
    // Each column at least as wide as its longest word (a word is never broken), as wide as its
    // longest text when the page allows; what is left goes by weight.
    std::vector<qreal> ColumnWidths(const std::vector<Column>& columns,
                                    const std::vector<QStringList>& rows) const;
    void Readers();
    void ReaderBlock(const ReaderRecord& r);
    void Signatures();
    void HeaderFooter(QPainter& painter, const QRectF& page, int number, int pages) const;

    // The writer, the meta data and the records are borrowed, not copied, and must outlive this
    // object.
    QPdfWriter& FWriter;
    const ReportMeta& FMeta;
    const std::vector<ReaderRecord>& FReaders;
    // Built once: Maps draws these, and Table takes from them both the need for a bus column and
    // the lines about absent readers.
    const std::vector<BusPicture> FBuses;
    const bool FApplied;
    PdfFlow FFlow;
    // Zero until Draw sets it to the content's width; the section methods measure with it, so none
    // may run earlier.
    qreal FWidth = 0;
};

// The closure keeps its own font and text, because the caller's may be temporaries that are gone
// when the page is painted.
void PdfReport::Paragraph(const QString& text, const QFont& font, bool keepWithNext) {
    FFlow.Add(
        Wrapped(font, FWidth, text),
        [font, text](QPainter& p, const QRectF& r) {
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(r, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        },
        keepWithNext);
}

// The gap above is as large as the heading's type, 11 pt or about 46 units, and the heading is
// kept with what follows so that it does not end a page.
void PdfReport::Heading(const QString& text) {
    FFlow.Space(Pt(kHeadingPt));
    Paragraph(text, Font(kHeadingPt, true), true);
    FFlow.Space(Pt(3));
}

void PdfReport::Title() {
    Paragraph(QStringLiteral("ZEL commissioning report"), Font(kTitlePt, true), true);
    if (!FMeta.site.isEmpty())
        Paragraph(FMeta.site, Font(kSitePt), true);
}

void PdfReport::Summary() {
    Heading(FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "Summary")));
    const QFont font = Font(kTextPt);
    // Labels fill a column of 32 mm, about 378 units, and the values wrap in what is left beside
    // it.
    const qreal label = Mm(kFactLabelMm);
    for (const Fact& f : SummaryFacts(FMeta, FReaders)) {
        const QString value = f.lines.join('\n');
        const QString name = f.label;
        // Only the value is measured, its newlines counting as line breaks. The label is drawn
        // without wrapping, so it has to stay on one line and narrower than its column.
        FFlow.Add(Wrapped(font, FWidth - label, value) + Pt(1),
                  [font, label, name, value](QPainter& p, const QRectF& r) {
                      p.setFont(font);
                      p.drawText(r, Qt::AlignLeft | Qt::AlignTop, name);
                      p.drawText(r.adjusted(label, 0, 0, 0),
                                 Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, value);
                  });
    }
}

void PdfReport::Maps() {
    Heading(FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "Bus map")));
    for (const BusPicture& b : FBuses) {
        Paragraph(BusText(b.state), Font(kTextPt, true), true);
        // Height and width are scaled by the same factor, so the block keeps the map's proportions
        // at the full content width.
        const qreal scale = FWidth / BusMapGeometry::kWidth;
        const BusMap map = b.map;
        // The map starts 3 units below the block's top; the rest of the added 6 pt, 25 units,
        // separates it from the next block.
        FFlow.Add(BusMapGeometry::Height(map) * scale + Pt(6), [map](QPainter& p, const QRectF& r) {
            PaintBusMap(p, r.topLeft() + QPointF(0, 3), r.width(), map);
        });
    }
}

std::vector<qreal> PdfReport::ColumnWidths(const std::vector<Column>& columns,
                                           const std::vector<QStringList>& rows) const {
    // Padding on both sides, which TableRow takes off again before it wraps a cell. The two must
    // agree, or a word measured to fit here would not fit there.
    const qreal pad = 2 * Pt(kPadPt);
    // Titles are measured in bold, as TableRow draws them, since bold text runs wider.
    const QFontMetricsF head(Font(kTextPt, true), &FWriter), text(Font(kTextPt), &FWriter);
    std::vector<qreal> least(columns.size(), 0), whole(columns.size(), 0);
    // `whole` grows to the longest line of a cell and `least` to its longest word; a newline
    // starts a new line, so the lines of one cell do not add up.
    const auto measure = [&](size_t c, const QString& cell, const QFontMetricsF& m) {
        for (const QString& line : cell.split('\n')) {
            whole[c] = std::max(whole[c], m.horizontalAdvance(line) + pad);
            for (const QString& word : line.split(' ', Qt::SkipEmptyParts))
                least[c] = std::max(least[c], m.horizontalAdvance(word) + pad);
        }
    };
    for (size_t c = 0; c < columns.size(); ++c) {
        measure(c, columns[c].title, head);
        // A row shorter than the columns counts as empty cells here.
        for (const QStringList& row : rows)
            measure(c, row.value(qsizetype(c)), text);
    }
    qreal leastSum = 0, wholeSum = 0, weights = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        leastSum += least[c];
        wholeSum += whole[c];
        weights += columns[c].weight;
    }
    std::vector<qreal> widths(columns.size());
    // With a width of 1000, texts of 300 and 500 and weights 1 and 3, the 200 left over split into
    // 50 and 150, giving 350 and 650. The weights count only in this case, and their sum must not
    // be zero.
    if (wholeSum <= FWidth) { // every text on one line; the rest by weight
        for (size_t c = 0; c < columns.size(); ++c)
            widths[c] = whole[c] + (FWidth - wholeSum) * columns[c].weight / weights;
        return widths;
    }
    // Every word whole; what is left goes where the texts are longest.
    const qreal spare = std::max<qreal>(0, FWidth - leastSum);
    // With a width of 1000, longest words of 100 and 200 and longest texts of 300 and 900, 700 are
    // spare and 900 wanted: the columns get 100 + 700 * 200 / 900, about 256, and 200 + 700 * 700
    // / 900, about 744. If the longest words alone exceed the width, nothing is spare and the
    // table grows wider than the content. Nothing wanted means every text is a single word, and
    // the test below then avoids dividing by zero.
    const qreal wanted = wholeSum - leastSum;
    for (size_t c = 0; c < columns.size(); ++c)
        widths[c] = least[c] + (wanted > 0 ? spare * (whole[c] - least[c]) / wanted : 0);
    return widths;
}

// Adds one row as a single block. `cells` needs an entry for each width, since it is indexed
// without a check. `headerIndex` is used for body rows only and must come from an earlier header
// call on the same flow.
int PdfReport::TableRow(const std::vector<qreal>& widths, const QStringList& cells, bool header,
                        int headerIndex) {
    const QFont font = Font(kTextPt, header);
    const qreal pad = Pt(kPadPt);
    qreal height = 0;
    // The tallest wrapped cell sets the height of the whole row.
    for (size_t i = 0; i < widths.size(); ++i)
        height = std::max(height, Wrapped(font, widths[i] - 2 * pad, cells[qsizetype(i)]));
    height += 2 * pad;
    // Widths and cells are copied into the closure, because the callers build them in local
    // variables. For a header the flow may run it once on each page the table reaches.
    auto draw = [font, widths, cells, header, pad](QPainter& p, const QRectF& r) {
        if (header)
            p.fillRect(r, kHeaderFill);
        p.setPen(kRule);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.setPen(Qt::black);
        p.setFont(font);
        qreal x = r.left();
        for (size_t i = 0; i < widths.size(); ++i) {
            p.drawText(QRectF(x + pad, r.top() + pad, widths[i] - 2 * pad, r.height()),
                       Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, cells[qsizetype(i)]);
            x += widths[i];
        }
    };
    // Kept with the next block, so a header is not left at the foot of a page without its first
    // row.
    if (header)
        return FFlow.Add(height, draw, true);
    FFlow.AddRow(height, draw, headerIndex);
    return -1;
}

void PdfReport::Table() {
    Heading(FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "Readers")));
    // The conditions that add a column here are repeated in the same order where the cells are
    // filled below; change both together, or the cells slide under the wrong titles. The shortest
    // table has Reader, Model and Status; several buses, a plan and an applied profile make it
    // seven columns.
    const bool several = FBuses.size() > 1;
    std::vector<Column> columns;
    if (several)
        columns.push_back({FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "Bus")), 3});
    columns.insert(columns.end(), {{FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "Reader")), 1.3},
                                   {FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "Model")), 2.2}});
    if (FMeta.plan)
        columns.push_back({FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "Door")), 3});
    if (FApplied)
        columns.insert(columns.end(),
                       {{FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "Status")), 1.8},
                        {FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "Settings changed")), 6.5},
                        {FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "Verification")), 2.8}});
    else
        columns.push_back({FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "Status")), 8});
    QStringList titles;
    for (const Column& c : columns)
        titles << c.title;
    std::vector<QStringList> rows;
    for (const ReaderRecord* r : AnsweringReaders(FReaders)) {
        QStringList cells;
        if (several)
            cells << r->bus;
        cells << QString::number(r->reader) << ModelText(r->model);
        if (FMeta.plan) {
            // No door means that the plan has none for this bus and reader number.
            const ReportDoor* door = FMeta.plan->DoorAt(r->bus, r->reader);
            cells << (door ? door->door : QStringLiteral("(unplanned)"));
        }
        if (FApplied)
            cells << ReaderStatusName(r->status) << ChangedSettingsText(*r);
        // The outcome closes the row in both layouts: under Verification when a profile was
        // applied, under Status otherwise.
        cells << OutcomeText(*r);
        rows.push_back(cells);
    }
    // Widths are settled over all rows before the first is added, so that the columns line up from
    // page to page.
    const std::vector<qreal> widths = ColumnWidths(columns, rows);
    const int header = TableRow(widths, titles, true, -1);
    for (const QStringList& cells : rows)
        TableRow(widths, cells, false, header);
    FFlow.Space(Pt(4));
    for (const QString& line : AbsentLines(FBuses))
        Paragraph(line, Font(kTextPt));
}

// Lays out a whole table. `weights` needs at least one entry per title, in the same order, as it
// is indexed without a check.
void PdfReport::Rows(const QStringList& titles, const std::vector<qreal>& weights,
                     const std::vector<QStringList>& rows) {
    std::vector<Column> columns;
    for (qsizetype i = 0; i < titles.size(); ++i)
        columns.push_back({titles[i], weights[size_t(i)]});
    const std::vector<qreal> widths = ColumnWidths(columns, rows);
    const int header = TableRow(widths, titles, true, -1);
    for (const QStringList& cells : rows)
        TableRow(widths, cells, false, header);
    FFlow.Space(Pt(6));
}

// The door schedule under the doors done of the doors planned, then the punch list: the pages
// the site manager signs.
void PdfReport::Doors() {
    if (!FMeta.plan)
        return;
    const ReportPlan& plan = *FMeta.plan;
    Heading(QStringLiteral("Door schedule"));
    Paragraph(DoorsDoneText(plan), Font(kHeadingPt, true), true);
    Paragraph(plan.summary, Font(kTextPt), true);
    FFlow.Space(Pt(3));
    std::vector<QStringList> doors, punch;
    for (const ReportDoor& d : plan.doors)
        doors.push_back(DoorScheduleCells(d));
    for (const ReportDoor* d : plan.PunchList())
        punch.push_back(PunchListCells(*d));
    // One weight for each title, in the order of DoorScheduleColumns(); a column added there needs
    // a weight here.
    Rows(DoorScheduleColumns(), {3, 3, 1.6, 1, 1.6, 1.4, 3}, doors);
    Heading(QStringLiteral("Punch list"));
    // An empty list gets a sentence instead of a table with nothing but a header.
    if (punch.empty())
        Paragraph(QStringLiteral("Every planned door is done."), Font(kTextPt));
    else
        Rows(PunchListColumns(), {3, 1.6, 1, 1.4, 7}, punch);
}

// Each operation of the run under its own heading, with its own rows.
void PdfReport::Operations() {
    if (FMeta.operations.empty())
        return;
    Heading(FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "Operations")));
    // Titles and weights serve every operation, but the widths are worked out for each from its
    // own rows, so columns may differ between operations.
    const std::vector<Column> columns{
        {FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "Bus")), 3},
        {FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "Reader")), 1.3},
        {FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "Outcome")), 2.2},
        {FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "Changes")), 7}};
    QStringList titles;
    for (const Column& c : columns)
        titles << c.title;
    for (const ReportOperation& op : FMeta.operations) {
        Paragraph(OperationHeading(op), Font(kTextPt, true), true);
        // Heading, facts and table header are each kept with the next block, so an operation does
        // not begin at the foot of a page without its rows.
        Paragraph(OperationFacts(op).join('\n'), Font(kSmallPt), true);
        std::vector<QStringList> rows;
        for (const ReportOperation::Row& r : op.readers)
            rows.push_back({r.bus, QString::number(r.reader), ReaderStatusName(r.status),
                            OperationChangesText(r)});
        const std::vector<qreal> widths = ColumnWidths(columns, rows);
        const int header = TableRow(widths, titles, true, -1);
        for (const QStringList& cells : rows)
            TableRow(widths, cells, false, header);
        FFlow.Space(Pt(6));
    }
}

void PdfReport::BusQuality() {
    if (FMeta.health.empty())
        return;
    Heading(FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "Bus quality")));
    // The widths of HealthColumns(), as shares.
    constexpr qreal kWeights[] = {1.2, 1, 1.5, 1.2, 1.6, 1, 1.4, 1.1, 1.1, 1.6, 7};
    // kWeights holds eleven shares and is read by title index, so HealthColumns() may return no
    // more than eleven titles.
    const QStringList titles = HealthColumns();
    std::vector<Column> columns;
    for (qsizetype i = 0; i < titles.size(); ++i)
        columns.push_back({titles[i], kWeights[i]});
    for (const BusHealth& h : FMeta.health) {
        Paragraph(h.bus + ": " + BusVerdictText(h), Font(kTextPt, true), true);
        std::vector<QStringList> rows;
        for (const ReaderHealth& r : h.readers)
            rows.push_back(HealthCells(r));
        const std::vector<qreal> widths = ColumnWidths(columns, rows);
        const int header = TableRow(widths, titles, true, -1);
        for (const QStringList& cells : rows)
            TableRow(widths, cells, false, header);
        FFlow.Space(Pt(4));
        // The bus in link-quality colours.
        const qreal scale = FWidth / BusMapGeometry::kWidth;
        // Each bus gets its map straight after its table, sized in the same way as in Maps.
        const BusMap map = LinkQualityMap(h);
        FFlow.Add(BusMapGeometry::Height(map) * scale + Pt(6), [map](QPainter& p, const QRectF& r) {
            PaintBusMap(p, r.topLeft() + QPointF(0, 3), r.width(), map);
        });
    }
}

// Adds one block per reader, so its heading and settings stay on one page. Nothing wraps here: the
// height follows from the number of rows alone.
void PdfReport::ReaderBlock(const ReaderRecord& r) {
    const QFont head = Font(kTextPt, true), text = Font(kSmallPt), bold = Font(kSmallPt, true);
    const bool read = r.before || r.after;
    // Rounds up, so an odd setting still gets a row: seven settings in two columns would take (7 +
    // 2 - 1) / 2 = 4 rows. A reader with neither record takes one row, for the error.
    const int rows = read ? (kParamCount + kSettingColumns - 1) / kSettingColumns : 1;
    const qreal line = Line(text);
    const qreal height = Line(head) + rows * line + Pt(kBlockPadPt * 3);
    const QString heading = ReaderHeading(r);
    const QString nothing = "Nothing read: " + r.error;
    // Although `r` is a reference, capturing it by value copies the whole record into the closure.
    // Pt and Line are why `this` is captured too.
    FFlow.Add(height, [=, this](QPainter& p, const QRectF& box) {
        p.setPen(kRule);
        p.drawLine(box.topLeft(), box.topRight());
        p.setPen(Qt::black);
        p.setFont(head);
        p.drawText(box.adjusted(0, Pt(kBlockPadPt), 0, 0), Qt::AlignLeft | Qt::AlignTop, heading);
        const qreal top = box.top() + Pt(kBlockPadPt) + Line(head);
        if (!read) {
            p.setFont(text);
            p.drawText(QRectF(box.left(), top, box.width(), line), Qt::AlignLeft, nothing);
            return;
        }
        const qreal column = box.width() / kSettingColumns;
        // Fills the left column from top to bottom before the right one: with 4 rows, setting 5
        // has 5 / 4 = 1 and 5 % 4 = 1, the second row of the right column.
        for (int i = 0; i < kParamCount; ++i) {
            const ParamSpec& s = kParamSpecs[static_cast<size_t>(i)];
            // Each cell ends 12 pt short of its column, which keeps a right-aligned value clear of
            // the name in the next one.
            const QRectF cell(box.left() + (i / rows) * column, top + (i % rows) * line,
                              column - Pt(kColumnGapPt), line);
            const QString value = SettingText(r, s);
            // 0x2192 is the arrow between the values before and after, so changed settings stand
            // out in bold.
            p.setFont(value.contains(QChar(0x2192)) ? bold : text);
            p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(s.name));
            p.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, value);
        }
    });
}

void PdfReport::Readers() {
    Heading(FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "Settings")));
    // Without an applied profile there are no changes for the note to explain.
    if (FApplied)
        Paragraph(QStringLiteral("A setting the run changed shows its value before \u2192 after."),
                  Font(kSmallPt));
    FFlow.Space(Pt(3));
    for (const ReaderRecord* r : AnsweringReaders(FReaders))
        ReaderBlock(*r);
}

void PdfReport::Signatures() {
    Heading(FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "Signatures")));
    if (FMeta.plan) {
        Paragraph(AcceptanceText(*FMeta.plan), Font(kTextPt, true), true);
        FFlow.Space(Pt(6));
    }
    const QFont label = Font(kTextPt, true), small = Font(kSmallPt);
    const qreal gap = Mm(kSignatureGapMm);
    const QString fields[] = {FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "Name")),
                              FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "Signature")),
                              FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "Date"))};
    // The 3 is the number of entries in `fields`; each takes the room to write plus a caption
    // line. Another field needs this changed, or it would run below the block.
    const qreal height = Line(label) + 3 * (gap + Line(small));
    // The capture by value copies the whole `fields` array, which is local to this method.
    FFlow.Add(height, [=, this](QPainter& p, const QRectF& box) {
        const qreal half = box.width() / 2;
        int i = 0;
        for (const QString& role :
             {FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "Installer")),
              FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "Site manager"))}) {
            // `i` is 0 for the installer and 1 for the site manager, which puts them in the left
            // and the right half.
            const qreal x = box.left() + i++ * half;
            p.setFont(label);
            p.drawText(QRectF(x, box.top(), half, Line(label)), Qt::AlignLeft, role);
            qreal y = box.top() + Line(label);
            p.setFont(small);
            for (const QString& field : fields) {
                // The room to write comes first, then the line, with its caption underneath.
                y += gap;
                // Ends 10 mm before the half does, so the two signature lines do not run into each
                // other.
                p.drawLine(QPointF(x, y), QPointF(x + half - Mm(10), y));
                p.drawText(QRectF(x, y, half, Line(small)), Qt::AlignLeft, field);
                y += Line(small);
            }
        }
    });
}

// Paints the bands that Draw has kept out of the content, the footer mirroring the header.
// `number` counts from 1. The painter's state is saved and restored, so the font and pen set here
// do not reach the blocks drawn next.
void PdfReport::HeaderFooter(QPainter& p, const QRectF& page, int number, int pages) const {
    const QFont font = Font(kSmallPt);
    const qreal band = Mm(kBandMm);
    p.save();
    p.setFont(font);
    p.setPen(Qt::black);
    // The text area stops 3 pt short of the band's edge, and the rule runs midway through that
    // strip, 1.5 pt from the text.
    const QRectF head(page.left(), page.top(), page.width(), band - Pt(3));
    const QString title =
        FMeta.site.isEmpty()
            ? FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "ZEL commissioning report"))
            : FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "ZEL commissioning report")) +
                  " \u00b7 " + FMeta.site;
    p.drawText(head, Qt::AlignLeft | Qt::AlignBottom, title);
    p.drawText(head, Qt::AlignRight | Qt::AlignBottom, ReadableTime(FMeta.created, FMeta.words));
    const QRectF foot(page.left(), page.bottom() - band + Pt(3), page.width(), band - Pt(3));
    QString left = FMeta.toolName + " " + FMeta.toolVersion;
    if (!FMeta.operatorName.isEmpty())
        left += " \u00b7 operator " + FMeta.operatorName;
    p.drawText(foot, Qt::AlignLeft | Qt::AlignTop, left);
    // Each arg call fills the lowest marker left, so the number goes to %1 and the total to %2
    // even where a translation swaps their order.
    p.drawText(
        foot, Qt::AlignRight | Qt::AlignTop,
        FMeta.words.Text(QT_TRANSLATE_NOOP("Report", "Page %1 of %2")).arg(number).arg(pages));
    p.setPen(kRule);
    p.drawLine(head.bottomLeft() + QPointF(0, Pt(1.5)), head.bottomRight() + QPointF(0, Pt(1.5)));
    p.drawLine(foot.topLeft() - QPointF(0, Pt(1.5)), foot.topRight() - QPointF(0, Pt(1.5)));
    p.restore();
}

// The order of the section calls is the order in print. FWidth has to be set before them, and
// Layout has to run after the last of them and before the first page, whose footer already names
// the total.
bool PdfReport::Draw(QPainter& painter) {
    // The area inside the writer's margins: A4 is 210 mm wide, which leaves 182 mm, about 2150
    // units.
    const QRectF page = painter.viewport();
    const qreal band = Mm(kBandMm);
    // Top and bottom each give up the 8 mm band and a 6 pt gap, about 119.5 units.
    const QRectF content = page.adjusted(0, band + Pt(kBandGapPt), 0, -band - Pt(kBandGapPt));
    FWidth = content.width();
    Title();
    Summary();
    Doors();
    Operations();
    Maps();
    Table();
    BusQuality();
    Readers();
    Signatures();
    const int pages = FFlow.Layout(content.height());
    for (int i = 0; i < pages; ++i) {
        // Beginning to paint has already opened the first page, so a new one is asked for only
        // from the second on.
        if (i > 0 && !FWriter.newPage())
            return false;
        HeaderFooter(painter, page, i + 1, pages);
        FFlow.DrawPage(painter, i, content);
    }
    return true;
}

// Returns false if painting cannot begin, a page cannot be added or the document cannot be
// finished.
bool Write(QIODevice& device, const ReportMeta& meta, const std::vector<ReaderRecord>& readers) {
    QPdfWriter writer(&device);
    // Resolution, page size and margins are set before painting begins, because the first page
    // takes its geometry from them.
    writer.setResolution(kDpi);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                          QPageLayout::Millimeter);
    writer.setTitle(meta.site.isEmpty() ? QStringLiteral("ZEL commissioning report")
                                        : "ZEL commissioning report: " + meta.site);
    writer.setCreator(meta.toolName + " " + meta.toolVersion);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    PdfReport report(writer, meta, readers);
    const bool drawn = report.Draw(painter);
    // end() stands first so that it runs even after a failed Draw; the other way round, && would
    // skip it.
    return painter.end() && drawn;
}

} // namespace

QString WriteReportPdf(const QString& path, const ReportMeta& meta,
                       const std::vector<ReaderRecord>& readers) {
    // The lambda holds references to the arguments, so it is only valid while this call runs. The
    // text returned is SaveFileWith's own.
    return SaveFileWith(path, [&](QIODevice& d) { return Write(d, meta, readers); });
}

} // namespace zel::commission
