// write: settings of one reader changed, recorded first, verified.
#include "cli/CommandArgs.h"
#include "cli/CommandOptions.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"

namespace zel::cli {

using namespace commission;

// --set, each setting once: the same value again is harmless, another value a contradiction.
void ParseWrite(const CommandArgs& p, CliOptions& o) {
    for (const QString& s : p.values(kSet)) {
        QString error;
        // o.advanced must already be set here: ReadCommand runs ReadShared before it calls a
        // command's parse hook, so --advanced counts wherever it stands on the line.
        const auto change = ParseAssignment(s, o.advanced, error);
        if (!change)
            throw UsageError{error};
        // Entries match by setting, not by the text typed. SECURITY_LEVEL=7 given twice leaves one
        // entry; =7 followed by =8 finds the first entry, sees another value and throws.
        const auto same = std::find_if(o.sets.begin(), o.sets.end(),
                                       [&](const auto& c) { return c.param == change->param; });
        if (same == o.sets.end())
            o.sets.push_back(*change);
        else if (same->value != change->value)
            throw UsageError{QStringLiteral("%1 given twice with different values (%2 and %3)")
                                 .arg(change->param->name)
                                 .arg(same->value)
                                 .arg(change->value)};
    }
    // Checked after the loop, which does not run at all when no --set was given.
    if (o.sets.empty())
        throw UsageError{"write: give at least one --set NAME=VALUE"};
}

int RunWrite(const CliOptions& o, Console& console) {
    SiteRun run(o, console);
    run.SetPresent(PresentChange);
    // front() needs a non-empty list; ReadReaders stores exactly one number for ReaderArg::One.
    const WriteRequest request{o.addresses.front(), o.sets, o.model};
    // A false result leaves with the code made from Refused(), before any row is printed here. The
    // bus label is read inside the callback, from the run's own engine, and the first one is taken
    // because the write addresses one reader.
    if (!run.Run(
            [&](SiteEngine& e) { return e.Write(request, run.Engine().Buses().Labels().front()); }))
        return ToInt(run.Refused());
    PrintRows(o, console, ChangeColumns(), run.Rows(), "readers");
    return ToInt(run.Exit());
}

const HelpPage kWriteHelp{
    QT_TRANSLATE_NOOP("HelpText", "change settings of a reader by name, verified"),
    "zelctl write -p PORT -a N --set NAME=VALUE... [--advanced]",
    R"(    Read-modify-write: reads the reader's block, changes only the named settings, writes
    it, reads it back and compares all 64 bytes. Unknown names and values outside a setting's
    range (as the window's label states it, e.g. SECURITY_LEVEL (1 - 9); COMM_SPEED and the
    Wiegand words take 0 - 65535) are refused before anything is sent. The five advanced
    settings (USING_RELAY, COMM_SPEED, WIEGAND_FORMAT, WIEGAND_SITE_CODE, USING_CHECKSUM)
    need --advanced.
)",
    R"(    zelctl write -p COM1 -a 3 --set SECURITY_LEVEL=7 --set VERIFY_QUALITY=40
    zelctl write -p COM1 -a 3 --advanced --set WIEGAND_FORMAT=26
)"};

} // namespace zel::cli
