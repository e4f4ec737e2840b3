#pragma once
// Text from outside (a file, a reader, a bus name, the user) shown as text: the one place that
// neutralises control characters for a terminal or the window and formula starts for a
// spreadsheet. Pure functions.

#include <QString>

namespace zel {

// For a terminal: every control character (C0, DEL and C1) written as \xHH, so that no escape
// sequence, carriage return or line break in the text reaches the terminal.
QString TerminalText(const QString& text);
// For the window: control characters as the visible symbols of the Control Pictures block
// (U+2400...), C1 as \xHH, so that a label or a log line shows what is there.
QString VisibleText(const QString& text);
// One CSV field, safe to open in a spreadsheet: a cell beginning with =, +, -, @, tab or
// carriage return gets a leading apostrophe unless it is a number; control characters other
// than tab and line feed as \xHH; quoted as RFC 4180 does when it holds a comma, a quote or a
// line break.
QString CsvField(const QString& text);

} // namespace zel
