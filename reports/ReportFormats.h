#pragma once
// A report in each format a person or a program reads; the PDF is painted (reports/paint).

#include "reports/Report.h"

#include <QByteArray>
#include <QJsonObject>

#include <vector>

namespace zel::commission {

QJsonObject ReportJson(const ReportMeta& meta, const std::vector<ReaderRecord>& readers);
QByteArray ReportCsv(const ReportMeta& meta, const std::vector<ReaderRecord>& readers);
QByteArray ReportHtml(const ReportMeta& meta, const std::vector<ReaderRecord>& readers);

} // namespace zel::commission
