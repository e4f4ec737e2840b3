/*
 * Turns the reader records of one run into JSON, CSV or HTML text and saves it, handing PDF output
 * to WriteReportPdf. WriteReport picks the format from the path's extension, has the matching
 * builder make the whole document in memory and passes it to SaveFile. The builders share two
 * conventions: a non-empty profile hash means that a profile was involved and adds its details,
 * and the status "absent" separates silent readers from those that get a row. AnsweringReaders
 * applies the second rule for the tabular views, while the JSON keeps the absent numbers in a list
 * of their own.
 */
#include "commission/Report.h"

#include "commission/SaveFile.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace zel::commission {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Optional parts are left out, not written as null or empty, so a consumer must test for each key.
// The round trip appears only together with a model, as it has no meaning without an answer.
QJsonObject ReaderJson(const ReaderRecord& r) {
    QJsonObject o{{"bus", Q(r.bus)}, {"reader", r.reader}, {"status", Q(r.status)}};
    if (!r.model.empty()) {
        o.insert("model", Q(r.model));
        // Rounds to three decimals: 12.34567 becomes 12345.67, then 12346, then 12.346.
        o.insert("rttMs", qRound(r.rttMs * 1000.0) / 1000.0);
    }
    if (r.after) {
        o.insert("layoutType", LayoutType(*r.after));
        o.insert("parameters", SettingsJson(*r.after));
    }
    if (r.before)
        o.insert("before", SettingsJson(*r.before));
    if (!r.verification.empty())
        o.insert("verification", Q(r.verification));
    if (!r.error.empty())
        o.insert("error", Q(r.error));
    return o;
}

// Quotes each field before joining, so the only bare commas are separators. Lines end in CR LF, as
// RFC 4180 asks.
QString CsvLine(const QStringList& fields) {
    QStringList quoted;
    for (const QString& f : fields)
        quoted << CsvField(f);
    return quoted.join(',') + "\r\n";
}

QString Esc(const QString& s) {
    return s.toHtmlEscaped();
}

// Returns markup, so the caller must insert it unescaped; only numbers go into it. A setting that
// went from 10 to 12 shows 12 in bold above 10 struck out, and an unchanged one is a plain number.
// Without a block read after the run the cell is empty.
QString SettingCell(const ReaderRecord& r, const ParamSpec& s) {
    if (!r.after)
        return {};
    const uint16_t now = SettingValue(*r.after, s);
    if (r.before && SettingValue(*r.before, s) != now)
        return QStringLiteral("<b>%1</b><br><s>%2</s>").arg(now).arg(SettingValue(*r.before, s));
    return QString::number(now);
}

} // namespace

// RFC 4180: fields with a comma, quote or line break are quoted, quotes doubled.
QString CsvField(const QString& s) {
    if (!s.contains(',') && !s.contains('"') && !s.contains('\n') && !s.contains('\r'))
        return s;
    QString q = s;
    // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
    // too: 2" tube becomes "2"" tube".
    q.replace('"', "\"\"");
    return '"' + q + '"';
}

// The pointers refer to the caller's vector and are valid only while it lives and is not resized.
// Order is kept, and a reader with status "failed" counts as answering, since only "absent" is
// left out.
std::vector<const ReaderRecord*> AnsweringReaders(const std::vector<ReaderRecord>& readers) {
    std::vector<const ReaderRecord*> out;
    for (const ReaderRecord& r : readers)
        if (r.status != "absent")
            out.push_back(&r);
    return out;
}

QJsonObject ReportJson(const ReportMeta& meta, const std::vector<ReaderRecord>& readers) {
    QJsonObject root{{"format", kReportFormat},
                     {"schemaVersion", kReportSchemaVersion},
                     {"tool", QJsonObject{{"name", "zelctl"}, {"version", meta.toolVersion}}},
                     {"createdAt", meta.createdAt},
                     {"operator", meta.operatorName},
                     {"command", meta.command},
                     {"connections", QJsonArray::fromStringList(meta.connections)}};
    // The dry-run flag is recorded only here, so a run without a profile has no such key.
    if (!meta.profileSha256.isEmpty())
        root.insert("profile", QJsonObject{{"path", meta.profilePath},
                                           {"sha256", meta.profileSha256},
                                           {"dryRun", meta.dryRun}});
    // Both arrays are written even when empty, so consumers can rely on finding them.
    QJsonArray rows, absent;
    for (const ReaderRecord& r : readers) {
        if (r.status == "absent")
            absent.append(r.reader);
        else
            rows.append(ReaderJson(r));
    }
    root.insert("readers", rows);
    root.insert("absent", absent);
    return root;
}

