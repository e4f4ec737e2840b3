/*
 * Chooses the report's format from the path, then builds the JSON, CSV or HTML text and hands it
 * to SaveFile, or leaves the PDF to WriteReportPdf; either way the callee's error text is passed
 * back unchanged.
 */
#include "reports/paint/ReportFile.h"

#include "files/SaveFile.h"
#include "reports/ReportFormats.h"

#include <QJsonDocument>

namespace zel::commission {

QString WriteReport(const QString& path, const ReportMeta& meta,
                    const std::vector<ReaderRecord>& readers) {
    const auto format = ReportFormatOf(path);
    // An unknown extension ends here, before anything is rendered.
    if (!format)
        return path + ": the extension names no report format (.json, .csv, .html, .pdf)";
    switch (*format) {
    case ReportFormat::Json:
        return SaveFile(path, QJsonDocument(ReportJson(meta, readers)).toJson());
    case ReportFormat::Csv:
        return SaveFile(path, ReportCsv(meta, readers));
    case ReportFormat::Html:
        return SaveFile(path, ReportHtml(meta, readers));
    case ReportFormat::Pdf:
        return WriteReportPdf(path, meta, readers);
    }
    return {};
}

} // namespace zel::commission
