/*
 * Turns the argument list into a filled CliOptions, or into a text and an exit code when help, the
 * version or an error ends the run. ParseCommandLine parses twice: once with the global options to
 * find the command, then with that command's options added. The second result passes through
 * RefuseConflicts, ReadGlobal and ReadCommand in that order, the last relying on the ports and
 * capture file the second one stored. A helper that meets a bad value throws UsageError, so the
 * caller gets either complete options or none.
 */
#include "cli/CliOptions.h"

#include "cli/CommandOptions.h"
#include "cli/CommandTable.h"
#include "cli/ExitCode.h"
#include "cli/HelpText.h"
#include "cli/OutputCheck.h"
#include "reader/AddressList.h"
#include "records/Report.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <map>

namespace zel::cli {

using cli::ExitCode;

namespace {

// A value name is what makes Qt expect a value after the option; without one it is a plain flag.
// RefuseConflicts tells the two apart the same way.
QCommandLineOption Opt(const QStringList& names, const QString& text, const QString& value = {}) {
    return value.isEmpty() ? QCommandLineOption(names, text)
                           : QCommandLineOption(names, text, value);
}

// Both passes and RefuseConflicts use this list. The long name stands last in each entry, and that
// is the one error messages and RefuseConflicts take with names().last().
QList<QCommandLineOption> GlobalOptions() {
    return {
        Opt({"p", "port"}, "The bus: COMn, a device path or host:port. Repeat for more buses.",
            "PORT"),
        Opt({"format"},
            "Output: table, json, jsonl or csv (default: table on a terminal, json "
            "otherwise).",
            "FORMAT"),
        Opt({"q", "quiet"}, "Only errors on stderr."),
        Opt({"v", "verbose"}, "Each exchange on stderr; -vv also the frames in hex."),
        Opt({"progress"},
            "Progress bar on stderr: auto (when stderr is a terminal), always or "
            "never.",
            "WHEN"),
        Opt({"timeout"},
            QStringLiteral("Probe time limit while searching (scan, apply, report, assign, backup, "
                           "restore, undo), "
                           "%1-%2; default %3, the protocol's (scan: chosen from the bus). "
                           "Every other exchange keeps the protocol's own limits.")
                .arg(kMinTimeoutMs)
                .arg(kMaxTimeoutMs)
                .arg(commission::kProtocolProbeMs),
            "MS"),
        Opt({"pcap"},
            "Also write every frame of the run to FILE as a capture (pcap, link type USER0) "
            "for Wireshark with tools/wireshark/zel.lua.",
            "FILE"),
        Opt({"h", "help"}, "This text."),
        Opt({"V", "version"}, "The version."),
    };
}

// Thrown inside this file only; ParseCommandLine turns it into a usage error.
struct UsageError {
    QString text;
};

// Both bounds are allowed values: with 1 and 255, "255" passes, while "0", "256", "abc" and an
// empty text throw.
int ToInt(const QString& text, int low, int high, const QString& what) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high)
        throw UsageError{
            // The typed text goes in last: arg() replaces the lowest marker left in the string, so
            // a "%4" typed by the user would be replaced if another arg() followed.
            QStringLiteral("%1: expected %2-%3, got '%4'").arg(what).arg(low).arg(high).arg(text)};
    return v;
}

std::vector<int> ToList(const QString& text, const QString& what) {
    QString error;
    const auto list = commission::ParseAddressList(text, error);
    if (!list)
        throw UsageError{what + ": " + error};
    return *list;
}

// Checks presence, not content: "--to=" passes here, and the caller's ToInt or ToList has to judge
// the empty text.
QString Required(const auto& p, const QCommandLineOption& o) {
    if (!p.isSet(o))
        throw UsageError{"--" + o.names().last() + " is required"};
    return p.value(o);
}

// Parses -a with the same list syntax as the commands on many readers, then insists on one entry:
// 3 gives 3, 1-3 is refused.
int OneReader(const auto& p) {
    const std::vector<int> list = ToList(Required(p, kAddress), "-a");
    if (list.size() != 1)
        throw UsageError{"-a: this command works on one reader; give one number"};
    return list.front();
}

