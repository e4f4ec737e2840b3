// The commissioning report in-process: what its views show (ranges, the bus map, the counts),
// and each format checked by an outside tool as a reader of the file would: pdftotext for the
// PDF, tidy for the HTML, Python's csv and jsonschema for the CSV and the JSON.
#include "FullDisk.h"
#include "ReportSample.h"
#include "files/SaveStream.h"
#include "reader/AddressList.h"
#include "reports/BusMap.h"
#include "reports/HealthRecord.h"
#include "reports/ReportFacts.h"
#include "reports/ReportFormats.h"
#include "reports/paint/BusMapPaint.h"
#include "reports/paint/ReportFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace zel;
using namespace zel::commission;

namespace {

// Upper bound for one run of an outside tool, in milliseconds: a hung tool costs a test a minute
// at most before Tool gives up on it.
constexpr int kToolLimitMs = 60000;

// The result of one outside tool. The code starts at -1 and stays there unless the program exits
// normally, so a test that expects 0 also fails for a tool that did not start, ran too long or
// crashed.
struct ToolRun {
    int code = -1;
    QString out, err;
};

// Runs a program to its end and blocks meanwhile. The arguments go to the process directly and not
// through a shell, so the Python scripts and file names below need no quoting.
ToolRun Tool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    ToolRun r;
    // False on a timeout, but also when the program could not be started at all: both leave code
    // -1 and empty texts, so an empty message in a failed check may mean that the tool is not
    // installed.
    if (!p.waitForFinished(kToolLimitMs)) {
        p.kill();
        // Gives the killed process a moment to end, so that the QProcess is not destroyed while
        // its program still runs.
        p.waitForFinished(1000);
        return r;
    }
    // The exit code means something only after a normal exit, so a crash is reported as -1.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Replaces the whole file. It is closed and flushed on return, so a tool started next reads it
// complete. A failed ASSERT leaves only this function, not the test that called it.
void Save(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// How often `name` occurs as a whole word: SECURITY_LEVEL is not counted in
// SECURITY_LEVEL_IDENTIFY.
qsizetype Occurrences(const QString& text, const char* name) {
    // The name goes into the pattern unescaped, so it must hold no character special to regular
    // expressions. An underscore is a word character, which is why \b finds no boundary between
    // LEVEL and _IDENTIFY.
    return text.count(QRegularExpression(QStringLiteral("\\b%1\\b").arg(name)));
}

// Builds a record with just the bus, number, status and model, the rest left at its defaults. The
// status must be a name that ReaderStatusFromName knows, because its result is dereferenced
// unchecked. An absent reader gets no model, since nothing answered to tell it.
ReaderRecord Rec(const char* bus, int reader, const char* status,
                 zel::commission::Model model = zel::commission::Model::T) {
    ReaderRecord r;
    r.bus = bus;
    r.reader = reader;
    r.status = *zel::commission::ReaderStatusFromName(status);
    if (std::string(status) != "absent")
        r.model = model;
    return r;
}

} // namespace

TEST(ReportFacts, AbsentNumbersReadAsRanges) {
    // The input need not be sorted or free of duplicates: 9, 5, 3, 4, 5 becomes 3, 4, 5, 9 and
    // reads as "3–5, 9". Two neighbours already make a range, as in "1–2", and an empty list reads
    // as "none".
    const struct {
        std::vector<int> numbers;
        const char* text;
    } cases[] = {
        {{}, "none"},
        {{7}, "7"},
        {{1,  2,  4,  5,  6,  7,  8,  9,  11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
          22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40},
         "1\u20132, 4\u20139, 11\u201340"},
        {{9, 5, 3, 4, 5}, "3\u20135, 9"},
        {{254, 255, 1}, "1, 254\u2013255"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RangesText(c.numbers), QString::fromUtf8(c.text)) << c.text;
}

TEST(ReportFacts, TheMapsAndCountsFollowEachBusRecordsAndReach) {
    ReportMeta meta;
    meta.buses = {{"COM1", BusReach::Reached, {}, {}},
                  {"COM2", BusReach::Unreachable, "No such file or directory", {}}};
    // The numbers the run was meant to probe on each bus. A number listed here without a record
    // counts as not probed, which is how 9 and 10 on COM1 and all ten on COM2 come about.
    meta.addresses = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    meta.profileSha256 = QString(64, 'a');
    // At least one record for each outcome a reader can have here, so that each map state and each
    // count below has a source. COM2 has no records, as it could not be reached.
    const std::vector<ReaderRecord> readers{
        Rec("COM1", 1, "written"),
        Rec("COM1", 2, "absent"),
        Rec("COM1", 3, "unchanged", zel::commission::Model::Std),
        Rec("COM1", 4, "mismatch"),
        Rec("COM1", 5, "failed"),
        Rec("COM1", 6, "differs"),
        Rec("COM1", 7, "unchanged"),
        Rec("COM1", 8, "absent"),
    }; // 9 and 10 never probed: Ctrl-C
    const auto buses = BusPictures(meta, readers);
    ASSERT_EQ(buses.size(), 2u);
    const BusMap& map = buses[0].map;
    // 9 was meant to be probed and has no record, 200 was never asked for: the map shows both as
    // not probed.
    const std::pair<int, MapState> expected[] = {
        {1, MapState::Verified},  {2, MapState::Absent},    {3, MapState::Unchanged},
        {4, MapState::Mismatch},  {5, MapState::Failed},    {6, MapState::Differs},
        {7, MapState::Unchanged}, {9, MapState::NotProbed}, {200, MapState::NotProbed}};
    for (const auto& [n, state] : expected)
        EXPECT_EQ(map.At(n), state) << n;
    // The map covers all 255 numbers whatever the run asked for: 255 less the 8 with a record
    // leaves 247. Used pairs each state that occurs with its count, the not probed ones first.
    EXPECT_EQ(map.Used().front(), std::make_pair(MapState::NotProbed, 247));
    // Narrower than the map's state: this list holds only the numbers in meta.addresses that have
    // no record, so 200 is not in it.
    EXPECT_EQ(buses[0].notProbed, (std::vector<int>{9, 10}));
    EXPECT_EQ(buses[1].notProbed.size(), 10u) << "nothing was probed on the bus not reached";
    // All of COM2's cells share the one state, not probed.
    EXPECT_EQ(buses[1].map.Used().size(), 1u);
    EXPECT_EQ(AbsentLines(buses), QStringList{"absent on COM1: 2, 8"})
        << "an unreachable bus has no absent numbers to tell";

    // The eight records less the two absent ones give six answered, and these split into 1
    // verified, 2 unchanged, 1 mismatch, 1 failed and reader 6, which differs and counts as not
    // done.
    const ReportCounts c = CountReaders(meta, readers);
    EXPECT_EQ(c.answered, 6);
    EXPECT_EQ(c.verified, 1);
    EXPECT_EQ(c.unchanged, 2);
    EXPECT_EQ(c.mismatch, 1);
    EXPECT_EQ(c.failed, 1);
    EXPECT_EQ(c.absent, 2);
    // 13 in all: reader 6 on COM1, the numbers 9 and 10 there, and the ten numbers of COM2.
    EXPECT_EQ(c.notDone, 1 + 2 + 10) << "the reader not written and every number not probed";
    EXPECT_EQ(BusText(meta.buses[1]), "COM2: unreachable (No such file or directory)");
}

// A bus where bytes came that were no reply is never certified reached.
TEST(ReportFacts, ABusWhoseBytesWereNoReplyIsNotCalledReached) {
    // The fourth member of a bus state holds the bytes that were no reply: how many came, and in
    // which turns. The second case is marked Reached like the first, yet those bytes decide its
    // text.
    const struct {
        BusState bus;
        const char* text;
    } cases[] = {
        {{"COM1", BusReach::Reached, {}, {}}, "COM1: reached"},
        {{"10.0.0.7:4444", BusReach::Reached, {}, {321, {1, 2, 3}}},
         "10.0.0.7:4444: bytes but no reply: line at another speed?"},
        {{"COM2", BusReach::Unreachable, "connection lost", {}},
         "COM2: unreachable (connection lost)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BusText(c.bus), QString::fromUtf8(c.text)) << c.text;

    // The summary must tell the same as BusText, so the bus with stray bytes is put alone into a
    // report and its Connection line compared with the text above.
    ReportMeta meta;
    meta.buses = {cases[1].bus};
    const std::vector<Fact> facts = SummaryFacts(meta, {});
    // Found by its label and not by position, so that facts may be added or reordered. The ASSERT
    // must come before the iterator is used, as it is the end when no such fact exists.
    const auto connection = std::find_if(facts.begin(), facts.end(),
                                         [](const Fact& f) { return f.label == "Connection"; });
    ASSERT_NE(connection, facts.end());
    EXPECT_EQ(connection->lines, QStringList{cases[1].text});
    // The command to run is passed in by the caller and placed in the sentence as given. The turns
    // 1, 2 and 3 are written as a range, like the absent numbers.
    EXPECT_EQ(NoReplyText(cases[1].bus.noReply, "`zelctl doctor`"),
              QString::fromUtf8("bytes arrived that are no reply: the line's speed or format is "
                                "probably not 9600 8N2; `zelctl doctor` (321 bytes in the turns "
                                "of 1–3)"));
}

TEST(BusMap, EachCellIsPaintedInItsStatesColour) {
    // Valid numbers run from 1 to 255. The two Set calls just outside that range must change
    // nothing: had either landed in a cell, "failed" would show up in the legend checked at the
    // end.
    BusMap map;
    map.Set(1, MapState::T);
    map.Set(17, MapState::Mismatch);
    map.Set(255, MapState::Verified);
    map.Set(0, MapState::Failed);   // ignored
    map.Set(256, MapState::Failed); // ignored
    constexpr int kWidth = 1200;
    // Turns the geometry's own units into pixels. Sizes and cell positions from BusMapGeometry are
    // multiplied by it before they are compared with the image.
    const qreal scale = kWidth / BusMapGeometry::kWidth;
    // The height is rounded up, so the last row of the drawing is not cut off by a fraction of a
    // pixel.
    QImage image(kWidth, qCeil(BusMapGeometry::Height(map) * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const qreal height = PaintBusMap(painter, {0, 0}, kWidth, map);
    // Painting must end before the pixels are read, so that all drawing has reached the image.
    painter.end();
    EXPECT_NEAR(height, BusMapGeometry::Height(map) * scale, 0.5);
    // Three numbers with a state of their own and two, 2 and 100, left as not probed, so the
    // colour of an untouched cell is checked as well. 1 and 255 are the first and last cells.
    for (int n : {1, 2, 17, 100, 255}) {
        const auto [x, y] = BusMapGeometry::CellAt(n);
        // Just inside the cell's top-left corner: the fill, clear of the border and the number.
        const QColor pixel = image.pixelColor(qRound((x + 3) * scale), qRound((y + 3) * scale));
        // The mask drops the alpha byte, so only red, green and blue are compared.
        EXPECT_EQ(pixel.rgb() & 0xFFFFFF, StyleOf(map.At(n)).fill & 0xFFFFFF) << n;
    }
    const QString svg = BusMapSvg(map, "Bus map of COM1");
    // 255 cells and four swatches, for not probed, T, mismatch and verified, make 259. Any further
    // rectangle in the drawing, such as a background, would break this count.
    EXPECT_EQ(svg.count("<rect"), 255 + 4) << "every number, and a swatch per state used";
    EXPECT_TRUE(svg.contains(ColourName(StyleOf(MapState::Mismatch).fill) + "\"/><text") &&
                svg.contains(">17</text>"));
    // Each legend entry carries the count of its cells: three numbers were set, so 255 - 3 = 252
    // remain not probed.
    for (const char* legend :
         {"not probed (252)", "KR300T (1)", "written and verified (1)", "mismatch (1)"})
        EXPECT_TRUE(svg.contains(legend)) << legend;
    EXPECT_FALSE(svg.contains("failed")) << "the legend holds only the states that occur";
}

TEST(ReportCsv, QuotesFieldsAsRfc4180Says) {
    ReaderRecord r = Rec("COM1", 7, "failed", zel::commission::Model::Std);
    // Holds both a comma and quotes, the characters that force a field to be quoted. Inside the
    // quotes each quote is doubled, so "06" becomes ""06"" in the row.
    r.error = "byte 6: sent 07, read \"06\"";
    ReportMeta meta;
    meta.site = "Depot 4, Hall B";
    // An offset that is neither zero nor whole hours: the row must show the local time with -03:30
    // as it was given, not converted to UTC.
    meta.created = QDateTime::fromString("2026-03-01T09:30:00-03:30", Qt::ISODate);
    meta.buses = {{"COM1", BusReach::Reached, {}, {}}};
    const QByteArray csv = ReportCsv(meta, {r});
    const QList<QByteArray> lines = csv.split('\n');
    // The header and one row, each ended by CRLF, split at the line feed into three pieces, the
    // last one empty. The carriage return stays at the end of the first two.
    ASSERT_EQ(lines.size(), 3) << "two CRLF-ended lines";
    EXPECT_TRUE(lines[0].endsWith('\r'));
    EXPECT_TRUE(lines[1].startsWith("COM1,7,KR300/KR500,failed,,"));
    EXPECT_TRUE(lines[1].contains(
        ",\"byte 6: sent 07, read \"\"06\"\"\",\"Depot 4, Hall B\",,2026-03-01T09:30:00-03:30,"))
        << lines[1].data();
}

// Gives each test a temporary directory of its own, removed with the fixture, so tests can use the
// same file names without meeting each other's files.
class ReportFiles : public ::testing::Test {
protected:
    QString File(const QString& name) const { return FDir.filePath(name); }
    QTemporaryDir FDir;
};

TEST_F(ReportFiles, PdfHoldsEveryReaderAndEverySettingOnceOverNumberedPages) {
    // The odd numbers from 1 to 255 answer, 128 of them, and the 127 even ones are absent. The
    // totals looked for in the text further down follow from this.
    std::set<int> answering;
    for (int n = 1; n <= 255; n += 2)
        answering.insert(n); // 128 readers: many pages
    ReportSample site = MakeReportSample(answering);
    // The sample holds a record for each number in order, absent ones included, so index 16 is
    // reader 17. With this one turned into a mismatch, 127 of the 128 remain verified. Status,
    // verification and error are set together so that the record agrees with itself.
    site.records[16].status = zel::commission::ReaderStatus::Mismatch;
    site.records[16].verification = zel::commission::Verification::Mismatch;
    site.records[16].error = "byte 6: sent 07, read 06";
    // The writer returns the error as text, and an empty text means success.
    ASSERT_EQ(WriteReportPdf(File("site.pdf"), site.meta, site.records), "");

    const ToolRun info = Tool("pdfinfo", {File("site.pdf")});
    // Takes what follows "Pages:" up to the end of that line. When pdfinfo fails or prints no such
    // line the result is 0, and the ASSERT below stops the test.
    const int pages =
        info.out.section(QRegularExpression("Pages:\\s+"), 1).section('\n', 0, 0).toInt();
    ASSERT_GT(pages, 10) << info.out.toStdString();
    // Each page is extracted by itself, with the same first and last page, because the header, the
    // footer and the unbroken blocks are promises about single pages.
    for (int page = 1; page <= pages; ++page) {
        // -layout keeps each line where it stands, so a block is read as one piece.
        const ToolRun text = Tool("pdftotext", {"-layout", "-f", QString::number(page), "-l",
                                                QString::number(page), File("site.pdf"), "-"});
        ASSERT_EQ(text.code, 0) << text.err.toStdString();
        // The header is the first line and the footer the last: nothing runs past the page.
        const QStringList lines = text.out.trimmed().split('\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.first().contains("Depot 4, Hall B")) << "the site on every page";
        EXPECT_TRUE(lines.last().contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages)))
            << lines.last().toStdString();
        // A reader's block is never split: each heading on a page has all nineteen after it.
        const QStringList blocks = text.out.split(QRegularExpression("Reader \\d{3} \u00b7"));
        // The piece before the first heading belongs to no reader, so counting starts at 1. A
        // block that ran on to the next page would lack some of its settings here, and one setting
        // printed twice would count 2.
        for (qsizetype b = 1; b < blocks.size(); ++b)
            for (const ParamSpec& s : kParamSpecs)
                EXPECT_EQ(Occurrences(blocks[b], s.name), 1) << "page " << page << " " << s.name;
    }
    // Without -layout a wrapped cell's lines stay together; simplified, they read as one.
    const QString text = Tool("pdftotext", {File("site.pdf"), "-"}).out.simplified();
    for (const char* s :
         {"Summary", "Readers", "Settings changed", "Verification",
          "128 answered, 127 written and verified, 0 unchanged, 1 mismatch", "127 absent",
          "SECURITY_LEVEL 5 \u2192 7", "absent: 2, 4, 6, 8", "mismatch: byte 6: sent 07, read 06",
          "Installer", "Site manager", "Signature", "2026-03-01 09:30:00 (UTC+02:00)", "A. Fitter",
          "Backup", "20260301T073000Z_COM1.json"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    // Reader numbers are padded to three digits in the headings, as in "Reader 007". Each must
    // occur exactly once in the whole document, so a heading repeated on a second page would fail.
    for (int n : answering)
        EXPECT_EQ(text.count(QStringLiteral("Reader %1 \u00b7").arg(n, 3, 10, QChar('0'))), 1) << n;
    EXPECT_FALSE(text.contains("Reader 002")) << "absent numbers get no block";
}

// Each column of the readers' table is at least as wide as its longest word: no heading or
// status is broken over two lines ("Reade" / "r", "unchan" / "ged"), on one bus or two.
TEST_F(ReportFiles, PdfTableColumnsHoldTheirLongestWordWhole) {
    ReportSample one = MakeReportSample({4, 17, 200});
    // Turns reader 17 into an unchanged one, so that the long word "unchanged" stands in the
    // status column. Such a reader needs no verification and has no changes, so those members are
    // altered with it.
    one.records[16].status = zel::commission::ReaderStatus::Unchanged;
    one.records[16].verification = zel::commission::Verification::NotNeeded;
    one.records[16].changes.clear();
    // A second bus with a very long name, which squeezes the other columns. The bus and the
    // records of the first sample are both put in front, so the records stay in the order of the
    // buses.
    ReportSample two = MakeReportSample({5}, "converter-hall-b.example.invalid:4444");
    two.meta.buses.insert(two.meta.buses.begin(), one.meta.buses.front());
    two.records.insert(two.records.begin(), one.records.begin(), one.records.end());
    for (const ReportSample* site : {&one, &two}) {
        SCOPED_TRACE(site->meta.buses.size());
        ASSERT_EQ(WriteReportPdf(File("table.pdf"), site->meta, site->records), "");
        const ToolRun text = Tool("pdftotext", {"-layout", File("table.pdf"), "-"});
        ASSERT_EQ(text.code, 0) << text.err.toStdString();
        // The table: from its heading to the absent numbers below it.
        const QString table = QRegularExpression("\\nReaders\\s*\\n(.*?)\\n\\s*absent",
                                                 QRegularExpression::DotMatchesEverythingOption)
                                  .match(text.out)
                                  .captured(1);
        ASSERT_FALSE(table.isEmpty()) << text.out.toStdString();
        // Split at white space and compared as whole words: a heading broken into "Reade" and "r"
        // gives two words, neither of which matches.
        const QStringList words = table.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        // The bus name is the one entry with a colon, and it is looked for only in the report with
        // two buses.
        for (const char* whole : {"Reader", "Model", "Status", "Verification", "unchanged",
                                  "KR300/KR500", "converter-hall-b.example.invalid:4444"})
            if (site->meta.buses.size() > 1 ||
                std::string_view(whole).find(':') == std::string::npos) {
                EXPECT_TRUE(words.contains(whole)) << whole << "\n" << table.toStdString();
            }
    }
}

TEST_F(ReportFiles, HtmlValidatesAndItsTextHoldsEverySettingAndReader) {
    ReportSample site = MakeReportSample({4, 17, 200});
    site.meta.buses.push_back({"10.0.0.7:4444", BusReach::Unreachable, "connection lost", {}});
    // Characters that HTML would take as markup. They must be escaped in the file and come back as
    // typed in the plain text below.
    site.meta.operatorName = "<b>A. Fitter</b> & co";
    const QByteArray html = ReportHtml(site.meta, site.records);
    Save(File("site.html"), html);
    // With -e tidy only reports and writes no page. Its exit code is 0 when there is nothing to
    // report, 1 for warnings and 2 for errors, so warnings fail the test too.
    const ToolRun tidy = Tool("tidy", {"-q", "-e", File("site.html")});
    EXPECT_EQ(tidy.code, 0) << "warnings or errors:\n" << tidy.err.toStdString();

    // Qt reads the page and gives its visible text, so the checks below see what a reader sees and
    // not the markup.
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(html));
    const QString text = doc.toPlainText();
    // Three readers list each setting once, which makes 3. The sample changes SECURITY_LEVEL and
    // VERIFY_QUALITY on each of them, and the three lists of changes bring those two to 6.
    for (const ParamSpec& s : kParamSpecs) {
        const std::string_view name = s.name;
        const bool changed = name == "SECURITY_LEVEL" || name == "VERIFY_QUALITY";
        EXPECT_EQ(Occurrences(text, s.name), changed ? 6 : 3)
            << s.name << ": once per reader, and in each reader's changes";
    }
    for (const char* s :
         {"Reader 004", "Reader 017", "Reader 200", "<b>A. Fitter</b> & co",
          "10.0.0.7:4444: unreachable (connection lost)", "site.json",
          "/home/fitter/.local/share/zel-setup/backups/20260301T073000Z_COM1.json",
          "absent on COM1: 1\u20133, 5\u201316, 18\u2013199, 201\u2013255", "Site manager"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    // Either text would mean that something was escaped that should not be, or escaped twice. The
    // operator's own <b> is expected in the text, so tags in general cannot be ruled out here.
    EXPECT_FALSE(text.contains("<wbr>") || text.contains("&lt;")) << "no markup shown as text";
    EXPECT_FALSE(html.contains("src=") || html.contains("href=")) << "self-contained";
    EXPECT_TRUE(html.contains("@media print"));
}

TEST_F(ReportFiles, CsvCarriesTheReportsFactsOnEveryRow) {
    const ReportSample site = MakeReportSample({3, 9});
    Save(File("site.csv"), ReportCsv(site.meta, site.records));
    // The strict reader raises an error on malformed quoting, which ends the script with a
    // non-zero code. newline="" leaves the CRLF line ends to the csv module. Columns are read by
    // name, so their order in the file does not matter here.
    const ToolRun csv = Tool("python3", {"-c", R"(
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1], newline=""), strict=True))
for r in rows:
    print("|".join([r["reader"], r["SECURITY_LEVEL"], r["SECURITY_LEVEL before"], r["site"],
                    r["operator"], r["time"], r["tool"], r["connections"], r["profile"],
                    r["profileSha256"], r["backup"]]))
)",
                                         File("site.csv")});
    ASSERT_EQ(csv.code, 0) << csv.err.toStdString();
    // The part that both rows share, in the order the script prints it. The operator's name holds
    // a comma and quotes, so this also shows that quoting survives a full round trip.
    const QString facts = "|Depot 4, Hall B|A. Fitter, \"night shift\"|2026-03-01T09:30:00+02:00|"
                          "9.8.7|COM1: reached|site.json|" +
                          QString(64, 'a') + "|" + site.meta.backupPath;
    // The setting is 7 after the run and was 5 before it. Only the two readers that answered have
    // a row, as the absent ones are left out.
    EXPECT_EQ(csv.out, "3|7|5" + facts + "\n9|7|5" + facts + "\n");
}

// The low-level write of the one writer, failing as a full disk does.
ssize_t NoSpace(int, const void*, size_t) {
    // The cause shown to the user comes from errno: ENOSPC reads as "No space left on device", the
    // text the test below expects.
    errno = ENOSPC;
    return -1;
}

TEST_F(ReportFiles, EveryFormatOnAFullDiskKeepsTheOldReportAndSaysWhy) {
    const ReportSample site = MakeReportSample({3, 9});
    // A real file system without space, where one can be had. Skip is empty when it is usable and
    // otherwise says why it is not.
    FullDisk disk;
    // Checks one failed write: the message names the path and the cause, the file still holds its
    // old bytes, and nothing else was left beside it. Hidden files are listed too. The filter
    // keeps names that contain ".site", which the report's own name, such as "site.json", does
    // not.
    const auto check = [&](const QString& path, const QString& cause) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(WriteReport(path, site.meta, site.records), path + ": " + cause);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "the good report") << "the old report is kept whole";
        EXPECT_EQ(QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden).filter(".site"),
                  QStringList{})
            << "no temporary file is left";
    };
    for (const char* format : {"json", "csv", "html", "pdf"}) {
        const QString name = QStringLiteral("site.") + format;
        // The old report is put in place before the failing write is installed. The failure is
        // tried in two ways for each format: with the replaced call, and then on the full disk.
        Save(File(name), "the good report");
        SetWriteCall(&NoSpace);
        check(File(name), "No space left on device");
        // The replaced call is shared by the whole program, so it is taken out before the full
        // disk is tried and before the next format. An ASSERT failing inside check leaves only the
        // lambda, so this line is still reached.
        SetWriteCall(nullptr);
        if (disk.Skip().isEmpty()) {
            ASSERT_TRUE(disk.Put(name, "the good report"));
            check(disk.File(name), "No space left on device");
        }
    }
    // Stands after the loop, so the replaced call has been tried with all four formats before the
    // test is marked as skipped.
    if (!disk.Skip().isEmpty())
        GTEST_SKIP() << "the real full file system: " << disk.Skip().toStdString();
}

