#include "reports/paint/ReportFile.h"

#include "files/SaveFile.h"
#include "reports/ReportFormats.h"

#include <QJsonDocument>

namespace zel::commission {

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
    return path + ": the extension names no report format (.json, .csv, .html, .pdf)";
}

} // namespace zel::commission
