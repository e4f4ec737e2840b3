#pragma once
// The man-page-like texts of `zelctl --help` and `zelctl COMMAND --help`, from the pages of the
// command table.

#include <QString>
#include <QStringList>

namespace zel::cli {

struct CommandEntry;

// The whole help of a command (nullptr for zelctl itself); `options` is the option list the
// parser built for it.
QString HelpText(const CommandEntry* command, const QString& options);
// Every command zelctl knows, in the order of the table and of zelctl's own page.
QStringList Commands();

} // namespace zel::cli