// An option that takes one value, given again with another: which one was meant is a guess.
void RefuseConflicts(const QCommandLineParser& p, const QList<QCommandLineOption>& options) {
    for (const QCommandLineOption& o : options) {
        const QString name = o.names().last();
        // Flags have no value to contradict, and --port and --set may be repeated; ReadPorts and
        // ReadSets look for their duplicates themselves.
        if (o.valueName().isEmpty() || name == "port" || name == "set")
            continue;
        const QStringList values = p.values(name);
        // The comparison is by text: --timeout 50 given twice passes, but 50 with 60 is refused,
        // and so is 50 with 050.
        for (const QString& v : values)
            if (v != values.front())
                throw UsageError{"--" + name + " given twice with different values ('" +
                                 values.front() + "' and '" + v + "')"};
    }
}

// -p PORT, and for doctor also PORT as an argument.
void ReadPorts(const QStringList& ports, CliOptions& o) {
    for (const QString& port : ports) {
        QString error;
        auto parsed = commission::ParsePort(port, error);
        if (!parsed)
            throw UsageError{"port " + error};
        // One bus however it is spelled; a name that does not resolve fails when it is opened.
        commission::ResolvePort(*parsed, error);
        // Looks at the ports accepted so far, so of two spellings of one bus the second is the one
        // refused.
        for (const commission::PortSpec& earlier : o.ports)
            if (commission::SameBus(earlier, *parsed))
                throw UsageError{"-p " + earlier.label + " and -p " + port +
                                 " are the same bus; give each bus once"};
        o.ports.push_back(*parsed);
    }
}

