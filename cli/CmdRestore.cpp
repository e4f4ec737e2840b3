// restore: readers brought back to what a backup holds, verified.
#include "cli/CommandArgs.h"
#include "cli/CommandOptions.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/RestoreRun.h"
#include "files/BackupFile.h"

#include <QFileInfo>

namespace zel::cli {

using namespace commission;

// --settings-only, and --from N --to M: one backed-up reader onto another, on one bus.
void ParseRestore(const CommandArgs& p, CliOptions& o) {
    o.settingsOnly = p.isSet(kSettingsOnly);
    // The two flags differ only when exactly one of them was given.
    if (p.isSet(kRestoreFrom) != p.isSet(kRestoreTo))
        throw UsageError{"restore: --from and --to go together"};
    // With neither flag, `from` and `to` keep the values they had. RunRestore takes `from` above 0
    // as the sign that a pair was given, which works because the lowest number accepted is 1.
    if (!p.isSet(kRestoreFrom))
        return;
    o.from = ToInt(p.value(kRestoreFrom), 1, 255, "--from");
    o.to = ToInt(p.value(kRestoreTo), 1, 255, "--to");
    // The pair already names both readers, so an address list beside it would be a second,
    // competing selection.
    if (p.isSet(kRestoreAddress))
        throw UsageError{"restore: --from and --to name the readers; give no -a"};
    // Needs the ports to be parsed already. No port at all is accepted, since the count is only
    // refused above one.
    if (o.ports.size() > 1)
        throw UsageError{"restore: --from and --to work on one bus; give at most one -p"};
}

int RunRestore(const CliOptions& o, Console& console) {
    QString error;
    // The file is loaded before the SiteRun is made, so an unreadable backup ends the command with
    // its own exit code before any run starts.
    auto backup = LoadBackup(o.file, error);
    if (!backup) {
        console.Error("invalid backup: " + error);
        return ToInt(ExitCode::InvalidBackup);
    }
    RestoreRequest request;
    // The backup is moved into the request; `backup` must not be used after this line.
    request.backup = std::move(*backup);
    // The source is kept as an absolute path, so it still names the file when read from another
    // working directory.
    request.source = QFileInfo(o.file).absoluteFilePath();
    request.selection = {o.ports, o.addresses, o.from, o.to};
    // A reader pair forces settings only: --from 7 --to 12 gives true here even without
    // --settings-only, so reader 12 does not get reader 7's whole block.
    request.choice = {o.advanced, o.settingsOnly || o.from > 0, o.model, o.timeoutMs};
    request.dryRun = o.dryRun;
    SiteRun run(o, console);
    run.SetPresent(PresentRestore);
    if (!run.Run([&](SiteEngine& e) { return e.Restore(request); })) {
        // The engine said what it refused; a file it will not write from is an invalid backup.
        return ToInt(run.Refusal().kind == RefusalKind::InvalidFile ? ExitCode::InvalidBackup
                                                                    : run.Refused());
    }
    // Gets the same choice the engine worked with, so `request` has to stay intact until here; the
    // engine call only borrows it through the lambda.
    return FinishRestore(run, o, console, o.file, request.choice);
}

const HelpPage kRestoreHelp{
    QT_TRANSLATE_NOOP("HelpText", "bring readers back to what a backup holds, verified"),
    "zelctl restore FILE [-p PORT...] [-a LIST] [--dry-run] [--yes] [--advanced]\n"
    "    [--settings-only] [--from N --to M]",
    R"(    For each reader of the backup (or of -a LIST): probes it, reads it, shows what differs
    from the backup (settings by name, and other bytes by offset), writes the backed-up block
    whole, reads it back and verifies all 64 bytes. Statuses and exit codes as apply:
    written, unchanged, mismatch (exit 3), failed, absent, not done (with --dry-run:
    differs). It asks before writing on a terminal unless --yes; off a terminal it needs
    --yes (exit 2). Without -p the buses are the backup's own; -p names one of them (one -p
    for a backup of one bus stands for that bus wherever its converter is now). The advanced
    settings are restored only with --advanced; else they stay as the reader holds them and
    a note names those that differ. A reader of another layout type is not overwritten
    whole. A backup file that is cut short, of a newer schema version, names a reader twice,
    holds a block that is not 128 hex digits or settings that disagree with its block is
    refused (exit 8) naming the key.
    --settings-only       for a replaced reader: write only the nineteen settings by name;
                          the reader's own other words (which may be its hardware's) stay
    --from N --to M       reader N's backed-up settings onto reader M (settings only)
)",
    R"(    zelctl restore depot4.json --dry-run
    zelctl restore depot4.json -p COM1 -a 7 --settings-only --yes
    zelctl restore depot4.json --from 7 --to 12
)"};

} // namespace zel::cli