TEST_F(ReportFiles, JsonValidatesAgainstItsVersionAndOlderReportsStillDo) {
    ReportSample site = MakeReportSample({1, 2});
    // Two more buses for the optional members: one that is unreachable and has a cause, and one
    // that is reached but sent bytes that were no reply.
    site.meta.buses.push_back({"COM2", BusReach::Unreachable, "Permission denied", {}});
    site.meta.buses.push_back({"10.0.0.7:4444", BusReach::Reached, {}, {321, {3, 5}}});
    const QJsonObject report = ReportJson(site.meta, site.records);
    EXPECT_EQ(report.value("schemaVersion").toInt(), kReportSchemaVersion);
    // The same moment twice: localTime keeps the offset of the site, createdAt is in UTC, so 09:30
    // at +02:00 becomes 07:30Z.
    EXPECT_EQ(report.value("localTime").toString(), "2026-03-01T09:30:00+02:00");
    EXPECT_EQ(report.value("createdAt").toString(), "2026-03-01T07:30:00Z");
    EXPECT_EQ(report.value("site").toString(), "Depot 4, Hall B");
    const QJsonArray buses = report.value("buses").toArray();
    EXPECT_EQ(buses[1].toObject().value("cause").toString(), "Permission denied");
    // The sample asks for all 255 numbers, and none of them could be probed on the unreachable
    // bus.
    EXPECT_EQ(buses[1].toObject().value("notProbed").toArray().size(), 255);
    EXPECT_FALSE(buses[1].toObject().contains("noReply"));
    const QJsonObject noReply = buses[2].toObject().value("noReply").toObject();
    EXPECT_EQ(noReply.value("bytes").toInt(), 321);
    EXPECT_EQ(noReply.value("turns").toArray(), (QJsonArray{3, 5}));
    EXPECT_EQ(report.value("counts").toObject().value("verified").toInt(), 2);
    EXPECT_EQ(report.value("backup").toString(), site.meta.backupPath);

    // Each case: a file and whether the schema must take it.
    QJsonObject noCause = report;
    // Qt's JSON values are copies, so removing the cause from one bus takes three steps: change
    // the object, put it back into the array, then put the array back into the report.
    QJsonArray badBuses = buses;
    QJsonObject unreachable = badBuses[1].toObject();
    unreachable.remove("cause");
    badBuses[1] = unreachable;
    noCause.insert("buses", badBuses);
    // The schema must judge the content by the version the report claims. Hence both swaps: the
    // current report labelled 1 and the older one labelled 2, each of which must be refused.
    QJsonObject asVersion1 = report;
    asVersion1.insert("schemaVersion", 1);
    QFile v1(QStringLiteral(ZEL_SOURCE_DIR "/tests/data/report-v1.json"));
    ASSERT_TRUE(v1.open(QIODevice::ReadOnly));
    const QByteArray older = v1.readAll();
    QJsonObject olderAs2 = QJsonDocument::fromJson(older).object();
    olderAs2.insert("schemaVersion", 2);
    const struct {
        const char* name;
        QByteArray json;
        const char* verdict;
    } cases[] = {
        {"current", QJsonDocument(report).toJson(), "valid"},
        {"older", older, "valid"},
        {"older-claiming-2", QJsonDocument(olderAs2).toJson(), "invalid"},
        {"current-claiming-1", QJsonDocument(asVersion1).toJson(), "invalid"},
        {"unreachable-without-cause", QJsonDocument(noCause).toJson(), "invalid"},
    };
    // The first argument is the schema and the rest are reports, with one verdict printed for
    // each. The schema itself is checked first, so a broken one ends the script with an error
    // instead of giving misleading verdicts.
    QStringList args{"-c", R"(
import json, sys, jsonschema
schema = json.load(open(sys.argv[1]))
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)
for path in sys.argv[2:]:
    print("valid" if validator.is_valid(json.load(open(path))) else "invalid")
)",
                     QStringLiteral(ZEL_SOURCE_DIR "/docs/report.schema.json")};
    // The files are passed in the order of the cases, which is what lets verdict i be compared
    // with case i below.
    for (const auto& c : cases) {
        Save(File(c.name), c.json);
        args << File(c.name);
    }
    const ToolRun run = Tool("python3", args);
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QStringList verdicts = run.out.split('\n', Qt::SkipEmptyParts);
    // Guards the indexing in the loop: a script that printed fewer lines would otherwise lead to a
    // read past the end of the list.
    ASSERT_EQ(verdicts.size(), static_cast<qsizetype>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(verdicts[static_cast<qsizetype>(i)], cases[i].verdict) << cases[i].name;
}

