#pragma once
// Traffic events in words: the lines of `zelctl monitor` and -vv, the window's monitor and its
// CSV, all from the same few functions.

#include "protocol/TrafficEvent.h"

#include <QJsonObject>
#include <QString>

namespace zel::commission {

// "PingT", "Ping", "ReadParams", "WriteParams", "SetReaderNo", "AutoExposure"; else the code
// in hex ("0x3C").
QString CommandName(uint8_t command);
// What the monitor's command column shows: the command's name, or "stray" for stray bytes.
QString CommandText(const TrafficEvent& e);
// "ok", "bad checksum", "bad length", "too short", or "stray".
QString VerdictText(const TrafficEvent& e);
// "sent" or "received".
QString DirectionText(const TrafficEvent& e);
// "A3 A4 00 01 ..."
QString HexText(const Bytes& bytes);

// One aligned line: time in ms, arrow, reader, command, length, verdict, bytes. `bus` is put
// first when given.
QString TrafficLine(const TrafficEvent& e, double ms, const QString& bus = {});
// Only the arrow and the bytes.
QString TrafficHexLine(const TrafficEvent& e, const QString& bus = {});
// The same fields by name, with the wall time in ISO 8601.
QJsonObject TrafficJson(const TrafficEvent& e, double ms, const QString& bus = {});

} // namespace zel::commission
