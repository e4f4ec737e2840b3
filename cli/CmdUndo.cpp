// undo: the last operation that wrote readers taken back, from the journal.
#include "cli/CommandArgs.h"
#include "cli/CommandOptions.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/RestoreRun.h"

namespace zel::cli {

using namespace commission;

// --settings-only, and --to ID: a journal entry's number.
void ParseUndo(const CommandArgs& p, CliOptions& o) {
    o.settingsOnly = p.isSet(kUndoSettingsOnly);
    // Without --to, `undoTo` keeps the value it had, and RunUndo passes that on unchanged.
    if (p.isSet(kUndoTo)) {
        bool ok = false;
        o.undoTo = p.value(kUndoTo).toLongLong(&ok);
        // Two cases are caught: "abc" or a number too large leaves `ok` false, while "0" and "-4"
        // convert well but are below the first accepted entry number, 1.
        if (!ok || o.undoTo < 1)
            throw UsageError{"--to: expected a journal entry's number (zelctl history), got '" +
                             p.value(kUndoTo) + "'"};
    }
}

int RunUndo(const CliOptions& o, Console& console) {
    // The request names no reader, bus or file: what is written back comes from the journal, and
    // the options only limit or shape it.
    UndoRequest request;
    request.to = o.undoTo;
    request.dryRun = o.dryRun;
    request.settingsOnly = o.settingsOnly;
    request.model = o.model;
    request.probeMs = o.timeoutMs;
    SiteRun run(o, console);
    // Undo shows its events through the same presenter as restore, so both commands report a
    // reader in the same way.
    run.SetPresent(PresentRestore);
    // A refused undo returns here and does not reach the closing steps it shares with restore.
    if (!run.Run([&](SiteEngine& e) { return e.Undo(request); }))
        return ToInt(run.Refused());
    // The choice is built in the order advanced, settings only, model, probe time. Advanced is
    // fixed to false, as ParseUndo reads no such flag. Restore passes its backup file where undo
    // has none to name.
    return FinishRestore(run, o, console, QString(), {false, o.settingsOnly, o.model, o.timeoutMs});
}

const HelpPage kUndoHelp{
    QT_TRANSLATE_NOOP("HelpText", "take back the last operation that wrote readers"),
    "zelctl undo [--dry-run] [--yes] [--to ID] [--settings-only]",
    R"(    Takes back the newest operation of the journal (see history) that wrote readers and is
    not undone yet, whichever face ran it (zelctl or the window): apply, restore, write,
    exposure --save, or a renumbering (renumber, assign; the reader gets its old number
    back). Every bus it touched is worked; each reader gets the block it held before (see
    restore for what is shown, asked and verified). Run again, undo goes back one more
    operation; --to ID goes back over every operation from entry ID on, newest first. The
    undo is itself an entry of the journal. A reader whose own words (those no setting names)
    differ from the recorded block is not the reader recorded: it is not written ("reader 3
    is not the reader backed up as 3"), unless --settings-only, which writes only the
    nineteen settings. Once every reader is back the operation counts as undone, also when
    every reader was found as it was before already (nothing is written then, and the next
    undo goes back further); a reader not reached leaves it to be undone again (exit 1) and
    --to stops there. With nothing left to undo it says so (exit 2).
)",
    R"(    zelctl undo --dry-run
    zelctl undo --yes
    zelctl undo --to 12 --yes
)"};

} // namespace zel::cli