// A health check of the sample's bus: reader 3 answers every probe, reader 9 loses 2 of 20.
std::vector<BusHealth> HealthSample() {
    // Each probe is either answered in time or gets no reply, so the two counts add up to the 20
    // sent. With 18 in time, 2 are lost, which is 10 %.
    const auto counts = [](int reader, uint32_t inTime) {
        ReaderHealthInput in;
        in.reader = reader;
        in.probes.sent = 20;
        in.probes.inTime = inTime;
        in.probes.noReply = 20 - inTime;
        // The first value is the number of replies the timing rests on. 31.0 is the p95 that the
        // JSON and CSV checks look for, and it is the same for both readers.
        in.probes.rtt = {inTime, 24.1, 25.3, 31.0, 40.2};
        return in;
    };
    return {JudgeBus("COM1", {counts(3, 20), counts(9, 18)}, {})};
}

TEST_F(ReportFiles, ABusQualitySectionComesInEveryFormatWhenAHealthCheckRan) {
    ReportSample site = MakeReportSample({3, 9});
    // The section depends on meta.health alone: the same sample must not mention bus quality until
    // the health check is added below.
    EXPECT_FALSE(ReportJson(site.meta, site.records).contains("busQuality"));
    EXPECT_FALSE(ReportHtml(site.meta, site.records).contains("Bus quality"));
    site.meta.health = HealthSample();
    // 2 of 20 lost is 10 %, but so few rounds leave a range of 3 to 30 %, and the advice says so.
    // JudgeBus composes this sentence, and the JSON and HTML must carry it word for word.
    const QString finding = "reader 9 loses 10 %, the others none: check its cable and connectors "
                            "(3\u201330 % at 95 % confidence: too few rounds to tell marginal "
                            "from bad; run more, --rounds 200)";
    ASSERT_EQ(site.meta.health[0].advice, QStringList{finding});

    const QJsonArray quality = ReportJson(site.meta, site.records).value("busQuality").toArray();
    // One entry for each of the two readers and a last one with the advice for the bus, so index 1
    // is reader 9 and index 2 holds the finding.
    ASSERT_EQ(quality.size(), 3);
    EXPECT_EQ(quality[1].toObject().value("verdict").toString(), "marginal");
    EXPECT_EQ(quality[1].toObject().value("rtt_ms").toObject().value("p95").toDouble(), 31.0);
    EXPECT_EQ(quality[2].toObject().value("advice").toString(), finding);
    Save(File("site.json"), QJsonDocument(ReportJson(site.meta, site.records)).toJson());
    // jsonschema.validate raises an error on the first violation it reports, so an invalid report
    // shows up as a non-zero exit code, with the reason in err.
    const ToolRun valid = Tool(
        "python3", {"-c", R"(
import json, sys, jsonschema
jsonschema.validate(json.load(open(sys.argv[2])), json.load(open(sys.argv[1])),
                    cls=jsonschema.Draft202012Validator)
)",
                    QStringLiteral(ZEL_SOURCE_DIR "/docs/report.schema.json"), File("site.json")});
    EXPECT_EQ(valid.code, 0) << valid.err.toStdString();

    Save(File("site.html"), ReportHtml(site.meta, site.records));
    const ToolRun tidy = Tool("tidy", {"-q", "-e", File("site.html")});
    EXPECT_EQ(tidy.code, 0) << tidy.err.toStdString();
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(ReportHtml(site.meta, site.records)));
    EXPECT_TRUE(doc.toPlainText().contains("Bus quality"));
    EXPECT_TRUE(doc.toPlainText().contains(finding));

    Save(File("site.csv"), ReportCsv(site.meta, site.records));
    const ToolRun csv = Tool("python3", {"-c", R"(
import csv, sys
for r in csv.DictReader(open(sys.argv[1], newline=""), strict=True):
    print("|".join([r["reader"], r["link verdict"], r["lost %"], r["rtt p95 ms"]]))
)",
                                         File("site.csv")});
    // Reader 3 lost nothing and is good, reader 9 is marginal with 10.0 %. The loss has one
    // decimal and the time three.
    EXPECT_EQ(csv.out, "3|good|0.0|31.000\n9|marginal|10.0|31.000\n") << csv.err.toStdString();

    ASSERT_EQ(WriteReportPdf(File("site.pdf"), site.meta, site.records), "");
    const QString text = Tool("pdftotext", {File("site.pdf"), "-"}).out.simplified();
    EXPECT_TRUE(text.contains("Bus quality"));
    // Only the start of the finding is compared here, preceded by the bus and its verdict.
    EXPECT_TRUE(text.contains("COM1: marginal: reader 9 loses 10 %")) << text.toStdString();
}

