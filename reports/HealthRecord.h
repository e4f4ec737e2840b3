#pragma once
// A health check's results as records, made once for every face: the JSON objects per reader
// and per bus (zelctl health and the report's "Bus quality" section), the table's columns and
// cells (the report's HTML and PDF), the extra columns of the report's CSV.

#include "reader/health/BusHealth.h"
#include "reports/BusMap.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace zel::commission {

// {bus, reader, sent, answered, lost_pct, lost_margin_pct {low, high}, bad_checksum, garbled,
// late, rtt_ms {median, p95, max} (null when nothing answered), verdict, advice}
QJsonObject ReaderHealthJson(const QString& bus, const ReaderHealth& r);
// {bus, verdict, advice}: the bus's findings in one text, the weightiest first.
QJsonObject BusHealthJson(const BusHealth& h);
// For each bus its readers' objects, then its own.
QJsonArray HealthJson(const std::vector<BusHealth>& buses);

// The table per reader: Reader, Sent, Answered, Lost, Bad checksums, Late, RTT median, p95,
// max, Verdict, Advice (times in ms; empty when nothing answered).
QStringList HealthColumns();
QStringList HealthCells(const ReaderHealth& r);
// "marginal: 17–20 lose 8–12 %, …; …"
QString BusVerdictText(const BusHealth& h);

// The bus's readers coloured by their verdicts; numbers the check did not ask take their state
// from `status` (absent, not probed), a reader it did not check counts as not probed.
BusMap LinkQualityMap(const BusHealth& h, const BusMap& status = {});
MapState LinkStateOf(Verdict verdict);

// The report's "Bus quality" section: a table and the verdicts of each bus.
QString BusQualityHtml(const std::vector<BusHealth>& buses);
// Columns the report's CSV adds to each reader's row, and their values (empty when the check
// did not include the reader).
QStringList BusQualityCsvColumns();
QStringList BusQualityCsvFields(const std::vector<BusHealth>& buses, const QString& bus,
                                int reader);

} // namespace zel::commission