// --set, each setting once: the same value again is harmless, another value a contradiction.
void ReadSets(const QStringList& texts, CliOptions& o) {
    // o.advanced must be final before this runs, because ParseAssignment takes it; ReadCommand
    // reads --advanced earlier for that reason.
    for (const QString& s : texts) {
        QString error;
        const auto change = commission::ParseAssignment(s, o.advanced, error);
        if (!change)
            throw UsageError{error};
        // Matched by the parameter the text resolved to, not by the text itself. A repeat with an
        // equal value adds no second entry.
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
    if (o.sets.empty())
        throw UsageError{"write: give at least one --set NAME=VALUE"};
}

// Needs o.command, because monitor has formats of its own, and must run before ReadCommand, whose
// checks look at o.ports and o.pcap.
void ReadGlobal(const QCommandLineParser& p, const QStringList& portArgs, bool stdoutIsTerminal,
                CliOptions& o) {
    // Joining both sources lets ReadPorts catch a bus given once with -p and once as an argument.
    ReadPorts(p.values("port") + portArgs, o);
    // The monitor streams: its lines are never gathered into one JSON document.
    const bool monitor = o.command == "monitor";
    // An explicit --format wins, then the terminal decides. With output sent to a file, monitor
    // gets jsonl and another command json; on a terminal both get table.
    const QString format = p.isSet("format")  ? p.value("format")
                           : stdoutIsTerminal ? QStringLiteral("table")
                           : monitor          ? QStringLiteral("jsonl")
                                              : QStringLiteral("json");
    const std::map<QString, Format> formats =
        monitor ? std::map<QString, Format>{{"table", Format::Table},
                                            {"hex", Format::Hex},
                                            {"jsonl", Format::Jsonl}}
                : std::map<QString, Format>{{"table", Format::Table},
                                            {"json", Format::Json},
                                            {"jsonl", Format::Jsonl},
                                            {"csv", Format::Csv}};
    // This check also covers the at() below, which would throw std::out_of_range for an unknown
    // key.
    if (!formats.count(format))
        throw UsageError{monitor ? "--format: expected table, hex or jsonl, got '" + format + "'"
                                 : "--format: expected table, json, jsonl or csv, got '" + format +
                                       "'"};
    o.format = formats.at(format);
    o.pcap = p.value("pcap");
    // An empty path stands for no capture, so "--pcap=" would otherwise pass as if the option were
    // absent.
    if (p.isSet("pcap") && o.pcap.isEmpty())
        throw UsageError{"--pcap: give a FILE"};
    // optionNames() lists a name once per appearance, as it was spelled, so the two spellings are
    // added up: -vv and -v --verbose both give 2. --quiet wins over any number of them.
    const qsizetype v = p.optionNames().count("v") + p.optionNames().count("verbose");
    o.verbosity = p.isSet("quiet") ? Verbosity::Quiet
                  : v >= 2         ? Verbosity::Frames
                  : v == 1         ? Verbosity::Verbose
                                   : Verbosity::Normal;
    // Both "auto" and no --progress keep the Auto that CliOptions starts with.
    const QString progress = p.value("progress");
    if (progress == "always")
        o.progress = ProgressMode::Always;
    else if (progress == "never")
        o.progress = ProgressMode::Never;
    else if (!progress.isEmpty() && progress != "auto")
        throw UsageError{"--progress: expected auto, always or never, got '" + progress + "'"};
}

// The command's options only: the parser warns about asking for one it was not given.
class CommandArgs {
public:
    // The command must be in the table, since the result of FindCommand is dereferenced here. Both
    // members are references, so the parser and the table entry must outlive this object.
    CommandArgs(const QCommandLineParser& p, const QString& command)
        : FParser(p), FOptions(FindCommand(command)->options) {}
    // An option the command lacks reads as not set, and as empty in the getters below, so
    // ReadCommand can ask for options without first looking at which command it has.
    bool isSet(const QCommandLineOption& o) const { return Defined(o) && FParser.isSet(o); }
    QString value(const QCommandLineOption& o) const {
        return Defined(o) ? FParser.value(o) : QString();
    }
    QStringList values(const QCommandLineOption& o) const {
        return Defined(o) ? FParser.values(o) : QStringList();
    }

private:
    // Compares the whole name list, in order, because QCommandLineOption has no equality operator.
    // Two option objects with the same names therefore count as the same option.
    bool Defined(const QCommandLineOption& o) const {
        for (const QCommandLineOption& d : FOptions)
            if (d.names() == o.names())
                return true;
        return false;
    }
    const QCommandLineParser& FParser;
    const QList<QCommandLineOption>& FOptions;
};

void ReadRestore(const CommandArgs& p, CliOptions& o) {
    o.settingsOnly = p.isSet(kSettingsOnly);
    // The two differ exactly when one is given without the other.
    if (p.isSet(kRestoreFrom) != p.isSet(kRestoreTo))
        throw UsageError{"restore: --from and --to go together"};
    // Without the pair, from and to keep 0, which ToInt's lower bound of 1 keeps apart from a
    // given number.
    if (!p.isSet(kRestoreFrom))
        return;
    o.from = ToInt(p.value(kRestoreFrom), 1, 255, "--from");
    o.to = ToInt(p.value(kRestoreTo), 1, 255, "--to");
    if (p.isSet(kRestoreAddress))
        throw UsageError{"restore: --from and --to name the readers; give no -a"};
    // No port at all is accepted here; two or more are not, because the pair of numbers does not
    // say which bus it means.
    if (o.ports.size() > 1)
        throw UsageError{"restore: --from and --to work on one bus; give at most one -p"};
}

void ReadBackupChoice(const CommandArgs& p, CliOptions& o) {
    o.noBackup = p.isSet(kNoBackup);
    o.backupPath = p.value(kBackup);
    if (o.noBackup && p.isSet(kBackup))
        throw UsageError{"--backup and --no-backup: give one of them"};
    // An empty path is also what backupPath holds without --backup, so it could not be told apart
    // later.
    if (p.isSet(kBackup) && o.backupPath.isEmpty())
        throw UsageError{"--backup: give a FILE"};
}

// Checks what the command allows, then stores its values. The order matters: ports and capture
// first, then the plain values, then the readers, then the parts that build on them, and last the
// checks that need the finished options.
void ReadCommand(const QCommandLineParser& parser, const QStringList& positional,
                 bool stdinIsTerminal, CliOptions& o) {
    const QString& c = o.command;
    const CommandArgs p(parser, c);
    // These two subcommands are exempt from what the table demands of their whole command: a port,
    // readers and an output file.
    const bool listing =
        (c == "profile" && o.subcommand == "show") || (c == "backup" && o.subcommand == "list");
    const CommandSpec* command = FindCommand(c);
    if (!command)
        throw UsageError{"unknown command '" + c + "' (see zelctl --help)"};
    const bool needsPort = !listing && command->needsPort;
    if (c == "ports" && !o.ports.empty())
        throw UsageError{"ports lists every port; it takes no -p (see zelctl doctor -p PORT)"};
    if ((c == "undo" || c == "history") && !o.ports.empty())
        throw UsageError{c + " works on the buses the journal names; it takes no -p (zelctl "
                             "restore FILE -p PORT restores a backup elsewhere)"};
    if (c == "backup" && o.subcommand == "list" &&
        (!o.ports.empty() || p.isSet(kAddress) || p.isSet(kBackupOutput)))
        throw UsageError{"backup list shows the kept backups; it takes no -p, -a or -o"};
    if (!o.pcap.isEmpty() && (c == "ports" || c == "doctor" || listing))
        throw UsageError{"--pcap: " + c + " keeps no capture"};
    if (needsPort && o.ports.empty())
        throw UsageError{"-p PORT is required: COMn, a device path or host:port"};
    if (!command->manyBuses && o.ports.size() > 1)
        throw UsageError{c + " works on one bus; give one -p"};
    // "both" needs no assignment, as the model starts out as Both.
    if (p.isSet(kModel)) {
        const QString m = p.value(kModel);
        if (m == "t")
            o.model = commission::ModelChoice::T;
        else if (m == "std")
            o.model = commission::ModelChoice::Std;
        else if (m != "both")
            throw UsageError{"--model: expected t, std or both, got '" + m + "'"};
    }
    // Asked of the parser itself: --timeout is a global option, so CommandArgs would report it as
    // not set.
    if (parser.isSet("timeout")) {
        o.timeoutMs = static_cast<uint32_t>(
            ToInt(parser.value("timeout"), kMinTimeoutMs, kMaxTimeoutMs, "--timeout"));
        // Keeps a --timeout equal to the default distinguishable from none at all.
        o.timeoutSet = true;
    }
    // The range starts at 1, so an expect of 0 means the option was not given.
    if (p.isSet(kExpect))
        o.expect = ToInt(p.value(kExpect), 1, 255, "--expect");
    o.raw = p.isSet(kRaw);
    // Has to come before ReadSets below, which parses the settings with this flag.
    o.advanced = p.isSet(kAdvanced);
    o.save = p.isSet(kSave);
    o.includeExposure = p.isSet(kIncludeExposure);
    o.dryRun = p.isSet(kDryRun);
    o.yes = p.isSet(kYes);
    o.reportPath = p.value(kReport);
    o.operatorName = p.value(kOperator);
    o.site = p.value(kSite);
    o.output = p.value(kOutput);

    // The subcommands that list files take no readers; profile show lists a file too.
    switch (listing ? ReaderArg::None : command->readers) {
    // The addresses stay empty, as they also do in the optional cases when no -a is given.
    case ReaderArg::None:
        break;
    case ReaderArg::One:
        o.addresses = {OneReader(p)};
        break;
    case ReaderArg::OneIfAny:
        if (p.isSet(kAddress))
            o.addresses = {OneReader(p)};
        break;
    case ReaderArg::List:
        o.addresses = ToList(Required(p, kAddress), "-a");
        break;
    // Without -a the word "all" goes through the same list parser, so no separate path builds the
    // full list.
    case ReaderArg::ListOrAll:
        o.addresses = ToList(p.isSet(kAddress) ? p.value(kAddress) : "all", "-a");
        break;
    case ReaderArg::ListIfAny:
        if (p.isSet(kRestoreAddress))
            o.addresses = ToList(p.value(kRestoreAddress), "-a");
        break;
    }
    if (c == "restore")
        ReadRestore(p, o);
    if (c == "undo") {
        o.settingsOnly = p.isSet(kUndoSettingsOnly);
        if (p.isSet(kUndoTo)) {
            bool ok = false;
            // toLongLong reports text that is no number, or one too large for 64 bits, through ok.
            // Entry numbers start at 1, so undoTo 0 means no --to was given.
            o.undoTo = p.value(kUndoTo).toLongLong(&ok);
            if (!ok || o.undoTo < 1)
                throw UsageError{"--to: expected a journal entry's number (zelctl history), got '" +
                                 p.value(kUndoTo) + "'"};
        }
    }
    if (c == "apply")
        ReadBackupChoice(p, o);

    if (c == "write")
        ReadSets(p.values(kSet), o);
    if (c == "renumber") {
        o.to = ToInt(Required(p, kTo), 1, 255, "--to");
        // front() needs a reader in the list, so the command table must give renumber a kind of
        // reader argument that requires -a. With -a 5, --to 5 is refused here.
        if (o.to == o.addresses.front())
            throw UsageError{QStringLiteral("renumber: reader %1 has number %1 already; --to "
                                            "takes its new number")
                                 .arg(o.to)};
    }
    if (c == "assign") {
        o.from = ToInt(Required(p, kFrom), 1, 255, "--from");
        o.numbers = ToList(Required(p, kNumbers), "--numbers");
        // New readers answer at the --from number, so it is not handed out as a target: --from 1
        // --numbers 1-4 leaves 2, 3 and 4.
        std::erase(o.numbers, o.from);
    }
    // The command word is itself positional, and so is a subcommand: "apply site.json" gives 2 - 1
    // = 1 file, "profile show site.json" gives 3 - 2 = 1.
    const qsizetype files = positional.size() - (o.subcommand.isEmpty() ? 1 : 2);
    // profile save writes the profile it reads from a reader
    const bool takesFile = command->file && !(c == "profile" && o.subcommand == "save");
    // When no file is taken, a mismatch means at least one word too many, so last() names an
    // unexpected one.
    if (files != (takesFile ? 1 : 0))
        throw UsageError{takesFile ? c + ": give one " + command->file + " FILE"
                                   : c + ": unexpected argument '" + positional.last() + "'"};
    if (takesFile)
        o.file = positional.last();
    // Called for its throw alone; the value is in o.output already.
    if ((command->needsOutput && !listing) || (c == "profile" && o.subcommand == "save"))
        Required(p, kOutput);
    if (c == "report" && commission::ReportFormatOf(o.output).isEmpty())
        throw UsageError{"-o: the extension names the format: .json, .csv, .html or .pdf"};
    // An empty path means no report was asked for, so only a given one has to carry a known
    // extension.
    if (!o.reportPath.isEmpty() && commission::ReportFormatOf(o.reportPath).isEmpty())
        throw UsageError{"--report: the extension names the format: .json, .csv, .html or .pdf"};
    // Needs the whole of o, so it comes after the last path has been stored. An empty answer means
    // no objection.
    if (const QString why = CheckOutputs(o); !why.isEmpty())
        throw UsageError{why};
    // Nobody could answer the question before writing; a script says --yes.
    if (command->writesReaders && !o.yes && !o.dryRun && !stdinIsTerminal)
        throw UsageError{"not a terminal: use --yes"};
}

// Cuts Qt's help text down to its list of options, since HelpText adds the rest. "Options:\n" is 9
// characters, hence the offset; the cut before "Arguments:" keeps the newline that ends the last
// option. Where a heading is not found, the text stays uncut on that side.
QString OptionsText(const QCommandLineParser& p) {
    const QString help = p.helpText();
    const qsizetype at = help.indexOf("Options:\n");
    QString text = at < 0 ? help : help.mid(at + 9);
    const qsizetype args = text.indexOf("\nArguments:");
    return args < 0 ? text : text.left(args + 1);
}

// No options plus the usage exit code; the one-argument ToInt is a different overload from the one
// above.
ParseResult Usage(const QString& text) {
    return {std::nullopt, "zelctl: " + text, ToInt(ExitCode::Usage)};
}

} // namespace