// The tests need a main of their own, because a QGuiApplication must exist before fonts are used
// and for as long as the tests run.
int main(int argc, char** argv) {
    // Must be set before the application object is made, which picks its platform then. With
    // "offscreen" the tests run on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts, for the PDF and the painted map
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

namespace {

// The sample site (readers 3, 9 and 19 on COM1) as a plan of three doors sees it: the main
// entrance verified by the journal, the server room holding other settings, the store without a
// reader, and 19 where no door is planned.
struct PlannedSite {
    // Readers 3 and 9 have a door in the plan and 19 has none. MakePlannedSite fills in the plan
    // and stores the judged result in site.meta.plan, which is where the report formats find it.
    ReportSample site = MakeReportSample({3, 9, 19});
    DoorPlan plan;
};

// Works in a fixed order: the plan, then the change to reader 9, then the findings taken from the
// records, then the journal, and last the judgement that needs them all.
PlannedSite MakePlannedSite() {
    PlannedSite s;
    DoorGroup office{"Office", {}, false};
    // What the group wants on each of its doors. The sample's readers hold SECURITY_LEVEL 7 after
    // the run, so reader 3 meets it as it is.
    office.profile.settings = {{FindParam("SECURITY_LEVEL"), 7}, {FindParam("VERIFY_QUALITY"), 45}};
    // The plan calls the bus "Riser A" and ties that name to the connection COM1. Doors and
    // findings use the plan's name, while records and the journal use COM1.
    s.plan.buses = {{"Riser A", "COM1"}};
    s.plan.groups = {office};
    s.plan.doors = {
        {"Main entrance", {"Hall B", "Ground", "North"}, "Riser A", 3, "Office", {}, {}},
        {"Server room", {"Hall B", "Floor 2", ""}, "Riser A", 9, "Office", {}, {}},
        {"Store", {"Hall B", "", ""}, "Riser A", 12, "Office", {}, {}}};
    // Lowers the setting from 7 to 5 so that the reader differs from its group. It has to happen
    // before the findings are gathered, so that the judgement and the report see the same value.
    // Index 8 is reader 9, as the records start at number 1.
    SetSetting(*s.site.records[8].after, *FindParam("SECURITY_LEVEL"), 5); // reader 9
    PlanFindings found;
    // Only readers that answered are passed on. Number 12 is absent from the sample, so the door
    // "Store" finds no reader, and 19 is found without a door.
    for (const ReaderRecord* r : AnsweringReaders(s.site.records))
        found.readers.push_back({"Riser A", r->reader, Model::T, r->after, false, {}});
    // The evidence for the main entrance: a finished run that wrote reader 3 with the settings it
    // still holds. The id, the finish time and the operator come back as the door's "verified"
    // entry. Reader 9 is not in it.
    JournalEntry apply;
    apply.id = 12;
    apply.kind = JournalKind::Apply;
    apply.startedAt = "2026-03-01T07:29:00Z";
    apply.finishedAt = "2026-03-01T07:30:00Z";
    apply.operatorName = "A. Fitter";
    apply.buses = {"COM1"};
    apply.readers.push_back({.bus = "COM1",
                             .reader = 3,
                             .model = Model::T,
                             .before = *s.site.records[2].before,
                             .after = s.site.records[2].after,
                             .status = ReaderStatus::Written});
    s.site.meta.plan = MakeReportPlan("/home/fitter/depot4.zelsite", QString(64, 'b'), s.plan,
                                      JudgeDoors(s.plan, found, {apply}));
    return s;
}

} // namespace

TEST_F(ReportFiles, APlanAddsTheDoorScheduleAndThePunchListToEveryFormat) {
    const PlannedSite planned = MakePlannedSite();
    const ReportSample& site = planned.site;

    const QJsonObject json = ReportJson(site.meta, site.records);
    const QJsonObject plan = json.value("plan").toObject();
    const QJsonArray doors = plan.value("doors").toArray();
    ASSERT_EQ(doors.size(), 3);
    // The reason is null for the door that is done, and then it is not compared.
    const struct {
        const char* door;
        const char* state;
        const char* reason;
    } expected[] = {{"Main entrance", "done", nullptr},
                    {"Server room", "differs", "SECURITY_LEVEL 5, Office wants 7"},
                    {"Store", "missing", "no reader answers at 12"}};
    for (qsizetype i = 0; i < doors.size(); ++i) {
        const QJsonObject d = doors[i].toObject();
        SCOPED_TRACE(expected[i].door);
        EXPECT_EQ(d.value("door").toString(), expected[i].door);
        EXPECT_EQ(d.value("state").toString(), expected[i].state);
        EXPECT_EQ(d.value("bus").toString(), "Riser A");
        if (expected[i].reason) {
            EXPECT_EQ(d.value("reason").toString(), expected[i].reason);
        }
    }
    EXPECT_EQ(doors[0].toObject().value("location").toString(), "Hall B, Ground, North");
    // The time is when the run finished, 07:30, and not when it started a minute earlier. The
    // entry is the id of the journal entry.
    EXPECT_EQ(doors[0].toObject().value("verified").toObject(),
              (QJsonObject{{"at", "2026-03-01T07:30:00Z"}, {"by", "A. Fitter"}, {"entry", 12}}));
    // Only the doors that are not done, in the order of the plan.
    const QJsonArray punch = plan.value("punchList").toArray();
    ASSERT_EQ(punch.size(), 2);
    EXPECT_EQ(punch[0].toObject().value("door").toString(), "Server room");
    EXPECT_EQ(punch[1].toObject().value("door").toString(), "Store");
    // Reader 19 answers but no door has its number. It is reported under the plan's name for the
    // bus and not as COM1.
    EXPECT_EQ(plan.value("unplanned").toArray(),
              (QJsonArray{QJsonObject{{"bus", "Riser A"}, {"number", 19}, {"model", "KR300T"}}}));
    EXPECT_EQ(plan.value("summary").toObject().value("planned").toInt(), 3);
    EXPECT_EQ(plan.value("summary").toObject().value("done").toInt(), 1);
    const QJsonArray readers = json.value("readers").toArray();
    // Only the readers that answered are listed, so index 1 is reader 9 and index 2 is reader 19.
    ASSERT_EQ(readers.size(), 3);
    EXPECT_EQ(readers[1].toObject().value("door").toString(), "Server room");
    EXPECT_FALSE(readers[2].toObject().contains("door")) << "19 is no planned door";
    Save(File("site.json"), QJsonDocument(json).toJson());
    const ToolRun valid = Tool(
        "python3", {"-c", R"(
import json, sys, jsonschema
jsonschema.validate(json.load(open(sys.argv[2])), json.load(open(sys.argv[1])),
                    cls=jsonschema.Draft202012Validator)
)",
                    QStringLiteral(ZEL_SOURCE_DIR "/docs/report.schema.json"), File("site.json")});
    EXPECT_EQ(valid.code, 0) << valid.err.toStdString();

    ASSERT_EQ(WriteReportPdf(File("site.pdf"), site.meta, site.records), "");
    const QString pdf = Tool("pdftotext", {File("site.pdf"), "-"}).out.simplified();
    QTextDocument html;
    html.setHtml(QString::fromUtf8(ReportHtml(site.meta, site.records)));
    // Both formats are reduced to plain text with single spaces, so one list of phrases serves for
    // both and line breaks within a cell do not matter.
    for (const QString& text : {pdf, html.toPlainText().simplified()})
        for (const char* s :
             {"Door schedule", "Punch list", "1 of 3 doors done",
              "1 of 3 doors done; 1 missing; 1 differs; 1 unplanned reader at 19 "
              "on Riser A",
              "Main entrance", "Hall B, Ground, North", "2026-03-01 07:30 UTC by A. Fitter (#12)",
              "no reader answers at 12", "SECURITY_LEVEL 5, Office wants 7", "depot4.zelsite",
              "(unplanned)", "1 of 3 doors done: the punch list names the 2 doors still open."})
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;

    Save(File("site.csv"), ReportCsv(site.meta, site.records));
    // The doorsDone column is cut to 17 characters, the length of "1 of 3 doors done", so only the
    // start of that text is compared.
    const ToolRun csv = Tool("python3", {"-c", R"(
import csv, sys
for r in csv.DictReader(open(sys.argv[1], newline=""), strict=True):
    print("|".join([r["reader"], r["status"], r["door"], r["doorState"], r["doorsDone"][:17]]))
)",
                                         File("site.csv")});
    // The readers that answered come first, by number. The planned door without a reader follows
    // in a row of its own, with its number 12 and an empty status, so no door is lost from the
    // file. Reader 19 has an empty door name and the state "unplanned".
    EXPECT_EQ(csv.out, "3|written|Main entrance|done|1 of 3 doors done\n"
                       "9|written|Server room|differs|1 of 3 doors done\n"
                       "19|written||unplanned|1 of 3 doors done\n"
                       "12||Store|missing|1 of 3 doors done\n")
        << csv.err.toStdString();
}

// The counterpart of the test above. The searches mind upper and lower case: the CSV would show
// "door" in its column names, the HTML "Door" in its headings, so the columns and headings
// themselves must be gone too, not just their content.
TEST_F(ReportFiles, WithoutAPlanNoFormatSpeaksOfDoors) {
    const ReportSample site = MakeReportSample({3, 9});
    const QJsonObject json = ReportJson(site.meta, site.records);
    EXPECT_FALSE(json.contains("plan"));
    EXPECT_FALSE(json.value("readers").toArray()[0].toObject().contains("door"));
    EXPECT_FALSE(ReportCsv(site.meta, site.records).contains("door"));
    EXPECT_FALSE(ReportHtml(site.meta, site.records).contains("Door"));
}
