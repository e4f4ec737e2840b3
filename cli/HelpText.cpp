#include "cli/HelpText.h"

#include "cli/ExitCode.h"
#include "protocol/ReaderCommands.h"
#include "reader/AddressList.h"
#include "reader/ReaderSession.h"
#include "reader/ScanPacer.h"

#include <QMap>

namespace zel::cli {

namespace {

struct Page {
    const char* name;
    const char* summary;
    const char* synopsis;
    const char* description;
    const char* examples;
};

// Built from the codes themselves, so the page cannot drift from what zelctl returns.
QString ExitStatusText() {
    const auto row = [](ExitCode code, const char* text) {
        return QStringLiteral("    %1").arg(ToInt(code), -4) + text + "\n";
    };
    return "EXIT STATUS\n" + row(ExitCode::Ok, "all done") +
           row(ExitCode::SomeFailed,
               "some readers failed (no reply, a refused reply or write), or a file could not be\n"
               "        written (a report, a profile, the capture)") +
           row(ExitCode::Usage,
               "usage error: unknown option or setting, value out of range, bad list") +
           row(ExitCode::Mismatch,
               "verification mismatch: a reader read back other values than were written") +
           row(ExitCode::NoReader, "no reader answered") +
           row(ExitCode::PortUnreachable, "port missing or unreachable") +
           row(ExitCode::PermissionDenied, "permission denied on the port") +
           row(ExitCode::PortBusy, "port busy (open in this or another program)") +
           row(ExitCode::InvalidProfile,
               "invalid profile or backup file (the message names the offending key)") +
           row(ExitCode::Interrupted,
               "stopped by Ctrl-C before the work was done (what was found is still printed and a\n"
               "        report asked for is written; for assign and monitor this is the normal "
               "end: 0)") +
           QStringLiteral("    %1 stopped by SIGTERM, %2 by SIGHUP, as with Ctrl-C\n")
               .arg(ToInt(ExitCode::Terminated))
               .arg(ToInt(ExitCode::HungUp));
}

// The figures the pages quote, from the constants the code uses: {probeMs} and so on.
QString Filled(QString text) {
    return text.replace("{probeMs}", QString::number(commission::kProtocolProbeMs))
        .replace("{firstLimitMs}", QString::number(commission::ScanPacer::kFirstLimitMs))
        .replace("{readers}",
                 QStringLiteral("%1-%2").arg(commission::kFirstReader).arg(commission::kLastReader))
        .replace("{exposureS}", QString::number(reader::kAutoExposureMs / 1000))
        .replace("{exit.noReader}", QString::number(ToInt(ExitCode::NoReader)))
        .replace("{exit.unreachable}", QString::number(ToInt(ExitCode::PortUnreachable)))
        .replace("{exit.permission}", QString::number(ToInt(ExitCode::PermissionDenied)))
        .replace("{exit.busy}", QString::number(ToInt(ExitCode::PortBusy)));
}

const char* const kPortText = R"(PORTS
    -p takes COM1, COM2 ... (COMn is the device named by $ZEL_COMn, else the one chosen for
    it in the setup window's Serial ports, else /dev/ttyUSB<n-1> when present, else
    /dev/ttyS<n-1>), a device path (/dev/ttyUSB0, /dev/serial/by-id/...),
    or a TCP address host:port, [v6addr]:port or tcp://host:port (not the window's host,port).
    rfc2217://host:port reaches a serial-to-Ethernet converter over RFC 2217 (Telnet Com Port
    Control) and first sets its serial side to 9600 8N2; a converter that keeps another line
    stops the bus with what it holds (exit {exit.unreachable}). -v shows its answers.
    The serial line is 9600 baud 8N2, as the readers speak; a device that is no terminal
    (/dev/zero) is no serial port. -p may be repeated: every bus then works at the same time
    on its own thread, never two exchanges on one bus, and rows name their bus. The same bus
    twice (tcp:// or not, a symlink and its device) is a usage error; rfc2217:// and plain
    host:port are two buses.
    Reader LISTs are numbers and ranges: 3, 1-10,20,30-40, or all ({readers}).
)";

const Page kPages[] = {
    {"", "commission ZEL fingerprint readers from the command line", "zelctl COMMAND [options]",
     R"(    Commissions ZEL fingerprint readers from the command line: finds them, reads and
    writes their settings, renumbers them, runs their auto exposure, applies one profile to a
    whole site with a read-back check (keeping a backup first, so that undo brings it back),
    and writes a commissioning report. Data goes to
    stdout (--format table|json|jsonl|csv; a table on a terminal, JSON otherwise), progress and
    diagnostics to stderr. Ctrl-C (or SIGTERM, SIGHUP) stops after the current exchange and
    still prints what was found. Everything given is checked before anything is sent: an
    option or setting given twice with different values is refused, and so is a file to
    write (-o, --report, --pcap) whose directory is missing or not writable, or that is the
    profile being read or another output. zelctl COMMAND --help tells more about each
    command.

COMMANDS
    scan        find the readers that answer, with model and round trip
    read        print a reader's nineteen settings
    write       change settings by name (read-modify-write, read back and verify)
    renumber    give a reader a new number and confirm it answers there
    assign      number new readers that all answer at the same number, one by one
    exposure    run a reader's auto exposure; --save keeps brightness and gain
    profile     save a reader's settings to a profile, show one, diff one with a reader
    apply       apply a profile to every reader of a list, verified, with a summary
    report      write a commissioning report (.json, .csv, .html, .pdf)
    backup      keep every reader's whole block in a file; backup list shows those kept
    restore     bring readers back to a backup, verified
    undo        take back the last operation that wrote readers, from the journal
    history     list the journal's operations, newest first
    ports       list the serial ports and whether this user can open them
    doctor      say why a port or address cannot be used, and the fix
    monitor     print every frame that passes on a bus, sending nothing
)",
     R"(    zelctl scan -p COM1
    zelctl scan -p 10.0.0.7:4444 -a 1-40 --timeout 30 --format json
    zelctl profile save -p COM1 -a 1 -o site.json
    zelctl apply site.json -p COM1 -a 1-40 --yes --report site.pdf --operator "A. Fitter"
)"},
    {"scan", "find the readers that answer on one or more buses",
     "zelctl scan -p PORT... [-a LIST] [--model t|std|both] [--timeout MS] [--expect N]",
     R"(    Probes every number of the list (default all) and prints one row per reader that
    answers: bus, number, model and round trip in milliseconds. With --model both (the
    default) a number is probed with 88 first, then 49, as the setup window searches; the
    probe that answered names the model (88: KR300T, 49: KR300/KR500). A number where nobody
    answers costs two probes. Without --timeout each probe waits as long as the bus shows it
    needs: what the line takes for a probe and its reply, and half as long again as the
    slowest reader that answered so far ({firstLimitMs} ms until one has); a reader that answers later
    than that is recognised by its number and probed again with the protocol's {probeMs} ms, so it
    is still found at its own number. --timeout MS sets a fixed limit. --expect N stops once
    N readers are found.
)",
     R"(    zelctl scan -p COM1 -a 1-20
    zelctl scan -p 10.0.0.7:4444 -p 10.0.0.8:4444 --timeout 30 --expect 40
)"},
    {"read", "print the settings of readers",
     "zelctl read -p PORT -a LIST [--raw] [--model t|std|both]",
     R"(    Reads the 64-byte parameter block of each reader in the list and prints its nineteen
    settings by name (the names of the setup window's parameter page), the layout type, and
    with --raw the 64 bytes in hex. A table shows each setting with the range it accepts.
)",
     R"(    zelctl read -p COM1 -a 3
    zelctl read -p COM1 -a 3 --raw --format json
)"},
    {"write", "change settings of a reader by name, verified",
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
)"},
    {"renumber", "give a reader a new number", "zelctl renumber -p PORT -a N --to M",
     R"(    Gives reader N the number M, then probes M to confirm that it answers there. M must
    differ from N.
)",
     R"(    zelctl renumber -p COM1 -a 1 --to 12
)"},
    {"assign", "number new readers one by one as they are connected",
     "zelctl assign -p PORT --from N --numbers LIST",
     R"(    For a new site whose readers all ship with the same number N: waits (polling) for a
    reader answering at N, gives it the next number of the list that nobody answers to yet,
    confirms it, prints it, and waits for the next one; connect the readers one at a time.
    Ends when the list is used up, or with Ctrl-C.
)",
     R"(    zelctl assign -p COM1 --from 1 --numbers 10-40
)"},
    {"exposure", "run a reader's auto exposure", "zelctl exposure -p PORT -a N [--save]",
     R"(    Runs the reader's automatic exposure (up to {exposureS} s) and prints the brightness and gain
    it found. --save writes them into EXP_BRIGHTNESS and EXP_GAIN (read-modify-write,
    verified); a value outside its setting's range is not written (exit 1, naming it).
)",
     R"(    zelctl exposure -p COM1 -a 3 --save
)"},
    {"profile", "save, show and compare profiles of settings",
     "zelctl profile save -p PORT -a N -o FILE [--include-exposure]\n"
     "    zelctl profile show FILE\n"
     "    zelctl profile diff -p PORT -a N FILE",
     R"(    A profile is a JSON file {"format": "zel-profile", "schemaVersion": 1, "createdAt",
    "source": {"reader", "model"}, "parameters": {"SECURITY_LEVEL": 5, ...}} holding settings
    by name (docs/profile.schema.json). A setting it does not name stays as the reader has it;
    it never holds the reader number. An unknown key or setting, a key given twice, a value
    out of range or a newer schema version is refused (exit 8) with a message naming the key;
    only a regular file of at most 1 MiB is read.
    save   reads reader N and writes its settings (atomically) to FILE: a value outside its
           range is left out with a note, so the profile loads; EXP_BRIGHTNESS and EXP_GAIN,
           the reader's own auto-exposure result, only with --include-exposure
    show   checks FILE and prints its settings
    diff   prints the settings in which reader N differs from FILE
)",
     R"(    zelctl profile save -p COM1 -a 1 -o site.json
    zelctl profile diff -p COM1 -a 7 site.json
)"},
    {"apply", "apply a profile to many readers, verified",
     "zelctl apply FILE -p PORT... -a LIST [--dry-run] [--yes] [--advanced]\n"
     "    [--include-exposure] [--report FILE] [--operator NAME] [--site NAME]",
     R"(    For each number of the list: probes it; reads the reader, compares it with the
    profile, and writes only when something differs (read-modify-write, never the reader
    number), then reads back and verifies all 64 bytes. One status per reader: unchanged,
    written, mismatch, failed or absent (with --dry-run: differs), then a summary. On a
    terminal it asks before writing unless --yes; off a terminal it needs --yes and else
    writes nothing (exit 2). --dry-run sends no write at all. Advanced settings of the profile
    are applied only with --advanced; its EXP_BRIGHTNESS and EXP_GAIN (each reader's own
    auto-exposure result) only with --include-exposure, else a note names them as left
    alone. --report writes a report with each reader's settings before and after and the
    verification result (see report), also when a signal stops the run.
    Before its first write, apply records every reader it is about to change, whole, in the
    site journal ($XDG_DATA_HOME/zel-setup/journal.sqlite, see history): the entry is
    committed before anything is sent, its number is printed, and zelctl undo brings the
    readers back from it. When it cannot be recorded (a full disk, a read-only directory, a
    journal locked for over 5 s), nothing is written (exit 1). --backup FILE also exports the
    readers as a backup file (see backup); --no-backup writes no such file (the journal
    records them all the same). A bus another run is working on is refused (exit 7), naming
    that run.
)",
     R"(    zelctl apply site.json -p COM1 -a 1-40 --dry-run
    zelctl apply site.json -p COM1 -p 10.0.0.7:4444 -a 1-40 --yes --report site.html
    zelctl apply site.json -p COM1 -a 1-40 --yes --backup before-site.json
)"},
    {"backup", "keep what readers hold, whole, in a file",
     "zelctl backup -p PORT... -a LIST -o FILE [--operator NAME] [--site NAME]\n"
     "    zelctl backup list",
     R"(    Reads every reader of the list that answers and writes (atomically, flushed to disk)
    a backup file {"format": "zel-backup", "schemaVersion": 1, "createdAt", "tool",
    "operator", "site", "buses", "readers": [{"bus", "reader", "model", "layoutType",
    "block", "parameters"}]} (docs/backup.schema.json). The block is all 64 bytes in hex,
    the words no setting names included; "parameters" repeats the nineteen settings by
    name. A run stopped by a signal writes no file.
    list   shows the backups kept in $XDG_DATA_HOME/zel-setup/backups/ (those earlier
           versions' applies wrote; the journal holds what apply records now, see history),
           oldest first: time, site, buses, number of readers, file; a file that is no
           backup shows why. None is ever deleted.
)",
     R"(    zelctl backup -p COM1 -p 10.0.0.7:4444 -a all -o depot4.json --site "Depot 4"
    zelctl backup list
)"},
    {"restore", "bring readers back to what a backup holds, verified",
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
)"},
    {"undo", "take back the last operation that wrote readers",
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
    nineteen settings. Once every reader is back the operation counts as undone; a reader
    not reached leaves it to be undone again (exit 1). With nothing left to undo it says so
    (exit 2).
)",
     R"(    zelctl undo --dry-run
    zelctl undo --yes
    zelctl undo --to 12 --yes
)"},
    {"history", "list the operations the journal holds", "zelctl history [--format FORMAT]",
     R"(    Lists every operation that wrote readers, newest first: its number (for undo --to),
    what it was, when, which face ran it, its buses, how many readers it recorded, its state
    (recorded before the writes, then done or partial) and the undo that took it back. With
    --format json each entry also holds every reader's block before, sent and read back, in
    hex. The journal is $XDG_DATA_HOME/zel-setup/journal.sqlite (~/.local/share/...), an
    SQLite database; backups kept by earlier versions are imported into it once.
)",
     R"(    zelctl history
    zelctl history --format json
)"},
    {"report", "write a commissioning report",
     "zelctl report -p PORT... -a LIST -o FILE [--operator NAME] [--site NAME]",
     R"(    Scans the list, reads every reader that answers and writes a commissioning report.
    It opens with a summary: site, operator, local date and time with the UTC offset, tool
    version, each bus reached or unreachable (with the cause), the profile applied (file
    name and SHA-256) and the counts. Then a map per bus (the numbers {readers} coloured by
    state), a table with one row per reader found and the absent numbers as ranges, and
    every reader's nineteen settings. The extension picks the format: .json (the canonical
    record, with a schema version: docs/report.schema.json), .csv (RFC 4180, one row per
    reader, the report's facts on every row), .html (self-contained, prints on A4) or .pdf
    (A4, page numbers, signature lines for the installer and the site manager).
)",
     R"(    zelctl report -p COM1 -a 1-40 -o site.pdf --operator "A. Fitter" --site "Depot 4"
)"},
    {"ports", "list the serial ports and whether this user can open them", "zelctl ports",
     R"(    One row per serial port of this machine: its path, the COM entries that stand for it,
    its stable name under /dev/serial/by-id, the driver, the USB vendor:product id, product
    name and serial number, and whether this user can open it: OK, or the cause (missing, a
    group you are not in, a program that holds it, ...). The JSON form adds the node it leads
    to, the by-path name, the manufacturer, the verdict by name and the fix. Pseudo-terminals
    named by $ZEL_COMn are listed too. zelctl doctor -p PORT explains a port that is not OK.
)",
     R"(    zelctl ports
    zelctl ports --format json
)"},
    {"doctor", "say why a port or address cannot be used, and the fix",
     "zelctl doctor [-p PORT...] [PORT...] [-a N] [--model t|std|both]",
     R"(    Checks a port (given with -p or as an argument; COM1 when none is given) and prints
    each check with OK or the fix, then the cause and the one fix that matters. A serial port: whether it exists, its owner,
    group and mode, whether this account and this session are in its group, which programs
    hold it, whether brltty (which takes CH340 and CP210x adapters) or ModemManager runs, and
    whether it opens. A TCP address: the name lookup, the connection (1.5 s at most) and one
    probe of reader N (-a, default 1); bytes that come back and are no reply mean the
    converter's serial side is probably at another speed or format. An rfc2217:// converter
    also: whether it takes Com Port Control (and its signature), the line it holds once asked
    for 9600 8N2, and its modem lines. The exit status tells the finding: 0 all fine, {exit.noReader} no
    reader answered, {exit.unreachable} missing, unreachable or the wrong line, {exit.permission} permission denied, {exit.busy} busy.
)",
     R"(    zelctl doctor
    zelctl doctor -p /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0
    zelctl doctor -p 10.0.0.7:4444 -a 3 --format json
    zelctl doctor rfc2217://10.0.0.7:4001
)"},
    {"monitor", "print the frames that pass on a bus",
     "zelctl monitor -p PORT... [--format table|hex|jsonl] [--pcap FILE]",
     R"(    Opens the bus and prints every frame that arrives as it passes, sending nothing: on a
    serial line shared with another controller it shows both sides' frames. Each line holds
    the time in ms since the start, the direction (-> sent, <- received), the reader number,
    the command by name (PingT 88, Ping 49, ReadParams F0, WriteParams F1, SetReaderNo 35,
    AutoExposure F2), the payload length, the verdict (ok, bad checksum, bad length, too
    short) and the bytes in hex. Bytes that never became a frame show as "stray". --format
    hex prints only direction and bytes, jsonl one JSON object a line. Ctrl-C ends it (exit
    0). On a TCP address it connects as a client and prints what arrives there.

    -vv on any other command prints the same lines on stderr for the frames that command
    exchanges, and --pcap FILE writes them as a capture: pcap, link type USER0, one packet
    per frame or stray run, behind a two-byte pseudo-header (flags: bit 0 received from the
    reader, bit 1 stray; then the bus, 0 for the first -p). Read it with
    tshark -X lua_script:tools/wireshark/zel.lua -r FILE
)",
     R"(    zelctl monitor -p /dev/ttyUSB0
    zelctl monitor -p COM1 --format jsonl --pcap line.pcap
    zelctl read -p COM1 -a 3 --pcap read.pcap
)"},
};

const Page* Find(const QString& command) {
    for (const Page& p : kPages)
        if (command == QLatin1String(p.name))
            return &p;
    return nullptr;
}

} // namespace

bool IsCommand(const QString& command) {
    return !command.isEmpty() && Find(command);
}

QStringList Commands() {
    QStringList names;
    for (const Page& p : kPages)
        if (*p.name)
            names << QLatin1String(p.name);
    return names;
}

QString HelpText(const QString& command, const QString& options) {
    const Page* p = Find(command);
    if (!p)
        p = Find(QString());
    QString t;
    t += "NAME\n    zelctl" + (command.isEmpty() ? QString() : " " + command) + " - " + p->summary +
         "\n";
    t += "\nSYNOPSIS\n    " + QString(p->synopsis) + "\n\nDESCRIPTION\n" + p->description;
    t += "\nOPTIONS\n" + options + "\n" + kPortText + "\n" + ExitStatusText() + "\nEXAMPLES\n" +
         p->examples;
    return Filled(t);
}

} // namespace zel::cli
