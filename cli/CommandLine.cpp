/*
 * Turns the arguments into a CliOptions, or into a text and an exit code. ParseCommandLine finds
 * the command with one parser, then parses again with that command's options added, and passes a
 * single CliOptions through the Read and Refuse functions, which fill and check it in turn. The
 * order matters: ports and the plan are read before the checks that test them, and shared values
 * before the command's own parse hook. A refusal is thrown as UsageError or PlanRefused from any
 * depth and becomes a ParseResult in one place.
 */
#include "cli/CommandLine.h"

#include "cli/CommandArgs.h"
#include "cli/CommandOptions.h"
#include "cli/CommandTable.h"
#include "cli/ExitCode.h"
#include "cli/HelpText.h"
#include "cli/OutputCheck.h"
#include "helpers/Language.h"
#include "helpers/SafeText.h"
#include "plan/PlanFile.h"
#include "reports/Report.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <map>

namespace zel::cli {

using cli::ExitCode;

namespace {

// The options' words in the language installed (the same context as the help pages).
QString Tr(const char* text) {
    // Looks the text up at the time of the call and gives the source text back when there is no
    // translation, so the language has to be installed before the options are built.
    return QCoreApplication::translate("HelpText", text);
}

// An empty value name makes the option a plain flag; otherwise it takes a value. RefuseConflicts
// tells the two kinds apart by the same value name.
QCommandLineOption Opt(const QStringList& names, const QString& text, const QString& value = {}) {
    return value.isEmpty() ? QCommandLineOption(names, text)
                           : QCommandLineOption(names, text, value);
}

// Built anew on each call, so both parsers and RefuseConflicts work from equal lists. Help and
// version are ordinary flags here, not Qt's built-in ones, so the parser does not act on them by
// itself; ParseCommandLine tests for them.
QList<QCommandLineOption> GlobalOptions() {
    return {
        Opt({"p", "port"},
            Tr(QT_TRANSLATE_NOOP(
                "HelpText", "The bus: COMn, a device path or host:port. Repeat for more buses.")),
            "PORT"),
        Opt({"format"},
            Tr(QT_TRANSLATE_NOOP(
                "HelpText", "Output: table, json, jsonl or csv (default: table on a terminal, json "
                            "otherwise).")),
            "FORMAT"),
        Opt({"q", "quiet"}, Tr(QT_TRANSLATE_NOOP("HelpText", "Only errors on stderr."))),
        Opt({"v", "verbose"},
            Tr(QT_TRANSLATE_NOOP("HelpText",
                                 "Each exchange on stderr; -vv also the frames in hex."))),
        Opt({"progress"},
            Tr(QT_TRANSLATE_NOOP(
                "HelpText", "Progress bar on stderr: auto (when stderr is a terminal), always or "
                            "never.")),
            "WHEN"),
        Opt({"timeout"},
            Tr(QT_TRANSLATE_NOOP(
                   "HelpText",
                   "Probe time limit while searching (scan, read, apply, report, assign, "
                   "backup, restore, undo; health: a reply after it is late), "
                   "%1-%2; default %3, the protocol's (scan: chosen from the bus). "
                   "It bounds the wait for a reply to begin: one that has begun is "
                   "waited for to its end at the readers' line's pace. "
                   "Every other exchange keeps the protocol's own limits."))
                .arg(kMinTimeoutMs)
                .arg(kMaxTimeoutMs)
                .arg(commission::kProtocolProbeMs),
            "MS"),
        Opt({"pcap"},
            Tr(QT_TRANSLATE_NOOP(
                "HelpText",
                "Also write every frame of the run to FILE as a capture (pcap, link type USER0) "
                "for Wireshark with tools/wireshark/zel.lua.")),
            "FILE"),
        Opt({"lang"},
            Tr(QT_TRANSLATE_NOOP(
                "HelpText",
                "The language of tables, notes, errors and help: en, de, fr or es (default: the "
                "locale's, from LANGUAGE, LC_ALL, LC_MESSAGES, LANG). JSON, CSV and exit codes "
                "never change with it.")),
            "LANG"),
        Opt({"h", "help"}, Tr(QT_TRANSLATE_NOOP("HelpText", "This text."))),
        Opt({"V", "version"}, Tr(QT_TRANSLATE_NOOP("HelpText", "The version."))),
    };
}

// An option that takes one value, given again with another: which one was meant is a guess.
void RefuseConflicts(const QCommandLineParser& p, const QList<QCommandLineOption>& options) {
    // Needs a parser that knows all of these options, which is why the caller passes the global
    // ones plus the command's.
    for (const QCommandLineOption& o : options) {
        const QString name = o.names().last();
        // Flags have no value to disagree about. The port may repeat for more buses, and --set may
        // repeat for more settings; ReadPorts and ParseWrite look for their contradictions. The
        // name is the last one in the list, so -p is recognised here as "port".
        if (o.valueName().isEmpty() || name == "port" || name == "set")
            continue;
        // Values are compared as typed: --format json twice passes, json and then csv is refused,
        // and so would be two spellings of the same number.
        const QStringList values = p.values(name);
        for (const QString& v : values)
            if (v != values.front())
                throw UsageError{
                    "--" + name +
                    QCoreApplication::translate("zelctl", " given twice with different values ('") +
                    values.front() + QCoreApplication::translate("zelctl", "' and '") + v + "')"};
    }
}

// -p PORT, and for doctor also PORT as an argument.
void ReadPorts(const QStringList& ports, CliOptions& o) {
    // Ports are added in the order given, and a new one is compared with those already in o.ports,
    // so the error can quote the earlier label beside the text just typed.
    for (const QString& port : ports) {
        QString error;
        auto parsed = commission::ParsePort(port, error);
        if (!parsed)
            throw UsageError{QCoreApplication::translate("zelctl", "port ") + error};
        // One bus however it is spelled; a name that does not resolve fails when it is opened.
        commission::ResolvePort(*parsed, error);
        for (const commission::PortSpec& earlier : o.ports)
            if (commission::SameBus(earlier, *parsed))
                throw UsageError{
                    QCoreApplication::translate("zelctl", "-p ") + earlier.label +
                    QCoreApplication::translate("zelctl", " and -p ") + port +
                    QCoreApplication::translate("zelctl", " are the same bus; give each bus once")};
        // Added only after the comparison; added earlier, the port would match itself and be
        // refused.
        o.ports.push_back(*parsed);
    }
}

// Has to run before ReadCommand: ReadPlan and RefuseMisplaced test the ports stored here, and
// RefuseMisplaced also the capture path.
void ReadGlobal(const QCommandLineParser& p, const CommandEntry& command,
                const QStringList& portArgs, bool stdoutIsTerminal, CliOptions& o) {
    // Both sources go through one call, so a bus given once with -p and once as an argument is
    // found to be the same.
    ReadPorts(p.values("port") + portArgs, o);
    // A command that streams (the monitor) never gathers its lines into one JSON document.
    const bool streams = command.streams;
    // An explicit --format wins, then the terminal decides. With stdout piped, a streaming command
    // gets jsonl and any other json.
    const QString format = p.isSet("format")  ? p.value("format")
                           : stdoutIsTerminal ? QStringLiteral("table")
                           : streams          ? QStringLiteral("jsonl")
                                              : QStringLiteral("json");
    // The defaults chosen above are keys of the map they are looked up in, so only a typed format
    // can fail the test below. Adding a format means changing the map and the error text together.
    const std::map<QString, Format> formats =
        streams ? std::map<QString, Format>{{"table", Format::Table},
                                            {"hex", Format::Hex},
                                            {"jsonl", Format::Jsonl}}
                : std::map<QString, Format>{{"table", Format::Table},
                                            {"json", Format::Json},
                                            {"jsonl", Format::Jsonl},
                                            {"csv", Format::Csv}};
    // Must come before formats.at(), which would throw std::out_of_range for an unknown name, and
    // the handlers in ParseCommandLine do not catch that.
    if (!formats.count(format))
        throw UsageError{
            streams ? QCoreApplication::translate("zelctl",
                                                  "--format: expected table, hex or jsonl, got '") +
                          format + "'"
                    : QCoreApplication::translate(
                          "zelctl", "--format: expected table, json, jsonl or csv, got '") +
                          format + "'"};
    o.format = formats.at(format);
    o.pcap = p.value("pcap");
    // value() is empty both for a missing option and for one given as --pcap= with nothing after
    // it; isSet tells them apart.
    if (p.isSet("pcap") && o.pcap.isEmpty())
        throw UsageError{QCoreApplication::translate("zelctl", "--pcap: give a FILE")};
    // optionNames() lists an option once for each time it was given, under the name used, so both
    // names are counted. -vv gives 2, and so does -v --verbose; isSet alone could not tell one
    // from two. --quiet wins over any count.
    const qsizetype v = p.optionNames().count("v") + p.optionNames().count("verbose");
    o.verbosity = p.isSet("quiet") ? Verbosity::Quiet
                  : v >= 2         ? Verbosity::Frames
                  : v == 1         ? Verbosity::Verbose
                                   : Verbosity::Normal;
    // Nothing given and "auto" both leave o.progress at its initial value.
    const QString progress = p.value("progress");
    if (progress == "always")
        o.progress = ProgressMode::Always;
    else if (progress == "never")
        o.progress = ProgressMode::Never;
    else if (!progress.isEmpty() && progress != "auto")
        throw UsageError{QCoreApplication::translate(
                             "zelctl", "--progress: expected auto, always or never, got '") +
                         progress + "'"};
}

// What the command (or its subcommand) takes no part of, or needs: refused before any value.
void RefuseMisplaced(const CommandArgs& p, const CommandEntry& command, const Subcommand* sub,
                     const CliOptions& o) {
    // Relies on ReadGlobal and ReadPlan having run. sub is null when the command line names no
    // subcommand, so it is tested before use.
    const QString& c = o.command;
    const bool listing = sub && sub->listing;
    // refusesPort, like refusesBus below, is both the switch and the message: null means the port
    // is allowed, otherwise its text is the error shown.
    if (command.refusesPort && !o.ports.empty())
        throw UsageError{command.refusesPort};
    if (sub && sub->refusesBus && (!o.ports.empty() || p.isSet(kAddress) || p.isSet(kOutput)))
        throw UsageError{sub->refusesBus};
    // A listing subcommand is refused a capture even when its command keeps one.
    if (!o.pcap.isEmpty() && (!command.keepsCapture || listing))
        throw UsageError{QCoreApplication::translate("zelctl", "--pcap: ") + c +
                         QCoreApplication::translate("zelctl", " keeps no capture")};
    // A plan lifts the need for -p even where ReadPlan added no ports, as for a command of one bus
    // that takes its buses from the plan itself.
    if (!listing && command.needsPort && o.ports.empty() && !o.plan)
        throw UsageError{QCoreApplication::translate(
            "zelctl", "-p PORT is required: COMn, a device path or host:port")};
    // The buses of a plan cannot trip this check, because ReadPlan adds them only for commands
    // with manyBuses set.
    if (!command.manyBuses && o.ports.size() > 1)
        throw UsageError{c +
                         QCoreApplication::translate("zelctl", " works on one bus; give one -p")};
}

// The values every command reads the same way; an option a command does not take reads as not
// given.
void ReadShared(const QCommandLineParser& parser, const CommandArgs& p, CliOptions& o) {
    // "both" passes without an assignment, so o.model keeps the same initial value as when the
    // option is absent.
    if (p.isSet(kModel)) {
        const QString m = p.value(kModel);
        if (m == "t")
            o.model = commission::ModelChoice::T;
        else if (m == "std")
            o.model = commission::ModelChoice::Std;
        else if (m != "both")
            throw UsageError{
                QCoreApplication::translate("zelctl", "--model: expected t, std or both, got '") +
                m + "'"};
    }
    // --timeout is a global option, so it is read from the parser itself. CommandArgs answers only
    // for the command's own list and would report it as not given.
    if (parser.isSet("timeout")) {
        o.timeoutMs = static_cast<uint32_t>(
            ToInt(parser.value("timeout"), kMinTimeoutMs, kMaxTimeoutMs, "--timeout"));
        o.timeoutSet = true;
    }
    if (p.isSet(kExpect))
        o.expect = ToInt(p.value(kExpect), 1, 255, "--expect");
    // Follows the --timeout step because it tests o.timeoutSet; read the other way round, the two
    // options would be accepted together.
    if (p.isSet(kLine)) {
        if (p.value(kLine) != "auto")
            throw UsageError{QCoreApplication::translate("zelctl", "--line: expected auto, got '") +
                             p.value(kLine) + "'"};
        o.lineSearch = true;
        if (o.timeoutSet)
            throw UsageError{QCoreApplication::translate(
                "zelctl", "--timeout: not with --line auto (each setting's pace sets the wait)")};
    }
    // From here on, isSet gives false and value gives an empty string for an option the command
    // does not define, so these lines need no test of which command is running.
    o.raw = p.isSet(kRaw);
    o.advanced = p.isSet(kAdvanced);
    o.save = p.isSet(kSave);
    o.includeExposure = p.isSet(kIncludeExposure);
    o.dryRun = p.isSet(kDryRun);
    o.yes = p.isSet(kYes);
    o.reportPath = p.value(kReport);
    o.operatorName = p.value(kOperator);
    // An empty o.reportLanguage means the option was not given; a language that LanguageOf does
    // not know is refused instead of being left empty.
    if (p.isSet(kReportLang)) {
        o.reportLanguage = LanguageOf(p.value(kReportLang));
        if (o.reportLanguage.isEmpty())
            throw UsageError{
                QCoreApplication::translate("zelctl", "--report-lang: expected one of ") +
                Languages().join(", ") + QCoreApplication::translate("zelctl", ", got '") +
                p.value(kReportLang) + "'"};
    }
    // The output path may still be empty here; ReadFiles checks later whether the command needs
    // one.
    o.site = p.value(kSite);
    o.output = p.value(kOutput);
}

// Fills o.addresses by the rule the command declares. The plan must be loaded already, because
// ReaderArg::List falls back on it when -a is missing. For None, and for the IfAny kinds without
// -a, the list is left as it was.
void ReadReaders(const CommandArgs& p, ReaderArg readers, bool planAsksAll, CliOptions& o) {
    switch (readers) {
    case ReaderArg::None:
        break;
    case ReaderArg::One:
        o.addresses = {OneReader(p)};
        break;
    case ReaderArg::OneIfAny:
        // Without -a the list stays empty, and the command has to cope with that before it takes a
        // first element.
        if (p.isSet(kAddress))
            o.addresses = {OneReader(p)};
        break;
    case ReaderArg::List:
        // An explicit -a wins over the plan in both plan cases. Without it, planAsksAll decides
        // between all numbers and only those the plan's doors use.
        if (o.plan && !p.isSet(kAddress) && planAsksAll) {
            o.addresses = ToList("all", "-a");
            break;
        }
        // A number used by several doors is kept once, and the result is sorted: doors numbered 5,
        // 2, 5 give 2, 5.
        if (o.plan && !p.isSet(kAddress)) { // the doors' planned numbers
            for (const commission::Door& d : o.plan->doors)
                if (std::find(o.addresses.begin(), o.addresses.end(), d.number) ==
                    o.addresses.end())
                    o.addresses.push_back(d.number);
            std::sort(o.addresses.begin(), o.addresses.end());
            break;
        }
        // Reached with -a given or with no plan; in the second case Required throws.
        o.addresses = ToList(Required(p, kAddress), "-a");
        break;
    case ReaderArg::ListOrAll:
        // A missing -a is treated as if "all" had been typed, so both go through the same parsing.
        o.addresses = ToList(p.isSet(kAddress) ? p.value(kAddress) : "all", "-a");
        break;
    case ReaderArg::ListIfAny:
        // Without -a the list stays empty instead of becoming "all", so the command can tell that
        // no choice was made.
        if (p.isSet(kRestoreAddress))
            o.addresses = ToList(p.value(kRestoreAddress), "-a");
        break;
    }
}

// The FILE it reads and the files it writes.
void ReadFiles(const CommandArgs& p, const CommandEntry& command, const Subcommand* sub,
               const QStringList& positional, CliOptions& o) {
    // Runs after the command's parse hook, so the check of the outputs sees what the hook stored
    // as well.
    const QString& c = o.command;
    // The command word, and the subcommand word if there is one, are positional too and are taken
    // off: three words with a subcommand leave 3 - 2 = 1 file.
    const qsizetype files = positional.size() - (o.subcommand.isEmpty() ? 1 : 2);
    // A plan stands in for the file it reads (apply's profile).
    const char* file = o.plan ? nullptr : sub ? sub->file : command.file;
    // Exactly one file is wanted when file is set and none otherwise. With a plan in place, a file
    // typed as well is therefore reported as an unexpected argument.
    if (files != (file ? 1 : 0))
        throw UsageError{
            file ? c + QCoreApplication::translate("zelctl", ": give one ") + file + " FILE"
                 : c + QCoreApplication::translate("zelctl", ": unexpected argument '") +
                       positional.last() + "'"};
    if (file)
        o.file = positional.last();
    // Called only for its exception when -o is missing; the value is already in o.output.
    if (sub ? sub->needsOutput : command.needsOutput)
        Required(p, kOutput);
    // Tests the name's extension now, so a report in an unknown format is refused before any bus
    // is opened.
    if (command.outputIsReport && !commission::ReportFormatOf(o.output))
        throw UsageError{QCoreApplication::translate(
            "zelctl", "-o: the extension names the format: .json, .csv, .html or .pdf")};
    if (!o.reportPath.isEmpty() && !commission::ReportFormatOf(o.reportPath))
        throw UsageError{QCoreApplication::translate(
            "zelctl", "--report: the extension names the format: .json, .csv, .html or .pdf")};
    // CheckOutputs returns the reason for a refusal, and an empty string means there is none.
    if (const QString why = CheckOutputs(o); !why.isEmpty())
        throw UsageError{why};
}

// --plan: the plan, read whole and checked; a command on buses takes the plan's.
// A plan that cannot be read: refused as an invalid file is, not as a misused option.
struct PlanRefused {
    // A type of its own, so that ParseCommandLine can answer with ExitCode::InvalidPlan instead of
    // ExitCode::Usage.
    QString text;
};

// Leaves o.plan null when --plan is absent; the later steps take that as the sign that there is no
// plan.
void ReadPlan(const CommandArgs& p, const CommandEntry& command, CliOptions& o) {
    if (!p.isSet(kPlanFile))
        return;
    // At this point o.ports holds only ports that were typed, so any entry means both sources were
    // given.
    if (!o.ports.empty())
        throw UsageError{QCoreApplication::translate(
            "zelctl", "--plan: the plan's buses stand in for -p; give one of them")};
    o.planPath = p.value(kPlanFile);
    QString error;
    // LoadPlan gets the address of o.planSha256 along with the path, so the hash is set by the
    // same call that reads the plan.
    auto plan = commission::LoadPlan(o.planPath, error, &o.planSha256);
    if (!plan)
        throw PlanRefused{QCoreApplication::translate("zelctl", "--plan: ") + error};
    // A command of one bus (assign) walks the plan's buses itself.
    if (command.needsPort && command.manyBuses)
        for (const commission::PlanBus& b : plan->buses)
            o.ports.push_back(*commission::ParsePort(b.address, error)); // checked when loaded
    // Last, because the move takes the contents out of *plan, and the loop above still needs its
    // buses. The plan is const from here on and shared by copies of the options.
    o.plan = std::make_shared<const commission::DoorPlan>(std::move(*plan));
}

// The order of calls is fixed by what they read: ReadPlan sets o.plan for the rest,
// RefuseMisplaced reports a misplaced option before its value is judged, and ReadShared sets flags
// that a parse hook uses, such as o.advanced.
void ReadCommand(const QCommandLineParser& parser, const CommandEntry& command,
                 const QStringList& positional, bool stdinIsTerminal, CliOptions& o) {
    // Holds references to the parser and to the command's option list, so it must not outlive
    // either; here both belong to callers.
    const CommandArgs p(parser, command.options);
    const Subcommand* sub = FindSubcommand(command, o.subcommand);
    ReadPlan(p, command, o);
    RefuseMisplaced(p, command, sub, o);
    ReadShared(parser, p, o);
    // The plan names who commissions the site, for the journal and the report alike.
    if (o.plan && o.operatorName.isEmpty())
        o.operatorName = o.plan->site.operatorName;
    // The subcommands that list files take no readers.
    ReadReaders(p, sub && sub->listing ? ReaderArg::None : command.readers, command.planAsksAll, o);
    // The hook is optional; a command without one needs only the shared values.
    if (command.parse)
        command.parse(p, o);
    ReadFiles(p, command, sub, positional, o);
    // Nobody could answer the question before writing; a script says --yes.
    if (command.writesReaders && !o.yes && !o.dryRun && !stdinIsTerminal)
        throw UsageError{QCoreApplication::translate("zelctl", "not a terminal: use --yes")};
}

// Cuts the option list out of Qt's help text: the 9 skipped characters are "Options:" and its line
// break. The cut before "Arguments:" keeps one line break at the end. If a heading is not found,
// that end of the text is left uncut.
QString OptionsText(const QCommandLineParser& p) {
    const QString help = p.helpText();
    const qsizetype at = help.indexOf("Options:\n");
    QString text = at < 0 ? help : help.mid(at + 9);
    const qsizetype args = text.indexOf("\nArguments:");
    return args < 0 ? text : text.left(args + 1);
}

// A usage error quotes what was typed, escape sequences included: shown, never interpreted.
ParseResult Usage(const QString& text) {
    return {std::nullopt, "zelctl: " + TerminalText(text), ToInt(ExitCode::Usage)};
}

// "save, show or diff"
QString Alternatives(const std::vector<Subcommand>& subcommands) {
    // Needs at least one subcommand, since takeLast() must not be called on an empty list. A
    // single name is returned alone, with no "or".
    QStringList names;
    for (const Subcommand& s : subcommands)
        names << QLatin1String(s.name);
    const QString last = names.takeLast();
    return names.isEmpty()
               ? last
               : names.join(", ") + QCoreApplication::translate("zelctl", " or ") + last;
}

} // namespace

// Returns either filled options with code 0, or no options with a text and its exit code. Help and
// version are answered first, so they work on a line whose other options would be refused.
ParseResult ParseCommandLine(const QStringList& arguments, bool stdoutIsTerminal,
                             bool stdinIsTerminal) {
    // Pass 1: the global options, to find the command (the first word that is no option).
    QCommandLineParser first;
    first.addOptions(GlobalOptions());
    // The result is ignored on purpose: a command's own options are unknown to this parser and
    // make it fail, yet the words are still collected. In "write -a 3" the 3 counts as a word too,
    // which does no harm because only the first word is taken as the command.
    first.parse(arguments);
    QStringList words = first.positionalArguments();
    // "help" alone prints the general page. In "help write" the word is dropped, so write becomes
    // the command and its page is chosen further down.
    if (!words.isEmpty() && words.front() == "help") {
        words.removeFirst();
        if (words.isEmpty())
            return ParseResult{std::nullopt, HelpText(nullptr, OptionsText(first)), 0};
    }
    // value(0) gives an empty string when there are no words, so the tests below need no check of
    // the list's size.
    const QString command = words.value(0);
    // Only without a command; when --help is given as well, the version wins because it is tested
    // first.
    if (command.isEmpty() && first.isSet("version"))
        return {std::nullopt, "zelctl " + QCoreApplication::applicationVersion() + "\n", 0};
    if (command.isEmpty() && first.isSet("help"))
        return {std::nullopt, HelpText(nullptr, OptionsText(first)), 0};
    if (command.isEmpty())
        return Usage(QCoreApplication::translate("zelctl", "no command given (see zelctl --help)"));
    // A null entry ends the parse here, so the code below may use entry freely.
    const CommandEntry* entry = FindCommand(command);
    if (!entry)
        return Usage(
            QCoreApplication::translate("zelctl", "unknown command '%1' (see zelctl --help)")
                .arg(command));

    // Pass 2: the command's own options on top.
    QCommandLineParser second;
    second.addOptions(GlobalOptions());
    // Taken by value, so the translated description goes into a copy and the table keeps the
    // source text, which is the key for the lookup.
    for (QCommandLineOption option : entry->options) { // its words in the language installed
        option.setDescription(Tr(option.description().toUtf8().constData()));
        second.addOption(option);
    }
    // Looks at the raw arguments because the second parser has not parsed yet; an error elsewhere
    // on the line therefore cannot hide the help. The first parser still has the "help" word that
    // was removed from words.
    const bool wantsHelp = arguments.contains("--help") || arguments.contains("-h") ||
                           first.positionalArguments().value(0) == "help";
    if (wantsHelp)
        return {std::nullopt, HelpText(entry, OptionsText(second)), 0};
    // Fails on an option neither list defines or on a missing value; Qt's own text says which.
    if (!second.parse(arguments))
        return Usage(second.errorText() + QCoreApplication::translate("zelctl", " (see zelctl ") +
                     command + QCoreApplication::translate("zelctl", " --help)"));
    QStringList positional = second.positionalArguments();
    CliOptions o;
    o.command = command;
    // A second word that is no subcommand is left in positional, where ReadFiles counts it as a
    // file, unless the command cannot do without a subcommand.
    if (FindSubcommand(*entry, positional.value(1)))
        o.subcommand = positional.value(1);
    else if (entry->needsSubcommand)
        return Usage(command + QCoreApplication::translate("zelctl", ": expected ") +
                     Alternatives(entry->subcommands) +
                     QCoreApplication::translate("zelctl", " (see zelctl ") + command +
                     QCoreApplication::translate("zelctl", " --help)"));
    // doctor takes its ports as arguments too: zelctl doctor rfc2217://10.0.0.7:4001
    QStringList portArgs;
    // The ports are taken out of positional, so ReadFiles does not count them as files.
    if (entry->portArguments) {
        portArgs = positional.mid(1);
        positional = positional.mid(0, 1);
    }
    try {
        // Comes first because value() returns the last of several values; after this check a
        // repeated option can only hold equal ones.
        RefuseConflicts(second, GlobalOptions() + entry->options);
        ReadGlobal(second, *entry, portArgs, stdoutIsTerminal, o);
        ReadCommand(second, *entry, positional, stdinIsTerminal, o);
    } catch (const UsageError& e) {
        return Usage(e.text);
    } catch (const PlanRefused& e) {
        // Same shape as a usage error, but with the exit code for an invalid plan, so a script can
        // tell a bad plan from a mistyped command.
        return {std::nullopt, "zelctl: " + TerminalText(e.text), ToInt(ExitCode::InvalidPlan)};
    }
    return {o, {}, 0};
}

} // namespace zel::cli