// The result is one of three: options with an empty text and code 0, a help or version text with
// code 0, or an error text with the usage code. The two terminal flags come from the caller and
// decide the default format and whether writing needs --yes.
ParseResult ParseCommandLine(const QStringList& arguments, bool stdoutIsTerminal,
                             bool stdinIsTerminal) {
    // Pass 1: the global options, to find the command (the first word that is no option).
    QCommandLineParser first;
    first.addOptions(GlobalOptions());
    // The return value is ignored on purpose: the command's own options are still unknown here and
    // make parse() fail, yet the positional words are collected. Knowing the global options
    // matters, as it keeps COM1 in "-p COM1 read" from being taken for the command.
    first.parse(arguments);
    QStringList words = first.positionalArguments();
    // "help read" drops the first word and goes on with read as the command; wantsHelp below looks
    // at the untouched list and still sees "help".
    if (!words.isEmpty() && words.front() == "help") {
        words.removeFirst();
        if (words.isEmpty())
            return ParseResult{std::nullopt, HelpText({}, OptionsText(first)), 0};
    }
    // value(0) gives an empty string for an empty list, which the next three checks treat as no
    // command.
    const QString command = words.value(0);
    if (command.isEmpty() && first.isSet("version"))
        return {std::nullopt, "zelctl " + QCoreApplication::applicationVersion() + "\n", 0};
    if (command.isEmpty() && first.isSet("help"))
        return {std::nullopt, HelpText({}, OptionsText(first)), 0};
    if (command.isEmpty())
        return Usage("no command given (see zelctl --help)");
    // From here on FindCommand(command) can be dereferenced, both below and in CommandArgs.
    if (!FindCommand(command))
        return Usage("unknown command '" + command + "' (see zelctl --help)");

    // Pass 2: the command's own options on top.
    QCommandLineParser second;
    second.addOptions(GlobalOptions());
    second.addOptions(FindCommand(command)->options);
    // Looked up in the raw arguments and answered before the second parse, so help appears even
    // when the rest of the line is wrong or incomplete.
    const bool wantsHelp = arguments.contains("--help") || arguments.contains("-h") ||
                           first.positionalArguments().value(0) == "help";
    if (wantsHelp)
        return {std::nullopt, HelpText(command, OptionsText(second)), 0};
    // This time failure counts: all the options that may appear are known, so an unknown one or a
    // missing value is an error.
    if (!second.parse(arguments))
        return Usage(second.errorText() + " (see zelctl " + command + " --help)");
    QStringList positional = second.positionalArguments();
    CliOptions o;
    o.command = command;
    if (command == "profile") {
        o.subcommand = positional.value(1);
        if (o.subcommand != "save" && o.subcommand != "show" && o.subcommand != "diff")
            return Usage("profile: expected save, show or diff (see zelctl profile --help)");
    }
    // Any other second word leaves the subcommand empty and is counted as a file argument in
    // ReadCommand.
    if (command == "backup" && positional.value(1) == "list")
        o.subcommand = "list";
    // doctor takes its ports as arguments too: zelctl doctor rfc2217://10.0.0.7:4001
    QStringList portArgs;
    if (command == "doctor") {
        // The command word stays behind alone, so the ports are not counted as files in
        // ReadCommand.
        portArgs = positional.mid(1);
        positional = positional.mid(0, 1);
    }
    try {
        // Comes first because value() returns the last of several values, and the readers below
        // would silently settle on it.
        RefuseConflicts(second, GlobalOptions() + FindCommand(command)->options);
        ReadGlobal(second, portArgs, stdoutIsTerminal, o);
        ReadCommand(second, positional, stdinIsTerminal, o);
    } catch (const UsageError& e) {
        return Usage(e.text);
    }
    return {o, {}, 0};
}

} // namespace zel::cli
