#pragma once
// What the window remembers between runs: the connection entry, the TCP text, the search range
// and where it stood. A missing, unreadable or corrupt file, or a value out of its range, gives
// the default for that value; reading never fails.

#include <QPoint>
#include <QString>

#include <optional>

namespace zel {

struct WindowState {
    int connection = 0; // cbxComm item
    QString tcpText;
    int searchStart = 1;
    int searchEnd = 1;
    std::optional<QPoint> position; // none: centred
};

// `defaults` fills in whatever the file does not hold as a valid value.
WindowState LoadWindowState(const QString& file, const WindowState& defaults);
// True when the file was written.
bool SaveWindowState(const QString& file, const WindowState& state);

} // namespace zel
