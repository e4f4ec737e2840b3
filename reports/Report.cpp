/*
 * Small helpers that the report's writers share: texts for a line that sends bytes but no reply,
 * timestamps in UTC and local form, the filter for the rows to show and the format a path asks
 * for. They keep no state between calls. A time from LocalNow carries its own offset, which
 * LocalText then prints.
 */
#include "reports/Report.h"

#include "files/SaveFile.h"
#include "helpers/SafeText.h"
#include "ports/PortSpec.h"
#include "ports/TcpCheck.h"
#include "reader/AddressList.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdlib>

namespace zel::commission {

// `check` is joined on outside the arg() calls, so a % in it is never taken for a placeholder.
QString NoReplyText(const NoReply& noReply, const QString& check) {
    return "bytes arrived that are no reply: the line's speed or format is probably not 9600 "
           "8N2; " +
           check +
           QStringLiteral(" (%1 bytes in the turns of %2)")
               .arg(noReply.bytes)
               .arg(RangesText(noReply.turns));
}

QString TelnetText(const QString& bus) {
    // The converter's address as rfc2217:// takes it, however the bus was typed (host,port,
    // tcp://host:port, [::1]:port).
    QString ignored;
    const auto port = ParsePort(bus.trimmed(), ignored);
    if (!port || !IsNetwork(*port))
        return SpeaksRfc2217Text(bus);
    // An IPv6 host needs its brackets back, or its colons would run into the port's: ::1 and 4001
    // give [::1]:4001.
    const QString host = port->host.contains(u':') ? "[" + port->host + "]" : port->host;
    return SpeaksRfc2217Text(host + ":" + QString::number(port->tcpPort));
}

const char* BusReachName(BusReach reach) {
    return reach == BusReach::Reached ? "reached" : "unreachable";
}

QDateTime LocalNow() {
    const QDateTime now = QDateTime::currentDateTime();
    // Fixes the offset in the value itself, so later formatting does not depend on the machine's
    // time zone.
    return now.toOffsetFromUtc(now.offsetFromUtc());
}

QString UtcText(const QDateTime& t) {
    return t.toUTC().toString(Qt::ISODate);
}

QString LocalText(const QDateTime& t) {
    // The sign is set apart and the rest worked out on the absolute value: -12600 s is 210
    // minutes, so 3 and 30, printed as -03:30.
    const int offset = t.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           QStringLiteral("%1%2:%3")
               .arg(offset < 0 ? '-' : '+')
               .arg(minutes / 60, 2, 10, QChar('0'))
               .arg(minutes % 60, 2, 10, QChar('0'));
}

// RFC 4180: fields with a comma, quote or line break are quoted, quotes doubled.
std::vector<const ReaderRecord*> AnsweringReaders(const std::vector<ReaderRecord>& readers) {
    // The pointers lead into `readers`, which must outlive the result unchanged.
    std::vector<const ReaderRecord*> out;
    for (const ReaderRecord& r : readers)
        if (r.status != ReaderStatus::Absent)
            out.push_back(&r);
    return out;
}

std::optional<ReportFormat> ReportFormatOf(const QString& path) {
    static const struct {
        const char* extension;
        ReportFormat format;
    } kExtensions[] = {{"json", ReportFormat::Json},
                       {"csv", ReportFormat::Csv},
                       {"html", ReportFormat::Html},
                       {"htm", ReportFormat::Html},
                       {"pdf", ReportFormat::Pdf}};
    // Only what follows the last dot counts, in lower case: site.v2.PDF gives pdf.
    const QString ext = QFileInfo(path).suffix().toLower();
    for (const auto& e : kExtensions)
        if (ext == QLatin1String(e.extension))
            return e.format;
    return std::nullopt;
}

} // namespace zel::commission
