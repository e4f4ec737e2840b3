// The report as one self-contained HTML page: readable on screen, and printed on A4 in either
// orientation without cutting anything (the readers' settings are blocks that wrap, never one
// wide table).
#include "reports/HealthRecord.h"
#include "reports/Report.h"
#include "reports/ReportFacts.h"
#include "reports/ReportFormats.h"
#include "reports/ReportOperations.h"

namespace zel::commission {

namespace {

// Goes into the style element as it stands, so its class names must match the ones the functions
// below write: "n" for right-aligned numbers, "changed" for a row, and the status classes from
// StatusClass. The reader grid takes as many columns of at least 22em as the page holds. In print,
// the break rules keep a reader's block, a figure or a table row on one page, and
// table-header-group repeats the column titles where a table runs on.
const char* const kStyle = R"(@page { size: A4; margin: 12mm; }
body { font-family: "DejaVu Sans", sans-serif; font-size: 10pt; color: #000;
       max-width: 72em; margin: 1.5em auto; padding: 0 1em; }
h1 { font-size: 18pt; margin: 0; }
p.site { font-size: 13pt; margin: 0.2em 0 0.8em; }
h2 { font-size: 12pt; margin: 1.4em 0 0.5em; border-bottom: 1px solid #888; }
h3 { font-size: 10pt; margin: 0 0 0.3em; }
table { border-collapse: collapse; }
th, td { border: 1px solid #999; padding: 2px 5px; text-align: left; vertical-align: top;
         overflow-wrap: anywhere; }
thead th { background: #eee; white-space: nowrap; }
td.n { text-align: right; white-space: nowrap; }
table.facts th, table.facts td { border: none; padding: 1px 1em 1px 0; }
table.facts th { font-weight: normal; color: #444; white-space: nowrap; }
table.summary { width: 100%; }
table.summary td { overflow-wrap: break-word; }
figure { margin: 0 0 1.2em; max-width: 50em; }
figcaption { font-weight: bold; margin-bottom: 0.3em; }
svg.busmap { width: 100%; height: auto; display: block; }
.readers { display: grid; grid-template-columns: repeat(auto-fill, minmax(22em, 1fr));
           gap: 1em; }
.reader table { width: 100%; font-size: 8.5pt; }
tr.changed td { font-weight: bold; }
.failed, .mismatch { color: #b00; font-weight: bold; }
.signers { display: flex; gap: 3em; }
.signer { flex: 1; }
.signer p.role { font-weight: bold; margin: 0; }
.signer p.field { border-top: 1px solid #000; margin: 2.6em 0 0; padding-top: 2px;
                  font-size: 8pt; color: #444; }
footer { margin-top: 2em; font-size: 8pt; color: #444; }
@media print {
  body { max-width: none; margin: 0; padding: 0; font-size: 9pt; }
  .readers { grid-template-columns: repeat(auto-fill, minmax(25em, 1fr)); }
  figure, section.reader, tr, .signers { break-inside: avoid; }
  h2, h3, figcaption { break-after: avoid; }
  thead { display: table-header-group; }
}
)";

// Also turns double quotes into entities, but leaves single quotes alone, so an attribute holding
// escaped text must stand in double quotes.
QString Esc(const QString& s) {
    return s.toHtmlEscaped();
}

// The status as a class name: "not done" is "not-done".
QString StatusClass(ReaderStatus status) {
    // A space inside a class attribute separates two classes, so "not done" left alone would give
    // the classes "not" and "done".
    return QString(ReaderStatusName(status)).replace(' ', '-');
}

// Escapes the text itself, so callers pass it raw; text escaped beforehand would show "&amp;" on
// the page. The class is written unescaped and must be a plain class name.
QString Cell(const QString& text, const QString& cls = {}) {
    return (cls.isEmpty() ? QStringLiteral("<td>") : "<td class=\"" + cls + "\">") + Esc(text) +
           "</td>";
}

// Takes raw titles, like Cell. Their number and order must match the cells the caller then writes
// in each row.
QString Head(const QStringList& titles) {
    QString h = "<thead><tr>";
    for (const QString& t : titles)
        h += "<th scope=\"col\">" + Esc(t) + "</th>";
    return h + "</tr></thead>\n";
}

QString Summary(const ReportMeta& meta, const std::vector<ReaderRecord>& readers) {
    QString h = "<section>\n<h2>" + meta.words.Text(QT_TRANSLATE_NOOP("Report", "Summary")) +
                "</h2>\n<table class=\"facts\"><tbody>\n";
    // Each line is escaped before the join; escaping the joined text would turn the line breaks
    // into visible "<br>".
    for (const Fact& f : SummaryFacts(meta, readers)) {
        QStringList lines;
        for (const QString& l : f.lines)
            lines << Esc(l);
        h += "<tr><th scope=\"row\">" + Esc(f.label) + "</th><td>" + lines.join("<br>") +
             "</td></tr>\n";
    }
    return h + "</tbody></table>\n</section>\n";
}

QString Maps(const std::vector<BusPicture>& buses, const ReportWords& words) {
    QString h = "<section>\n<h2>" + words.Text(QT_TRANSLATE_NOOP("Report", "Bus map")) + "</h2>\n";
    // The caption is text and gets escaped, while the SVG is markup and goes in as it is.
    for (const BusPicture& b : buses)
        h += "<figure>\n<figcaption>" + Esc(BusText(b.state)) + "</figcaption>\n" +
             BusMapSvg(b.map, "Bus map of " + b.state.bus) + "</figure>\n";
    return h + "</section>\n";
}

// Which columns appear depends on three things: more than one bus, a plan, and an applied profile.
// The titles and the row cells test the same conditions in the same order, and must be changed
// together or values slide under the wrong title. With all three a row has seven cells: Bus,
// Reader, Model, Door, Status, Settings changed, Verification. With none it has three: Reader,
// Model, Status.
QString SummaryTable(const ReportMeta& meta, const std::vector<ReaderRecord>& readers,
                     const std::vector<BusPicture>& buses) {
    // A profile hash in the meta is what marks a run that applied settings; ReportHtml makes the
    // same test for the readers' blocks.
    const bool applied = !meta.profileSha256.isEmpty(), several = buses.size() > 1;
    QStringList titles{meta.words.Text(QT_TRANSLATE_NOOP("Report", "Reader")),
                       meta.words.Text(QT_TRANSLATE_NOOP("Report", "Model"))};
    // Put in front because each row writes its bus before the reader's number.
    if (several)
        titles.prepend(meta.words.Text(QT_TRANSLATE_NOOP("Report", "Bus")));
    if (meta.plan)
        titles << meta.words.Text(QT_TRANSLATE_NOOP("Report", "Door"));
    titles << (applied
                   ? QStringList{meta.words.Text(QT_TRANSLATE_NOOP("Report", "Status")),
                                 meta.words.Text(QT_TRANSLATE_NOOP("Report", "Settings changed")),
                                 meta.words.Text(QT_TRANSLATE_NOOP("Report", "Verification"))}
                   : QStringList{meta.words.Text(QT_TRANSLATE_NOOP("Report", "Status"))});
    QString h = "<section>\n<h2>" + meta.words.Text(QT_TRANSLATE_NOOP("Report", "Readers")) +
                "</h2>\n<table class=\"summary\">\n" + Head(titles) + "<tbody>\n";
    for (const ReaderRecord* r : AnsweringReaders(readers)) {
        h += "<tr>";
        if (several)
            h += Cell(r->bus);
        h += Cell(QString::number(r->reader), "n") + Cell(ModelText(r->model));
        if (meta.plan) {
            // Null when the plan has no door for this bus and reader number; the row then stays in
            // the table and says so.
            const ReportDoor* door = meta.plan->DoorAt(r->bus, r->reader);
            h += Cell(door ? door->door : QStringLiteral("(unplanned)"));
        }
        if (applied)
            h += Cell(ReaderStatusName(r->status), StatusClass(r->status)) +
                 Cell(ChangedSettingsText(*r));
        // Written in both cases: it falls under Verification when a profile was applied, and under
        // Status otherwise.
        h += Cell(OutcomeText(*r), StatusClass(r->status));
        h += "</tr>\n";
    }
    h += "</tbody></table>\n";
    // These lines come from the bus pictures, not from the reader records, and follow the table as
    // paragraphs.
    for (const QString& line : AbsentLines(buses))
        h += "<p>" + Esc(line) + "</p>\n";
    return h + "</section>\n";
}

// Each operation of the run under its own heading, with its own rows.
QString Operations(const ReportMeta& meta) {
    // An empty string drops the whole section, heading included, so the caller can join the result
    // without a test.
    if (meta.operations.empty())
        return {};
    QString h =
        "<section>\n<h2>" + meta.words.Text(QT_TRANSLATE_NOOP("Report", "Operations")) + "</h2>\n";
    for (const ReportOperation& op : meta.operations) {
        h += "<section class=\"operation\">\n<h3>" + Esc(OperationHeading(op)) + "</h3>\n<p>";
        QStringList facts;
        for (const QString& f : OperationFacts(op))
            facts << Esc(f);
        h += facts.join("<br>") + "</p>\n<table>\n" +
             Head({meta.words.Text(QT_TRANSLATE_NOOP("Report", "Bus")),
                   meta.words.Text(QT_TRANSLATE_NOOP("Report", "Reader")),
                   meta.words.Text(QT_TRANSLATE_NOOP("Report", "Outcome")),
                   meta.words.Text(QT_TRANSLATE_NOOP("Report", "Changes"))}) +
             "<tbody>\n";
        // The rows carry the operation's own status and changes, not those of the run's reader
        // records. A reader touched by two operations is therefore listed under both, each time
        // with that operation's outcome. The cell order follows the four titles above.
        for (const ReportOperation::Row& r : op.readers)
            h += "<tr>" + Cell(r.bus) + Cell(QString::number(r.reader), "n") +
                 Cell(ReaderStatusName(r.status), StatusClass(r.status)) +
                 Cell(OperationChangesText(r)) + "</tr>\n";
        h += "</tbody></table>\n</section>\n";
    }
    return h + "</section>\n";
}

// For rows whose texts are ready made. Each row needs as many cells as there are titles, as
// nothing here checks it. The cells are escaped by Cell and get no class, so numbers stay
// left-aligned.
QString Table(const QStringList& titles, const std::vector<QStringList>& rows) {
    QString h = "<table class=\"summary\">\n" + Head(titles) + "<tbody>\n";
    for (const QStringList& row : rows) {
        h += "<tr>";
        for (const QString& cell : row)
            h += Cell(cell);
        h += "</tr>\n";
    }
    return h + "</tbody></table>\n";
}

// The door schedule with the doors done of the doors planned, then the punch list.
QString Doors(const ReportMeta& meta) {
    // The schedule and the punch list both come from the plan; without one neither section is
    // written.
    if (!meta.plan)
        return {};
    const ReportPlan& plan = *meta.plan;
    std::vector<QStringList> doors, punch;
    for (const ReportDoor& d : plan.doors)
        doors.push_back(DoorScheduleCells(d));
    // The list points at doors of the plan, and each is turned into its cells at once, so no
    // pointer is kept.
    for (const ReportDoor* d : plan.PunchList())
        punch.push_back(PunchListCells(*d));
    QString h = "<section>\n<h2>Door schedule</h2>\n<p><strong>" + Esc(DoorsDoneText(plan)) +
                "</strong></p>\n<p>" + Esc(plan.summary) + "</p>\n" +
                Table(DoorScheduleColumns(), doors) +
                "</section>\n<section>\n<h2>Punch list</h2>\n";
    // With no door on the list a sentence replaces the table, which would otherwise be titles
    // without rows. The sentence is true only while PunchList returns every planned door that is
    // not done.
    h += punch.empty() ? QStringLiteral("<p>Every planned door is done.</p>\n")
                       : Table(PunchListColumns(), punch);
    return h + "</section>\n";
}

// `applied` chooses between Setting, Before, After and the shorter Setting, Value; the Before cell
// below depends on the same flag.
QString ReaderBlock(const ReaderRecord& r, bool applied) {
    QString h = "<section class=\"reader\">\n<h3>" + Esc(ReaderHeading(r)) + "</h3>\n";
    // With neither reading there are no values to list, so the block gives the error and closes
    // its own section here. One reading alone is enough for the table.
    if (!r.before && !r.after)
        return h + "<p>Nothing read: " + Esc(r.error) + "</p>\n</section>\n";
    h += "<table>\n" +
         Head(applied ? QStringList{"Setting", "Before", "After"}
                      : QStringList{"Setting", "Value"}) +
         "<tbody>\n";
    // Every known setting gets a row, even with an empty value, so the blocks of different readers
    // list the same settings in the same order.
    for (const ParamSpec& s : kParamSpecs) {
        const QString before = BeforeText(r, s), after = AfterText(r, s);
        // Compares the texts as shown, and needs both. "5" then "7" makes the row bold; an empty
        // text then "7" does not, as there is no earlier value to differ from.
        const bool changed = !before.isEmpty() && !after.isEmpty() && before != after;
        h += changed ? "<tr class=\"changed\">" : "<tr>";
        h += Cell(QString::fromLatin1(s.name));
        if (applied)
            h += Cell(before, "n");
        h += Cell(after, "n") + "</tr>\n";
    }
    return h + "</tbody></table>\n</section>\n";
}

// One block for each role, with ruled fields to be filled in by hand. The acceptance text stands
// above them only when there is a plan.
QString Signatures(const ReportMeta& meta) {
    const ReportWords& words = meta.words;
    QString h =
        "<section>\n<h2>" + words.Text(QT_TRANSLATE_NOOP("Report", "Signatures")) + "</h2>\n";
    if (meta.plan)
        h += "<p><strong>" + Esc(AcceptanceText(*meta.plan)) + "</strong></p>\n";
    h += "<div class=\"signers\">\n";
    for (const QString& role : {words.Text(QT_TRANSLATE_NOOP("Report", "Installer")),
                                words.Text(QT_TRANSLATE_NOOP("Report", "Site manager"))})
        h += QStringLiteral("<div class=\"signer\"><p class=\"role\">%1</p>"
                            "<p class=\"field\">%2</p><p class=\"field\">%3</p>"
                            "<p class=\"field\">%4</p></div>\n")
                 .arg(Esc(role), Esc(words.Text(QT_TRANSLATE_NOOP("Report", "Name"))),
                      Esc(words.Text(QT_TRANSLATE_NOOP("Report", "Signature"))),
                      Esc(words.Text(QT_TRANSLATE_NOOP("Report", "Date"))));
    return h + "</div>\n</section>\n";
}

} // namespace

// Each helper returns closed sections or nothing, so they can be joined in any order without
// upsetting the markup. The order here is the reading order: overall facts, doors, operations and
// maps first, then each reader's settings, and the signatures last.
QByteArray ReportHtml(const ReportMeta& meta, const std::vector<ReaderRecord>& readers) {
    const bool applied = !meta.profileSha256.isEmpty();
    // Built once and passed to both the maps and the summary table, so both speak of the same
    // buses.
    const auto buses = BusPictures(meta, readers);
    // The site is joined on for the window title only, as in "ZEL commissioning report: Depot";
    // the page itself shows it in a paragraph of its own under the heading.
    const QString title =
        meta.site.isEmpty()
            ? meta.words.Text(QT_TRANSLATE_NOOP("Report", "ZEL commissioning report"))
            : meta.words.Text(QT_TRANSLATE_NOOP("Report", "ZEL commissioning report")) + ": " +
                  meta.site;
    // The lang attribute takes the language really in use, which is "en" when no translation was
    // found. The style must not be escaped: browsers do not decode entities inside a style
    // element, so the quoted font name would be lost.
    QString h = "<!DOCTYPE html>\n<html lang=\"" + meta.words.Language() +
                "\">\n<head>\n<meta charset=\"utf-8\">\n"
                "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                "<title>" +
                Esc(title) + "</title>\n<style>\n" + kStyle + "</style>\n</head>\n<body>\n" +
                "<h1>" + meta.words.Text(QT_TRANSLATE_NOOP("Report", "ZEL commissioning report")) +
                "</h1>\n";
    if (!meta.site.isEmpty())
        h += "<p class=\"site\">" + Esc(meta.site) + "</p>\n";
    h += Summary(meta, readers) + Doors(meta) + Operations(meta) + Maps(buses, meta.words) +
         SummaryTable(meta, readers, buses) + BusQualityHtml(meta.health);
    h += "<section>\n<h2>" + meta.words.Text(QT_TRANSLATE_NOOP("Report", "Settings")) +
         "</h2>\n<div class=\"readers\">\n";
    // The blocks are the direct children of the grid, which sets them side by side.
    for (const ReaderRecord* r : AnsweringReaders(readers))
        h += ReaderBlock(*r, applied);
    h += "</div>\n</section>\n" + Signatures(meta);
    h += "<footer><p>" +
         Esc(meta.toolName + " " + meta.toolVersion + " \u00b7 " +
             ReadableTime(meta.created, meta.words)) +
         "</p></footer>\n</body>\n</html>\n";
    // Must stay UTF-8, the charset declared in the page's head.
    return h.toUtf8();
}

} // namespace zel::commission
