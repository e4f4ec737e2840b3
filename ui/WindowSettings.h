#pragma once
// What the window remembers between runs: the connection entry, the TCP text, the search range
// and where it stood. A missing, unreadable or corrupt file, or a value out of its range, gives
// the default for that value; reading never fails.

#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>

namespace zel {

struct WindowState {
    int connection = 0; // cbxComm item
    QString tcpText;
    int searchStart = 1;
    int searchEnd = 1;
    std::optional<QPoint> position; // none: centred
};

// What the site view remembers: its buses, the profile file, the site and the operator.
// The site plans the site view offers under Recent sites.
inline constexpr int kMaxRecentPlans = 8;

struct SavedSite {
    QStringList buses;
    QString profile;
    QString site;
    QString operatorName;
    QStringList recentPlans; // the site plans opened or saved, newest first
};

// `defaults` fills in whatever the file does not hold as a valid value.
WindowState LoadWindowState(const QString& file, const WindowState& defaults);
// Whether the file holds anything the window left there: false on the first start.
bool HasWindowState(const QString& file);
// True when the file was written.
bool SaveWindowState(const QString& file, const WindowState& state);
// Nothing remembered gives an empty state; texts too long to be typed are dropped.
SavedSite LoadSiteState(const QString& file);
bool SaveSiteState(const QString& file, const SavedSite& state);
// The language chosen in the window ("de"); empty: follow the system's locale. A value that
// names no language we have reads as empty.
QString LoadLanguage(const QString& file);
bool SaveLanguage(const QString& file, const QString& language);

} // namespace zel
