/*
 * Turns the command line into SimOptions, or into one error text. ParseSimOptions walks the
 * arguments once through ArgReader and checks most values as it meets them, but holds back --fault
 * and --set until the list of readers is complete. Then the order matters: faults go onto the
 * readers, twins are copied from the result, and settings are matched to readers last. The helpers
 * report bad input by throwing BadOption, which is caught in ParseSimOptions and goes no further.
 */
#include "sim/SimOptions.h"

#include "helpers/ByteStr.h"
#include "protocol/ParamTable.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>

namespace zel::sim {

namespace {

// Also the end of an open range, so "17-" means 17 to 255.
constexpr int kMaxReader = 255;
constexpr int kMaxPort = 65535;
constexpr int kMaxClients = 1000;
constexpr int kMaxIdleSeconds = 86400;
// Bounds both the jitter fault and the time given to twin, which ends up in the same field.
constexpr int kMaxJitterMs = 60000;
// A twin answers this much later at most, when its fault gives no time: a few bytes on the
// readers' line, so that the two replies overlap most of the time.
constexpr int kTwinJitterMs = 12;
// A twin draws from its reader's seed plus this, so that the two do not fail together.
constexpr uint32_t kTwinSeedStep = 1000;

// Thrown inside the parser only; ParseSimOptions turns it into the error text.
struct BadOption {
    // The whole message as the user reads it, with the option or key at fault named first.
    std::string text;
};

// Both bounds are included. Callers rely on them for the casts that follow, so a port or a setting
// held to 65535 fits its 16 bits. With bounds 1 and 255, "300" gives "--reader: expected a number
// 1..255, got '300'".
int ToInt(const std::string& text, int low, int high, const std::string& what) {
    const auto v = TextToInt(text);
    if (!v || *v < low || *v > high)
        throw BadOption{what + ": expected a number " + std::to_string(low) + ".." +
                        std::to_string(high) + ", got '" + text + "'"};
    return *v;
}

// Refuses empty text and an odd number of digits, so the result holds at least one byte and no
// half byte; the cmd fault reads the first byte without a check of its own.
Bytes ToHexBytes(const std::string& text, const std::string& what) {
    bool digitsOnly = !text.empty() && text.size() % 2 == 0;
    // The cast matters: isxdigit is undefined for a negative char, which a non-ASCII byte can be.
    for (char c : text)
        digitsOnly = digitsOnly && std::isxdigit(static_cast<unsigned char>(c));
    if (!digitsOnly)
        throw BadOption{what + ": expected hex bytes like 0102, got '" + text + "'"};
    return HexTextToBytes(text);
}

double ToShare(const std::string& text, const std::string& what) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod gives 0 for empty text, so that is refused separately, and end must have reached the
    // end of the text, which turns away "0.1x". The range is tested as "not inside" because a NaN
    // fails every comparison and would slip past a test for being outside.
    if (text.empty() || *end != '\0' || !(v >= 0.0 && v <= 1.0))
        throw BadOption{what + ": expected 0..1, got '" + text + "'"};
    return v;
}

// N, A-B, or A- (from A on): the reader numbers a --reader or --fault names.
struct NumberRange {
    int low, high;
    // Compares the numbers and not the spelling, so "5-5" counts as single. ApplyFaults then takes
    // only the first reader at 5 and leaves its seed alone.
    bool single() const { return low == high; }
};

// "7" gives 7 to 7, "3-6" gives 3 to 6 and "17-" gives 17 to 255. Both ends are included, and each
// is checked against 1 to 255 on its own before they are compared.
NumberRange ToRange(const std::string& text, const std::string& what) {
    const size_t dash = text.find('-');
    if (dash == std::string::npos) {
        const int n = ToInt(text, 1, kMaxReader, what);
        return {n, n};
    }
    const int low = ToInt(text.substr(0, dash), 1, kMaxReader, what);
    const std::string rest = text.substr(dash + 1);
    const int high = rest.empty() ? kMaxReader : ToInt(rest, 1, kMaxReader, what);
    if (high < low)
        throw BadOption{what + ": the range " + text + " runs backwards"};
    return {low, high};
}

// HOST:PORT, [V6HOST]:PORT or PORT alone (on the default host).
Endpoint ToEndpoint(const std::string& text, const std::string& what) {
    // The last colon is the one before the port, since an IPv6 host has colons of its own:
    // "[::1]:4444" splits into "[::1]" and "4444".
    const size_t colon = text.rfind(':');
    Endpoint e;
    e.host = colon == std::string::npos ? SimOptions::kDefaultHost : text.substr(0, colon);
    // The brackets only set an IPv6 host apart from the port; the address is kept without them,
    // "[::1]" as "::1".
    if (e.host.size() >= 2 && e.host.front() == '[' && e.host.back() == ']')
        e.host = e.host.substr(1, e.host.size() - 2);
    // Reached by ":4444" and "[]:4444", which name a port but no host.
    if (e.host.empty())
        e.host = SimOptions::kDefaultHost;
    const std::string port = colon == std::string::npos ? text : text.substr(colon + 1);
    // Without a colon the whole text is the port. Zero is let through, as it asks for any free
    // port.
    e.port = static_cast<uint16_t>(ToInt(port, 0, kMaxPort, what + " port"));
    return e;
}

// "3-5:t" gives three configurations that differ only in their number. A number already in use is
// not refused here, so giving the same --reader twice makes two readers at it.
std::vector<ReaderConfig> ToReaders(const std::string& text) {
    const size_t colon = text.find(':');
    ReaderConfig r;
    // With no colon, substr runs to the end and the whole text is the range.
    const NumberRange range = ToRange(text.substr(0, colon), "--reader");
    // Only a missing colon means both; "5:" has an empty model and is refused below.
    const std::string model = colon == std::string::npos ? "both" : text.substr(colon + 1);
    if (model == "t")
        r.model = Model::PingT;
    else if (model == "std")
        r.model = Model::PingStd;
    else if (model == "both")
        r.model = Model::Both;
    else
        throw BadOption{"--reader: model must be t, std or both, got '" + model + "'"};
    std::vector<ReaderConfig> readers;
    for (int n = range.low; n <= range.high; ++n) {
        r.number = n;
        readers.push_back(r);
    }
    return readers;
}

using FaultSetter = std::function<void(Faults&, const std::string&)>;

// Maps each fault key to the code that checks its value and stores it. Each setter writes one
// field, so a key given again replaces the earlier value and different keys add up. Keys that are
// plain switches ignore their value: "silent=0" still makes the reader silent. twin has no entry
// because it adds a reader, which a setter for one Faults cannot do; ApplyFaults handles it before
// looking here.
const std::map<std::string, FaultSetter>& FaultKeys() {
    // Built on the first call and shared by the later ones.
    static const std::map<std::string, FaultSetter> keys = {
        {"delay",
         [](Faults& f, const std::string& v) { f.delayMs = ToInt(v, 0, 600000, "delay"); }},
        {"silent", [](Faults& f, const std::string&) { f.silent = true; }},
        {"split",
         [](Faults& f, const std::string& v) { f.splitChunk = ToInt(v, 1, 4096, "split"); }},
        {"gap", [](Faults& f, const std::string& v) { f.splitGapMs = ToInt(v, 0, 60000, "gap"); }},
        {"pace", [](Faults& f, const std::string& v) { f.paceUs = ToInt(v, 1, 1000000, "pace"); }},
        {"badsum", [](Faults& f, const std::string&) { f.badChecksum = true; }},
        {"garbage",
         [](Faults& f, const std::string& v) { f.garbagePrefix = ToHexBytes(v, "garbage"); }},
        {"extra", [](Faults& f, const std::string& v) { f.extraSuffix = ToHexBytes(v, "extra"); }},
        {"echo", [](Faults& f, const std::string&) { f.echo = true; }},
        {"cmd",
         [](Faults& f, const std::string& v) {
             // Two digits make exactly one byte; ToHexBytes alone would also accept "5501", of
             // which only the first byte would be used.
             if (v.size() != 2)
                 throw BadOption{"cmd: expected one hex byte, got '" + v + "'"};
             f.wrongCommand = static_cast<uint8_t>(ToHexBytes(v, "cmd")[0]);
         }},
        {"oversize",
         [](Faults& f, const std::string& v) { f.oversize = ToInt(v, 1, 1024, "oversize"); }},
        {"drop", [](Faults& f, const std::string& v) { f.dropAfter = ToInt(v, 0, 65535, "drop"); }},
        {"wrongstore",
         [](Faults& f, const std::string& v) { f.wrongStore = ToInt(v, 0, 63, "wrongstore"); }},
        {"stale", [](Faults& f, const std::string&) { f.stale = true; }},
        {"foreign", [](Faults& f, const std::string&) { f.foreignFirst = true; }},
        {"twice", [](Faults& f, const std::string& v) { f.twiceMs = ToInt(v, 0, 60000, "twice"); }},
        {"answersfor",
         [](Faults& f, const std::string& v) { f.answersFor = ToInt(v, 1, 255, "answersfor"); }},
        {"short", [](Faults& f, const std::string& v) { f.shortBlock = ToInt(v, 0, 63, "short"); }},
        {"keepold", [](Faults& f, const std::string&) { f.keepOld = true; }},
        {"chaos", [](Faults& f, const std::string&) { f.chaos = true; }},
        {"rate", [](Faults& f, const std::string& v) { f.rate = ToShare(v, "rate"); }},
        {"loss", [](Faults& f, const std::string& v) { f.loss = ToShare(v, "loss"); }},
        {"corrupt", [](Faults& f, const std::string& v) { f.corrupt = ToShare(v, "corrupt"); }},
        {"noise", [](Faults& f, const std::string& v) { f.noise = ToShare(v, "noise"); }},
        {"jitter",
         [](Faults& f, const std::string& v) { f.jitterMs = ToInt(v, 0, kMaxJitterMs, "jitter"); }},
        {"collide", [](Faults& f, const std::string&) { f.collide = true; }},
        {"seed",
         [](Faults& f, const std::string& v) {
             // The limit is the largest int, as ToInt returns one. Steps added to the seed later
             // are unsigned, so they wrap round instead of overflowing.
             f.seed = static_cast<uint32_t>(ToInt(v, 0, 0x7FFFFFFF, "seed"));
         }},
        {"mixed", [](Faults& f, const std::string&) { f.mixed = true; }},
    };
    return keys;
}

// Returns the first reader at the number and throws when there is none, so the result is never
// null. It points into the vector and holds only until a reader is added.
ReaderConfig* FindReader(std::vector<ReaderConfig>& readers, int number, const char* option) {
    for (auto& r : readers)
        if (r.number == number)
            return &r;
    throw BadOption{std::string(option) + ": no --reader " + std::to_string(number) + " before it"};
}

// N:NAME=VALUE: a setting of reader N's block, by the name the tool shows.
void ApplySetting(const std::string& text, std::vector<ReaderConfig>& readers,
                  std::vector<InitialWord>& settings) {
    const size_t colon = text.find(':');
    // The search starts at the colon, so an equals sign before it does not count. Without a colon
    // it starts at 0, but the text is refused on the next line anyway.
    const size_t eq = text.find('=', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || eq == std::string::npos)
        throw BadOption{"--set: expected N:NAME=VALUE, got '" + text + "'"};
    const int number = ToInt(text.substr(0, colon), 1, kMaxReader, "--set reader");
    // Called only for its check: it throws when no reader has the number, and the pointer is not
    // needed.
    FindReader(readers, number, "--set");
    // In "5:WIEGAND_FORMAT=58595" the colon is at 1 and the equals sign at 16, so the name is the
    // 16 - 1 - 1 = 14 characters between them.
    const std::string name = text.substr(colon + 1, eq - colon - 1);
    const ParamSpec* param = FindParam(name);
    if (!param)
        throw BadOption{"--set: no setting '" + name + "'"};
    // The word is recorded with its reader number and not applied here. Settings keep the order
    // they were given in, and a repeated name is recorded again.
    settings.push_back(
        {number, param->offset, static_cast<uint16_t>(ToInt(text.substr(eq + 1), 0, 65535, name))});
}

// A second reader at a number, answering whatever it answers a little later on the same line.
struct Twin {
    // A number and not a pointer, because AddTwins appends to the readers and that may move them
    // all.
    int number;
    int jitterMs;
};

// N:KEYS, A-B:KEYS or A-:KEYS onto the faults of reader N (the first at that number), or of
// every reader of the range, each of which then draws from its own seed (the seed plus its
// number). `twin[=MS]` is kept for later: it adds a reader.
void ApplyFaults(const std::string& text, std::vector<ReaderConfig>& readers,
                 std::vector<Twin>& twins) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        throw BadOption{"--fault: expected N:key=value,..., got '" + text + "'"};
    const NumberRange range = ToRange(text.substr(0, colon), "--fault reader");
    // Pointers into the caller's vector; they stay good because nothing here adds a reader, which
    // is also why twins are only noted down.
    std::vector<ReaderConfig*> chosen;
    // A single number stops at its first reader, while a range takes every reader inside it,
    // including several at one number.
    for (auto& r : readers)
        if (r.number >= range.low && r.number <= range.high && !(range.single() && !chosen.empty()))
            chosen.push_back(&r);
    // Numbers in the range that have no reader are passed over; only a range that meets none at
    // all is an error.
    if (chosen.empty())
        throw BadOption{"--fault: no --reader " + text.substr(0, colon) + " before it"};
    for (const std::string& item : SplitText(text.substr(colon + 1), ",")) {
        // The first equals sign ends the key. An item without one is a key with an empty value,
        // which switches accept and the numeric keys refuse.
        const size_t eq = item.find('=');
        const std::string key = item.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
        if (key == "twin") {
            // "twin" and "twin=" both take the default of 12 ms.
            const int ms = value.empty() ? kTwinJitterMs : ToInt(value, 0, kMaxJitterMs, "twin");
            for (ReaderConfig* r : chosen) {
                // Set on the original here; the twin gets it too, since AddTwins copies the reader
                // afterwards.
                r->faults.collide = true;
                twins.push_back({r->number, ms});
            }
            continue;
        }
        const auto found = FaultKeys().find(key);
        if (found == FaultKeys().end())
            throw BadOption{"--fault: unknown fault '" + key + "'"};
        for (ReaderConfig* r : chosen)
            found->second(r->faults, value);
    }
    // Runs after all the keys, so a seed in the same text is the base whatever its place:
    // "1-3:loss=0.1,seed=10" gives seeds 11, 12 and 13. Without this the readers of a range would
    // share one seed and draw alike.
    if (!range.single())
        for (ReaderConfig* r : chosen)
            r->faults.seed += static_cast<uint32_t>(r->number);
}

