#pragma once
// zelctl's command line, parsed in two passes: the first finds the command, the second parses
// with that command's options. Everything is checked here, before any bus is opened.

#include "cli/CliOptions.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zel::cli {

// What the command line asks for: run, or print a text and leave with a code.
struct ParseResult {
    std::optional<CliOptions> options;
    QString text;     // help or version (stdout) or the usage error (stderr)
    int exitCode = 0; // when there are no options
};

// Everything is checked before a bus is opened: values, the outputs' places, the same bus or
// setting given twice, and that apply can ask (a terminal) or need not (--yes, --dry-run).
ParseResult ParseCommandLine(const QStringList& arguments, bool stdoutIsTerminal,
                             bool stdinIsTerminal);

} // namespace zel::cli
