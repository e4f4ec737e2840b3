/*
 * Keeps the window's state, the site view's state and the chosen language in an INI file whose
 * path the caller gives. Every call opens its own QSettings on that path, so nothing is cached
 * here between calls. Loaders check the status first and then each value by itself, so one bad
 * entry costs only that entry. Savers write their own keys, sync and return the resulting status;
 * keys of the other groups stay as they were.
 */
#include "ui/WindowSettings.h"

#include "helpers/Language.h"

#include <QSettings>

namespace zel {

namespace {

constexpr int kConnectionItems = 3; // COM1, COM2, TCP/IP (TCP)
constexpr int kMinReader = 1;
constexpr int kMaxReader = 255;
constexpr int kMaxTextLength = 1024;

// These keys are the file's format: after a rename, values already saved under the old key read as
// missing.
const QString kConnection = QStringLiteral("window/connection");
const QString kTcpText = QStringLiteral("window/tcp");
const QString kSearchStart = QStringLiteral("window/searchStart");
const QString kSearchEnd = QStringLiteral("window/searchEnd");
const QString kPosition = QStringLiteral("window/position");

const QString kSiteBuses = QStringLiteral("site/buses");
const QString kSiteProfile = QStringLiteral("site/profile");
const QString kSiteName = QStringLiteral("site/site");
const QString kSiteOperator = QStringLiteral("site/operator");
constexpr int kMaxSiteBuses = 64;
const QString kSiteRecentPlans = QStringLiteral("site/recentPlans");

const QString kLanguage = QStringLiteral("window/language");

// The type is tested before the text is taken because an INI value with unquoted commas reads back
// as a string list. A missing key, a list and a text over 1024 characters all give an empty
// string.
QString TextIn(const QSettings& s, const QString& key) {
    const QVariant v = s.value(key);
    return v.typeId() == QMetaType::QString && v.toString().size() <= kMaxTextLength ? v.toString()
                                                                                     : QString();
}

// Goes through text because INI numbers read back as strings. A value out of range is replaced,
// not clamped: 300 for a reader number gives the fallback, not 255.
int IntIn(const QSettings& s, const QString& key, int low, int high, int fallback) {
    bool ok = false;
    const int v = s.value(key).toString().toInt(&ok);
    return ok && v >= low && v <= high ? v : fallback;
}

} // namespace

WindowState LoadWindowState(const QString& file, const WindowState& defaults) {
    const QSettings s(file, QSettings::IniFormat);
    if (s.status() != QSettings::NoError)
        return defaults;
    WindowState w = defaults;
    w.connection = IntIn(s, kConnection, 0, kConnectionItems - 1, defaults.connection);
    // TextIn would turn a missing text into an empty one; tested here, a missing, empty or
    // overlong text leaves the default in place.
    const QVariant tcp = s.value(kTcpText);
    if (tcp.typeId() == QMetaType::QString && !tcp.toString().isEmpty() &&
        tcp.toString().size() <= kMaxTextLength)
        w.tcpText = tcp.toString();
    // Each end is checked alone, so a start of 9 with an end of 3 is loaded as it stands.
    w.searchStart = IntIn(s, kSearchStart, kMinReader, kMaxReader, defaults.searchStart);
    w.searchEnd = IntIn(s, kSearchEnd, kMinReader, kMaxReader, defaults.searchEnd);
    if (const QVariant pos = s.value(kPosition); pos.typeId() == QMetaType::QPoint)
        w.position = pos.toPoint();
    return w;
}

// SaveWindowState always writes the connection key, so it stands for the whole state; a file
// holding just a language or site entries gives false.
bool HasWindowState(const QString& file) {
    const QSettings s(file, QSettings::IniFormat);
    return s.status() == QSettings::NoError && s.contains(kConnection);
}

bool SaveWindowState(const QString& file, const WindowState& state) {
    QSettings s(file, QSettings::IniFormat);
    s.setValue(kConnection, state.connection);
    s.setValue(kTcpText, state.tcpText);
    s.setValue(kSearchStart, state.searchStart);
    s.setValue(kSearchEnd, state.searchEnd);
    // Without the remove, a position from an earlier save would stay in the file and be loaded
    // again.
    if (state.position)
        s.setValue(kPosition, *state.position);
    else
        s.remove(kPosition);
    // Writes now, so that the status returned covers the write itself.
    s.sync();
    return s.status() == QSettings::NoError;
}

SavedSite LoadSiteState(const QString& file) {
    const QSettings s(file, QSettings::IniFormat);
    SavedSite state;
    if (s.status() != QSettings::NoError)
        return state;
    // The list is cut to 64 before the entries are checked, so an empty or overlong entry still
    // uses up a place.
    for (const QString& bus : s.value(kSiteBuses).toStringList().mid(0, kMaxSiteBuses))
        if (!bus.isEmpty() && bus.size() <= kMaxTextLength)
            state.buses << bus;
    state.profile = TextIn(s, kSiteProfile);
    state.site = TextIn(s, kSiteName);
    state.operatorName = TextIn(s, kSiteOperator);
    for (const QString& plan : s.value(kSiteRecentPlans).toStringList().mid(0, kMaxRecentPlans))
        if (!plan.isEmpty() && plan.size() <= kMaxTextLength)
            state.recentPlans << plan;
    return state;
}

bool SaveSiteState(const QString& file, const SavedSite& state) {
    QSettings s(file, QSettings::IniFormat);
    s.setValue(kSiteBuses, state.buses);
    s.setValue(kSiteProfile, state.profile);
    s.setValue(kSiteName, state.site);
    s.setValue(kSiteOperator, state.operatorName);
    // Cutting from the front keeps the newest plans, given the list's newest-first order.
    s.setValue(kSiteRecentPlans, state.recentPlans.mid(0, kMaxRecentPlans));
    s.sync();
    return s.status() == QSettings::NoError;
}

QString LoadLanguage(const QString& file) {
    const QSettings s(file, QSettings::IniFormat);
    return s.status() == QSettings::NoError ? LanguageOf(TextIn(s, kLanguage)) : QString();
}

bool SaveLanguage(const QString& file, const QString& language) {
    QSettings s(file, QSettings::IniFormat);
    // A language that LanguageOf does not know clears the entry, so the next load gives an empty
    // string.
    if (LanguageOf(language).isEmpty())
        s.remove(kLanguage);
    else
        s.setValue(kLanguage, LanguageOf(language));
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace zel
