// monitor: print what passes on a bus, sending nothing.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"

#include <QCoreApplication>

namespace zel::cli {

// Listening has no natural end, so the exit code needs care: a stop by signal is the normal way
// out and gives 0, while a refused run or any other failure keeps its own code.
int RunMonitor(const CliOptions& o, Console& console) {
    SiteRun run(o, console);
    // Printed before the run starts, because the listening then holds this function until it ends.
    console.Note(QCoreApplication::translate("zelctl", "listening; Ctrl-C ends"));
    if (!run.Run([](commission::SiteEngine& e) { return e.Listen(); }))
        return ToInt(run.Refused());
    // Ctrl-C (or SIGTERM, SIGHUP) is how a monitor ends.
    const ExitCode code = run.Exit(false);
    // Only stop codes are turned into Ok. Returning Ok for everything would hide, for example, a
    // run that ended with a failure code.
    return ToInt(IsStopCode(code) ? ExitCode::Ok : code);
}

// The examples include a read command because --pcap is described here for the other commands as
// well. Keep the frame and capture descriptions in step with what the run prints and writes.
const HelpPage kMonitorHelp{
    QT_TRANSLATE_NOOP("HelpText", "print the frames that pass on a bus"),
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
)"};

} // namespace zel::cli
