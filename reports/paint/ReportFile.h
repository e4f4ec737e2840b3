#pragma once
// A report written to a file in the format its extension names. The PDF is drawn with Qt Gui, so
// this is a library of its own: only what writes reports links it.

#include "reports/Report.h"

namespace zel::commission {

// Needs the GUI application object (fonts); zelctl makes one, offscreen, for PDF output.
QString WriteReportPdf(const QString& path, const ReportMeta& meta,
                       const std::vector<ReaderRecord>& readers);

// Empty on success, else why. Written atomically.
QString WriteReport(const QString& path, const ReportMeta& meta,
                    const std::vector<ReaderRecord>& readers);

} // namespace zel::commission
