#pragma once
// The man-page-like texts of `zelctl --help` and `zelctl COMMAND --help`.

#include <QString>
#include <QStringList>

namespace zel::cli {

// The whole help of a command ("" for zelctl itself); `options` is the option list the parser
// built for it.
QString HelpText(const QString& command, const QString& options);
// One line per known command, as typed after zelctl.
bool IsCommand(const QString& command);
// Every command zelctl knows, in the order of its help.
QStringList Commands();

} // namespace zel::cli