// Each twin: a copy of the reader at its number with its own seed, answering up to its
// jitter later; both share the line.
void AddTwins(const std::vector<Twin>& twins, std::vector<ReaderConfig>& readers) {
    for (const Twin& t : twins) {
        // The search cannot fail: each twin's number was taken from a reader in this list, and
        // none is removed. It is a copy and not a reference, as push_back below may move the
        // readers.
        ReaderConfig copy =
            *std::find_if(readers.begin(), readers.end(),
                          [&](const ReaderConfig& r) { return r.number == t.number; });
        // Replaces whatever jitter was copied, so the twin's delay is its own and the original
        // keeps its setting.
        copy.faults.jitterMs = static_cast<uint32_t>(t.jitterMs);
        // A reader with seed 1 gets a twin with seed 1001.
        copy.faults.seed += kTwinSeedStep;
        readers.push_back(copy);
    }
}

// Steps through the arguments one option at a time: Next moves to an option, then Name gives it
// and Value fetches its value, from after an equals sign or from the next argument. Call Value at
// most once for an option, since a separate value is used up by the call.
class ArgReader {
public:
    // Keeps a reference, so the list must outlive the reader.
    explicit ArgReader(const std::vector<std::string>& args) : FArgs(args) {}
    bool Next() {
        if (FIndex >= FArgs.size())
            return false;
        const std::string& arg = FArgs[FIndex++];
        // Only the first equals sign splits, so "--fault=1:delay=300" gives the name "--fault" and
        // the value "1:delay=300".
        const size_t eq = arg.find('=');
        FName = arg.substr(0, eq);
        // "--pty-link=" has an empty value, which is not the same as none: Value then returns the
        // empty text and does not take the next argument.
        FInline = eq == std::string::npos ? std::optional<std::string>() : arg.substr(eq + 1);
        return true;
    }
    const std::string& Name() const { return FName; }
    std::string Value() {
        if (FInline)
            return *FInline;
        if (FIndex >= FArgs.size())
            throw BadOption{FName + ": missing value"};
        // Takes the next argument whatever it looks like, so in "--tcp --pty" the second word
        // becomes the endpoint and is refused as one.
        return FArgs[FIndex++];
    }

private:
    const std::vector<std::string>& FArgs;
    size_t FIndex = 0;
    std::string FName;
    std::optional<std::string> FInline;
};

} // namespace

