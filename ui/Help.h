#pragma once
// Help where a person looks for it: F1 opens the installer's guide, and the log's menu has the
// guide and an About box with the version.

#include <QString>
#include <QStringList>

class QWidget;

namespace zel {

// The guide in `language` (installer-guide.<language>.md) from the first of `dirs` that has
// it, else the English one (installer-guide.md) from the first that has that; empty: none.
QString GuideFile(const QString& language, const QStringList& dirs);
// Where the package puts the guide, beside the program's own prefix; then the source tree's.
QStringList GuideDirs();
// F1 and the log's menu entries on the main window; `language` is the window's.
void InstallHelp(QWidget* window, const QString& language);

} // namespace zel
