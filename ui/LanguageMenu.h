#pragma once
// The window's Language choice: the system's, or one of the translated languages; kept in the
// settings and taken at the next start (the window's texts are made once, when it is built).

#include <QString>

class QMenu;
class QWidget;

namespace zel {

// A Language submenu at the end of the log's menu of `window`; `current` is the language the
// window runs in. Returns the submenu (null when the window has no log menu).
QMenu* InstallLanguageMenu(QWidget* window, const QString& settingsFile, const QString& current);

} // namespace zel