// The option's name is passed in only for the message; ParseLine decides what counts as a line.
static LineFormat ToLine(const std::string& text, const std::string& name) {
    if (const auto line = ParseLine(text))
        return *line;
    throw BadOption{name + ": expected BAUD,FORMAT like 19200,8E1, got '" + text + "'"};
}

// Returns nothing and fills error on bad input; on success error is left as it was. The first
// problem found ends the parse, so one message comes back at a time.
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args,
                                          std::string& error) {
    SimOptions o;
    std::vector<std::string> faults; // applied once every reader is known
    // Held back like the faults, because ApplySetting refuses a reader it cannot find.
    std::vector<std::string> settings;
    ArgReader a(args);
    try {
        // An option with a single value replaces the one given before it, while --reader, --fault
        // and --set add up.
        while (a.Next()) {
            // Refers to the name inside ArgReader, which Value leaves alone, so it still names
            // this option in a message after the value is taken.
            const std::string& n = a.Name();
            if (n == "--help" || n == "-h")
                o.help = true;
            else if (n == "--version")
                o.version = true;
            else if (n == "--tcp")
                o.tcp = ToEndpoint(a.Value(), n);
            else if (n == "--udp")
                o.udp = ToEndpoint(a.Value(), n);
            else if (n == "--udp-peer")
                o.udpPeer = ToEndpoint(a.Value(), n);
            else if (n == "--pty")
                o.pty = true;
            else if (n == "--pty-link")
                o.ptyLink = a.Value();
            else if (n == "--line-timing")
                o.lineTiming = true;
            else if (n == "--line")
                o.line = ToLine(a.Value(), n);
            else if (n == "--reader")
                for (const ReaderConfig& r : ToReaders(a.Value()))
                    o.readers.push_back(r);
            else if (n == "--fault")
                faults.push_back(a.Value());
            else if (n == "--set")
                settings.push_back(a.Value());
            else if (n == "--exposure-ms")
                o.exposureMs = ToInt(a.Value(), 0, 600000, n);
            else if (n == "--max-clients")
                o.maxClients = ToInt(a.Value(), 1, kMaxClients, n);
            else if (n == "--idle-timeout")
                o.idleSeconds = ToInt(a.Value(), 0, kMaxIdleSeconds, n);
            else
                throw BadOption{"unknown option '" + n + "' (see --help)"};
        }
        // Help and version need no listener, so the checks below are skipped. The arguments have
        // all been read by now, and an unknown option beside --help is still an error.
        if (o.help || o.version)
            return o;
        // Must come before the faults and settings, so that they can name the default reader
        // without a --reader.
        if (o.readers.empty())
            o.readers.push_back(ReaderConfig{});
        std::vector<Twin> twins;
        for (const std::string& f : faults)
            ApplyFaults(f, o.readers, twins);
        // After every --fault, so that a twin copies all the faults of its reader, also those
        // given after the twin key, and no --fault is applied to the copy itself.
        AddTwins(twins, o.readers);
        for (const std::string& s : settings)
            ApplySetting(s, o.readers, o.words);
        // Either one alone is refused: requests come in on the first and replies go out to the
        // second.
        if (o.udp.has_value() != o.udpPeer.has_value())
            throw BadOption{"--udp and --udp-peer go together"};
        // Has to precede the listener check, or a link path given without --pty would count as
        // nothing to listen on.
        if (!o.ptyLink.empty())
            o.pty = true;
        if (!o.tcp && !o.udp && !o.pty)
            throw BadOption{"nothing to listen on: give --tcp, --udp or --pty (see --help)"};
    } catch (const BadOption& bad) {
        // The partly filled options are dropped, so the caller gets either a complete set or none.
        error = bad.text;
        return std::nullopt;
    }
    return o;
}