// Header and rows are built by separate code under the same conditions, so a column added to one
// must be added to the other at the same place. With 10 settings there are 15 columns without a
// profile, and 26 with one: verification and ten "before" columns more.
QByteArray ReportCsv(const ReportMeta& meta, const std::vector<ReaderRecord>& readers) {
    const bool apply = !meta.profileSha256.isEmpty();
    QStringList header{"bus", "reader", "model", "status"};
    if (apply)
        header << "verification";
    for (const ParamSpec& s : kParamSpecs)
        header << s.name;
    if (apply)
        for (const ParamSpec& s : kParamSpecs)
            header << QStringLiteral("%1 before").arg(s.name);
    header << "error";
    QString out = CsvLine(header);
    for (const ReaderRecord* r : AnsweringReaders(readers)) {
        QStringList row{Q(r->bus), QString::number(r->reader), Q(r->model), Q(r->status)};
        if (apply)
            row << Q(r->verification);
        // A missing block still yields one empty field per setting, otherwise the error text would
        // slide into a setting's column.
        for (const ParamSpec& s : kParamSpecs)
            row << (r->after ? QString::number(SettingValue(*r->after, s)) : QString());
        if (apply)
            for (const ParamSpec& s : kParamSpecs)
                row << (r->before ? QString::number(SettingValue(*r->before, s)) : QString());
        row << Q(r->error);
        out += CsvLine(row);
    }
    return out.toUtf8();
}

QByteArray ReportHtml(const ReportMeta& meta, const std::vector<ReaderRecord>& readers) {
    QString h;
    h += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
         "<title>ZEL commissioning report</title>\n<style>\n"
         "@page { size: A4 landscape; margin: 12mm; }\n"
         "body { font-family: sans-serif; font-size: 10pt; color: #000; }\n"
         "table { border-collapse: collapse; margin: 0.5em 0 1em; }\n"
         "th, td { border: 1px solid #888; padding: 2px 4px; text-align: right; }\n"
         "th { background: #eee; font-size: 7pt; }\n"
         "td.t, th.t { text-align: left; }\n"
         ".meta td { border: none; text-align: left; }\n"
         ".mismatch, .failed { color: #b00; font-weight: bold; }\n"
         "s { color: #777; }\n"
         "</style></head><body>\n<h1>ZEL commissioning report</h1>\n<table class=\"meta\">\n";
    // Escapes both parts, so callers pass plain text; text escaped beforehand would show its
    // entities.
    const auto metaRow = [&](const QString& k, const QString& v) {
        h += "<tr><td>" + Esc(k) + "</td><td>" + Esc(v) + "</td></tr>\n";
    };
    metaRow("Tool", "zelctl " + meta.toolVersion);
    metaRow("Created (UTC)", meta.createdAt);
    metaRow("Operator", meta.operatorName);
    metaRow("Connection", meta.connections.join(", "));
    if (!meta.profileSha256.isEmpty()) {
        metaRow("Profile", meta.profilePath + (meta.dryRun ? " (dry run)" : ""));
        metaRow("Profile SHA-256", meta.profileSha256);
    }
    const auto answering = AnsweringReaders(readers);
    // The answering readers are a subset of all records, so the unsigned subtraction cannot go
    // below zero.
    metaRow("Readers", QString::number(answering.size()) + " answered, " +
                           QString::number(readers.size() - answering.size()) + " absent");
    h += "</table>\n<table>\n<tr><th class=\"t\">Bus</th><th>Reader</th><th class=\"t\">Model</th>"
         "<th class=\"t\">Status</th>";
    for (const ParamSpec& s : kParamSpecs)
        h += "<th>" + Esc(QString(s.name).replace('_', "_<wbr>")) + "</th>";
    h += "</tr>\n";
    for (const ReaderRecord* r : answering) {
        QString status = Q(r->status);
        if (!r->verification.empty())
            status += " / " + Q(r->verification);
        if (!r->error.empty())
            status += ": " + Q(r->error);
        // The status serves as cell text and also as style class: "mismatch" and "failed" match
        // the red rule in the style sheet, so renaming a status means changing that rule too.
        // Reader numbers are padded to three digits, 7 to 007.
        h += "<tr><td class=\"t\">" + Esc(Q(r->bus)) + "</td><td>" +
             QStringLiteral("%1").arg(r->reader, 3, 10, QChar('0')) + "</td><td class=\"t\">" +
             Esc(Q(r->model)) + "</td><td class=\"t " + Esc(Q(r->status)) + "\">" + Esc(status) +
             "</td>";
        for (const ParamSpec& s : kParamSpecs)
            h += "<td>" + SettingCell(*r, s) + "</td>";
        h += "</tr>\n";
    }
    h += "</table>\n";
    if (!meta.profileSha256.isEmpty())
        h += "<p>Changed settings show the new value in bold over the old one struck out.</p>\n";
    h += "</body></html>\n";
    return h.toUtf8();
}

// Only the part after the last dot counts, in any letter case: "line.2.HTM" gives "html".
QString ReportFormatOf(const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == "json" || ext == "csv" || ext == "html" || ext == "pdf")
        return ext;
    if (ext == "htm")
        return "html";
    return {};
}

QString WriteReport(const QString& path, const ReportMeta& meta,
                    const std::vector<ReaderRecord>& readers) {
    const QString format = ReportFormatOf(path);
    if (format == "json")
        return SaveFile(path, QJsonDocument(ReportJson(meta, readers)).toJson());
    if (format == "csv")
        return SaveFile(path, ReportCsv(meta, readers));
    if (format == "html")
        return SaveFile(path, ReportHtml(meta, readers));
    if (format == "pdf")
        return WriteReportPdf(path, meta, readers);
    // Reached when ReportFormatOf returned nothing; no file has been touched by then.
    return path + ": the extension names no report format (.json, .csv, .html, .pdf)";
}

} // namespace zel::commission
