/*
 * Assembles the help pages as plain text. HelpText takes a command's page, or zelctl's own when
 * there is no command, and puts it together with the option list, the ports section and the exit
 * codes that all pages share. Only then does Filled replace the placeholders in braces, so they
 * work in each of those parts. Command names and briefs come from CommandTable(), and figures from
 * the constants.
 */
#include "cli/HelpText.h"

#include "cli/CommandTable.h"
#include "cli/ExitCode.h"
#include "protocol/ReaderCommands.h"
#include "reader/AddressList.h"
#include "reader/ReaderSession.h"
#include "reader/ScanPacer.h"
#include "reader/health/BusHealth.h"
#include "reader/health/HealthCheck.h"
#include "reader/health/LinkWatch.h"

namespace zel::cli {

namespace {

// A name is padded to this width but not cut: "apply" gets 7 spaces after it, while a name of 12
// letters or more would run straight into its brief.
constexpr int kCommandColumn = 12; // the width of a command's name on zelctl's own page

// Built from the codes themselves, so the page cannot drift from what zelctl returns.
QString ExitStatusText() {
    // The negative width aligns the code to the left in 4 places, so 0 and 130 both put their text
    // in column 8. That is why the continuation lines in the texts below start with 8 spaces.
    const auto row = [](ExitCode code, const char* text) {
        return QStringLiteral("    %1").arg(ToInt(code), -4) + text + "\n";
    };
    // InvalidProfile, InvalidBackup and InvalidPlan share the value 8, so a single row covers
    // them. The two other stop codes, 143 and 129, are told in the closing line instead of rows of
    // their own.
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
               "invalid profile, backup, plan or door schedule (the message names the offending\n"
               "        key, or the row and column)") +
           row(ExitCode::DoorsNotDone, "plan check: a door of the plan is not done") +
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
    // Works on its own copy of the text, one placeholder after another; the order does not matter
    // because the inserted figures contain no braces. A name that is not listed here stays in the
    // page as typed, so a new placeholder needs a line here. The exposure time is divided as a
    // whole number, so 2500 ms would read as 2 s. Shares are fractions in the code and percentages
    // in the text: 0.25 reads as 25.
    return text.replace("{probeMs}", QString::number(commission::kProtocolProbeMs))
        .replace("{firstLimitMs}", QString::number(commission::ScanPacer::kFirstLimitMs))
        .replace("{readers}",
                 QStringLiteral("%1-%2").arg(commission::kFirstReader).arg(commission::kLastReader))
        .replace("{exposureS}", QString::number(reader::kAutoExposureMs / 1000))
        .replace("{exit.noReader}", QString::number(ToInt(ExitCode::NoReader)))
        .replace("{exit.unreachable}", QString::number(ToInt(ExitCode::PortUnreachable)))
        .replace("{exit.permission}", QString::number(ToInt(ExitCode::PermissionDenied)))
        .replace("{exit.busy}", QString::number(ToInt(ExitCode::PortBusy)))
        .replace("{exit.invalid}", QString::number(ToInt(ExitCode::InvalidPlan)))
        .replace("{exit.notDone}", QString::number(ToInt(ExitCode::DoorsNotDone)))
        .replace("{health.rounds}", QString::number(commission::kDefaultHealthRounds))
        .replace("{health.goodLostPct}", QString::number(commission::health::kGoodLostPct))
        .replace("{health.badLostPct}", QString::number(commission::health::kBadLostPct))
        .replace("{health.slowFactor}", QString::number(commission::health::kSlowFactor))
        .replace("{health.slowMarginMs}", QString::number(commission::health::kSlowMarginMs))
        .replace("{health.erraticFactor}", QString::number(commission::health::kErraticFactor))
        .replace("{health.severalReplies}", QString::number(commission::health::kSeveralReplies))
        .replace("{health.segmentPct}", QString::number(commission::health::kSegmentShare * 100))
        .replace("{health.everywherePct}",
                 QString::number(commission::health::kEverywhereShare * 100))
        .replace("{health.noisyPct}", QString::number(commission::health::kNoisyShare * 100))
        .replace("{health.nearPct}", QString::number(commission::health::kNearLimitShare * 100))
        .replace("{health.garbledPct}",
                 QString::number(commission::health::kGarbledTurnsShare * 100))
        .replace("{watch.intervalMs}", QString::number(commission::kDefaultWatchIntervalMs))
        .replace("{watch.minMs}", QString::number(commission::kMinWatchIntervalMs))
        .replace("{watch.maxMs}", QString::number(commission::kMaxWatchIntervalMs));
}

// Appended to every page, also for commands that use no port. Line breaks and indentation are
// printed just as they stand in the raw string. Only the names in braces follow the code:
// {exit.unreachable} becomes 5, but the line settings and device names are typed out and must be
// kept up to date by hand.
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

// zelctl's own page; its list of commands comes from the table.
const HelpPage kZelctlHelp{
    "commission ZEL fingerprint readers from the command line", "zelctl COMMAND [options]",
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
)",
    R"(    zelctl scan -p COM1
    zelctl scan -p 10.0.0.7:4444 -a 1-40 --timeout 30 --format json
    zelctl profile save -p COM1 -a 1 -o site.json
    zelctl apply site.json -p COM1 -a 1-40 --yes --report site.pdf --operator "A. Fitter"
)"};

// Goes straight after zelctl's own description; the line break at the start makes the blank line
// before the heading. A command added to the table shows up here without further work.
QString CommandList() {
    QString list = "\nCOMMANDS\n";
    for (const CommandEntry& c : CommandTable())
        list += "    " + QString(c.name).leftJustified(kCommandColumn) + c.brief + "\n";
    return list;
}

} // namespace

// Built anew from the table on each call, so the caller owns the list and may change it.
QStringList Commands() {
    QStringList names;
    for (const CommandEntry& c : CommandTable())
        names << QLatin1String(c.name);
    return names;
}

// `options` is inserted as given, so its layout is up to the caller, but placeholders in it are
// filled like those of the pages.
QString HelpText(const CommandEntry* command, const QString& options) {
    // A command's help pointer is followed without a check, so each entry passed in must have its
    // page set, although the field defaults to nullptr.
    const HelpPage& p = command ? *command->help : kZelctlHelp;
    // Only zelctl's own page lists the commands; a command's page keeps its description alone.
    const QString description = command ? QString(p.description) : p.description + CommandList();
    QString t;
    // With a command the line reads "zelctl scan - " and the summary, without one "zelctl - " and
    // the summary.
    t += "NAME\n    zelctl" + (command ? " " + QString(command->name) : QString()) + " - " +
         p.summary + "\n";
    // Only the first synopsis line is indented here, so further lines must bring their own 4
    // spaces. The description must end with a line break, or OPTIONS follows it without a blank
    // line.
    t += "\nSYNOPSIS\n    " + QString(p.synopsis) + "\n\nDESCRIPTION\n" + description;
    t += "\nOPTIONS\n" + options + "\n" + kPortText + "\n" + ExitStatusText() + "\nEXAMPLES\n" +
         p.examples;
    // Filling comes last because the ports section and the caller's options hold text that is
    // joined only above. Replacing by name also leaves percent signs in the pages alone, which
    // numbered arguments such as %1 could clash with.
    return Filled(t);
}

} // namespace zel::cli