// The text is printed as it stands, and its numbers are written by hand: the 1-1000 clients, the
// twin's 12 ms, the 200 lines and then 20 a second. When one of those limits changes in the code,
// change it here as well.
std::string SimHelpText() {
    return R"(Usage: zel-sim [options]
Simulates a bus of ZEL fingerprint readers for the setup tool.

Listeners (at least one):
  --tcp HOST:PORT        accept TCP clients; each gets its replies on its own connection.
                         PORT 0 picks a free port; the line "listening tcp HOST:PORT" tells it.
                         HOST defaults to 127.0.0.1 when only PORT is given.
  --max-clients N        serve at most N TCP clients at once (1-1000, default 64); more wait
                         in the listen queue, as they do while the process is out of
                         file descriptors. A client that does not read its replies is not
                         read either until it does.
  --idle-timeout S       drop a TCP client that sends nothing for S seconds (default 600;
                         0 never).
  --udp HOST:PORT        take requests as datagrams on HOST:PORT...
  --udp-peer HOST:PORT   ...and send replies to this address. The tool's UDP link accepts only
                         datagrams whose sender port equals its own local port, so PORT must be
                         the tool's local port. Both then bind the same port number: run the
                         simulator on another machine, or on one machine give it an address of
                         its own (--udp 127.0.0.2:5000 --udp-peer 127.0.0.1:5000), which works
                         only when the tool's link binds its port shared (SO_REUSEADDR).
  --pty                  create a pseudo-terminal and print its device ("pty /dev/pts/N").
  --pty-link PATH        also place a symlink to it at PATH (implies --pty); the tool maps COMn
                         to the device named by $ZEL_COMn, e.g. ZEL_COM1=/tmp/zel-com1.
  --line-timing          on the pseudo-terminal, pace both directions like 9600 baud 8N2
                         (11 bits, 1.146 ms a byte), and behave like the readers' UART: when
                         the far end set the terminal to another speed or format, replies
                         reach it as the garbled bytes its receiver would read (logged).
  --line BAUD,FORMAT     the readers' line on the pseudo-terminal instead of 9600 8N2, e.g.
                         19200,8E1 (N, E or O parity; 1 or 2 stop bits): with --line-timing
                         the line is paced at it and only a far end set to it reads replies.

Readers:
  --reader N[:t|std|both]  add reader number N (1-255); it answers probe 88 (t), 49 (std) or
                         both (default). Repeatable; A-B adds readers A to B. Without any,
                         reader 1 answers both.
  --exposure-ms MS       how long an auto exposure (F2) takes; default 1500.
  --set N:NAME=VALUE     start reader N with this setting (a name as zelctl shows it, a
                         value 0-65535, range unchecked), e.g. 5:WIEGAND_FORMAT=58595.

Faults (per reader, after its --reader; keys separated by commas, repeatable):
  --fault N:KEYS         reader N (the first at N)
  --fault A-B:KEYS       every reader from A to B; A- means from A on. Each draws from its
                         own seed: the seed plus its number.
    delay=MS        answer MS later          silent          never answer
    split=K         send in chunks of K bytes...     gap=MS  ...MS apart
    pace=US         send byte by byte, US microseconds apart, as a converter passes on
                    the readers' line (1146: 9600 8N2)
    badsum          flip the checksum        garbage=HEX     send bytes before the header
    extra=HEX       send bytes after the trailer     cmd=HEX reply with this command byte
    oversize=N      N extra payload bytes on F0/F1/35/F2 replies
    echo            answer with a copy of the request
    drop=K          drop the connection after K reply bytes (TCP: close the client;
                    pty: close it and open a fresh one, re-pointing the --pty-link)
    wrongstore=K    confirm a write (F1) but store byte K (0-63) of the block changed
    rate=R          apply the faults to a share R (0..1) of the replies, picked by...
    seed=S          ...this seed (default 1)
    mixed           a faulty reply gets one of: badsum, split (K or 1, gap MS), silent,
                    picked at random; e.g. rate=0.01,mixed for a soak test
    stale           send the previous reply again just before each reply
    foreign         send another reader's frame, answering the same request, first
    twice=MS        send each reply a second time, MS ms after the first
    answersfor=M    also answer requests addressed to M (under its own number)
    short=K         F0 replies carry only K bytes (0-63) of the block
    keepold         after a renumbering, go on answering at the old number too
    chaos           a faulty reply gets one of: badsum, split, silent or late (not on a
                    write), stale, drop, foreign, wrongstore (a write only); with rate=R
  The line between the tool and the reader (each drawn on its own for every request, from
  the seed, whatever rate says):
    loss=R          a share R of the replies is lost
    corrupt=R       a share R of the replies has one bit flipped after the header: a
                    checksum error, or a length field that no longer fits (stray bytes)
    jitter=MS       each reply leaves 0 to MS later, evenly spread
    noise=R         a share R of the replies follows a burst of 1-4 noise bytes; with
                    A-: a noisy segment from reader A on
    twin[=MS]       a second reader at this number, answering the same requests 0 to MS
                    (default 12) later on the same line: where the replies overlap the
                    line carries the AND of their bytes (garbled), else two replies come
    collide         this reader's replies share the line with the other readers at its
                    number (twin sets it on both)

Other:
  --help                 this text.
  --version              print the program's version.

Output: one line per listener, then one line per request: reader, command, length, reply.
Under a flood, 200 lines and then 20 a second, with a count of the lines not shown.
SIGINT/SIGTERM end the program and remove the symlink.

Examples:
  zel-sim --tcp 127.0.0.1:4444 --reader 1 --reader 2:t --reader 3:std
  zel-sim --pty-link /tmp/zel-com1 --line-timing --reader 5
  zel-sim --tcp 4444 --reader 1 --fault 1:delay=300,split=1,gap=5
  zel-sim --tcp 4444 --reader 7 --fault 7:rate=0.01,seed=7,mixed
  zel-sim --tcp 4444 --reader 1 --fault 1:garbage=0102,extra=FF,cmd=55,oversize=3,drop=4
  zel-sim --tcp 4444 --reader 1-20 --fault 17-:loss=0.1   # a bad cable after reader 16
  zel-sim --tcp 4444 --reader 1-8 --fault 7:twin           # two readers at 7
)";
}

} // namespace zel::sim
