#pragma once
// The commissioning report: who ran what, when, over which buses, and per reader its number,
// model and every setting (before and after when a profile was applied). JSON is the canonical
// record; CSV, HTML and PDF are views of it. The file's extension picks the format.

#include "commission/Settings.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace zel::commission {

inline constexpr const char* kReportFormat = "zel-report";
inline constexpr int kReportSchemaVersion = 1;

struct ReaderRecord {
    std::string bus;
    int reader = 0;
    std::string model; // empty when absent
    double rttMs = 0;
    std::string status;          // read, unchanged, written, mismatch, failed, absent, differs
    std::optional<Block> before; // apply: as read before any write
    std::optional<Block> after;  // as the reader holds it now (read, or read back)
    std::string verification;    // apply: verified, mismatch, not needed, not done
    std::string error;
};

struct ReportMeta {
    QString toolVersion;
    QString createdAt;
    QString operatorName;
    QString command; // report or apply
    QStringList connections;
    QString profilePath, profileSha256; // when a profile was applied
    bool dryRun = false;
};

QJsonObject ReportJson(const ReportMeta& meta, const std::vector<ReaderRecord>& readers);
QByteArray ReportCsv(const ReportMeta& meta, const std::vector<ReaderRecord>& readers);
QByteArray ReportHtml(const ReportMeta& meta, const std::vector<ReaderRecord>& readers);
// Needs the GUI application object (fonts); zelctl makes one, offscreen, for PDF output.
QString WriteReportPdf(const QString& path, const ReportMeta& meta,
                       const std::vector<ReaderRecord>& readers);

// The format named by the path's extension: json, csv, html or pdf; empty when none fits.
QString ReportFormatOf(const QString& path);
// Empty on success, else why. Written atomically.
QString WriteReport(const QString& path, const ReportMeta& meta,
                    const std::vector<ReaderRecord>& readers);

// Rows a report shows: every reader that answered.
// One CSV field as RFC 4180 writes it: quoted, quotes doubled, when it holds a comma, a quote
// or a line break.
QString CsvField(const QString& s);

std::vector<const ReaderRecord*> AnsweringReaders(const std::vector<ReaderRecord>& readers);

} // namespace zel::commission
